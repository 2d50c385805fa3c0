// Dialog 124: browsing drives and folders for a text file and assigning its fields.
#include "dlg_extfile.h"

#include <cstring>

#include "dlg_insert.h"
#include "plat/controls.h"
#include "plat/files.h"
#include "plat/imm.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/window.h"
#include "tirnel3/fileops.h"
#include "tirnel3/ime.h"

namespace {
// These two tables and m_assign share one index: button 11003 is index 2, its edit is 1007 and its
// field number is m_assign[2]. The buttons must stay a consecutive run, because CheckRadioButton
// is given the range 11001 to 11008.
const int kTargetButtons[kExtTargets] = {11001, 11002, 11003, 11004, 11005, 11006, 11007, 11008};
const int kTargetEdits[kExtTargets] = {137, 138, 1007, 1043, 113, 1036, 134, 104};
const char kTooLong[] = "ﾌｧｲﾙ名が長過ぎます。";
CListBox* List(CWnd* d, int id) { return static_cast<CListBox*>(d->GetDlgItem(id)); }
}  // namespace

CExtFileReadDlg::CExtFileReadDlg(CWnd* parent) : CDialog(124, parent) {
  RegisterInsertDialogResources();
  // -1 means that no field is assigned; 0 is a valid field number.
  for (int& a : m_assign) a = -1;
}

std::string CExtFileReadDlg::CurrentFolder() const {
  std::vector<char> buf(4096);
  if (!_getcwd(buf.data(), (int)buf.size())) return std::string();
  return buf.data();
}

BOOL CExtFileReadDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Browsing changes the current directory of the whole process, so drive and folder are kept here
  // for RestoreStart.
  m_startDrive = _getdrive();
  m_startFolder = CurrentFolder();
  auto* pattern = static_cast<CComboBox*>(GetDlgItem(1052));
  for (const char* p : {".TXT", ".CSV", ".ASC", ".*"}) pattern->AddString(p);
  pattern->SetCurSel(0);
  m_fields.clear();
  ClearAssignments();
  CheckRadioButton(1344, 1346, 1344);
  CheckRadioButton(11001, 11008, 11001);
  for (int id : {3056, 3058, 3057, 1256}) CheckDlgButton(id, 1);
  ListFiles();
  ListFolders();
  IMEopen(m_hWnd, 0);
  return TRUE;
}

void CExtFileReadDlg::ListFiles() {
  CString p;
  static_cast<CComboBox*>(GetDlgItem(1052))->GetWindowText(p);
  // The combo box text is an extension with its dot, so ".CSV" becomes "*.CSV".
  std::string pattern = std::string("*") + (const char*)p;
  List(this, 1039)->ResetContent();
  MyDlgDirList(this, pattern.c_str(), 1039, 1);
}

void CExtFileReadDlg::ListFolders() {
  // DlgDirList takes a writable buffer, so the pattern is a local array and not a literal.
  char spec[] = "*.*";
  List(this, 1031)->ResetContent();
  ::DlgDirList(m_hWnd, spec, 1031, 0, DDL_DRIVES | DDL_DIRECTORY | DDL_EXCLUSIVE);
  SetDlgItemText(2901, CurrentFolder().c_str());
}

void CExtFileReadDlg::ClearAssignments() {
  for (int i = 0; i < kExtTargets; ++i) {
    m_assign[i] = -1;
    SetDlgItemText(kTargetEdits[i], "");
  }
}

int CExtFileReadDlg::Separator() const {
  if (IsDlgButtonChecked(1345)) return '\t';
  if (IsDlgButtonChecked(1346)) return ' ';
  return ',';
}

void CExtFileReadDlg::ReadFirstLine() {
  // Assignments are field numbers of the line last split, so they lose their meaning once a file
  // or separator is chosen.
  ClearAssignments();
  char name[1024] = {};
  GetDlgItemText(1041, name, sizeof name);
  // The name box can hold this message in place of a file name; there is then nothing to read and
  // the field list is emptied.
  if (std::strncmp(name, kTooLong, std::strlen(kTooLong)) == 0) {
    List(this, 1040)->ResetContent();
    m_fields.clear();
    return;
  }
  if (!plat::FileExists(name)) return;
  m_fields = ReadExtFirstLine(name, Separator());
  List(this, 1040)->ResetContent();
  for (const std::string& f : m_fields) List(this, 1040)->AddString(f.c_str());
}

void CExtFileReadDlg::OnFieldSel() {
  int f = List(this, 1040)->GetCurSel();
  if (f < 0 || f >= (int)m_fields.size()) return;
  int t = 0;
  for (int i = 0; i < kExtTargets; ++i)
    if (IsDlgButtonChecked(kTargetButtons[i])) t = i;
  SetDlgItemText(kTargetEdits[t], m_fields[f].c_str());
  m_assign[t] = f;
  // Moves on to the next target so that successive clicks on fields fill the targets in order;
  // from index 7 it wraps to 0.
  const int next = (t + 1) % kExtTargets;
  CheckRadioButton(11001, 11008, kTargetButtons[next]);
}

BOOL CExtFileReadDlg::OnCommand(UINT id, UINT code) {
  switch (id) {
    case 1031:
      if (code == LBN_SELCHANGE) {
        char buf[1024] = {};
        // A zero result means the selection is not a folder or drive, so nothing changes.
        if (!::DlgDirSelectEx(m_hWnd, buf, sizeof buf, 1031)) return TRUE;
        std::string to = buf;
        // "D:" alone would mean the current folder on that drive, so it becomes "D:\".
        if (to.size() == 2 && to[1] == ':') to += "\\";   // a drive: its root
        _chdir(to.c_str());
        // Both lists are read from the current directory and so must follow _chdir.
        ListFolders();
        ListFiles();
        ClearAssignments();
        SetDlgItemText(1041, "");
        List(this, 1040)->ResetContent();
        m_fields.clear();
      }
      return TRUE;
    case 1039:
      if (code == LBN_SELCHANGE) {
        int i = List(this, 1039)->GetCurSel();
        if (i < 0) return TRUE;
        CString name;
        List(this, 1039)->GetText(i, name);
        SetDlgItemText(1041, (const char*)name);
        ReadFirstLine();
      }
      return TRUE;
    case 1040:
      if (code == LBN_SELCHANGE) OnFieldSel();
      return TRUE;
    case 1344:
    case 1345:
    case 1346:
      // Another separator splits the line differently, so the first line is read again.
      ReadFirstLine();
      return TRUE;
    default: return CDialog::OnCommand(id, code);
  }
}

// Undoes the directory changes made while browsing. OnOK and OnCancel both call it, and it skips
// whatever could not be determined at opening.
void CExtFileReadDlg::RestoreStart() {
  if (m_startDrive > 0) _chdrive(m_startDrive);
  if (!m_startFolder.empty()) _chdir(m_startFolder.c_str());
}

void CExtFileReadDlg::OnOK() {
  char name[1024] = {};
  GetDlgItemText(137, name, sizeof name);
  if (!name[0]) {
    ::MessageBox(m_hWnd, "名称は設定しなければなりません。", "確認", MB_OK);
    return;
  }
  m_append = IsDlgButtonChecked(3056) ? 1 : 0;
  m_vertical = IsDlgButtonChecked(3057) ? 1 : 0;
  m_horizontal = IsDlgButtonChecked(3058) ? 1 : 0;
  m_tax = IsDlgButtonChecked(1256) ? 1 : 0;
  m_separator = Separator();
  char file[1024] = {};
  GetDlgItemText(1041, file, sizeof file);
  // The browsed folder has to be read before RestoreStart leaves it.
  const std::string folder = CurrentFolder();
  // A root such as "C:\" already ends in a backslash and gets no second one, while "C:\data" does.
  m_path = folder + (!folder.empty() && folder.back() == '\\' ? "" : "\\") + file;
  RestoreStart();
  EndDialog(IDOK);
}

void CExtFileReadDlg::OnCancel() {
  RestoreStart();
  CDialog::OnCancel();
}
