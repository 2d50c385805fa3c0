// Undo and redo by whole-file snapshots of the estimate's sheet files in the work folder.
//
// Snapshot k holds the files as they were before the k-th snapshotting operation (and,
// once something was undone, the state after the last one). m_undoPos is the snapshot
// the next undo restores; the current state is snapshot m_undoPos + 1's.
#include <memory>
#include <string>

#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"

namespace {
const char* const kExts[5] = {".dt1", ".dt2", ".dt3", ".loc1", ".loc2"};
}

std::string CVaro4Doc::UndoFileName(int n, const char* ext) const {
  return std::string((const char*)GetWorkDrv()) +
         crt_format("undo_%s-%02d%s", (const char*)m_fileName, n, ext);
}

void CVaro4Doc::InitUndo() {
  std::string work = (const char*)GetWorkDrv();
  std::string pattern = work + "undo_*.*";
  const int cap = 2000;
  std::unique_ptr<char[][256]> names(new char[cap][256]);
  // More than one listing's worth is deleted too.
  for (;;) {
    int n = dir(names.get(), pattern.c_str(), cap);
    int deleted = 0;
    for (int i = 0; i < n; ++i) {
      std::string path = work + names[i];
      if (IsExist(path.c_str()) && DeleteFile(path.c_str())) ++deleted;
    }
    if (n < cap || deleted == 0) break;
  }
  m_undoCount = 0;
  m_undoPos = 0;
}

void CVaro4Doc::TakeSnapshot(int n) {
  std::string base = BasePath();
  for (const char* ext : kExts) {
    std::string data = base + ext;
    std::string snap = UndoFileName(n, ext);
    if (IsExist(data.c_str())) {
      CopyFile(data.c_str(), snap.c_str(), FALSE);
    } else if (IsExist(snap.c_str())) {
      DeleteFile(snap.c_str());  // a reused number never brings back another state's file
    }
  }
}

void CVaro4Doc::RestoreSnapshot(int n) {
  std::string base = BasePath();
  for (const char* ext : kExts) {
    std::string snap = UndoFileName(n, ext);
    if (IsExist(snap.c_str())) CopyFile(snap.c_str(), (base + ext).c_str(), FALSE);
  }
}

void CVaro4Doc::SaveUndo() {
  // The snapshot is of the state the user sees: typed changes are saved first.
  SaveSheets(m_hWndOwner, m_level);
  int n = m_undoPos + 1;
  TakeSnapshot(n);
  m_undoPos = n;
  m_undoCount = n;  // what could be redone before this operation is gone
}

int CVaro4Doc::Undo() {
  if (m_undoPos == 0) return 0;
  // The present state becomes the snapshot that redo returns to.
  SaveSheets(m_hWndOwner, m_level);
  TakeSnapshot(m_undoPos + 1);
  if (m_undoCount < m_undoPos + 1) m_undoCount = m_undoPos + 1;
  RestoreSnapshot(m_undoPos);
  m_undoPos -= 1;
  LoadSheets(m_hWndOwner);
  return 1;
}

int CVaro4Doc::Redo() {
  if (m_undoPos + 2 > m_undoCount) return 0;
  RestoreSnapshot(m_undoPos + 2);
  m_undoPos += 1;
  LoadSheets(m_hWndOwner);
  return 1;
}
