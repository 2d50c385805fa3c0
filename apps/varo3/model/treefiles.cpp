// File sets of estimates and customers: exact-stem listings, copies with undo, deletion,
// renames, and the numbering helpers of the copies.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "brandel3/brandel3.h"
#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "leftovers.h"
#include "ostrel3/rzffile.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_general.h"
#include "treefiles_int.h"

using namespace cabinet;

namespace {

// Finds, copies, deletes and renames the files that belong to an estimate or customer, using the
// stem at the start of their names. The listings match stems exactly, and the deletions and number
// searches build on them, so a loose match there would reach another estimate's files. Copies
// remember each target they made and remove those again when a later one fails. The rest keeps the
// newest drawer record on top and reads and stores the estimate numbering. Several functions take
// their folder or numbering kind from the shared Cabinet() state.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }

// rest follows an estimate stem in a file name: "." or "-<digits>.".
bool IsEstimateSuffix(const std::string& rest) {
  if (rest.empty()) return false;
  if (rest[0] == '.') return true;
  if (rest[0] != '-') return false;
  size_t i = 1;
  while (i < rest.size() && IsDigit(rest[i])) ++i;
  return i > 1 && i < rest.size() && rest[i] == '.';
}

std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& stem) {
  std::vector<std::string> out;
  // An empty stem would turn the pattern into "*" and list the whole folder, which DeleteNames
  // might then delete. Such a stem, or one that is not plain, gives an empty list.
  if (stem.empty() || !IsPlainStemField(stem.c_str(), stem.size())) return out;
  for (const plat::FileInfo& f : plat::ListFiles(folder + stem + "*"))
    if (!f.isDir) out.push_back(f.name);
  return out;
}

// The extension is tested before the dash, so a document keeps its own caption even when its name
// contains a dash. Whatever matches none of the tests counts as a sheet file.
const char* CaptionOf(const std::string& name) {
  std::string n = plat::SjisFoldAscii(name);
  size_t dot = n.rfind('.');
  std::string ext = dot == std::string::npos ? "" : n.substr(dot);
  if (ext == ".wvz") return "システムエラー(WVZ)";
  if (ext == ".doc") return "システムエラー(DOC)";
  if (n.find('-') != std::string::npos) return "システムエラー(RZF)";
  return "システムエラー(ATR)";
}

void ReportCopyFailure(const char* caption) { CabinetMessage("エラー", caption, MB_OK | MB_ICONERROR); }

}  // namespace

std::vector<std::string> ListEstimateFiles(const std::string& folder, const std::string& stem) {
  std::vector<std::string> out;
  // Both sides are folded, so upper and lower case ASCII letters compare equal. The names returned
  // keep their spelling on disk.
  const std::string key = plat::SjisFoldAscii(stem);
  for (const std::string& name : NamesStartingWith(folder, stem)) {
    std::string n = plat::SjisFoldAscii(name);
    if (n.compare(0, key.size(), key) == 0 && IsEstimateSuffix(n.substr(key.size()))) out.push_back(name);
  }
  return out;
}

std::vector<std::string> ListCustomerFiles(const std::string& folder, const std::string& drawerStem) {
  std::vector<std::string> out;
  const std::string key = plat::SjisFoldAscii(drawerStem);
  for (const std::string& name : NamesStartingWith(folder, drawerStem)) {
    std::string n = plat::SjisFoldAscii(name);
    if (n.compare(0, key.size(), key) != 0) continue;
    std::string rest = n.substr(key.size());
    // The drawer file, or a file of an estimate "<drawer stem><two hex digits>1".
    if (rest == ".hik" ||
        (rest.size() > 3 && IsHex(rest[0]) && IsHex(rest[1]) && rest[2] == '1' && IsEstimateSuffix(rest.substr(3))))
      out.push_back(name);
  }
  return out;
}

int DeleteNames(const std::string& folder, const std::vector<std::string>& names) {
  std::string stayed;
  for (const std::string& n : names) {
    std::string p = folder + n;
    // A file that is already gone counts as deleted. After a failure the loop goes on, so the
    // other files still go, and only the first that stayed is reported.
    if (IsFile(p) && !DeleteFile(p.c_str()) && stayed.empty()) stayed = p;
  }
  if (stayed.empty()) return 1;
  ReportUndeleted(stayed);
  return 0;
}

void ReportUndeleted(const std::string& path) {
  std::string text = path + " を削除できませんでした。";
  CabinetMessage(text.c_str(), "エラー", MB_OK | MB_ICONERROR);
}

namespace {
// The smallest number from 1 to slots that no record carries (taken) and whose stem no
// file uses; -1 when none is left.
template <class UsedFn>
int FreeNumber(const std::vector<bool>& taken, UsedFn stemUsed) {
  for (int n = 1; n < (int)taken.size(); ++n)
    if (!taken[n] && !stemUsed(n)) return n;
  return -1;
}
}  // namespace

int FreeCustomerNo(const TanBlock& shelf, int year, int grpNo) {
  std::vector<bool> taken(kTanSlots + 1);
  // The bound on tanNo keeps a record with a number out of range from writing past the vector.
  for (const TanRecord& r : shelf.rec)
    if (r.flag != 0 && r.tanNo <= kTanSlots) taken[r.tanNo] = true;
  const int n = FreeNumber(taken, [&](int no) {
    char stem[16];
    MakeHikName(stem, year, grpNo, no, 0);
    // Both data folders are searched, since a number is free only when neither holds files of its
    // stem.
    for (int kind : {1, 2})
      if (!ListCustomerFiles(DataFolder(kind), stem).empty()) return true;
    return false;
  });
  if (n > 0) {
    char stem[16];
    // The number is about to be used again, so its stem must no longer be listed as a leftover.
    ForgetLeftovers(MakeHikName(stem, year, grpNo, n, 0));
  }
  return n;
}

int FreeEstimateNo(const HikBlock& drawer, const std::string& folder, int year, int grpNo, int tanNo) {
  std::vector<bool> taken(kHikSlots + 1);
  for (const HikRecord& r : drawer.rec)
    if (r.flag != 0 && r.mituIdx <= kHikSlots) taken[r.mituIdx] = true;
  const int n = FreeNumber(taken, [&](int no) {
    char stem[16];
    return !ListEstimateFiles(folder, MakeMituStem(stem, year, grpNo, tanNo, no)).empty();
  });
  if (n > 0) {
    char stem[16];
    ForgetLeftovers(MakeMituStem(stem, year, grpNo, tanNo, n));
  }
  return n;
}

int DeleteStemFiles(const char* stem) {
  std::string folder = DataFolder(Cabinet().dataKind);
  // A null stem becomes "", which lists nothing, so the result is 1 with no file touched.
  return DeleteNames(folder, ListEstimateFiles(folder, stem ? stem : ""));
}

void RemoveMade(const std::vector<std::string>& made) {
  for (auto it = made.rbegin(); it != made.rend(); ++it)
    if (IsFile(*it)) DeleteFile(it->c_str());
}

int ReportEstimateCopyFailure(const std::string& name) {
  ReportCopyFailure(CaptionOf(name));
  return 0;
}

// mine holds only the targets of this call, so a failure leaves files from earlier calls in place.
// They are added to made once everything has succeeded, and the caller can then undo several calls
// together with RemoveMade.
int CopyEstimateSet(const std::string& sf, const std::string& ss, const std::string& tf,
                    const std::string& ts, bool allStemFiles, std::vector<std::string>* made) {
  std::vector<std::string> mine;
  auto fail = [&](const char* caption) {
    RemoveMade(mine);
    ReportCopyFailure(caption);
    return 0;
  };
  auto copyOne = [&](const std::string& name) {
    // Only the stem is exchanged: with ss "x1" and ts "y2", "x1-3.abc" becomes "y2-3.abc".
    std::string from = sf + name, to = tf + ts + name.substr(ss.size());
    if (!CopyFile(from.c_str(), to.c_str(), FALSE)) return false;
    mine.push_back(to);
    return true;
  };
  if (allStemFiles) {
    // A move takes every file of the estimate, drawings of any kind included, since the
    // source files all go afterwards.
    for (const std::string& name : ListEstimateFiles(sf, ss))
      if (!copyOne(name)) return fail(CaptionOf(name));
    if (made) made->insert(made->end(), mine.begin(), mine.end());
    return 1;
  }
  for (const char* ext : {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"})
    if (IsFile(sf + ss + ext) && !copyOne(ss + ext)) return fail("システムエラー(ATR)");
  int ver = GetVeskoVerIni();
  char ext[8];
  // Only drawings with the extension of the configured version are looked for. Gaps in the numbers
  // are skipped, and each drawing keeps its number in the target.
  GetzelvoExt(ext, ver);
  for (int n = 1; n <= RZF_MAX_DRAWINGS; ++n) {
    std::string suffix = "-" + std::to_string(n) + "." + ext;
    if (!IsFile(sf + ss + suffix)) continue;
    if (RzfCopyFile((sf + ss).c_str(), n, (tf + ts).c_str(), n, ver) != 1) return fail("システムエラー(RZF)");
    mine.push_back(tf + ts + suffix);
  }
  for (const char* doc : {".WVZ", ".DOC"}) {
    // A negative result is a failure, and a positive one means a target was made. Zero adds
    // nothing to the undo list and is not an error.
    int r = DocCopyFile((sf + ss).c_str(), (tf + ts).c_str(), doc);
    if (r < 0) return fail(doc[1] == 'W' ? "システムエラー(WVZ)" : "システムエラー(DOC)");
    if (r > 0) mine.push_back(tf + ts + doc);
  }
  if (made) made->insert(made->end(), mine.begin(), mine.end());
  return 1;
}

int CopyStemFiles(const char* newStem, const char* oldStem) {
  if (!newStem || !oldStem || !*oldStem) return 0;
  std::string folder = DataFolder(Cabinet().dataKind);
  std::vector<std::string> mine;
  for (const std::string& name : ListEstimateFiles(folder, oldStem ? oldStem : "")) {
    // The listing also holds drawings, whose suffix starts with '-'. They are passed over here, so
    // only files with a dot right after the stem are copied.
    if (name[std::strlen(oldStem)] != '.') continue;
    std::string to = folder + newStem + name.substr(std::strlen(oldStem));
    if (!CopyFile((folder + name).c_str(), to.c_str(), FALSE)) {
      RemoveMade(mine);
      ReportCopyFailure(CaptionOf(name));
      return 0;
    }
    mine.push_back(to);
  }
  return 1;
}

int CopyMituFiles(const char* sf, const char* ss, const char* tf, const char* ts) {
  return CopyEstimateSet(sf, ss, tf, ts, false, nullptr);
}

namespace {
// Full paths are compared, so a relative and an absolute spelling of one file count as the same.
bool SameName(const char* a, const char* b) {
  return plat::SjisFoldAscii(plat::FullSuitePath(a)) == plat::SjisFoldAscii(plat::FullSuitePath(b));
}
}  // namespace

// A missing source counts as success because there is nothing to rename. Without the SameName test
// a file renamed to itself would be found as an existing target and give 0.
int RenameUnlessExists(const char* source, const char* target) {
  if (!IsFile(source) || SameName(source, target)) return 1;
  if (plat::FileExists(target)) return 0;
  return MoveFile(source, target) ? 1 : 0;
}

int RenameReplacing(const char* source, const char* target) {
  if (!IsFile(source) || SameName(source, target)) return 1;
  if (!plat::FileExists(target)) return MoveFile(source, target) ? 1 : 0;
  // MoveFile does not replace an existing file, hence the copy. The source is deleted only after
  // the copy succeeded, and the SameName test above keeps a file from being its own target here.
  return (CopyFile(source, target, FALSE) && DeleteFile(source)) ? 1 : 0;
}

// Takes the used slots to lie together from the front, with the newest record last. With slots
// 0..4 used, f is 5 and record 4 moves to slot 0. A full block has no free slot, so its last
// record moves; an empty one (f = 0) is left alone.
int NewestOnTopIn(HikBlock& b, const TanRecord& c) {
  int f = FreeHikSlotOf(b);
  int end = f < 0 ? kHikSlots : f;
  if (end > 0) {
    // The record is copied out first, because removing its slot changes the block.
    HikRecord rec = b.rec[end - 1];
    RemoveHikSlot(b, end - 1);
    InsertHikSlot(b, 0, rec);
    // Only with reflect at 1 do the customer's present name and address details overwrite those in
    // the moved record.
    if (c.reflect == 1) {
      HikCustomer& h = b.rec[0].cust;
      std::memcpy(h.name, c.name, sizeof h.name);
      std::memcpy(h.yubin, c.yubin, sizeof h.yubin);
      std::memcpy(h.ken, c.ken, sizeof h.ken);
      std::memcpy(h.shi, c.shi, sizeof h.shi);
      std::memcpy(h.chou, c.chou, sizeof h.chou);
      std::memcpy(h.banchi, c.banchi, sizeof h.banchi);
      std::memcpy(h.tel, c.tel, sizeof h.tel);
      std::memcpy(h.fax, c.fax, sizeof h.fax);
    }
  }
  return f;
}

// The result is the first unused slot as it was before the move. A negative value stands for a
// failed read or write, but also for a drawer that was full and has been written.
int PutNewestOnTop(const char* drawerPath, const TanRecord& c) {
  auto b = std::make_unique<HikBlock>();
  std::string why;
  if (ReportRead(ReadHikBlock(drawerPath, b.get(), &why), why) != kRead) return -1;
  int f = NewestOnTopIn(*b, c);
  if (!ReportWhole(WriteHikBlock(drawerPath, *b), drawerPath)) return -1;
  return f;
}

// Answers yes or no, not a count: 1 when the unused slots are enough for the entries of choices
// other than -1. Three chosen with two free gives 0. choices must hold kHikSlots entries.
int CountFreeHikSlots(const int* choices, const HikBlock& block) {
  int wanted = 0, free = 0;
  for (int i = 0; i < kHikSlots; ++i) {
    if (choices[i] != -1) ++wanted;
    if (block.rec[i].flag == 0) ++free;
  }
  return free >= wanted ? 1 : 0;
}

namespace {
// Screens 1 and 4 share one numbering and the others use the second, so reading and storing must
// happen under the same kind of screen.
int NumberingKind() {
  int k = Cabinet().screenKind;
  return (k == 1 || k == 4) ? 1 : 2;
}
}  // namespace

// Item 1 is the prefix and item 2 the number, kept as text. prefix is filled with strcpy and
// should have room for the 32 bytes of buf; either pointer may be null.
void GetMituNoV3(char* prefix, int* number) {
  char buf[32] = {};
  GetMituNoIni(buf, NumberingKind(), 1);
  if (prefix) std::strcpy(prefix, buf);
  GetMituNoIni(buf, NumberingKind(), 2);
  if (number) *number = std::atoi(buf);
}

void SetMituNoV3(const char* prefix, int number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", number);
  SetMituNoIni(prefix ? prefix : "", NumberingKind(), 1);
  SetMituNoIni(buf, NumberingKind(), 2);
}
