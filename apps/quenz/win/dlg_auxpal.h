// The palettes of the material-names editor: 138 "単位" offers the trade's units, 11038
// "経費区分" the category letters A-F. Each is made hidden at once without a parent, is
// reached through its program-wide pointer (cleared when its window goes) and frees itself
// with its window. A click puts the value into the current cell editor.
#pragma once
#include "plat/dialog.h"
#include "tirnel3/smallmst.h"

class CTanniSelDlg;
class CKeihiKubunDlg;
extern CTanniSelDlg* g_pTanniSelDlg;
extern CKeihiKubunDlg* g_pKeihiKubunDlg;
// The trade whose units the unit palette shows; the names editor sets it first.
extern int g_nAuxTrade;

class CTanniSelDlg : public CDialog {
 public:
  CTanniSelDlg();
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnShowWindow(BOOL show, UINT status) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }
  void OnDestroy() override;
  void PostNcDestroy() override { delete this; }
  // The buttons show the units from row m_nOffset on.
  void FillButtons();
  char m_units[TANNI_MAX][TANNI_SLOT] = {};
  int m_nOffset = 0;   // first row shown, 0-21
};
// The button ids by grid row, left to right.
inline constexpr int kTanniButtons[16] = {107, 7, 11, 15, 111, 8, 12, 16, 5, 9, 13, 17, 6, 10, 14, 18};
inline constexpr int kTanniScrollId = 1000;

class CKeihiKubunDlg : public CDialog {
 public:
  CKeihiKubunDlg();
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }
  void OnDestroy() override;
  void PostNcDestroy() override { delete this; }
};
// "Ａ"-"Ｆ" by button.
inline constexpr int kKubunButtons[6] = {291, 293, 294, 295, 296, 297};
