// The material merge of the view (toolbar buttons 20000-20002) and its conditions.
#include "dlg_aidsmall.h"
#include "mainfrm.h"
#include "plat/keys.h"
#include "plat/msgbox.h"
#include "sheetedit.h"
#include "varo4doc.h"
#include "varo4ini.h"
#include "varo4view.h"
#include "zaimerge.h"

namespace {
// Copies the view's plain condition array into the struct that Begin takes; v must point to at
// least seven ints.
ZaiMergeCond CondOf(const int* v) {
  ZaiMergeCond c;
  for (int i = 0; i < 7; ++i) c.v[i] = v[i];
  return c;
}
}  // namespace

void CVaro4View::RedrawAfterMerge() {
  RedrawGridBody();
  // The merge has changed the rows under the edit field, so its text is read again from the
  // current cell and then selected whole, ready to be typed over.
  LoadCellEdit(m_curCell);
  if (m_pCellEdit) {
    m_pCellEdit->SetSel(0, -1);
    m_pCellEdit->SetFocus();
  }
  RedrawZenkei(0);
  RedrawKaisoukei(0);
}

int CVaro4View::BeginZaiMerge() {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return 1;
  if (!m_zaiMerge) m_zaiMerge = std::make_shared<ZaiMergeState>();
  if (m_zaiMerge->Active()) return 1;
  // A result of 0 brings up the notice that subtotal, discount, support-material and tax rows will
  // be deleted. It has just an OK button, so the merge goes on after it.
  if (HasMergeLostRows(doc->m_cur->rows) == 0)
    MessageBox(m_hWnd, "小計/値引き/支持材/消費税は削除されます。", "確認", MB_OK);
  m_zaiMerge->Begin(doc->m_cur, CondOf(m_choufukuCond), m_kingakuDecimals);
  RedrawAfterMerge();
  return 1;
}

// Asks for no redraw, because BeginZaiMerge has already redrawn the sheet with the merged rows.
void CVaro4View::CommitZaiMerge() {
  if (m_zaiMerge) m_zaiMerge->Commit();
}

void CVaro4View::CancelZaiMerge() {
  CVaro4Doc* doc = GetDocument();
  if (!m_zaiMerge || !doc || !doc->m_cur) return;
  if (m_zaiMerge->Cancel(doc->m_cur)) RedrawAfterMerge();
}

int CVaro4View::RunZaiMergeCond() {
  CZaiMergeCondDlg dlg(this);
  for (int i = 0; i < 7; ++i) dlg.m_cond[i] = m_choufukuCond[i];
  int rc = (int)dlg.DoModal();
  // The dialog works on its own copy of the seven conditions, so leaving it any other way keeps
  // the old ones.
  if (rc == IDOK) {
    for (int i = 0; i < 7; ++i) m_choufukuCond[i] = dlg.m_cond[i];
    SetZaiChoufukuCond(m_choufukuCond[0], m_choufukuCond[1], m_choufukuCond[2], m_choufukuCond[3],
                       m_choufukuCond[4], m_choufukuCond[5], m_choufukuCond[6]);
  }
  return rc;
}

// The toolbar flow: while a merge waits only accept (20001) and cancel (20002) count.
int CVaro4View::OnZaiMergeButton(UINT id, int shift) {
  auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
  if (id == 20000 && !m_busy) {
    if (shift) {
      RunZaiMergeCond();
      PostToFrame(0x401, 32791, 0);
      return 1;
    }
    // A merge is one undo step from its start to its accept or cancel.
    CVaro4Doc* doc = GetDocument();
    if (doc) doc->BeginUndoStep();
    if (BeginZaiMerge() == 1) {
      if (frame) frame->SwapToolbar(0);
      m_busy = 1;
      // The edit field stays hidden while the merge waits, and OnLButtonDown ignores presses on
      // cells as long as m_busy is set.
      if (m_pCellEdit) m_pCellEdit->ShowWindow(SW_HIDE);
    } else if (doc) {
      doc->EndUndoStep();
    }
    return 1;
  }
  if (!m_busy) return 0;
  if (id == 20001) CommitZaiMerge();
  else if (id == 20002) CancelZaiMerge();
  else return 0;
  // Closes the step opened for button 20000; accept and cancel both come through here.
  if (CVaro4Doc* doc = GetDocument()) doc->EndUndoStep();
  if (frame) frame->SwapToolbar(1);
  m_busy = 0;
  if (m_pCellEdit) {
    m_pCellEdit->ShowWindow(SW_SHOW);
    m_pCellEdit->SetFocus();
  }
  return 1;
}

int CVaro4View::RunJump() {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return 0;
  CJumpDlg dlg(this);
  dlg.m_pageMarks = CountPageMarks(doc->m_cur);
  if (dlg.DoModal() != IDOK) return 0;
  int top = JumpTopRow(doc->m_cur, dlg.m_choice, dlg.m_number, m_editRowsMode == 1 ? 1 : 2);
  // Finding no row to jump to still counts as handled; 0 is returned for a missing sheet or a
  // dialog that was not confirmed.
  if (top < 0) return 1;
  m_topRow = top;
  if (m_pVScroll) m_pVScroll->SetScrollPos(top);
  LoadCellEdit(m_curCell);
  // The row numbers change with the rows: the row heads are repainted too.
  RedrawSheet(0);
  return 1;
}
