// The labour unit price dialog.
#include "dlg_roumutanka.h"

#include <cstdlib>

#include "dlgkingaku.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "sheetdlgres.h"
#include "tirnel3/ime.h"

namespace {
// Keypad ids by digit, then "000" and "CL".
const int kDigitIds[10] = {1160, 1161, 1162, 1163, 1164, 1175, 1176, 1167, 1178, 1179};
constexpr int kId000 = 1180, kIdCL = 1181;

// Read without overflowing: more than nine significant digits is too large.
bool AtLeastHundredMillion(const std::string& digits) {
  // Zeros in front do occur: "000" pressed on "0" replaces it, and a following 5 gives "0005".
  // They must not count towards the nine digits.
  size_t i = 0;
  while (i < digits.size() && digits[i] == '0') ++i;
  const std::string s = digits.substr(i);
  // The length test comes first, so the conversion sees nine digits at most. "99999999" is
  // accepted, "100000000" is too large.
  return s.size() > 9 || (!s.empty() && std::atoll(s.c_str()) >= 100000000LL);
}
}  // namespace

CRoumuTankaDlg::CRoumuTankaDlg(CWnd* parent) : CDialog(106, parent) { RegisterSheetDialogResources(); }

// The prices are shown without decimals; tanka and genka themselves are not rounded by this.
void CRoumuTankaDlg::ShowNumbers() {
  DrawDlgItemKingaku(m_hWnd, 122, crt_format("%.0lf", tanka).c_str());
  DrawDlgItemKingaku(m_hWnd, 116, crt_format("%.0lf", genka).c_str());
  DrawDlgItemKingaku(m_hWnd, 164, display.c_str());
}

// The five rounding buttons can be used only while 410 is checked. Called at the start and again
// on each click of 410.
void CRoumuTankaDlg::EnableHasuu() {
  const BOOL on = IsDlgButtonChecked(410) ? TRUE : FALSE;
  for (int id = 8105; id <= 8109; ++id) ::EnableWindow(::GetDlgItem(m_hWnd, id), on);
}

BOOL CRoumuTankaDlg::OnInitDialog() {
  // Goes first because the base call exchanges freeName into edit 121; name, set further down, has
  // to be the text that stays.
  CDialog::OnInitDialog();
  if (nameKind == 0) nameKind = 1;
  if (nameKind >= 1 && nameKind <= 4) CheckRadioButton(117, 120, 116 + nameKind);
  SetDlgItemText(121, name.c_str());
  // A value outside 0 to 4 checks no button, and OnOK then leaves hasuu as it was unless the user
  // picks one.
  if (hasuu >= 0 && hasuu <= 4) CheckRadioButton(8105, 8109, 8105 + hasuu);
  SetDlgItemText(123, tanni.c_str());
  CheckDlgButton(410, allKouji ? 1 : 0);
  EnableHasuu();
  ::ShowWindow(::GetDlgItem(m_hWnd, 1165), SW_HIDE);   // kept in the template, never used
  ShowNumbers();
  IMEopen(m_hWnd, 1);
  return TRUE;
}

void CRoumuTankaDlg::OnPaint() {
  CDialog::OnPaint();
  if (HWND back = ::GetDlgItem(m_hWnd, 409)) {
    RECT r{};
    ::GetClientRect(back, &r);
    // The red area is painted straight onto control 409, and ShowNumbers runs after it so that the
    // fill cannot cover the numbers. The brush is deleted only after its use, and the DC goes back
    // to the window it came from.
    if (HDC dc = GetDC(back)) {
      HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
      FillRect(dc, &r, red);
      DeleteObject(red);
      ReleaseDC(back, dc);
    }
  }
  ShowNumbers();
}

void CRoumuTankaDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 121, freeName);
  // A longer text makes UpdateData fail, which keeps the dialog open in OnOK.
  DDV_MaxChars(dx, freeName, 24);
}

BOOL CRoumuTankaDlg::OnCommand(UINT id, UINT code) {
  int digit = -1;
  // The ids do not run in step with the digits (6 is 1176, 7 is 1167), so the table is searched.
  for (int d = 0; d < 10; ++d)
    if ((int)id == kDigitIds[d]) digit = d;
  if (digit >= 0 || (int)id == kId000) {
    // The old text is kept because the limit is tested on the result: "123456" with "000" would be
    // 123456000, so the display goes back to "123456".
    const std::string before = display;
    const std::string key = digit >= 0 ? std::string(1, (char)('0' + digit)) : std::string("000");
    display = display == "0" ? key : display + key;
    if (AtLeastHundredMillion(display)) {
      MessageBox(m_hWnd, "これ以上設定できません。", "労務単価", MB_OK);
      display = before;
    }
    ShowNumbers();
    return TRUE;
  }
  if ((int)id == kIdCL) {
    display = "0";
    ShowNumbers();
    return TRUE;
  }
  // 111 stores the display as tanka, 4 as genka. The display returns to "0" for the next price;
  // OnOK does not store a number still standing in it.
  if (id == 111 || id == 4) {
    (id == 111 ? tanka : genka) = crt_atof(display.c_str());
    display = "0";
    ShowNumbers();
    return TRUE;
  }
  if (id == 410 && code == BN_CLICKED) {
    EnableHasuu();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// A digit typed anywhere but in the name and unit edits goes in as its keypad key, so that a
// price is typed as it is clicked.
BOOL CRoumuTankaDlg::PreTranslateMessage(MSG* msg) {
  // A negative key state means the key is down, so combinations with Ctrl or Alt go on to the base
  // class.
  if (msg && msg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
    const HWND name = ::GetDlgItem(m_hWnd, 121), unit = ::GetDlgItem(m_hWnd, 123);
    const bool inEdit = msg->hwnd && (msg->hwnd == name || msg->hwnd == unit || ::IsChild(name, msg->hwnd) ||
                                      ::IsChild(unit, msg->hwnd));
    int digit = -1;
    if (msg->wParam >= '0' && msg->wParam <= '9') digit = (int)(msg->wParam - '0');
    else if (msg->wParam >= VK_NUMPAD0 && msg->wParam <= VK_NUMPAD9) digit = (int)(msg->wParam - VK_NUMPAD0);
    if (digit >= 0 && !inEdit && GetKeyState(VK_SHIFT) >= 0) {
      // Goes through OnCommand so that the limit and the redraw apply to typed digits too.
      // Returning TRUE keeps the key from the control that has the focus.
      OnCommand((UINT)kDigitIds[digit], BN_CLICKED);
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

void CRoumuTankaDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  char buf[256] = {};
  GetDlgItemText(121, buf, sizeof buf);
  static const char* const kNames[3] = {"労務費", "電工費", "配管費"};
  // Stays 1 if none of the four buttons is checked.
  int kind = 1;
  for (int i = 0; i < 4; ++i)
    if (IsDlgButtonChecked(117 + i)) kind = i + 1;
  if (kind <= 3) {
    nameKind = kind;
    name = kNames[kind - 1];
  } else {
    nameKind = 4;
    name = buf;
  }
  // Both texts are taken from buf before the unit is read into it. nameText keeps the edit's text
  // even when a fixed name was chosen.
  char text[60];
  plat::SjisCopyCut(text, buf, sizeof text);
  nameText = text;
  GetDlgItemText(123, buf, sizeof buf);
  char unit[8];
  plat::SjisCopyCut(unit, buf, sizeof unit);
  tanni = unit;
  // The choice is read even while 410 is off and the buttons are disabled.
  for (int i = 0; i < 5; ++i)
    if (IsDlgButtonChecked(8105 + i)) hasuu = i;
  allKouji = IsDlgButtonChecked(410) ? 1 : 0;
  EndDialog(IDOK);
}
