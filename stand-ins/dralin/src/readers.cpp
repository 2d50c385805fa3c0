// The three old-master readers over the fixed-column line layout (README.md). Every field
// is cut from the line by columns; a character whose two bytes do not both lie inside
// the field's columns is left out, so a field never ends in half a character.
#include <cstddef>
#include <cstring>

#include "dralin/readers.h"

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

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The length of the line without its line end (a CR, an LF or the terminator ends it).
size_t LineLength(const char* line) {
  size_t n = 0;
  while (line[n] && line[n] != '\r' && line[n] != '\n') ++n;
  return n;
}

// The characters of columns [c.at, c.at + c.width) of the line into out (room bytes),
// trailing blanks cut unless keepBlanks. Character boundaries are found from the start
// of the line.
void Cut(const char* line, Col c, char* out, size_t room, bool keepBlanks = false) {
  if (!out || room == 0) return;
  const size_t len = line ? LineLength(line) : 0;
  const size_t end = c.at + c.width < len ? c.at + c.width : len;
  size_t n = 0, i = 0;
  while (i < end) {
    const bool lead = IsLead((unsigned char)line[i]);
    if (lead && i + 1 >= len) break;   // a lead byte without its trail ends the text
    const size_t step = lead ? 2 : 1;
    if (i >= c.at && i + step <= end && n + step < room) {
      std::memcpy(out + n, line + i, step);
      n += step;
    }
    i += step;
  }
  if (!keepBlanks)
    while (n > 0 && out[n - 1] == ' ') --n;
  out[n] = 0;
}

void Empty(char* out) {
  if (out) out[0] = 0;
}

void Labor(const char* line, char* four, int count) {
  if (!four) return;
  for (int i = 0; i < 4; ++i) {
    char* text = four + (size_t)i * kLaborText;
    if (i < count) Cut(line, kLabor[i], text, kLaborText);
    else Empty(text);
  }
}

void Mst1(const char* line, char* code, char* name, char* fileNo) {
  Cut(line, kGroupCode, code, kShort);
  Cut(line, kGroupName, name, kLong);
  Cut(line, kGroupFileNo, fileNo, kShort);
}

void Mst2(const char* line, char* group, char* kind, char* name, char* const rates[8]) {
  Cut(line, kKindGroup, group, kShort);
  Cut(line, kKindCode, kind, kShort);
  Cut(line, kKindName, name, kLong);
  for (size_t i = 0; i < 8; ++i) Cut(line, {kKindRates + i * kKindRateWidth, kKindRateWidth}, rates[i], kShort);
}

// The texts every layout of the names files shares.
void Mst3Common(const char* line, char* cad, char* group, char* kind, char* itemNo, char* name, char* sub,
                char* spec, char* unit) {
  Cut(line, kItemCad, cad, kShort);
  Cut(line, kItemGroup, group, kShort);
  Cut(line, kItemKind, kind, kShort);
  Cut(line, kItemNo, itemNo, kShort);
  Cut(line, kItemName, name, kLong);
  Cut(line, kItemSub, sub, kLong);
  Cut(line, kItemSpec, spec, kLong);
  Cut(line, kItemUnit, unit, kShort);
}

}  // namespace

namespace dralin {

namespace v500 {
void SetMst1Data(const char* line, char* code, char* name, char* fileNo) { Mst1(line, code, name, fileNo); }
void SetMst2Data(const char* line, char* groupCode, char* kindCode, char* name, char* supplyRate, char* support1,
                 char* support2, char* support3, char* support4, char* markup1, char* markup2, char* markup3) {
  char* const rates[8] = {supplyRate, support1, support2, support3, support4, markup1, markup2, markup3};
  Mst2(line, groupCode, kindCode, name, rates);
}
void SetMst3Data(const char* line, char* cadCode, char* classLetter, char* flag, char* groupCode, char* kindCode,
                 char* itemNo, char* name, char* subText, char* spec, char* unit, char* sale1, char* sale2,
                 char* sale3, char* cost1, char* cost2, char* cost3, char* labor1, char* labor2) {
  Mst3Common(line, cadCode, groupCode, kindCode, itemNo, name, subText, spec, unit);
  Cut(line, kItemClass, classLetter, kShort, true);
  Cut(line, kItemFlag, flag, kShort, true);
  char* const sales[3] = {sale1, sale2, sale3};
  char* const costs[3] = {cost1, cost2, cost3};
  for (int i = 0; i < 3; ++i) {
    Cut(line, kSale[i], sales[i], kShort);
    Cut(line, kCost[i], costs[i], kShort);
  }
  Labor(line, labor1, 4);
  Cut(line, kLabor[4], labor2, kShort);
}
}  // namespace v500

namespace v400 {
void SetMst1Data(const char* line, char* code, char* name, char* fileNo) { Mst1(line, code, name, fileNo); }
void SetMst2Data(const char* line, char* groupCode, char* kindCode, char* name, char* supplyRate, char* support1,
                 char* support2, char* support3, char* support4, char* markup1, char* markup2, char* markup3) {
  v500::SetMst2Data(line, groupCode, kindCode, name, supplyRate, support1, support2, support3, support4, markup1,
                    markup2, markup3);
}
void SetMst3Data(const char* line, char* cadCode, char* classLetter, char* flag, char* groupCode, char* kindCode,
                 char* itemNo, char* name, char* subText, char* spec, char* unit, char* cost1, char* price,
                 char* labor1, char* labor2, char* cost2, char* cost3) {
  Mst3Common(line, cadCode, groupCode, kindCode, itemNo, name, subText, spec, unit);
  Cut(line, kItemClass, classLetter, kShort, true);
  Cut(line, kItemFlag, flag, kShort, true);
  Cut(line, kCost[0], cost1, kShort);
  Cut(line, kSale[0], price, kShort);
  Labor(line, labor1, 4);
  Cut(line, kLabor[4], labor2, kShort);
  Cut(line, kCost[1], cost2, kShort);
  Cut(line, kCost[2], cost3, kShort);
}
}  // namespace v400

namespace v300 {
void SetMst1Data(const char* line, char* code, char* name, char* unused, char* fileNo) {
  Mst1(line, code, name, fileNo);
  Empty(unused);
}
void SetMst2Data(const char* line, char* groupCode, char* kindCode, char* name, char* unused1, char* supplyRate,
                 char* support1, char* support2, char* support3, char* support4, char* markup1, char* markup2,
                 char* markup3, char* unused2, char* unused3) {
  char* const rates[8] = {supplyRate, support1, support2, support3, support4, markup1, markup2, markup3};
  Mst2(line, groupCode, kindCode, name, rates);
  Empty(unused1);
  Empty(unused2);
  Empty(unused3);
}
void SetMst3Data(const char* line, char* cadCode, char* flag, char* groupCode, char* kindCode, char* itemNo,
                 char* name, char* subText, char* spec, char* unit, char* cost1, char* price, char* labor11,
                 char* labor12, char* cost2, char* cost3, char* unused1, char* unused2) {
  Mst3Common(line, cadCode, groupCode, kindCode, itemNo, name, subText, spec, unit);
  Cut(line, kItemFlag, flag, kShort, true);
  Cut(line, kCost[0], cost1, kShort);
  Cut(line, kSale[0], price, kShort);
  Cut(line, kLabor[0], labor11, kShort);
  Cut(line, kLabor[1], labor12, kShort);
  Cut(line, kCost[1], cost2, kShort);
  Cut(line, kCost[2], cost3, kShort);
  Empty(unused1);
  Empty(unused2);
}
}  // namespace v300

}  // namespace dralin
