/*
 * Edits a colour table through a property page with seven rows of seven swatch buttons. Entry 0
 * switches between mono and colour, and entries 1 to 7 hold one code per row. Clicks write
 * straight into the table behind m_pTable, not first on OK.
 */
#include "dlg_color.h"

#include "plat/controls.h"
#include "quenzdlgids.h"
#include "quenzids.h"

CColorPage::CColorPage(const char* caption, CWnd* parent) : CPropertySheet(caption, parent) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW;
  AddPage(&m_page);
}

CColorPage1::CColorPage1() : CPropertyPage(IDD_COLOR_SHEET) {}

// Codes 2 to 7 count up from IDB_SWATCH_GREEN, so those bitmap ids must stay consecutive. Any
// other code except 1 gets the swatch of 7.
int CColorPage1::SwatchOf(int code) {
  if (code == 1) return IDB_SWATCH_RED;
  if (code >= 2 && code <= 7) return IDB_SWATCH_GREEN + code - 2;
  return IDB_SWATCH_GREEN + 5;
}

void CColorPage1::ShowRow(int row) {
  m_shown[row] = SwatchOf(m_pTable[row + 1]);
  if (auto* pic = dynamic_cast<CStatic*>(GetDlgItem(ColorIndicatorId(row)))) pic->SetBitmapResource(m_shown[row]);
}

BOOL CColorPage1::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (int row = 0; row < 7; ++row) {
    const int first = IDC_COL_FIRST + 7 * row;
    for (int k = 1; k <= 7; ++k)
      if (auto* b = dynamic_cast<CButton*>(GetDlgItem(first + k - 1))) b->SetBitmapResource(SwatchOf(k));
    // A code outside 1-7 leaves the row without a checked button; its indicator is black.
    const int code = m_pTable ? m_pTable[row + 1] : 7;
    if (code >= 1 && code <= 7) CheckRadioButton(first, first + 6, first + code - 1);
    if (m_pTable) ShowRow(row);
  }
  CheckRadioButton(IDC_COL_MONO, IDC_COL_COLOR, m_pTable && m_pTable[0] != 0 ? IDC_COL_COLOR : IDC_COL_MONO);
  return TRUE;
}

// Button IDC_COL_FIRST + 16 is row 16 / 7 = 2 with code 16 % 7 + 1 = 3, stored in entry 3.
BOOL CColorPage1::OnCommand(UINT id, UINT code) {
  if (m_pTable && (int)id >= IDC_COL_FIRST && (int)id < IDC_COL_FIRST + 49) {
    const int row = ((int)id - IDC_COL_FIRST) / 7;
    m_pTable[row + 1] = ((int)id - IDC_COL_FIRST) % 7 + 1;
    ShowRow(row);
    return TRUE;
  }
  if (m_pTable && (id == (UINT)IDC_COL_MONO || id == (UINT)IDC_COL_COLOR)) {
    m_pTable[0] = id == (UINT)IDC_COL_COLOR ? 1 : 0;
    return TRUE;
  }
  return CPropertyPage::OnCommand(id, code);
}
