// The insert-count and support-material dialogs.
#include "dlg_rowrange.h"

#include <cstdio>
#include <cstring>

#include "dlg_auxpal.h"
#include "plat/controls.h"
#include "plat/window.h"
#include "tirnel3/ime.h"

namespace {
constexpr int kSijizaiOk = 148;
constexpr int kNameBytes = 10;
}  // namespace

CInsertCountDlg::CInsertCountDlg(CWnd* parent) : CDialog(143, parent) { RegisterAuxPaletteResources(); }

BOOL CInsertCountDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The range governs the spin arrows; OnOK hands back the typed number without comparing it with
  // 300.
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(1014))) spin->SetRange32(1, 300);
  SetDlgItemInt(1000, (UINT)m_count, FALSE);
  IMEopen(m_hWnd, 0);
  return TRUE;
}

void CInsertCountDlg::OnOK() {
  char text[32] = {};
  GetDlgItemText(1000, text, sizeof text);
  // An empty edit gives 0, not the count the dialog opened with.
  m_count = text[0] ? (int)GetDlgItemInt(1000, nullptr, FALSE) : 0;
  EndDialog(IDOK);
}

CSijizaiDlg::CSijizaiDlg(CWnd* parent) : CDialog(121, parent) { RegisterAuxPaletteResources(); }

void CSijizaiDlg::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < 4; ++i) {
    DDX_Text(dx, 143 + i, m_edit[i]);
    DDV_MaxChars(dx, m_edit[i], kNameBytes);
  }
}

BOOL CSijizaiDlg::OnInitDialog() {
  std::memset(m_names, 0, sizeof m_names);
  // A trade outside 1 to 4 falls back to 1. OnOK uses the same rule, so the names return to the
  // trade they came from.
  GetHokyuMst(m_names, m_trade >= 1 && m_trade <= 4 ? m_trade : 1);
  for (int i = 0; i < 4; ++i) {
    // One byte longer than a slot, so the text is terminated even if the name fills its slot.
    char shown[HOKYU_SLOT + 1] = {};
    std::memcpy(shown, m_names[i], HOKYU_SLOT);
    m_edit[i] = shown;
  }
  // Has to follow the loop above: the base call exchanges m_edit into the four edits.
  CDialog::OnInitDialog();
  for (int i = 0; i < 4; ++i) CheckDlgButton(155 + i, m_choice[i] == 1 ? 1 : 0);
  CheckRadioButton(4090, 4094, m_rounding >= 1 && m_rounding <= 4 ? 4090 + m_rounding : 4090);
  IMEopen(m_hWnd, 1);
  return TRUE;
}

BOOL CSijizaiDlg::OnCommand(UINT id, UINT code) {
  // Enter and the button both end in OnOK, so the caller has to test for 148 and not for IDOK.
  if (id == kSijizaiOk || id == IDOK) {
    OnOK();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CSijizaiDlg::OnOK() {
  if (!UpdateData(TRUE)) return;   // a name over 10 bytes keeps the dialog open
  std::memset(m_names, 0, sizeof m_names);
  for (int i = 0; i < 4; ++i) std::snprintf(m_names[i], HOKYU_SLOT, "%s", (const char*)m_edit[i]);
  // The names are stored for the trade right here; choices and rounding only go back in the
  // members.
  UpdateHokyuMst(m_names, 4, m_trade >= 1 && m_trade <= 4 ? m_trade : 1);
  for (int i = 0; i < 4; ++i) m_choice[i] = IsDlgButtonChecked(155 + i) ? 1 : 0;
  m_rounding = 0;
  for (int i = 1; i <= 4; ++i)
    if (IsDlgButtonChecked(4090 + i)) m_rounding = i;
  EndDialog(kSijizaiOk);
}
