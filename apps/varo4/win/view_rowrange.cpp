// Row range operations of the sheet view: delete, copy, move and open rows, discounts,
// totals and page marks, placed by the edit modes' release; and the support-material
// command, whose rows these operations re-create.
#include <cstring>

#include "dlg_rowrange.h"
#include "gavrin3/gavrin3.h"
#include "plat/msgbox.h"
#include "seams.h"
#include "startparam.h"
#include "varo4doc.h"
#include "varo4ini.h"
#include "varo4view.h"

namespace {
const char kCannot[] = "操作できません。";
const char kConfirm[] = "確認";

// Falls back to trade 1 when the view's trade is outside 1 to 4, which keeps the index into
// m_hokyuTexts within its sixteen names.
int TradeIndex(const CVaro4View* v) { return v->m_trade >= 1 && v->m_trade <= 4 ? v->m_trade : 1; }

// The selection as absolute rows, first <= last; false without a selection.
bool SelectionRange(const CVaro4View* v, int* first, int* last) {
  // Element 2 holds the top row at the time of the click and element 1 the offset on screen, so
  // their sum survives scrolling. An anchor of 10 + 4 and an end of 10 + 1 give first 11 and last
  // 14.
  if (v->m_selAnchor[2] == -1 || v->m_selEnd[2] == -1) return false;
  OrderRowRange(v->m_selAnchor[2] + v->m_selAnchor[1], v->m_selEnd[2] + v->m_selEnd[1], last, first);
  return true;
}

// Support rows around an operation: whether the sheet had them, taken before it; the
// sheets are saved so that the operation's undo snapshot matches them.
struct SupportRows {
  // Must be built before the operation, and Remake called by hand after it succeeds: there is no
  // destructor, so an early return leaves the support rows alone. Both pointers are borrowed.
  CVaro4View* view;
  CVaro4Doc* doc;
  bool had = false;
  SupportRows(CVaro4View* v, CVaro4Doc* d) : view(v), doc(d) {
    had = IsSijizaiInSheet(d->m_cur) != 0;
    d->SaveSheets(v->m_hWnd, d->m_level);
  }
  // After a successful operation: the support rows again, with the names of the current
  // trade and the choice value of the last one removed. When they no longer fit, the
  // operation is undone.
  void Remake() {
    // A sheet that had no support rows before does not gain them from the operation.
    if (!had || !doc->m_cur) return;
    int choice = 0;
    doc->RemoveSijizaiRows(doc->m_cur, &choice);
    // Each trade owns four consecutive names: trade 3 uses 8 to 11.
    const int t = (TradeIndex(view) - 1) * 4;
    if (doc->AddSijizaiRows(doc->m_cur, view->m_hokyuTexts[t].c_str(), view->m_hokyuTexts[t + 1].c_str(),
                            view->m_hokyuTexts[t + 2].c_str(), view->m_hokyuTexts[t + 3].c_str(), choice) != 1) {
      MessageBox(view->m_hWnd, kCannot, kConfirm, MB_OK);
      view->UndoRedo(0);
    }
  }
};

CVaro4Doc* CurrentSheetDoc(CVaro4View* v) {
  CVaro4Doc* doc = v->GetDocument();
  return doc && doc->m_cur ? doc : nullptr;
}
}  // namespace

// Without a selection nothing happens, and no save is made either.
void CVaro4View::DeleteRows() {
  CVaro4Doc* doc = CurrentSheetDoc(this);
  int first = 0, last = 0;
  if (!doc || !SelectionRange(this, &first, &last)) return;
  SupportRows support(this, doc);
  // Nothing was deleted, so the support rows need no remaking and the totals no redraw.
  if (doc->DeleteRows(m_hWnd, first, last, 1) == 0) return;
  support.Remake();
  RedrawZenkei(0);
  RedrawKaisoukei(0);
  FeedKoumokuDebug();
}

void CVaro4View::InsertBlankRows(int visRow) {
  CVaro4Doc* doc = CurrentSheetDoc(this);
  if (!doc) return;
  // Mode 30 opens comment rows, any other mode plain item rows.
  const bool comment = m_editMode == 30;
  CInsertCountDlg dlg(this);
  dlg.m_count = 1;
  // The dialog comes before SupportRows, so cancelling it does not save the sheets.
  if (dlg.DoModal() != IDOK) return;
  const int count = dlg.m_count > 0 ? dlg.m_count : 0;
  SupportRows support(this, doc);
  const int row = m_topRow + visRow;
  // Taken before the insertion shifts the rows: the new rows begin at the start of the block that
  // holds the clicked row, which may lie above it.
  const int at = BlockStart(doc->m_cur, row);
  if (doc->InsertBlankRows(doc->m_cur, row, count, 1) != 1) return;
  // With at 12 and a count of 3, rows 12 to 14 are set. A negative start sets none, and rows past
  // the end of the sheet are skipped.
  for (int i = at; i >= 0 && i < at + count && i < kSheetRows; ++i) {
    SheetRow* r = &doc->m_cur->rows[i];
    SetSymbolAttr2(r, 1);
    if (comment) {
      r->kind = 16;
    } else {
      SetTateCalkAttr2(r, 1);
      SetYokoCalkAttr2(r, 1);
      SetKeihiAttr2(r, 1);
      SetTaxAttr2(r, 1);
    }
  }
  support.Remake();
}

void CVaro4View::CopyRowsTo(int visRow) {
  CVaro4Doc* doc = CurrentSheetDoc(this);
  int first = 0, last = 0;
  if (!doc || !SelectionRange(this, &first, &last)) return;
  // Saves the target sheet before CopyRows changes it, so that a failed Remake can undo back to
  // this state.
  SupportRows support(this, doc);
  int snapshot = 0;
  if (doc->CopyRows(m_hWnd, m_topRow + visRow, first, last, m_rangeSheet[2], m_rangeSheet[0], &snapshot) != 1) return;
  support.Remake();
  RedrawZenkei(0);
  RedrawKaisoukei(0);
  FeedKoumokuDebug();
}

void CVaro4View::MoveRowsTo(int visRow) {
  CVaro4Doc* doc = CurrentSheetDoc(this);
  int first = 0, last = 0;
  if (!doc || !SelectionRange(this, &first, &last)) return;
  // As with copying, the save and the check for support rows have to come before the rows move.
  SupportRows support(this, doc);
  if (doc->MoveRows(m_hWnd, m_topRow + visRow, first, last, m_rangeSheet[2], m_rangeSheet[0], m_rangeSheet[1],
                    m_moveOption) != 1)
    return;
  support.Remake();
  RedrawZenkei(0);
  RedrawKaisoukei(0);
}

// The discount values come from m_nebiki, shared by the three discount commands, which must be
// filled before the row is placed.
void CVaro4View::PutNebikiRow(int visRow) {
  CVaro4Doc* doc = CurrentSheetDoc(this);
  if (!doc || doc->InsertNebiki1Rows(doc->m_cur, &m_nebiki, m_topRow + visRow) != 1) return;
  RedrawZenkei(0);
  RedrawKaisoukei(0);
}

void CVaro4View::PutNebikiRow2(int visRow) {
  CVaro4Doc* doc = CurrentSheetDoc(this);
  if (!doc || doc->InsertNebiki2Rows(doc->m_cur, &m_nebiki, m_topRow + visRow) != 1) return;
  RedrawZenkei(0);
  RedrawKaisoukei(0);
}

void CVaro4View::PutNebikiRange() {
  CVaro4Doc* doc = CurrentSheetDoc(this);
  int first = 0, last = 0;
  if (!doc || !SelectionRange(this, &first, &last)) return;
  // The discount goes in directly below the selection, with the distance back to its first row.
  // Rows 5 to 9 pass 10 and 4.
  if (doc->InsertNebikiRangeRows(doc->m_cur, &m_nebiki, last + 1, last - first) != 1) return;
  RedrawZenkei(0);
  RedrawKaisoukei(0);
}

void CVaro4View::PutShoukeiRow(int visRow) {
  CVaro4Doc* doc = CurrentSheetDoc(this);
  // Only the anchor is needed; the other end is the row of this release, not m_selEnd.
  if (!doc || m_selAnchor[2] == -1) return;
  // A release on the anchor itself puts a plain subtotal of kind 18 there; a release elsewhere
  // puts an area subtotal of kind 49 over the rows between.
  if (m_topRow == m_selAnchor[2] && visRow == m_selAnchor[1]) {
    if (doc->InsertShoukeiRow(doc->m_cur, m_topRow + visRow, 18) != 1) return;
  } else {
    int first = 0, last = 0;
    OrderRowRange(m_selAnchor[2] + m_selAnchor[1], m_topRow + visRow, &last, &first);
    doc->InsertAreaShoukeiRow(doc->m_cur, first, last, 49);
  }
  CalShoukei(doc->m_cur);
}

namespace {
// Shared by the three commands below, which differ only in the row kind. The totals are worked out
// again only when a row went in.
void PutTotalRow(CVaro4View* v, int visRow, int kind) {
  CVaro4Doc* doc = CurrentSheetDoc(v);
  if (doc && doc->InsertShoukeiRow(doc->m_cur, v->m_topRow + visRow, kind) == 1) CalShoukei(doc->m_cur);
}
}  // namespace

void CVaro4View::PutChuukeiRow(int visRow) { PutTotalRow(this, visRow, 30); }
void CVaro4View::PutRuikeiRow(int visRow) { PutTotalRow(this, visRow, 29); }
void CVaro4View::PutGoukeiRow(int visRow) { PutTotalRow(this, visRow, 52); }

void CVaro4View::TogglePageBreak(int visRow) {
  CVaro4Doc* doc = CurrentSheetDoc(this);
  const int r = m_topRow + visRow;
  if (!doc || r < 0 || r >= kSheetRows) return;
  SheetRow& row = doc->m_cur->rows[r];
  // An empty row cannot carry a page mark.
  if (row.kind == 0) return;
  // The mark is kept in reserved5: 1 is on, and any other value counts as off and turns to 1.
  row.reserved5 = row.reserved5 == 1 ? 0 : 1;
  RedrawDataRows();
}

// Command 32790: the support-material names of the current trade and the sheet's choices;
// on 設定 the names, choices and rounding are kept and the support rows made again.
int RunSupportDialog(CVaro4View* view) {
  CVaro4Doc* doc = view ? CurrentSheetDoc(view) : nullptr;
  if (!doc) return IDCANCEL;
  SheetBlock* s = doc->m_cur;
  CSijizaiDlg dlg(view);
  dlg.m_trade = TradeIndex(view);
  // The low four bits of optionBits hold one choice each: 0x05 turns on choices 0 and 2.
  for (int i = 0; i < 4; ++i) dlg.m_choice[i] = (s->header.optionBits >> i) & 1;
  int a = 0, b = 0, c = 0, d = 0;
  // Only the fourth value is edited in the dialog; the other three are held so that SetHistSijizai
  // can write them back unchanged.
  GetHistSijizai(&a, &b, &c, &d);
  dlg.m_rounding = d;
  const INT_PTR r = dlg.DoModal();
  // 148 is the result of 設定; any other result goes back to the caller before a name, choice or row
  // has changed.
  if (r != 148) return (int)r;
  // The names are filed under the dialog's trade, not the view's.
  const int t = (dlg.m_trade - 1) * 4;
  for (int i = 0; i < 4; ++i) view->m_hokyuTexts[t + i] = dlg.m_names[i];
  // The high four bits are not choices and must survive: 0xA5 with choices 1 and 3 on becomes
  // 0xAA.
  uint8_t bits = (uint8_t)(s->header.optionBits & 0xF0);
  for (int i = 0; i < 4; ++i)
    if (dlg.m_choice[i] == 1) bits |= (uint8_t)(1 << i);
  s->header.optionBits = bits;
  SetHistSijizai(a, b, c, dlg.m_rounding);
  int choice = 0;
  // The old rows go first, or the sheet would hold two sets. Their choice value is not reused, as
  // the new rows take the rounding from the dialog.
  doc->RemoveSijizaiRows(s, &choice);
  if (doc->AddSijizaiRows(s, dlg.m_names[0], dlg.m_names[1], dlg.m_names[2], dlg.m_names[3], dlg.m_rounding) != 1)
    MessageBox(view->m_hWnd, kCannot, kConfirm, MB_OK);
  // Needed even when the new rows did not fit, because the old ones have already been taken out of
  // the sums.
  CalkAll(s, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
  view->RedrawDataRows();
  view->RedrawZenkei(0);
  view->RedrawKaisoukei(0);
  return 148;
}
