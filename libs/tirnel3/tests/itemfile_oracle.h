// The reference writer and reader of the item files: every line taken in pieces through a
// text stream, whatever the file holds. The faster writers and reader must give the same
// bytes and records; the tests and the bench compare them with these.
#pragma once
#include <string>
#include <vector>

#include "../src/mstfile.h"
#include "../src/zaimst_internal.h"
#include "tirnel3/master.h"

namespace itemfile_oracle {

// The item file rewritten without the lines for which drop(line) holds, tail at the end.
template <class Drop>
int RewriteWithout(const std::string& path, Drop drop, const std::string& tail = "") {
  using namespace tirnel3::mst;
  return Rewrite(path, kMasterLineMax,
                 [&](const std::string& piece, std::string& out) {
                   if (!drop(Chomp(piece))) out += piece;
                 },
                 tail)
             ? 1
             : 0;
}

inline int UpdateZaiMst3(ZaiItemRec* items, int fileNo, int groupCode, int kindCode, int count,
                         int trade, int set) {
  using namespace tirnel3::mst;
  const std::string path = ItemFile(Folder(trade, set), fileNo);
  if (!CreateIfMissing(path)) return 0;
  std::string lines;
  for (int i = 0; i < count; ++i) lines += ItemLine(&items[i], groupCode, kindCode);
  return RewriteWithout(
      path,
      [&](const std::string& l) { return ItemLineGroup(l) == groupCode && ItemLineKind(l) == kindCode; },
      lines);
}

inline int GetZaiMst3(ZaiItemRec* items, const std::string& path, int groupCode, int kindCode) {
  using namespace tirnel3::mst;
  std::vector<std::string> lines;
  if (!ReadPieces(path, kItemLineMax, lines)) return 0;
  int count = 0;
  for (const std::string& piece : lines) {
    const std::string line = Chomp(piece);
    if (groupCode != -1 && ItemLineGroup(line) != groupCode) continue;
    if (ItemLineKind(line) != kindCode) continue;
    if (count == kZaiItemMax) break;
    ExtractToMst3(line.c_str(), &items[count++]);
  }
  return count;
}

}  // namespace itemfile_oracle
