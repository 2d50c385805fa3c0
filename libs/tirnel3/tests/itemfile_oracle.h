// The reference writer and reader of the item files: every line taken in pieces through a
// text stream, whatever the file holds. The faster writers and reader must give the same
// bytes and records; the tests and the bench compare them with these.
#pragma once
#include <string>

#include "../src/itemlines.h"
#include "../src/mstfile.h"
#include "../src/zaimst_internal.h"
#include "tirnel3/master.h"

namespace itemfile_oracle {

// The item file rewritten without the lines for which drop(line) holds, tail at the end.
template <class Drop>
int RewriteWithout(const std::string& path, Drop drop, const std::string& tail = "") {
  return tirnel3::mst::RewriteWithout(path, tirnel3::mst::kMasterLineMax, drop, tail);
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
  return tirnel3::mst::ReadItemsByPieces(items, path, groupCode, kindCode);
}

}  // namespace itemfile_oracle
