/*
 * Runs small modal dialogs whose public members are both input and output. The text members are
 * put into the controls when a dialog opens, and what the user enters or chooses is left in the
 * members once it closes with IDOK. Nothing here touches the stored records; the dialogs just
 * collect names, years or a choice. Deleting choices pass through a second yes/no question before
 * the dialog closes.
 */
#include "tanadlgs.h"

#include <cstdio>
#include <cstdlib>

#include "plat/msgbox.h"
#include "plat/numberfield.h"
#include "tirnel3/ime.h"
#include "varo3ids.h"

namespace {
const char kSure[] = "本当によろしいですか。";
// The default button is the second one, No, so pressing Enter by habit does not confirm a delete.
const UINT kSureType = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;
}  // namespace

// ---- new group ---------------------------------------------------------------------------
CTanaNewDlg::CTanaNewDlg(CWnd* parent) : CDialog(IDD_TANANEW, parent) {}

BOOL CTanaNewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

void CTanaNewDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_GRPNAME, m_name);
  DDV_MaxChars(dx, m_name, 16);
}

void CTanaNewDlg::OnOK() {
  // The transfer has to come first: m_name holds the typed text only after it, and the empty check
  // below reads m_name. When the transfer fails, the dialog stays open.
  if (!UpdateData(TRUE)) return;
  if (m_name.IsEmpty()) {
    MessageBox(m_hWnd, "グループ名が指定されていません。", "", MB_OK);
    return;
  }
  EndDialog(IDOK);
}

BOOL CTanaNewDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_GRPNAME && code == EN_SETFOCUS) IMEopen(m_hWnd, 1);
  return CDialog::OnCommand(id, code);
}

// ---- rename --------------------------------------------------------------------------------
CTanaNameDlg::CTanaNameDlg(CWnd* parent) : CDialog(IDD_TANANAME, parent) {}

void CTanaNameDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_GRPNAME, m_name);
  DDV_MaxChars(dx, m_name, 16);
}

BOOL CTanaNameDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_GRPNAME && code == EN_SETFOCUS) IMEopen(m_hWnd, 1);
  return CDialog::OnCommand(id, code);
}

// ---- group delete --------------------------------------------------------------------------
CTanaDelDlg::CTanaDelDlg(CWnd* parent) : CDialog(IDD_TANADEL, parent) {}

BOOL CTanaDelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_GRPNAME, m_name);
  return TRUE;
}

// ---- customer delete -------------------------------------------------------------------------
CTorihikiDelDlg::CTorihikiDelDlg(CWnd* parent) : CDialog(IDD_TORIHIKIDEL, parent) {}

BOOL CTorihikiDelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_TD_NAME, m_name);
  SetDlgItemText(IDC_TD_BUSHO, m_busho);
  SetDlgItemText(IDC_TD_YUBIN, m_yubin);
  SetDlgItemText(IDC_TD_ADDR, m_address);
  SetDlgItemText(IDC_TD_TEL, m_tel);
  SetDlgItemText(IDC_TD_FAX, m_fax);
  // A customer without estimates or without invoices gets the matching button greyed, so choices 1
  // and 2 can't be picked for nothing.
  if (CWnd* b = GetDlgItem(IDC_TD_MITU)) b->EnableWindow(m_hasMitu ? TRUE : FALSE);
  if (CWnd* b = GetDlgItem(IDC_TD_SEIK)) b->EnableWindow(m_hasSeik ? TRUE : FALSE);
  return TRUE;
}

// The three delete buttons close the dialog themselves. Yes stores the choice in m_result and ends
// with IDOK; No returns TRUE with the dialog still open, so another button can be tried. Other
// commands go on to CDialog, and cancelling first resets m_result to 0.
BOOL CTorihikiDelDlg::OnCommand(UINT id, UINT code) {
  int choice = 0;
  if (id == IDC_TD_MITU) choice = 1;
  else if (id == IDC_TD_SEIK) choice = 2;
  else if (id == IDC_TD_TANA) choice = 3;
  if (choice == 0) {
    if (id == IDCANCEL) m_result = 0;
    return CDialog::OnCommand(id, code);
  }
  if (MessageBox(m_hWnd, kSure, "棚削除", kSureType) == IDYES) {
    m_result = choice;
    EndDialog(IDOK);
  }
  return TRUE;
}

// ---- estimate confirmation ---------------------------------------------------------------
CEditKakuninDlg::CEditKakuninDlg(CWnd* parent) : CDialog(IDD_EDITKAKUNIN, parent) {}

BOOL CEditKakuninDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_caption);
  SetDlgItemText(IDC_EK_KOUJI, m_kouji);
  SetDlgItemText(IDC_EK_NO, m_no);
  SetDlgItemText(IDC_EK_KENMEI, m_kenmei);
  SetDlgItemText(IDC_EK_CUST, m_customer);
  SetDlgItemText(IDC_EK_BUSHO, m_busho);
  // 255 is what -1 becomes when it has passed through an unsigned byte, so both hide the check
  // box.
  if (m_countUp == -1 || m_countUp == 255) {
    if (CWnd* c = GetDlgItem(IDC_EK_COUNTUP)) c->ShowWindow(SW_HIDE);
  } else {
    CheckDlgButton(IDC_EK_COUNTUP, m_countUp == 1 ? 1 : 0);
  }
  return TRUE;
}

void CEditKakuninDlg::OnOK() {
  // The hidden box is not read back, so a "not offered" value survives OK unchanged.
  if (m_countUp != -1 && m_countUp != 255) m_countUp = IsDlgButtonChecked(IDC_EK_COUNTUP) ? 1 : 0;
  // The caption doubles as the mode: the second question comes up for this exact text alone, so
  // the caller's caption and this literal must stay identical.
  if (m_caption == "見積/請求の削除" && MessageBox(m_hWnd, kSure, "棚削除", kSureType) != IDYES) return;
  EndDialog(IDOK);
}

// ---- year copy -----------------------------------------------------------------------------
CYearCopyDlg::CYearCopyDlg(CWnd* parent) : CDialog(IDD_YEARCOPY, parent) {}

BOOL CYearCopyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  char text[16];
  std::snprintf(text, sizeof text, "%04d", m_target);
  SetDlgItemText(IDC_YC_TARGET, text);
  std::snprintf(text, sizeof text, "%04d", m_source);
  SetDlgItemText(IDC_YC_SOURCE, text);
  SendDlgItemMessage(IDC_YC_SPIN, UDM_SETRANGE32, 1970, 2999);
  SendDlgItemMessage(IDC_YC_SPIN, UDM_SETPOS32, 0, m_source);
  return TRUE;
}

void CYearCopyDlg::OnOK() {
  // Both fields are read into locals first, so a failure in the second leaves m_target and
  // m_source as they were.
  int target, source;
  if (!ReadIntegerField(m_hWnd, IDC_YC_TARGET, &target) || !ReadIntegerField(m_hWnd, IDC_YC_SOURCE, &source)) return;
  m_target = target;
  m_source = source;
  EndDialog(IDOK);
}
