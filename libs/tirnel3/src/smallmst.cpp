// Units, construction item names, support-material names and remarks.
#include <cstring>
#include <string>
#include <vector>

#include "mstfile.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "tirnel3/smallmst.h"

using namespace tirnel3::mst;

namespace {

std::string TradeFile(int trade, const char* name) { return Folder(trade, -1) + name; }

// Only list 1 picks kouji1.mst; every other value, 0 included, means kouji2.mst, for reading and
// writing alike.
const char* KoujiName(int list) { return list == 1 ? "kouji1.mst" : "kouji2.mst"; }

// Reads at most max entries, each piece of at most pieceMax bytes, into slots of slotSize
// bytes (an entry is cut to its slot, never inside a character).
int ReadList(const std::string& path, size_t pieceMax, char* slots, size_t slotSize, int max) {
  std::vector<std::string> pieces;
  // A failed read returns 0, as an empty file does, and leaves the slots untouched, so the
  // caller's array keeps whatever it held.
  if (!ReadPieces(path, pieceMax, pieces)) return 0;
  int count = 0;
  for (const std::string& piece : pieces) {
    if (count == max) break;
    plat::SjisCopyCut(slots + (size_t)count * slotSize, Chomp(piece).c_str(), slotSize);
    ++count;
  }
  return count;
}

// Joins the entries in memory and hands them to Replace in one call; strnlen stops at the slot's
// end, so an entry that fills its slot without a terminator is not read past.
int WriteList(const std::string& path, const char* slots, size_t slotSize, int count) {
  std::string content;
  for (int i = 0; i < count; ++i) {
    const char* s = slots + (size_t)i * slotSize;
    content.append(s, strnlen(s, slotSize));
    content += '\n';
  }
  return Replace(path, content) ? 1 : 0;
}

}  // namespace

int GetTanniMst(char units[][TANNI_SLOT], int trade) {
  return ReadList(TradeFile(trade, "tanni.mst"), 59, units[0], TANNI_SLOT, TANNI_MAX);
}

int UpdateTanniMst(const char units[][TANNI_SLOT], int count, int trade) {
  // With count 0 the array is not touched: the loop in WriteList ends before it reads the pointer.
  return WriteList(TradeFile(trade, "tanni.mst"), count ? units[0] : "", TANNI_SLOT, count);
}

int GetKoujiMst(int list, char names[][KOUJI_SLOT], int trade) {
  return ReadList(TradeFile(trade, KoujiName(list)), 61, names[0], KOUJI_SLOT, KOUJI_MAX);
}

int UpdateKoujiMst(int list, const char names[][KOUJI_SLOT], int count, int trade) {
  return WriteList(TradeFile(trade, KoujiName(list)), count ? names[0] : "", KOUJI_SLOT, count);
}

int GetHokyuMst(char names[][HOKYU_SLOT], int trade) {
  return ReadList(TradeFile(trade, "hokyu.mst"), 59, names[0], HOKYU_SLOT, HOKYU_MAX);
}

int UpdateHokyuMst(const char names[][HOKYU_SLOT], int count, int trade) {
  return WriteList(TradeFile(trade, "hokyu.mst"), count ? names[0] : "", HOKYU_SLOT, count);
}

int GetBikouMst(char remarks[][BIKOU_SLOT], int numbers[], int trade) {
  // Both arrays are cleared to their full BIKOU_MAX entries before the file is read, so the caller
  // must supply that room, and entries past the returned count are zero even when the read fails.
  std::memset(remarks, 0, (size_t)BIKOU_MAX * BIKOU_SLOT);
  std::memset(numbers, 0, sizeof(int) * BIKOU_MAX);
  std::vector<std::string> pieces;
  if (!ReadPieces(TradeFile(trade, "bikou.mst"), 60, pieces)) return 0;
  int count = 0;
  for (const std::string& piece : pieces) {
    if (count == BIKOU_MAX) break;
    const std::string line = Chomp(piece);
    // The first tab parts remark and number: "abc\t12" gives "abc" and 12. Without a tab, substr
    // takes the whole line and the number stays 0 from the clearing above.
    const size_t tab = line.find('\t');
    plat::SjisCopyCut(remarks[count], line.substr(0, tab).c_str(), BIKOU_SLOT);
    if (tab != std::string::npos) numbers[count] = crt_atoi(line.c_str() + tab + 1);
    ++count;
  }
  return count;
}

int UpdateBikouMst(const char remarks[][BIKOU_SLOT], const int numbers[], int count, int trade) {
  std::string content;
  for (int i = 0; i < count; ++i)
    content += crt_format("%.*s\t%d\n", BIKOU_SLOT, remarks[i], numbers[i]);
  return Replace(TradeFile(trade, "bikou.mst"), content) ? 1 : 0;
}
