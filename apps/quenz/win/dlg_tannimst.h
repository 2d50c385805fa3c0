// Dialog 101 "単位設定": the unit names of one trade (tanni.mst), 16 at a time in a 4 x 4
// grid of edit fields with a scroll bar over the 100 units.
#pragma once
#include <memory>

#include "listmodel.h"
#include "plat/dialog.h"

class CTanniMstDlg : public CDialog {
 public:
  explicit CTanniMstDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;

  int m_trade = 1;
  int m_firstRow = 0;   // unit row (4 units) shown in the top grid row, 0-21
  UnitMaster& Units() { return *m_units; }
  // The visible fields into their unit slots (8 bytes each); false when a field holds more.
  bool ReadFields();
  void FillFields();

 private:
  std::unique_ptr<UnitMaster> m_units;
};
