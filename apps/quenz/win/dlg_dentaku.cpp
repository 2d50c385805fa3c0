/*
 * Shows a calculator window whose arithmetic is done by m_calc. A key arrives as a command id,
 * goes to m_calc, and DrawDisplay then paints the resulting text. An editor hands over a number by
 * setting m_dValue before it sends WM_QUENZ_DENTAKU. OnOK and OnCancel only hide the window and
 * move the edit cell, so the same window can be shown again; its position and option are stored in
 * OnDestroy.
 */
#include "dlg_dentaku.h"

#include "auxids.h"
#include "calctarget.h"
#include "editorhost.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "quenzini.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"

namespace {
constexpr int kPalette = 1;   // the calculator's slot in quenz.ini
}

// Null when there is no such editor or it is not a CCalcTarget, so callers must test the result.
CCalcTarget* QuenzCalcTarget() {
  CQuenzEditorWnd* e = QuenzEditor(g_nEditKind == 2 ? QE_TYPES : QE_NAMES);
  return dynamic_cast<CCalcTarget*>(e);
}

CDentakuDlg::CDentakuDlg() : CDialog(IDD_DENTAKU, nullptr) {
  RegisterAuxInputResources();
  // Typing stops at ten characters; a zero divisor gives what the division gives.
  m_calc.limit = 1 << 20;
  m_calc.typedMax = 9;
  m_calc.zeroDivOverflow = 0;
  Create(IDD_DENTAKU, nullptr);
}

// Posted so that the focus moves to the cell editor only after the current message, such as a
// button click, has been dealt with.
void CDentakuDlg::PostFocus() { PostMessage(WM_COMMAND, IDC_DENTAKU_FOCUS, 0); }

BOOL CDentakuDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_calc.Show(m_calc.Accumulator());
  DrawDisplay();
  int x = 0, y = 0;
  GetAuxPosIni(kPalette, &x, &y);
  // The position 0,0 counts as none stored and leaves the window where it was created.
  if (x != 0 || y != 0) {
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    ::MoveWindow(m_hWnd, x, y, r.right - r.left, r.bottom - r.top, TRUE);
  }
  CheckDlgButton(IDC_DENTAKU_ZERO, GetDentakuZeroIni(kPalette) == 1 ? 1 : 0);
  PostFocus();
  return TRUE;
}

void CDentakuDlg::ShowText(const char* number) {
  m_calc.Show(number ? number : "");
  DrawDisplay();
}

// The control is made to repaint itself first and the number is drawn over it; in the other order
// its own painting would wipe the number out.
void CDentakuDlg::DrawDisplay() {
  HWND item = ::GetDlgItem(m_hWnd, IDC_DENTAKU_DISPLAY);
  if (!item) return;
  ::InvalidateRect(item, nullptr, TRUE);
  ::UpdateWindow(item);
  RECT r{};
  ::GetClientRect(item, &r);
  HDC dc = ::GetDC(item);
  if (!dc) return;
  LOGFONT lf{};
  MakeLogFont(&lf, "ＭＳ ゴシック", r.bottom - r.top, 0, 400, 0, 0, 0);
  SetBkMode(dc, TRANSPARENT);
  DrawText2(dc, m_calc.Display().c_str(), &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 100, 1, RGB(0, 0, 0), &lf, 0, 0);
  ::ReleaseDC(item, dc);
}

void CDentakuDlg::OnPaint() {
  CDialog::OnPaint();
  DrawDisplay();
}

BOOL CDentakuDlg::OnCommand(UINT id, UINT code) {
  static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  const char* key = nullptr;
  // The id gives the digit: 14 is kDigits[4], "4".
  if (id >= 10 && id <= 19) key = kDigits[id - 10];
  else if (id == 27) key = "00";
  else if (id == 20) key = "000";
  else if (id == 30) key = ".";
  if (key) {
    if (m_calc.Digit(key) == DenCalc::kDone) {
      DrawDisplay();
      PostFocus();
    }
    return TRUE;
  }
  if (id >= 21 && id <= 25) {
    // Taken before the overflow branch below overwrites justPressed.
    const bool repeated = m_calc.justPressed != 0;
    if (m_calc.Operator((int)id) == DenCalc::kOverflow) {
      MessageBox(m_hWnd, "桁数がオーバーしました。", "ｴﾗｰ", MB_OK);
      // The reset accumulator is shown and the key still becomes the last one.
      if (id != DenCalc::kEqual) m_calc.pending = (int)id;
      m_calc.justPressed = (int)id;
    }
    DrawDisplay();
    if (!repeated) PostFocus();
    return TRUE;
  }
  if (id == 26) {
    m_calc.Clear();
    DrawDisplay();
    PostFocus();
    return TRUE;
  }
  if (id == IDC_DENTAKU_FOCUS) {
    if (g_pCellEdit && g_pCellEdit->m_hWnd) g_pCellEdit->SetFocus();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

BOOL CDentakuDlg::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_QUENZ_DENTAKU) {
    m_calc.Feed(m_dValue, IsDlgButtonChecked(IDC_DENTAKU_ZERO) ? 1 : 0, 0);
    DrawDisplay();
    PostFocus();
    *result = 0;
    return TRUE;
  }
  return CDialog::OnMessage(msg, w, l, result);
}

void CDentakuDlg::MoveTarget(BOOL commit) {
  CCalcTarget* t = QuenzCalcTarget();
  if (!t) return;
  POINT cell{};
  int top = 0;
  t->GetEditCell(&cell, &top);
  // One column to the right in the same row: from column 2, row 5 to column 3, row 5.
  const POINT next{cell.x + 1, cell.y};
  t->MoveEditCell(next, top, &cell, top, commit);
}

void CDentakuDlg::OnOK() {
  ShowWindow(SW_HIDE);
  const std::string text = m_calc.TakeForSet();
  // The text must be in the cell editor before MoveTarget, whose move commits the cell.
  if (g_pCellEdit && g_pCellEdit->m_hWnd) g_pCellEdit->SetWindowText(text.c_str());
  MoveTarget(TRUE);
  PostFocus();
}

void CDentakuDlg::OnCancel() {
  ShowWindow(SW_HIDE);
  MoveTarget(FALSE);
  PostFocus();
}

void CDentakuDlg::OnDestroy() {
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  SetAuxPosIni(kPalette, r.left, r.top);
  // Stored as 1 for checked and 2 for unchecked; OnInitDialog checks the box for 1 only.
  SetDentakuZeroIni(kPalette, IsDlgButtonChecked(IDC_DENTAKU_ZERO) ? 1 : 2);
  if (g_pDentakuDlg == this) g_pDentakuDlg = nullptr;
  CDialog::OnDestroy();
}
