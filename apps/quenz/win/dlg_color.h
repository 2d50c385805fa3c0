// The sheet colour settings: the sheet "カラー設定" with its page 112 "シート部", which edits
// the caller's user colour table (the switch, then seven codes 1-7) in place.
#pragma once
#include "plat/propsheet.h"

class CColorPage1 : public CPropertyPage {
 public:
  CColorPage1();
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  // The swatch resource of a colour code (1 red .. 7 black; any other code black).
  static int SwatchOf(int code);

  int* m_pTable = nullptr;   // eight ints, changed in place
  int m_shown[7] = {};       // the swatch each row's indicator shows

 private:
  void ShowRow(int row);
};

class CColorPage : public CPropertySheet {
 public:
  explicit CColorPage(const char* caption, CWnd* parent = nullptr);
  CColorPage1 m_page;
};
