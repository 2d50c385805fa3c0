/*
 * Applies the results of the attribute dialogs to single sheet rows and holds the row rules they
 * need. ApplyZaiAttrToRow is the centre: it compares the row with the new values, applies the
 * groups that are switched on, then converts the row or sets its symbol key through the other
 * functions. Part of the work uses named fields and part uses fixed byte offsets into the row, so
 * a change to the layout of SheetRow must be carried over to these offsets.
 */
#include "rowattraids.h"

#include <cstring>

#include "gavrin3/rowattr.h"
#include "gavrin3/zairow.h"
#include "plat/cp932.h"

namespace {
unsigned char* Bytes(SheetRow* row) { return reinterpret_cast<unsigned char*>(row); }
// For values stored in one byte: 300 becomes 255 and -1 becomes 0 instead of wrapping round.
int ClampByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
}  // namespace

// Trade 2 with master kind 3 gives 37. The trade is tested first, so an unknown trade gives 1
// whatever the master kind, while an unknown master kind of a known trade gives 0.
int GetZaiRowKind(int trade, int masterKind) {
  static const int kKinds[4][4] = {{1, 2, 24, 26}, {34, 35, 36, 37}, {38, 39, 40, 41}, {42, 43, 44, 45}};
  if (trade < 1 || trade > 4) return 1;
  if (masterKind < 0 || masterKind > 3) return 0;
  return kKinds[trade - 1][masterKind];
}

// Covers the kinds GetZaiRowKind takes from its table, and kind 3, which ConvertCommentToZaiRow
// sets.
const char* ZaiRowSourceText(int kind) {
  switch (kind) {
    case 1: return "(電気ﾕｰｻﾞ材料)";
    case 2: return "(電気外部1材料)";
    case 3: return "(入力材料)";
    case 24: return "(電気標準材料)";
    case 26: return "(電気外部2材料)";
    case 34: return "(水道ﾕｰｻﾞ材料)";
    case 35: return "(水道外部1材料)";
    case 36: return "(水道標準材料)";
    case 37: return "(水道外部2材料)";
    case 38: return "(設備ﾕｰｻﾞ材料)";
    case 39: return "(設備外部1材料)";
    case 40: return "(設備標準材料)";
    case 41: return "(設備外部2材料)";
    case 42: return "(建築ﾕｰｻﾞ材料)";
    case 43: return "(建築外部1材料)";
    case 44: return "(建築標準材料)";
    case 45: return "(建築外部2材料)";
    default: return "";
  }
}

int SetSymbolKey(char* field, const char* path) {
  size_t len = std::strlen(path);
  // At most 19 characters pass, so the letter and the longest stem fit the 20 bytes.
  // "sym/lamp.rzf" gives "CLAMP", and another extension gives "B" in front.
  if (len >= 20) return 0;
  std::memset(field, 0, 20);
  char up[20] = {};
  // Single-byte letters only: a trail byte in the range of a-z stays as it is.
  for (size_t i = 0; i < len; ++i) {
    unsigned char c = (unsigned char)path[i];
    if (IsDBCSLeadByte(c) && i + 1 < len) {
      up[i] = (char)c;
      up[i + 1] = path[i + 1];
      ++i;
      continue;
    }
    up[i] = (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : (char)c;
  }
  // The stem: after the last separator (a 0x5C trail byte is no separator), before the
  // last dot.
  size_t start = 0, dot = len;
  for (size_t i = 0; i < len; ++i) {
    unsigned char c = (unsigned char)up[i];
    if (IsDBCSLeadByte(c) && i + 1 < len) { ++i; continue; }
    // A separator also forgets earlier dots, so the dot of a folder name does not cut the stem:
    // "a.b/lamp" gives "BLAMP".
    if (c == '\\' || c == '/' || c == ':') { start = i + 1; dot = len; }
    else if (c == '.') dot = i;
  }
  bool rzf = dot < len && std::strcmp(up + dot, ".RZF") == 0;
  field[0] = rzf ? 'C' : 'B';
  std::memcpy(field + 1, up + start, dot - start);
  return 1;
}

void ConvertZaiRowToComment(SheetRow* row) {
  unsigned char* b = Bytes(row);
  char text[51] = {};
  // The remark is copied out first because its old and new places overlap and both are cleared.
  // Its 50 bytes end at 239 in the new place, so byte 240 stays 0 and ends the text.
  std::memcpy(text, b + 182, 50);
  size_t n = std::strlen(text);
  std::memset(b + 182, 0, 241 - 182);
  std::memcpy(b + 190, text, n);
  b[174] = 0;
  row->kind = 47;
}

void ConvertCommentToZaiRow(SheetRow* row) {
  unsigned char* b = Bytes(row);
  char text[51] = {};
  std::memcpy(text, b + 190, 50);
  size_t n = std::strlen(text);
  // Goes further than the other direction, which clears only byte 174 of these eight. Values lost
  // when the row became a comment do not come back.
  std::memset(b + 174, 0, 8);
  std::memset(b + 182, 0, 241 - 182);
  std::memcpy(b + 182, text, n);
  row->kind = 3;
}

unsigned char* ZaiRowSupportPercents(SheetRow* row) { return Bytes(row) + 417; }
unsigned char* KeihiRowTargets(SheetRow* row) { return Bytes(row) + 284; }

int ApplyZaiAttrToRow(const SheetBlock* sheet, SheetRow* row, const ZaiAttrValues& v, bool oneRow) {
  int base = v.base ? 1 : 0;
  int rate = ClampByte(base ? v.saleRate : v.costRate);
  // Read before the first group stores the new base; afterwards a change of base could no longer
  // be seen.
  int rowBase = GetTankaSelAttr2(row);
  int rowRate = base ? row->priceRate : row->costRate;
  int priceChanged = (rowBase != base || rowRate != rate) ? 1 : 0;
  if (v.groups[0]) {
    SetTateCalkAttr2(row, v.vertical);
    SetYokoCalkAttr2(row, v.horizontal);
    SetKeihiAttr2(row, v.expense);
    SetSymbolAttr2(row, v.symbol);
    SetTaxAttr2(row, v.tax);
    SetTankaSelAttr2(row, base);
  }
  if (v.groups[1] && priceChanged) {
    ZaiKindRec kind = row->workKind;
    ZaiItemRec item = row->item;
    SetDairyouTanka(sheet, base, sheet->header.priceColumns, row, &kind, &item, rate);
    // Repeated here so that the base matches the new price even when the attribute group is off.
    SetTankaSelAttr2(row, base);
  }
  if (v.groups[2]) {
    row->qtyRounding = (uint8_t)ClampByte(v.qtyRounding);
    SetHokyuRituAttr2(row, v.supply);
    row->supplyRate = (uint8_t)ClampByte(v.supplyRate);
    // Runs once the new rounding and supply values are in the row.
    CalMitumori(row, v.qtyRounding);
  }
  if (v.groups[3]) {
    unsigned char* p = ZaiRowSupportPercents(row);
    for (int i = 0; i < 4; ++i) p[i] = (unsigned char)ClampByte(v.percents[i]);
  }
  if (v.convert) {
    // The same switch works both ways: kind 47 goes back to material, and any other kind becomes a
    // comment.
    if (row->kind == 47) ConvertCommentToZaiRow(row);
    else ConvertZaiRowToComment(row);
  }
  if (oneRow && v.symbolName[0]) SetSymbolKey(row->subText, v.symbolName);
  return priceChanged;
}

void SetKeihiTargets(SheetRow* row, const int* blocks, int count) {
  unsigned char* t = KeihiRowTargets(row);
  // The fill comes first so that bytes beyond count mean no target; a count of 0 or less leaves
  // all 100 that way.
  std::memset(t, 255, 100);
  if (count > 100) count = 100;
  for (int i = 0; i < count; ++i) t[i] = (unsigned char)blocks[i];
}
