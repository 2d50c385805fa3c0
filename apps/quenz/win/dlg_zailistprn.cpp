/*
 * Lets the user narrow the print down in three steps: kind, construction material, material types.
 * Each choice refills the lists below it, and m_groups and m_types hold the records in the order
 * of the list rows, so a row number serves as the index of its record. OnOK copies the chosen
 * records into a CZaiNamePrnDlg, which does the printing.
 */
#include "dlg_zailistprn.h"

#include <cstring>
#include <string>

#include "dlg_zainameprn.h"
#include "plat/controls.h"
#include "tirnel3/master.h"
#include "zaitoolids.h"

namespace {
const int kKinds[4] = {IDC_LP_KIND0, IDC_LP_KIND1, IDC_LP_KIND2, IDC_LP_KIND3};
CListBox* List(CWnd& d, int id) { return dynamic_cast<CListBox*>(d.GetDlgItem(id)); }
const char* const kNoGroup = "工事材料が選択されていません。";
const char* const kNoType = "印刷する材料種屡が選択されていません。";
}  // namespace

// The comma expression registers the resources before the base class receives the template id.
CZaiListPrnDlg::CZaiListPrnDlg(CWnd* parent, int trade)
    : CDialog((RegisterZaiToolResources(), IDD_ZAILISTPRN), parent), m_trade(trade) {}

BOOL CZaiListPrnDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_LP_KIND0, IDC_LP_KIND3, IDC_LP_KIND0);
  // Setting the radio from code sends no click, so m_kind and the lists are brought in line by
  // hand.
  m_kind = 0;
  LoadGroups();
  return TRUE;
}

// The types go too, since they belong to a group of the old list.
void CZaiListPrnDlg::LoadGroups() {
  CListBox* groups = List(*this, IDC_LP_GROUPS);
  CListBox* types = List(*this, IDC_LP_TYPES);
  if (groups) groups->ResetContent();
  if (types) types->ResetContent();
  m_types.clear();
  // GetZaiMst1 writes into a plain array, so the vector is first sized for the maximum and then
  // cut to the number read. A negative result counts as an empty list.
  m_groups.assign(kZaiGroupMax, ZaiGroupRec{});
  int n = GetZaiMst1(m_groups.data(), m_trade, m_kind);
  if (n < 0) n = 0;
  m_groups.resize(n);
  if (groups)
    for (const ZaiGroupRec& g : m_groups) groups->AddString(std::string(g.name, strnlen(g.name, sizeof g.name)).c_str());
}

void CZaiListPrnDlg::LoadTypes() {
  CListBox* groups = List(*this, IDC_LP_GROUPS);
  CListBox* types = List(*this, IDC_LP_TYPES);
  const int sel = groups ? groups->GetCurSel() : -1;
  if (sel < 0 || sel >= (int)m_groups.size()) {
    MessageBox(m_hWnd, kNoGroup, "", MB_OK);
    return;
  }
  if (types) types->ResetContent();
  m_types.assign(kZaiKindMax, ZaiKindRec{});
  int n = GetZaiMst2_1(m_types.data(), m_groups[sel].groupCode, nullptr, m_trade, m_kind);
  if (n < 0) n = 0;
  m_types.resize(n);
  if (types)
    for (const ZaiKindRec& k : m_types) types->AddString(std::string(k.name, strnlen(k.name, sizeof k.name)).c_str());
}

BOOL CZaiListPrnDlg::OnCommand(UINT id, UINT code) {
  for (int k = 0; k < 4; ++k)
    if ((int)id == kKinds[k] && code == BN_CLICKED) {
      m_kind = k;
      LoadGroups();
      return TRUE;
    }
  if (id == IDC_LP_GROUPS && code == LBN_SELCHANGE) {
    LoadTypes();
    return TRUE;
  }
  if (id == IDC_LP_ALL && code == BN_CLICKED) {
    CListBox* groups = List(*this, IDC_LP_GROUPS);
    // Types are listed only for a selected group, so without one there is nothing to mark.
    if (!groups || groups->GetCurSel() < 0) {
      MessageBox(m_hWnd, kNoGroup, "", MB_OK);
      return TRUE;
    }
    if (CListBox* types = List(*this, IDC_LP_TYPES); types && types->GetCount() > 0) types->SetSel(-1, TRUE);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CZaiListPrnDlg::OnOK() {
  CListBox* groups = List(*this, IDC_LP_GROUPS);
  const int sel = groups ? groups->GetCurSel() : -1;
  if (sel < 0 || sel >= (int)m_groups.size()) {
    MessageBox(m_hWnd, kNoType, "", MB_OK);
    return;
  }
  CZaiNamePrnDlg print(this);
  print.m_group = m_groups[sel];
  print.m_trade = m_trade;
  print.m_kind = m_kind;
  if (CListBox* types = List(*this, IDC_LP_TYPES)) {
    int picked[kZaiKindMax] = {};
    const int n = types->GetSelItems(kZaiKindMax, picked);
    // GetSelItems may return a negative count, in which case the loop does not run and the check
    // for empty types below reports it. The index test keeps rows without a record out.
    for (int i = 0; i < n; ++i)
      if (picked[i] >= 0 && picked[i] < (int)m_types.size()) print.m_types.push_back(m_types[picked[i]]);
  }
  if (print.m_types.empty()) {
    MessageBox(m_hWnd, kNoType, "", MB_OK);
    return;
  }
  print.DoModal();
  // The dialog closes however the print dialog ended, even by a cancel there.
  EndDialog(IDOK);
}
