// The expense pane's editors: a click on the name or value of an expense line opens the
// editor of its class for one run; Cancel undoes every change of the run.
#include "dlg_keihi.h"
#include "gavrin3/gavrin3.h"
#include "keihiedit.h"
#include "ownrecord.h"
#include "plat/msgbox.h"
#include "startparam.h"
#include "tirnel3/startup.h"
#include "varo4doc.h"
#include "varo4ini.h"
#include "varo4view.h"

void CVaro4View::OnKeihiAreaClick(SheetCellPos cell) {
  if (cell.col != 30 && cell.col != 31) return;
  const int r = cell.row;
  auto pos = [&](int i) { return m_pKeihiScroll[i] && m_pKeihiScroll[i]->m_hWnd ? m_pKeihiScroll[i]->GetScrollPos() : 0; };
  int key = 0, line = -1;   // the line of the class shown in the clicked row
  if (r == 14) key = '1';
  else if (r >= 15 && r <= 17) key = '2', line = r - 15 + pos(0);
  else if (r >= 18 && r <= 20) key = '3', line = r - 18 + pos(1);
  else if (r == 21) key = '4';
  else if (r >= 22 && r <= 29) key = '5', line = r - 22 + pos(2);
  if (key) EditKeihiClass(key, line);
}

void CVaro4View::EditKeihiClass(int key, int line) {
  const int n = key - '0';
  if (n < 1 || n > 5) return;
  const int trade = m_trade >= 1 && m_trade <= 4 ? m_trade : 1;
  KeihiEditRun run(trade);
  if (!run.Begin()) {
    MessageBox(m_hWnd, "経費マスタの作業用の複写が作れません。", "設定ｴﾗｰ", MB_OK | MB_ICONHAND);
    return;
  }
  CVaro4Doc* doc = GetDocument();
  SheetAtr* atr = doc ? doc->m_atr : nullptr;
  int rounding = 0;
  if (n <= 4 && atr && atr->expenseRounding[n - 1] <= 4) rounding = atr->expenseRounding[n - 1];
  INT_PTR result = IDCANCEL;
  if (n == 1 || n == 4) {
    CKeihiNameDlg dlg(this, key, trade);
    dlg.m_rounding = rounding;
    result = dlg.DoModal();
    rounding = dlg.m_rounding;
  } else if (n == 2) {
    CKeihiRateDlg dlg(this, trade);
    dlg.m_rounding = rounding;
    dlg.m_initialLine = line;
    result = dlg.DoModal();
    rounding = dlg.m_rounding;
  } else if (n == 3) {
    CKeihiKubunRateDlg dlg(this, trade);
    dlg.m_rounding = rounding;
    dlg.m_initialLine = line;
    result = dlg.DoModal();
    rounding = dlg.m_rounding;
  } else {
    CKeihiKingakuDlg dlg(this, trade);
    dlg.m_initialLine = line;
    result = dlg.DoModal();
  }
  if (result != IDOK) {
    run.Cancel();
    return;
  }
  if (n <= 4) {
    SetHistKeihiHasuu(n, rounding);
    Varo4Values.keihiHasuu[n - 1] = rounding;
    if (atr) {
      const uint8_t before = atr->expenseRounding[n - 1];
      atr->expenseRounding[n - 1] = (uint8_t)rounding;
      if (doc && IsPlainStem((const char*)doc->m_fileName)) {
        const std::string stem = std::string((const char*)GetDataDrv(Varo4StartParam.mituKind)) + (const char*)doc->m_fileName;
        // The attribute record goes only over the estimate's own: one made in its place
        // keeps its conditions and rounding.
        const int written = OwnRecordWrite(m_hWnd, "経費の端数処理を保存できませんでした",
                                           [&] { return WriteSheetAtr(m_hWnd, stem.c_str(), atr); });
        if (written == kOwnRecordRefused) atr->expenseRounding[n - 1] = before;
      }
    }
  }
  run.Finish();
  LoadKeihiPanel();
  switch (n) {
    case 1: RedrawKeihiPanel1(); break;
    case 2: RedrawKeihiPanel2(); break;
    case 3: RedrawKeihiPanel3(); break;
    case 4: RedrawKeihiPanel4(); break;
    default: RedrawKeihiPanel5(); break;
  }
}
