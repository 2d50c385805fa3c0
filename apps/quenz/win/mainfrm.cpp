/*
 * Runs the main window around a single toolbar that is reloaded for each editor. Other windows
 * post WM_QUENZ messages, and OnMessage swaps the bar, hides buttons or shows which command runs.
 * The trade is held as a toolbar command in m_nTradeCmd: read from the settings when the window is
 * created, used to pick the per-trade commands, and written back when the window is destroyed.
 * Follow-up commands are posted, so they run after the current handler has returned.
 */
#include "mainfrm.h"

#include "dlg_zaieditsel.h"
#include "editorhost.h"
#include "plat/messages.h"
#include "plat/window.h"
#include "quenzapp.h"
#include "quenzcmds.h"
#include "quenzids.h"
#include "quenzini.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings.h"

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // Replaced, not extended: the window has no caption either way.
  if (GetSysmenuIni() == 1)
    cs.style = WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  else
    cs.style = WS_VISIBLE;
  return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  CMenu* menu = GetMenu();
  ShapeQuenzMainMenu(menu);
  if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(IDR_TB_MAIN))
    return -1;
  if (QuenzHelpFlag() == 0) {
    const int at = m_wndToolBar.CommandToIndex(ID_HELP);
    // A negative index means the bar has no such button, and nothing is deleted.
    if (at >= 0) m_wndToolBar.GetToolBarCtrl().DeleteButton(at);
  }
  static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                     ID_INDICATOR_SCRL};
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(kIndicators, 5))
    return -1;
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar);

  const int digitizer = GetDegitizerIni();
  if (digitizer == 1 || digitizer == 629) {
    CToolBarCtrl& bar = m_wndToolBar.GetToolBarCtrl();
    // AddBitmap returns the index of the image it adds, which the new button then refers to.
    const int image = bar.AddBitmap(1, IDB_DIGITIZER);
    TBBUTTON buttons[2] = {{0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, 0},
                           {image, (int)ID_DIGITIZER, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0}};
    bar.AddButtons(2, buttons);
  }

  // Maximised at (0, 0); the normal place is the whole screen too, for desktops without a
  // window manager.
  MoveWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  WINDOWPLACEMENT wp{};
  // GetWindowPlacement needs the length beforehand. Reading the placement first keeps the fields
  // that are not set below.
  wp.length = sizeof wp;
  GetWindowPlacement(&wp);
  wp.showCmd = SW_SHOWMAXIMIZED;
  wp.ptMaxPosition = POINT{0, 0};
  SetWindowPlacement(&wp);

  PostMessage(WM_COMMAND, IDC_QUENZ_TITLE);
  m_nTradeCmd = TradeCmdOf(GetKoujiShubetuIni());
  CheckFirstFour((UINT)m_nTradeCmd);
  return 0;
}

void CMainFrame::OnDestroy() {
  // Turned back from the command into the trade number that OnCreate reads.
  SetKoujiShubetuIni(TradeOfCmd(m_nTradeCmd));
  CFrameWnd::OnDestroy();
}

void CMainFrame::GetShubetuName(CString& out) const {
  if (const char* name = ShubetuName(m_nTradeCmd)) out = name;
}

BOOL CMainFrame::IsToolSetIdle(int set) {
  size_t count = 0;
  const unsigned* ids = ToolSetButtons(set, &count);
  CToolBarCtrl& bar = m_wndToolBar.GetToolBarCtrl();
  // A button that is not on the current bar counts as not pressed.
  for (size_t i = 0; i < count; ++i)
    if (bar.CommandToIndex(ids[i]) >= 0 && bar.IsButtonPressed((int)ids[i])) return FALSE;
  return TRUE;
}

// Buttons 0-3 become one check group with the given command's button checked.
void CMainFrame::CheckFirstFour(UINT checked) {
  CToolBarCtrl& bar = m_wndToolBar.GetToolBarCtrl();
  for (int i = 0; i < 4 && i < bar.GetButtonCount(); ++i) {
    m_wndToolBar.SetButtonStyle(i, TBSTYLE_CHECKGROUP);
    bar.CheckButton((int)m_wndToolBar.GetItemID(i), m_wndToolBar.GetItemID(i) == checked);
  }
}

void CMainFrame::LoadBar(UINT toolbar) {
  if (!m_wndToolBar.m_hWnd) return;
  m_wndToolBar.LoadToolBar(toolbar);
  // The reload brings back the buttons of the resource, so the help button has to be taken out
  // again.
  if (QuenzHelpFlag() == 0) {
    const int at = m_wndToolBar.CommandToIndex(ID_HELP);
    if (at >= 0) m_wndToolBar.GetToolBarCtrl().DeleteButton(at);
  }
  switch (toolbar) {
    case IDR_TB_MAIN: CheckFirstFour((UINT)m_nTradeCmd); break;
    // The kind is an offset from the first command: kind 2 checks ID_TYPES_KIND0 + 2.
    case IDR_TB_TYPES: CheckFirstFour(ID_TYPES_KIND0 + (UINT)g_nZaiKind); break;
    case IDR_TB_NAMES: CheckFirstFour(ID_NAMES_KIND0 + (UINT)g_nZaiKind); break;
    case IDR_TB_ZAI1: CheckFirstFour(ID_ZAI1_KIND0 + (UINT)g_nZaiKind); break;
    default: break;
  }
  // A press outside every button ends any tracking of the buttons just replaced.
  const LPARAM outside = MAKELPARAM(65535, 1);
  // Read as a signed 16-bit coordinate, 65535 is -1, left of the bar.
  m_wndToolBar.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, outside);
  m_wndToolBar.PostMessage(WM_LBUTTONUP, 0, outside);
}

BOOL CMainFrame::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  CToolBarCtrl& bar = m_wndToolBar.GetToolBarCtrl();
  switch (msg) {
    case WM_QUENZ_TOOLBAR:
      LoadBar((UINT)w);
      break;
    case WM_QUENZ_HIDEBUTTON:
      bar.HideButton((int)w, l == 1);
      break;
    case WM_QUENZ_IGNORED:
      break;
    // w is the command and l its toolbar set. A w of -1 releases the whole set; any other goes
    // down only while the set is idle, so a second command does not show as running until the
    // first is released.
    case WM_QUENZ_RUNNING: {
      size_t count = 0;
      const unsigned* ids = ToolSetButtons((int)l, &count);
      if (!ids) break;
      if ((int)w == -1) {
        for (size_t i = 0; i < count; ++i) bar.PressButton((int)ids[i], FALSE);
      } else if (IsToolSetIdle((int)l)) {
        bar.PressButton((int)w, TRUE);
      }
      break;
    }
    case WM_QUENZ_CHECKSWAP:
      // l is the button to let go, 0 for none; it is both released and unchecked before w is
      // checked.
      if (l != 0) {
        bar.PressButton((int)l, FALSE);
        bar.CheckButton((int)l, FALSE);
      }
      bar.CheckButton((int)w, TRUE);
      break;
    default:
      return CFrameWnd::OnMessage(msg, w, l, result);
  }
  *result = 0;
  return TRUE;
}

BOOL CMainFrame::OnCommand(UINT id, UINT code) {
  switch (id) {
    case IDC_QUENZ_TITLE:
      SetWindowText(QUENZ_TITLE);
      OmbrikLog("TITLE", QUENZ_TITLE);
      return TRUE;
    case ID_TRADE_DENKI:
    case ID_TRADE_SUIDOU:
    case ID_TRADE_SETUBI:
    case ID_TRADE_KENCHIKU:
      m_nTradeCmd = (int)id;
      // The bar of an open editor may lack this button. The trade changes all the same, and
      // LoadBar checks its button when the main bar returns.
      if (m_wndToolBar.CommandToIndex(id) >= 0) m_wndToolBar.GetToolBarCtrl().CheckButton((int)id, TRUE);
      return TRUE;
    case ID_KOUJI_BY_TRADE:
    case ID_TANNI_BY_TRADE:
    case ID_BIKOU_BY_TRADE:
      // A zero means there is no command for this trade, and nothing is posted.
      if (const unsigned cmd = PerTradeCmd(id, m_nTradeCmd)) PostMessage(WM_COMMAND, cmd);
      return TRUE;
    case ID_ZAI_EDIT_SEL:
      OnZaiEditSel();
      return TRUE;
    default:
      return CFrameWnd::OnCommand(id, code);
  }
}

void CMainFrame::OnZaiEditSel() {
  CZaiEditSelDlg dlg(this);
  CString name;
  GetShubetuName(name);
  dlg.m_shubetu = name;
  // Posted, so the message is handled inside the modal loop and the button stays down while the
  // dialog is open.
  PostMessage(WM_QUENZ_RUNNING, ID_ZAI_EDIT_SEL, 0);
  const INT_PTR answer = dlg.DoModal();
  PostMessage(WM_QUENZ_RUNNING, (WPARAM)-1, 0);
  if (answer != IDOK) return;
  const unsigned cmd = ZaiEditCmd(m_nTradeCmd, dlg.m_choice);
  if (!cmd) return;
  m_nZaiEditCmd = (int)cmd;
  PostMessage(WM_COMMAND, cmd);
}
