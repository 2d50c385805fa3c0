// 144 "ﾌﾟﾘﾝﾀの選択".
#include <cstring>

#include "plat/controls.h"
#include "plat/msgbox.h"
#include "prndlgs.h"
#include "prnids.h"
#include "tirnel3/settings_print.h"

namespace {
// Lists the printers configured in slots 1 to 10 and lets the user pick one. Each entry carries
// its slot number as item data, because skipped slots make list positions and slots differ. A
// selection change only refreshes the name field; OK turns the entry back into a slot in
// m_PrinterSlot, which on opening also decides the preselected entry.
CListBox* List(CWnd& dlg) { return dynamic_cast<CListBox*>(dlg.GetDlgItem(IDC_PRNSEL_LIST)); }

void ShowSelected(CWnd& dlg) {
  CListBox* list = List(dlg);
  int sel = list ? list->GetCurSel() : -1;
  CString text;
  if (sel >= 0) list->GetText(sel, text);
  dlg.SetDlgItemText(IDC_PRNSEL_NAME, text);
}
}  // namespace

CPrnSelectDlg::CPrnSelectDlg(CWnd* parent) : CDialog(IDD_PRNSELECT, parent) {}

BOOL CPrnSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CListBox* list = List(*this);
  if (!list) return TRUE;
  list->ResetContent();
  for (int slot = 1; slot <= 10; ++slot) {
    char buf[100] = {};
    GetPrnDrvIni(slot, buf, 0);
    // The cut at the first comma comes before the "(null)" test, so "(null),x" is skipped as well.
    if (char* comma = std::strchr(buf, ',')) *comma = 0;
    if (std::strcmp(buf, "(null)") == 0) continue;
    int at = list->AddString(buf);
    // The slot goes with its entry: empty slots are left out of the list.
    list->SetItemData(at, (uintptr_t)slot);
    if (slot == m_PrinterSlot) list->SetCurSel(at);
  }
  ShowSelected(*this);
  return TRUE;
}

BOOL CPrnSelectDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_PRNSEL_LIST && code == LBN_SELCHANGE) {
    ShowSelected(*this);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CPrnSelectDlg::OnOK() {
  CListBox* list = List(*this);
  int sel = list ? list->GetCurSel() : -1;
  // The dialog stays open and m_PrinterSlot keeps its value.
  if (sel < 0) {
    MessageBox(m_hWnd, "印刷するﾌﾟﾘﾝﾀを選択して下さい。", "確認", MB_OK);
    return;
  }
  m_PrinterSlot = (int)list->GetItemData(sel);
  EndDialog(IDOK);
}
