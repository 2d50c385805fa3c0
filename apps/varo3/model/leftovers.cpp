// The list of files that moves left behind, and their removal at the next start.
#include "leftovers.h"

#include <memory>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "varo3ini.h"

namespace {

constexpr size_t kMaxEntries = 1000;

std::vector<std::string> FilesOf(const LeftoverEntry& e, std::vector<std::string>* folders) {
  std::vector<std::string> paths;
  for (int kind : {1, 2}) {
    if (e.kind != 0 && e.kind != kind) continue;
    const std::string folder = DataFolder(kind);
    const auto names = e.kind == 0 ? ListCustomerFiles(folder, e.stem) : ListEstimateFiles(folder, e.stem);
    for (const std::string& n : names) paths.push_back(folder + n);
    if (folders) folders->push_back(folder);
  }
  return paths;
}

// Deletes what remains of an entry; the first file that stayed, "" when none did.
std::string DeleteFilesOf(const LeftoverEntry& e) {
  std::string stayed;
  for (const std::string& p : FilesOf(e, nullptr))
    if (IsFile(p) && !DeleteFile(p.c_str()) && stayed.empty()) stayed = p;
  return stayed;
}

// 1 read (an absent list is an empty one), 0 refused or unreadable (reported).
int ReadList(std::vector<LeftoverEntry>* entries) {
  entries->clear();
  const std::string path = LeftoverListFile();
  if (!plat::FileExists(path)) return 1;
  std::string text, why;
  if (!plat::ReadWholeFile(path, text)) why = "読めません";
  else if (!ParseLeftoverList(text, entries, &why)) entries->clear();
  if (why.empty()) return 1;
  const std::string msg = path + " (" + why + ")";
  CabinetMessage(msg.c_str(), "エラー", MB_OK | MB_ICONERROR);
  return 0;
}

int WriteList(const std::vector<LeftoverEntry>& entries) {
  const std::string path = LeftoverListFile();
  if (entries.empty()) return !plat::FileExists(path) || DeleteFile(path.c_str()) ? 1 : 0;
  return plat::WriteWholeFile(path, FormatLeftoverList(entries)) ? 1 : 0;
}

// An estimate's stem is its drawer's stem, two hex digits and "1": a used record of that
// drawer with the same stem owns the files again.
bool StemInUse(const LeftoverEntry& e) {
  if (e.kind == 0 || e.stem.size() <= 3) return false;
  const std::string drawer = HikFilePathOfStem(e.stem.substr(0, e.stem.size() - 3), e.kind);
  if (!IsFile(drawer)) return false;
  auto b = std::make_unique<cabinet::HikBlock>();
  if (cabinet::ReadHikBlock(drawer.c_str(), b.get()) != cabinet::kRead) return true;  // unsure: keep the files
  for (const cabinet::HikRecord& r : b->rec)
    if (r.flag != 0 && plat::SjisFoldAscii(cabinet::FieldText(r.stem)) == plat::SjisFoldAscii(e.stem)) return true;
  return false;
}

}  // namespace

std::string LeftoverListFile() { return Varo3IniFolder() + "varo3del.lst"; }

int DeleteOrNoteLeftovers(const LeftoverEntry& entry) {
  const std::string stayed = DeleteFilesOf(entry);
  if (stayed.empty()) return 1;
  std::vector<LeftoverEntry> entries;
  bool noted = false;
  if (ReadList(&entries)) {
    bool listed = false;
    for (const LeftoverEntry& e : entries) listed = listed || e == entry;
    if (!listed && entries.size() < kMaxEntries) entries.push_back(entry);
    noted = (listed || entries.back() == entry) && WriteList(entries);
  }
  const std::string text = stayed + " を削除できませんでした。" +
                           (noted ? "次回の起動時に削除します。" : "手で削除して下さい。");
  CabinetMessage(text.c_str(), "エラー", MB_OK | MB_ICONERROR);
  return 0;
}

void ForgetLeftovers(const std::string& stem) {
  // A customer's drawer stem begins the stems of its estimates: they go with it.
  const std::string path = LeftoverListFile();
  if (!plat::FileExists(path)) return;
  std::vector<LeftoverEntry> entries, kept;
  std::string text, why;
  if (!plat::ReadWholeFile(path, text) || !ParseLeftoverList(text, &entries, &why)) return;
  const std::string key = plat::SjisFoldAscii(stem);
  for (const LeftoverEntry& e : entries)
    if (plat::SjisFoldAscii(e.stem).compare(0, key.size(), key) != 0) kept.push_back(e);
  if (kept.size() != entries.size()) WriteList(kept);
}

int RemoveListedLeftovers() {
  std::vector<LeftoverEntry> entries, kept;
  if (!ReadList(&entries) || entries.empty()) return (int)entries.size();
  for (const LeftoverEntry& e : entries)
    if (!StemInUse(e) && !DeleteFilesOf(e).empty()) kept.push_back(e);
  WriteList(kept);
  return (int)kept.size();
}
