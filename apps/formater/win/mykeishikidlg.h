// 私の形式ﾌｧｲﾙ (172): exchanging the edited layout's contents with a file of the user's
// choice, and printing the personal layout "私のﾚｲｱｳﾄ.lyt" with its random numbers.
#pragma once
#include "lytprnrender.h"
#include "personallayout.h"
#include "plat/dialog.h"

class CMyKeishikiDlg : public CDialog, public CLytPrnRender {
 public:
  explicit CMyKeishikiDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void OnOK() override;

  int resultCode = 0;  // 0 nothing, 1 read a contents file, 2 write one, 3 printed
  int upperNums[PERSONAL_NUMBERS] = {};
  int lowerNums[PERSONAL_NUMBERS] = {};
  int sign = 0;  // 1190, 1191 or 0
  int upperDigits = 0, lowerDigits = 0;
  CString symbolPath, bmpFolder;

  // Reads the personal layout, makes the numbers and prints; the numbers come from the
  // runtime's generator seeded with the time.
  void PrintPersonal();
  // The personal layout drawn at (x, y) with the numbers as they are.
  void DrawPersonalPage(CDC* dc, int x, int y);
};
