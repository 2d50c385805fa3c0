/*
 * Holds the save dialog, the year picker, and the drive box, radio and button helpers that the
 * restore dialog shares. OnOK stores the chosen drive in m_drive, checks the disk with IsFd1000K,
 * and then calls the Sys saver for the checked radio's kind with a context from SysDialogContext.
 * The data savers also get m_dFreeBytes, which UpdateFreeSize measures when the dialog opens and
 * when another drive is chosen, not at the moment of saving.
 */
#include "dlg_syssave.h"

#include <cstdlib>

#include "nolvik3/nolvik3.h"
#include "plat/controls.h"
#include "plat/crt.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "gaibuids.h"
#include "progressbox/longwork.h"
#include "seams.h"
#include "sysrestore.h"
#include "syssave.h"
#include "tirnel3/fileops.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_general.h"

// Relies on the radio ids running without a gap from IDC_SYS_DATA to IDC_SYS_JISHA.
int CheckedSysRadio(CWnd& dlg) {
  for (int id = IDC_SYS_DATA; id <= IDC_SYS_JISHA; ++id)
    if (dlg.IsDlgButtonChecked(id)) return id;
  return 0;
}

std::string FdDriveEntry() {
  // Zeroed first, so an empty setting leaves fd[0] at 0 and drive A is taken.
  char fd[64] = {};
  GetFDIni(fd);
  const char letter = fd[0] ? fd[0] : 'A';
  // Capitals are folded to match the drive list's spelling: 'B' gives "[-b-]". Callers count on
  // the letter being at index 2.
  return crt_format("[-%c-]", letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter);
}

void InitSysDriveBox(CWnd& dlg) {
  if (auto* box = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_SYS_DRIVE))) {
    box->Dir(DDL_DRIVES | DDL_EXCLUSIVE, "*.*");
    // The setting's drive in the spelling of the box's own list ("[-a-]"), chosen there
    // when the list has it: the text reads the same before and after a choice.
    const std::string entry = FdDriveEntry();
    const int at = box->FindStringExact(-1, entry.c_str());
    if (at >= 0) box->SetCurSel(at);
    else box->SetWindowText(entry.c_str());
  }
}

// While CBN_SELCHANGE is handled, the edit part still shows the old text, so the new entry is
// fetched from the list and written there.
void TakeSysDriveChoice(CWnd& dlg) {
  auto* box = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_SYS_DRIVE));
  const int sel = box ? box->GetCurSel() : -1;
  if (sel < 0) return;
  CString entry;
  box->GetLBText(sel, entry);
  box->SetWindowText(entry.c_str());
}

// Overwrites drive even on failure, leaving it empty then.
bool TakeSysDrive(CWnd& dlg, std::string& drive) {
  char text[8] = {};
  MyDlgDirSelectComboBox(dlg.m_hWnd, text, IDC_SYS_DRIVE);
  drive = text;
  if (!drive.empty()) return true;
  SysDialogContext(dlg.m_hWnd, drive).Ask("FDのドライブがセットされていません。", nullptr, MB_OK);
  return false;
}

void EnableSysButtons(CWnd& dlg, BOOL enable) {
  ::EnableWindow(::GetDlgItem(dlg.m_hWnd, IDOK), enable);
  ::EnableWindow(::GetDlgItem(dlg.m_hWnd, IDCANCEL), enable);
  if (!enable)
    if (HWND undo = ::GetDlgItem(dlg.m_hWnd, IDC_SYS_UNDO)) ::EnableWindow(undo, FALSE);
}

// The beginWork callback keeps the bare window handle, so the context must not be used after its
// dialog is gone.
SysContext SysDialogContext(HWND dlg, const std::string& drive) {
  SysContext c;
  c.owner = dlg;
  c.drive = drive;
  // The work shows the wait cursor and, within its first second, the program's progress box.
  c.beginWork = [dlg](const char* what) -> std::unique_ptr<WorkProgress> {
    RegisterGaibuDialogs();
    return std::make_unique<CLongWork>(CWnd::FromHandle(dlg),
                                       CLongWork::Box{IDD_GAIBU_PROGRESS, IDC_PROGRESS_TEXT, IDC_PROGRESS_BAR}, what, true);
  };
  return c;
}

CSystemSaveDlg::CSystemSaveDlg(CWnd* parent) : CDialog(128, parent) { RegisterSysDialogs(); }

SysContext CSystemSaveDlg::Context() const { return SysDialogContext(m_hWnd, m_drive); }

BOOL CSystemSaveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Must come before UpdateFreeSize, which takes the drive from the box's text.
  InitSysDriveBox(*this);
  CheckRadioButton(IDC_SYS_DATA, IDC_SYS_JISHA, IDC_SYS_DATA);
  UpdateFreeSize();
  return TRUE;
}

void CSystemSaveDlg::UpdateFreeSize() {
  CString text;
  GetDlgItemText(IDC_SYS_DRIVE, text);
  const std::string t = text.c_str();
  int percent = 0;
  // Cleared first so that a drive that cannot be measured does not keep the previous drive's size.
  m_dFreeBytes = 0;
  if (t.size() >= 3) {
    // The letter is the third character of the entry: "[-a-]" gives "a:\\". A shorter text skips
    // the measurement, leaving percent at 0 and bringing up the message below.
    const std::string root = std::string(1, t[2]) + ":\\";
    SysFreeSize(root.c_str(), &m_dFreeBytes, &percent);
  }
  SetDlgItemInt(IDC_SYS_FREE, (UINT)percent, TRUE);
  if (percent == 0) ::MessageBox(m_hWnd, "DISK容量がないか、FDがセットされていません。", "ｴﾗｰ", MB_OK);
}

BOOL CSystemSaveDlg::OnCommand(UINT id, UINT code) {
  if (id == (UINT)IDC_SYS_DRIVE && code == CBN_SELCHANGE) {
    // The box's text has to be updated first, because UpdateFreeSize reads the text and not the
    // selection.
    TakeSysDriveChoice(*this);
    UpdateFreeSize();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CSystemSaveDlg::OnOK() {
  if (!TakeSysDrive(*this, m_drive)) return;
  EnableSysButtons(*this, FALSE);
  // Any answer other than 1 skips the save, but the buttons are still enabled again below. The
  // dialog stays open in either case, so several kinds can be saved in turn.
  if (IsFd1000K(m_hWnd, m_drive.c_str()) == 1) {
    const int radio = CheckedSysRadio(*this);
    switch (SysKindOf(radio).what) {
      case SysWhat::Data: SaveData(); break;
      case SysWhat::Materials: SaveMaterials(radio); break;
      case SysWhat::Symbols: SaveSymbols(); break;
      case SysWhat::Others: SaveOtherMasters(radio); break;
      case SysWhat::Layouts: SaveLayouts(); break;
      case SysWhat::Jisha: SaveJishaInfo(); break;
      default: break;
    }
  }
  EnableSysButtons(*this, TRUE);
}

void CSystemSaveDlg::SaveData() {
  // Holding Shift while OK is handled switches to the save by year.
  if (IsShiftKeyDown()) {
    SaveDataByYear();
    return;
  }
  SysSaveData(Context(), m_dFreeBytes);
}

void CSystemSaveDlg::SaveDataByYear() {
  CYearSelDlg years(this);
  years.m_nMode = 1;
  if (years.DoModal() != IDOK) return;
  SysSaveDataByYear(Context(), years.m_nYear, m_dFreeBytes);
}

void CSystemSaveDlg::SaveMaterials(int radio) { SysSaveMaterials(Context(), radio); }
void CSystemSaveDlg::SaveOtherMasters(int radio) { SysSaveOtherMasters(Context(), radio); }
void CSystemSaveDlg::SaveSymbols() { SysSaveSymbols(Context()); }
void CSystemSaveDlg::SaveLayouts() { SysSaveLayouts(Context()); }
void CSystemSaveDlg::SaveJishaInfo() { SysSaveJishaInfo(Context()); }

BOOL CSystemSaveDlg::CopyWorkToFd(const char* drive, const char* stem) {
  // Changes the drive in a copy of the context, while the free space passed is still that of the
  // drive last measured in the dialog.
  SysContext c = Context();
  c.drive = drive;
  return SysCopyWorkToFd(c, stem, m_dFreeBytes);
}

void CSystemSaveDlg::ShowSaveResult(int result) { SysShowSaveResult(Context(), result); }

CYearSelDlg::CYearSelDlg(CWnd* parent) : CDialog(156, parent) { RegisterSysDialogs(); }

BOOL CYearSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(1055));
  if (!list) return TRUE;
  if (m_nMode == 2) {
    for (const std::string& y : SysYearsOnDisk(m_drive)) list->AddString(y.c_str());
  } else {
    // Offers a fixed span of 100 years, 1997 to 2096, independent of what data exists.
    for (int y = 1997; y <= 2096; ++y) list->AddString(SysYearEntry(y).c_str());
  }
  return TRUE;
}

void CYearSelDlg::OnOK() {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(1055));
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0) {
    ::MessageBox(m_hWnd, "保管/復元する年度を選択して下さい。", "ｼｽﾃﾑ保管", MB_OK);
    return;
  }
  CString text;
  list->GetText(sel, text);
  // Each entry must begin with its four-digit year: one starting with "2004" gives 2004, and
  // whatever follows is ignored.
  m_nYear = std::atoi(std::string(text.c_str()).substr(0, 4).c_str());
  EndDialog(IDOK);
}

int RunSystemSave(CQuenzView*) {
  CSystemSaveDlg dlg(nullptr);
  return (int)dlg.DoModal();
}
