/*
 * Shows one list of estimate entries and hands the chosen one back as a block number with two
 * titles. Opening reads the level count, then fills the list with hierarchical items or with work
 * items and records which of the two it holds. OK branches on that record, so the list must be
 * filled before a choice is taken. The entry vector and the list box are filled in the same order,
 * which lets a list position index the vector directly.
 */
#include "dlg_editswitch.h"

#include "dlgtable.h"
#include "plat/controls.h"
#include "plat/msgbox.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "startparam.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"

namespace {
using plat::DlgItem;
constexpr int L = plat::CTL_LISTBOX, B = plat::CTL_BUTTON;
// The list box carries no LBS_SORT: sorting would break the match between list position and
// m_entries index.
const DlgItem kEditSwitch[] = {
    {L, 11001, nullptr, 6, 6, 122, 116, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {B, 1, "編集へ", 14, 128, 50, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {B, 2, "取消", 70, 128, 50, 16, BS_PUSHBUTTON | WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {171, "編集切り替え", "ＭＳ Ｐゴシック", 9, 134, 151,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, kEditSwitch, plat::CountOf(kEditSwitch)},
};
}  // namespace

void RegisterEditSwitchResources() {
  RegisterDialogTable(kDialogs);
}

CEditSwitchDlg::CEditSwitchDlg(CWnd* parent) : CDialog(171, parent) {
  RegisterEditSwitchResources();
}

std::string CEditSwitchDlg::BasePath() const {
  return std::string((const char*)GetDataDrv(Varo4StartParam.mituKind)) + m_baseName;
}

BOOL CEditSwitchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_levels = GetKaisouIni();
  if (m_mode == 2) {
    SetWindowText("階層項目選択");
    FillKaisouList();
  } else {
    SetWindowText("工事項目選択");
    // With mode 3 and two levels the list falls back to items; m_workItems is then false, so OnOK
    // goes through SelectKaisou.
    if (m_levels == 3) FillAllKoujiList();
    else FillKaisouList();
  }
  return TRUE;
}

void CEditSwitchDlg::FillKaisouList() {
  m_entries = ListKaisouItems(m_hWnd, BasePath().c_str());
  m_workItems = false;
  auto* list = static_cast<CListBox*>(GetDlgItem(11001));
  list->ResetContent();
  for (const EditSwitchEntry& e : m_entries) list->AddString(e.name.c_str());
}

void CEditSwitchDlg::FillAllKoujiList() {
  m_entries = ListAllKoujiItems(m_hWnd, BasePath().c_str());
  m_workItems = true;
  auto* list = static_cast<CListBox*>(GetDlgItem(11001));
  list->ResetContent();
  for (const EditSwitchEntry& e : m_entries) list->AddString(e.name.c_str());
}

void CEditSwitchDlg::OnOK() {
  if (m_workItems ? SelectKouji() : SelectKaisou()) EndDialog(IDOK);
}

// The entry chosen by its place in the list: equal names stay apart.
int CEditSwitchDlg::SelectKaisou() {
  int sel = static_cast<CListBox*>(GetDlgItem(11001))->GetCurSel();
  // GetCurSel gives -1 when nothing is selected, which ends here with the dialog still open.
  if (sel < 0 || sel >= (int)m_entries.size()) {
    ::MessageBox(m_hWnd, "編集項目を選択して下さい。", "確認", MB_OK);
    return 0;
  }
  m_block = m_entries[sel].block;
  // An item is given out without a parent, marked by -1.
  m_parentBlock = -1;
  m_title1 = "全項目";
  m_title2 = m_entries[sel].name;
  return 1;
}

int CEditSwitchDlg::SelectKouji() {
  int sel = static_cast<CListBox*>(GetDlgItem(11001))->GetCurSel();
  if (sel < 0 || sel >= (int)m_entries.size()) {
    ::MessageBox(m_hWnd, "編集項目を選択して下さい。", "確認", MB_OK);
    return 0;
  }
  m_block = m_entries[sel].block;
  m_parentBlock = m_entries[sel].parentBlock;
  m_title1 = m_entries[sel].parentName;
  m_title2 = m_entries[sel].name;
  return 1;
}
