// The row sort of the view: the conditions dialog, then the name, 規格 or
// master order of the current sheet's material rows; the master order shows a progress
// box that can stop it.
#include "dlg_sort.h"
#include "gavrin3/rowattr.h"
#include "plat/window.h"
#include "sheetdlgres.h"
#include "tirnel3/doevent.h"
#include "varo4doc.h"
#include "varo4view.h"
#include "zaisort.h"

int CVaro4View::SortRows() {
  CSortCondDlg dlg(this);
  if (dlg.DoModal() != IDOK) return 0;
  switch (dlg.m_key) {
    case 1: SortRowsByMaster(); break;
    case 2: SortRowsByName(dlg.m_prefix); break;
    case 3: SortRowsBySpec(dlg.m_prefix); break;
    default: break;
  }
  return 1;
}

int CVaro4View::SortRowsByName(int n) {
  CVaro4Doc* doc = GetDocument();
  if (doc && doc->m_cur) SortZaiRowsByText(doc, doc->m_cur, WhatIsEndOfData(doc->m_cur), 1, n);
  return 1;
}

int CVaro4View::SortRowsBySpec(int n) {
  CVaro4Doc* doc = GetDocument();
  if (doc && doc->m_cur) SortZaiRowsByText(doc, doc->m_cur, WhatIsEndOfData(doc->m_cur), 2, n);
  return 1;
}

namespace {

// Before each row of a pass: the percentage to the progress box, one waiting message for
// it (so that 中止 can be pressed), then its cancel flag.
int ServeProgress(void*, int percent) {
  if (!g_pProgressDlg) return 0;
  if (percent >= 0) ::SendMessage(g_pProgressDlg->m_hWnd, WM_SORT_PROGRESS, (WPARAM)percent, 0);
  if (g_pProgressDlg) DoEvent(g_pProgressDlg->m_hWnd);
  return g_pProgressDlg ? g_pProgressDlg->m_cancel : 0;
}

HWND TopLevelOf(HWND w) {
  for (HWND p = w ? ::GetParent(w) : nullptr; p; p = ::GetParent(p)) w = p;
  return w;
}

}  // namespace

int CVaro4View::SortMasterPass(int first, int end, int trade, int set) {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return 1;
  return SortZaiMasterPass(doc->m_cur, first, end, trade, set, ServeProgress, nullptr);
}

int CVaro4View::SortRowsByMaster() {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur) return 1;
  const int e = WhatIsEndOfData(doc->m_cur);
  // The estimate window takes no input meanwhile: the pump serves the box and painting.
  HWND frame = m_hWnd ? TopLevelOf(m_hWnd) : nullptr;
  const bool disabled = frame && ::EnableWindow(frame, FALSE) == FALSE;
  if (!g_pProgressDlg) {
    RegisterSheetDialogResources();
    new CProgressDlg(this, IDD_SORTPROGRESS, IDC_SORTPROGRESS_TEXT, IDC_SORTPROGRESS_BAR);
  }
  if (g_pProgressDlg) g_pProgressDlg->SetPercent(0);
  GroupZaiRowsByKind(doc->m_cur->rows, e);
  static const char* const kTexts[4] = {"電気材料の並び替えをしています。", "水道材料の並び替えをしています。",
                                        "設備材料の並び替えをしています。", "建築材料の並び替えをしています。"};
  int result = 1;
  for (int t = 1; t <= 4; ++t) {
    if (g_pProgressDlg) ::SendMessage(g_pProgressDlg->m_hWnd, WM_SORT_PROGRESS, 0, (LPARAM)kTexts[t - 1]);
    for (int k = 0; k < 4; ++k) result = SortMasterPass(0, e, t, k);
  }
  if (g_pProgressDlg) g_pProgressDlg->DestroyWindow();
  if (disabled) ::EnableWindow(frame, TRUE);
  return result;
}
