/*
 * Hosts the ledger screen as a child window that fills the view, and links it with the main frame.
 * Creation checks the environment, loads cursors and menus and posts a message that later builds
 * the screen. From then on sizes, wheel turns and commands arrive here and are passed on to the
 * screen, while toolbar changes go to the frame as posted messages. The selected ledger and entry
 * live in the shared state from Varo5(), whose blocks the view allocates in its constructor and
 * frees in its destructor.
 */
#include "varo5view.h"

#include "entryactions.h"
#include "ferrow3/ferrow3.h"
#include "ledgerops.h"
#include "ledgerscreen.h"
#include "plat/frame.h"
#include "plat/keys.h"
#include "plat/resources.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "tirnel3/settings_general.h"
#include "seams.h"
#include "varo5ids.h"
#include "varo5ini.h"
#include "varo5start.h"
#include "varo5state.h"

namespace {
CVaro5View* g_view = nullptr;

// Falls back on the parent because the application may not have its main window yet while the
// frame is still being created.
CWnd* MainFrameOf(CWnd* view) {
  if (CWnd* main = AfxGetMainWnd()) return main;
  return view->GetParent();
}

void LoadCursors() {
  HINSTANCE h = AfxGetInstanceHandle();
  LoadZairyouRegCursor(h, IDC_V5_ZAIREG);
  LoadCopy1Cursor(h, IDC_V5_COPY1);
  LoadCopy2Cursor(h, IDC_V5_COPY2);
  LoadInsertCursor(h, IDC_V5_INSERT);
  LoadChgCursor(h, IDC_V5_CHG);
  LoadDelCursor(h, IDC_V5_DEL);
  LoadMove1Cursor(h, IDC_V5_MOVE1);
  LoadMove2Cursor(h, IDC_V5_MOVE2);
  LoadNebikiCursor(h, IDC_V5_NEBIKI);
  LoadShoukeiCursor(h, IDC_V5_SHOUKEI);
  LoadSaveCursor(h, IDC_V5_SAVE);
  LoadRestoreCursor(h, IDC_V5_RESTORE);
  LoadKingakuChousei1Cursor(h, IDC_V5_KC1);
  LoadKingakuChousei2Cursor(h, IDC_V5_KC2);
  LoadKingakuChousei3Cursor(h, IDC_V5_KC3);
  LoadMoveRzf1Cursor(h, IDC_V5_MOVERZF1);
  LoadCopyRzf1Cursor(h, IDC_V5_COPYRZF1);
  LoadKaiPageCursor(h, IDC_V5_KAIPAGE);
  LoadChuukeiCursor(h, IDC_V5_CHUUKEI);
  LoadRuikeiCursor(h, IDC_V5_RUIKEI);
  LoadDelBlock1Cursor(h, IDC_V5_DELBLOCK1);
  LoadDelBlock2Cursor(h, IDC_V5_DELBLOCK2);
  // Ends with the arrow, so that no mode cursor is left active after the loading.
  LoadArrowCursor(0);
}
}  // namespace

CVaro5View* TheVaro5View() { return g_view; }

CVaro5View::CVaro5View() {
  g_view = this;
  AllocVaro5Blocks();
}

CVaro5View::~CVaro5View() {
  // The screen is destroyed first, so it no longer exists when the cursors and the data blocks go.
  m_screen.reset();
  DestroyAllCursor();
  FreeVaro5Blocks();
  // Cleared only if it still points here; a view created later keeps its entry.
  if (g_view == this) g_view = nullptr;
}

int CVaro5View::OnCreate(LPCREATESTRUCT) {
  if (!Varo5EnvironmentReady()) {
    // Creation itself still succeeds, and the posted WM_CLOSE then shuts the program down in the
    // normal way. The flag makes OnDestroy skip Varo5OnEnd for a session that never began.
    m_closing = true;
    if (CWnd* main = MainFrameOf(this)) main->PostMessage(WM_CLOSE);
    return 0;
  }
  Varo5().dataKind = 3;
  LoadCursors();
  m_menu3.LoadMenu(IDR_MENU_LEDGER);
  m_menu4.LoadMenu(IDR_MENU_SHEET);
  if (Varo5Program().help == 0) {
    m_menu3.DeleteMenu(ID_V5_HELP, MF_BYCOMMAND);
    m_menu4.DeleteMenu(ID_V5_SHEETHELP, MF_BYCOMMAND);
  }
  m_menu4.DeleteMenu(ID_V5_BUKAKE, MF_BYCOMMAND);
  // Posted rather than called, so the screen is built after OnCreate has returned.
  PostMessage(WM_V5_SHOWSCREEN, 0, 0);
  return 0;
}

void CVaro5View::OnDestroy() {
  CView::OnDestroy();
  if (!m_closing) Varo5OnEnd();
  DestroyAllCursor();
  m_screen.reset();
}

BOOL CVaro5View::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_USER + 100) {
    // A totals run of the drawing-files dialog: its counted materials into the entry.
    char cad[300] = {};
    GetVeskoIni(cad, 1);
    const int i = Varo5().currentEntry;
    // The entry is repainted only when the run reports 1 and a screen exists.
    if (RunEntryDrawingTotals(m_hWnd, cad, i) == 1 && m_screen) m_screen->RepaintEntry(i);
    *result = 0;
    return TRUE;
  }
  if (msg == WM_V5_SHOWSCREEN) {
    ShowLedgerScreen();
    *result = 0;
    return TRUE;
  }
  return CView::OnMessage(msg, w, l, result);
}

// May run again later: it resets the scroll positions and the entry selection, but reuses the
// screen object and its window if they exist.
void CVaro5View::ShowLedgerScreen() {
  Varo5State& s = Varo5();
  s.firstLedgerRow = 0;
  s.firstEntry = 0;
  s.currentLedger = GetDaichouV5();
  // A stored index outside the shelf, or naming an empty slot, opens no ledger.
  if (s.currentLedger < 0 || s.currentLedger >= TANP_LEDGERS) s.currentLedger = -1;
  s.currentEntry = -1;
  if (!m_screen) m_screen = std::make_unique<CLedgerScreenWnd>();
  if (!m_screen->m_hWnd) {
    RECT r{0, 0, m_width, m_height};
    m_screen->Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, r, this, 10);
  }
  if (s.currentLedger >= 0) {
    // The blocks must be loaded before LedgerKindAt is asked, and a kind of 0 means the stored
    // slot is empty.
    LoadVaro5Blocks();
    if (LedgerKindAt(s.currentLedger) == 0) s.currentLedger = -1;
  }
  // A width of 0 means no size has arrived yet; OnSize will then fit the screen.
  if (m_width > 0) m_screen->MoveWindow(0, 0, m_width, m_height);
  m_screen->ShowWindow(SW_SHOW);
  // The window layer does not announce the showing: the screen is built on it.
  m_screen->SendMessage(WM_SHOWWINDOW, TRUE, 0);
  if (CWnd* main = MainFrameOf(this)) main->PostMessage(WM_V5_TOOLBAR, IDR_VARO5, 0);
}

void CVaro5View::PutLedgerMenu() {
  if (CWnd* main = MainFrameOf(this)) main->SetMenu(&m_menu3);
}

void CVaro5View::EntryChosen() {
  // Stores the ledger index that ShowLedgerScreen reads back through GetDaichouV5.
  SetDaichouV5(Varo5().currentLedger);
  if (!m_screen) return;
  const int action = m_screen->EntryAction();
  if (action == 0) {
    // The close is only queued, so the repaint on the next line still finds the window.
    m_screen->PostMessage(WM_CLOSE);
    m_screen->RepaintEntry(Varo5().currentEntry);
    return;
  }
  RunEntryAction(m_screen.get(), action);
}

// The size is kept even without a screen, because ShowLedgerScreen creates the window with it.
void CVaro5View::OnSize(UINT, int cx, int cy) {
  m_width = cx;
  m_height = cy;
  if (m_screen && m_screen->m_hWnd) m_screen->MoveWindow(0, 0, cx, cy);
}

BOOL CVaro5View::OnMouseWheel(UINT, short delta, CPoint pt) {
  if (!m_screen || !m_screen->m_hWnd) return FALSE;
  RECT bar = ScaleDesign(1060, 50, 70, 1500, m_screen->m_width, m_screen->m_height);
  CPoint origin(0, 0);
  m_screen->ClientToScreen(&origin);
  // Only the sign of delta counts: 120 and 240 both scroll by one line.
  const UINT code = delta < 0 ? SB_LINEDOWN : SB_LINEUP;
  // Wheel positions are in screen coordinates, so the window's origin is added to the bar's edge.
  // With an edge at 900 and an origin of 200, a pointer left of 1100 scrolls the ledgers, and one
  // further right the entries.
  if (pt.x < bar.right + origin.x) m_screen->ScrollLedgers(code);
  else m_screen->ScrollEntries(code);
  return FALSE;
}

void CVaro5View::BackToLauncher() {
  if (m_screen) {
    // A mode in progress has a text here, which is shown instead of leaving; the user has to end
    // the mode first.
    if (const char* busy = BusyModeText(m_screen->m_mode)) {
      MessageBox(m_hWnd, busy, "確認", MB_OK);
      return;
    }
  }
  ReturnToLauncher();
  if (CWnd* main = MainFrameOf(this)) main->PostMessage(WM_CLOSE);
}

BOOL CVaro5View::OnCommand(UINT id, UINT code) {
  switch (id) {
    case ID_V5_NEWLEDGER: case ID_V5_MOVE: case ID_V5_DELETE: case ID_V5_CHANGE: case ID_V5_CANCEL:
    case ID_V5_SAVE: case ID_V5_RESTORE: case ID_V5_PRINT: case ID_V5_COPYDOWN: case ID_V5_COPYUP:
    case ID_V5_FIND: case ID_V5_ADDRESS:
      // The frame is told first, so the button state for the command is queued ahead of the
      // command itself.
      if (CWnd* main = MainFrameOf(this)) main->PostMessage(WM_V5_BUTTONS, id, 0);
      if (m_screen && m_screen->m_hWnd) m_screen->PostMessage(WM_COMMAND, id, 0);
      return TRUE;
    case ID_V5_START:
      BackToLauncher();
      return TRUE;
    case ID_V5_HELP:
      // A negative GetKeyState means that Shift is held down, which is passed on as the manual's
      // option.
      OpenVaro5Manual(GetKeyState(VK_SHIFT) < 0);
      return TRUE;
    case ID_V5_PASTIME:
      StartPastime();
      return TRUE;
    default:
      return CView::OnCommand(id, code);
  }
}
