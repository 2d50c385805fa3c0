// The three old-master readers over the fixed-column line layout (README.md). Every field
// is cut from the line by columns; a character whose two bytes do not both lie inside
// the field's columns is left out, so a field never ends in half a character.
#include <cstddef>
#include <cstring>
#include <vector>

#include "dralin/readers.h"
#include "plat/cp932.h"

namespace {

struct Col {
  size_t at, width;
};
// zairyou1.mst
constexpr Col kGroupCode{0, 4}, kGroupName{4, 60}, kGroupFileNo{64, 3};
// zairyou2.mst
constexpr Col kKindGroup{0, 4}, kKindCode{4, 4}, kKindName{8, 60};
constexpr size_t kKindRates = 68, kKindRateWidth = 5;
// zai%03d-3.mst
constexpr Col kItemCad{0, 13}, kItemClass{13, 1}, kItemFlag{14, 1}, kItemGroup{15, 4}, kItemKind{19, 4},
    kItemNo{23, 4}, kItemName{27, 60}, kItemSub{87, 15}, kItemSpec{102, 60}, kItemUnit{162, 8};
constexpr Col kSale[3] = {{170, 10}, {180, 10}, {190, 10}};
constexpr Col kCost[3] = {{200, 10}, {210, 8}, {218, 8}};
constexpr Col kLabor[5] = {{226, 5}, {231, 5}, {236, 5}, {241, 5}, {246, 5}};

constexpr size_t kShort = 30, kLong = 100, kLaborText = 30;


// The length of the line without its line end (a CR, an LF or the terminator ends it).
size_t LineLength(const char* line) {
  size_t n = 0;
  while (line[n] && line[n] != '\r' && line[n] != '\n') ++n;
  return n;
}

// A line with where each character begins, found once from its start.
class Line {
 public:
  explicit Line(const char* line) : s_(line ? line : ""), len_(LineLength(s_)) {
    // Lines of the layout fit the buffer on the stack; a longer one gets its marks on the heap.
    if (len_ + 1 > sizeof small_) {
      big_.assign(len_ + 1, 0);
      start_ = big_.data();
    } else {
      std::memset(small_, 0, len_ + 1);
    }
    for (size_t i = 0; i < len_;) {
      start_[i] = 1;
      i += IsDBCSLeadByte((unsigned char)s_[i]) ? 2 : 1;
    }
  }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  // The characters of columns [c.at, c.at + c.width) into out (room bytes), trailing blanks
  // cut unless keepBlanks. A character is taken only when both its bytes lie inside.
  void Cut(Col c, char* out, size_t room, bool keepBlanks = false) const {
    if (!out || room == 0) return;
    const size_t end = c.at + c.width < len_ ? c.at + c.width : len_;
    size_t n = 0;
    for (size_t i = c.at; i < end;) {
      if (!start_[i]) {
        ++i;   // the trail byte of a character that began before the field
        continue;
      }
      const bool lead = IsDBCSLeadByte((unsigned char)s_[i]);
      if (lead && i + 1 >= len_) break;   // a lead byte without its trail ends the text
      const size_t step = lead ? 2 : 1;
      if (i + step > end || n + step >= room) break;
      std::memcpy(out + n, s_ + i, step);
      n += step;
      i += step;
    }
    if (!keepBlanks)
      while (n > 0 && out[n - 1] == ' ') --n;
    out[n] = 0;
  }

 private:
  const char* s_;
  size_t len_;
  char small_[512];
  std::vector<char> big_;
  char* start_ = small_;
};

void Empty(char* out) {
  if (out) out[0] = 0;
}

void Labor(const Line& l, char* four, int count) {
  if (!four) return;
  for (int i = 0; i < 4; ++i) {
    char* text = four + (size_t)i * kLaborText;
    if (i < count) l.Cut(kLabor[i], text, kLaborText);
    else Empty(text);
  }
}

void Mst1(const Line& l, char* code, char* name, char* fileNo) {
  l.Cut(kGroupCode, code, kShort);
  l.Cut(kGroupName, name, kLong);
  l.Cut(kGroupFileNo, fileNo, kShort);
}

void Mst2(const Line& l, char* group, char* kind, char* name, char* const rates[8]) {
  l.Cut(kKindGroup, group, kShort);
  l.Cut(kKindCode, kind, kShort);
  l.Cut(kKindName, name, kLong);
  for (size_t i = 0; i < 8; ++i) l.Cut({kKindRates + i * kKindRateWidth, kKindRateWidth}, rates[i], kShort);
}

// The texts every layout of the names files shares.
void Mst3Common(const Line& l, char* cad, char* group, char* kind, char* itemNo, char* name, char* sub,
                char* spec, char* unit) {
  l.Cut(kItemCad, cad, kShort);
  l.Cut(kItemGroup, group, kShort);
  l.Cut(kItemKind, kind, kShort);
  l.Cut(kItemNo, itemNo, kShort);
  l.Cut(kItemName, name, kLong);
  l.Cut(kItemSub, sub, kLong);
  l.Cut(kItemSpec, spec, kLong);
  l.Cut(kItemUnit, unit, kShort);
}

}  // namespace

namespace dralin {

namespace v500 {
void SetMst1Data(const char* line, char* code, char* name, char* fileNo) {
  const Line l(line); Mst1(l, code, name, fileNo); }
void SetMst2Data(const char* line, char* groupCode, char* kindCode, char* name, char* supplyRate, char* support1,
                 char* support2, char* support3, char* support4, char* markup1, char* markup2, char* markup3) {
  const Line l(line);
  char* const rates[8] = {supplyRate, support1, support2, support3, support4, markup1, markup2, markup3};
  Mst2(l, groupCode, kindCode, name, rates);
}
void SetMst3Data(const char* line, char* cadCode, char* classLetter, char* flag, char* groupCode, char* kindCode,
                 char* itemNo, char* name, char* subText, char* spec, char* unit, char* sale1, char* sale2,
                 char* sale3, char* cost1, char* cost2, char* cost3, char* labor1, char* labor2) {
  const Line l(line);
  Mst3Common(l, cadCode, groupCode, kindCode, itemNo, name, subText, spec, unit);
  l.Cut(kItemClass, classLetter, kShort, true);
  l.Cut(kItemFlag, flag, kShort, true);
  char* const sales[3] = {sale1, sale2, sale3};
  char* const costs[3] = {cost1, cost2, cost3};
  for (int i = 0; i < 3; ++i) {
    l.Cut(kSale[i], sales[i], kShort);
    l.Cut(kCost[i], costs[i], kShort);
  }
  Labor(l, labor1, 4);
  l.Cut(kLabor[4], labor2, kShort);
}
}  // namespace v500

namespace v400 {
void SetMst1Data(const char* line, char* code, char* name, char* fileNo) {
  const Line l(line); Mst1(l, code, name, fileNo); }
void SetMst2Data(const char* line, char* groupCode, char* kindCode, char* name, char* supplyRate, char* support1,
                 char* support2, char* support3, char* support4, char* markup1, char* markup2, char* markup3) {
  v500::SetMst2Data(line, groupCode, kindCode, name, supplyRate, support1, support2, support3, support4, markup1,
                    markup2, markup3);
}
void SetMst3Data(const char* line, char* cadCode, char* classLetter, char* flag, char* groupCode, char* kindCode,
                 char* itemNo, char* name, char* subText, char* spec, char* unit, char* cost1, char* price,
                 char* labor1, char* labor2, char* cost2, char* cost3) {
  const Line l(line);
  Mst3Common(l, cadCode, groupCode, kindCode, itemNo, name, subText, spec, unit);
  l.Cut(kItemClass, classLetter, kShort, true);
  l.Cut(kItemFlag, flag, kShort, true);
  l.Cut(kCost[0], cost1, kShort);
  l.Cut(kSale[0], price, kShort);
  Labor(l, labor1, 4);
  l.Cut(kLabor[4], labor2, kShort);
  l.Cut(kCost[1], cost2, kShort);
  l.Cut(kCost[2], cost3, kShort);
}
}  // namespace v400

namespace v300 {
void SetMst1Data(const char* line, char* code, char* name, char* unused, char* fileNo) {
  const Line l(line);
  Mst1(l, code, name, fileNo);
  Empty(unused);
}
void SetMst2Data(const char* line, char* groupCode, char* kindCode, char* name, char* unused1, char* supplyRate,
                 char* support1, char* support2, char* support3, char* support4, char* markup1, char* markup2,
                 char* markup3, char* unused2, char* unused3) {
  const Line l(line);
  char* const rates[8] = {supplyRate, support1, support2, support3, support4, markup1, markup2, markup3};
  Mst2(l, groupCode, kindCode, name, rates);
  Empty(unused1);
  Empty(unused2);
  Empty(unused3);
}
void SetMst3Data(const char* line, char* cadCode, char* flag, char* groupCode, char* kindCode, char* itemNo,
                 char* name, char* subText, char* spec, char* unit, char* cost1, char* price, char* labor11,
                 char* labor12, char* cost2, char* cost3, char* unused1, char* unused2) {
  const Line l(line);
  Mst3Common(l, cadCode, groupCode, kindCode, itemNo, name, subText, spec, unit);
  l.Cut(kItemFlag, flag, kShort, true);
  l.Cut(kCost[0], cost1, kShort);
  l.Cut(kSale[0], price, kShort);
  l.Cut(kLabor[0], labor11, kShort);
  l.Cut(kLabor[1], labor12, kShort);
  l.Cut(kCost[1], cost2, kShort);
  l.Cut(kCost[2], cost3, kShort);
  Empty(unused1);
  Empty(unused2);
}
}  // namespace v300

}  // namespace dralin
