// Numbers held by files that no record names, and moving such files aside.
#include "heldnumbers.h"

#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/startup.h"

using namespace cabinet;

namespace {

// Every stem stored in or looked up in the maps below passes through this, so both sides of a
// comparison are folded alike.
std::string Fold(const std::string& s) { return plat::SjisFoldAscii(s); }

// The estimate stems that the drawer files of a data folder name, each with the drawers
// (folded stems) naming it. false when a drawer cannot be read: what it names is unknown.
bool NamedEstimates(int kind, std::map<std::string, std::set<std::string>>* named) {
  const std::string folder = DataFolder(kind);
  auto b = std::make_unique<HikBlock>();
  for (const plat::FileInfo& f : plat::ListFiles(folder + "*.hik")) {
    if (f.isDir) continue;
    const int r = ReadHikBlock((folder + f.name).c_str(), b.get());
    // A refused drawer ends the whole scan, because a file it names would otherwise look
    // unclaimed. Any other result but kRead only skips that drawer.
    if (r == kRefused) return false;
    if (r != kRead) continue;
    // The listing pattern guarantees the four bytes of ".hik" that are cut here.
    const std::string drawer = Fold(f.name.substr(0, f.name.size() - 4));
    for (const HikRecord& rec : b->rec)
      if (rec.flag != 0) (*named)[Fold(FieldText(rec.stem))].insert(drawer);
  }
  return true;
}

// Drawers are kept as a set because several may name the same estimate; one drawer other than
// exceptDrawer is enough for true.
bool NamedByOther(const std::map<std::string, std::set<std::string>>& named, const std::string& estimateStem,
                  const std::string& exceptDrawer) {
  auto it = named.find(Fold(estimateStem));
  if (it == named.end()) return false;
  for (const std::string& d : it->second)
    if (d != Fold(exceptDrawer)) return true;
  return false;
}

// Last name of a data folder ("C:\ULDRA\DATA\見積\" -> "見積").
std::string LastName(std::string folder) {
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  const size_t at = folder.find_last_of('\\');
  return at == std::string::npos ? folder : folder.substr(at + 1);
}

// The kind is found by comparing the folded start of the path with each data folder; 0 means that
// it lies under neither.
int KindOfPath(const std::string& path) {
  for (int kind : {1, 2}) {
    const std::string f = Fold(DataFolder(kind));
    if (Fold(path).compare(0, f.size(), f) == 0) return kind;
  }
  return 0;
}

}  // namespace

// Both data folders are scanned once for named estimates, then the numbers are tried from 1
// upwards and the first that qualifies is returned with its files from both folders.
HeldNumber HeldCustomerNo(const TanBlock& shelf, int y, int grpNo) {
  HeldNumber held;
  // Indexed by the number itself, hence the extra element; a record number above kTanSlots is
  // ignored instead of being written past the end.
  bool taken[kTanSlots + 1] = {};
  for (const TanRecord& r : shelf.rec)
    if (r.flag != 0 && r.tanNo <= kTanSlots) taken[r.tanNo] = true;
  std::map<std::string, std::set<std::string>> named[2];
  // With an unreadable drawer the answer is no number at all (no stays -1), since the claims on
  // the files are then not fully known.
  for (int kind : {1, 2})
    if (!NamedEstimates(kind, &named[kind - 1])) return held;
  for (int n = 1; n <= kTanSlots; ++n) {
    if (taken[n]) continue;
    char stem[16];
    MakeHikName(stem, y, grpNo, n, 0);
    std::vector<std::string> files;
    bool movable = true;
    for (int kind : {1, 2})
      for (const std::string& name : ListCustomerFiles(DataFolder(kind), stem)) {
        const bool drawer = Fold(name) == Fold(std::string(stem) + ".hik");
        // The first strlen(stem) + 3 bytes of the file name are looked up as its estimate stem. A
        // claim by the customer's own drawer does not count, because that drawer file is in the
        // same list and moves along with the rest.
        if (!drawer && NamedByOther(named[kind - 1], name.substr(0, std::strlen(stem) + 3), stem)) movable = false;
        files.push_back(DataFolder(kind) + name);
      }
    // A free number without files is passed over, as nothing holds it; so is one with a file that
    // another drawer names.
    if (movable && !files.empty()) {
      held.no = n;
      held.stem = stem;
      held.files = files;
      return held;
    }
  }
  return held;
}

// Stricter than HeldCustomerNo: a number is skipped when any drawer of the data folder names its
// stem, this customer's own included. Only the folder of the given kind is searched.
HeldNumber HeldEstimateNo(const HikBlock& drawer, int kind, int y, int grpNo, int tanNo) {
  HeldNumber held;
  bool taken[kHikSlots + 1] = {};
  for (const HikRecord& r : drawer.rec)
    if (r.flag != 0 && r.mituIdx <= kHikSlots) taken[r.mituIdx] = true;
  std::map<std::string, std::set<std::string>> named;
  if (!NamedEstimates(kind, &named)) return held;
  for (int n = 1; n <= kHikSlots; ++n) {
    if (taken[n]) continue;
    char stem[16];
    MakeMituStem(stem, y, grpNo, tanNo, n);
    if (named.count(Fold(stem))) continue;  // a drawer names it: not ours to move
    std::vector<std::string> files;
    for (const std::string& name : ListEstimateFiles(DataFolder(kind), stem)) files.push_back(DataFolder(kind) + name);
    if (!files.empty()) {
      held.no = n;
      held.stem = stem;
      held.files = files;
      return held;
    }
  }
  return held;
}

std::string AsideFolderFor(const std::string& stem) {
  const std::string root = std::string(GetSysDrv().c_str()) + "退避\\";
  std::string folder = root + stem + "\\";
  // With "X" and "X-2" present the result is "X-3". The search ends at "-999", which is returned
  // unchecked; MoveHeldAside still refuses to move onto an existing file.
  for (int i = 2; plat::FileExists(folder) && i < 1000; ++i) folder = root + stem + "-" + std::to_string(i) + "\\";
  return folder;
}

bool AskToMoveAside(const HeldNumber& held, const char* whatNumber) {
  if (held.files.empty()) {
    CabinetMessage("これ以上作成できません。", nullptr, MB_OK);
    return false;
  }
  std::string text = "これ以上作成できません。\n" + std::string(whatNumber) + " " + std::to_string(held.no) +
                     " は、どこにも登録されていない次のファイルが使っています。\n";
  // Up to 12 files are all listed; beyond that ten are listed and the rest counted, so 15 files
  // show 10 names and a remainder of 5.
  const size_t shown = held.files.size() > 12 ? 10 : held.files.size();
  for (size_t i = 0; i < shown; ++i) text += "  " + held.files[i] + "\n";
  if (shown < held.files.size()) text += "  ほか " + std::to_string(held.files.size() - shown) + " 個\n";
  text += "\nこれらのファイルを " + AsideFolderFor(held.stem) + " へ移して作成しますか。";
  return CabinetMessage(text.c_str(), "確認", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool MoveHeldAside(const HeldNumber& held) {
  // The folder is settled once, before anything is created. Asking again after MakeDirs would find
  // the name taken and give the next suffix.
  const std::string folder = AsideFolderFor(held.stem);
  std::vector<std::pair<std::string, std::string>> moved;
  std::string failed;
  for (const std::string& from : held.files) {
    const int kind = KindOfPath(from);
    // A subfolder for each data folder keeps files of the same name from the two kinds apart. A
    // path under neither goes directly into the aside folder.
    const std::string sub = folder + (kind ? LastName(DataFolder(kind)) + "\\" : std::string());
    const std::string to = sub + from.substr(from.find_last_of('\\') + 1);
    // An existing target counts as a failure, so nothing set aside earlier is replaced. The first
    // failure stops the loop, and moved then holds exactly the files to take back.
    if (!plat::MakeDirs(sub) || plat::FileExists(to) || !MoveFile(from.c_str(), to.c_str())) {
      failed = from;
      break;
    }
    moved.emplace_back(from, to);
  }
  if (failed.empty()) {
    const std::string text = "ファイルを " + folder + " へ移しました。";
    CabinetMessage(text.c_str(), "確認", MB_OK | MB_ICONINFORMATION);
    return true;
  }
  // What moved goes back; a file that cannot go back stays aside and is named with its place.
  std::vector<std::pair<std::string, std::string>> stranded;
  // The files go back in reverse order, so stranded is filled backwards; it is read backwards
  // again below to list the files in their original order.
  for (auto it = moved.rbegin(); it != moved.rend(); ++it)
    if (!MoveFile(it->second.c_str(), it->first.c_str())) stranded.push_back(*it);
  std::string text = failed + " を移せませんでした。";
  if (stranded.empty()) {
    text += "何も移していません。";
  } else {
    text += "次のファイルは元に戻せず、" + folder + " にあります。\n";
    for (auto it = stranded.rbegin(); it != stranded.rend(); ++it) text += "  " + it->second + " (元 " + it->first + ")\n";
  }
  CabinetMessage(text.c_str(), "エラー", MB_OK | MB_ICONERROR);
  return false;
}
