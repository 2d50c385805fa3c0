#include "mainfrm.h"

#include "plat/gdi.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "tirnel3/settings_general.h"
#include "varo5ids.h"
#include "varo5state.h"

namespace {
// The mode buttons released by 取消; while one of the first ten is pressed no other goes
// down.
const UINT kModeButtons[] = {ID_V5_NEWLEDGER, ID_V5_CHANGE, ID_V5_DELETE, ID_V5_MOVE, ID_V5_COPYUP, ID_V5_COPYDOWN,
                             ID_V5_SAVE, ID_V5_RESTORE, ID_V5_PRINT, ID_V5_ADDRESS, ID_V5_FIND};
const UINT kBlocking[] = {ID_V5_NEWLEDGER, ID_V5_CHANGE, ID_V5_DELETE, ID_V5_MOVE, ID_V5_COPYUP,
                          ID_V5_SAVE, ID_V5_RESTORE, ID_V5_PRINT, ID_V5_ADDRESS, ID_V5_FIND};
}  // namespace

DWORD Varo5FrameStyle(int sysmenu, int debug) {
  if (sysmenu == 1) return debug == 2 ? 0x100E0000u : 0x100F0000u;
  return debug == 2 ? 0x10040000u : 0x10000000u;
}

int ToggledHeight(int screenHeight, int num, int den, bool shrink) {
  return shrink ? screenHeight * num / den : screenHeight;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style = (LONG)Varo5FrameStyle(GetSysmenuIni(), Varo5Program().debug);
  return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  if (!toolBar_.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC))
    return -1;
  static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                     ID_INDICATOR_SCRL};
  if (!statusBar_.Create(this) || !statusBar_.SetIndicators(kIndicators, 5)) return -1;
  // The toolbar neither docks nor floats: the calls are kept and do nothing.
  toolBar_.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&toolBar_);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(&wp);
  if (Varo5Program().debug == 2) {
    wp.showCmd = SW_SHOWNORMAL;
    wp.rcNormalPosition = RECT{0, 0, 600, 500};
  } else {
    wp.showCmd = SW_SHOWMAXIMIZED;
    // The normal place is the whole screen as well, for desktops without a window manager
    // to maximise it.
    wp.rcNormalPosition = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  SetWindowPlacement(&wp);
  toolBar_.LoadToolBar(IDR_VARO5);
  return 0;
}

void CMainFrame::OnButtons(UINT c) {
  CToolBarCtrl& ctrl = toolBar_.GetToolBarCtrl();
  auto press = [&](UINT id, BOOL on) {
    if (ctrl.CommandToIndex(id) >= 0) ctrl.PressButton((int)id, on);
  };
  if (c == ID_V5_CANCEL) {
    bool wasOn = false;
    for (UINT id : kModeButtons) {
      wasOn = wasOn || (ctrl.CommandToIndex(id) >= 0 && ctrl.IsButtonPressed((int)id));
      press(id, FALSE);
    }
    // A mode that ends takes its prompt from the status bar with it.
    if (wasOn) SetMessageText((const char*)nullptr);
    return;
  }
  for (UINT id : kBlocking)
    if (ctrl.CommandToIndex(id) >= 0 && ctrl.IsButtonPressed((int)id)) return;
  press(c == ID_V5_COPYDOWN ? ID_V5_COPYUP : c, TRUE);
}

void CMainFrame::ToggleHeight(int* flag, int num, int den) {
  HDC dc = ::GetDC(nullptr);
  const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
  ::ReleaseDC(nullptr, dc);
  *flag = *flag ? 0 : 1;
  MoveWindow(0, 0, w, ToggledHeight(h, num, den, *flag == 1));
}

BOOL CMainFrame::OnCommand(UINT id, UINT code) {
  switch (id) {
    case ID_V5_SCREENSIZE: ToggleHeight(&m_small34, 3, 4); return TRUE;
    case ID_V5_SCREENSIZE2: ToggleHeight(&m_small910, 9, 10); return TRUE;
    case 0xE122: case 0xE123: case 0xE125: case 0xE12B: case 0xE150: case 0xE151: case ID_V5_CTRLT: return TRUE;
    default: return CFrameWnd::OnCommand(id, code);
  }
}

BOOL CMainFrame::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  switch (msg) {
    case WM_V5_TOOLBAR:
      if (toolBar_.m_hWnd) {
        toolBar_.LoadToolBar((UINT)w);
        // A press and release right of the buttons lets the bar drop any pressed look.
        toolBar_.PostMessage(WM_LBUTTONDOWN, 0, 0x1FFFF);
        toolBar_.PostMessage(WM_LBUTTONUP, 0, 0x1FFFF);
      }
      *result = 0;
      return TRUE;
    case WM_V5_BUTTONS:
      OnButtons((UINT)w);
      *result = 0;
      return TRUE;
    default:
      return CFrameWnd::OnMessage(msg, w, l, result);
  }
}
