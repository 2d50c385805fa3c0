// The row head of a row that is not an item: the attribute dialog that fits the row, and
// the answer applied to the row (or to every material and comment row).
#include <cstdio>
#include <cstring>

#include "dlg_rowattr.h"
#include "gavrin3/gavrin3.h"
#include "sheetedit.h"
#include "startparam.h"
#include "varo4doc.h"
#include "varo4ids.h"
#include "varo4ini.h"
#include "varo4view.h"

namespace {
// The rows that CZaiAttrDlg can edit, and the ones that apply-all touches.
bool IsZaiOrComment(int kind) { return IsZairyou(kind) || kind == 47; }

// Tells the dialog which prices the row has: bit 1 for cost, bit 2 for sale. The low half of
// priceColumns picks the cost column and the high half the sale column; 3 or more picks none. With
// 0x21, a nonzero costPrices[1] and a zero salePrices[2] give 1.
int PriceAvail(const SheetBlock* sheet, const SheetRow& r) {
  int a = sheet->header.priceColumns & 0x0F, b = (sheet->header.priceColumns >> 4) & 0x0F;
  int avail = 0;
  if (a < 3 && r.item.costPrices[a] != 0) avail |= 1;
  if (b < 3 && r.item.salePrices[b] != 0) avail |= 2;
  return avail;
}

// Fills the dialog's starting values from the row. It does not set applyAll or groups, which
// belong to the answer and not to the row.
ZaiAttrValues ValuesOf(const SheetRow& r) {
  ZaiAttrValues v;
  v.symbol = GetSymbolAttr2(&r);
  v.horizontal = GetYokoCalkAttr2(&r);
  v.vertical = GetTateCalkAttr2(&r);
  v.expense = GetKeihiAttr2(&r);
  v.tax = GetTaxAttr2(&r);
  v.supply = GetHokyuRituAttr2(&r);
  v.supplyRate = r.supplyRate;
  v.qtyRounding = r.qtyRounding;
  v.base = GetTankaSelAttr2(&r);
  v.costRate = r.costRate;
  v.saleRate = r.priceRate;
  // The cast is only there because the function takes a non-const row; the four percentages are
  // just read.
  const unsigned char* p = ZaiRowSupportPercents(const_cast<SheetRow*>(&r));
  for (int i = 0; i < 4; ++i) v.percents[i] = p[i];
  return v;
}
}  // namespace

// Common end of the row dialogs, called after cancel too: the recalculation depends on accepted,
// while the editor and the toolbar are restored either way.
void CVaro4View::AfterRowAttrDialog(int accepted, int row) {
  CVaro4Doc* doc = GetDocument();
  if (accepted && doc->m_cur) {
    // The whole sheet is recalculated, since one row's tax or expense attribute can change totals
    // elsewhere; the redraws must follow it.
    CalkAll(doc->m_cur, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
    LoadCellEdit(m_curCell);
    RedrawZenkei(0);
    RedrawKaisoukei(0);
    RedrawRow(row);
    bool single = Varo4StartParam.mituKind == 3 || Varo4StartParam.mituKind == 4;
    RedrawCalcRows(single ? 6 : 7);
    RedrawRowsTo(row);
    ShowAuxForColumn(m_topRow, m_curCell);
  }
  // The callers hid the editor before their dialog, so it has to come back even when nothing was
  // accepted.
  if (m_pCellEdit) {
    m_pCellEdit->ShowWindow(SW_SHOW);
    m_pCellEdit->SetFocus();
    m_pCellEdit->SetSel(0, -1);
  }
  // The dialog ended the command: the frame lets its pressed buttons go.
  PostToFrame(WM_VARO4_TOOLBAR, ID_CMD_CANCEL, 0);
}

// Estimate kinds 3 and 4 use the single-sheet dialog, which leaves out rounding, supply and
// percentages.
void CVaro4View::EditRowAttr(int top, int visRow) {
  bool single = Varo4StartParam.mituKind == 3 || Varo4StartParam.mituKind == 4;
  if (single) EditZaiRowAttrTanpyou(top, visRow);
  else EditZaiRowAttr(top, visRow);
}

// Expects an open sheet. The sheet row is the first visible row plus the offset on screen: top 20
// and visRow 5 give row 25.
void CVaro4View::EditKeihiRow(int top, int visRow) {
  CVaro4Doc* doc = GetDocument();
  int row = top + visRow;
  SheetRow& r = doc->m_cur->rows[row];
  if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_HIDE);
  CKeihiAttrDlg dlg(this);
  dlg.m_tax = GetTaxAttr2(&r);
  dlg.m_rounding = r.roundingDigits;
  int ok = dlg.DoModal() == IDOK;
  // The row is written only on OK, so cancel leaves it as it was.
  if (ok) {
    SetTaxAttr2(&r, dlg.m_tax);
    r.roundingDigits = (uint8_t)dlg.m_rounding;
  }
  AfterRowAttrDialog(ok, row);
}

void CVaro4View::EditKeihiTargetRow(int top, int visRow) {
  CVaro4Doc* doc = GetDocument();
  int row = top + visRow;
  SheetRow& r = doc->m_cur->rows[row];
  if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_HIDE);
  // The dialog gets the sheet as well as the row, because the targets are chosen among the sheet's
  // rows.
  CKeihiTargetDlg dlg(this, doc->m_cur, &r);
  dlg.m_tax = GetTaxAttr2(&r);
  dlg.m_rounding = r.roundingDigits;
  dlg.m_subtype = r.option;
  int ok = dlg.DoModal() == IDOK;
  if (ok) {
    SetTaxAttr2(&r, dlg.m_tax);
    r.roundingDigits = (uint8_t)dlg.m_rounding;
    r.option = (uint8_t)dlg.m_subtype;
    // Only subtype 8 carries an explicit list of targets; for other subtypes the list is not
    // written here.
    if (dlg.m_subtype == 8) SetKeihiTargets(&r, dlg.m_targets.data(), (int)dlg.m_targets.size());
  }
  AfterRowAttrDialog(ok, row);
}

void CVaro4View::EditZaiRowAttr(int top, int visRow) {
  CVaro4Doc* doc = GetDocument();
  int row = top + visRow;
  SheetRow& r = doc->m_cur->rows[row];
  // Kind 46 has only a tax attribute to edit, so it gets the small tax dialog and skips the
  // material path.
  if (r.kind == 46) {
    if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_HIDE);
    CTaxAttrDlg dlg(this);
    dlg.m_tax = GetTaxAttr2(&r);
    int ok = dlg.DoModal() == IDOK;
    if (ok) SetTaxAttr2(&r, dlg.m_tax);
    AfterRowAttrDialog(ok, row);
    return;
  }
  // Leaves before the editor is hidden, so there is nothing to restore.
  if (!IsZaiOrComment(r.kind)) return;
  if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_HIDE);
  CZaiAttrDlg dlg(this);
  dlg.m_v = ValuesOf(r);
  dlg.m_kind = r.kind;
  dlg.m_trade = m_trade;
  dlg.m_priceAvail = PriceAvail(doc->m_cur, r);
  char caption[160];
  // Rows count from 0 in the sheet but from 1 in the caption: row 0 reads as 1行. The size limit
  // cuts a long name short.
  std::snprintf(caption, sizeof caption, "%3d行 %s%s", row + 1, r.name, ZaiRowSourceText(r.kind));
  dlg.m_caption = caption;
  int ok = dlg.DoModal() == IDOK;
  if (ok) {
    if (dlg.m_v.applyAll) {
      // Covers the whole sheet, not just the visible part, so i - top may be negative. Drawing is
      // left out per row and done once afterwards.
      for (int i = 0; i < kSheetRows; ++i)
        if (IsZaiOrComment(doc->m_cur->rows[i].kind)) ApplyZaiRowAttr(top, i - top, i, dlg.m_v, 1);
      RedrawGridBody();
    } else {
      ApplyZaiRowAttr(top, visRow, row, dlg.m_v, 0);
    }
  }
  AfterRowAttrDialog(ok, row);
}

// Changes the clicked row only; applyAll is not looked at here.
void CVaro4View::EditZaiRowAttrTanpyou(int top, int visRow) {
  CVaro4Doc* doc = GetDocument();
  int row = top + visRow;
  SheetRow& r = doc->m_cur->rows[row];
  if (!IsZaiOrComment(r.kind)) return;
  if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_HIDE);
  CZaiAttrDlg dlg(this, IDD_ZAIATTR_TANP);
  dlg.m_v = ValuesOf(r);
  dlg.m_kind = r.kind;
  dlg.m_priceAvail = PriceAvail(doc->m_cur, r);
  char caption[160];
  std::snprintf(caption, sizeof caption, "%3d行 %s%s", row + 1, r.name, ZaiRowSourceText(r.kind));
  dlg.m_caption = caption;
  int ok = dlg.DoModal() == IDOK;
  if (ok) {
    ZaiAttrValues v = dlg.m_v;
    v.groups[2] = v.groups[3] = 0;  // no rounding, supply or percentages here
    // The row's own expense attribute is put back in, so applying the answer cannot change it.
    v.expense = GetKeihiAttr2(&r);
    ApplyZaiAttrToRow(doc->m_cur, &r, v, true);
    if (v.horizontal == 1) doc->CalkRow(row, 3, r.qtyRounding, m_tankaDecimals, m_kingakuDecimals);
  }
  AfterRowAttrDialog(ok, row);
}

// The attributes go in first, because the quantity entry and the row calculation after them work
// from the new settings. A nonzero all means one step of a sweep: the caller then does the
// redrawing.
void CVaro4View::ApplyZaiRowAttr(int top, int visRow, int row, const ZaiAttrValues& v, int all) {
  CVaro4Doc* doc = GetDocument();
  SheetRow& r = doc->m_cur->rows[row];
  ApplyZaiAttrToRow(doc->m_cur, &r, v, all == 0);
  // The take-off quantity is entered again, so the row is recalculated as when typed.
  if (IsZairyou(r.kind)) {
    char text[128] = {};
    // The cell's present text is read and set again unchanged; the point is the recalculation that
    // SetCellText brings with it.
    doc->GetCellTextOf(doc->m_cur, row, 3, 0, text);
    doc->SetCellText(row, 3, 0, doc->m_cur->header.supplyRateOn, v.qtyRounding, m_tankaDecimals,
                     m_kingakuDecimals, text, 1);
  }
  // Reads qtyRounding from the row, so it has to run after the attributes were applied.
  if (v.horizontal == 1) doc->CalkRow(row, 4, r.qtyRounding, m_tankaDecimals, m_kingakuDecimals);
  if (!all) {
    RedrawRow(row);
    RedrawRowsTo(row);
  }
  (void)top;
  (void)visRow;
}
