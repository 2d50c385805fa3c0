/*
 * Lets the user choose one backup to restore: a dated list entry, the whole data archive or the
 * materials of one radio button. OnCommand keeps these three kinds of choice exclusive, and OnOK
 * turns the remaining one into a restore call. The backup place is looked up once at opening and
 * used for the list and the restores.
 */
#include "dlg_bkrestore.h"

#include "dlg_syssave.h"
#include "plat/controls.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "seams.h"
#include "tirnel3/settings_general.h"

namespace {
constexpr int kList = 1193, kAll = 202, kFirstTrade = 11247, kLastTrade = 11250;
}

CBackupRestoreDlg::CBackupRestoreDlg(CWnd* parent) : CDialog(1022, parent) { RegisterSysDialogs(); }

BOOL CBackupRestoreDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_place = SysBackupPlace();
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList)))
    for (const std::string& e : SysBackupEntries(m_place.data)) list->AddString(e.c_str());
  return TRUE;
}

// Choosing in one control clears the other two kinds. OnOK depends on this, since it tests list,
// whole archive and radio in that order and takes the first it finds.
BOOL CBackupRestoreDlg::OnCommand(UINT id, UINT code) {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList));
  if (id >= (UINT)kFirstTrade && id <= (UINT)kLastTrade && code == BN_CLICKED) {
    if (list) list->SetCurSel(-1);
    CheckDlgButton(kAll, 0);
  } else if (id == (UINT)kAll && code == BN_CLICKED) {
    if (list) list->SetCurSel(-1);
    for (int r = kFirstTrade; r <= kLastTrade; ++r) CheckDlgButton(r, 0);
  } else if (id == (UINT)kList && code == LBN_SELCHANGE) {
    CheckDlgButton(kAll, 0);
    for (int r = kFirstTrade; r <= kLastTrade; ++r) CheckDlgButton(r, 0);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CBackupRestoreDlg::OnOK() {
  // Without a recorded backup date there is nothing to restore, so the dialog closes as cancelled.
  if (GetBackupDateIni() == 0) {
    ::MessageBox(m_hWnd, "復元ﾌｧｲﾙはありません。", "確認", MB_OK);
    EndDialog(IDCANCEL);
    return;
  }
  if (::MessageBox(m_hWnd, "今のデータは削除されます。", "注意", MB_YESNO | MB_ICONWARNING) != IDYES) {
    EndDialog(IDCANCEL);
    return;
  }
  // The buttons stay disabled while the restore runs. With nothing chosen they are enabled again
  // and the dialog stays open.
  EnableSysButtons(*this, FALSE);
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList));
  const int sel = list ? list->GetCurSel() : -1;
  int radio = 0;
  for (int r = kFirstTrade; r <= kLastTrade; ++r)
    if (IsDlgButtonChecked(r)) radio = r;
  if (sel >= 0) {
    RestoreBackupData(sel);
  } else if (IsDlgButtonChecked(kAll)) {
    RestoreBackupData(-1);
  } else if (radio) {
    RestoreBackupMaterials(radio);
  } else {
    ::MessageBox(m_hWnd, "復元するﾃﾞｰﾀを選択して下さい。", "確認", MB_OK);
    EnableSysButtons(*this, TRUE);
    return;
  }
  EnableSysButtons(*this, TRUE);
  EndDialog(IDOK);
}

// An entry's text is translated into its archive name; if that comes back empty, nothing is
// restored.
void CBackupRestoreDlg::RestoreBackupData(int index) {
  std::string archive = "data1.lzh";
  if (index >= 0) {
    CString entry;
    if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList))) list->GetText(index, entry);
    archive = SysBackupArchiveOfEntry(entry.c_str());
    if (archive.empty()) return;
  }
  SysRestoreBackupData(SysDialogContext(m_hWnd, ""), m_place, archive);
}

void CBackupRestoreDlg::RestoreBackupMaterials(int radio) {
  // Radio ids 11247 to 11250 become the numbers 1 to 4.
  SysRestoreBackupMaterials(SysDialogContext(m_hWnd, ""), m_place, radio - kFirstTrade + 1);
}

int RunBackupRestore(CQuenzView*) {
  CBackupRestoreDlg dlg(nullptr);
  return (int)dlg.DoModal();
}
