/*
 * Two small dialogs and the row arithmetic behind the jump. The dialogs copy their fields into the
 * controls when they open, and OnOK copies the controls back before it ends the dialog. The choice
 * and number that CJumpDlg leaves are what JumpTopRow resolves against the sheet.
 */
#include "dlg_aidsmall.h"

#include <cstdio>

#include "gavrin3/rowattr.h"
#include "gavrin3/sheetrec.h"
#include "plat/controls.h"
#include "tirnel3/ime.h"

const int CZaiMergeCondDlg::kBoxIds[7] = {1124, 138, 139, 1036, 1037, 1077, 1078};

BOOL CZaiMergeCondDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < 7; ++i) CheckDlgButton(kBoxIds[i], m_cond[i] == 1);
  return TRUE;
}

void CZaiMergeCondDlg::OnOK() {
  for (int i = 0; i < 7; ++i) m_cond[i] = IsDlgButtonChecked(kBoxIds[i]) ? 1 : 0;
  EndDialog(IDOK);
}

BOOL CJumpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(1014))) {
    spin->SetRange(1, 300);
    spin->SetPos(1);
  }
  SetDlgItemText(108, "1");
  auto* list = static_cast<CComboBox*>(GetDlgItem(1254));
  char text[16];
  for (int i = 1; i <= m_pageMarks; ++i) {
    std::snprintf(text, sizeof text, "%d", i);
    list->AddString(text);
  }
  if (m_pageMarks > 0) list->SetCurSel(0);
  else GetDlgItem(121)->EnableWindow(FALSE);
  CheckRadioButton(120, 122, 120);
  IMEopen(m_hWnd, 0);   // a row number is typed
  // The number box takes the keys at once, its text selected so that typing replaces it.
  GotoDlgCtrl(GetDlgItem(108));
  // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
  // default control.
  return FALSE;
}

void CJumpDlg::OnOK() {
  if (IsDlgButtonChecked(121)) {
    m_choice = 121;
    int sel = static_cast<CComboBox*>(GetDlgItem(1254))->GetCurSel();
    m_number = sel >= 0 ? sel + 1 : 0;
  } else if (IsDlgButtonChecked(122)) {
    m_choice = 122;
    m_number = -1;
  } else {
    m_choice = 120;
    BOOL ok = FALSE;
    int n = (int)GetDlgItemInt(108, &ok, FALSE);
    // Typed rows count from 1, the result from 0: 12 gives 11, and an empty, zero or unreadable
    // entry gives 0.
    m_number = ok && n > 0 ? n - 1 : 0;
  }
  EndDialog(IDOK);
}

int CountPageMarks(const SheetBlock* sheet) {
  int n = 0;
  for (int i = 0; i < kSheetRows; ++i)
    if (sheet->rows[i].reserved5 == 1) ++n;
  return n;
}

int JumpTopRow(const SheetBlock* sheet, int choice, int number, int rowCount) {
  int top = -1;
  if (choice == 120) {
    top = number;
  } else if (choice == 121) {
    int n = 0;
    for (int i = 0; i < kSheetRows && top < 0; ++i)
      if (sheet->rows[i].reserved5 == 1 && ++n == number) top = i;
    if (top < 0) return -1;
  } else {
    top = WhatIsEndOfZairyou(sheet);
  }
  // Row 290 becomes 276 when rowCount is 2 and 284 otherwise; a negative row becomes 0.
  int limit = rowCount == 2 ? 276 : 284;
  if (top > limit) top = limit;
  if (top < 0) top = 0;
  return top;
}
