/*
 * Asks for the launcher password and lets the user change it, through three dialogs that share one
 * edit-field ID and the helpers below. CPaswordDlg must match the current password before either
 * OK or a change goes on; a change then takes the new text from CPaswordHenkouDlg and the repeat
 * from CPaswordSainyuuDlg, and StoreNewPassword gets both.
 */
#include <string>

#include "plat/controls.h"
#include "plat/msgbox.h"
#include "startdlgs.h"
#include "startids.h"
#include "startpassword.h"

namespace {

// The typed text of the password field (at most 31 bytes).
std::string FieldText(CWnd& dlg) {
  // One byte beyond the limit holds the terminator; the zero fill leaves an empty string if
  // nothing is copied.
  char buf[START_PASSWORD_MAX + 1] = {};
  dlg.GetDlgItemText(IDC_PASWORD_EDIT, buf, sizeof buf);
  return buf;
}

void PrepareField(CWnd& dlg) {
  // A missing control, or one that is not a CEdit, gives null here and is passed over.
  if (auto* edit = dynamic_cast<CEdit*>(dlg.GetDlgItem(IDC_PASWORD_EDIT))) {
    edit->LimitText(START_PASSWORD_MAX);
    edit->SetFocus();
  }
}

// The field takes the focus with its whole text selected.
void SelectField(CWnd& dlg) {
  if (auto* edit = dynamic_cast<CEdit*>(dlg.GetDlgItem(IDC_PASWORD_EDIT))) {
    edit->SetFocus();
    edit->SetSel(0, -1);
  }
}

}  // namespace

// ---- 154 ------------------------------------------------------------------------------
CPaswordDlg::CPaswordDlg(CWnd* parent) : CDialog(IDD_PASWORD, parent) {}

BOOL CPaswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PrepareField(*this);
  return FALSE;  // the focus is set
}

bool CPaswordDlg::TypedMatches() {
  if (StartPasswordMatches(FieldText(*this).c_str()) == 1) return true;
  // The rejected text is selected so that the next typing replaces it.
  SelectField(*this);
  MessageBox(m_hWnd, "ﾊﾟｽﾜｰﾄﾞが違います。", "ﾊﾟｽﾜｰﾄﾞ", MB_OK);
  return false;
}

void CPaswordDlg::OnOK() {
  if (TypedMatches()) EndDialog(IDOK);
}

BOOL CPaswordDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_PASWORD_CHANGE && code == BN_CLICKED) {
    OnChange();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CPaswordDlg::OnChange() {
  if (!TypedMatches()) return;
  // From here the password dialog closes with OK, whatever becomes of the change.
  CPaswordHenkouDlg henkou(this);
  if (henkou.DoModal() == IDOK) {
    CPaswordSainyuuDlg sainyuu(this);
    if (sainyuu.DoModal() == IDOK) {
      // Here 0 means the two entries differ and a negative value that saving failed; any other
      // result closes without a message.
      const int stored = StoreNewPassword(henkou.m_password, sainyuu.m_password);
      if (stored == 0)
        MessageBox(m_hWnd, "再入力したﾊﾟｽﾜｰﾄﾞが違います。", "再入力ｴﾗｰ", MB_OK);
      else if (stored < 0)
        MessageBox(m_hWnd, "ﾊﾟｽﾜｰﾄﾞを保存できませんでした。", "ﾊﾟｽﾜｰﾄﾞの変更", MB_OK);
    }
  }
  EndDialog(IDOK);
}

// ---- 153 ------------------------------------------------------------------------------
CPaswordHenkouDlg::CPaswordHenkouDlg(CWnd* parent) : CDialog(IDD_PASWORD_HENKOU, parent) {}

BOOL CPaswordHenkouDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PrepareField(*this);
  return FALSE;
}

void CPaswordHenkouDlg::OnOK() {
  const std::string text = FieldText(*this);
  // A refused text keeps the dialog open and leaves m_password unchanged.
  if (!NewPasswordAllowed(text.c_str())) {
    SelectField(*this);
    MessageBox(m_hWnd, "「ｽﾍﾟｰｽ」,「\"」をﾊﾟｽﾜｰﾄﾞに使うことはできません。", "ﾊﾟｽﾜｰﾄﾞの変更", MB_OK);
    return;
  }
  m_password = text.c_str();
  EndDialog(IDOK);
}

// ---- 133 ------------------------------------------------------------------------------
CPaswordSainyuuDlg::CPaswordSainyuuDlg(CWnd* parent) : CDialog(IDD_PASWORD_SAINYUU, parent) {}

BOOL CPaswordSainyuuDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PrepareField(*this);
  return FALSE;
}

void CPaswordSainyuuDlg::OnOK() {
  // No check is made here; a differing repeat shows up only in the result of StoreNewPassword.
  m_password = FieldText(*this).c_str();
  EndDialog(IDOK);
}
