/*
 * Browses folders for bitmap files and copies the chosen one into the material or layout folder,
 * or deletes it. The process's current folder is the browsing position: ListFolders shows it in
 * the folder field, and Folder, ListSymbolFiles and ChosenPath read it from that field.
 * ListFolders must therefore run before ListSymbolFiles. RegisterSymbol copies directly when the
 * target is new and otherwise goes through CSymbolOverwriteDlg, which lets the user change the
 * target's name. OnCancel puts the starting drive and folder back.
 */
#include "dlg_symbolset.h"

#include <cstring>
#include <vector>

#include "plat/controls.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/resources.h"
#include "plat/window.h"
#include "quenzview.h"
#include "seams.h"
#include "tirnel3/startup.h"

namespace {
enum : int {
  IDC_SY_FOLDER = 1029, IDC_SY_FOLDERS = 1031, IDC_SY_FILES = 1032, IDC_SY_PREVIEW = 281, IDC_SY_LOGO = 1066,
  IDC_SY_DELETE = 3, IDC_OW_SOURCE = 1033, IDC_OW_TARGET = 1034,
};

constexpr DWORD kDlg = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDef = BS_DEFPUSHBUTTON | WS_TABSTOP;
// LBS_NOTIFY is needed for the LBN_SELCHANGE that OnCommand acts on. LBS_SORT orders the rows, so
// a choice is read back by its text, not by its index.
constexpr DWORD kList = LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
const plat::DlgItem k123[] = {
    {plat::CTL_STATIC, -1, "ﾄﾞ  ﾗ  ｲ  ﾌﾞ", 8, 8, 60, 8, SS_LEFT},
    {plat::CTL_EDIT, IDC_SY_FOLDER, nullptr, 8, 18, 120, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
    {plat::CTL_LISTBOX, IDC_SY_FOLDERS, nullptr, 8, 34, 120, 100, kList},
    {plat::CTL_STATIC, -1, "ｼ ﾝ ﾎﾞ ﾙ ﾌ ｧ ｲ ﾙ", 136, 8, 80, 8, SS_LEFT},
    {plat::CTL_LISTBOX, IDC_SY_FILES, nullptr, 136, 18, 100, 116, kList},
    {plat::CTL_STATIC, IDC_SY_PREVIEW, "", 244, 18, 100, 80, SS_BLACKFRAME},
    {plat::CTL_BUTTON, IDC_SY_LOGO, "自社ﾛｺﾞとして\n設定する。", 244, 104, 100, 20, BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP},
    {plat::CTL_BUTTON, IDOK, "設定", 136, 142, 50, 14, kDef},
    {plat::CTL_BUTTON, IDC_SY_DELETE, "削除", 192, 142, 50, 14, kPush},
    {plat::CTL_BUTTON, IDCANCEL, "終了", 294, 142, 50, 14, kPush},
};
const plat::DlgItem k1025[] = {
    {plat::CTL_STATIC, -1, "複写元ｼﾝﾎﾞﾙﾌｧｲﾙ", 8, 8, 80, 8, SS_LEFT},
    {plat::CTL_STATIC, IDC_OW_SOURCE, "", 8, 20, 80, 10, SS_LEFT | SS_SUNKEN},
    {plat::CTL_STATIC, -1, "複写先ｼﾝﾎﾞﾙﾌｧｲﾙ", 8, 38, 80, 8, SS_LEFT},
    {plat::CTL_EDIT, IDC_OW_TARGET, nullptr, 8, 50, 80, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {plat::CTL_STATIC, IDC_SY_PREVIEW, "", 96, 8, 80, 60, SS_BLACKFRAME},
    {plat::CTL_BUTTON, IDOK, "了解", 40, 76, 50, 14, kDef},
    {plat::CTL_BUTTON, IDCANCEL, "終了", 96, 76, 50, 14, kPush},
};
const plat::DialogTemplate kDialogs[] = {
    {123, "ｼﾝﾎﾞﾙ読込", "ＭＳ Ｐゴシック", 9, 352, 164, kDlg, k123, plat::CountOf(k123)},
    {1025, "ｼﾝﾎﾞﾙの上書き確認", "ＭＳ Ｐゴシック", 9, 184, 98, kDlg, k1025, plat::CountOf(k1025)},
};

// An empty folder becomes "\", the root of the current drive.
std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

// The drive and folder of a path, with its last backslash.
std::string FolderOf(const std::string& path) {
  // "C:\bmp\a.bmp" gives "C:\bmp\", "C:a.bmp" gives "C:" and a bare "a.bmp" gives "".
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    // The second byte of a double-byte character can have the value of a backslash, as in 表 (95
    // 5C); skipping the pair keeps it from being taken for a separator.
    if (plat::SjisIsLeadAt(path.c_str(), i)) {
      ++i;
      continue;
    }
    if (path[i] == '\\' || path[i] == ':') start = i + 1;
  }
  return path.substr(0, start);
}

// The name part of a path without its folder and extension.
std::string Title(const std::string& path) {
  std::string name = path.substr(FolderOf(path).size());
  // The last dot counts: "a.b.bmp" gives "a.b". A plain byte search will do here, because a
  // Shift-JIS second byte is never a dot.
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// A name that would leave its folder or that no file may have.
bool BadSymbolName(const std::string& name) {
  if (name == "." || name == "..") return true;
  for (size_t i = 0; i < name.size(); ++i) {
    // Pairs are skipped for the same reason as in FolderOf: a second byte may equal a backslash or
    // "|" and would refuse a valid kanji name.
    if (plat::SjisIsLeadAt(name.c_str(), i)) {
      ++i;
      continue;
    }
    if (std::strchr("\\/:*?<>|\"", name[i])) return true;
  }
  return false;
}

void CopyFailed(HWND owner) { MessageBox(owner, "ｼﾝﾎﾞﾙﾌｧｲﾙを複写できませんでした。", "複写ｴﾗｰ", MB_OK); }
}  // namespace

CSymbolSetDlg::CSymbolSetDlg(int mode, CWnd* parent) : CDialog(123, parent), m_mode(mode) {
  // Both constructors pass the whole table, so neither dialog depends on the other having been
  // created first.
  plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs));
}

BOOL CSymbolSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Kept for OnCancel, because browsing changes the current folder of the whole process. If
  // _getcwd fails, m_startFolder stays as it was and OnCancel skips an empty one.
  m_startDrive = _getdrive();
  char cwd[1024] = {};
  if (_getcwd(cwd, sizeof cwd)) m_startFolder = cwd;
  m_preview.SubclassDlgItem(IDC_SY_PREVIEW, this);
  if (m_mode == 1) {
    SetWindowText("材料用ｼﾝﾎﾞﾙの設定");
    if (CWnd* logo = GetDlgItem(IDC_SY_LOGO)) logo->ShowWindow(SW_HIDE);
  } else {
    SetWindowText("形式ﾌｧｲﾙ用ｼﾝﾎﾞﾙの設定");
  }
  ListFolders();
  ListSymbolFiles();
  return TRUE;
}

void CSymbolSetDlg::ListFolders() {
  // A writable array, not a literal, because DlgDirList may change the text it is given.
  char spec[] = "*.*";
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_SY_FOLDERS))) list->ResetContent();
  ::DlgDirList(m_hWnd, spec, IDC_SY_FOLDERS, 0, DDL_DRIVES | DDL_DIRECTORY | DDL_EXCLUSIVE);
  char cwd[1024] = {};
  SetDlgItemText(IDC_SY_FOLDER, _getcwd(cwd, sizeof cwd) ? cwd : "");
}

std::string CSymbolSetDlg::Folder() const {
  char buf[1024] = {};
  GetDlgItemText(IDC_SY_FOLDER, buf, sizeof buf);
  return buf;
}

void CSymbolSetDlg::ListSymbolFiles() {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_SY_FILES));
  if (!list) return;
  list->ResetContent();
  for (const plat::FileInfo& f : plat::ListFiles(WithSlash(Folder()) + "*.bmp"))
    if (!f.isDir) list->AddString(f.name.c_str());
}

// Gives "" when no file is selected, which the callers test before they use the path.
std::string CSymbolSetDlg::ChosenPath() const {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_SY_FILES));
  const int i = list ? list->GetCurSel() : -1;
  if (i < 0) return std::string();
  CString name;
  list->GetText(i, name);
  return WithSlash(Folder()) + (const char*)name;
}

BOOL CSymbolSetDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_SY_FOLDERS && code == LBN_SELCHANGE) {
    char buf[1024] = {};
    // Nonzero means that the row is a folder or a drive; the brackets of the list text are already
    // removed, so "[-d-]" arrives as "d:".
    if (::DlgDirSelectEx(m_hWnd, buf, sizeof buf, IDC_SY_FOLDERS)) {
      std::string to = buf;
      if (to.size() == 2 && to[1] == ':') to += "\\";   // a drive: its current folder's root
      _chdir(to.c_str());
      // The folder field has to show the new folder before the files are listed from it. The new
      // list has no selection, so the preview is emptied.
      ListFolders();
      ListSymbolFiles();
      m_preview.SetFile("");
    }
    return TRUE;
  }
  if (id == IDC_SY_FILES && code == LBN_SELCHANGE) {
    m_preview.SetFile(ChosenPath());
    return TRUE;
  }
  if (id == IDC_SY_DELETE && code == BN_CLICKED) {
    Delete();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CSymbolSetDlg::Delete() {
  const std::string path = ChosenPath();
  if (path.empty()) return;
  if (!::DeleteFile(path.c_str()))
    MessageBox(m_hWnd, "ｼﾝﾎﾞﾙﾌｧｲﾙを削除できませんでした。", "削除ｴﾗｰ", MB_OK);
  m_preview.InvalidateRect(nullptr, TRUE);
}

// Works out the target from the mode: the bitmap folder for mode 1, else the layout folder, with
// the source's own name or, when the logo box is ticked, the fixed name logo.bmp. Each failure
// shows a message and leaves the dialog open.
void CSymbolSetDlg::RegisterSymbol() {
  const std::string source = ChosenPath();
  if (source.empty()) {
    MessageBox(m_hWnd, "設定するｼﾝﾎﾞﾙﾌｧｲﾙが選択されていません。", "選択ｴﾗｰ", MB_OK);
    return;
  }
  // ChosenPath begins with this same WithSlash(Folder()), so cutting off its length leaves the
  // bare file name.
  const std::string name = source.substr(WithSlash(Folder()).size());
  std::string target;
  if (m_mode == 1) target = std::string((const char*)GetBmpDrv()) + name;
  else if (IsDlgButtonChecked(IDC_SY_LOGO)) target = std::string((const char*)GetLayoutDrv()) + "logo.bmp";
  else target = std::string((const char*)GetLayoutDrv()) + name;
  if (!plat::FileExists(target)) {
    // TRUE makes CopyFile fail instead of replacing a file that has appeared since the check.
    if (!::CopyFile(source.c_str(), target.c_str(), TRUE)) CopyFailed(m_hWnd);
    return;
  }
  MessageBox(m_hWnd, "同一のｼﾝﾎﾞﾙﾌｧｲﾙがあります。", "上書き確認", MB_OK);
  // The confirmation may come back with another name, so the copy goes to confirm.Target() and not
  // to target. FALSE lets it replace the existing file.
  CSymbolOverwriteDlg confirm(target, source, this);
  if (confirm.DoModal() != IDOK) return;
  if (!::CopyFile(source.c_str(), confirm.Target().c_str(), FALSE)) CopyFailed(m_hWnd);
  ListSymbolFiles();
  m_preview.InvalidateRect(nullptr, TRUE);
}

// Does not end the dialog, so several symbols can be set one after another; the dialog is left
// through OnCancel.
void CSymbolSetDlg::OnOK() { RegisterSymbol(); }

void CSymbolSetDlg::OnCancel() {
  // The drive is put back separately, so that it is restored even when the folder could not be
  // read at opening.
  _chdrive(m_startDrive);
  if (!m_startFolder.empty()) _chdir(m_startFolder.c_str());
  CDialog::OnCancel();
}

CSymbolOverwriteDlg::CSymbolOverwriteDlg(std::string target, std::string source, CWnd* parent)
    : CDialog(1025, parent), m_target(std::move(target)), m_source(std::move(source)) {
  plat::RegisterDialogsOnce(kDialogs, plat::CountOf(kDialogs));
}

BOOL CSymbolOverwriteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Both names are shown without folder and extension; OnOK adds the target's folder and ".bmp"
  // again. The picture is the existing file that would be replaced.
  SetDlgItemText(IDC_OW_TARGET, Title(m_target).c_str());
  SetDlgItemText(IDC_OW_SOURCE, Title(m_source).c_str());
  m_picture.SubclassDlgItem(IDC_SY_PREVIEW, this);
  m_picture.SetFile(m_target);
  return TRUE;
}

void CSymbolOverwriteDlg::OnOK() {
  char buf[256] = {};
  GetDlgItemText(IDC_OW_TARGET, buf, sizeof buf);
  const std::string name = buf;
  // size() counts bytes, so 8 allows eight single-byte characters or four kanji. The buffer is far
  // longer than the limit, so a name that is too long is refused rather than cut to fit.
  if (name.size() > 8) {
    MessageBox(m_hWnd, "ｼﾝﾎﾞﾙ名は８文字（漢字で４文字）以下でないといけません。", "入力ｴﾗｰ", MB_OK);
    return;
  }
  if (BadSymbolName(name)) {
    MessageBox(m_hWnd, "ｼﾝﾎﾞﾙ名に使用できない文字があります。", "入力ｴﾗｰ", MB_OK);
    return;
  }
  // The target's drive and folder with the typed name.
  m_target = FolderOf(m_target) + name + ".bmp";
  EndDialog(IDOK);
}

// kind becomes the dialog's mode: 1 sets symbols for materials, other values set them for layout
// files.
int RunSymbolRead(CQuenzView* view, int kind) {
  CSymbolSetDlg dlg(kind, view);
  return static_cast<int>(dlg.DoModal());
}
