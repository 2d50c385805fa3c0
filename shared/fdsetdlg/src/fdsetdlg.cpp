/*
 * Runs the set part of the save and restore dialogs: it lists the sets on a drive, shows the
 * chosen one and deletes it. The drive field is the source for everything that reads the disk:
 * DriveText takes the letter from it, and RefreshSets and ShowFree use that path. It must
 * therefore be filled before they are called, as OnInitDialog and OnCommand do. RefreshSets loads
 * parallel arrays in which one index stands for one set, and OnSetChosen copies the chosen entry
 * into the fields and results that OnDelete and the derived dialogs use.
 */
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fdsetdlg/fdsetdlg.h"
#include "nolvik3/nolvik3.h"
#include "plat/controls.h"
#include "plat/files.h"
#include "plat/messages.h"
#include "plat/paths.h"
#include "tirnel3/fileops.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_general.h"

namespace {
const char* kVersion = "Ver6.0";

std::string ItemText(const CWnd& dlg, int id) {
  char buf[256] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

// A drive as every drive list of the suite spells it, the system's own listing
// included: "[-a-]".
std::string DriveItem(char letter) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "[-%c-]", std::tolower(static_cast<unsigned char>(letter)));
  return buf;
}

std::string Trimmed(const char* text) {
  char buf[256] = {};
  CutSpace(text, buf, 0);
  return buf;
}
}  // namespace

// The arrays get their full size here because ReadFDSaveInfo writes through their raw pointers.
// Only the first m_count entries are valid, and the vectors must not be shrunk.
CFdSetDlg::CFdSetDlg(UINT templateId, CWnd* parent, int program, int level, int deleteId)
    : CDialog(templateId, parent),
      m_program(program),
      m_level(level),
      m_names(kFdSaveMaxSets), m_texts(kFdSaveMaxSets), m_comments(kFdSaveMaxSets), m_stems(kFdSaveMaxSets),
      m_spare(kFdSaveMaxSets), m_vols(kFdSaveMaxSets), m_spare1(kFdSaveMaxSets), m_spare2(kFdSaveMaxSets),
      m_info(size_t(kFdSaveMaxSets) * kFdSaveInfoSize),
      deleteId_(deleteId) {
  for (int& c : m_chosen) c = -1;
}

std::string CFdSetDlg::DriveText() const {
  std::string field = ItemText(*this, IDC_FD_DRIVE);
  // The letter is the third character of the form DriveItem makes: "[-c-]" gives "C:\". A shorter
  // field gives an empty path.
  if (field.size() < 3) return "";
  return std::string(1, (char)std::toupper(static_cast<unsigned char>(field[2]))) + ":\\";
}

// _getdrive counts from 1 for A, so a savedDrive_ of 0 means nothing was remembered. A failed
// _getcwd leaves the folder empty, and RestorePlace then skips it.
void CFdSetDlg::RememberPlace() {
  savedDrive_ = _getdrive();
  char buf[1024] = {};
  savedDir_ = _getcwd(buf, sizeof buf) ? buf : "";
}

void CFdSetDlg::RestorePlace() {
  if (savedDrive_ > 0) _chdrive(savedDrive_);
  if (!savedDir_.empty()) _chdir(savedDir_.c_str());
}

void CFdSetDlg::InitPeriod(const int (&edits)[2][3], const int (&spins)[2][3]) {
  char y[8] = {}, m[4] = {}, d[4] = {};
  GetDate(y, m, d);
  const int today[3] = {std::atoi(y), std::atoi(m), std::atoi(d)};
  const int lo[3] = {1900, 1, 1}, hi[3] = {9999, 12, 31};
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 3; ++k) {
      if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(spins[r][k]))) {
        spin->SetBuddy(GetDlgItem(edits[r][k]));
        // The range goes in before the position because an up-down control keeps its position
        // within its range.
        spin->SetRange32(lo[k], hi[k]);
        spin->SetPos(today[k]);
      }
      SetDlgItemInt(edits[r][k], today[k]);
    }
}

// 2024, 3 and 5 give 20240000 + 300 + 5 = 20240305, so two dates can be compared as plain
// integers.
int CFdSetDlg::PeriodDate(const int (&edits)[3]) const {
  return int(GetDlgItemInt(edits[0])) * 10000 + int(GetDlgItemInt(edits[1])) * 100 + int(GetDlgItemInt(edits[2]));
}

BOOL CFdSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  RememberPlace();
  char fd[256] = {};
  GetFDIni(fd);
  // Without a configured drive the dialog starts on A.
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(fd[0] ? fd[0] : 'A')));
  SetDlgItemText(IDC_FD_DRIVE, DriveItem(letter).c_str());
  if (auto* drives = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FD_DRIVES))) {
    DWORD mask = GetLogicalDrives();
    // Bit 0 of the mask is drive A, so bit 2 adds "[-c-]". A configured drive that is not present
    // stays in the drive field but is not selected in the list.
    for (int i = 0; i < 26; ++i)
      if (mask & (1u << i)) {
        int at = drives->AddString(DriveItem(char('A' + i)).c_str());
        if (char('A' + i) == letter) drives->SetCurSel(at);
      }
  }
  RefreshSets();
  ShowFree();
  SetDlgItemText(IDC_FD_NAME, m_name.c_str());
  return TRUE;
}

void CFdSetDlg::RefreshSets() {
  const std::string drive = DriveText();
  // The count is reset first, so a disk that fails the check shows an empty list instead of the
  // sets of the previous drive.
  m_count = 0;
  if (IsFDSaveInfoOk(m_hWnd, drive.c_str(), kVersion) == 0)
    m_count = ReadFDSaveInfo(drive.c_str(), m_program, m_level, m_spare1.data(), m_spare2.data(), m_names.data(),
                             m_info.data(), m_comments.data(), m_texts.data(), m_spare.data(), m_stems.data(),
                             m_vols.data());
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_FD_SETS))) {
    list->ResetContent();
    for (int i = 0; i < m_count; ++i) list->AddString(m_names[i].c_str());
  }
}

void CFdSetDlg::ShowFree() {
  double bytes = 0;
  int percent = 0;
  FreeSize(DriveText().c_str(), &bytes, &percent);
  // The percentage counts only when free bytes were reported; otherwise the field shows 0.
  if (bytes <= 0) percent = 0;
  SetDlgItemInt(IDC_FD_FREE, percent);
}

int CFdSetDlg::OnSetChosen() {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_FD_SETS));
  int at = list ? list->GetCurSel() : -1;
  if (at < 0) return -1;
  CString text;
  list->GetText(at, text);
  SetDlgItemText(IDC_FD_NAME, text.c_str());
  // The entry is found by its name, not by its list position, so the returned index fits the
  // arrays whatever order the list has. Of two equal names the first is taken.
  for (int i = 0; i < m_count; ++i) {
    if (std::strcmp(m_names[i].c_str(), text.c_str()) != 0) continue;
    SetDlgItemText(IDC_FD_TEXT, m_texts[i].c_str());
    SetDlgItemText(IDC_FD_COMMENT, m_comments[i].c_str());
    SetDlgItemInt(IDC_FD_VOLUMES, m_vols[i]);
    m_stem = Trimmed(m_stems[i].c_str()).c_str();
    m_volumes = m_vols[i];
    return i;
  }
  return -1;
}

BOOL CFdSetDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_FD_DRIVES && code == CBN_SELCHANGE) {
    if (auto* drives = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FD_DRIVES))) {
      CString text;
      int at = drives->GetCurSel();
      if (at >= 0) drives->GetLBText(at, text);
      // The field must change before the two calls below, which read the drive from it.
      SetDlgItemText(IDC_FD_DRIVE, text.c_str());
    }
    RefreshSets();
    ShowFree();
    return TRUE;
  }
  if (id == IDC_FD_SETS && code == LBN_SELCHANGE) {
    OnSetChosen();
    return TRUE;
  }
  if ((int)id == deleteId_ && code == BN_CLICKED) {
    OnDelete();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CFdSetDlg::OnDelete() {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_FD_SETS));
  if (!list || list->GetCurSel() < 0) return;
  if (MessageBox(m_hWnd, "削除してもいいですか？", "確認", MB_YESNO) != IDYES) return;
  const std::string name = ItemText(*this, IDC_FD_NAME);
  if (name.empty()) {
    MessageBox(m_hWnd, "ファイルが指定されていません", "ｴﾗｰ", MB_OK);
    return;
  }
  // The name comes from an edit field and becomes part of a path to delete, so it must not contain
  // separators or wildcards.
  if (!IsPlainSetName(name.c_str())) {
    MessageBox(m_hWnd, "ﾌｧｲﾙ名に使えない文字があります。", "ｴﾗｰ", MB_OK);
    return;
  }
  const std::string drive = DriveText();
  const int volumes = m_volumes;
  // A single-disk set is one archive: drive "A:\", name "DATA" and program 3 give "A:\DATA-3.lzh".
  // It is deleted before the index entry, so when that fails the set stays listed.
  if (volumes <= 1) {
    std::string path = drive + name + "-" + std::to_string(m_program) + ".lzh";
    if (!DeleteFile(path.c_str())) {
      MessageBox(m_hWnd, "ﾌｧｲﾙ削除に失敗しました。", "ｴﾗｰ", MB_OK);
      return;
    }
  }
  // The index entry; for a set of several disks the library also removes the volumes,
  // asking for each further disk.
  const std::string key = Trimmed(name.c_str());
  while (!DeleteFDSaveInfo(drive.c_str(), m_program, m_level, key.c_str()))
    if (MessageBox(m_hWnd, "1枚目のFDをｾｯﾄして下さい。", "削除", MB_OKCANCEL) != IDOK) break;
  // The last of several disks may still be in the drive, and RefreshSets reads the list from
  // whatever disk is there.
  if (volumes > 1) MessageBox(m_hWnd, "1枚目のFDをｾｯﾄして下さい。", "削除", MB_OK);
  RefreshSets();
  SetDlgItemText(IDC_FD_NAME, "");
  SetDlgItemText(IDC_FD_COMMENT, "");
  SetDlgItemText(IDC_FD_VOLUMES, "");
  // The results are cleared along with the fields, so they no longer describe the deleted set.
  m_stem = "";
  m_volumes = 0;
  ShowFree();
}

// This class restores the drive and folder only on cancel; a dialog that ends another way keeps
// the current place unless its derived class calls RestorePlace.
void CFdSetDlg::OnCancel() {
  RestorePlace();
  CDialog::OnCancel();
}
