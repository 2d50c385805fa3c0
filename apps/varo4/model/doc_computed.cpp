// Placing computed rows: totals, range totals, discount blocks, the tax, labour and
// dwelling-unit rows and the support-material rows. The next sheet calculation fills
// their values.
#include <cstring>
#include <string>

#include "doc_util.h"
#include "gavrin3/calk.h"
#include "gavrin3/rowattr.h"
#include "nebiki.h"
#include "plat/cp932.h"
#include "varo4doc.h"

using namespace varo4doc;

namespace {
// Finds or opens a place in a sheet's fixed array of rows, then marks the row with a kind number,
// a caption and attribute bits. The Insert routines first step back to the top of a discount
// block, so that a new row does not split it, and then write the row themselves. The Place
// routines return only a row index, or -1 when there is no place; the caller writes the row.
// Support rows are handled as a pair: RemoveSijizaiRows strips them and reports their rounding,
// and AddSijizaiRows builds them from the material rows with a rounding it is given. A row of kind
// 0 counts as blank throughout.
const char kCannot[] = "操作できません。";
const char kConfirm[] = "確認";

void SetName(SheetRow* r, const std::string& text) {
  std::memset(r->name, 0, sizeof r->name);
  plat::SjisCopyCut(r->name, text.c_str(), sizeof r->name);
}

// Attribute bits of made rows: symbol 0, vertical v, horizontal 0, expense 0, tax t.
void SetBits(SheetRow* r, int vertical, int tax) {
  // The attribute setters work on bits already in the row, so the row has to be cleared before
  // this call, not after it.
  SetTateCalkAttr2(r, vertical);
  SetTaxAttr2(r, tax);
}

bool RowInUse(const SheetBlock* s, int row) { return s->rows[row].kind != 0; }
}  // namespace

// Kinds other than 18, 29, 30 and 52 are accepted too, but get an empty name.
int CVaro4Doc::InsertShoukeiRow(SheetBlock* sheet, int row, int kind) {
  int p = BlockStart(sheet, row);
  if (!MakeRoomRows(sheet, p, 1, 0)) {
    ShowMessage(kCannot, kConfirm);
    return 0;
  }
  SheetRow* r = &sheet->rows[p];
  // MakeRoomRows takes rows of kind 0 as they are when enough of them lie at the place, without
  // wiping them. Clearing here keeps leftovers in the other fields out of the new row.
  ClearRow(r);
  r->kind = (uint16_t)kind;
  const char* caption = kind == 18 ? (const char*)m_shoukeiName
                      : kind == 29 ? (const char*)m_ruikeiName
                      : kind == 30 ? (const char*)m_chuukeiName
                      : kind == 52 ? (const char*)m_goukeiName
                                   : "";
  SetName(r, caption);
  return 1;
}

// The range is widened to whole discount blocks first, and the total goes directly below it. The
// number of rows covered is kept in takeoffQty and shown in the caption: rows 4 to 9 give 6.
int CVaro4Doc::InsertAreaShoukeiRow(SheetBlock* sheet, int first, int last, int kind) {
  int f = BlockStart(sheet, first), l = BlockEnd(sheet, last);
  if (l + 1 >= kSheetRows || !MakeRoomRows(sheet, l + 1, 1, 0)) {
    if (l + 1 >= kSheetRows) ShowMessage(kCannot, kConfirm);
    ShowMessage(kCannot, kConfirm);
    return 0;
  }
  SheetRow* r = &sheet->rows[l + 1];
  ClearRow(r);
  r->kind = (uint16_t)kind;
  r->takeoffQty = (float)(l - f + 1);
  SetName(r, std::string((const char*)m_areaShoukeiName) + crt_format("(上%d行)", l - f + 1));
  return 1;
}

// Writes one to three rows from top to bottom: an optional subtotal before the discount, the
// discount itself, and an optional subtotal after it. BlockStart and BlockEnd recognise a block by
// this order. The second flag selects the other set of kinds for the subtotals and the rate
// discount.
int CVaro4Doc::InsertNebikiRows(SheetBlock* sheet, const NebikiSetting* s, int row, bool second) {
  SaveSpareSheet();
  int p = BlockStart(sheet, row);
  int count = 1 + (s->use1 == 1 ? 1 : 0) + (s->use2 == 1 ? 1 : 0);
  if (!MakeRoomRows(sheet, p, count, 0)) return 0;
  if (s->use1 == 1) {
    SheetRow* r = &sheet->rows[p];
    ClearRow(r);
    SetName(r, s->name1);
    r->kind = second ? 56 : 20;
    SetBits(r, 0, 0);
    // From here p is the discount row, whether or not an opening subtotal was written; the closing
    // row is p + 1.
    ++p;
  }
  SheetRow* d = &sheet->rows[p];
  ClearRow(d);
  SetName(d, s->name);
  SetBits(d, 1, 1);
  bool byRate = second ? s->form == 3 : s->form == 1;
  if (byRate) {
    d->kind = second ? 54 : 14;
    plat::SjisCopyCut(d->spec, crt_format("(%.0lf%%)", (double)s->rate).c_str(), sizeof d->spec);
    d->costRate = (uint8_t)s->rate;
    // Two settings share one byte: the rounding in the low four bits and its target above them.
    // Rounding 2 with target 1 is stored as 18, so rounding has to stay below 16.
    d->roundingDigits = (uint8_t)(s->rounding + 16 * s->roundTarget);
  } else {
    d->kind = s->form == 4 ? 55 : 15;
    d->amount = -s->amount;
    // The discount is stored as a negative amount. With form 2 a discount of 500 gives amount -500
    // and cost 0; the other fixed forms lower both by 500.
    d->costAmount = s->form == 2 ? 0.0 : -s->amount;
  }
  if (s->use2 == 1) {
    SheetRow* e = &sheet->rows[p + 1];
    ClearRow(e);
    SetName(e, s->name2);
    e->kind = second ? 57 : 22;
    SetBits(e, 1, 0);
  }
  return 1;
}

int CVaro4Doc::InsertNebiki1Rows(SheetBlock* sheet, const NebikiSetting* s, int row) {
  return InsertNebikiRows(sheet, s, row, false);
}

int CVaro4Doc::InsertNebiki2Rows(SheetBlock* sheet, const NebikiSetting* s, int row) {
  return InsertNebikiRows(sheet, s, row, true);
}

// Unlike InsertNebikiRows this pushes the rows down even when blank ones lie at the place.
// InsertBlankRows zeroes what it opens, so no ClearRow is needed. The discount covers n + 1 items:
// n = 4 stores 5 in takeoffQty and in the caption.
int CVaro4Doc::InsertNebikiRangeRows(SheetBlock* sheet, const NebikiSetting* s, int row, int n) {
  SaveSpareSheet();
  int p = BlockStart(sheet, row);
  int count = 1 + (s->use1 == 1 ? 1 : 0) + (s->use2 == 1 ? 1 : 0);
  // The same limits as in InsertBlankRows, tested beforehand because that call is made with notify
  // 0 and would refuse without a message.
  if (p < 0 || GetLastRow(sheet) + count > kSheetRows - 1 || p + count > kSheetRows - 1) {
    ShowMessage(kCannot, kConfirm);
    return 0;
  }
  InsertBlankRows(sheet, p, count, 0);
  if (s->use1 == 1) {
    SheetRow* r = &sheet->rows[p];
    SetName(r, s->name1);
    r->kind = 20;
    SetBits(r, 0, 0);
    ++p;
  }
  SheetRow* d = &sheet->rows[p];
  d->kind = 19;
  d->costRate = (uint8_t)s->rate;
  d->roundingDigits = (uint8_t)(s->rounding + 16 * s->roundTarget);
  d->takeoffQty = (float)(n + 1);
  d->estimateQty = 1.0f;
  SetBits(d, 1, 1);
  SetName(d, std::string(s->name) + crt_format("(上%d項目)", n + 1));
  plat::SjisCopyCut(d->spec, crt_format("(%.0lf%%)", (double)s->rate).c_str(), sizeof d->spec);
  if (s->use2 == 1) {
    SheetRow* e = &sheet->rows[p + 1];
    SetName(e, s->name2);
    e->kind = 22;
    SetBits(e, 1, 0);
  }
  return 1;
}

// Opens no row, only names one. In mode 1 the place follows the end of the data or of the table,
// and existing tax rows are not searched for; in the other modes a row of kind 25 or 96 is used
// again.
int CVaro4Doc::MakeTaxRowPlace(SheetBlock* sheet) {
  int end = WhatIsEndOfData(sheet);
  if (TaxBlock.kindMode == 1) {
    if (end == 0) {
      // The tax goes where the printed table ends; without a table there is no place (-1).
      return GetTableRowCount() - 1;
    }
    if (RowInUse(sheet, kSheetRows - 1)) return -1;
    return end;
  }
  for (int i = 0; i < kSheetRows; ++i)
    if (sheet->rows[i].kind == 25 || sheet->rows[i].kind == 96) return i;
  if (RowInUse(sheet, kSheetRows - 1)) return -1;
  return end;  // 0 for an empty sheet; the row after the last used one is empty
}

// Kind 17 sums manHours1, any other kind manHours2. Without hours there is no labour row, even if
// one exists already. An existing row is reused before a new one is opened.
int CVaro4Doc::MakeRoumuRowPlace(SheetBlock* sheet, int kind) {
  double sum = 0;
  for (const SheetRow& r : sheet->rows)
    if (IsZairyou(r.kind) || r.kind == 47) sum += kind == 17 ? r.manHours1 : r.manHours2;
  if (sum == 0) return -1;
  int existing = FindRowOfKind(sheet, kind);
  if (existing >= 0) return existing;
  if (RowInUse(sheet, kSheetRows - 1)) return -1;
  int r = WhatIsEndOfZairyou(sheet);
  // Kind 33 goes below a kind 17 row standing at the end of the materials, which keeps the two in
  // that order.
  if (kind == 33 && sheet->rows[r].kind == 17) r += 1;
  if (!InsertBlankRows(sheet, r, 1, 0)) return -1;
  return r;
}

// Works on the edited sheet only. The order of choice is an existing kind 23 row, the place
// directly above the tax row, then the place below the last row that is not of kind 0, 16 or 47. A
// sheet with no such row gives -1.
int CVaro4Doc::MakeTosuuRowPlace() {
  int existing = FindRowOfKind(m_cur, 23);
  if (existing >= 0) return existing;
  if (RowInUse(m_cur, kSheetRows - 1)) return -1;
  int tax = FindRowOfKind(m_cur, 25);
  if (tax >= 0) return InsertBlankRows(m_cur, tax, 1, 0) ? tax : -1;
  for (int i = kSheetRows - 1; i >= 0; --i) {
    int k = m_cur->rows[i].kind;
    if (k != 0 && k != 16 && k != 47) {
      if (i + 1 >= kSheetRows) return -1;
      return InsertBlankRows(m_cur, i + 1, 1, 0) ? i + 1 : -1;
    }
  }
  return -1;
}

int CVaro4Doc::FindRowOfKind(const SheetBlock* sheet, int kind) const {
  for (int i = 0; i < kSheetRows; ++i)
    if (sheet->rows[i].kind == kind) return i;
  return -1;
}

double CVaro4Doc::GetMaekinAmount() const {
  int i = FindRowOfKind(m_cur, 46);
  return i >= 0 ? m_cur->rows[i].amount : 0.0;
}

// Deleting closes the gap, so i stays put and looks at the row that moved up. When several rows
// go, rounding ends with the value of the last one; when none goes it is left unchanged, so the
// caller must set it beforehand.
void CVaro4Doc::RemoveSijizaiRows(SheetBlock* sheet, int* rounding) {
  for (int i = 0; i < kSheetRows;) {
    int k = sheet->rows[i].kind;
    if (k >= 10 && k <= 13) {
      if (rounding) *rounding = sheet->rows[i].roundingDigits;
      DeleteRowRange(sheet, i, i, 1);
    } else {
      ++i;
    }
  }
}

int CVaro4Doc::AddSijizaiRows(SheetBlock* sheet, const char* name1, const char* name2,
                              const char* name3, const char* name4, int rounding) {
  const char* names[4] = {name1, name2, name3, name4};
  int bits = sheet->header.optionBits;
  // Counting down puts the rows in rising order: where several kinds share one run of materials,
  // each new row is inserted directly below the run and pushes the earlier ones down. A failure
  // stops here and leaves the rows already added in place.
  for (int k = 3; k >= 0; --k) {
    if (!(bits & (1 << k))) continue;
    if (!AddSijizaiKindRows(sheet, k, names[k], rounding)) return 0;
  }
  return 1;
}

// Gathers neighbouring material rows with the same group code and work kind whose rate for k is
// not zero, and puts one support row below each run. The sums start from what GetDoujyouKeyCode
// leaves in a and c; a row of 2000 at 5 percent adds 100.
int CVaro4Doc::AddSijizaiKindRows(SheetBlock* sheet, int k, const char* name, int rounding) {
  int result = 1;
  int i = 0;
  while (i < kSheetRows) {
    double a = 0, c = 0;
    int key = GetDoujyouKeyCode(sheet, i, &a, &c, k);
    if (key < 0) break;
    const SheetRow& kr = sheet->rows[key];
    int j = key + 1;
    for (; j < kSheetRows; ++j) {
      const SheetRow& r = sheet->rows[j];
      int pct = r.workKind.supportRates[k];
      if (!IsZairyou(r.kind) || r.group.groupCode != kr.group.groupCode ||
          r.workKind.kindCode != kr.workKind.kindCode || pct == 0)
        break;
      a += pct * r.amount / 100;
      c += pct * r.costAmount / 100;
    }
    if (j >= kSheetRows || !InsertBlankRows(sheet, j, 1, 0)) {
      // A refused insertion is remembered in the result, but the scan goes on from the row after
      // key.
      if (j < kSheetRows) result = 0;
      i = key + 1;
      continue;
    }
    SheetRow* s = &sheet->rows[j];
    s->kind = (uint16_t)(10 + k);
    SetTateCalkAttr2(s, 1);
    SetKeihiAttr2(s, 1);
    SetTaxAttr2(s, 1);
    SetName(s, name ? name : "");
    s->takeoffQty = 1.0f;
    s->estimateQty = 1.0f;
    s->roundingDigits = (uint8_t)rounding;
    std::strcpy(s->unit, "式");
    s->amount = a;
    s->costAmount = c;
    s->profit = a - c;
    // Resumes below the new row, so that it is not scanned as a material.
    i = j + 1;
  }
  return result;
}
