// 169 "自由枠詳細": colour, font style, alignment, size, bullets, lines and picture of
// one free frame.
#pragma once
#include "plat/cstring.h"
#include "plat/dialog.h"

class CFreeFrameDlg : public CDialog {
 public:
  explicit CFreeFrameDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void DoDataExchange(CDataExchange* dx) override;

  // The eight colours of the radios 1140 .. 1147, in their order.
  static const int kColours[8];

  int m_Colour = 0, m_Weight = 400, m_Italic = 0, m_Underline = 0;
  int m_Align = 0;      // bit 0 centre, bit 1 right
  int m_Size = 100;     // percent, 1..100
  int m_LineWidth = 1;  // 1..100
  int m_Fill = 0;
  int m_Bullets = 0;    // 0 none, 1 numbers, 2 "・"
  int m_Lines = 0;      // 1 top and bottom, 2 left and right, 4 box, 8 ellipse
  int m_Vertical = 0;
  int m_Pict = 0;       // a picture frame
  CString m_Path;
  int m_Raise = 0;      // 表示順位を上げる

 private:
  void EnableTextControls();
  void ReadControls();
};
