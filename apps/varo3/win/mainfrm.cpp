/*
 * Builds the main window and keeps its toolbar in step with the screen shown. OnCreate makes the
 * bars and sets the window's place, which OnClose saves when debug is 2. Afterwards two messages
 * drive the toolbar: WM_V3_SCREEN loads another set of buttons, and WM_V3_COMMAND presses or
 * releases the button of a pending operation. The pressed state lives in the toolbar control
 * itself and is read back from there, with no copy in the class.
 */
#include "mainfrm.h"

#include "cabinetstate.h"
#include "plat/window.h"
#include "tirnel3/settings.h"
#include "varo3ids.h"
#include "varo3start.h"

namespace {

const UINT kShelfOps[] = {ID_TANA_SAVE, ID_TANA_RESTORE, ID_TANA_DEL, ID_TANA_NEW, ID_TANA_CHG,
                          ID_TANA_MOVE, ID_TANA_COPY, ID_TANA_ADDRPRN, ID_TANA_FIND};
// Buttons released when a ledger operation is cancelled. ID_DAI_256 is here but not in kLedgerOps,
// so it is released with the others yet does not block a new operation while pressed.
const UINT kLedgerRelease[] = {ID_DAI_CHG, ID_DAI_DEL, ID_DAI_MOVE, ID_DAI_COPY, ID_DAI_256,
                               ID_DAI_PRINT, ID_DAI_FIND, ID_DAI_SORT};
const UINT kLedgerOps[] = {ID_DAI_CHG, ID_DAI_DEL, ID_DAI_MOVE, ID_DAI_COPY, ID_DAI_PRINT, ID_DAI_FIND,
                           ID_DAI_SORT};

bool InvoiceSide() { return Cabinet().screenKind == 2 || Cabinet().screenKind == 9; }

}  // namespace

// These are Win32 style bits. Every result has WS_VISIBLE; sysmenu 1 adds the system menu, sizing
// border and minimise box. Debug 2 drops the maximise box in that case, and adds the sizing border
// in the other.
DWORD Varo3FrameStyle(int sysmenu, int debug) {
  if (sysmenu == 1) return debug == 2 ? 0x100E0000u : 0x100F0000u;
  return debug == 2 ? 0x10040000u : 0x10000000u;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // Replaces the whole style instead of adding to it, and does so before the base class sees the
  // structure.
  cs.style = (LONG)Varo3FrameStyle(GetSysmenuIni(), Varo3Program().debug);
  return CFrameWnd::PreCreateWindow(cs);
}

// Returning -1 makes window creation fail, so a bar that cannot be created stops the frame.
int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  if (!toolBar_.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC))
    return -1;
  static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                     ID_INDICATOR_SCRL};
  if (!statusBar_.Create(this) || !statusBar_.SetIndicators(kIndicators, 5)) return -1;
  // Docking has to be enabled on both the bar and the frame before the bar is docked.
  toolBar_.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&toolBar_);

  toolBar_.LoadToolBar(IDR_TB_SHELF);
  loaded_ = IDR_TB_SHELF;
  if (Varo3Program().help == 0) RemoveHelpButton(IDR_TB_SHELF);
  if (InvoiceSide()) PutInvoiceListButton();

  WINDOWPLACEMENT wp{};
  // GetWindowPlacement needs the length filled in beforehand.
  wp.length = sizeof wp;
  GetWindowPlacement(&wp);
  wp.ptMaxPosition = POINT{0, 0};
  if (Varo3Program().debug != 2) {
    wp.showCmd = SW_SHOWMAXIMIZED;
    // The normal place is the whole screen as well, for desktops without a window
    // manager to maximise it.
    wp.rcNormalPosition = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SetWindowPlacement(&wp);
  } else {
    RECT r{};
    // With debug 2 the window returns to the rectangle OnClose stored under the same number 3. If
    // none is read, the placement stays as created.
    if (GetWindowIni(&r, 3) == 1) {
      wp.showCmd = SW_SHOWNORMAL;
      wp.rcNormalPosition = r;
      SetWindowPlacement(&wp);
    }
  }
  return 0;
}

// The rectangle is read before the base class handles the close, while the window still exists.
void CMainFrame::OnClose() {
  if (Varo3Program().debug == 2) {
    RECT r{};
    GetWindowRect(&r);
    SetWindowIni(&r, 3);
  }
  CFrameWnd::OnClose();
}

// With help switched off the help button goes from the shelf and ledger toolbars.
void CMainFrame::RemoveHelpButton(int toolbar) {
  if (toolbar != IDR_TB_SHELF && toolbar != IDR_TB_LEDGER) return;
  // The index is looked up each time because it differs between toolbars; a negative one means
  // there is no such button and nothing is deleted.
  const int at = toolBar_.CommandToIndex(ID_V3_HELP);
  if (at >= 0) toolBar_.GetToolBarCtrl().DeleteButton(at);
}

// The invoice side's list button carries picture 154; found by its command, so that it
// is replaced whether or not the help button went before it.
void CMainFrame::PutInvoiceListButton() {
  CToolBarCtrl& ctrl = toolBar_.GetToolBarCtrl();
  const int at = ctrl.CommandToIndex(ID_V3_PREVIEW);
  if (at < 0) return;
  // The new button goes in at the index just freed, so its neighbours keep their places. It also
  // keeps the command, so the same handler serves it.
  ctrl.DeleteButton(at);
  TBBUTTON b{};
  b.iBitmap = ctrl.AddBitmap(1, IDB_SEIKYUU_LIST);
  b.idCommand = ID_V3_PREVIEW;
  b.fsState = TBSTATE_ENABLED;
  b.fsStyle = TBSTYLE_BUTTON;
  ctrl.InsertButton(at, &b);
}

// Loading brings back the full set of buttons, so the help button has to be removed and the
// invoice picture put in again after each load. Before the toolbar exists the message does
// nothing.
LRESULT CMainFrame::OnScreenMsg(WPARAM toolbar) {
  if (!toolBar_.m_hWnd) return 0;
  toolBar_.LoadToolBar((UINT)toolbar);
  loaded_ = (int)toolbar;
  if (Varo3Program().help == 0)
    RemoveHelpButton((int)toolbar);
  if (toolbar == IDR_TB_SHELF && InvoiceSide()) PutInvoiceListButton();
  // A press and release far right of the buttons lets the bar drop any pressed look.
  toolBar_.PostMessage(WM_LBUTTONDOWN, 0, 0x1FFFF);
  toolBar_.PostMessage(WM_LBUTTONUP, 0, 0x1FFFF);
  return 0;
}

bool CMainFrame::AnyButtonPressed(bool ledger) {
  CToolBarCtrl& ctrl = toolBar_.GetToolBarCtrl();
  if (ledger) {
    for (UINT id : kLedgerOps)
      if (ctrl.IsButtonPressed((int)id)) return true;
  } else {
    for (UINT id : kShelfOps)
      if (ctrl.IsButtonPressed((int)id)) return true;
  }
  return false;
}

// Allows one pending operation per screen: while a button of its list is pressed, a further
// command changes nothing until the cancel command releases them. The ledger argument chooses the
// lists, 0 for the shelf.
LRESULT CMainFrame::OnCommandMsg(UINT c, LPARAM ledger) {
  CToolBarCtrl& ctrl = toolBar_.GetToolBarCtrl();
  // Commands without a button on the loaded toolbar are skipped, for instance when a release
  // arrives after the toolbar has changed.
  auto press = [&](UINT id, BOOL on) {
    if (ctrl.CommandToIndex(id) >= 0) ctrl.PressButton((int)id, on);
  };
  if (ledger == 0) {
    if (c == ID_TANA_CANCEL) {
      for (UINT id : kShelfOps) press(id, FALSE);
      return 0;
    }
    if (AnyButtonPressed(false)) return 0;
    press(c, TRUE);
  } else {
    if (c == ID_DAI_CANCEL) {
      for (UINT id : kLedgerRelease) press(id, FALSE);
      return 0;
    }
    if (AnyButtonPressed(true)) return 0;
    // Both ID_DAI_INMOVE commands show as the ordinary move button, which is also the one the
    // cancel command releases.
    press(c == ID_DAI_INMOVE || c == ID_DAI_INMOVE2 ? ID_DAI_MOVE : c, TRUE);
  }
  return 0;
}

BOOL CMainFrame::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  switch (msg) {
    case WM_V3_SCREEN:
      *result = OnScreenMsg(w);
      return TRUE;
    case WM_V3_COMMAND:
      *result = OnCommandMsg((UINT)w, l);
      return TRUE;
    default:
      return CFrameWnd::OnMessage(msg, w, l, result);
  }
}
