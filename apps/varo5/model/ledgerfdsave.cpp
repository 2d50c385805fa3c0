// Saving a ledger to a removable disk, and the names both directions share.
#include <cctype>
#include <cstring>
#include <memory>

#include "fdsetdlg/fdsetname.h"
#include "ledgerfd.h"
#include "nolvik3/nolvik3.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tanprecords.h"
#include "tirnel3/format.h"
#include "tirnel3/startup.h"

namespace {

// True only for "ta" followed by exactly the given count of decimal digits: with 3, "ta012" passes
// while "ta12" and "ta012.no" fail.
bool IsNameOf(const std::string& name, size_t digits) {
  if (name.size() != 2 + digits || name[0] != 't' || name[1] != 'a') return false;
  for (size_t i = 2; i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

std::string DataFolder() { return (const char*)GetDataDrv(3); }

// Every data-folder file of an entry ("<stem>*") into the staging folder under its name:
// scratch copies, made again by the next save.
bool StageEntryFiles(const std::string& data, const std::string& stage, const std::string& stem) {
  // No match at all still counts as success, so an entry without files does not stop the save.
  for (const plat::FileInfo& f : plat::ListFiles(data + stem + "*")) {
    if (f.isDir) continue;
    if (!plat::CopyScratchFile(data + f.name, stage + f.name)) return false;
  }
  return true;
}

}  // namespace

bool IsLedgerStemName(const std::string& name) { return IsNameOf(name, 3); }
bool IsEntryStemName(const std::string& name) { return IsNameOf(name, 6); }

// The name is cut before FileNameFormat reworks it in place. The result can still be unfit as a
// set name, so SaveLedgerToDisk tests it with IsPlainSetName before use.
std::string V5FdSetName(const std::string& typed) {
  char buf[64] = {};
  plat::SjisCopyCut(buf, typed.c_str(), 31);
  FileNameFormat(buf);
  return buf;
}

// Drive "A:" and name "X" give "A:\X-2.lzh"; an empty drive leaves the bare file name.
std::string V5FdSingleVolume(const std::string& drive, const std::string& name) {
  std::string d = drive;
  if (!d.empty() && d.back() != '\\') d += '\\';
  return d + name + "-2.lzh";
}

std::string V5FdJoinedArchive(const std::string& setName) {
  return std::string((const char*)GetWorkDrv()) + setName + "-2.lzh";
}

std::string V5FdStagingFolder() {
  const std::string folder = std::string((const char*)GetWorkDrv()) + FD_STAGING_FOLDER;
  plat::MakeDirs(folder);
  return folder;
}

// False when the old folder cannot be removed, so files left by an earlier run never mix into a
// new set. After success the folder exists and is empty.
bool ClearV5FdStaging() {
  const std::string folder = std::string((const char*)GetWorkDrv()) + FD_STAGING_FOLDER;
  if (plat::FileExists(folder) && !plat::RemoveTree(folder)) return false;
  return plat::MakeDirs(folder);
}

// The staging folder is cleared whatever the name; the name must be plain before it forms a path
// that gets deleted.
void V5FdCleanUp(const std::string& setName) {
  ClearV5FdStaging();
  if (!IsPlainSetName(setName.c_str())) return;
  const std::string archive = V5FdJoinedArchive(setName);
  if (plat::FileExists(archive) && !plat::IsDirectory(archive)) DeleteFile(archive.c_str());
}

// A return of 0 can leave the folder partly filled; SaveLedgerToDisk clears it either way.
int StageLedgerForSave(const TanpLedgerRecord& l, const std::vector<int>& chosen) {
  if (!LedgerNamesSound(l) || !ClearV5FdStaging()) return 0;
  const std::string data = DataFolder(), stage = V5FdStagingFolder();
  const std::string stem = FieldText(l.fileName);
  std::vector<TanpEntryRecord> entries(TANP_ENTRIES);
  if (!plat::FileExists(data + stem) || Tanpyou2Read(nullptr, stem.c_str(), entries.data(), 3) != 1) return 0;
  auto stageOf = [&](const TanpEntryRecord& e) {
    const std::string s = FieldText(e.stem);
    // Only a stem that is the entry's own name becomes a file pattern.
    return !EntryNamesSound(l, e) || StageEntryFiles(data, stage, s);
  };
  // No choice means the whole ledger: its file is copied as it stands, so the entries keep their
  // slots.
  if (chosen.empty()) {
    if (!plat::CopyScratchFile(data + stem, stage + stem)) return 0;
    for (const TanpEntryRecord& e : entries)
      if (e.id != 0 && !stageOf(e)) return 0;
    return 1;
  }
  // Chosen entries close up from slot 0 in the order given: {4, 1} puts entry 4 in slot 0 and
  // entry 1 in slot 1, and the remaining slots stay zeroed.
  std::vector<TanpEntryRecord> packed(TANP_ENTRIES);
  size_t n = 0;
  for (int place : chosen) {
    // A place listed twice is packed twice, so the count is checked as well as the range.
    if (place < 0 || place >= TANP_ENTRIES || n >= packed.size()) continue;
    const TanpEntryRecord& e = entries[(size_t)place];
    if (e.kind == 0) continue;
    packed[n++] = e;
    if (!stageOf(e)) return 0;
  }
  // Written under the ledger's own file name but into staging, so the ledger in the data folder
  // keeps all its entries.
  return Tanpyou2Write(stage.c_str(), stem.c_str(), packed.data(), 3) == 1 ? 1 : 0;
}

int SaveLedgerToDisk(HWND owner, const std::string& drive, const std::string& name, const TanpLedgerRecord& l,
                     const std::string& comment, const std::vector<int>& chosen) {
  std::string d = drive;
  if (!d.empty() && d.back() != '\\') d += '\\';
  const std::string setName = V5FdSetName(name);
  int saved = 0;
  if (IsPlainSetName(setName.c_str()) && StageLedgerForSave(l, chosen) == 1) {
    const std::vector<char> info(kFdSaveInfoSize, 0);
    saved = FdSaveFile(owner, kV5FdProgram, kV5FdLevel, d.c_str(), setName.c_str(), FieldText(l.fileName).c_str(),
                       info.data(), comment.c_str()) == 1;
  }
  // Runs after success and failure alike, and before the box waits for the user.
  ClearV5FdStaging();
  if (!saved) MessageBox(owner, "保管に失敗しました。", "保管", MB_OK);
  return saved ? 1 : 0;
}
