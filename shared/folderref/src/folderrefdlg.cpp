/*
 * Lets the user walk drives and folders by moving the process's own current drive and folder,
 * which serve as the dialog's position. Opening saves that position, moves to the initial path and
 * fills the lists; drive changes and double clicks move on and refill the folder list, while a
 * single click only names a folder in the field. 了解 joins the current folder with that name, and
 * both ways of closing go through PutBack. Code that runs while the dialog is open therefore sees
 * a changed current folder.
 */
#include "folderref/folderrefdlg.h"
#include "folderref/currentfolder.h"

#include <cctype>

#include "plat/controls.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "tirnel3/fileops.h"
#include "tirnel3/ime.h"

namespace {

using plat::DlgItem;
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
const DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

const DlgItem kFolderRef[] = {
    {plat::CTL_STATIC, -1, "ﾄﾞﾗｲﾌﾞ", 8, 8, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_FR_DRIVE, nullptr, 8, 20, 60, 13, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_LISTBOX, IDC_FR_DRIVES, nullptr, 8, 36, 60, 90, kList},
    {plat::CTL_STATIC, -1, "ﾎﾙﾀﾞ", 76, 8, 40, 10, SS_LEFT},
    {plat::CTL_EDIT, IDC_FR_FOLDER, nullptr, 76, 20, 130, 13, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_LISTBOX, IDC_FR_FOLDERS, nullptr, 76, 36, 130, 90, kList},
    {plat::CTL_BUTTON, IDOK, "了解", 100, 134, 50, 15, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "取消", 156, 134, 50, 15, BS_PUSHBUTTON | WS_TABSTOP},
};
const plat::DialogTemplate kFolderDialogs[] = {
    {IDD_FOLDERREF, "参照", nullptr, 0, 214, 156, kModal, kFolderRef, plat::CountOf(kFolderRef)},
};

// The set is static so that it outlives this call, and the flag keeps later dialogs from
// registering the same templates again.
void Register() {
  static bool done = false;
  if (done) return;
  done = true;
  static plat::ResourceSet set;
  set.dialogs = kFolderDialogs;
  set.dialogCount = plat::CountOf(kFolderDialogs);
  plat::RegisterResources(&set);
}

CListBox* ListOf(CWnd* dlg, int id) { return static_cast<CListBox*>(dlg->GetDlgItem(id)); }

}  // namespace

std::string CurrentFolderWhole() {
  // With no buffer the call returns the size needed, terminator included; the second call returns
  // the length without it. "C:\CAD" gives 7, then 6, and the resize cuts the text to those 6
  // characters.
  const DWORD size = GetCurrentDirectory(0, nullptr);
  std::string folder(size + 1, '\0');
  folder.resize(GetCurrentDirectory(size + 1, folder.data()));
  return folder;
}

CFolderRefDlg::CFolderRefDlg(CWnd* parent) : CDialog(IDD_FOLDERREF, parent) { Register(); }

void CFolderRefDlg::FillFolders() {
  // Static to keep 32,000 bytes off the stack. Each call overwrites the names, and the limit of
  // 1000 passed below must match the array.
  static char names[1000][32];
  const int n = dirdirectory(names, "*.*", 1000);
  CListBox* list = ListOf(this, IDC_FR_FOLDERS);
  list->ResetContent();
  list->AddString("..");
  for (int i = 0; i < n; ++i) list->AddString(names[i]);
}

BOOL CFolderRefDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_bImeOff) IMEopen(m_hWnd, 0);
  // Drive and folder are saved before anything below moves them, as PutBack relies on these two
  // values.
  m_drive = _getdrive();
  m_cwd = CurrentFolderWhole();
  ListOf(this, IDC_FR_DRIVES)->Dir(DDL_DRIVES | DDL_EXCLUSIVE, "\\");
  std::string drive, folder = m_strFolder;
  // "D:\DATA" splits into "D:" and "\DATA". A path without a drive, such as "\", leaves the drive
  // field empty and is taken on the current drive.
  if (folder.size() >= 2 && folder[1] == ':') {
    drive = folder.substr(0, 2);
    folder = folder.substr(2);
  }
  SetDlgItemText(IDC_FR_DRIVE, drive.c_str());
  SetDlgItemText(IDC_FR_FOLDER, folder.c_str());
  // The drive goes first, because the folder has lost its drive letter and is resolved on the
  // current one. _chdrive counts from A = 1, so "D:" gives 4.
  if (!drive.empty()) _chdrive(std::toupper((unsigned char)drive[0]) - 'A' + 1);
  if (!folder.empty()) _chdir(folder.c_str());
  // The drive list shows the drive it opens on as chosen, not the first drive of the list.
  const std::string entry = std::string("[-") + (char)('a' + _getdrive() - 1) + "-]";
  CListBox* drives = ListOf(this, IDC_FR_DRIVES);
  // Drive 3 gives "[-c-]", the form in which Dir lists drives. Without a match the index is -1,
  // which leaves nothing selected.
  drives->SetCurSel(drives->FindStringExact(-1, entry.c_str()));
  FillFolders();
  return TRUE;
}

BOOL CFolderRefDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_FR_DRIVES && code == LBN_SELCHANGE) {
    CListBox* list = ListOf(this, IDC_FR_DRIVES);
    CString t;
    if (list->GetCurSel() < 0) return TRUE;
    list->GetText(list->GetCurSel(), t);
    const std::string entry = t.c_str();
    if (entry.size() < 3) return TRUE;
    // The letter is the third character: "[-d-]" becomes "d:". The length check above keeps
    // shorter entries out.
    const std::string drive = entry.substr(2, 1) + ":";
    SetDlgItemText(IDC_FR_DRIVE, drive.c_str());
    SetDlgItemText(IDC_FR_FOLDER, "");
    _chdrive(std::toupper((unsigned char)drive[0]) - 'A' + 1);
    FillFolders();
    return TRUE;
  }
  if (id == IDC_FR_FOLDERS && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
    CListBox* list = ListOf(this, IDC_FR_FOLDERS);
    if (list->GetCurSel() < 0) return TRUE;
    CString t;
    list->GetText(list->GetCurSel(), t);
    if (code == LBN_DBLCLK) {
      // Entering the folder refills the list and so drops the selection, though the field may
      // still show the entered name. OnOK therefore asks for a new pick.
      _chdir(t.c_str());
      FillFolders();
    } else {
      SetDlgItemText(IDC_FR_FOLDER, t.c_str());
    }
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

namespace {
// Whether the expected file is there. Programs are installed without the ".exe" that
// starting them ignores, so an expected program is also found under its bare name.
bool HasExpected(const std::string& path) {
  if (IsExist(path.c_str())) return true;
  const size_t n = path.size();
  if (n <= 4 || path[n - 4] != '.') return false;
  std::string ext = path.substr(n - 3);
  for (char& c : ext) c = (char)std::tolower((unsigned char)c);
  return ext == "exe" && IsExist(path.substr(0, n - 4).c_str());
}
}  // namespace

void CFolderRefDlg::PutBack() {
  // The drive is set on its own, so it returns even when the saved folder text is empty.
  _chdrive(m_drive);
  if (!m_cwd.empty()) _chdir(m_cwd.c_str());
}

void CFolderRefDlg::OnOK() {
  // The list selection decides, not the field, which can hold a stale name after a double click.
  if (ListOf(this, IDC_FR_FOLDERS)->GetCurSel() < 0) {
    MessageBox(m_hWnd, "ﾎﾙﾀﾞを指定して下さい。", "確認", MB_OK);
    return;
  }
  char buf[260] = {};
  GetDlgItemText(IDC_FR_FOLDER, buf, sizeof buf);
  std::string name = buf;
  // The path is relative to the folder being browsed, so this check must run before PutBack. The
  // two parts are joined as they are, so the file name brings its own leading backslash: "WORK"
  // and "\main.exe".
  if (!m_strCheckFile.empty() && !HasExpected(name + m_strCheckFile)) {
    MessageBox(m_hWnd, m_strCheckMsg.c_str(), "設定ｴﾗｰ", MB_OK);
    return;
  }
  const std::string dir = CurrentFolderWhole();
  name = name == ".." ? "" : name + "\\";
  // Only a root already ends in a backslash: "D:\" and "WORK\" give "D:\WORK\", while ".." in
  // "D:\DATA" adds an empty name and gives "D:\DATA\".
  m_strFolder = (!dir.empty() && dir.back() == '\\') ? dir + name : dir + "\\" + name;
  PutBack();
  EndDialog(IDOK);
}

// Leaves m_strFolder as the caller set it.
void CFolderRefDlg::OnCancel() {
  PutBack();
  EndDialog(IDCANCEL);
}
