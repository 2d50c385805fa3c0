// The view's commands: menu 158, the main toolbar's view commands and the editors' menus
// and toolbars.
#include <string>

#include "dlg_color.h"
#include "dlg_exlayoutopt.h"
#include "dlg_exoption.h"
#include "dlg_histdel.h"
#include "dlg_zaicategory.h"
#include "mainfrm.h"
#include "plat/app.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "quenzcmds.h"
#include "quenzids.h"
#include "quenzview.h"
#include "seams.h"
#include "tirnel3/cadtable.h"
#include "tirnel3/colors.h"
#include "tirnel3/format.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "tirnel3/settings.h"

namespace {
// The build-number text of Shift + ヘルプ: the program keeps none.
constexpr const char* kBuildNumber = "";
}  // namespace

// The id is offered to four lookups in turn: editors to open, leave commands, editor toggles and
// commands forwarded to an editor. The switch sees only ids that none of them claims, so an id
// added to one of those tables never reaches a case of the same number here. The kind lookups
// report a miss as a negative value, since 0 is accepted as a kind.
BOOL CQuenzView::OnCommand(UINT id, UINT code) {
  if (const QuenzOpenCmd* cmd = FindOpenCmd(id)) {
    OpenEditorCmd(*cmd);
    return TRUE;
  }
  if (const int kind = KindOfLeaveCmd(id); kind >= 0) {
    LeaveEditor((QuenzEditorKind)kind, id);
    return TRUE;
  }
  if (const int kind = KindOfToggleCmd(id); kind >= 0) {
    // A flag of 1 becomes 0 and any other value becomes 1. With no editor of that kind open the
    // command is still consumed, so it does not fall through to CView.
    if (CQuenzEditorWnd* editor = QuenzEditor((QuenzEditorKind)kind))
      if (int* flag = editor->AuxFlag(id)) *flag = *flag == 1 ? 0 : 1;
    return TRUE;
  }
  if (const int kind = KindOfForwardedCmd(id); kind >= 0) {
    // Posted rather than sent: the editor handles the command after this handler has returned.
    if (CQuenzEditorWnd* editor = QuenzEditor((QuenzEditorKind)kind)) editor->PostMessage(WM_COMMAND, id, 0);
    return TRUE;
  }
  const bool shift = IsShiftKeyDown() != 0;
  switch (id) {
    case ID_SHOKI:
      // Running only posts to the frame, so the mark takes effect once messages are pumped. Each
      // start needs the closing -1 on every path out.
      Running(ID_SHOKI);
      RunInitialSettings(this);
      Running((WPARAM)-1);
      return TRUE;
    case ID_JISHA:
      Running(ID_JISHA);
      RunCompanyInfo(this, shift);
      Running((WPARAM)-1);
      return TRUE;
    case ID_COLOR:
      OnColor();
      return TRUE;
    case ID_CADTABLE:
      OnCadTable();
      return TRUE;
    case ID_ZAILIST_PRN:
      RunZaiListPrnDialog(this, TradeOfCmd(Frame() ? Frame()->m_nTradeCmd : 0));
      return TRUE;
    case ID_TANNI1:
    case ID_TANNI2:
    case ID_TANNI3:
    case ID_TANNI4:
      OnTanni(id);
      return TRUE;
    case ID_STDMST:
    case ID_OLDMST_TRADE:
    case ID_OLDMST_TRADE2:
    case ID_OLDMST_NUMBER:
      Running(id);   // each conversion presses its own button
      if (id == ID_STDMST) RunReadStdMst(this);
      else if (id == ID_OLDMST_TRADE) RunConvOldMstByTrade(this);
      else if (id == ID_OLDMST_TRADE2) RunConvOldMstByTrade2(this);
      else RunConvOldMstByNumber(this);
      Running((WPARAM)-1);
      return TRUE;
    case ID_GAIBU1:
    case ID_GAIBU2:
      OnGaibu(id);
      return TRUE;
    case ID_SYSSAVE:
    case ID_SYSRESTORE:
    case ID_BACKUPRESTORE:
      Running(id);
      if (id == ID_SYSSAVE) RunSystemSave(this);
      else if (id == ID_SYSRESTORE) RunSystemRestore(this);
      else RunBackupRestore(this);
      Running((WPARAM)-1);
      return TRUE;
    case ID_SYMBOL_ZAI:
      RunSymbolRead(this, 1);
      return TRUE;
    case ID_SYMBOL_LYT:
      RunSymbolRead(this, 2);
      return TRUE;
    case ID_EXLAYOUT: {
      CExLayoutOptDlg dlg(this);
      dlg.DoModal();
      return TRUE;
    }
    case ID_EXOPTION:
      OnExOption();
      return TRUE;
    case ID_ZAICATEGORY:
      OnZaiCategory();
      return TRUE;
    case ID_HISTEDIT: {
      CHistDelDlg dlg(this);
      dlg.DoModal();
      return TRUE;
    }
    case ID_MORVEL:
      // The converter is a sibling program; MyWinExec says so when it cannot be started.
      MyWinExec("..\\morvel", "morvel");
      return TRUE;
    case ID_HELP:
      OnHelp();
      return TRUE;
    case ID_STARTSCREEN:
      OnStartScreen();
      return TRUE;
    case ID_DIGITIZER:
      RunDigitizerSettings(this);
      return TRUE;
    default:
      return CView::OnCommand(id, code);
  }
}

// The trade is the id's position in kIds plus one: ID_TANNI3 sits at index 2 and gives trade 3.
// The frame keeps it as a trade command, which the list print and the price-data readers later
// turn back into their trade.
void CQuenzView::OnTanni(UINT id) {
  static const UINT kIds[] = {ID_TANNI1, ID_TANNI2, ID_TANNI3, ID_TANNI4};
  int trade = 1;
  for (int i = 0; i < 4; ++i)
    if (kIds[i] == id) trade = i + 1;
  if (CMainFrame* f = Frame()) {
    f->m_nTradeCmd = TradeCmdOf(trade);
    f->PostMessage(WM_QUENZ_TOOLBAR, IDR_TB_MAIN);
  }
  // All four trades are announced to the frame under this one id, not under the menu id that was
  // chosen.
  Running(ID_TANNI_BY_TRADE);
  RunTanniMstDialog(this, trade);
  Running((WPARAM)-1);
}

// With Shift held, a notice is shown and the reader opens as an editor in the view; without it,
// the file-set dialog runs. ID_GAIBU1 gives kind 2 and ID_GAIBU2 kind 3, the same numbers
// OpenReader puts into zaiKind.
void CQuenzView::OnGaibu(UINT id) {
  const int trade = TradeOfCmd(Frame() ? Frame()->m_nTradeCmd : 0);
  const bool first = id == ID_GAIBU1;
  Running(id);
  if (IsShiftKeyDown()) {
    AfxMessageBox(first ? "全日ファイルは、年度毎にそのフォーマットの変更があるため、\n本システムでは、全日ファイルが９８年度版のみの"
                          "サポートとなっています。"
                        : "積算資料を読み込みます。",
                  MB_OK);
    // This branch returns early, so it must end the running mark itself, before the editor posts
    // its own toolbar change.
    Running((WPARAM)-1);
    OpenReader(first ? QE_GAIBU1 : QE_GAIBU2);
    return;
  }
  RunGaibuFileSetDialog(this, trade, first ? 2 : 3);
  Running((WPARAM)-1);
}

// File name and arguments go together: cadN_M.tbl is made with N and M - 1, so cad2_2.tbl takes 2
// and 1.
void CQuenzView::OnCadTable() {
  CWaitCursor wait;
  MakeCadtable("cad1_1.tbl", 1, 0);
  MakeCadtable("cad1_2.tbl", 1, 1);
  MakeCadtable("cad2_1.tbl", 2, 0);
  MakeCadtable("cad2_2.tbl", 2, 1);
  MakeCadtable("cad3_1.tbl", 3, 0);
  MakeCadtable("cad3_2.tbl", 3, 1);
}

void CQuenzView::OnColor() {
  Running(ID_COLOR);
  int table[8] = {};
  GetUserColorMst(table);
  CColorPage sheet("カラー設定", this);
  // The page works on this local array through a pointer, so the sheet has to finish before the
  // function returns. Colours are stored only after IDOK.
  sheet.m_page.m_pTable = table;
  if (sheet.DoModal() == IDOK) SetUserColorMst(table);
  Running((WPARAM)-1);
}

void CQuenzView::OnExOption() {
  CExOptionDlg dlg(this);
  dlg.m_nOption = GetExOptionIni(1);
  if (dlg.DoModal() == IDOK) SetExOptionIni(1, dlg.m_nOption);
}

void CQuenzView::OnZaiCategory() {
  CString names[4];
  GetZairyouCategoryIni(names);
  CZaiCategoryDlg dlg(this);
  for (int i = 0; i < 4; ++i) dlg.m_names[i] = names[i];
  if (dlg.DoModal() != IDOK) return;
  SetZairyouCategoryIni(dlg.m_names);
}

void CQuenzView::OnHelp() {
  if (IsShiftKeyDown()) {
    MessageBox(m_hWnd, kBuildNumber, "ﾋﾞﾙﾄﾞ番号", MB_OK);
    return;
  }
  char folder[1024] = {};
  _getcwd(folder, sizeof folder);
  std::string path = folder;
  if (path.empty() || path.back() != '\\') path += '\\';
  path += "quenz.pdf";
  // A missing manual is said before the desktop's opener is asked for it.
  if (!plat::FileExists(path) ||
      (intptr_t)ShellExecute(m_hWnd, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL) < 32)
    MessageBox(m_hWnd, "ファイルが見つかりませんでした。", "エラー", MB_OK);
}

void CQuenzView::OnStartScreen() {
  OmbrikLog("END", "NOTHING");
  MyWinExec("..\\start 1", "start 1");
  // Must come before WM_CLOSE: OnDestroy asks the sound helper to quit while this is still 1.
  // SendMessage returns only after the frame has handled the close, by which time the view may be
  // gone, so nothing may use its members after that.
  m_nSound = 0;   // the sound helper keeps playing for the launcher
  if (CMainFrame* f = Frame()) f->SendMessage(WM_CLOSE);
}
