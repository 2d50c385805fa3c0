/*
 * Runs the restore dialog: the checked radio button is turned into a kind, and the matching Sys
 * function does the work with a context built from the window and m_drive. OnOK therefore stores
 * the drive before any restore starts. m_bRestored records the kinds that succeeded and decides
 * whether undo is offered, while m_ran records the kinds tried and drives the cleanup in
 * OnDestroy. Materials and other masters first go through CRestoreMstSelDlg, where the user picks
 * the archive to read.
 */
#include "dlg_sysrestore.h"

#include "dlg_syssave.h"
#include "plat/controls.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "seams.h"
#include "sysrestore.h"
#include "tirnel3/fileops.h"
#include "tirnel3/format.h"

CSystemRestoreDlg::CSystemRestoreDlg(CWnd* parent) : CDialog(1021, parent) { RegisterSysDialogs(); }

SysContext CSystemRestoreDlg::Context() const { return SysDialogContext(m_hWnd, m_drive); }

BOOL CSystemRestoreDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  InitSysDriveBox(*this);
  CheckRadioButton(IDC_SYS_DATA, IDC_SYS_JISHA, IDC_SYS_DATA);
  for (bool& f : m_bRestored) f = false;
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SYS_UNDO), FALSE);
  return TRUE;
}

BOOL CSystemRestoreDlg::OnCommand(UINT id, UINT code) {
  if (id == (UINT)IDC_SYS_UNDO && code == BN_CLICKED) {
    UndoRestore();
    return TRUE;
  }
  if (id == (UINT)IDC_SYS_DRIVE && code == CBN_SELCHANGE) {
    TakeSysDriveChoice(*this);
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

// The dialog stays open afterwards, so further kinds can be restored or the last one undone.
void CSystemRestoreDlg::OnOK() {
  if (!TakeSysDrive(*this, m_drive)) return;
  if (::MessageBox(m_hWnd, "既存データが上書きされます。", "注意", MB_YESNO | MB_ICONWARNING) != IDYES) return;
  // Both early returns lie above this line, so the buttons cannot stay disabled after a refusal.
  EnableSysButtons(*this, FALSE);
  const int radio = CheckedSysRadio(*this);
  // Stays 0 for the Jisha kind, whose return value is not taken, so that kind never sets a
  // restored flag.
  int result = 0;
  switch (SysKindOf(radio).what) {
    case SysWhat::Data: result = RestoreData(); break;
    case SysWhat::Materials: result = RestoreMaterials(radio); break;
    case SysWhat::Symbols: result = RestoreSymbols(); break;
    case SysWhat::Others: result = RestoreOtherMasters(radio); break;
    case SysWhat::Layouts: result = RestoreLayouts(); break;
    case SysWhat::Jisha: RestoreJishaInfo(); break;
    default: break;
  }
  EnableSysButtons(*this, TRUE);
  // Recorded whatever the result, even when the source picker was cancelled, and once per run, so
  // the same radio can appear twice.
  if (SysKindOf(radio).what != SysWhat::Jisha) m_ran.push_back(radio);
  // The range test keeps the index inside the array and also drops the 0 that CheckedSysRadio
  // gives when nothing is checked. A flag once set survives a later failed run of the same kind.
  if (result == 1 && radio >= IDC_SYS_DATA && radio < IDC_SYS_JISHA) m_bRestored[radio - IDC_SYS_DATA] = true;
  // Has to follow EnableSysButtons, which switches the undo button off but never on again.
  OfferUndo();
}

void CSystemRestoreDlg::OfferUndo() {
  // Offered while a kind restored in this run has its safety copy to go back to.
  bool undoable = false;
  // One undoable kind is enough to enable the button, even if another radio is checked at the
  // moment.
  for (int i = 0; i < IDC_SYS_JISHA - IDC_SYS_DATA; ++i)
    if (m_bRestored[i] && SysHasSafetyCopy(IDC_SYS_DATA + i)) undoable = true;
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SYS_UNDO), undoable ? TRUE : FALSE);
}

void CSystemRestoreDlg::OnDestroy() {
  SysDropSafetyCopies(m_ran);
  m_ran.clear();
  CDialog::OnDestroy();
}

void CSystemRestoreDlg::UndoRestore() {
  const int radio = CheckedSysRadio(*this);
  // The button may be enabled on account of another kind, so the checked radio's own flag is
  // passed along. For example, IDC_SYS_DATA + 2 reads m_bRestored[2].
  const bool restored = radio >= IDC_SYS_DATA && radio < IDC_SYS_JISHA && m_bRestored[radio - IDC_SYS_DATA];
  EnableSysButtons(*this, FALSE);
  SysUndoRestore(Context(), radio, restored);
  EnableSysButtons(*this, TRUE);
  OfferUndo();
}

int CSystemRestoreDlg::RestoreData() {
  // Shift is read here, after the overwrite question has been answered, so it must be held down at
  // that point.
  if (IsShiftKeyDown()) return RestoreDataByYear();
  return SysRestoreData(Context());
}

int CSystemRestoreDlg::RestoreDataByYear() {
  CYearSelDlg years(this);
  // Mode and drive must be set before DoModal, because the year dialog fills its list from them
  // while opening.
  years.m_nMode = 2;
  years.m_drive = m_drive;
  if (years.DoModal() != IDOK) return 0;
  return SysRestoreDataByYear(Context(), years.m_nYear);
}

int CSystemRestoreDlg::RestoreMaterials(int radio) {
  std::string chosen, own;
  if (!SelectRestoreSource(radio, m_drive.c_str(), &chosen, &own)) return 0;
  return SysRestoreMaterials(Context(), radio, chosen);
}

int CSystemRestoreDlg::RestoreOtherMasters(int radio) {
  std::string chosen, own;
  if (!SelectRestoreSource(radio, m_drive.c_str(), &chosen, &own)) return 0;
  return SysRestoreOtherMasters(Context(), radio, chosen);
}

int CSystemRestoreDlg::RestoreSymbols() { return SysRestoreSymbols(Context()); }
int CSystemRestoreDlg::RestoreLayouts() { return SysRestoreLayouts(Context()); }
int CSystemRestoreDlg::RestoreJishaInfo() { return SysRestoreJishaInfo(Context()); }

int CSystemRestoreDlg::CopyFdToWork(const char* drive, const char* stem) {
  // Works on a copy of the context, so the other drive does not change m_drive.
  SysContext c = Context();
  c.drive = drive;
  return SysCopyFdToWork(c, stem);
}

int CSystemRestoreDlg::IsSameFdVolume(const char* drive, const char* volume, const char* ident) {
  return SysIsSameFdVolume(drive, volume, ident);
}

// Passes the radio's own archive label as the suggestion and maps the label picked back to an
// archive name. A label that maps to an empty name counts as no choice.
int CSystemRestoreDlg::SelectRestoreSource(int radio, const char* drive, std::string* chosen, std::string* own) {
  *own = SysArchiveOf(radio);
  CRestoreMstSelDlg dlg(this);
  dlg.m_label = SysLabelOfArchive(*own);
  dlg.m_drive = drive;
  dlg.m_nKind = SysKindOf(radio).what == SysWhat::Others ? 2 : 1;
  if (dlg.DoModal() != IDOK) return 0;
  *chosen = SysArchiveOfLabel(dlg.m_chosen);
  return chosen->empty() ? 0 : 1;
}

void CSystemRestoreDlg::ShowRestoreResult(int result) { SysShowRestoreResult(Context(), result); }

CRestoreMstSelDlg::CRestoreMstSelDlg(CWnd* parent) : CDialog(139, parent) { RegisterSysDialogs(); }

BOOL CRestoreMstSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(1055));
  const std::vector<std::string> labels = SysRestoreSources(m_drive, m_nKind);
  if (list)
    for (const std::string& l : labels) list->AddString(l.c_str());
  if (labels.empty() || !list) {
    ::MessageBox(m_hWnd, "該当するﾄﾞﾗｲﾌﾞに復元するﾌｧｲﾙがありません。", "ｼｽﾃﾑ復元", MB_OK);
    // Ending with IDCANCEL makes SelectRestoreSource return 0, so the restore stops without a
    // source.
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // With no matching label nothing is selected, and OnOK then asks for a choice.
  list->SelectString(-1, m_label.c_str());
  return TRUE;
}

void CRestoreMstSelDlg::OnOK() {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(1055));
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0) {
    ::MessageBox(m_hWnd, "復元するﾌｧｲﾙを選択して下さい。", "ｼｽﾃﾑ復元", MB_OK);
    return;
  }
  CString text;
  list->GetText(sel, text);
  m_chosen = text.c_str();
  EndDialog(IDOK);
}

int RunSystemRestore(CQuenzView*) {
  CSystemRestoreDlg dlg(nullptr);
  return (int)dlg.DoModal();
}
