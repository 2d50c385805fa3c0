// Edit mode 21: the accessory row below a dragged range, priced from its material rows.
#include <algorithm>

#include "dlg_settings.h"
#include "gavrin3/gavrin3.h"
#include "plat/crt.h"
#include "startparam.h"
#include "tirnel3/format.h"
#include "varo4doc.h"
#include "varo4ini.h"
#include "varo4view.h"
#include "zaisort.h"

// Puts an accessory row under the selection. Each end of the drag is the sum of two fields, and
// the ends are ordered and clamped because a drag can run upwards. The dialog starts from the
// stored settings, and OK stores them again before the insertion is tried. Totals are recalculated
// and redrawn only if InsertFuzokuhinRow succeeds.
void CVaro4View::PutFuzokuhinRow() {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur || m_selAnchor[2] == -1 || m_selEnd[2] == -1) return;
  const int a = m_selAnchor[1] + m_selAnchor[2];
  const int b = m_selEnd[1] + m_selEnd[2];
  const int lo = std::max(0, std::min(a, b));
  const int hi = std::min(kSheetRows - 1, std::max(a, b));
  double amount = 0, cost = 0;
  // The sums take an exclusive end, hence hi + 1: sheet rows 4 to 6 go in as 4 and 7, and the
  // dialog shows 5 to 7.
  SumZaiKingaku(doc->m_cur, lo, hi + 1, &amount, &cost);
  FuzokuhinSetting s;
  GetHistSijizai(&s.percent, &s.yen, &s.form, &s.rounding);
  CSijizaiSetDlg dlg(this);
  dlg.m_first = lo + 1;
  dlg.m_last = hi + 1;
  dlg.m_amountText = KanmaFormat_1(amount, 0);
  dlg.m_qtyText = crt_format("%.0lf", SumZaiSuuryou(doc->m_cur, lo, hi + 1));
  dlg.m_percent = s.percent;
  dlg.m_yen = s.yen;
  dlg.m_mode = s.form;
  dlg.m_rounding = s.rounding;
  if (dlg.DoModal() != IDOK) return;
  s.percent = dlg.m_percent;
  s.yen = dlg.m_yen;
  s.form = dlg.m_mode;
  s.rounding = dlg.m_rounding;
  SetHistSijizai(s.percent, s.yen, s.form, s.rounding);
  if (!InsertFuzokuhinRow(doc, lo, hi, dlg.m_name.c_str(), s)) return;
  CalkAll(doc->m_cur, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
  RedrawZenkei(0);
  RedrawKaisoukei(0);
}
