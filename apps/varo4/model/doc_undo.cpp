// Undo and redo by whole-file snapshots of the estimate's sheet files in the work folder.
//
// Snapshot k holds the files as they were before the k-th snapshotting operation (and,
// once something was undone, the state after the last one). m_undoPos is the snapshot
// the next undo restores; the current state is snapshot m_undoPos + 1's.
#include <cstring>
#include <memory>
#include <string>

#include "plat/crt.h"
#include "ownrecord.h"
#include "plat/files.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"

namespace {
const char* const kExts[5] = {".dt1", ".dt2", ".dt3", ".loc1", ".loc2"};
}

// The operation under way: the files before it (in the work folder under a name of its
// own) and the sheets in memory as they were then.
struct CVaro4Doc::UndoStep {
  bool active = false;   // its files were taken
  bool forced = false;   // the operation asked for a snapshot
  int level = -1, block = -1, parentBlock = -1;
  SheetBlock cur, parent;
};

std::string CVaro4Doc::UndoFileName(int n, const char* ext) const {
  return std::string((const char*)GetWorkDrv()) +
         crt_format("undo_%s-%02d%s", (const char*)m_fileName, n, ext);
}

void CVaro4Doc::InitUndo() {
  DropUndoStep();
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
  m_undoFloor = 1;
}

void CVaro4Doc::TakeSnapshotAs(const std::string& stem) {
  std::string base = BasePath();
  for (const char* ext : kExts) {
    std::string data = base + ext;
    std::string snap = stem + ext;
    if (IsExist(data.c_str())) {
      CopyFile(data.c_str(), snap.c_str(), FALSE);
    } else if (IsExist(snap.c_str())) {
      DeleteFile(snap.c_str());  // a reused number never brings back another state's file
    }
  }
}

void CVaro4Doc::TakeSnapshot(int n) {
  TakeSnapshotAs(UndoFileName(n, ""));
}

// A new snapshot n: the oldest ones beyond the kept number go, so that a long session
// never fills the work folder.
void CVaro4Doc::KeepSnapshots(int n) {
  while (n - m_undoFloor >= kUndoKept) {
    for (const char* ext : kExts) DeleteFile(UndoFileName(m_undoFloor, ext).c_str());
    ++m_undoFloor;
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
  // Inside an operation its own snapshot, taken when it began, is the one.
  if (m_step && m_step->active) {
    m_step->forced = true;
    return;
  }
  // The snapshot is of the state the user sees: typed changes are saved first.
  SaveSheets(m_hWndOwner, m_level);
  int n = m_undoPos + 1;
  TakeSnapshot(n);
  m_undoPos = n;
  m_undoCount = n;  // what could be redone before this operation is gone
  KeepSnapshots(n);
}

int CVaro4Doc::Undo() {
  // An operation under way that undoes itself first becomes a step of its own.
  CloseUndoStep();
  if (m_undoPos < m_undoFloor) return 0;
  // The snapshot goes back over the estimate's files: only while the record varo4 opened
  // still names them, under one hold.
  return OwnRecordWrite(m_hWndOwner, "元に戻せませんでした", [&] {
    // The present state becomes the snapshot that redo returns to.
    SaveSheets(m_hWndOwner, m_level);
    TakeSnapshot(m_undoPos + 1);
    if (m_undoCount < m_undoPos + 1) m_undoCount = m_undoPos + 1;
    RestoreSnapshot(m_undoPos);
    m_undoPos -= 1;
    LoadSheets(m_hWndOwner);
    return 1;
  }) == 1 ? 1 : 0;
}

int CVaro4Doc::Redo() {
  CloseUndoStep();
  if (m_undoPos + 2 > m_undoCount) return 0;
  return OwnRecordWrite(m_hWndOwner, "やり直せませんでした", [&] {
    RestoreSnapshot(m_undoPos + 2);
    m_undoPos += 1;
    LoadSheets(m_hWndOwner);
    return 1;
  }) == 1 ? 1 : 0;
}

// ---- operations ---------------------------------------------------------------------------
void CVaro4Doc::BeginUndoStep() {
  if (m_stepDepth++ > 0) return;
  if (!m_step) m_step = new UndoStep;
  m_step->active = false;
  m_step->forced = false;
  // A level that could not be read is never saved: nothing to hold aside then.
  if (m_loadFailed || m_level < 1 || !m_cur || !m_parent) return;
  SaveSheets(m_hWndOwner, m_level);
  TakeSnapshotAs(UndoFileName(0, "-step"));
  m_step->level = m_level;
  m_step->block = m_curBlock;
  m_step->parentBlock = m_parentBlock;
  std::memcpy(&m_step->cur, m_cur, sizeof(SheetBlock));
  std::memcpy(&m_step->parent, m_parent, sizeof(SheetBlock));
  m_step->active = true;
}

void CVaro4Doc::EndUndoStep() {
  if (m_stepDepth == 0) return;
  if (--m_stepDepth > 0) return;
  CloseUndoStep();
}

void CVaro4Doc::CloseUndoStep() {
  if (!m_step || !m_step->active) return;
  m_step->active = false;
  const bool changed = m_step->forced || m_step->level != m_level || m_step->block != m_curBlock ||
                       m_step->parentBlock != m_parentBlock ||
                       std::memcmp(&m_step->cur, m_cur, sizeof(SheetBlock)) != 0 ||
                       (m_level > 1 && std::memcmp(&m_step->parent, m_parent, sizeof(SheetBlock)) != 0);
  const std::string held = UndoFileName(0, "-step");
  if (!changed) {
    for (const char* ext : kExts) DeleteFile((held + ext).c_str());
    return;
  }
  const int n = m_undoPos + 1;
  for (const char* ext : kExts) {
    const std::string from = held + ext, to = UndoFileName(n, ext);
    if (IsExist(from.c_str())) MoveFileEx(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);
    else if (IsExist(to.c_str())) DeleteFile(to.c_str());
  }
  m_undoPos = n;
  m_undoCount = n;  // what could be redone before this operation is gone
  KeepSnapshots(n);
}

void CVaro4Doc::DropUndoStep() {
  if (m_step && m_step->active) {
    const std::string held = UndoFileName(0, "-step");
    for (const char* ext : kExts) DeleteFile((held + ext).c_str());
  }
  delete m_step;
  m_step = nullptr;
  m_stepDepth = 0;
}
