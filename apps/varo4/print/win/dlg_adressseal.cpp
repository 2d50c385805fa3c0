// Address labels: 159 for a sheet of 14 labels, 157 for 12.
#include <string>

#include "fuutoudlgs.h"
#include "fuutouids.h"
#include "plat/controls.h"
#include "plat/window.h"
#include "tirnel3/format.h"
#include "varo4ini.h"

// Edits the address texts, the set of labels ticked on a sheet and the stamp, for two sheet sizes
// that differ only in template, label count and table of check box ids. OnInitDialog copies the
// members into the controls, and OnOK copies them back, so a cancelled dialog leaves m_Texts and
// m_Flags as they were. The stamp is loaded from and saved to the print history by ShowZaichuu and
// ReadZaichuu.
CAdressSealBase::CAdressSealBase(int templateId, int labels, const int* boxes, CWnd* parent)
    : CDialog(templateId, parent), labels_(labels), boxes_(boxes) {
  RegisterFuutouResources();
}
CAdressSealDlg::CAdressSealDlg(CWnd* parent) : CAdressSealBase(IDD_ADRESSSEAL, 14, kSeal14Boxes, parent) {}
CAdressSeal12Dlg::CAdressSeal12Dlg(CWnd* parent) : CAdressSealBase(IDD_ADRESSSEAL12, 12, kSeal12Boxes, parent) {}

BOOL CAdressSealBase::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int i = 0; i < kAtenaTexts; ++i) {
    // Trailing blanks go; a text of any length is shown whole.
    std::string t = m_Texts[i];
    while (!t.empty() && t.back() == ' ') t.pop_back();
    SetDlgItemText(kAtenaEdits[i], t.c_str());
  }
  for (int i = 0; i < labels_; ++i) CheckDlgButton(boxes_[i], m_Flags[i] == 1 ? BST_CHECKED : BST_UNCHECKED);
  ShowZaichuu(*this, IDC_AS_ZAICHUU, &m_Zaichuu);
  // Must follow ShowZaichuu, which sets the tick that decides whether the stamp fields are
  // enabled.
  EnableZaichuu();
  return TRUE;
}

void CAdressSealBase::EnableZaichuu() {
  const BOOL on = IsDlgButtonChecked(IDC_AS_ZAICHUU) == BST_CHECKED;
  for (int id : {(int)IDC_FS_ZCHOICE, (int)IDC_FS_ZTEXT})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

BOOL CAdressSealBase::OnCommand(UINT id, UINT code) {
  // The first half of the box table is the left column: 0 to 6 and 7 to 13 on the sheet of 14, 0
  // to 5 and 6 to 11 on the sheet of 12. The two buttons only tick; they do not clear the other
  // column.
  const int half = labels_ / 2;
  switch (id) {
    case IDC_AS_LEFTALL:
    case IDC_AS_RIGHTALL:
      if (code == BN_CLICKED) {
        const int from = id == IDC_AS_LEFTALL ? 0 : half;
        for (int i = from; i < from + half; ++i) CheckDlgButton(boxes_[i], BST_CHECKED);
      }
      return TRUE;
    case IDC_AS_ZAICHUU:
      if (code == BN_CLICKED) EnableZaichuu();
      return TRUE;
    case IDC_FS_ZCHOICE:
      if (code == CBN_SELCHANGE) {
        auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FS_ZCHOICE));
        char text[32] = {};
        m_Zaichuu.text = GetHistPrnZaichuuText(combo ? combo->GetCurSel() : 0, text);
        SetDlgItemText(IDC_FS_ZTEXT, m_Zaichuu.text.c_str());
      }
      return TRUE;
    case IDC_AT_LOOKUP:
      if (code == BN_CLICKED) RunPostalLookup(*this);
      return TRUE;
    default:
      return CDialog::OnCommand(id, code);
  }
}

void CAdressSealBase::OnOK() {
  for (int i = 0; i < kAtenaTexts; ++i) {
    char buf[512] = {};
    GetDlgItemText(kAtenaEdits[i], buf, sizeof buf);
    m_Texts[i] = buf;
  }
  for (int i = 0; i < labels_; ++i) m_Flags[i] = IsDlgButtonChecked(boxes_[i]) == BST_CHECKED ? 1 : 0;
  // Also writes the stamp to the history, so it belongs on the OK path only.
  ReadZaichuu(*this, IDC_AS_ZAICHUU, &m_Zaichuu);
  EndDialog(IDOK);
}
