/*
 * Builds the launcher's main window and runs its start-up checks and some of its commands.
 * OnCreate picks one menu set for both menu and toolbar, then checks the environment file and the
 * start folders, moving the launcher behind other windows only when both succeed. The title and
 * the environment warning go through posted commands, which OnCommand handles when a message loop
 * delivers them.
 */
#include "mainfrm.h"

#include <string>

#include "plat/msgbox.h"
#include "plat/window.h"
#include "startapp.h"
#include "startdlgs.h"
#include "startfolders.h"
#include "startids.h"
#include "startmenus.h"
#include "startprograms.h"
#include "startsettings.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // A caption and a border only: no system menu, sizing border or minimise and maximise
  // boxes, and no document name in the caption.
  cs.style = WS_OVERLAPPED | WS_CAPTION | WS_BORDER;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  const StartSettings& settings = TheStartSettings();
  menuSet_ = MenuSetForInstallation();
  if (menu_.LoadMenu((UINT)menuSet_)) {
    if (settings.helpFlag == 0) menu_.DeleteMenu(ID_HELP_MANUAL, MF_BYCOMMAND);
    SetMenu(&menu_);
  }
  if (CFrameWnd::OnCreate(cs) == -1) return -1;  // the view posts its start-up commands here

  if (!toolBar_.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC) ||
      !toolBar_.LoadToolBar((UINT)menuSet_))
    return -1;
  if (settings.helpFlag == 0) {
    // The button is deleted by position, so the command is first turned into an index; a set
    // without this button gives a negative one and nothing is removed.
    const int at = toolBar_.CommandToIndex(ID_HELP_MANUAL);
    if (at >= 0) toolBar_.GetToolBarCtrl().DeleteButton(at);
  }
  toolBar_.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&toolBar_);
  static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS,
                                     ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  // The 5 is the entry count of kIndicators and must change with it.
  if (!statusBar_.Create(this) || !statusBar_.SetIndicators(kIndicators, 5)) return -1;

  // Maximised at (0, 0): the normal place is the whole screen as well, for desktops that
  // have no window manager to maximise it.
  MoveWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));

  PostMessage(WM_COMMAND, IDC_START_TITLE);
  // Both failures below return 0, not -1: the window stays open, and the posted warning leads the
  // user on to ID_KIHON.
  if (!ReadQuenzFile()) {
    PostMessage(WM_COMMAND, IDC_START_ENVWARN);
    return 0;
  }
  std::string message;
  if (CreateStartFolders(&message) == -1) {
    MessageBox(m_hWnd, message.c_str(), "start", MB_OK);
    PostMessage(WM_COMMAND, IDC_START_ENVWARN);
    return 0;
  }
  PlatStartDesk(this).MoveLauncherBehind();
  return 0;
}

BOOL CMainFrame::OnCommand(UINT id, UINT code) {
  switch (id) {
    case IDC_START_TITLE: {
      char title[100] = {};
      SetWindowText(GetSystemTitle(title));
      return TRUE;
    }
    case IDC_START_ENVWARN:
      MessageBox(m_hWnd, "環境ファイルがありません\n最初に環境ファイルを作成して下さい", "警告", MB_OK);
      // Posted once the box is dismissed, so ID_KIHON runs as a command of its own.
      PostMessage(WM_COMMAND, ID_KIHON);
      return TRUE;
    case ID_EXOPTION:
      OnExOption();
      return TRUE;
    case ID_RESTORE_CADMENU:
      OnRestoreCadMenu();
      return TRUE;
    default:
      return CFrameWnd::OnCommand(id, code);
  }
}

void CMainFrame::OnRestoreCadMenu() { RestoreCadMenu(); }

void CMainFrame::OnExOption() {
  CExOptionDlg dlg(this);
  dlg.m_value = GetExOptionIni(1);
  // Cancel leaves the stored setting alone, even if clicks have already toggled the dialog's
  // m_value.
  if (dlg.DoModal() == IDOK) SetExOptionIni(1, dlg.m_value);
}
