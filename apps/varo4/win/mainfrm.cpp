/*
 * Builds the main window and keeps its toolbar in step with the view. The settings choose the
 * menu, the window style and the digitizer buttons while the frame is made; OnCreate then appends
 * the merge button, which SwapToolbar exchanges for a commit and cancel pair and back. m_extraSet
 * (1 merge, 2 the pair) tells SwapToolbar and OnMessage which buttons exist, and
 * m_digitizerButtons where they stand, so OnCreate has to come first.
 */
#include "mainfrm.h"

#include "plat/window.h"
#include "startparam.h"
#include "tirnel3/settings.h"
#include "varo4ids.h"
#include "varo4view.h"

// Product setting 518 outranks the CAD setting. Otherwise CAD 1 with a non-zero tanpyou gives
// IDR_MENU_CAD_TANPYOU.
int CMainFrame::ChooseMenuId() {
  const bool tanpyou = Varo4StartParam.tanpyou != 0;
  if (GetProdactIni() == 518) return IDR_MENU_TANPYOU;
  if (GetCadIni() == 1) return tanpyou ? IDR_MENU_CAD_TANPYOU : IDR_MENU_CAD;
  return tanpyou ? IDR_MENU_TANPYOU : IDR_MENU_NORMAL;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (GetSysmenuIni() == 1)
    cs.style = WS_VISIBLE | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  else
    cs.style = WS_VISIBLE | WS_OVERLAPPED | WS_CAPTION;
  return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  m_menuId = ChooseMenuId();
  if (m_menu.LoadMenu((UINT)m_menuId)) SetMenu(&m_menu);
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                           AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(IDR_VARO4))
    return -1;
  static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                     ID_INDICATOR_SCRL};
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(kIndicators, 5))
    return -1;
  // Both the bar and the frame must allow docking before DockControlBar is called.
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar);

  // Maximised, and the normal place the whole screen for desktops without a window manager.
  MoveWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(&wp);
  wp.showCmd = SW_SHOWMAXIMIZED;
  SetWindowPlacement(&wp);

  CToolBarCtrl& bar = m_wndToolBar.GetToolBarCtrl();
  const int digitizer = GetDegitizerIni();
  m_digitizerButtons = digitizer == 1 || digitizer == 629 ? 1 : 0;
  if (m_digitizerButtons) {
    // AddBitmap returns the index of the new image, and the four are added in a row, so button i
    // uses first + i.
    int first = bar.AddBitmap(1, 168);
    for (int i = 1; i < 4; ++i) bar.AddBitmap(1, (UINT)(168 + i));
    TBBUTTON sep{0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, 0};
    bar.AddButtons(1, &sep);
    for (int i = 0; i < 4; ++i) {
      TBBUTTON b{first + i, (int)(ID_DIGI_FIRST + i), TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0};
      bar.AddButtons(1, &b);
    }
  }
  for (int i = 0; i < 3; ++i) m_extraBmp[i] = bar.AddBitmap(1, (UINT)(165 + i));
  TBBUTTON sep{0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, 0};
  bar.AddButtons(1, &sep);
  TBBUTTON merge{m_extraBmp[0], (int)ID_EXTRA_MERGE, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0};
  bar.AddButtons(1, &merge);
  m_extraSet = 1;
  return 0;
}

void CMainFrame::SwapToolbar(int mode) {
  if ((mode == 1 && m_extraSet == 1) || (mode == 0 && m_extraSet == 2)) return;
  CToolBarCtrl& bar = m_wndToolBar.GetToolBarCtrl();
  // Position of the merge button, or of the pair's first button. The digitizer part adds a
  // separator and four buttons, hence 23 + 5 = 28; a change to the buttons before it must change
  // both numbers.
  const int first = m_digitizerButtons ? 28 : 23;
  bar.DeleteButton(first);
  // The second button of the pair has moved down to the same index after the first deletion.
  if (m_extraSet == 2) bar.DeleteButton(first);
  if (mode == 0) {
    TBBUTTON a{m_extraBmp[1], (int)ID_EXTRA_COMMIT, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0};
    TBBUTTON b{m_extraBmp[2], (int)ID_EXTRA_CANCEL, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0};
    bar.AddButtons(1, &a);
    bar.AddButtons(1, &b);
  } else {
    TBBUTTON a{m_extraBmp[0], (int)ID_EXTRA_MERGE, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0};
    bar.AddButtons(1, &a);
  }
  RECT item{}, r{};
  bar.GetItemRect(0, &item);
  m_wndToolBar.GetWindowRect(&r);
  ScreenToClient(&r);
  const int w = item.right - item.left;
  // The pair is one button wider than the merge button alone, so the bar grows or shrinks by the
  // width of one.
  r.right += mode == 0 ? w : -w;
  m_wndToolBar.MoveWindow(&r);
  m_extraSet = mode == 0 ? 2 : 1;
}

void CMainFrame::OnClose() {
  if (CVaro4View::s_refusingOpen) return;
  // Without a CVaro4View as the active view the cast gives null and the frame closes at once.
  if (auto* view = dynamic_cast<CVaro4View*>(GetActiveView()); view && !view->SaveBeforeClose()) return;
  CFrameWnd::OnClose();
}

BOOL CMainFrame::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  CToolBarCtrl& bar = m_wndToolBar.GetToolBarCtrl();
  if (msg == WM_VARO4_TOOLBAR) {
    // Any other id in w is pressed. With ID_CMD_CANCEL a non-zero l names the one button to
    // release, and 0 releases all the modes listed.
    if (w != ID_CMD_CANCEL) {
      bar.PressButton((int)w, TRUE);
    } else if (l != 0) {
      bar.PressButton((int)(l & 0xFFFF), FALSE);
    } else {
      static const int kModes[] = {32772, 32787, 32774, 32771, 32804, 32775, 32776,
                                   32777, 32841, 32778, 32779, 32797, 32780, 32840};
      for (int id : kModes) bar.PressButton(id, FALSE);
      // The button to release is the one now on the bar, as SwapToolbar left it.
      bar.PressButton(m_extraSet == 1 ? (int)ID_EXTRA_MERGE : (int)ID_EXTRA_CANCEL, FALSE);
    }
    *result = 0;
    return TRUE;
  }
  if (msg == WM_VARO4_TAXBUTTON) {
    bar.HideButton(32779, w == 1 ? FALSE : TRUE);
    *result = 0;
    return TRUE;
  }
  return CFrameWnd::OnMessage(msg, w, l, result);
}
