/*
 * Fills the row attribute dialogs from their members and reads the controls back on OK; the sheet
 * and its rows are only read. The material dialog keeps its values in m_v and serves two
 * templates, so many controls are touched only when Tanpyou() is false. The two expense dialogs
 * share rounding and tax, and the target dialog adds two list boxes whose entries carry a child
 * block number in their last three characters. Inputs must be set before DoModal, and results are
 * to be taken on IDOK only, since an OnOK stopped by a failed check may already have changed some
 * members.
 */
#include "dlg_rowattr.h"

#include <cstdio>
#include <cstring>

#include "gavrin3/rowattr.h"
#include "gavrin3/sheetrec.h"
#include "plat/controls.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/smallmst.h"

namespace {
// Any value but 1 selects the "no" button. The two ids must be neighbours, as CheckRadioButton
// clears the range between them.
void SetYesNo(CDialog* d, int yes, int no, int v) { d->CheckRadioButton(yes, no, v == 1 ? yes : no); }
int GetYes(const CDialog* d, int yes) { return d->IsDlgButtonChecked(yes) ? 1 : 0; }
void Spin(CDialog* d, int id, int lo, int hi, int pos) {
  if (auto* s = static_cast<CSpinButtonCtrl*>(d->GetDlgItem(id))) {
    s->SetRange32(lo, hi);
    s->SetPos(pos);
  }
}
}  // namespace

// ---- 114 / 11045 --------------------------------------------------------------------------------

BOOL CZaiAttrDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Starts empty, so a name found here after OK was chosen while this dialog was open.
  m_v.symbolName[0] = 0;
  bool tanp = Tanpyou();
  if (!tanp) {
    char names[HOKYU_MAX][HOKYU_SLOT] = {};
    GetHokyuMst(names, m_trade);
    // The labels are not in id order: names 0 and 1 go to 1020 and 1021, names 2 and 3 to 1018 and
    // 1019.
    const int labels[4] = {1020, 1021, 1018, 1019};
    for (int i = 0; i < 4; ++i) SetDlgItemText(labels[i], names[i]);
  }
  SetYesNo(this, 119, 120, m_v.symbol);
  SetYesNo(this, 115, 116, m_v.horizontal);
  SetYesNo(this, 121, 122, m_v.vertical);
  SetYesNo(this, 124, 125, m_v.tax);
  if (!tanp) {
    SetYesNo(this, 117, 118, m_v.expense);
    // One code holds two choices: 1 to 3 select 1085, 4 to 6 select 1086, and the place within the
    // three selects 1087, 1088 or 1089. Code 5 checks 1086 and 1088; OnOK turns that back into 4 +
    // 1 = 5. Any other code shows 1084 and 1087.
    int r = m_v.qtyRounding;
    CheckRadioButton(1084, 1086, r >= 1 && r <= 3 ? 1085 : r >= 4 && r <= 6 ? 1086 : 1084);
    CheckRadioButton(1087, 1089, (r == 2 || r == 5) ? 1088 : (r == 3 || r == 6) ? 1089 : 1087);
    Spin(this, 1022, 0, 100, m_v.supplyRate);
    SetDlgItemInt(183, m_v.supplyRate);
    const int edits[4] = {1000, 180, 181, 182}, spins[4] = {1014, 1015, 1016, 1017};
    for (int i = 0; i < 4; ++i) {
      Spin(this, spins[i], 0, 200, m_v.percents[i]);
      SetDlgItemInt(edits[i], m_v.percents[i]);
    }
    CheckDlgButton(1103, m_v.supply == 1);
    // The four groups start checked but locked; EnableApplyGroups opens them once 1307 is checked.
    for (int id : {1095, 1096, 1101, 1102}) {
      CheckDlgButton(id, 1);
      GetDlgItem(id)->EnableWindow(FALSE);
    }
  }
  SetDlgItemText(123, m_caption.c_str());
  Spin(this, 1100, 0, 500, m_v.base ? m_v.saleRate : m_v.costRate);
  if (IsZairyou(m_kind)) SetDlgItemText(1094, "ｺﾒﾝﾄにする。");
  else if (m_kind == 47) SetDlgItemText(1094, "材料にする。");
  else GetDlgItem(1094)->EnableWindow(FALSE);
  CheckRadioButton(1097, 1098, m_v.base == 1 ? 1098 : 1097);
  SetDlgItemInt(1099, m_v.base == 1 ? m_v.saleRate : m_v.costRate);
  // Bit 0 allows the cost button and bit 1 the sale button, so a value of 2 leaves only 1098
  // usable.
  GetDlgItem(1097)->EnableWindow((m_priceAvail & 1) != 0);
  GetDlgItem(1098)->EnableWindow((m_priceAvail & 2) != 0);
  IMEopen(m_hWnd, 0);   // only numbers are typed here
  return TRUE;
}

void CZaiAttrDlg::EnableApplyGroups() {
  BOOL on = IsDlgButtonChecked(1307) ? TRUE : FALSE;
  for (int id : {1095, 1096, 1101, 1102}) GetDlgItem(id)->EnableWindow(on);
}

// The symbol's kind in number is not kept. A cancelled choice gives an empty name, which clears
// one chosen earlier.
void CZaiAttrDlg::OnChangeSymbol() {
  char name[260] = {};
  int number = 0;
  SelectSymbol(name, &number, GetCadIni() == 1 ? 1 : 0);
  std::strncpy(m_v.symbolName, name, sizeof m_v.symbolName - 1);
}

BOOL CZaiAttrDlg::OnCommand(UINT id, UINT code) {
  switch (id) {
    // Both rates share edit 1099; choosing a base puts the stored rate of that base into it.
    case 1097:
      SetDlgItemInt(1099, m_v.costRate);
      return TRUE;
    case 1098:
      SetDlgItemInt(1099, m_v.saleRate);
      return TRUE;
    case 1307:
      if (!Tanpyou()) EnableApplyGroups();
      return TRUE;
    case 1079:
      OnChangeSymbol();
      return TRUE;
    default:
      return CDialog::OnCommand(id, code);
  }
}

void CZaiAttrDlg::DoDataExchange(CDataExchange* dx) {
  // OnInitDialog fills the controls itself, so only the saving direction is handled.
  if (!dx->m_bSaveAndValidate) return;
  if (!Tanpyou()) {
    const int edits[4] = {1000, 180, 181, 182};
    for (int i = 0; i < 4; ++i) DDX_Text(dx, edits[i], m_v.percents[i]);
    DDX_Text(dx, 183, m_v.supplyRate);
    DDV_MinMaxInt(dx, m_v.supplyRate, 0, 100);
  }
  int rate = 0;
  DDX_Text(dx, 1099, rate);
  // The rate is kept in one byte of the row.
  DDV_MinMaxInt(dx, rate, 0, 255);
  // Only the rate of the chosen base is replaced; the other one keeps the value it came in with.
  if (IsDlgButtonChecked(1098)) m_v.saleRate = rate;
  else m_v.costRate = rate;
}

void CZaiAttrDlg::OnOK() {
  m_v.symbol = GetYes(this, 119);
  m_v.horizontal = GetYes(this, 115);
  m_v.vertical = GetYes(this, 121);
  m_v.tax = GetYes(this, 124);
  bool tanp = Tanpyou();
  if (!tanp) m_v.expense = GetYes(this, 117);
  if (!UpdateData(TRUE)) return;
  if (!tanp) {
    // DoDataExchange reads these four without a range check, so the 0 to 200 limit is kept here.
    for (int p : m_v.percents)
      if (p < 0 || p > 200) {
        MessageBox(m_hWnd, "同上設定率が正しくありません。", "確認", MB_OK);
        return;
      }
    int dir = IsDlgButtonChecked(1088) ? 1 : IsDlgButtonChecked(1089) ? 2 : 0;
    m_v.qtyRounding = IsDlgButtonChecked(1085) ? 1 + dir : IsDlgButtonChecked(1086) ? 4 + dir : 0;
    m_v.applyAll = IsDlgButtonChecked(1307) ? 1 : 0;
    const int groups[4] = {1095, 1096, 1101, 1102};
    // With applyAll off the groups count as all selected, whatever their boxes show.
    for (int i = 0; i < 4; ++i) m_v.groups[i] = m_v.applyAll ? (IsDlgButtonChecked(groups[i]) ? 1 : 0) : 1;
    m_v.supply = IsDlgButtonChecked(1103) ? 1 : 0;
  }
  m_v.convert = IsDlgButtonChecked(1094) ? 1 : 0;
  m_v.base = IsDlgButtonChecked(1098) ? 1 : 0;
  EndDialog(IDOK);
}

// ---- 161 ----------------------------------------------------------------------------------------

BOOL CKeihiAttrDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A rounding outside 0 to 4 is shown as 0, and OK then stores the button that is checked.
  int r = m_rounding >= 0 && m_rounding <= 4 ? m_rounding : 0;
  CheckRadioButton(8105, 8109, 8105 + r);
  CheckDlgButton(1035, m_tax == 1);
  return TRUE;
}

void CKeihiAttrDlg::OnOK() {
  for (int i = 0; i < 5; ++i)
    if (IsDlgButtonChecked(8105 + i)) m_rounding = i;
  m_tax = IsDlgButtonChecked(1035) ? 1 : 0;
  EndDialog(IDOK);
}

// ---- 21003 --------------------------------------------------------------------------------------

namespace {
CListBox* Box(const CWnd* d, int id) { return static_cast<CListBox*>(d->GetDlgItem(id)); }
// The block number travels in the visible text: child slot 7 ends the entry with a tab and "007".
// EntryBlock reads it back, so the two formats must change together.
std::string ItemEntry(const SheetRow& r) {
  char text[96];
  std::snprintf(text, sizeof text, "%s\t%03d", r.name, r.childSlot);
  return text;
}
// Reads the last three characters, "007" giving 7; an entry shorter than that gives -1.
int EntryBlock(const std::string& e) { return e.size() >= 3 ? std::atoi(e.c_str() + e.size() - 3) : -1; }
}  // namespace

BOOL CKeihiTargetDlg::OnInitDialog() {
  // The base class sets the rounding and tax controls, which this template shares.
  CKeihiAttrDlg::OnInitDialog();
  int tab = 200;
  Box(this, 1005)->SetTabStops(1, &tab);
  Box(this, 1007)->SetTabStops(1, &tab);
  FillItemRows();
  GetDlgItem(153)->EnableWindow(FALSE);
  // Subtype 5 means all items: the lists are locked and the target list is left empty. Subtype 8
  // loads the row's own targets.
  if (m_subtype == 5) {
    CheckDlgButton(155, 1);
    GetDlgItem(1005)->EnableWindow(FALSE);
    GetDlgItem(1007)->EnableWindow(FALSE);
  } else {
    FillTargets();
  }
  return TRUE;
}

void CKeihiTargetDlg::FillItemRows() {
  for (int i = 0; i < kSheetRows; ++i)
    if (IsKoumoku(m_sheet->rows[i].kind)) Box(this, 1007)->AddString(ItemEntry(m_sheet->rows[i]).c_str());
}

void CKeihiTargetDlg::FillTargets() {
  // The targets are 100 single bytes at offset 284 of the row, each a child block. 255 marks an
  // unused place and is skipped, so later places still count.
  const unsigned char* t = reinterpret_cast<const unsigned char*>(m_row) + 284;
  for (int k = 0; k < 100; ++k) {
    if (t[k] == 255) continue;
    for (int i = 0; i < kSheetRows; ++i) {
      const SheetRow& r = m_sheet->rows[i];
      if (IsKoumoku(r.kind) && r.childSlot == t[k]) {
        Box(this, 1005)->AddString(ItemEntry(r).c_str());
        // The first item row with this block ends the search, so a target is listed once. A target
        // without an item row is not listed, and OnOK will not return it.
        break;
      }
    }
  }
}

void CKeihiTargetDlg::OnAddTarget() {
  CListBox* all = Box(this, 1007);
  CListBox* targets = Box(this, 1005);
  int i = all->GetCurSel();
  if (i < 0) return;
  CString t;
  all->GetText(i, t);
  std::string e = (const char*)t;
  int block = EntryBlock(e);
  for (int k = 0; k < targets->GetCount(); ++k) {
    CString o;
    targets->GetText(k, o);
    // Duplicates are found by block number, so two items with the same name can both be targets.
    if (EntryBlock((const char*)o) == block) {
      MessageBox(m_hWnd, "既に登録済みです。", "確認", MB_OK);
      return;
    }
  }
  // The row holds 100 targets.
  if (targets->GetCount() >= 100) return;
  targets->AddString(e.c_str());
}

void CKeihiTargetDlg::OnRemoveTarget() {
  CListBox* targets = Box(this, 1005);
  int i = targets->GetCurSel();
  if (i >= 0) targets->DeleteString(i);
  // The deletion takes the selection with it, so the remove button waits for a new one.
  GetDlgItem(153)->EnableWindow(FALSE);
}

BOOL CKeihiTargetDlg::OnCommand(UINT id, UINT code) {
  switch (id) {
    case 1007:
      // Selecting an item adds it at once; there is no separate add button in this handler.
      if (code == LBN_SELCHANGE) OnAddTarget();
      return TRUE;
    case 1005:
      if (code == LBN_SELCHANGE) GetDlgItem(153)->EnableWindow(TRUE);
      return TRUE;
    case 153:
      OnRemoveTarget();
      return TRUE;
    case 155: {
      BOOL on = IsDlgButtonChecked(155) ? FALSE : TRUE;
      GetDlgItem(1005)->EnableWindow(on);
      GetDlgItem(1007)->EnableWindow(on);
      return TRUE;
    }
    default:
      return CKeihiAttrDlg::OnCommand(id, code);
  }
}

void CKeihiTargetDlg::OnOK() {
  // CKeihiAttrDlg::OnOK also ends the dialog, so its readings are repeated here and EndDialog
  // comes after the targets are collected.
  for (int i = 0; i < 5; ++i)
    if (IsDlgButtonChecked(8105 + i)) m_rounding = i;
  m_tax = IsDlgButtonChecked(1035) ? 1 : 0;
  // Emptied for both subtypes: with 5 the caller gets no list.
  m_targets.clear();
  if (IsDlgButtonChecked(155)) {
    m_subtype = 5;
  } else {
    m_subtype = 8;
    CListBox* targets = Box(this, 1005);
    for (int k = 0; k < targets->GetCount() && k < 100; ++k) {
      CString o;
      targets->GetText(k, o);
      m_targets.push_back(EntryBlock((const char*)o));
    }
  }
  EndDialog(IDOK);
}

// ---- 11047 --------------------------------------------------------------------------------------

BOOL CTaxAttrDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(8105, 8106, m_tax == 1 ? 8105 : 8106);
  return TRUE;
}

void CTaxAttrDlg::OnOK() {
  // Any m_tax other than 1 was shown as 8106, so it comes back as 0.
  m_tax = IsDlgButtonChecked(8105) ? 1 : 0;
  EndDialog(IDOK);
}
