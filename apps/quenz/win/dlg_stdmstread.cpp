/*
 * Runs the chosen installation steps one after another from a folder found at run time. OnOK asks
 * twice, then calls an Install method for each ticked box; each of these gets its source from
 * ResolveSourceFolder and passes it to a free function that does the reading. The folder
 * remembered in m_cwd at opening is the base of that search, and both OnOK and OnCancel go back to
 * it. The browser's answer is kept in members, so the steps share it.
 */
#include "dlg_stdmstread.h"

#include <vector>

#include "folderref/currentfolder.h"
#include "folderref/folderrefdlg.h"
#include "loadids.h"
#include "plat/controls.h"
#include "plat/cstring.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "quenzview.h"
#include "seams.h"
#include "stdmstinstall.h"

CStdMstReadDlg::CStdMstReadDlg(CWnd* parent) : CDialog(IDD_STDMSTREAD, parent) { RegisterLoadDialogs(); }

BOOL CStdMstReadDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int id : {IDC_SM_ZAI, IDC_SM_OTHER, IDC_SM_SYMBOL, IDC_SM_MAIL, IDC_SM_LAYOUT}) CheckDlgButton(id, 0);
  CheckRadioButton(IDC_TRADE_DENKI, IDC_TRADE_KENCHIKU, IDC_TRADE_DENKI);
  CheckRadioButton(IDC_SM_LAYOUT1, IDC_SM_LAYOUT3, IDC_SM_LAYOUT1);
  // Taken before a step or the browser can change the current folder; ResolveSourceFolder searches
  // below it and PutBackFolder returns to it.
  m_cwd = CurrentFolderWhole();
  return TRUE;
}

BOOL CStdMstReadDlg::OnCommand(UINT id, UINT code) {
  if (id == IDC_SM_USERSIDE && code == BN_CLICKED) {
    OnUserSideClicked();
    return TRUE;
  }
  return CDialog::OnCommand(id, code);
}

void CStdMstReadDlg::OnUserSideClicked() {
  if (IsDlgButtonChecked(IDC_SM_USERSIDE))
    MessageBox(m_hWnd, "既存ﾕｰｻﾞ材料は標準材料に置き換わります。", "確認", MB_OK);
}

int CStdMstReadDlg::Trade() { return TradeOfRadios(*this); }

bool CStdMstReadDlg::IsTradeEnabled() { return IsTradeEnabledFor(Trade()) != 0; }

namespace {

std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

// The medium a chosen folder belongs to: its parent when it is the step's own sub-folder
// ("Q:\ﾏｽﾀ\" for "ﾏｽﾀ"), else the chosen folder itself.
std::string MediumOf(const std::string& chosen, const std::string& folder) {
  // For "Q:\ﾏｽﾀ\" and the step "ﾏｽﾀ" the parts are joined again without the last one, which gives
  // "Q:\". The comparison ignores case, and a path of fewer than two parts comes back unchanged.
  const std::vector<std::string> parts = plat::SplitSuitePath(chosen);
  if (parts.size() < 2 || CString(parts.back().c_str()).CompareNoCase(folder.c_str()) != 0) return chosen;
  std::string base;
  for (size_t i = 0; i + 1 < parts.size(); ++i) base += parts[i] + "\\";
  return base;
}

}  // namespace

// Example: "ﾏｽﾀ" is not below m_cwd and the user picks "Q:\ﾏｽﾀ". The medium becomes "Q:\" and the
// result "Q:\ﾏｽﾀ\". A later "郵便番号" then gives "Q:\郵便番号\" if that folder exists, else the path
// below m_cwd.
std::string CStdMstReadDlg::ResolveSourceFolder(const std::string& folder) {
  const std::string path = WithSeparator(m_cwd) + folder + "\\";
  if (plat::IsDirectory(path)) return path;
  // The browser opens once for all steps: the medium chosen there serves the others (after
  // a cancel they report their archives missing).
  if (m_browsed) {
    // The same sub-folder can be asked for again, since both sides of the masters and the other
    // masters read "ﾏｽﾀ". It must get the first answer, which may be a folder of another name.
    if (folder == m_browsedStep) return m_browsedChoice;
    return !m_medium.empty() && plat::IsDirectory(m_medium + folder + "\\") ? m_medium + folder + "\\" : path;
  }
  // Set before the browser opens, so that a cancel counts as the one showing too; m_browsedChoice
  // then keeps the path below m_cwd.
  m_browsed = true;
  m_browsedStep = folder;
  m_browsedChoice = path;
  CFolderRefDlg browse(this);
  browse.m_strCheckFile = "";
  browse.m_strCheckMsg = "";
  // The browser opens on the installation medium when it is there.
  browse.m_strFolder = GetDriveType("Q:\\") != DRIVE_NO_ROOT_DIR ? "Q:\\" : "\\";
  const std::string cwd = CurrentFolderWhole();
  const INT_PTR answer = browse.DoModal();
  // The steps write the CAD-code table into the current folder: it stays the one of the
  // dialog's opening whatever the browser did.
  _chdir(cwd.c_str());
  if (answer != IDOK) return path;
  const std::string chosen = WithSeparator(browse.m_strFolder);
  m_medium = MediumOf(chosen, folder);
  m_browsedChoice = plat::IsDirectory(m_medium + folder + "\\") ? m_medium + folder + "\\" : chosen;
  return m_browsedChoice;
}

void CStdMstReadDlg::InstallZaiMst(int side) {
  InstallZaiMstFrom(m_hWnd, ResolveSourceFolder("ﾏｽﾀ"), Trade(), side);
}
void CStdMstReadDlg::InstallOtherMst() { InstallOtherMstFrom(m_hWnd, ResolveSourceFolder("ﾏｽﾀ"), Trade()); }
void CStdMstReadDlg::InstallSymbols() { InstallSymbolsFrom(m_hWnd, ResolveSourceFolder("ﾏｽﾀ")); }
void CStdMstReadDlg::InstallPostalCodes() { InstallPostalCodesFrom(m_hWnd, ResolveSourceFolder("郵便番号")); }
void CStdMstReadDlg::InstallLayouts() {
  // Set 1 is the fallback when neither of the other two radios is checked.
  const int set = IsDlgButtonChecked(IDC_SM_LAYOUT2) ? 2 : IsDlgButtonChecked(IDC_SM_LAYOUT3) ? 3 : 1;
  InstallLayoutsFrom(m_hWnd, ResolveSourceFolder("形式"), set);
}
void CStdMstReadDlg::InstallSounds() { InstallSoundsFrom(m_hWnd, ResolveSourceFolder("音声")); }

void CStdMstReadDlg::OnOK() {
  if (MessageBox(m_hWnd, "すでに設定されている、印刷ﾚｲｱｳﾄ、材料ﾃﾞｰﾀは、ｲﾝｽﾄｰﾙ時のものに置き換わります。", "確認",
                 MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  if (MessageBox(m_hWnd, "本当によろしいですか。", "確認", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (IsDlgButtonChecked(IDC_SM_ZAI)) {
    // The trade is checked before the first step runs, so a refusal leaves the dialog open with
    // nothing installed. Without the material box the trade is not checked here.
    if (!IsTradeEnabled()) {
      MessageBox(m_hWnd, "本ｼｽﾃﾑでは、材料の読み込みはできません。", "読み込みｴﾗｰ", MB_OK);
      return;
    }
    // The standard side is read first; the user side follows when its own box is ticked as well.
    InstallZaiMst(1);
    if (IsDlgButtonChecked(IDC_SM_USERSIDE)) InstallZaiMst(0);
  }
  if (IsDlgButtonChecked(IDC_SM_OTHER)) InstallOtherMst();
  if (IsDlgButtonChecked(IDC_SM_SYMBOL)) InstallSymbols();
  if (IsDlgButtonChecked(IDC_SM_MAIL)) InstallPostalCodes();
  if (IsDlgButtonChecked(IDC_SM_LAYOUT)) InstallLayouts();
  // The sounds depend on no check box: they are read on each run that gets this far.
  InstallSounds();
  PutBackFolder();
  EndDialog(IDOK);
}

void CStdMstReadDlg::OnCancel() {
  PutBackFolder();
  EndDialog(IDCANCEL);
}

void CStdMstReadDlg::PutBackFolder() {
  if (!m_cwd.empty()) _chdir(m_cwd.c_str());
}

void ReadStdMst(CWnd*) {
  CStdMstReadDlg dlg;
  dlg.DoModal();
}

int RunReadStdMst(CQuenzView* view) {
  ReadStdMst(view);
  return IDOK;
}
