/*
 * Ten groups of layout files are named, chosen, copied, deleted, saved to a drive and restored
 * from one. Each operation has its file work done by a function that returns a GroupResult, and
 * copy, delete and restore change the stored names only after that work succeeded. The names pass
 * between the dialogs through GetLayoutIni and SetLayoutIni, so a dialog must write its edits
 * before another one reads them. List positions count from 0 while the file functions take groups
 * from 1. The two drive dialogs remember the current drive and folder when they open and put them
 * back after each operation and on Cancel.
 */
#include "groupdlgs.h"

#include <cstring>

#include "layoutgroups.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "printids.h"
#include "waitcursor.h"
#include "tirnel3/fileops.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"

namespace {

std::string LayoutFolder() { return GetLayoutDrv().c_str(); }

int CurSel(CWnd& dlg, int id) { return (int)dlg.SendDlgItemMessage(id, LB_GETCURSEL); }
void AddItem(CWnd& dlg, int id, const std::string& text) { dlg.SendDlgItemMessage(id, LB_ADDSTRING, 0, (LPARAM)text.c_str()); }
std::string ItemText(CWnd& dlg, int id, int index) {
  const int len = (int)dlg.SendDlgItemMessage(id, LB_GETTEXTLEN, (WPARAM)index);
  // The length is LB_ERR, a negative number, when the index names no item, such as the -1 of an
  // empty selection.
  if (len < 0) return "";
  // The extra byte takes the terminating null that LB_GETTEXT writes; the resize below drops it
  // again.
  std::string s((size_t)len + 1, '\0');
  dlg.SendDlgItemMessage(id, LB_GETTEXT, (WPARAM)index, (LPARAM)s.data());
  s.resize(std::strlen(s.c_str()));
  return s;
}

// Stores a name cut to GROUP_NAME_BYTES. The slot is cleared first so that no tail of a longer old
// name remains, and the name stays null-terminated as long as GROUP_NAME_BYTES is below 64.
void SetName(char slot[64], const std::string& text) {
  const std::string cut = CutToBytes(text, GROUP_NAME_BYTES);
  std::memset(slot, 0, 64);
  std::memcpy(slot, cut.data(), cut.size());
}

// Tells what a group step did beyond its result: names from the drive that were left
// out and listings that were cut.
void ReportExtras(HWND owner, const GroupResult& r, const char* caption) {
  if (!r.skipped.empty()) {
    std::string list;
    for (const std::string& n : r.skipped) list += "\n" + n;
    MessageBox(owner, ("次のﾌｧｲﾙは名前が正しくないため処理しませんでした。" + list).c_str(), caption, MB_OK | MB_ICONWARNING);
  }
  if (r.truncated) MessageBox(owner, "ﾌｧｲﾙが多すぎます。先頭1000件を処理しました。", caption, MB_OK | MB_ICONWARNING);
}

void ReportCopyFailure(HWND owner, const GroupResult& r, const char* caption) {
  MessageBox(owner, crt_format("%sをコピーできませんでした。", r.failed.c_str()).c_str(), caption, MB_OK | MB_ICONSTOP);
}

}  // namespace

// ---- 形式ｸﾞﾙｰﾌﾟの設定 ------------------------------------------------------------------------------

CGroupSetteiDlg::CGroupSetteiDlg(CWnd* parent) : CDialog(IDD_GROUP_SETTEI, parent) { RegisterPrintResources(); }

void CGroupSetteiDlg::ShowNames() {
  GetLayoutIni(names);
  for (int i = 0; i < GROUP_COUNT; ++i) SetDlgItemText(IDC_GROUP_NAME1 + i, names[i]);
}

BOOL CGroupSetteiDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowNames();
  // A group outside 1 to 10 selects the first radio: 0 and 11 both become 1.
  const int g = group >= 2 && group <= 10 ? group : 1;
  CheckRadioButton(IDC_GROUP_RADIO1, IDC_GROUP_RADIO1 + 9, IDC_GROUP_RADIO1 + g - 1);
  return TRUE;
}

int CGroupSetteiDlg::CheckedGroup() {
  for (int i = 0; i < GROUP_COUNT; ++i)
    if (IsDlgButtonChecked(IDC_GROUP_RADIO1 + i)) return i + 1;
  return 1;
}

// Takes all ten names from the edit fields, not from the array, so a change to a name has to be
// put in its field before this runs.
void CGroupSetteiDlg::WriteNames() {
  for (int i = 0; i < GROUP_COUNT; ++i) {
    CString t;
    GetDlgItemText(IDC_GROUP_NAME1 + i, t);
    SetName(names[i], t.c_str());
  }
  SetLayoutIni(names);
}

void CGroupSetteiDlg::OnOK() {
  group = CheckedGroup();
  CString t;
  GetDlgItemText(IDC_GROUP_NAME1 + group - 1, t);
  // Only the chosen group needs a name; the others may stay empty. The dialog remains open after
  // the message.
  if (t.IsEmpty()) {
    MessageBox(m_hWnd, "ｸﾞﾙｰﾌﾟ名が設定されていません。", "編集ｸﾞﾙｰﾌﾟの設定", MB_OK);
    return;
  }
  WriteNames();
  EndDialog(IDOK);
}

BOOL CGroupSetteiDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_GROUP_COPY) {
    OnGroupCopy();
    return TRUE;
  }
  if (id == IDC_GROUP_DELETE) {
    OnGroupDelete();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CGroupSetteiDlg::OnGroupCopy() {
  // The copy dialog reads the stored names, so the ones typed here are written before it opens.
  WriteNames();
  CGroupFukushaDlg dlg(this);
  dlg.DoModal();
  // The copy dialog has stored a new name for its destination; without rereading, the next
  // WriteNames would put the old one back.
  if (dlg.copied) ShowNames();
}

void CGroupSetteiDlg::OnGroupDelete() {
  if (MessageBox(m_hWnd, "削除してもよろしいか", "確認", MB_YESNO) != IDYES) return;
  const int g = CheckedGroup();
  // The files go first: a group whose files could not all be removed keeps its name.
  const GroupResult r = DeleteGroupFiles(LayoutFolder(), g);
  if (!r.ok) {
    MessageBox(m_hWnd, crt_format("%sを削除できませんでした。", r.failed.c_str()).c_str(), "確認", MB_OK | MB_ICONSTOP);
    return;
  }
  // The empty field is what makes WriteNames store an empty name for the group. Edits made in the
  // other nine fields are stored with it.
  SetDlgItemText(IDC_GROUP_NAME1 + g - 1, "");
  WriteNames();
  ReportExtras(m_hWnd, r, "確認");
}

// ---- ｸﾞﾙｰﾌﾟの複写 ----------------------------------------------------------------------------------

CGroupFukushaDlg::CGroupFukushaDlg(CWnd* parent) : CDialog(IDD_GROUP_FUKUSHA, parent) { RegisterPrintResources(); }

void CGroupFukushaDlg::FillLists() {
  GetLayoutIni(srcNames);
  GetLayoutIni(dstNames);
  SendDlgItemMessage(IDC_COPY_SRC, LB_RESETCONTENT);
  SendDlgItemMessage(IDC_COPY_DST, LB_RESETCONTENT);
  for (int i = 0; i < GROUP_COUNT; ++i) {
    AddItem(*this, IDC_COPY_SRC, crt_format("[%2d]%s", i + 1, srcNames[i]));
    // The × marks group 1, which OnOK refuses as a destination.
    AddItem(*this, IDC_COPY_DST, crt_format(i == 0 ? "[%2d]×%s" : "[%2d]%s", i + 1, dstNames[i]));
  }
}

BOOL CGroupFukushaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  copied = 0;
  FillLists();
  return TRUE;
}

void CGroupFukushaDlg::OnOK() {
  const int src = CurSel(*this, IDC_COPY_SRC), dst = CurSel(*this, IDC_COPY_DST);
  // The first failing check gives the message. Position 0 of the destination list is group 1.
  const char* error = src < 0   ? "複写元のｸﾞﾙｰﾌﾟが設定されていません。"
                      : dst < 0 ? "複写先のｸﾞﾙｰﾌﾟが設定されていません。"
                      : dst == 0 ? "ｸﾞﾙｰﾌﾟ１には複写できません。"
                                 : nullptr;
  if (error) {
    MessageBox(m_hWnd, error, "複写ｴﾗｰ", MB_OK | MB_ICONSTOP);
    return;
  }
  // A destination without a name counts as free and is overwritten without a question.
  if (dstNames[dst][0] &&
      MessageBox(m_hWnd, "複写先ｸﾞﾙｰﾌﾟに上書きしますか。", "確認", MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  CFormaterWaitCursor wait;
  const GroupResult r = CopyGroupFiles(LayoutFolder(), src + 1, dst + 1);
  if (!r.ok) {
    ReportCopyFailure(m_hWnd, r, "複写ｴﾗｰ");
    return;
  }
  // The new name is the source's plus a suffix, cut to the slot's limit. It comes after the copy,
  // so a failed copy leaves the names unchanged.
  SetName(dstNames[dst], std::string(srcNames[src]) + "～ｺﾋﾟｰ");
  SetLayoutIni(dstNames);
  FillLists();
  // FillLists emptied both lists and with them the selection, so the same two positions are
  // selected again.
  SendDlgItemMessage(IDC_COPY_SRC, LB_SETCURSEL, (WPARAM)src);
  SendDlgItemMessage(IDC_COPY_DST, LB_SETCURSEL, (WPARAM)dst);
  copied = 1;
  ReportExtras(m_hWnd, r, "複写ｴﾗｰ");
}

// ---- 保管 and 復元: the drive ------------------------------------------------------------------------

CDriveDlgBase::CDriveDlgBase(UINT templateId, int currentGroup, CWnd* parent)
    : CDialog(templateId, parent), group(currentGroup - 1) {
  RegisterPrintResources();
}

// Has to run before OnOK changes the drive. If the folder can't be read, startFolder stays empty
// and PutBack restores only the drive.
void CDriveDlgBase::Remember() {
  startDrive = _getdrive();
  char buf[1024] = "";
  startFolder = _getcwd(buf, sizeof buf) ? buf : "";
}

// Undoes the _chdrive of the OnOK methods, so each return after that call goes through here. Those
// methods leave the dialog open, and another operation can follow.
void CDriveDlgBase::PutBack() {
  if (startDrive > 0) _chdrive(startDrive);
  if (!startFolder.empty()) _chdir(startFolder.c_str());
}

void CDriveDlgBase::FillDrives() {
  SendDlgItemMessage(IDC_DRIVE_LIST, LB_RESETCONTENT);
  // The letter is shown in lower case between brackets: drive E becomes "[-e-]", and OnCommand
  // picks the letter out again as the third character.
  for (char d : plat::MappedDrives()) AddItem(*this, IDC_DRIVE_LIST, crt_format("[-%c-]", d >= 'A' && d <= 'Z' ? (char)(d - 'A' + 'a') : d));
}

// Gives the drive as a capital letter, or A when none is set. The capital matters because callers
// compute the drive number from it: "e:" gives E, and E - A + 1 is 5.
char CDriveDlgBase::Letter() const {
  const char c = drive.IsEmpty() ? 'A' : drive.c_str()[0];
  return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
}

void CDriveDlgBase::ShowFreeSpace() {
  if (drive.IsEmpty()) return;
  double bytes = 0;
  int percent = 0;
  FreeSize((std::string(1, Letter()) + ":\\").c_str(), &bytes, &percent);
  // The field shows the percentage; the byte count is not used.
  SetDlgItemInt(IDC_FREE_SPACE, (UINT)percent, FALSE);
}

BOOL CDriveDlgBase::OnCommand(UINT id, UINT code) {
  if (id == IDC_DRIVE_LIST && code == LBN_SELCHANGE) {
    const std::string item = ItemText(*this, IDC_DRIVE_LIST, CurSel(*this, IDC_DRIVE_LIST));
    // A text shorter than three characters, such as the empty one for no selection, holds no drive
    // letter.
    if (item.size() >= 3) {
      drive = crt_format("%c:", item[2]).c_str();
      SetDlgItemText(IDC_DRIVE_TEXT, drive.c_str());
      // The drive is set before this call because both overrides read it: saving refreshes the
      // free space, restoring lists the groups saved on that drive.
      OnDriveChosen();
    }
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CDriveDlgBase::OnCancel() {
  PutBack();
  CDialog::OnCancel();
}

// ---- 保管 ----------------------------------------------------------------------------------------

CHokanDlg::CHokanDlg(int currentGroup, CWnd* parent) : CDriveDlgBase(IDD_HOKAN, currentGroup, parent) {}

BOOL CHokanDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Remember();
  FillDrives();
  char buf[64] = "";
  drive = GetFDIni(buf);
  SetDlgItemText(IDC_DRIVE_TEXT, drive.c_str());
  ShowFreeSpace();
  char names[10][64] = {};
  GetLayoutIni(names);
  for (int i = 0; i < GROUP_COUNT; ++i) AddItem(*this, IDC_COPY_SRC, names[i]);
  // group counts from 0 and so is the list position itself: group 3 is position 2. OnOK turns the
  // position back into a group number, which requires the list to keep the order of the names.
  SendDlgItemMessage(IDC_COPY_SRC, LB_SETCURSEL, (WPARAM)group);
  return TRUE;
}

void CHokanDlg::OnOK() {
  const int sel = CurSel(*this, IDC_COPY_SRC);
  if (sel < 0) {
    MessageBox(m_hWnd, "保管するｸﾞﾙｰﾌﾟが指定されていません。", "保管ｴﾗｰ", MB_OK | MB_ICONWARNING);
    return;
  }
  const int k = sel + 1;
  const char d = Letter();
  // _chdrive counts drives from 1 for A, so E is 5.
  _chdrive(d - 'A' + 1);
  const std::string save = SaveFolderOf(d, k);
  // An existing save folder is overwritten only after a yes. The question names the group saved
  // there, or calls it unknown when its name can't be read.
  if (plat::IsDirectory(save)) {
    std::string old;
    const std::string q = ReadSaveName(save, &old) ? crt_format("%sｸﾞﾙｰﾌﾟに上書きしてもいいですか。", old.c_str())
                                                   : std::string("不明のｸﾞﾙｰﾌﾟに上書きしてもいいですか。");
    if (MessageBox(m_hWnd, q.c_str(), "保管確認", MB_YESNO | MB_ICONQUESTION) != IDYES) {
      PutBack();
      return;
    }
  }
  CFormaterWaitCursor wait;
  if (!plat::IsDirectory(LayoutFolder())) {
    MessageBox(m_hWnd, "積算ｼｽﾃﾑの保管元が正しくありません。\n基本構成の初期設定で動作ﾊﾟｽが設定されていますか？", "保管",
               MB_OK | MB_ICONWARNING);
    PutBack();
    return;
  }
  MessageBox(m_hWnd, "ｸﾞﾙｰﾌﾟ非共通部の保管を行います。\n(各鏡)", "保管", MB_OK);
  MessageBox(m_hWnd, "ｸﾞﾙｰﾌﾟ共通部の保管を行います。\n(表,項目/内訳明細,封筒,住所)", "保管", MB_OK);
  char names[10][64] = {};
  GetLayoutIni(names);
  const GroupResult r = SaveGroupToDrive(LayoutFolder(), k, names[k - 1], d);
  if (!r.ok)
    MessageBox(m_hWnd, (std::string("保管に失敗しました。") + (r.failed.empty() ? "" : "\n(" + r.failed + ")")).c_str(), "保管",
               MB_OK | MB_ICONSTOP);
  else
    ReportExtras(m_hWnd, r, "保管");
  // The save may have used up space, so the figure is read again.
  ShowFreeSpace();
  PutBack();
}

// ---- 復元 ----------------------------------------------------------------------------------------

CFukugenDlg::CFukugenDlg(int currentGroup, CWnd* parent) : CDriveDlgBase(IDD_FUKUGEN, currentGroup, parent) {}

void CFukugenDlg::FillDestinations() {
  char names[10][64] = {};
  GetLayoutIni(names);
  SendDlgItemMessage(IDC_RESTORE_DST, LB_RESETCONTENT);
  for (int i = 0; i < GROUP_COUNT; ++i)
    AddItem(*this, IDC_RESTORE_DST, crt_format(i == 0 ? "%2d:×%s" : "%2d:%s", i + 1, names[i]));
  // A group of -1 means none was given and leaves the list without a selection.
  if (group != -1) SendDlgItemMessage(IDC_RESTORE_DST, LB_SETCURSEL, (WPARAM)group);
}

// savePaths runs parallel to the list: entry s of the list belongs to savePaths[s]. Both are
// emptied and filled together, and the list must keep the order of insertion.
void CFukugenDlg::FillSources() {
  SendDlgItemMessage(IDC_RESTORE_SRC, LB_RESETCONTENT);
  savePaths.clear();
  for (const SavedGroup& g : ListSavedGroups(Letter())) {
    AddItem(*this, IDC_RESTORE_SRC, g.name);
    savePaths.push_back(g.folder);
  }
}

BOOL CFukugenDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Remember();
  FillDrives();
  char buf[64] = "";
  drive = GetFDIni(buf);
  // An empty drive is replaced before the calls below, since ShowFreeSpace does nothing without
  // one.
  if (drive.IsEmpty()) drive = "A:";
  SetDlgItemText(IDC_DRIVE_TEXT, drive.c_str());
  ShowFreeSpace();
  FillDestinations();
  FillSources();
  return TRUE;
}

void CFukugenDlg::OnOK() {
  const int s = CurSel(*this, IDC_RESTORE_SRC), sel = CurSel(*this, IDC_RESTORE_DST);
  const char* error = s < 0 || s >= (int)savePaths.size() ? "復元元のｸﾞﾙｰﾌﾟが指定されていません。"
                      : sel < 0                            ? "復元先のｸﾞﾙｰﾌﾟが指定されていません。"
                      : sel == 0                           ? "ｸﾞﾙｰﾌﾟ１には、復元できません。"
                                                           : nullptr;
  if (error) {
    MessageBox(m_hWnd, error, "復元ｴﾗｰ", MB_OK | MB_ICONSTOP);
    return;
  }
  const int d = sel + 1;
  const std::string entry = ItemText(*this, IDC_RESTORE_DST, sel);
  // The number and colon take three bytes, for "10:" as well as " 4:", so a longer entry has a
  // name and is asked about. The name starts at offset 3.
  if (entry.size() > 3 &&
      MessageBox(m_hWnd, crt_format("%sｸﾞﾙｰﾌﾟに上書きしてもいいですか。", entry.c_str() + 3).c_str(), "保管確認",
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  CFormaterWaitCursor wait;
  _chdrive(Letter() - 'A' + 1);
  const std::string folder = LayoutFolder();
  if (!plat::IsDirectory(folder)) {
    MessageBox(m_hWnd, "積算ｼｽﾃﾑの復元先が正しくありません。\n基本構成の初期設定で動作ﾊﾟｽが設定されていますか？", "保管",
               MB_OK | MB_ICONWARNING);
    PutBack();
    return;
  }
  const GroupResult r = RestoreGroupFiles(savePaths[(size_t)s], folder, d);
  if (!r.ok) {
    ReportCopyFailure(m_hWnd, r, "復元ｴﾗｰ");
    PutBack();
    return;
  }
  char names[10][64] = {};
  GetLayoutIni(names);
  // The group takes the name under which the save is listed, and only once its files are in place.
  SetName(names[d - 1], ItemText(*this, IDC_RESTORE_SRC, s));
  SetLayoutIni(names);
  FillDestinations();
  ReportExtras(m_hWnd, r, "復元");
  // The option changes only the wording of the question; the call that restores the common files
  // is the same either way.
  const char* question = GetExOptionIni(1) == 1
                             ? "共通部(封筒、住所ｼｰﾙ)も、この保管FDを復元しますか。"
                             : "共通部(表紙、項目明細、内訳明細、封筒、住所ｼｰﾙ)も、この保管FDを復元しますか。";
  // The common files are not tied to the chosen group, so they are restored only after two yes
  // answers. A no to either still leaves the group itself restored.
  if (MessageBox(m_hWnd, question, "確認", MB_YESNO) == IDYES &&
      MessageBox(m_hWnd, "本当によろしいですか", "確認", MB_YESNO) == IDYES) {
    const GroupResult c = RestoreCommonFiles(savePaths[(size_t)s], folder);
    if (!c.ok)
      ReportCopyFailure(m_hWnd, c, "復元ｴﾗｰ");
    else
      ReportExtras(m_hWnd, c, "復元");
  }
  PutBack();
}
