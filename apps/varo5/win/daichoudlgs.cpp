/*
 * Runs the dialogs that ask for a new or changed ledger and for a new or changed entry. The caller
 * reads the results from the dialog's members after DoModal returns IDOK and does the storing
 * itself; what is saved here is the input history and the last chosen trade. The two entry dialogs
 * share a base that exchanges and checks the fields, sets the date spins and switches the input
 * method. The dialogs for new items also offer earlier texts in a list, and picking one copies it
 * into its field.
 */
#include "daichoudlgs.h"

#include <cstring>

#include "plat/controls.h"
#include "plat/msgbox.h"
#include "tirnel3/history.h"
#include "tirnel3/ime.h"
#include "varo5ids.h"
#include "varo5ini.h"
#include "varo5res.h"

namespace {

// One number serves both for reading a history and for adding to it, so a field has to use the
// same one in both places or its texts would turn up under another field.
enum { kHistLedger = 60, kHistCustomer = 61, kHistKenmei = 62, kHistKouji = 64, kHistDepartment = 65 };

void FillFromHistory(CWnd* dlg, int listId, int history) {
  CListBox* list = static_cast<CListBox*>(dlg->GetDlgItem(listId));
  if (!list) return;
  list->ResetContent();
  // The buffer is static and shared by all calls, each of which overwrites it; only the first n
  // slots belong to the history just read.
  static char slots[HIST_ENTRIES][HIST_SLOT];
  const int n = ReadHist(history, slots);
  for (int i = 0; i < n; ++i) list->AddString(slots[i]);
}

std::string SelectedText(CWnd* dlg, int listId) {
  CListBox* list = static_cast<CListBox*>(dlg->GetDlgItem(listId));
  const int sel = list ? list->GetCurSel() : -1;
  // A missing list and a list with nothing selected both give -1, and so an empty text.
  if (sel < 0) return std::string();
  CString text;
  list->GetText(sel, text);
  return (const char*)text;
}

std::string ItemText(CWnd* dlg, int id) {
  // Holds 511 bytes and the terminator; a longer text is cut.
  char buf[512] = {};
  dlg->GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

void SetIme(CWnd* dlg, UINT id, int open) {
  if (CWnd* w = dlg->GetDlgItem((int)id)) IMEopen(w->m_hWnd, open);
}

}  // namespace

// ---- 101 -------------------------------------------------------------------------------------

CDaichouNewDlg::CDaichouNewDlg(CWnd* parent) : CDialog(IDD_DAICHOUNEW, parent) { RegisterVaro5Resources(); }

BOOL CDaichouNewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::CheckRadioButton(m_hWnd, 3019, 3020, 3019);
  ::CheckDlgButton(m_hWnd, 212, BST_UNCHECKED);
  FillFromHistory(this, 258, kHistLedger);
  return TRUE;
}

BOOL CDaichouNewDlg::OnCommand(UINT id, UINT code) {
  if (id == 102 && code == EN_SETFOCUS) {
    SetIme(this, id, 1);
    return TRUE;
  }
  if (id == 258) {
    // Other notifications of the list are swallowed, so only a change of selection replaces the
    // title.
    if (code == LBN_SELCHANGE) SetDlgItemText(102, SelectedText(this, 258).c_str());
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// Checks the title by hand, and each refusal returns before EndDialog so that the dialog stays
// open. The limit counts bytes, not characters: 16 pass and 17 are refused. The history is updated
// only after both checks.
void CDaichouNewDlg::OnOK() {
  const std::string title = ItemText(this, 102);
  if (title.empty()) {
    MessageBox(m_hWnd, "台帳タイトルが指定されていません。", "ｴﾗｰ", MB_OK);
    return;
  }
  if (title.size() > 16) {
    MessageBox(m_hWnd, "台帳タイトルが長すぎます。", "ｴﾗｰ", MB_OK);
    return;
  }
  UpdateHist(kHistLedger, title.c_str());
  m_title = title.c_str();
  m_kindButton = ::IsDlgButtonChecked(m_hWnd, 3020) == BST_CHECKED ? 3020 : 3019;
  m_nameAsCustomer = ::IsDlgButtonChecked(m_hWnd, 212) == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}

// ---- 116 -------------------------------------------------------------------------------------

CDaichouChgDlg::CDaichouChgDlg(CWnd* parent) : CDialog(IDD_DAICHOUCHG, parent) { RegisterVaro5Resources(); }

BOOL CDaichouChgDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::CheckDlgButton(m_hWnd, 212, m_nameAsCustomer ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// Runs both ways: it fills the field when the dialog opens and reads it back on OK. The length is
// checked only when reading back, and a name that is too long keeps the dialog open.
void CDaichouChgDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 102, m_name);
  DDV_MaxChars(dx, m_name, 16);
}

void CDaichouChgDlg::OnOK() {
  // The check box isn't part of the data exchange, so it is read here before the base class closes
  // the dialog.
  m_nameAsCustomer = ::IsDlgButtonChecked(m_hWnd, 212) == BST_CHECKED ? 1 : 0;
  CDialog::OnOK();
}

// ---- 118 and 119 -------------------------------------------------------------------------------

CTanpMituDlgBase::CTanpMituDlgBase(UINT id, CWnd* parent) : CDialog(id, parent) { RegisterVaro5Resources(); }

// Each check follows directly after the exchange of its own field, because a failed check puts the
// focus back on the control exchanged last.
void CTanpMituDlgBase::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 120, m_number);
  DDV_MaxChars(dx, m_number, 14);
  DDX_Text(dx, 104, m_customer);
  DDV_MaxChars(dx, m_customer, 40);
  DDX_Text(dx, 105, m_department);
  DDV_MaxChars(dx, m_department, 40);
  DDX_Text(dx, 113, m_kouji);
  DDV_MaxChars(dx, m_kouji, 59);
  DDX_Text(dx, 155, m_kenmei);
  DDV_MaxChars(dx, m_kenmei, 59);
  DDX_Text(dx, 116, m_year);
  DDV_MinMaxInt(dx, m_year, 1000, 3000);
  DDX_Text(dx, 117, m_month);
  DDV_MinMaxInt(dx, m_month, 1, 12);
  DDX_Text(dx, 118, m_day);
  DDV_MinMaxInt(dx, m_day, 1, 31);
}

// Needs the controls to exist and the date members to be set, so it is called after
// CDialog::OnInitDialog.
void CTanpMituDlgBase::InitDateSpins() {
  struct Spin {
    int id, lo, hi, value;
  } spins[] = {{219, 1000, 3000, m_year}, {220, 1, 12, m_month}, {221, 1, 31, m_day}};
  for (const Spin& s : spins)
    if (CSpinButtonCtrl* c = static_cast<CSpinButtonCtrl*>(GetDlgItem(s.id))) {
      // The range comes before the position, because a spin control limits its position to the
      // range in force and a year such as 2020 would not fit the default one.
      c->SetRange32(s.lo, s.hi);
      c->SetPos(s.value);
    }
}

// Turns the input method on for the name fields and off for the number and the date. True means
// that the notification is used up, and the callers then don't pass it on.
bool CTanpMituDlgBase::SwitchInputMethod(UINT id, UINT code) {
  if (code != EN_SETFOCUS) return false;
  switch (id) {
    case 104: case 105: case 113: case 155:
      SetIme(this, id, 1);
      return true;
    case 116: case 117: case 118: case 120:
      SetIme(this, id, 0);
      return true;
    default:
      return false;
  }
}

CTanpMituNewDlg::CTanpMituNewDlg(CWnd* parent) : CTanpMituDlgBase(IDD_TANPMITUNEW, parent) {}

BOOL CTanpMituNewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  InitDateSpins();
  m_combined = 0;
  if (m_invoice == 1) {
    SetWindowText("新しく請求書を作成する");
    SetDlgItemText(125, "請求No");
  }
  // Buttons 201 to 204 stand for trades 1 to 4; any other stored value selects 201.
  int button = 201;
  switch (GetKoujiShubetuV5()) {
    case 2: button = 202; break;
    case 3: button = 203; break;
    case 4: button = 204; break;
    default: break;
  }
  ::CheckRadioButton(m_hWnd, 201, 204, button);
  return TRUE;
}

void CTanpMituNewDlg::ShowHistory(int list) {
  // The one list serves four fields, so the history shown is remembered to tell which field a
  // picked text belongs to.
  m_history = list;
  FillFromHistory(this, 164, list);
}

BOOL CTanpMituNewDlg::OnCommand(UINT id, UINT code) {
  if (SwitchInputMethod(id, code)) {
    switch (id) {
      case 104: ShowHistory(kHistCustomer); break;
      case 105: ShowHistory(kHistDepartment); break;
      case 155: ShowHistory(kHistKenmei); break;
      case 113: ShowHistory(kHistKouji); break;
      // The number and date fields leave the list as it was, so a pick still goes to the text
      // field used before them.
      default: break;
    }
    return TRUE;
  }
  if (id == 164) {
    if (code == LBN_SELCHANGE) {
      int field = 0;
      switch (m_history) {
        case kHistCustomer: field = 104; break;
        case kHistKenmei: field = 155; break;
        case kHistKouji: field = 113; break;
        case kHistDepartment: field = 105; break;
        default: break;
      }
      if (field) SetDlgItemText(field, SelectedText(this, 164).c_str());
    }
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CTanpMituNewDlg::OnOK() {
  m_trade = 1;
  // Button 203 gives trade 3. Button 201 needs no test, because trade 1 is already set.
  for (int b = 202; b <= 204; ++b)
    if (::IsDlgButtonChecked(m_hWnd, b) == BST_CHECKED) m_trade = b - 200;
  SetKoujiShubetuV5(m_trade);
  m_combined = ::IsDlgButtonChecked(m_hWnd, 168) == BST_CHECKED ? 1 : 0;
  struct Field {
    int id, history;
  } fields[] = {{104, kHistCustomer}, {105, kHistDepartment}, {113, kHistKouji}, {155, kHistKenmei}};
  for (const Field& f : fields) {
    const std::string text = ItemText(this, f.id);
    // Empty fields are left out so that the history gets no blank lines.
    if (!text.empty()) UpdateHist(f.history, text.c_str());
  }
  CDialog::OnOK();
}

CTanpMituChgDlg::CTanpMituChgDlg(CWnd* parent) : CTanpMituDlgBase(IDD_TANPMITUCHG, parent) {}

BOOL CTanpMituChgDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  InitDateSpins();
  // The same kinds are headed as invoices in the entry book. The caller has to set m_kind before
  // DoModal, since the captions are chosen only once.
  if (m_kind == 1 || m_kind == 3) {
    SetWindowText("請求書内容を変更する");
    SetDlgItemText(122, "請求No");
  }
  return TRUE;
}

BOOL CTanpMituChgDlg::OnCommand(UINT id, UINT code) {
  if (SwitchInputMethod(id, code)) return TRUE;
  return CDialog::OnCommand(id, code);
}
