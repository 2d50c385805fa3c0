// Readers of the material master and its small functions.
#include <cstring>
#include <string>
#include <vector>

#include "itemlines.h"
#include "mstfile.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/master.h"
#include "zaimst_internal.h"

namespace tirnel3::mst {

std::string GroupsFile(const std::string& folder) { return folder + "zairyou1.mst"; }
std::string KindsFile(const std::string& folder) { return folder + "zairyou2.mst"; }
// The name is joined directly to the folder, which must therefore end with its separator. The
// number is padded to at least three digits: 7 gives zai007-3.mst.
std::string ItemFile(const std::string& folder, int fileNo) {
  return folder + crt_format("zai%03d-3.mst", fileNo);
}

}  // namespace tirnel3::mst

using namespace tirnel3::mst;

namespace {

// A given folder takes precedence, and trade and set are then ignored.
std::string FolderOr(const char* folder, int trade, int set) {
  return folder ? std::string(folder) : Folder(trade, set);
}

}  // namespace

int GetZaiMst1(ZaiGroupRec* groups, int trade, int set) {
  return GetZaiMst1_1(groups, Folder(trade, set).c_str());
}

// The array needs room for kZaiGroupMax records. A result of 0 stands for an unreadable file as
// well as for an empty one.
int GetZaiMst1_1(ZaiGroupRec* groups, const char* folder) {
  std::vector<std::string> lines;
  if (!ReadPieces(GroupsFile(folder), kGroupsLineMax, lines)) return 0;
  int count = 0;
  for (const std::string& piece : lines) {
    // The test comes before the record is stored, so a file of exactly kZaiGroupMax lines loads
    // without the box. With more, the first kZaiGroupMax are kept and returned.
    if (count == kZaiGroupMax) {
      const std::string text = crt_format("工事材料が%d件を超えています。", (int)kZaiGroupMax);
      MessageBox(nullptr, text.c_str(), "工事材料ｴﾗｰ", MB_OK);
      break;
    }
    ExtractToMst1(Chomp(piece).c_str(), &groups[count++]);  // an empty line counts too
  }
  return count;
}

// Group code -1 takes the kinds of all groups. An unreadable file gives -1, which callers can tell
// from 0 for no matching line.
int GetZaiMst2_1(ZaiKindRec* kinds, int groupCode, const char* folder, int trade, int set) {
  std::vector<std::string> lines;
  if (!ReadPieces(KindsFile(FolderOr(folder, trade, set)), kMasterLineMax, lines)) return -1;
  int count = 0;
  for (const std::string& piece : lines) {
    const std::string line = Chomp(piece);
    if (groupCode != -1 && KindLineGroup(line) != groupCode) continue;
    if (count == kZaiKindMax) {
      // The number in this text is fixed and does not follow a change of kZaiKindMax.
      MessageBox(nullptr, "工事種類が150件を超えています。", "工事種類ｴﾗｰ", MB_OK);
      break;
    }
    ExtractToMst2(line.c_str(), &kinds[count++]);
  }
  return count;
}

// The first matching line wins. Without a match, or when the file cannot be read, the result is 0
// and the record is left untouched.
int GetZaiMst2_2(ZaiKindRec* kind, int groupCode, int kindCode, const char* folder, int trade,
                 int set) {
  std::vector<std::string> lines;
  if (!ReadPieces(KindsFile(FolderOr(folder, trade, set)), kMasterLineMax, lines)) return 0;
  for (const std::string& piece : lines) {
    const std::string line = Chomp(piece);
    if (KindLineGroup(line) == groupCode && KindLineKind(line) == kindCode) {
      ExtractToMst2(line.c_str(), kind);
      return 1;
    }
  }
  return 0;
}

int GetZaiMst3(ZaiItemRec* items, int fileNo, int groupCode, int kindCode, const char* folder,
               int trade, int set) {
  // With a folder the unnumbered file is read and fileNo has no effect.
  const std::string path =
      folder ? std::string(folder) + "zairyou3.mst" : ItemFile(Folder(trade, set), fileNo);
  CreateIfMissing(path);
  // Only the lines of the selection are taken apart; the others are passed by their codes.
  int count = 0;
  const auto take = [&](const char* line, size_t n) {
    // Group code -1 lets every group through, but the kind code is compared in any case. Returning
    // true here passes over the line.
    if (groupCode != -1 && LineCode(line, n, 15, 4) != groupCode) return true;
    if (LineCode(line, n, 19, 4) != kindCode) return true;
    if (count == kZaiItemMax) return false;
    ExtractToMst3(std::string(line, n).c_str(), &items[count++]);
    return true;
  };
  // A negative result gives no records, a positive one makes the count final, and zero leads to
  // the second reading below, which fills the array from its start.
  const int whole = ReadWholeLines(path, kItemLineMax, take);
  if (whole < 0) return 0;
  if (whole > 0) return count;
  // Not a file of whole lines: the records taken so far come again, as the pieces give them.
  return ReadItemsByPieces(items, path, groupCode, kindCode);
}

int IsZaiMstExzist(int trade, int set) {
  const std::string folder = Folder(trade, set);
  return plat::FileExists(GroupsFile(folder)) && plat::FileExists(KindsFile(folder)) ? 1 : 0;
}

int MakeZaiMstTemp(int trade, int set) {
  const std::string folder = Folder(trade, set);
  // The two calls stand in statements of their own so that a failure with the first file does not
  // keep the second from being created.
  const bool groups = CreateIfMissing(GroupsFile(folder));
  const bool kinds = CreateIfMissing(KindsFile(folder));
  return groups && kinds ? 1 : 0;
}

// Searches backwards for the last record with a name, so unnamed records before it are counted:
// names at indexes 0 and 4 give 5. All kZaiItemMax records must be initialised.
int GetEndLineMst3(const ZaiItemRec* items) {
  for (int i = kZaiItemMax; i > 0; --i)
    if (items[i - 1].name[0]) return i;
  return 0;
}

int GetMst3Cnt(const ZaiItemRec* items) { return GetEndLineMst3(items); }

// Finds the lowest free material number: with 1, 2 and 4 in use it returns 3. Numbers outside 1 to
// kZaiItemNoMax are ignored, which also keeps the index within the table; -1 means that every
// number is taken.
int WhatIsMst3Code(const ZaiItemRec* items, int count) {
  std::vector<bool> used(kZaiItemNoMax + 1, false);
  for (int i = 0; i < count; ++i)
    if (items[i].itemNo >= 1 && items[i].itemNo <= kZaiItemNoMax) used[(size_t)items[i].itemNo] = true;
  for (int code = 1; code <= kZaiItemNoMax; ++code)
    if (!used[(size_t)code]) return code;
  return -1;
}

int IsZaiCopyed(const char list[][30], const char* text, int count) {
  for (int i = 0; i < count; ++i)
    if (std::string(list[i], strnlen(list[i], 30)) == text) return 1;
  return 0;
}
