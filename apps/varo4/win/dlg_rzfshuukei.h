// 集計挿入 (126): the materials totalled from the drawings, to be added to the current
// sheet; unmatched ones can be registered (21001) and the totals taken again.
#pragma once
#include <string>

#include "plat/dialog.h"
#include "shuukeidlg.h"

struct RzfShuukeiRec;

class CRzfShuukeiDlg : public CDialog {
 public:
  explicit CRzfShuukeiDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnOK() override;

  // The caller's records (1000) and their count, the trade and second kind of the totals.
  RzfShuukeiRec* m_recs = nullptr;
  int m_count = 0;
  int m_trade = 1, m_kind2 = 0;
  int m_deleteFirst = 0;   // 既存ﾃﾞｰﾀを削除して追加, set on 追加する
  int m_top = 0;
  unsigned char m_kinds[1000] = {};   // master kind of each record as last totalled; 0 unmatched

  void FillRows();
  void RegisterUnmatched();   // 1298
 private:
  void TakeTotals();          // kinds, 1298, scroll range and count from the records
};
