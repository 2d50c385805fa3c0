// The small setting dialogs of the sheet commands.
#include "dlg_settings.h"

#include <cstdlib>
#include <cstring>

#include "dlgkingaku.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "sheetdlgres.h"
#include "tirnel3/history.h"
#include "tirnel3/ime.h"
#include "varo4ini.h"

namespace {

// A digit text read as a whole number without overflowing: anything of more than nine
// significant digits counts as too large.
bool AtLeastHundredMillion(const std::string& digits) {
  // Leading zeros are dropped first so that they don't count towards the length: "00099999999"
  // becomes 99999999 and passes, while "100000000" is too large.
  size_t i = 0;
  while (i < digits.size() && digits[i] == '0') ++i;
  std::string s = digits.substr(i);
  if (s.size() > 9) return true;
  return !s.empty() && std::atoll(s.c_str()) >= 100000000LL;
}

CSpinButtonCtrl* Spin(CWnd* dlg, int id) { return static_cast<CSpinButtonCtrl*>(dlg->GetDlgItem(id)); }

void SetSpin(CWnd* dlg, int id, int lo, int hi, int pos) {
  // The range is set before the position because a spin control limits the position to the range
  // in force.
  if (CSpinButtonCtrl* s = Spin(dlg, id)) {
    s->SetRange32(lo, hi);
    s->SetPos(pos);
  }
}

}  // namespace

// ---- advance payment -------------------------------------------------------------------------
CMaekinDlg::CMaekinDlg(CWnd* parent) : CDialog(11042, parent) { RegisterSheetDialogResources(); }

BOOL CMaekinDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(1076, m_pName ? m_pName : "");
  // The option holds what OnOK stored, 1 for ticked and 2 for not ticked. When it was ticked, the
  // amount passed in by the caller gives way to "0".
  if (GetAuxZeroOption(5) == 1) {
    CheckDlgButton(1287, 1);
    m_amount = "0";
  }
  DrawDlgItemKingaku(m_hWnd, 108, m_amount.c_str());
  return TRUE;
}

// The amount is drawn again after the base class has painted, so that a repaint of the dialog does
// not lose it.
void CMaekinDlg::OnPaint() {
  CDialog::OnPaint();
  DrawDlgItemKingaku(m_hWnd, 108, m_amount.c_str());
}

BOOL CMaekinDlg::OnCommand(UINT id, UINT code) {
  // Buttons 10 to 19 are the digits 0 to 9, so 17 appends '7'; button 20 appends three zeros at
  // once.
  if ((id >= 10 && id <= 19) || id == 20) {
    // The copy is taken before a lone "0" is removed, so a refused key restores exactly what was
    // shown: "99999999" followed by 5 is too large and returns to "99999999".
    const std::string before = m_amount;
    const char* key = id == 20 ? "000" : nullptr;
    char digit[2] = {(char)('0' + (id - 10)), 0};
    if (m_amount == "0") m_amount.clear();
    m_amount += key ? key : digit;
    if (AtLeastHundredMillion(m_amount)) {
      MessageBox(m_hWnd, "これ以上設定できません。", "前金設定", MB_OK);
      m_amount = before;
    }
    DrawDlgItemKingaku(m_hWnd, 108, m_amount.c_str());
    return TRUE;
  }
  if (id == 26) {
    m_amount = "0";
    DrawDlgItemKingaku(m_hWnd, 108, m_amount.c_str());
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CMaekinDlg::OnOK() {
  if (m_pName) {
    char buf[256] = {};
    GetDlgItemText(1076, buf, sizeof buf);
    // The limit of 50 is the smallest buffer the caller may pass in m_pName.
    plat::SjisCopyCut(m_pName, buf, 50);
  }
  // m_amount needs no reading here, since OnCommand updates it with each key.
  SetAuxZeroOption(5, IsDlgButtonChecked(1287) ? 1 : 2);
  EndDialog(IDOK);
}

// ---- accessory row ---------------------------------------------------------------------------
CSijizaiSetDlg::CSijizaiSetDlg(CWnd* parent) : CDialog(142, parent) { RegisterSheetDialogResources(); }

void CSijizaiSetDlg::ShowTarget() {
  SetDlgItemText(1078, m_mode == 1 ? "設定対象金額" : "設定対象数量");
  SetDlgItemText(134, m_mode == 1 ? m_amountText.c_str() : m_qtyText.c_str());
}

BOOL CSijizaiSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemInt(1083, (UINT)m_first, TRUE);
  SetDlgItemInt(1084, (UINT)m_last, TRUE);
  SetSpin(this, 1087, 0, 999, m_percent);
  SetDlgItemInt(1086, (UINT)m_percent, TRUE);
  SetDlgItemInt(1088, (UINT)m_yen, TRUE);
  CheckRadioButton(8105, 8106, m_mode == 1 ? 8105 : 8106);
  // A rounding outside 0 to 4 leaves the radios as they are; if none is checked at the end, OnOK
  // returns 0.
  if (m_rounding >= 0 && m_rounding <= 4) CheckRadioButton(4090, 4094, 4090 + m_rounding);
  ShowTarget();
  static char slots[HIST_ENTRIES][HIST_SLOT];
  const int n = ReadHist(30, slots);
  if (CListBox* list = static_cast<CListBox*>(GetDlgItem(1085))) {
    list->ResetContent();
    for (int i = 0; i < n; ++i) list->AddString(slots[i]);
  }
  // The first history entry replaces the name set by the caller, which therefore shows only while
  // the history is empty.
  if (n > 0) m_name = slots[0];
  SetDlgItemText(137, m_name.c_str());
  return TRUE;
}

BOOL CSijizaiSetDlg::OnCommand(UINT id, UINT code) {
  if ((id == 8105 || id == 8106) && code == BN_CLICKED) {
    // The two buttons sit in groups of their own (each with its edit): keep them a pair.
    CheckRadioButton(8105, 8106, (int)id);
    m_mode = id == 8105 ? 1 : 2;
    ShowTarget();
    return TRUE;
  }
  if (id == 1085 && code == LBN_SELCHANGE) {
    CListBox* list = static_cast<CListBox*>(GetDlgItem(1085));
    const int sel = list ? list->GetCurSel() : -1;
    if (sel >= 0) {
      char text[256] = {};
      list->GetText(sel, text);
      SetDlgItemText(137, text);
    }
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CSijizaiSetDlg::OnOK() {
  char buf[256] = {};
  GetDlgItemText(137, buf, sizeof buf);
  char name[61];
  plat::SjisCopyCut(name, buf, sizeof name);   // the row's name field
  m_name = name;
  // The history receives the name already cut to the field length, so an entry picked from the
  // list later fits the row.
  UpdateHist(30, name);
  m_percent = (int)GetDlgItemInt(1086, nullptr, TRUE);
  m_yen = (int)GetDlgItemInt(1088, nullptr, TRUE);
  m_mode = IsDlgButtonChecked(8105) ? 1 : 2;
  m_rounding = 0;
  for (int i = 0; i < 5; ++i)
    if (IsDlgButtonChecked(4090 + i)) m_rounding = i;
  EndDialog(IDOK);
}

// ---- cost rate -------------------------------------------------------------------------------
CGenkaRateDlg::CGenkaRateDlg(CWnd* parent) : CDialog(163, parent) { RegisterSheetDialogResources(); }

BOOL CGenkaRateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetSpin(this, 1014, 0, 100, m_rate);
  SetDlgItemInt(1000, (UINT)m_rate, TRUE);
  IMEopen(m_hWnd, 0);
  return TRUE;
}

void CGenkaRateDlg::OnOK() {
  // Text that is not a number reads as 0. A value above 100 keeps the dialog open and leaves
  // m_rate unchanged.
  const int v = (int)GetDlgItemInt(1000, nullptr, TRUE);
  if (v > 100) {
    MessageBox(m_hWnd, "100以上の設定はできません。", "確認", MB_OK);
    return;
  }
  m_rate = v;
  EndDialog(IDOK);
}

// ---- text sizes ------------------------------------------------------------------------------
namespace {
// The two tables run in parallel: index i ties an edit, its spin button and m_scale[i] together,
// so they must keep the same order and length.
const int kFontEdits[7] = {1000, 180, 181, 182, 183, 184, 185};
const int kFontSpins[7] = {1014, 1015, 1016, 1017, 1033, 147, 1021};
}  // namespace

CFontSizeDlg::CFontSizeDlg(CWnd* parent) : CDialog(141, parent) { RegisterSheetDialogResources(); }

BOOL CFontSizeDlg::OnInitDialog() {
  CDialog::OnInitDialog();   // puts the numbers into the edits
  for (int i = 0; i < 7; ++i) SetSpin(this, kFontSpins[i], 40, 100, m_scale[i]);
  IMEopen(m_hWnd, 0);
  return TRUE;
}

// Used in both directions, to fill the edits when the dialog opens and to read them back on OK.
// Each range check directly follows the transfer of its own edit, because a failed check refers to
// the control exchanged last.
void CFontSizeDlg::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < 7; ++i) {
    DDX_Text(dx, kFontEdits[i], m_scale[i]);
    DDV_MinMaxInt(dx, m_scale[i], 40, 100);
  }
}

// ---- symbol group ----------------------------------------------------------------------------
const int CSymbolGroupDlg::kButtons[12] = {8105, 8106, 8107, 8108, 8109, 8110,
                                           8111, 8112, 1121, 1110, 1304, 1305};

CSymbolGroupDlg::CSymbolGroupDlg(CWnd* parent) : CDialog(10001, parent) { RegisterSheetDialogResources(); }

BOOL CSymbolGroupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Only the first twelve names have a button. The ids are not consecutive, so each button is set
  // by itself instead of through CheckRadioButton, which needs an id range.
  for (int n = 0; n < 12; ++n) {
    SetDlgItemText(kButtons[n], m_names[n].c_str());
    CheckDlgButton(kButtons[n], n == m_group ? 1 : 0);
  }
  return TRUE;
}

void CSymbolGroupDlg::OnOK() {
  // If no button is checked, m_group keeps the value the caller put in.
  for (int n = 0; n < 12; ++n)
    if (IsDlgButtonChecked(kButtons[n])) m_group = n;
  EndDialog(IDOK);
}
