// The list of files that moves left behind, and their removal at the next start.
#include "leftovers.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/settings_io.h"
#include "tirnel3/startup.h"
#include "tirnel3/stemlock.h"
#include "varo3ini.h"

namespace {

constexpr size_t kMaxEntries = 1000;
const char kMarkSection[] = "削除予定";
const char kMarkKey[] = "環境";

std::vector<std::string> FilesOf(const LeftoverEntry& e, int onlyKind = 0) {
  std::vector<std::string> paths;
  for (int kind : {1, 2}) {
    if ((e.kind != 0 && e.kind != kind) || (onlyKind != 0 && onlyKind != kind)) continue;
    const std::string folder = DataFolder(kind);
    const auto names = e.kind == 0 ? ListCustomerFiles(folder, e.stem) : ListEstimateFiles(folder, e.stem);
    for (const std::string& n : names) paths.push_back(folder + n);
  }
  return paths;
}

// Deletes one file of an entry: a drawer file only once its marks are noted beside it (a
// killed move finished here goes as a delete would); false when it stays.
bool DeleteLeftoverFile(const std::string& p) {
  if (!IsFile(p)) return true;
  if (plat::SjisFoldAscii(p).ends_with(".hik") && !cabinet::RememberHikMarks(p)) return false;
  return DeleteFile(p.c_str());
}

// Deletes what remains of an entry; the first file that stayed, "" when none did.
std::string DeleteFilesOf(const LeftoverEntry& e) {
  std::string stayed;
  for (const std::string& p : FilesOf(e))
    if (!DeleteLeftoverFile(p) && stayed.empty()) stayed = p;
  return stayed;
}

enum class ListState { Ours, Old, Foreign, Bad };

// Reads the list (an absent list is an empty one of ours). Bad: unreadable or refused,
// with the reason in why.
ListState ReadList(std::vector<LeftoverEntry>* entries, std::string* why) {
  entries->clear();
  const std::string path = LeftoverListFile();
  if (!plat::FileExists(path)) return ListState::Ours;
  std::string text, mark;
  if (!plat::ReadWholeFile(path, text)) {
    *why = "読めません";
    return ListState::Bad;
  }
  if (!ParseLeftoverList(text, entries, why, &mark)) return ListState::Bad;
  if (mark.empty()) return ListState::Old;
  return mark == InstallationMark(false) ? ListState::Ours : ListState::Foreign;
}

void ReportList(const std::string& why) {
  const std::string msg = LeftoverListFile() + " (" + why + ")";
  CabinetMessage(msg.c_str(), "エラー", MB_OK | MB_ICONERROR);
}

int WriteList(const std::vector<LeftoverEntry>& entries) {
  const std::string path = LeftoverListFile();
  if (entries.empty()) return !plat::FileExists(path) || DeleteFile(path.c_str()) ? 1 : 0;
  const std::string mark = InstallationMark(true);
  if (mark.empty()) return 0;  // a list that names no installation would be anyone's
  return plat::WriteWholeFile(path, FormatLeftoverList(entries, mark)) ? 1 : 0;
}

std::string Fold(const std::string& s) { return plat::SjisFoldAscii(s); }

// What the installation names now: the drawer stems of every customer on a shelf of any
// year, and for each data kind the estimate stems of every drawer file in its folder
// (those no shelf names too: a drawer restored or left behind still owns its estimates).
// A shelf file that a group names, or the group file of a year that has shelf files, may
// be missing for a while (a restore, a copy by hand): what it held is unknown, so that
// year is unsure and nothing of it is removed. (Drawer files alone do not make a year: a
// customer of no shelf is a leftover like any other.)
struct NamedStems {
  bool whole = true;                 // every group, shelf and drawer file could be read
  std::set<std::string> unsureYears;  // two-digit year stems
  std::set<std::string> customers;  // folded drawer stems
  std::set<std::string> shelves;    // folded shelf stems a group names
  std::map<std::string, std::set<std::string>> estimates[2];  // folded stem -> drawers naming it
  std::set<std::string> drawerFiles[2];                       // folded stems of the drawer files
  struct Place {
    std::string shelf;  // the shelf file
    int slot = 0;
    cabinet::TanRecord rec{};
    std::string group;  // the name of the group whose shelf it is
  };
  std::map<std::string, Place> places;  // folded drawer stem -> the customer naming it

  void Scan() {
    auto grp = std::make_unique<cabinet::GrpBlock>();
    auto tan = std::make_unique<cabinet::TanBlock>();
    auto hik = std::make_unique<cabinet::HikBlock>();
    std::set<std::string> withoutGroups;
    for (int y = 0; y < 100 && whole; ++y) {
      char year[16];
      MakeGrpName(year, y, 0);
      const std::string gp = GrpFilePath(y);
      if (!IsFile(gp)) {
        withoutGroups.insert(year);
        continue;
      }
      if (cabinet::ReadGrpBlock(gp.c_str(), grp.get()) != cabinet::kRead) {
        whole = false;
        break;
      }
      for (const cabinet::GrpRecord& g : grp->rec) {
        if (g.flag == 0) continue;
        if (!cabinet::IsPlainStemField(g.tanStem, sizeof g.tanStem)) {
          whole = false;
          break;
        }
        shelves.insert(Fold(cabinet::FieldText(g.tanStem)));
        const std::string tp = TanFilePathOfStem(cabinet::FieldText(g.tanStem));
        if (!IsFile(tp)) {
          unsureYears.insert(year);
          continue;
        }
        if (cabinet::ReadTanBlock(tp.c_str(), tan.get()) != cabinet::kRead) {
          whole = false;
          break;
        }
        for (int slot = 0; slot < cabinet::kTanSlots; ++slot) {
          const cabinet::TanRecord& t = tan->rec[slot];
          if (t.flag == 0) continue;
          places[Fold(cabinet::FieldText(t.hikStem))] = Place{tp, slot, t, cabinet::FieldText(g.name)};
          char stem[32];
          MakeHikName(stem, y, g.grpNo, t.tanNo, 0);
          customers.insert(Fold(stem));
          customers.insert(Fold(cabinet::FieldText(t.hikStem)));
        }
      }
    }
    for (int kind : {1, 2}) {
      if (!whole) break;
      const std::string folder = DataFolder(kind);
      for (const plat::FileInfo& f : plat::ListFiles(folder + "*.hik")) {
        if (f.isDir) continue;
        const std::string drawer = Fold(f.name.substr(0, f.name.size() - 4));
        drawerFiles[kind - 1].insert(drawer);
        if (cabinet::ReadHikBlock((folder + f.name).c_str(), hik.get()) != cabinet::kRead) {
          whole = false;
          break;
        }
        for (const cabinet::HikRecord& r : hik->rec)
          if (r.flag != 0) estimates[kind - 1][Fold(cabinet::FieldText(r.stem))].insert(drawer);
      }
    }
    const std::string shelves = TanFilePathOfStem("*");
    for (const plat::FileInfo& f : plat::ListFiles(shelves))
      if (!f.isDir && withoutGroups.count(f.name.substr(0, 2))) unsureYears.insert(f.name.substr(0, 2));
  }

  // An estimate stem of a kind is named by a drawer other than `except`.
  bool EstimateNamed(int kind, const std::string& stem, const std::string& except) const {
    auto it = estimates[kind - 1].find(Fold(stem));
    if (it == estimates[kind - 1].end()) return false;
    for (const std::string& d : it->second)
      if (d != except) return true;
    return false;
  }
};

// The estimate stem of a file name: up to the "." or "-" after the drawer stem's estimate.
std::string EstimateStemOf(const std::string& name, size_t drawerStemLen) {
  return name.substr(0, std::min(name.size(), drawerStemLen + 3));
}

std::string BaseName(const std::string& path) {
  size_t at = path.find_last_of('\\');
  return at == std::string::npos ? path : path.substr(at + 1);
}

// The used records of a customer's drawer of a data kind, in slot order; a drawer file
// that is missing holds none. false when the file is there and cannot be read.
bool DrawerRecords(const std::string& drawerStem, int kind, bool* present, std::vector<cabinet::HikRecord>* out) {
  out->clear();
  const std::string path = HikFilePathOfStem(drawerStem, kind);
  *present = IsFile(path);
  if (!*present) return true;
  auto b = std::make_unique<cabinet::HikBlock>();
  if (cabinet::ReadHikBlock(path.c_str(), b.get()) != cabinet::kRead) return false;
  for (const cabinet::HikRecord& r : b->rec)
    if (r.flag != 0) out->push_back(r);
  return true;
}

// Two customer records alike but for their number and drawer stem.
bool IsSameCustomer(const cabinet::TanRecord& a, const cabinet::TanRecord& b) {
  cabinet::TanRecord same = a;
  same.tanNo = b.tanNo;
  std::memcpy(same.hikStem, b.hikStem, sizeof same.hikStem);
  return std::memcmp(&same, &b, sizeof same) == 0;
}

// The new place is the old customer moved: the same record but for its number and drawer
// stem, and drawers of both kinds holding the old drawers' estimates in order, each the
// same record (its mark too) under its new number and stem. A copy gives every estimate a
// mark of its own and is never taken for a move.
bool IsMoveOf(const NamedStems::Place& to, const NamedStems::Place& from) {
  if (!IsSameCustomer(to.rec, from.rec)) return false;
  for (int kind : {1, 2}) {
    bool toPresent = false, fromPresent = false;
    std::vector<cabinet::HikRecord> moved, old;
    if (!DrawerRecords(cabinet::FieldText(to.rec.hikStem), kind, &toPresent, &moved) || !toPresent ||
        !DrawerRecords(cabinet::FieldText(from.rec.hikStem), kind, &fromPresent, &old) || moved.size() != old.size())
      return false;
    for (size_t i = 0; i < old.size(); ++i) {
      cabinet::HikRecord r = moved[i];
      r.mituIdx = old[i].mituIdx;
      std::memcpy(r.stem, old[i].stem, sizeof r.stem);
      if (std::memcmp(&r, &old[i], sizeof r) != 0) return false;
    }
  }
  return true;
}

// Says that a customer stands in two places the list names as one's move, and that both
// were kept.
void SayBothKept(const NamedStems::Place& a, const NamedStems::Place& b) {
  const std::string text = "取引先「" + cabinet::FieldText(a.rec.name) + "」はグループ「" + a.group +
                           "」と「" + b.group + "」の両方にあります。中断された移動の残りと確かめられないため、" +
                           "どちらも残しました。確かめて不要な方を削除して下さい。";
  CabinetNotice(text, "確認", MB_OK | MB_ICONINFORMATION);
}

// A customer's move notes both drawer stems in one entry before it writes the new record,
// and takes the entry away once the old record is cleared (or the new one taken back).
// Both still named by a shelf and the new place that customer moved: the move ended
// between the two records, and its old record is cleared now. true when one was. Both
// named otherwise (a list damaged, or copied from elsewhere), or a move of an earlier
// cabinet (its new and old drawer stems noted one after the other): both are kept and
// said. Nothing else is ever taken for a move: copies of one customer are alike too.
bool FinishKilledMoves(const std::vector<LeftoverEntry>& entries, const NamedStems& named) {
  bool finished = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    const LeftoverEntry& e = entries[i];
    const bool earlier = e.kind == 0 && i + 1 < entries.size() && entries[i + 1].kind == 0;
    if (e.kind != kLeftoverMove && !earlier) continue;
    const std::string from = earlier ? entries[i + 1].stem : e.from;
    auto t = named.places.find(Fold(e.stem)), f = named.places.find(Fold(from));
    if (t == named.places.end() || f == named.places.end() || t == f) continue;
    if (earlier || !IsMoveOf(t->second, f->second)) {
      if (IsSameCustomer(t->second.rec, f->second.rec)) SayBothKept(f->second, t->second);
      continue;
    }
    cabinet::TanRecord zero;
    std::memset(&zero, 0, sizeof zero);
    if (cabinet::WriteTanSlot(f->second.shelf.c_str(), f->second.slot, zero) == 1) finished = true;
  }
  return finished;
}

enum class Outcome { Gone, Owned, Wait, Stayed };

// Removes an entry's files that nothing names. Owned: the stem has an owner again (its
// files are his); Wait: unsure, try at a later start; Stayed: a delete failed.
Outcome RemoveUnnamed(const LeftoverEntry& e, const NamedStems& named) {
  const std::string key = Fold(e.stem);
  if (named.unsureYears.count(key.substr(0, 2))) return Outcome::Wait;
  if (e.kind == kLeftoverShelf) {
    if (named.shelves.count(key)) return Outcome::Owned;
    const std::string shelf = TanFilePathOfStem(e.stem);
    return !IsFile(shelf) || DeleteFile(shelf.c_str()) ? Outcome::Gone : Outcome::Stayed;
  }
  if (e.kind == 0) {
    if (named.customers.count(key)) return Outcome::Owned;
    bool stayed = false;
    for (int kind : {1, 2})
      for (const std::string& p : FilesOf(e, kind)) {
        const std::string name = BaseName(p);
        // The customer's own drawer file goes with it; an estimate file stays while some
        // other drawer names its stem.
        const bool drawer = Fold(name) == key + ".hik";
        if (!drawer && named.EstimateNamed(kind, EstimateStemOf(name, e.stem.size()), key)) continue;
        if (!DeleteLeftoverFile(p)) stayed = true;
      }
    return stayed ? Outcome::Stayed : Outcome::Gone;
  }
  if (e.kind != 1 && e.kind != 2) return Outcome::Wait;
  if (named.EstimateNamed(e.kind, e.stem, "")) return Outcome::Owned;
  // A customer on a shelf whose drawer file is missing: what its drawer held is unknown.
  if (e.stem.size() > 3) {
    const std::string drawer = key.substr(0, key.size() - 3);
    if (named.customers.count(drawer) && !named.drawerFiles[e.kind - 1].count(drawer)) return Outcome::Wait;
  }
  return DeleteFilesOf(e).empty() ? Outcome::Gone : Outcome::Stayed;
}

// "YYYY年への" for the two digits the year's files are named by, as the cabinet's years
// (1997 on) give them; "" for a text that names none of them.
std::string YearOfFileYear(const std::string& digits) {
  for (int y = 0; y < 100; ++y) {
    char name[16];
    if (digits == MakeGrpName(name, y, 0)) return std::to_string(1997 + y) + "年への";
  }
  return "";
}

// A year copy makes its shelves and drawers before the one write of the group file that
// names them: cut short, no group of it stands and its files went as leftovers (taken
// back); a copy whose groups stand had come to its end. Says which; a copy whose files
// wait for a later start stays listed and is said then.
void SayCutYearCopies(const std::vector<LeftoverEntry>& entries, const std::map<std::string, Outcome>& shelves,
                      std::vector<LeftoverEntry>* kept) {
  for (const LeftoverEntry& y : entries) {
    if (y.kind != kLeftoverYearCopy) continue;
    bool waits = false, standing = false;
    for (const auto& [stem, o] : shelves) {
      if (stem.compare(0, y.stem.size(), y.stem) != 0) continue;
      waits = waits || o == Outcome::Wait || o == Outcome::Stayed;
      standing = standing || o == Outcome::Owned;
    }
    if (waits) {
      kept->push_back(y);
      continue;
    }
    const std::string year = YearOfFileYear(y.stem) + "年度複写";
    const std::string text = standing ? year + "は最後まで済んでいました。"
                                      : year + "が途中で終わっていたため、複写しかけたｸﾞﾙｰﾌﾟと取引先を取り消しました。"
                                               "もう一度複写して下さい。";
    CabinetNotice(text, "確認", MB_OK | MB_ICONINFORMATION);
  }
}

// Called by DeleteOrNoteLeftovers before it removes anything (tests).
std::function<void(const LeftoverEntry&)>& RemovalHook() {
  static std::function<void(const LeftoverEntry&)> hook;
  return hook;
}

}  // namespace

std::string LeftoverListFile() { return Varo3IniFolder() + "varo3del.lst"; }

std::string InstallationMark(bool make) {
  const std::string ini = Varo3IniFile();
  std::string mark = tirnel3::ini::ReadText(ini, kMarkSection, kMarkKey, "", 64);
  bool plain = !mark.empty() && mark.size() <= 32;
  for (char c : mark) plain = plain && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  if (plain) return mark;
  if (!make) return "";
  std::random_device rd;
  static const char kHex[] = "0123456789abcdef";
  mark.clear();
  for (int i = 0; i < 4; ++i) {
    const unsigned v = rd();
    for (int b = 0; b < 8; ++b) mark += kHex[(v >> (4 * b)) & 15];
  }
  if (!tirnel3::ini::WriteText(ini, kMarkSection, kMarkKey, mark.c_str())) return "";
  return tirnel3::ini::ReadText(ini, kMarkSection, kMarkKey, "", 64) == mark ? mark : "";
}

StemLock::StemLock() : lock_(Cabinet().owner) {}

void SetStemLockWaitHook(std::function<void()> hook) {
  if (!hook) return SetDataLockWaitHook(nullptr);
  SetDataLockWaitHook([hook](const std::string&) { hook(); });
}
void SetLeftoverRemovalHook(std::function<void(const LeftoverEntry&)> hook) { RemovalHook() = std::move(hook); }

int DeleteOrNoteLeftovers(const LeftoverEntry& entry) {
  std::string stayed;
  bool noted = false;
  {
    StemLock lock;
    // Called under the command's own hold; without the lock nothing is removed or noted.
    if (!lock) return 0;
    if (RemovalHook()) RemovalHook()(entry);
    stayed = DeleteFilesOf(entry);
    if (stayed.empty()) return 1;
    std::vector<LeftoverEntry> entries;
    std::string why;
    const ListState state = ReadList(&entries, &why);
    // Another installation's list is no list of ours: ours takes its place.
    if (state == ListState::Foreign) entries.clear();
    if (state != ListState::Bad) {
      bool listed = false;
      for (const LeftoverEntry& e : entries) listed = listed || e == entry;
      if (!listed && entries.size() < kMaxEntries) entries.push_back(entry);
      noted = (listed || entries.back() == entry) && WriteList(entries);
    }
  }
  const std::string text = stayed + " を削除できませんでした。" +
                           (noted ? "次回の起動時に削除します。" : "手で削除して下さい。");
  CabinetMessage(text.c_str(), "エラー", MB_OK | MB_ICONERROR);
  return 0;
}

int NoteLeftovers(const LeftoverEntry& entry) {
  StemLock lock;
  std::vector<LeftoverEntry> entries;
  std::string why;
  const ListState state = ReadList(&entries, &why);
  if (state == ListState::Bad) return 0;
  if (state == ListState::Foreign) entries.clear();
  for (const LeftoverEntry& e : entries)
    if (e == entry) return 1;
  if (entries.size() >= kMaxEntries) return 0;
  entries.push_back(entry);
  return WriteList(entries);
}

namespace {

// Rewrites our list with what `edit` makes of each entry (nothing: the entry goes); a list
// of older cabinets is written anew.
void EditListed(const std::function<std::vector<LeftoverEntry>(const LeftoverEntry&)>& edit) {
  StemLock lock;
  if (!lock || !plat::FileExists(LeftoverListFile())) return;
  std::vector<LeftoverEntry> entries, kept;
  std::string why;
  const ListState state = ReadList(&entries, &why);
  if (state == ListState::Bad || state == ListState::Foreign) return;
  for (const LeftoverEntry& e : entries)
    for (const LeftoverEntry& k : edit(e))
      if (std::find(kept.begin(), kept.end(), k) == kept.end()) kept.push_back(k);
  if (kept != entries || state == ListState::Old) WriteList(kept);
}

void DropListed(const std::function<bool(const LeftoverEntry&)>& drop) {
  EditListed([&](const LeftoverEntry& e) { return drop(e) ? std::vector<LeftoverEntry>{} : std::vector{e}; });
}

}  // namespace

void UnnoteLeftovers(const LeftoverEntry& entry) { SettleLeftovers({}, {entry}); }

void ForgetLeftovers(const std::string& stem) { SettleLeftovers({stem}, {}); }

void SettleLeftovers(const std::vector<std::string>& stems, const std::vector<LeftoverEntry>& done) {
  // A customer's drawer stem begins the stems of its estimates: they go with it.
  std::vector<std::string> keys;
  for (const std::string& stem : stems) keys.push_back(Fold(stem));
  auto named = [&](const std::string& s) {
    const std::string f = Fold(s);
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return f.compare(0, k.size(), k) == 0; });
  };
  EditListed([&](const LeftoverEntry& e) {
    if (std::find(done.begin(), done.end(), e) != done.end()) return std::vector<LeftoverEntry>{};
    if (e.kind != kLeftoverYearCopy && named(e.stem)) return std::vector<LeftoverEntry>{};
    if (e.kind == kLeftoverMove && named(e.from)) return std::vector{LeftoverEntry{0, e.stem}};
    return std::vector{e};
  });
}

int RemoveListedLeftovers() {
  if (!plat::FileExists(LeftoverListFile())) return 0;
  // A start never waits for the other cabinet: its list keeps until a later start.
  StemDataLock lock(Cabinet().owner, false);
  if (!lock) return -1;
  std::vector<LeftoverEntry> entries, kept;
  std::string why;
  switch (ReadList(&entries, &why)) {
    case ListState::Bad:
      ReportList(why);
      return (int)entries.size();
    case ListState::Foreign: {
      const std::string path = LeftoverListFile();
      const bool dropped = DeleteFile(path.c_str());
      const std::string msg = path + " は別の環境で作られた削除予定の一覧です。ファイルは何も削除せず、" +
                              (dropped ? "一覧を破棄しました。" : "一覧も残っています。");
      CabinetMessage(msg.c_str(), "確認", MB_OK | MB_ICONINFORMATION);
      return dropped ? 0 : (int)entries.size();
    }
    default:
      break;
  }
  if (entries.empty()) {
    WriteList(entries);
    return 0;
  }
  NamedStems named;
  named.Scan();
  if (!named.whole) return (int)entries.size();
  if (FinishKilledMoves(entries, named)) {
    named = NamedStems();
    named.Scan();
    if (!named.whole) return (int)entries.size();
  }
  std::map<std::string, Outcome> shelves;  // of the shelf entries, by stem
  for (const LeftoverEntry& e : entries) {
    if (e.kind == kLeftoverYearCopy) continue;  // a note only: its parts are entries of their own
    // A move's files are those of its two drawer stems; the move itself is settled now.
    std::vector<LeftoverEntry> parts{e};
    if (e.kind == kLeftoverMove) parts = {LeftoverEntry{0, e.stem}, LeftoverEntry{0, e.from}};
    for (const LeftoverEntry& p : parts) {
      const Outcome o = RemoveUnnamed(p, named);
      if (p.kind == kLeftoverShelf) shelves[p.stem] = o;
      if (o == Outcome::Wait || o == Outcome::Stayed) kept.push_back(p);
    }
  }
  SayCutYearCopies(entries, shelves, &kept);
  WriteList(kept);
  return (int)kept.size();
}
