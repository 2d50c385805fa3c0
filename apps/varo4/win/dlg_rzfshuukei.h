// 集計挿入 (126): the materials totalled from the drawings, to be added to the current
// sheet; unmatched ones can be registered (21001) and the totals taken again.
#pragma once
#include "plat/dialog.h"
#include "shuukeidlg.h"

struct RzfShuukeiRec;

class CRzfShuukeiDlg : public CShuukeiTableDlg {
 public:
  explicit CRzfShuukeiDlg(CWnd* parent = nullptr);
  void OnOK() override;

  int m_trade = 1, m_kind2 = 0;   // as GetShuukeiShubetu gave them
  int m_deleteFirst = 0;          // 既存ﾃﾞｰﾀを削除して追加, set on 追加する
  unsigned char (&m_kinds)[1000] = m_matched;

  void FillRows() { ShowRows(); }
 protected:
  void ShowMatch(int row, int record) override { ShowKindColumns(row, record); }
  void TotalsKind(int* trade, int* selector) const override;
  const CadZaiRegForm& RegForm() const override;
};
