/*
 * Lets the user choose between a common set of layouts and one per group, and copies layout files
 * between the sets on request. m_nOption holds the choice, Follow enables the copy that fits it,
 * and OnOK makes that copy before closing. Storing the option is left to the caller, which reads
 * m_nOption.
 */
#include "dlg_exoption.h"

#include <string>

#include "layoutcopy.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "quenzdlgids.h"
#include "quenzids.h"

CExOptionDlg::CExOptionDlg(CWnd* parent) : CDialog(IDD_EXOPTION, parent) {}

void CExOptionDlg::Follow() {
  if (CWnd* c = GetDlgItem(IDC_EXO_COMMON_TO_STD)) c->EnableWindow(m_nOption == 1);
  if (CWnd* c = GetDlgItem(IDC_EXO_STD_TO_COMMON)) c->EnableWindow(m_nOption != 1);
}

BOOL CExOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckDlgButton(IDC_EXO_PERGROUP, m_nOption == 1 ? 1 : 0);
  CheckDlgButton(IDC_EXO_COMMON_TO_STD, 0);
  CheckDlgButton(IDC_EXO_STD_TO_COMMON, 0);
  Follow();
  return TRUE;
}

BOOL CExOptionDlg::OnCommand(UINT id, UINT code) {
  if (id == (UINT)IDC_EXO_PERGROUP) {
    // The member is switched first and the box set from it, so the two cannot drift apart.
    m_nOption = m_nOption == 1 ? 0 : 1;
    CheckDlgButton(IDC_EXO_PERGROUP, m_nOption == 1 ? 1 : 0);
    Follow();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CExOptionDlg::OnOK() {
  m_nOption = IsDlgButtonChecked(IDC_EXO_PERGROUP) ? 1 : 0;
  std::vector<std::string> failed;
  // The option is tested as well, since a copy box ticked earlier keeps its tick when Follow
  // disables it.
  if (m_nOption == 1 && IsDlgButtonChecked(IDC_EXO_COMMON_TO_STD)) failed = CopyLayoutSet(true);
  if (m_nOption == 0 && IsDlgButtonChecked(IDC_EXO_STD_TO_COMMON)) failed = CopyLayoutSet(false);
  // Copies that failed are said once, after the others were made; the option is written
  // all the same.
  if (!failed.empty()) {
    std::string text = "次の形式ﾌｧｲﾙを複写できませんでした。";
    for (const std::string& name : failed) text += "\n" + name;
    MessageBox(m_hWnd, text.c_str(), "拡張ｵﾌﾟｼｮﾝ", MB_OK);
  }
  EndDialog(IDOK);
}
