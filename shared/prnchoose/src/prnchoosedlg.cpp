/*
 * Offers the printers of slots 1 to 10 and hands back the slot of the chosen line. OnInitDialog
 * adds a line for each slot that has a name and notes its slot in slots_, ShowChosen copies the
 * selected line into the name text, and OnOK turns the line back into a slot.
 */
#include "prnchoose/prnchoosedlg.h"

#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/gdi.h"
#include "tirnel3/settings_print.h"

CPrnChooseDlg::CPrnChooseDlg(CWnd* parent, UINT dialogId, int listId) : CDialog(dialogId, parent), listId_(listId) {}

// ",,LASER,port" gives "LASER"; a null pointer is treated as empty text.
std::string CPrnChooseDlg::ListName(const char* printerText) {
  const char* device = printerText ? printerText : "";
  while (*device == ',') ++device;
  std::string name = device;
  if (const size_t comma = name.find(','); comma != std::string::npos) name.resize(comma);
  if (name == "(null)") return "";
  plat::PrinterInfo info;
  if (!name.empty() && plat::FindPrinter(name.c_str(), &info)) name = info.device;
  return name;
}

BOOL CPrnChooseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(listId_));
  lines_ = 0;
  if (!list) return TRUE;
  list->ResetContent();
  int shown = -1;
  for (int slot = 1; slot <= 10; ++slot) {
    char text[256] = {};
    GetPrnDrvIni(slot, text, 0);
    const std::string name = ListName(text);
    if (name.empty()) continue;
    list->AddString(name.c_str());
    if (slot == m_PrinterSlot) shown = lines_;
    slots_[lines_++] = slot;
  }
  if (shown < 0 && m_FirstWhenUnlisted && lines_ > 0) shown = 0;
  if (shown >= 0) list->SetCurSel(shown);
  // Selecting from code sends no LBN_SELCHANGE, so the name is shown explicitly.
  ShowChosen();
  return TRUE;
}

void CPrnChooseDlg::ShowChosen() {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(listId_));
  const int sel = list ? list->GetCurSel() : -1;
  CString text;
  if (sel >= 0) list->GetText(sel, text);
  SetDlgItemText(kNameId, text);
}

BOOL CPrnChooseDlg::OnCommand(UINT id, UINT code) {
  if ((int)id == listId_ && code == LBN_SELCHANGE) {
    ShowChosen();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CPrnChooseDlg::OnOK() {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(listId_));
  const int sel = list ? list->GetCurSel() : -1;
  // Without a valid line the dialog stays open and m_PrinterSlot is unchanged.
  if (sel < 0 || sel >= lines_) {
    MessageBox(m_hWnd, "印刷するﾌﾟﾘﾝﾀを選択して下さい。", "確認", MB_OK);
    return;
  }
  m_PrinterSlot = slots_[sel];
  EndDialog(IDOK);
}
