// Staging a year, a group or a customer for a save set, and the names of the sets.
#include <cstdio>
#include <cstring>
#include <memory>

#include "cabinet/cabinetfile.h"
#include "cabinetfiles_int.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "fdsave.h"
#include "nolvik3/nolvik3.h"
#include "ostrel3/rzffile.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "tirnel3/fileops.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"

using namespace cabinet;

namespace {

// A block is exactly its header and its rows: 27 + 300 * 669 = 200,727. Change these numbers
// together, since CopySheetFileToWork finds the rows by them.
constexpr size_t kSheetBlock = 200727;
constexpr size_t kSheetHeader = 27;
constexpr size_t kSheetRow = 669;
constexpr int kSheetRows = 300;

template <size_t N>
void PutInfo(char (&to)[N], const std::string& text) { PutText(to, text); }

// Any kind but kFdChoiceChosen takes every slot, and a chosen kind without a list takes none. The
// scan ends at the first -1 or after kHikSlots entries, so a shorter list needs its -1, for groups
// and customers too.
bool Chosen(int kind, const int* chosen, int slot) {
  if (kind != kFdChoiceChosen) return true;
  if (!chosen) return false;
  for (int i = 0; i < kHikSlots && chosen[i] != -1; ++i)
    if (chosen[i] == slot) return true;
  return false;
}

// What the staging folder took since it was last cleared: each file's source and the name
// it has in the set.
std::vector<unlha::ArchiveFile>& Staged() {
  // One list serves the whole process: the staging helpers add to it, and ClearFdStaging empties
  // it before each new staging.
  static std::vector<unlha::ArchiveFile> staged;
  return staged;
}

// A plain byte search would not do: the second byte of a Shift-JIS character can be 0x5C, the same
// as a backslash.
std::string NameIn(const std::string& path) {
  const size_t slash = plat::SjisFindLast(path, '\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A plain copy into the staging folder; a missing source is skipped.
bool StageFile(const std::string& from, const std::string& to) {
  if (!IsFile(from)) return true;
  // Noted before the copy, so a failed copy leaves its entry behind; the callers then give up the
  // whole staging.
  Staged().push_back({from, NameIn(to)});
  return CopyFile(from.c_str(), to.c_str(), FALSE) != FALSE;
}

bool StageBlock(const std::string& path, const void* data, size_t size) {
  Staged().push_back({path, NameIn(path)});
  return plat::WriteWholeFile(path, std::string(static_cast<const char*>(data), size));
}

// The drawings of the suite's drawing kind of an estimate stem: "<stem>-<n>.<ext>".
bool IsDrawingOf(const std::string& name, const std::string& stem, const std::string& ext) {
  std::string n = plat::SjisFoldAscii(name);
  std::string tail = "." + plat::SjisFoldAscii(ext);
  // The length test comes first and keeps the index and the tail compare inside the name. With
  // stem 9801010011 and extension rzf, 9801010011-1.rzf passes: 16 characters against 10 + 4, a
  // '-' at index 10 and the right tail.
  return n.size() > stem.size() + tail.size() && n[stem.size()] == '-' &&
         n.compare(n.size() - tail.size(), tail.size(), tail) == 0;
}

// One estimate's files from the data folder into the staging folder.
bool StageEstimate(const std::string& data, const std::string& stage, const std::string& stem, int costOption) {
  char ext[8] = {};
  GetzelvoExt(ext, GetVeskoVerIni());
  for (const std::string& name : ListEstimateFiles(data, stem))
    if (IsDrawingOf(name, stem, ext) && !StageFile(data + name, stage + name)) return false;
  // The attribute record is no sheet: it goes whole.
  if (!StageFile(data + stem + ".atr", stage + stem + ".atr")) return false;
  for (const char* e : {".dt1", ".dt2", ".dt3"}) {
    // CopySheetFileToWork adds nothing to the staged list and reports a missing source as done, so
    // the entry is made here, for existing sheets only.
    if (IsFile(data + stem + e)) Staged().push_back({data + stem + e, stem + e});
    if (!CopySheetFileToWork((data + stem + e).c_str(), (stage + stem + e).c_str(), costOption)) return false;
  }
  for (const char* e : {".loc1", ".loc2", ".WVZ", ".DOC"})
    if (!StageFile(data + stem + e, stage + stem + e)) return false;
  return true;
}

// Every file of a customer (drawer file and estimates) of the data folder.
bool StageCustomerFiles(const std::string& data, const std::string& stage, const std::string& hikStem) {
  // No cost option reaches this path: the files are copied as they are, costs included.
  for (const std::string& name : ListCustomerFiles(data, hikStem))
    if (!StageFile(data + name, stage + name)) return false;
  return true;
}

}  // namespace

void MakeFdSaveInfo(const TanRecord& c, FdSaveInfoBlock* info) {
  // FdSaveToDisk passes the block on as raw bytes, so all of it is cleared before the fields are
  // set.
  std::memset(info, 0, sizeof *info);
  PutInfo(info->yubin, FieldText(c.yubin));
  PutInfo(info->ken, FieldText(c.ken));
  PutInfo(info->shi, FieldText(c.shi));
  PutInfo(info->chou, FieldText(c.chou));
  PutInfo(info->banchi, FieldText(c.banchi));
  PutInfo(info->apart, FieldText(c.apart));
  info->reflect = c.reflect;
  PutInfo(info->tel, FieldText(c.tel));
  PutInfo(info->fax, FieldText(c.fax));
  info->bukake1 = c.bukake1;
  info->bukake2 = c.bukake2;
}

void TanFromFdSaveInfo(const FdSaveInfoBlock& info, TanRecord* c) {
  PutField(c->yubin, FieldText(info.yubin));
  PutField(c->ken, FieldText(info.ken));
  PutField(c->shi, FieldText(info.shi));
  PutField(c->chou, FieldText(info.chou));
  PutField(c->banchi, FieldText(info.banchi));
  PutField(c->apart, FieldText(info.apart));
  c->reflect = info.reflect;
  PutField(c->tel, FieldText(info.tel));
  PutField(c->fax, FieldText(info.fax));
  c->bukake1 = info.bukake1;
  c->bukake2 = info.bukake2;
}

std::string FdStagingFolder() {
  std::string folder = std::string(GetWorkDrv().c_str()) + FD_STAGING_FOLDER;
  plat::MakeDirs(folder);
  return folder;
}

const std::vector<unlha::ArchiveFile>& FdStagedFiles() { return Staged(); }

int ClearFdStaging() {
  // The list is emptied first and so is empty even when the old folder cannot be removed. That
  // failure returns 0, and the copy functions then stage nothing among the leftovers.
  Staged().clear();
  std::string folder = std::string(GetWorkDrv().c_str()) + FD_STAGING_FOLDER;
  if (plat::FileExists(folder) && !plat::RemoveTree(folder)) return 0;
  return plat::MakeDirs(folder) ? 1 : 0;
}

std::string FdJoinedArchive(const char* setName) {
  return std::string(GetWorkDrv().c_str()) + (setName ? setName : "") + "-1.lzh";
}

// Year index 0 stands for 1997, so index 3 gives 2000年.
std::string FdDefaultYearName(int yearIndex) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d年", yearIndex + 1997);
  return buf;
}

std::string FdDefaultName(const char* recordName, size_t width) {
  char cut[32] = {};
  // The width bounds the read of the record's field, the buffer what is kept. FileNameFormat then
  // works on the buffer in place.
  PutText(cut, FieldText(recordName ? recordName : "", width));
  FileNameFormat(cut);
  return cut;
}

std::string FdSafeName(const char* name) { return FdDefaultName(name, name ? std::strlen(name) : 0); }

FdSaveRequest::FdSaveRequest() {
  // With -1 everywhere, a kFdChoiceChosen request whose list was never filled selects nothing.
  for (int& c : chosen) c = -1;
}

int CopySheetFileToWork(const char* source, const char* target, int costOption) {
  if (!IsFile(source)) return 1;
  long size = MyGetFileSize(source);
  std::string bytes;
  if (size < 0 || !plat::ReadWholeFile(source, bytes)) return 0;
  // Only whole blocks go on: a file of 401,500 bytes holds two, 401,454 bytes, and its last 46 are
  // dropped. A file shorter than one block gives an empty target. The smaller size keeps the count
  // within the bytes read.
  const size_t blocks = std::min(bytes.size(), size_t(size)) / kSheetBlock;
  bytes.resize(blocks * kSheetBlock);
  if (costOption) {
    for (size_t b = 0; b < blocks; ++b) {
      for (int r = 0; r < kSheetRows; ++r) {
        // Row 0 starts at byte 27 of its block, row 1 at 696 and row 299 at 200,058, ending with
        // the block. The two loops below clear bytes 233 to 276 of the row without a gap.
        char* row = bytes.data() + b * kSheetBlock + kSheetHeader + size_t(r) * kSheetRow;
        for (size_t at : {233, 241, 249}) std::memset(row + at, 0, 8);        // cost price, cost, profit
        for (size_t at : {257, 261, 265, 269, 273}) std::memset(row + at, 0, 4);  // factors, hours, mark-up
      }
    }
  }
  return plat::WriteWholeFile(target, bytes) ? 1 : 0;
}

int CopyTanToWork(const char* stem, int kind, const int* chosen, int costOption) {
  if (!stem || !*stem || !ClearFdStaging()) return 0;
  const std::string stage = FdStagingFolder();
  const std::string data = DataFolder(Cabinet().dataKind);
  auto drawer = std::make_unique<HikBlock>();
  if (ReadHikFile(stem, drawer.get()) == kRefused) return 0;
  auto out = std::make_unique<HikBlock>();
  std::memset(out.get(), 0, sizeof *out);
  int n = 0;
  for (int i = 0; i < kHikSlots; ++i) {
    const HikRecord& r = drawer->rec[i];
    if (r.flag == 0 || !Chosen(kind, chosen, i)) continue;
    // Kept records are packed to the front: chosen slots 2 and 5 become slots 0 and 1, so no
    // unused record stands between them. The choice is tested on the drawer's slot i, not on n.
    out->rec[n++] = r;
    if (!StageEstimate(data, stage, FieldText(r.stem), costOption)) return 0;
  }
  return StageBlock(stage + stem + ".hik", out.get(), sizeof *out) ? 1 : 0;
}

int CopyGrpToWork(const char* stem, int kind, const int* chosen, int) {
  if (!stem || !*stem || !ClearFdStaging()) return 0;
  const std::string stage = FdStagingFolder();
  const std::string data = DataFolder(Cabinet().dataKind);
  auto shelf = std::make_unique<TanBlock>();
  if (ReadTanFileByStem(stem, shelf.get()) == kRefused) return 0;
  auto out = std::make_unique<TanBlock>();
  std::memset(out.get(), 0, sizeof *out);
  for (int i = 0; i < kTanSlots; ++i) {
    const TanRecord& r = shelf->rec[i];
    if (r.flag == 0 || !Chosen(kind, chosen, i)) continue;
    // Unlike the estimates of a drawer, customers keep the slot they had; the slots left out stay
    // zero and so read as unused.
    out->rec[i] = r;
    if (!StageCustomerFiles(data, stage, FieldText(r.hikStem))) return 0;
  }
  return StageBlock(stage + stem + ".tan", out.get(), sizeof *out) ? 1 : 0;
}

int CopyYearToWork(const char* stem, int kind, const int* chosen, int) {
  if (!stem || !*stem || !ClearFdStaging()) return 0;
  const std::string stage = FdStagingFolder();
  const std::string data = DataFolder(Cabinet().dataKind);
  auto year = std::make_unique<GrpBlock>();
  std::string why;
  const std::string path = std::string(GetGrpDrv().c_str()) + stem + ".grp";
  if (ReportRead(ReadGrpBlock(path.c_str(), year.get(), &why), why) == kRefused) return 0;
  auto out = std::make_unique<GrpBlock>();
  std::memset(out.get(), 0, sizeof *out);
  int n = 0;
  for (int i = 0; i < kGrpSlots; ++i) {
    const GrpRecord& g = year->rec[i];
    if (g.flag == 0 || !Chosen(kind, chosen, i)) continue;
    // Groups are packed like estimates. The choice applies to groups alone: a kept group brings
    // its whole shelf and the files of its used customers.
    out->rec[n++] = g;
    const std::string tanStem = FieldText(g.tanStem);
    if (!StageFile(TanFilePathOfStem(tanStem), stage + tanStem + ".tan")) return 0;
    auto shelf = std::make_unique<TanBlock>();
    if (ReadTanFileByStem(tanStem.c_str(), shelf.get()) == kRefused) return 0;
    for (const TanRecord& c : shelf->rec)
      if (c.flag != 0 && !StageCustomerFiles(data, stage, FieldText(c.hikStem))) return 0;
  }
  return StageBlock(stage + stem + ".grp", out.get(), sizeof *out) ? 1 : 0;
}
