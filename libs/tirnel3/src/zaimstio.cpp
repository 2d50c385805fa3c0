// Writers of one material master set: whole-file rewrites and the replacement or removal
// of the lines of one selection. Every rewrite goes through a temporary file and replaces
// the master only when it is complete.
#include <cerrno>
#include <cstring>
#include <string>

#include "itemlines.h"
#include "mstfile.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/master.h"
#include "zaimst_internal.h"

using namespace tirnel3::mst;

namespace tirnel3::mst {

void ShowUpdateError(int code) {
  const std::string text = crt_format("材料名称ﾏｽﾀ更新内部ｴﾗｰ　ｴﾗｰｺｰﾄﾞ %d", code);
  MessageBox(nullptr, text.c_str(), "ｴﾗｰ", MB_OK);
}

// The item line of a record, or "" (after error code 3) when a value is wider than its
// columns.
std::string ItemLine(ZaiItemRec* item, int groupCode, int kindCode) {
  char line[4096];
  FormatMst3(line, item, groupCode, kindCode);
  if (std::strlen(line) != kItemLineLength) {
    ShowUpdateError(3);
    return "";
  }
  return line;
}

}  // namespace tirnel3::mst

namespace {

// The lines of the records that `take` chooses; false (every record without a line has
// shown its box) when one of them has no line: the writers then write nothing, so that a
// refused record never takes its material out of the file.
template <class Take>
bool ItemLines(ZaiItemRec* items, int count, int groupCode, int kindCode, Take take, std::string& lines) {
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    if (!take(items[i])) continue;
    const std::string line = ItemLine(&items[i], groupCode, kindCode);
    if (line.empty()) ok = false;
    lines += line;
  }
  return ok;
}

bool RemoveIfThere(const std::string& path) {
  errno = 0;
  return !plat::FileExists(path) || DeleteFile(path.c_str()) || MasterWriteFailed(path);
}

// Keeps every line of an item file but those of the work kind (or of one of its materials
// when oneItem); tail follows at the end.
int RewriteItemsWithout(const std::string& path, int groupCode, int kindCode, bool oneItem, int itemNo,
                        const std::string& tail = "") {
  return RewriteItemLines(path,
                          [&](const char* l, size_t n) {
                            return LineCode(l, n, 15, 4) == groupCode &&
                                   LineCode(l, n, 19, 4) == kindCode &&
                                   (!oneItem || LineCode(l, n, 23, 4) == itemNo);
                          },
                          tail)
             ? 1
             : 0;
}

}  // namespace

bool ZaiMst1Lines(ZaiGroupRec* groups, int count, std::string& content) {
  char line[256];
  for (int i = 0; i < count; ++i) {
    // A record with a value wider than its columns has no line.
    if (!*FormatMst1(line, &groups[i])) return false;
    content += line;
  }
  return true;
}

int UpdateZaiMst1(ZaiGroupRec* groups, int count, int trade, int set) {
  StartMasterWrite();
  std::string content;
  if (!ZaiMst1Lines(groups, count, content)) return 0;   // nothing is written
  return Replace(GroupsFile(Folder(trade, set)), content) ? 1 : 0;
}

namespace {

// The lines of the records; false when one has a value wider than its columns.
bool KindLines(ZaiKindRec* kinds, int count, int groupCode, std::string& lines) {
  char line[512];
  for (int i = 0; i < count; ++i) {
    if (!*FormatMst2(line, &kinds[i], groupCode)) return false;
    lines += line;
  }
  return true;
}

}  // namespace

int UpdateZaiMst2_1(ZaiKindRec* kinds, int groupCode, int count, int trade, int set) {
  StartMasterWrite();
  const std::string path = KindsFile(Folder(trade, set));
  std::string lines;
  if (!KindLines(kinds, count, groupCode, lines) || !CreateIfMissing(path)) return 0;
  return RewriteWithout(path, kMasterLineMax, [&](const std::string& l) { return KindLineGroup(l) == groupCode; },
                        lines);
}

int UpdateZaiMst2_2(ZaiKindRec* kinds, int groupCode, int kindCode, int count, int trade, int set) {
  StartMasterWrite();
  const std::string path = KindsFile(Folder(trade, set));
  std::string lines;
  if (!KindLines(kinds, count, groupCode, lines) || !CreateIfMissing(path)) return 0;
  return RewriteWithout(
      path, kMasterLineMax,
      [&](const std::string& l) { return KindLineGroup(l) == groupCode && KindLineKind(l) == kindCode; },
      lines);
}

int DelZaiMst2_1(int groupCode, int trade, int set) { return DelZaiMst2GroupIn(Folder(trade, set), groupCode); }

int DelZaiMst2GroupIn(const CString& folder, int groupCode) {
  StartMasterWrite();
  const std::string path = KindsFile(folder.str());
  if (!plat::FileExists(path)) return 1;
  return RewriteWithout(path, kMasterLineMax, [&](const std::string& l) { return KindLineGroup(l) == groupCode; });
}

int DelZaiMst2_2(int groupCode, int kindCode, int trade, int set) {
  StartMasterWrite();
  const std::string path = KindsFile(Folder(trade, set));
  if (!plat::FileExists(path)) return 1;
  return RewriteWithout(path, kMasterLineMax, [&](const std::string& l) {
    return KindLineGroup(l) == groupCode && KindLineKind(l) == kindCode;
  });
}

int UpdateZaiMst3(ZaiItemRec* items, int fileNo, int groupCode, int kindCode, int count,
                  int trade, int set) {
  StartMasterWrite();
  const std::string path = ItemFile(Folder(trade, set), fileNo);
  if (!CreateIfMissing(path)) return 0;
  std::string lines;
  if (!ItemLines(items, count, groupCode, kindCode, [](const ZaiItemRec&) { return true; }, lines)) return 0;
  return RewriteItemsWithout(path, groupCode, kindCode, false, 0, lines);
}

int UpdateZaiMst3_2(ZaiItemRec* items, int fileNo, int groupCode, int kindCode, int itemNo,
                    int count, int trade, int set) {
  StartMasterWrite();
  const std::string path = ItemFile(Folder(trade, set), fileNo);
  if (kindCode == -1) return RemoveIfThere(path) ? 1 : 0;
  std::string lines;
  if (!ItemLines(items, count, groupCode, kindCode, [&](const ZaiItemRec& r) { return r.itemNo == itemNo; }, lines))
    return 0;
  if (!CreateIfMissing(path)) return 0;
  // The material keeps its place: its line is replaced by the records of its number.
  return Rewrite(path, kMasterLineMax,
                 [&](const std::string& piece, std::string& out) {
                   const std::string l = Chomp(piece);
                   if (ItemLineGroup(l) != groupCode || ItemLineKind(l) != kindCode ||
                       ItemLineNo(l) != itemNo) {
                     out += piece;
                     return;
                   }
                   out += lines;
                 })
             ? 1
             : 0;
}

int DelZaiMst3_1(int fileNo, int groupCode, int kindCode, int trade, int set) {
  StartMasterWrite();
  const std::string path = ItemFile(Folder(trade, set), fileNo);
  if (kindCode == -1) return RemoveIfThere(path) ? 1 : 0;
  if (!CreateIfMissing(path)) return 0;
  return RewriteItemsWithout(path, groupCode, kindCode, false, 0);
}

int DelZaiMst3Group(int fileNo, int groupCode, int trade, int set) {
  return DelZaiMst3GroupIn(Folder(trade, set), fileNo, groupCode);
}

int DelZaiMst3GroupIn(const CString& folder, int fileNo, int groupCode) {
  StartMasterWrite();
  const std::string path = ItemFile(folder.str(), fileNo);
  if (!plat::FileExists(path)) return 1;
  return RewriteItemLines(path, [&](const char* l, size_t n) { return LineCode(l, n, 15, 4) == groupCode; }, "")
             ? 1
             : 0;
}

int DelZaiMst3_2(int fileNo, int groupCode, int kindCode, int itemNo, int trade, int set) {
  StartMasterWrite();
  const std::string path = ItemFile(Folder(trade, set), fileNo);
  if (kindCode == -1) return RemoveIfThere(path) ? 1 : 0;
  if (!CreateIfMissing(path)) return 0;
  return RewriteItemsWithout(path, groupCode, kindCode, true, itemNo);
}
