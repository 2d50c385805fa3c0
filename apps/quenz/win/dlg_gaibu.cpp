/*
 * Lets the user pick the source files for two price-data readers and the mode and targets of their
 * writes. The two source dialogs share a base that browses by changing the process's current
 * folder, so the lists, CurrentFolder and the resulting paths all follow that one state. Results
 * are therefore built as full paths before Restore goes back to the opening folder. Each OnOK
 * leaves its answers in public members, which the caller reads after IDOK.
 */
#include "dlg_gaibu.h"

#include <cctype>

#include "folderref/currentfolder.h"
#include "gaibu1data.h"
#include "gaibuids.h"
#include "plat/controls.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "tirnel3/fileops.h"
#include "tirnel3/settings_general.h"

namespace {

CListBox* List(const CWnd* d, int id) { return dynamic_cast<CListBox*>(d->GetDlgItem(id)); }

std::string Selected(const CWnd* d, int id) {
  CListBox* l = List(d, id);
  if (!l || l->GetCurSel() < 0) return "";
  CString t;
  l->GetText(l->GetCurSel(), t);
  return t.c_str();
}

// An empty text becomes a lone backslash; a drive root such as "D:\" already ends in one and stays
// as it is.
std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

// Numbers the trades 1 to 4; 1 also stands for no radio checked.
int TradeOf(const CDialog& d) {
  if (d.IsDlgButtonChecked(IDC_TRADE_SUIDOU)) return 2;
  if (d.IsDlgButtonChecked(IDC_TRADE_SETUBI)) return 3;
  if (d.IsDlgButtonChecked(IDC_TRADE_KENCHIKU)) return 4;
  return 1;
}

}  // namespace

CGaibuSourceDlg::CGaibuSourceDlg(UINT id, int firstRadio, CWnd* parent) : CDialog(id, parent), m_firstRadio(firstRadio) {
  RegisterGaibuDialogs();
}

BOOL CGaibuSourceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Must be taken before anything changes the folder, as Restore goes back to it.
  m_openFolder = WithSlash(CurrentFolderWhole());
  // Relies on the three source radios having consecutive ids from m_firstRadio on.
  CheckRadioButton(m_firstRadio, m_firstRadio + 2, m_firstRadio);
  ListFolders();
  return TRUE;
}

std::string CGaibuSourceDlg::CurrentFolder() const { return WithSlash(CurrentFolderWhole()); }

// Both lists read the process's current folder, so a caller changes it first and then calls this.
void CGaibuSourceDlg::ListFolders() {
  if (CListBox* l = List(this, IDC_GAIBU_DIRS)) {
    l->ResetContent();
    l->Dir(DDL_DRIVES | DDL_DIRECTORY | DDL_EXCLUSIVE, "*.*");
  }
  if (CListBox* l = List(this, IDC_GAIBU_FILES)) l->ResetContent();
  MyDlgDirList(this, "*.txt", IDC_GAIBU_FILES, 1);
}

std::string CGaibuSourceDlg::SelectedFile() const { return Selected(this, IDC_GAIBU_FILES); }

BOOL CGaibuSourceDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_GAIBU_DIRS && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
    std::string entry = Selected(this, IDC_GAIBU_DIRS);
    // The list shows folders as "[name]" and drives as "[-d-]". With nothing selected the entry is
    // empty and is ignored here.
    if (entry.size() < 3 || entry.front() != '[' || entry.back() != ']') return TRUE;
    entry = entry.substr(1, entry.size() - 2);
    // A drive entry "[-d-]" has become "-d-" and turns into "d:\"; a folder entry such as "[..]"
    // is used as "..".
    if (entry.size() == 3 && entry[0] == '-' && entry[2] == '-') entry = std::string(1, entry[1]) + ":\\";
    // If the folder cannot be entered, for instance on a drive without a disc, the lists stay as
    // they are.
    if (_chdir(entry.c_str()) == 0) ListFolders();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CGaibuSourceDlg::Restore() {
  if (!m_openFolder.empty()) _chdir(m_openFolder.c_str());
}

void CGaibuSourceDlg::OnCancel() {
  Restore();
  EndDialog(IDCANCEL);
}

CGaibu1FileDlg::CGaibu1FileDlg(CWnd* parent) : CGaibuSourceDlg(IDD_GAIBU1_FILE, IDC_G1_DENKI, parent) {}

void CGaibu1FileDlg::OnOK() {
  const std::string folder = CurrentFolder();
  if (IsDlgButtonChecked(IDC_G1_OTHER)) {
    const std::string file = SelectedFile();
    if (file.empty()) {
      MessageBox(m_hWnd, "全日ファイルを選択して下さい。", "確認", MB_OK);
      return;
    }
    m_kind = 2;
    m_path = folder + file;
  } else {
    m_kind = 1;
    m_path = folder + (IsDlgButtonChecked(IDC_G1_KIKAI) ? "全日\\機械.lzh" : "全日\\電気.lzh");
  }
  // Comes after m_path is complete; CurrentFolder would give the opening folder from here on.
  Restore();
  EndDialog(IDOK);
}

// With current "D:\DATA" and opened "D:\", the places tried are "D:\DATA\", "D:\DATA\積算資料\" and
// "D:\積算資料\", in that order.
std::string Gaibu2ArchivePath(const std::string& current, const std::string& opened, const char* name) {
  // Beside the chosen price file (the medium's 積算資料 folder), then in the 積算資料 folder
  // below the folder the user went to, then below the folder of the dialog's opening; when
  // none holds it, the first is the one reported missing.
  const std::string candidates[3] = {WithSlash(current) + name, WithSlash(current) + "積算資料\\" + name,
                                     WithSlash(opened) + "積算資料\\" + name};
  for (const std::string& c : candidates)
    if (plat::FileExists(c)) return c;
  return candidates[0];
}

CGaibu2FileDlg::CGaibu2FileDlg(CWnd* parent) : CGaibuSourceDlg(IDD_GAIBU2_FILE, IDC_G2_DENKI, parent) {}

std::string Gaibu2MediumRoot() {
  char cd[128] = {};
  GetCDROMIni(cd);
  std::string roots[2] = {"", "Q:\\"};
  const unsigned char letter = (unsigned char)cd[0];
  // Both "D" and "D:" give "D:\". Any other form, such as a longer text without the colon, leaves
  // the first root empty, and only Q: is tried. The limit of 0x80 keeps out bytes of double-byte
  // characters.
  if (std::isalpha(letter) && letter < 0x80 && (cd[1] == ':' || cd[1] == 0)) roots[0] = std::string(1, (char)letter) + ":\\";
  for (const std::string& root : roots)
    if (!root.empty() && GetDriveType(root.c_str()) != DRIVE_NO_ROOT_DIR) return root;
  return "";
}

BOOL CGaibu2FileDlg::OnInitDialog() {
  // The base call has to come first: it records the folder to restore before the change to the
  // medium below.
  CGaibuSourceDlg::OnInitDialog();
  // The program's own folder holds no price data: the lists start on the medium.
  const std::string medium = Gaibu2MediumRoot();
  if (!medium.empty() && _chdir(medium.c_str()) == 0) ListFolders();
  // Kept apart from m_openFolder: this one is a place to search for the archive, the other is
  // where Restore returns.
  m_listedFirst = CurrentFolder();
  return TRUE;
}

void CGaibu2FileDlg::OnOK() {
  const char* name = IsDlgButtonChecked(IDC_G2_KIKAI) ? "機械.lzh" : IsDlgButtonChecked(IDC_G2_BOTH) ? "電気&機械.lzh" : "電気.lzh";
  const std::string file = SelectedFile();
  // The price file is what the class tree is read with: without one the reading would
  // end on a missing file that is not the one the user left out.
  if (file.empty()) {
    MessageBox(m_hWnd, "積算資料ファイルを選択して下さい。", "確認", MB_OK);
    return;
  }
  m_price = CurrentFolder() + file;
  m_archive = Gaibu2ArchivePath(CurrentFolder(), m_listedFirst, name);
  Restore();
  EndDialog(IDOK);
}

CGaibu1TankaDlg::CGaibu1TankaDlg(int mode, CWnd* parent) : CDialog(IDD_GAIBU1_TANKA, parent), m_mode(mode) {
  RegisterGaibuDialogs();
}

BOOL CGaibu1TankaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_G1_TAN, IDC_G1_FUKU, m_mode == 1 ? IDC_G1_FUKU : IDC_G1_TAN);
  return TRUE;
}

void CGaibu1TankaDlg::OnOK() {
  // The reverse of OnInitDialog: 2 for the single radio, 1 otherwise. Cancelling leaves m_mode as
  // it was passed in.
  m_mode = IsDlgButtonChecked(IDC_G1_TAN) ? 2 : 1;
  EndDialog(IDOK);
}

CGaibu1WriteDlg::CGaibu1WriteDlg(CWnd* parent) : CDialog(IDD_GAIBU1_WRITE, parent) { RegisterGaibuDialogs(); }

BOOL CGaibu1WriteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int ids[3] = {IDC_G1_PRICE1, IDC_G1_PRICE2, IDC_G1_PRICE3};
  for (int i = 0; i < 3; ++i) {
    if (auto* c = dynamic_cast<CComboBox*>(GetDlgItem(ids[i]))) {
      for (const char* name : kGaibu1RegionNames) c->AddString(name);
      // The three boxes start on regions 0, 1 and 2, the same as the initial m_regions.
      c->SetCurSel(i);
    }
  }
  CheckRadioButton(IDC_TRADE_DENKI, IDC_TRADE_KENCHIKU, IDC_TRADE_DENKI);
  return TRUE;
}

void CGaibu1WriteDlg::OnOK() {
  const int ids[3] = {IDC_G1_PRICE1, IDC_G1_PRICE2, IDC_G1_PRICE3};
  for (int i = 0; i < 3; ++i) {
    CString text;
    GetDlgItemText(ids[i], text);
    // Stays 0, the first region, when the text matches none of the names.
    m_regions[i] = 0;
    for (int r = 0; r < kGaibu1Regions; ++r)
      if (text == kGaibu1RegionNames[r]) m_regions[i] = r;
  }
  m_trade = TradeOf(*this);
  EndDialog(IDOK);
}

CGaibu2WriteDlg::CGaibu2WriteDlg(CWnd* parent) : CDialog(IDD_GAIBU2_WRITE, parent) { RegisterGaibuDialogs(); }

BOOL CGaibu2WriteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckRadioButton(IDC_TRADE_DENKI, IDC_TRADE_KENCHIKU, IDC_TRADE_DENKI);
  CheckRadioButton(IDC_G2_COST, IDC_G2_UNIT, IDC_G2_COST);
  return TRUE;
}

void CGaibu2WriteDlg::OnOK() {
  m_trade = TradeOf(*this);
  m_toUnitPrice = IsDlgButtonChecked(IDC_G2_UNIT) != 0;
  EndDialog(IDOK);
}
