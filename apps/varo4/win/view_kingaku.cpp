// Edit modes 18 and 20: the amount adjustment of a dragged range and its confirmation.
#include "dlg_kingakuchousei.h"
#include "gavrin3/gavrin3.h"
#include "kingakuchousei.h"
#include "plat/crt.h"
#include "plat/msgbox.h"
#include "startparam.h"
#include "varo4doc.h"
#include "varo4view.h"
#include "zaisort.h"

// Adjusts the amounts of a range and leaves the result on trial. The dialog shows the totals of
// the range and of the whole sheet; its mode then picks adjustment by percentage or to a target
// amount. The sheet is set aside before the first change, and mode 20 marks that
// ConfirmKingakuChousei still has to keep or restore it.
void CVaro4View::KingakuChousei() {
  CVaro4Doc* doc = GetDocument();
  if (!doc || !doc->m_cur || m_selAnchor[2] == -1 || m_selEnd[2] == -1) return;
  int last = 0, first = 0;
  OrderRowRange(m_selAnchor[2] + m_selAnchor[1], m_selEnd[2] + m_selEnd[1], &last, &first);
  // From here on end is exclusive; as a number it equals the last row counted from 1, so the
  // dialog shows it unchanged.
  int end = last + 1;
  CKingakuChouseiDlg dlg(this);
  dlg.firstText = crt_format("%d", first + 1);
  dlg.endText = crt_format("%d", end);
  dlg.rangeTotal = SumZaiKingaku(doc->m_cur, first, end, nullptr, nullptr);
  dlg.sheetTotal = SumZaiKingaku(doc->m_cur, 0, kSheetRows, nullptr, nullptr);
  dlg.scope = 1;
  if (dlg.DoModal() != IDOK) return;   // still mode 18: the user may drag again
  doc->SaveSpareSheet();
  if (dlg.scope == 2) {
    first = 0;
    end = kSheetRows;
  }
  std::string notice;
  if (MakeChouseiNotice(doc->m_cur, first, end, &notice)) MessageBox(m_hWnd, notice.c_str(), "金額調整", MB_OK);
  ChouseiCells cells;
  cells.doc = doc;
  cells.tankaMode = m_tankaDecimals;
  cells.kingakuMode = m_kingakuDecimals;
  if (dlg.mode == 2) ChouseiByRitu(cells, first, end, dlg.percent, dlg.rounding);
  else ChouseiByKingaku(cells, first, end, dlg.target);
  CalkAll(doc->m_cur, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
  RedrawZenkei(0);
  RedrawKaisoukei(0);
  RedrawDataRows();
  m_editMode = 20;
}

// OK keeps the adjustment and 6 brings back the spare sheet with its totals recalculated. Another
// answer leaves mode 20 on, so the question stays open.
void CVaro4View::ConfirmKingakuChousei(int) {
  CVaro4Doc* doc = GetDocument();
  CKingakuKakuninDlg dlg(this);
  const INT_PTR r = dlg.DoModal();
  if (r == IDOK) {
    m_editMode = 0;
  } else if (r == 6) {
    if (doc && doc->m_cur) {
      doc->RestoreSpareSheet();
      CalkAll(doc->m_cur, doc->m_atr, &doc->TaxBlock, Varo4Values.keihiHasuu, doc->m_level);
    }
    RedrawZenkei(0);
    RedrawKaisoukei(0);
    m_editMode = 0;
  }
}
