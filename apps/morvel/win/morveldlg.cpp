#include <cctype>
#include <string>

#include "convver2.h"
#include "convver345.h"
#include "convver6.h"
#include "folderref/currentfolder.h"
#include "morvelids.h"
#include "morvelini.h"
#include "morvelwin.h"
#include "plat/app.h"
#include "plat/controls.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/window.h"
#include "progressbox/longwork.h"

namespace {

CListBox* ListOf(CWnd* dlg, int id) { return static_cast<CListBox*>(dlg->GetDlgItem(id)); }

std::string CurrentFolder() { return CurrentFolderWhole(); }

// The selected entry of a list; false when none is selected.
bool SelectedText(CWnd* dlg, int id, std::string* text) {
  CListBox* list = ListOf(dlg, id);
  if (list->GetCurSel() < 0) return false;
  CString t;
  list->GetText(list->GetCurSel(), t);
  *text = t.c_str();
  return true;
}

std::string ItemText(CWnd* dlg, int id) {
  CWnd* item = dlg->GetDlgItem(id);
  if (!item) return "";
  CString text;
  item->GetWindowText(text);
  return text.c_str();
}

}  // namespace

CMorvelDlg::CMorvelDlg(CWnd* parent) : CDialog(IDD_MORVEL_DIALOG, parent) { RegisterMorvelResources(); }

BOOL CMorvelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_startDrive = _getdrive();
  m_startFolder = CurrentFolder();
  const MorvelNames names = ReadMorvelIni(JoinFolder(m_startFolder, ""));
  SetDlgItemText(IDC_MV_OPENING, MorvelOpeningText(names).c_str());
  const int radios[6] = {IDC_MV_VER1, IDC_MV_VER2, IDC_MV_VER3, IDC_MV_VER4, IDC_MV_VER5, IDC_MV_VER6};
  for (int i = 0; i < 6; ++i) SetDlgItemText(radios[i], names.to[i].c_str());
  SetWindowText(MorvelTitle(names).c_str());
  CheckRadioButton(IDC_MV_VER1, IDC_MV_VER6, IDC_MV_VER6);
  // Version 1 has no converter; the number label is not for the user.
  for (int id : {IDC_MV_VER1, IDC_MV_SERIAL})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  // Only drives: a file entry of the root folder would read as a drive letter.
  char root[] = "\\";
  DlgDirList(root, IDC_MV_DRIVES, 0, DDL_DRIVES | DDL_EXCLUSIVE);
  _chdir("\\");
  SetDlgItemText(IDC_MV_DRIVE, "");
  SetDlgItemText(IDC_MV_FOLDER, "");
  FillFolderList();
  return TRUE;
}

void CMorvelDlg::FillFolderList() {
  CListBox* list = ListOf(this, IDC_MV_FOLDERS);
  list->ResetContent();
  list->AddString("..");
  for (const plat::FileInfo& f : plat::ListFiles("*.*"))
    if (f.isDir) list->AddString(f.name.c_str());
}

BOOL CMorvelDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_MV_DRIVES && code == LBN_SELCHANGE) {
    OnSelchangeDriveList();
    return TRUE;
  }
  if (id == IDC_MV_FOLDERS && code == LBN_DBLCLK) {
    OnDblclkFolderList();
    return TRUE;
  }
  if (id == IDC_MV_FOLDERS && code == LBN_SELCHANGE) {
    OnSelchangeFolderList();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CMorvelDlg::OnSelchangeDriveList() {
  std::string entry;
  if (!SelectedText(this, IDC_MV_DRIVES, &entry) || entry.size() < 3) return;
  const char letter = entry[2];
  SetDlgItemText(IDC_MV_DRIVE, (std::string(1, letter) + ":").c_str());
  SetDlgItemText(IDC_MV_FOLDER, "");
  _chdrive(std::toupper((unsigned char)letter) - 'A' + 1);
  FillFolderList();
}

void CMorvelDlg::OnDblclkFolderList() {
  std::string name;
  if (!SelectedText(this, IDC_MV_FOLDERS, &name)) return;
  _chdir(name.c_str());
  FillFolderList();
}

// A folder picked is on the current drive: the drive box says which, also where the user
// never picked a drive.
void CMorvelDlg::OnSelchangeFolderList() {
  std::string name;
  if (!SelectedText(this, IDC_MV_FOLDERS, &name)) return;
  SetDlgItemText(IDC_MV_FOLDER, name.c_str());
  ShowDrive(_getdrive());
}

void CMorvelDlg::ShowStartDrive() { ShowDrive(m_startDrive); }

// The drive box and the drive list on a drive (1 = A:), the letter as the list shows it.
void CMorvelDlg::ShowDrive(int drive) {
  CListBox* drives = ListOf(this, IDC_MV_DRIVES);
  const char letter = (char)('a' + drive - 1);
  for (int i = 0; i < drives->GetCount(); ++i) {
    CString entry;
    drives->GetText(i, entry);
    const std::string e = entry.c_str();
    if (e.size() >= 3 && std::tolower((unsigned char)e[2]) == letter) {
      drives->SetCurSel(i);
      SetDlgItemText(IDC_MV_DRIVE, (std::string(1, e[2]) + ":").c_str());
      return;
    }
  }
  drives->SetCurSel(-1);
  SetDlgItemText(IDC_MV_DRIVE, (std::string(1, (char)std::toupper((unsigned char)letter)) + ":").c_str());
}

void CMorvelDlg::PutBackStart() {
  _chdrive(m_startDrive);
  _chdir(m_startFolder.c_str());
}

void CMorvelDlg::OnOK() {
  if (ListOf(this, IDC_MV_FOLDERS)->GetCurSel() < 0) {
    MessageBox(m_hWnd, "フォルダを指定して下さい。", "確認", MB_OK);
    return;
  }
  m_sourceFolder = ChosenSourceFolder(CurrentFolder(), ItemText(this, IDC_MV_FOLDER));
  PutBackStart();
  if (RunConverter() != 1) {
    // The start folder is current again: the drive box and the lists show it, so that the
    // user navigates from where they say, and the status line no longer tells of the run.
    ShowStartDrive();
    SetDlgItemText(IDC_MV_FOLDER, "");
    SetDlgItemText(IDC_MV_STATUS, "");
    FillFolderList();
    return;
  }
  // The status line tells of the end too, not of the run's last step.
  char text[160] = "変換が終了しました。";
  if (m_failures != 0)
    std::snprintf(text, sizeof text, "変換が終了しましたが、変換できなかったファイルがあります。(%d件)", m_failures);
  ShowStatus(text);
  MessageBox(m_hWnd, text, "確認", MB_OK);
  EndDialog(IDOK);
}

int CMorvelDlg::RunConverter() {
  m_failures = 0;
  const std::string target = JoinFolder(m_startFolder, "");
  const int checked = GetCheckedRadioButton(IDC_MV_VER1, IDC_MV_VER6);
  int result = 0;
  if (checked == IDC_MV_VER2 || checked == IDC_MV_VER3 || checked == IDC_MV_VER4 || checked == IDC_MV_VER5 ||
      checked == IDC_MV_VER6) {
    // The run is long work: its progress box from its first second, the only window that takes
    // input while it runs, and its 中止 stops it with the target as it was.
    CLongWork work(this, CLongWork::Box{IDD_MORVEL_PROGRESS, IDC_MV_PROGRESS_TEXT, IDC_MV_PROGRESS_BAR},
                   "データを変換しています。", true);
    const ConvStatus show([this](const std::string& text) { ShowStatus(text); }, &work);
    ConvReport report;
    do {
      report = ConvReport();
      if (checked == IDC_MV_VER6)
        result = ConvertVer6(m_hWnd, show, target, m_sourceFolder, &report);
      else if (checked == IDC_MV_VER5)
        result = ConvertVer5(m_hWnd, show, target, m_sourceFolder, &report);
      else if (checked == IDC_MV_VER4)
        result = ConvertVer4(m_hWnd, show, target, m_sourceFolder, &report);
      else if (checked == IDC_MV_VER3)
        result = ConvertVer3(m_hWnd, show, target, m_sourceFolder, &report);
      else
        result = ConvertVer2(m_hWnd, show, target, m_sourceFolder, &report);
    } while (result == kConvAgain);
    if (result == 1 && (!report.failures.empty() || !report.notes.empty())) {
      m_failures = (int)report.failures.size();
      WriteConvLog(target + "morvel.log", report);
    } else if (result == 1) {
      // Nothing to note: a log of an earlier run would tell of files this run converted.
      DeleteFile((target + "morvel.log").c_str());
    } else if (result != 1 && !report.stopped.empty() && !report.stoppedByUser) {
      // The data stayed as it was; the log says why, and what the run had passed over.
      WriteConvLog(target + "morvel.log", report);
    }
  }
  PutBackStart();
  return result;
}

void CMorvelDlg::ShowStatus(const std::string& text) {
  CWnd* status = GetDlgItem(IDC_MV_STATUS);
  if (!status) return;
  status->SetWindowText(text.c_str());
  // The run keeps the message loop waiting: the line is repainted, background and all, now.
  ::InvalidateRect(status->m_hWnd, nullptr, TRUE);
  status->UpdateWindow();
}

void CMorvelDlg::OnCancel() {
  PutBackStart();
  EndDialog(IDCANCEL);
}
