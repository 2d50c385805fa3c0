/*
 * Edits the printer merge entries in memory. OnInitDialog reads the names and the four code
 * arrays, Fill rebuilds the list from them, a deletion changes the arrays and calls Fill again,
 * and nothing is stored before OnOK.
 */
#include "dlg_prnmerge.h"

#include "plat/controls.h"
#include "quenzdlgids.h"
#include "quenzids.h"

namespace {
const char* CodeText(int code) {
  switch (code) {
    case 2: return "(+)考慮";
    case 3: return "(-)考慮";
    default: return "考慮しない";
  }
}
}  // namespace

CPrnMergeDlg::CPrnMergeDlg(CWnd* parent) : CDialog(IDD_PRNMERGE, parent) {}

std::string CPrnMergeDlg::EntryText(int i) const {
  std::string text = m_names[i];
  for (int k = 0; k < 4; ++k) text += std::string("  ") + CodeText(m_codes[k][i]);
  return text;
}

void CPrnMergeDlg::Fill() {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_PM_LIST));
  if (!list) return;
  list->ResetContent();
  // An emptied entry still gets a blank row, so that a row's number stays the entry's index, which
  // the deletion relies on.
  for (int i = 0; i < m_count; ++i) list->AddString(m_names[i][0] ? EntryText(i).c_str() : "");
}

BOOL CPrnMergeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_count = GetPrnInfoIni(m_names, m_codes[0], m_codes[1], m_codes[2], m_codes[3]);
  Fill();
  return TRUE;
}

BOOL CPrnMergeDlg::OnCommand(UINT id, UINT code) {
  if (id == (UINT)IDC_PM_DELETE) {
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_PM_LIST));
    const int sel = list ? list->GetCurSel() : -1;
    if (sel >= 0 && sel < m_count) {
      // An empty name marks the entry as unused; m_count and the other entries stay where they
      // are.
      m_names[sel][0] = '\0';
      for (auto& codes : m_codes) codes[sel] = 0;
      Fill();
    }
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CPrnMergeDlg::OnOK() {
  SetPrnInfoIni(m_names, m_codes[0], m_codes[1], m_codes[2], m_codes[3]);
  EndDialog(IDOK);
}
