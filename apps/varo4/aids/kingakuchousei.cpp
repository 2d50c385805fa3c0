// Amount adjustment.
#include "kingakuchousei.h"

#include "gavrin3/hasuu.h"
#include "gavrin3/rowattr.h"
#include "plat/crt.h"
#include "startparam.h"
#include "tirnel3/format.h"
#include "varo4doc.h"
#include "zaisort.h"

namespace {
const char kCaption[] = "金額調整";

// Made whole the way a typed "%.0lf" text reads back.
double Whole(double x) { return crt_atof(crt_format("%.0lf", x).c_str()); }

// With tanpyou 1 the price and amount cells are columns 5 and 6, otherwise 6 and 7. Both functions
// test the same setting, so the amount stays directly right of the price.
int PriceCol() { return Varo4StartParam.tanpyou == 1 ? 5 : 6; }
int AmountCol() { return Varo4StartParam.tanpyou == 1 ? 6 : 7; }

// The value goes in as text without decimals, under the supply and quantity rounding settings of
// the sheet header and the two modes of the view.
void Write(const ChouseiCells& c, int row, int col, double value) {
  SheetBlock* s = c.doc->m_cur;
  c.doc->SetCellText(0, col, row, s->header.supplyRateOn, s->header.qtyRounding, c.tankaMode, c.kingakuMode,
                     crt_format("%.0lf", value).c_str(), 1);
}

// Takes the amount from the text of the cell, not from the row record. The separators must go
// first, because atof stops at a comma and would read "1,234" as 1.
double ReadAmount(const ChouseiCells& c, int row) {
  char text[256] = {}, plain[256] = {};
  c.doc->GetCellTextOf(c.doc->m_cur, 0, AmountCol(), row, text);
  CutKanma(text, plain);
  return crt_atof(plain);
}

// Keeps row bounds within 0 to kSheetRows, so a range that is too wide is cut and one that is
// reversed gives empty loops.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The remainder D of target T on row R, then the last yen, then the message when T was
// not reached.
void Remainder(const ChouseiCells& c, int first, int end, int row, double target, double rest) {
  // The row's new amount should be its present amount plus the rest, and the price is that divided
  // by the quantity. With quantity 3, amount 300 and rest 10, 310 / 3 gives price 103 and amount
  // 309, so 1 yen is left for ChouseiFineTune. A quantity of 0 gives price 0, and the row then
  // stays as it is.
  const SheetRow& r = c.doc->m_cur->rows[row];
  const double q = r.estimateQty;
  const double p = q != 0 ? Whole((rest + r.amount) / q) : 0;
  if (p > 0) {
    Write(c, row, PriceCol(), p);
    // Adding 0.4 before rounding lifts a fraction above 0.1 to the next yen: 10.2 becomes 10.6 and
    // is stored as 11.
    Write(c, row, AmountCol(), Whole(p * q + 0.4));
  }
  ChouseiFineTune(c, first, end, target);
  // Summed again from the sheet, since either step may have left its row unchanged.
  const double reached = SumZaiKingaku(c.doc->m_cur, first, end, nullptr, nullptr);
  if (reached != target)
    c.doc->ShowMessage(crt_format("%.0lf 円として、金額調整しました。", reached).c_str(), kCaption);
}
}  // namespace

int FindChouseiRow(const SheetBlock* sheet, int first, int end) {
  first = Clamp(first, 0, kSheetRows);
  end = Clamp(end, 0, kSheetRows);
  int found = -1;
  double price = -100000, qty = 10000;
  for (int i = first; i < end; ++i) {
    const SheetRow& r = sheet->rows[i];
    if (!IsZairyou(r.kind)) continue;
    const double p = r.unitPrice, q = r.estimateQty;
    // Of 500 at quantity 3 and 500 at quantity 1 the second wins. One yen of price moves the
    // amount by the quantity, so a small quantity gets closer to the target.
    if (p > price || (p == price && q < qty)) {
      found = i;
      price = p;
      qty = q;
    }
  }
  return found;
}

int FindChouseiUnitRow(const SheetBlock* sheet, int first, int end) {
  first = Clamp(first, 0, kSheetRows);
  end = Clamp(end, 0, kSheetRows);
  int found = -1;
  double price = -100000;
  for (int i = first; i < end; ++i) {
    const SheetRow& r = sheet->rows[i];
    // At quantity 1 a price change equals the amount change, so such a row can take up a remainder
    // of whole yen exactly.
    if (!IsZairyou(r.kind) || r.estimateQty != 1.0f) continue;
    if (r.unitPrice >= price) {
      found = i;
      price = r.unitPrice;
    }
  }
  return found;
}

// Each word appears once and in the order of kWords, not of the rows: kinds 25, 5 and 6 give
// "経費,消費税は考慮されません。". When no such row is met, text is left untouched; it may be null.
int MakeChouseiNotice(const SheetBlock* sheet, int first, int end, std::string* text) {
  static const char* const kWords[7] = {"経費", "付属品", "値引き", "労務費", "工事項目", "戸数", "消費税"};
  bool met[7] = {};
  first = Clamp(first, 0, kSheetRows);
  end = Clamp(end, 0, kSheetRows);
  for (int i = first; i < end; ++i) {
    const int k = sheet->rows[i].kind;
    if (k >= 4 && k <= 9) met[0] = true;
    else if ((k >= 10 && k <= 13) || k == 28 || k == 48) met[1] = true;
    else if (k == 14 || k == 15 || k == 19 || k == 54 || k == 55) met[2] = true;
    else if (k == 17 || k == 33) met[3] = true;
    else if (k == 21 || k == 31 || k == 32) met[4] = true;
    else if (k == 23) met[5] = true;
    else if (k == 25) met[6] = true;
  }
  std::string out;
  for (int w = 0; w < 7; ++w)
    if (met[w]) out += (out.empty() ? "" : ",") + std::string(kWords[w]);
  if (out.empty()) return 0;
  if (text) *text = out + "は考慮されません。";
  return 1;
}

int ChouseiByKingaku(const ChouseiCells& c, int first, int end, double target) {
  if (!c.doc || !c.doc->m_cur) return 0;
  first = Clamp(first, 0, kSheetRows);
  end = Clamp(end, 0, kSheetRows);
  SheetBlock* s = c.doc->m_cur;
  // Chosen by the prices before rescaling; without a material row nothing has been written yet.
  const int key = FindChouseiRow(s, first, end);
  if (key < 0) return 0;
  const double sum = SumZaiKingaku(s, first, end, nullptr, nullptr);
  const double ratio = sum != 0 ? (sum - target) / sum : 0;
  double running = 0;
  for (int i = first; i < end; ++i) {
    SheetRow& r = s->rows[i];
    if (!IsZairyou(r.kind)) continue;
    const double q = r.estimateQty;
    // Every material row gives up the same share of its amount. For sum 1000 and target 900 the
    // ratio is 0.1, so price 200 with quantity 3 and amount 600 becomes 200 - 0.1 * 600 / 3 = 180.
    // A zero sum or quantity gives price 0.
    const double price = sum != 0 && q != 0 ? Whole(r.unitPrice - ratio * r.amount / q) : 0;
    const double amount = Whole(price * q + 0.4);
    r.unitPrice = price;
    r.amount = amount;
    running += amount;
    Write(c, i, PriceCol(), price);
    Write(c, i, AmountCol(), amount);
  }
  const double rest = target - running;
  if (rest == 0) return 1;
  Remainder(c, first, end, key, target, rest);
  return 1;
}

int ChouseiByRitu(const ChouseiCells& c, int first, int end, int percent, int rounding) {
  if (!c.doc || !c.doc->m_cur) return 0;
  first = Clamp(first, 0, kSheetRows);
  end = Clamp(end, 0, kSheetRows);
  SheetBlock* s = c.doc->m_cur;
  double total = 0;
  bool any = false;
  for (int i = first; i < end; ++i) {
    const SheetRow& r = s->rows[i];
    if (!IsZairyou(r.kind)) continue;
    any = true;
    Write(c, i, PriceCol(), Whole(percent * r.unitPrice / 100));
    // Only the price was written, so this relies on the cell setter having brought the amount up
    // to date.
    total += ReadAmount(c, i);
  }
  const double target = rounding >= 2 && rounding <= 4 ? WhatIsHasuu(total, rounding) : Whole(total);
  const double rest = target - total;
  if (rest == 0) return any ? 1 : 0;
  // Unlike in ChouseiByKingaku, the row is chosen by the prices already rescaled.
  const int key = FindChouseiRow(s, first, end);
  if (key < 0) return 0;
  Remainder(c, first, end, key, target, rest);
  return 1;
}

// The document and its current sheet must exist, as they are not tested here. With rest 1, a row
// of quantity 1 and amount 500 gets price 501; a result of 0 or less leaves the row alone.
void ChouseiFineTune(const ChouseiCells& c, int first, int end, double target) {
  SheetBlock* s = c.doc->m_cur;
  const double rest = target - SumZaiKingaku(s, first, end, nullptr, nullptr);
  if (rest == 0) return;
  const int u = FindChouseiUnitRow(s, first, end);
  if (u < 0) return;
  const SheetRow& r = s->rows[u];
  const double q = r.estimateQty;
  const double p = Whole((rest + r.amount) / q);
  if (p > 0) {
    Write(c, u, PriceCol(), p);
    Write(c, u, AmountCol(), Whole(p * q + 0.4));
  }
}
