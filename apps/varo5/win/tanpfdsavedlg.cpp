// 111 "FDへの保管" of VARO5.
#include "nolvik3/nolvik3.h"
#include "plat/controls.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "tanpfddlg.h"
#include "tirnel3/ime.h"

// Collects the drive, set name, comment and save mode for a save, and writes nothing itself. OnOK
// checks in turn the disk's version, the name and an existing set; a failed check leaves the
// dialog open for another try.
CTanpFdSaveDlg::CTanpFdSaveDlg(CWnd* parent)
    : CFdSetDlg(IDD_TANPFDSAVE, parent, kV5FdProgram, kV5FdLevel, IDC_V5FD_DELETE) {
  RegisterTanpFdDialogs();
}

BOOL CTanpFdSaveDlg::OnInitDialog() {
  CFdSetDlg::OnInitDialog();
  CheckRadioButton(IDC_V5FD_ALL, IDC_V5FD_CHOSEN, IDC_V5FD_ALL);
  // Both limits keep the texts well inside the 256-byte buffer of OnOK.
  if (auto* name = dynamic_cast<CEdit*>(GetDlgItem(IDC_FD_NAME))) name->LimitText(30);
  if (auto* comment = dynamic_cast<CEdit*>(GetDlgItem(IDC_FD_COMMENT))) comment->LimitText(40);
  return TRUE;
}

BOOL CTanpFdSaveDlg::OnCommand(UINT id, UINT code) {
  if (code == EN_SETFOCUS && (id == IDC_FD_NAME || id == IDC_FD_COMMENT || id == IDC_FD_DRIVE)) {
    // The IME is opened for the name and the comment, which may be Japanese, and closed for the
    // drive.
    if (CWnd* w = GetDlgItem((int)id)) IMEopen(w->m_hWnd, id == IDC_FD_DRIVE ? 0 : 1);
    return TRUE;
  }
  return CFdSetDlg::OnCommand(id, code);
}

void CTanpFdSaveDlg::OnOK() {
  const std::string drive = DriveText();
  if (IsFDSaveInfoOk(m_hWnd, drive.c_str(), "Ver6.0") == 1) {
    MessageBox(m_hWnd, "保管用FDのﾊﾞｰｼﾞｮﾝが違うため保管できません。", "確認", MB_OK);
    return;
  }
  char buf[256] = {};
  GetDlgItemText(IDC_FD_NAME, buf, sizeof buf);
  // Copied because buf is used again for the comment below.
  const std::string typed = buf;
  if (typed.empty()) {
    MessageBox(m_hWnd, "ﾌｧｲﾙが指定されていません。", "ｴﾗｰ", MB_OK);
    return;
  }
  m_saveMode = IsDlgButtonChecked(IDC_V5FD_CHOSEN) ? 2 : 1;
  m_drive = drive.c_str();
  // A set of the name is replaced by the save only once the new one is complete: here the
  // user only agrees to it.
  if (plat::FileExists(V5FdSingleVolume(drive, V5FdSetName(typed))) &&
      MessageBox(m_hWnd, "上書きしてもいいですか。", "確認", MB_YESNO) != IDYES) {
    // After a No the dialog stays open; the mode and drive already stored are set afresh by the
    // next 了解.
    RestorePlace();
    return;
  }
  RestorePlace();
  m_name = typed.c_str();
  GetDlgItemText(IDC_FD_COMMENT, buf, sizeof buf);
  m_comment = buf;
  EndDialog(IDOK);
}
