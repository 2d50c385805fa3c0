// The labour unit price dialog (106): the labour row's name, unit, sale and cost unit
// prices typed on a keypad, and the rounding of its amount. The caller fills the fields,
// runs DoModal and on IDOK reads them back.
#pragma once
#include <string>

#include "plat/dialog.h"

class CRoumuTankaDlg : public CDialog {
 public:
  explicit CRoumuTankaDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnPaint() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;   // typed digits press the keypad

  CString freeName;        // edit 121 as exchanged, at most 24 bytes
  int nameKind = 1;        // 1 労務費, 2 電工費, 3 配管費, 4 任意
  int hasuu = 0;           // 0 none .. 4 ten-thousands
  std::string name;
  std::string nameText;    // edit 121 on OK, at most 59 bytes
  double tanka = 0, genka = 0;
  std::string display;     // the keypad's number
  int allKouji = 0;
  std::string tanni;       // at most 7 bytes

 private:
  void ShowNumbers();
  void EnableHasuu();
};
