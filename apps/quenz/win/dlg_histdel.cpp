/*
 * Shows the input-history lists and the entries of the selected one, and deletes a single entry or
 * the whole history. LoadList turns the selected text into a list number and reads its entries
 * into m_slots; OnDelete then relies on m_list, m_count and the selected row.
 */
#include "dlg_histdel.h"

#include "histlists.h"
#include "plat/controls.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "quenzdlgids.h"
#include "quenzids.h"

CHistDelDlg::CHistDelDlg(CWnd* parent) : CDialog(IDD_HISTDEL, parent) {}

BOOL CHistDelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* lists = dynamic_cast<CListBox*>(GetDlgItem(IDC_HD_LISTS)))
    for (const HistListItem& item : HistListItems()) lists->AddString(item.text.c_str());
  return TRUE;
}

void CHistDelDlg::LoadList() {
  auto* lists = dynamic_cast<CListBox*>(GetDlgItem(IDC_HD_LISTS));
  auto* entries = dynamic_cast<CListBox*>(GetDlgItem(IDC_HD_ENTRIES));
  if (!lists || !entries) return;
  entries->ResetContent();
  const int sel = lists->GetCurSel();
  if (sel < 0) return;
  CString text;
  lists->GetText(sel, text);
  // The number is looked up from the text rather than from the row; a negative one means no list
  // and shows no entries.
  m_list = HistListNumber(text.c_str());
  m_count = m_list < 0 ? 0 : ReadHist(m_list, m_slots);
  for (int i = 0; i < m_count; ++i) entries->AddString(m_slots[i]);
}

void CHistDelDlg::OnDelete() {
  if (IsDlgButtonChecked(IDC_HD_ALL)) {
    if (MessageBox(m_hWnd, "削除してもいいですか？", "確認", MB_YESNO) != IDYES) return;
    if (!DeleteAllHist()) MessageBox(m_hWnd, "履歴ﾌｧｲﾙを削除できませんでした。", "エラー", MB_OK);
    // Deleting everything closes the dialog even after a failure, while deleting one entry keeps
    // it open.
    EndDialog(IDOK);
    return;
  }
  auto* entries = dynamic_cast<CListBox*>(GetDlgItem(IDC_HD_ENTRIES));
  const int sel = entries ? entries->GetCurSel() : -1;
  if (m_list < 0 || m_count <= 0 || sel < 0) return;
  if (MessageBox(m_hWnd, "削除してもいいですか？", "確認", MB_YESNO) != IDYES) return;
  // The row serves as the entry index, since LoadList adds entries in slot order. The reload below
  // is needed because the stored entries may have changed.
  if (DeleteHistEntry(m_list, sel) < 0) MessageBox(m_hWnd, "履歴を書き込めませんでした。", "エラー", MB_OK);
  LoadList();
}

BOOL CHistDelDlg::OnCommand(UINT id, UINT code) {
  if (id == (UINT)IDC_HD_LISTS) {
    if (code == LBN_SELCHANGE) LoadList();
    return TRUE;
  }
  if (id == (UINT)IDC_HD_DELETE) {
    OnDelete();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}
