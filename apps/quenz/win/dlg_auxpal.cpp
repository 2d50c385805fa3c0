/*
 * Puts a clicked unit or category letter into the cell editor that g_pCellEdit points to; without
 * an open editor the click changes nothing. Both constructors register the templates and create
 * the window at once. The unit palette shows a 4 by 4 window onto a longer table, moved by its
 * scroll bar.
 */
#include "dlg_auxpal.h"

#include <cstring>

#include "auxids.h"
#include "editorhost.h"
#include "plat/controls.h"

CTanniSelDlg* g_pTanniSelDlg = nullptr;
CKeihiKubunDlg* g_pKeihiKubunDlg = nullptr;
int g_nAuxTrade = 1;

namespace {
// At row 21 the buttons show the slots 84 to 99.
constexpr int kMaxOffset = 21;
void SetCellText(const char* text) {
  if (g_pCellEdit && g_pCellEdit->m_hWnd) g_pCellEdit->SetWindowText(text);
}
}  // namespace

// ---- units -------------------------------------------------------------------------------

CTanniSelDlg::CTanniSelDlg() : CDialog(IDD_TANNISEL, nullptr) {
  RegisterAuxInputResources();
  Create(IDD_TANNISEL, nullptr);
}

// Runs inside the constructor through Create, so g_nAuxTrade must be set before the palette is
// made; a later change does not reload the units.
BOOL CTanniSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_nOffset = 0;
  std::memset(m_units, 0, sizeof m_units);
  GetTanniMst(m_units, g_nAuxTrade);
  FillButtons();
  return TRUE;
}

// With m_nOffset 2, row 1 and column 3 show slot (2 + 1) * 4 + 3 = 15 on button 16. Slots beyond
// the table are blank.
void CTanniSelDlg::FillButtons() {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const int slot = (m_nOffset + i) * 4 + j;
      SetDlgItemText(kTanniButtons[i * 4 + j], slot < TANNI_MAX ? m_units[slot] : "");
    }
}

// The button's caption is the value, so a blank button empties the cell. The focus request is
// posted so that it takes effect after the button has finished its click.
BOOL CTanniSelDlg::OnCommand(UINT id, UINT code) {
  for (int b : kTanniButtons) {
    if ((int)id != b) continue;
    CString text;
    GetDlgItemText((int)id, text);
    SetCellText(text.c_str());
    PostMessage(WM_COMMAND, IDC_DENTAKU_FOCUS, 0);
    return TRUE;
  }
  if (id == IDC_DENTAKU_FOCUS) {
    if (g_pCellEdit && g_pCellEdit->m_hWnd) g_pCellEdit->SetFocus();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CTanniSelDlg::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (show) PostMessage(WM_COMMAND, IDC_DENTAKU_FOCUS, 0);
}

void CTanniSelDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  HWND sb = ::GetDlgItem(m_hWnd, kTanniScrollId);
  if (!sb) return;
  ::SetScrollRange(sb, SB_CTL, 1, kMaxOffset, TRUE);
  switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
      if (m_nOffset > 0) --m_nOffset;
      break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
      if (m_nOffset < kMaxOffset) ++m_nOffset;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      m_nOffset = (int)pos < 0 ? 0 : (int)pos > kMaxOffset ? kMaxOffset : (int)pos;
      break;
    default: break;
  }
  ::SetScrollPos(sb, SB_CTL, m_nOffset, TRUE);
  FillButtons();
}

void CTanniSelDlg::OnDestroy() {
  if (g_pTanniSelDlg == this) g_pTanniSelDlg = nullptr;
  CDialog::OnDestroy();
}

// ---- categories --------------------------------------------------------------------------

CKeihiKubunDlg::CKeihiKubunDlg() : CDialog(IDD_KEIHIKUBUN, nullptr) {
  RegisterAuxInputResources();
  Create(IDD_KEIHIKUBUN, nullptr);
}

// Position links id to letter: 293 is the second id and enters "B", in half width although the
// button shows it in full width.
BOOL CKeihiKubunDlg::OnCommand(UINT id, UINT code) {
  static const char* const kLetters[6] = {"A", "B", "C", "D", "E", "F"};
  for (int i = 0; i < 6; ++i) {
    if ((int)id != kKubunButtons[i]) continue;
    SetCellText(kLetters[i]);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CKeihiKubunDlg::OnDestroy() {
  if (g_pKeihiKubunDlg == this) g_pKeihiKubunDlg = nullptr;
  CDialog::OnDestroy();
}
