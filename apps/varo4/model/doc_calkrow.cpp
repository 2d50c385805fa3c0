// Recalculation of one row after one of its cells changed.
#include "doc_util.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/zairow.h"
#include "startparam.h"
#include "varo4doc.h"

using namespace varo4doc;

namespace {
bool Recalculated(int k) {
  return IsZairyou(k) || k == 8 || IsKoumoku(k);
}
}  // namespace

// The order of the steps carries the result: quantity, then sales amount and cost, then profit and
// markup, which build on them. Only this row changes; SetCellText runs CalkCur afterwards for the
// sheet. A mode of -1 takes the row's own rounding, or the defaults 0 and 1.
void CVaro4Doc::CalkRow(int row, int col, int qtyRounding, int tankaMode, int kingakuMode) {
  if (row < 0 || row >= kSheetRows) return;
  SheetRow* r = &m_cur->rows[row];
  if (!Recalculated(r->kind)) return;
  if (qtyRounding == -1) qtyRounding = r->qtyRounding;
  if (tankaMode == -1) tankaMode = 0;
  if (kingakuMode == -1) kingakuMode = 1;

  auto Q = [&] { CalMitumori(r, qtyRounding); };
  auto A = [&] { CalUrigakuBySuuTanka(r, kingakuMode); };
  auto C = [&] { CalGenKingaku(r); };
  auto P = [&] { CalRiekiGaku(r); };
  auto W = [&] { Calwarikake(r); };
  auto K1 = [&] { CalKousuu1(r); };
  auto K2 = [&] { CalKousuu2(r); };

  if (Varo4StartParam.tanpyou == 1) {
    // Here col counts the single sheet's columns, where 3 is the estimate quantity, 5 the unit
    // price and 6 the amount; the switch further down uses the normal numbering.
    switch (col) {
      case 3: case 5: A(); break;
      case 6: CalcTankaByKingaku(r, tankaMode); A(); break;
      case 1: case 2: case 4: case 7: break;
      default: Q(); A(); break;
    }
    return;
  }

  switch (col) {
    case 3: Q(); A(); C(); P(); W(); K1(); K2(); break;
    // Q is left out because the estimate quantity itself was typed.
    case 4:
      A(); C();
      if (r->kind != 21) { P(); W(); }
      K1(); K2();
      break;
    case 6: A(); P(); W(); break;
    case 7: CalcTankaByKingaku(r, tankaMode); A(); P(); W(); break;
    case 10: C(); P(); W(); break;
    case 11:
      // The unit cost follows from the typed cost: 1000 over a quantity of 3 gives 333, from which
      // C then works. A quantity of 0 gives 0 and avoids the division.
      r->costUnitPrice =
          r->takeoffQty != 0 ? TextRound(r->costAmount / r->takeoffQty, "%.0lf") : 0.0;
      C(); P(); W();
      break;
    case 12:
      // A typed profit sets the amount, cost 1000 and profit 250 making 1250, and the unit price
      // is derived from that before A runs.
      r->amount = TextRound(r->costAmount + r->profit, "%.0lf");
      CalcTankaByKingaku(r, tankaMode);
      A(); P(); W();
      break;
    case 13: K1(); break;
    case 14: K2(); break;
    case 15:
      // Man-hours typed: the factor follows, divided in double and stored in the float field.
      r->laborRate1 =
          r->estimateQty != 0 ? (float)TextRound((double)r->manHours1 / r->estimateQty, "%0.3lf") : 0.0f;
      break;
    case 16:
      r->laborRate2 =
          r->estimateQty != 0 ? (float)TextRound((double)r->manHours2 / r->estimateQty, "%0.3lf") : 0.0f;
      break;
    case 17:
      // -1 stands for the markup shown as ∞: cost and profit are cleared and the sales price
      // stays.
      if (r->markupPercent != -1) {
        CalcTankaByWarikake(r);
        A(); P(); W();
      } else {
        r->costUnitPrice = 0;
        r->costAmount = 0;
        r->profit = 0;
      }
      break;
    case 1: case 2: case 5: case 8: case 9: break;
    default: Q(); A(); C(); K1(); K2(); P(); W(); break;
  }

  // For item rows the cost follows the estimate quantity, 3 * 1200 = 3600, so profit and markup
  // have to be worked out again after it.
  if (IsKoumoku(r->kind) && col == 4) {
    r->costAmount = TextRound(r->estimateQty * r->costUnitPrice, "%.0lf");
    P();
    W();
  }
}
