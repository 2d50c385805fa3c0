/*
 * Runs the ledger screen: it creates and places the child windows, turns scroll messages into the
 * first visible row or entry, and turns commands into a dialog or a screen mode. The open ledger,
 * the open entry and the scroll positions live in the shared state behind Varo5(), while the mode
 * and the picks live in the window object. The children are built once, on a showing that gets the
 * ledger lock, and Layout places them again when the size changes. Toolbar buttons follow through
 * messages posted to the main window, so they change after the current handler has gone on.
 */
#include "ledgerscreen.h"

#include <cstdio>
#include <cstring>

#include "daichoudlgs.h"
#include "daichoulistprn.h"
#include "ferrow3/ferrow3.h"
#include "ledgerops.h"
#include "plat/frame.h"
#include "plat/msgbox.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "screendraw.h"
#include "tanpadressprn.h"
#include "seams.h"
#include "tanpsougouseldlg.h"
#include "tirnel3/ime.h"
#include "tirnel3/settings_print.h"
#include "varo5ids.h"
#include "varo5ini.h"
#include "varo5start.h"
#include "varo5state.h"
#include "varo5view.h"

namespace {
// Set in OnCreate and cleared in OnDestroy or the destructor, there only if it still points to the
// window that is going away.
CLedgerScreenWnd* g_screen = nullptr;
constexpr int kDesignW = 2740, kDesignH = 1570;
}  // namespace

// Position and size are scaled separately with integer division, so equal design widths give equal
// pixel widths wherever they stand. Neighbours can then lie a pixel apart: at width 1000, x 1676
// with w 172 covers 611 to 673, and the next button at 1848 starts at 674.
RECT ScaleDesign(int x, int y, int w, int h, int width, int height) {
  RECT r;
  r.left = x * width / kDesignW;
  r.top = y * height / kDesignH;
  r.right = r.left + w * width / kDesignW;
  r.bottom = r.top + h * height / kDesignH;
  return r;
}

// The order of the tests is the priority: a delete wins over the plain actions, and CAD counts
// only with its link. With nothing checked the result is 0, the same as for the first radio.
int EntryActionOf(bool wordDel, bool docDel, bool word, bool doc, bool cad, bool cadLink) {
  if (wordDel) return 13;
  if (docDel) return 12;
  if (word) return 3;
  if (doc) return 2;
  if (cadLink && cad) return 1;
  return 0;
}

// A page moves one step, just like a line. A thumb position is clamped, so 60 with limit 47 gives
// 47. Other codes return the value as it was, which the callers take as nothing to do.
int ScrollStep(int value, int limit, UINT code, int thumb) {
  switch (code) {
    case SB_LINEDOWN: case SB_PAGEDOWN: return value < limit ? value + 1 : limit;
    case SB_LINEUP: case SB_PAGEUP: return value > 0 ? value - 1 : 0;
    case SB_THUMBPOSITION: return thumb < 0 ? 0 : thumb > limit ? limit : thumb;
    default: return value;
  }
}

CLedgerScreenWnd::CLedgerScreenWnd() = default;
CLedgerScreenWnd::~CLedgerScreenWnd() {
  if (g_screen == this) g_screen = nullptr;
  // Destroying the window here, while the object is still a CLedgerScreenWnd, lets this class's
  // OnDestroy run; from the base destructor the call would reach only the base version.
  if (m_hWnd) DestroyWindow();
}
CLedgerScreenWnd* CLedgerScreenWnd::Current() { return g_screen; }

int CLedgerScreenWnd::OnCreate(LPCREATESTRUCT) {
  g_screen = this;
  SetVaro5MessageOwner(m_hWnd);
  return 0;
}

void CLedgerScreenWnd::OnDestroy() {
  if (g_screen == this) g_screen = nullptr;
  SetVaro5MessageOwner(nullptr);
  CWnd::OnDestroy();
}

void CLedgerScreenWnd::OnShowWindow(BOOL show, UINT) {
  if (!show) return;
  m_shown = 1;
  {
    // The lock object ends with this block, before LoadVaro5Blocks runs. On failure nothing has
    // been built, so the next showing tries again.
    LedgerLock l;
    if (!l) {
      MessageBox(m_hWnd, "ERR", nullptr, MB_OK);
      return;
    }
  }
  LoadVaro5Blocks();
  if (CVaro5View* view = TheVaro5View()) view->PutLedgerMenu();
  char title[128];
  std::snprintf(title, sizeof title, GetExOptionIni(1) != 0 ? "%s (EX)" : "%s", "単票見積・請求書作成");
  if (CWnd* main = AfxGetMainWnd()) {
    if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(main)) frame->SetTitle(title);
    main->SetWindowText(title);
  }
  OmbrikLog("TITLE", title);
  // Build must come before Layout, which returns at once while m_built is false. A size that
  // arrived earlier was stored by OnSize and is used now.
  if (!m_built) Build();
  Layout();
  Invalidate();
}

void CLedgerScreenWnd::Build() {
  m_built = true;
  // The children start as one pixel; Layout gives them their real places.
  const RECT one{0, 0, 1, 1};
  for (int p = 0; p < 9; ++p) {
    m_books[p].screen = this;
    m_books[p].pos = p;
    m_books[p].Create(nullptr, "", WS_CHILD | WS_VISIBLE, one, this, (UINT)(10 + p));
  }
  for (int p = 0; p < 4; ++p) {
    m_entries[p].screen = this;
    m_entries[p].pos = p;
    m_entries[p].Create(nullptr, "", WS_CHILD | WS_VISIBLE, one, this, (UINT)(20 + p));
  }
  m_ledgerBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, one, this, IDC_V5_LEDGERBAR);
  // The ranges here must match the limits in ScrollLedgers and ScrollEntries. By the reckoning in
  // RepaintBook, row 47 puts ledgers 141 to 149 on the shelf; entry position 96 shows entries 96
  // to 99.
  m_ledgerBar.SetScrollRange(0, 47);
  m_ledgerBar.SetScrollPos(Varo5().firstLedgerRow);
  m_entryBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, one, this, IDC_V5_ENTRYBAR);
  m_entryBar.SetScrollRange(0, 96);
  m_entryBar.SetScrollPos(Varo5().firstEntry);
  m_newLedger.Create("新規台帳の作成", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, one, this, IDC_V5_NEWLEDGER);
  m_newEntry.Create("新しく作成する", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, one, this, IDC_V5_NEWENTRY);
  const bool cad = Varo5Program().cad == 1;
  const DWORD radio = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | BS_PUSHLIKE;
  // Without CAD the third button takes the id that the CAD button has otherwise. Its place in
  // m_actions stays 2 either way, and EntryAction goes by that place, not by the id.
  struct Def {
    const char* text;
    UINT id;
    bool multi;
  } defs[6] = {{"見積/請求", IDC_V5_ACTION_EDIT, false}, {"CAD", IDC_V5_ACTION_2, false},
               {"資料", cad ? IDC_V5_ACTION_3 : IDC_V5_ACTION_2, false}, {"ﾜｰﾄﾞﾊﾟｯﾄﾞ", IDC_V5_ACTION_4, false},
               {"資料\n削除", IDC_V5_ACTION_5, true}, {"ﾜｰﾄﾞ\n削除", IDC_V5_ACTION_6, true}};
  for (int k = 0; k < 6; ++k) {
    // m_actions[1] then has no window, which is why EntryAction tests the handle before asking for
    // the check state.
    if (k == 1 && !cad) continue;
    // WS_GROUP on the first button only makes all of them one radio group, so checking one
    // releases the others.
    m_actions[k].Create(defs[k].text, radio | (k == 0 ? WS_GROUP : 0) | (defs[k].multi ? BS_MULTILINE : 0), one, this,
                        defs[k].id);
  }
  m_actions[0].SetCheck(1);
}

void CLedgerScreenWnd::Layout() {
  if (!m_built || m_width <= 0 || m_height <= 0) return;
  const int W = m_width, H = m_height;
  for (int p = 0; p < 9; ++p) {
    // Three books to a row: p = 5 gives row 1, column 2, and so the design position 710, 580.
    const int r = p / 3, c = p % 3;
    RECT b = ScaleDesign(350 * c + 10, 490 * r + 90, 330, 450, W, H);
    m_books[p].MoveWindow(&b);
  }
  for (int i = 0; i < 4; ++i) {
    RECT e = ScaleDesign(1160, 330 * i + 200, 1480, 330, W, H);
    m_entries[i].MoveWindow(&e);
  }
  RECT lb = ScaleDesign(1060, 50, 70, 1500, W, H), eb = ScaleDesign(2640, 200, 70, 1320, W, H);
  m_ledgerBar.MoveWindow(&lb);
  m_entryBar.MoveWindow(&eb);
  RECT nl = ScaleDesign(30, 5, 400, 80, W, H);
  m_newLedger.MoveWindow(&nl);
  const bool cad = Varo5Program().cad == 1;
  RECT ne = ScaleDesign(1200, 5, 466, cad ? 80 : 90, W, H);
  m_newEntry.MoveWindow(&ne);
  // Four buttons of 172 starting at 1676 end at 2364, where the two delete buttons follow. Without
  // CAD five buttons of 206 share nearly the same strip, and the order table skips the missing
  // index 1.
  if (cad) {
    for (int k = 0; k < 4; ++k) {
      RECT r = ScaleDesign(1676 + 172 * k, 5, 172, 80, W, H);
      m_actions[k].MoveWindow(&r);
    }
    RECT d1 = ScaleDesign(2364, 5, 172, 80, W, H), d2 = ScaleDesign(2536, 5, 172, 80, W, H);
    m_actions[4].MoveWindow(&d1);
    m_actions[5].MoveWindow(&d2);
  } else {
    const int order[5] = {0, 2, 3, 4, 5};
    for (int k = 0; k < 5; ++k) {
      RECT r = ScaleDesign(1676 + 206 * k, 5, 206, 90, W, H);
      m_actions[order[k]].MoveWindow(&r);
    }
  }
}

void CLedgerScreenWnd::OnSize(UINT, int cx, int cy) {
  m_width = cx;
  m_height = cy;
  if (m_shown) Layout();
}

void CLedgerScreenWnd::OnPaint() {
  // The paint DC is created before the early returns because it validates the update region;
  // without it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!m_shown) return;
  const int L = Varo5().currentLedger;
  if (L == -1) return;
  const TanpLedgerRecord l = LedgerAt(L);
  char text[160];
  // Padding to 50 bytes, together with the opaque background, paints the area behind a short name
  // too.
  std::snprintf(text, sizeof text, "%-50s", FieldText(l.name).c_str());
  RECT box = ScaleDesign(1240, 100, 1380, 90, m_width, m_height);
  dc.SetBkMode(OPAQUE);
  DrawVaro5Text(dc.GetSafeHdc(), text, box, (box.bottom - box.top) * 8 / 10, 0, 400, 4, 1, RGB(0, 0, 0));
}

void CLedgerScreenWnd::OnMouseMove(UINT, CPoint) { MyCursorSet(m_mode); }

void CLedgerScreenWnd::OnRButtonDown(UINT, CPoint pt) {
  ClientToScreen(&pt);
  PopUpMenu(pt.x, pt.y, AfxGetMainWnd(), IDR_POPUP_LEDGER);
}

// v refers to the shared state, so storing n there scrolls the shelf. The hover marks are dropped
// because they belong to the books of the old row, and the books are painted at once instead of
// waiting for the queue.
void CLedgerScreenWnd::ScrollLedgers(UINT code, int thumb) {
  int& v = Varo5().firstLedgerRow;
  const int n = ScrollStep(v, 47, code, thumb);
  if (n == v) return;
  v = n;
  if (m_ledgerBar.m_hWnd) m_ledgerBar.SetScrollPos(v);
  m_bookHover = m_bookHoverBefore = -1;
  RepaintBooks(true);
}

// Works like ScrollLedgers, but the entries are only invalidated and are painted when the queue
// gets to them.
void CLedgerScreenWnd::ScrollEntries(UINT code, int thumb) {
  int& v = Varo5().firstEntry;
  const int n = ScrollStep(v, 96, code, thumb);
  if (n == v) return;
  v = n;
  if (m_entryBar.m_hWnd) m_entryBar.SetScrollPos(v);
  m_entryHover = m_entryHoverBefore = -1;
  RepaintEntries();
}

void CLedgerScreenWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  // Handles are compared instead of object addresses, so another wrapper object for the same bar
  // still matches.
  if (bar && bar->m_hWnd == m_ledgerBar.m_hWnd) ScrollLedgers(code, (int)pos);
  else if (bar && bar->m_hWnd == m_entryBar.m_hWnd) ScrollEntries(code, (int)pos);
}

int CLedgerScreenWnd::EntryAction() const {
  auto on = [](const CButton& b) { return b.m_hWnd && b.GetCheck() == BST_CHECKED; };
  // The arguments run from the last radio to the first, in the order EntryActionOf tests them.
  return EntryActionOf(on(m_actions[5]), on(m_actions[4]), on(m_actions[3]), on(m_actions[2]), on(m_actions[1]),
                       Varo5Program().cad == 1);
}

void CLedgerScreenWnd::PostButtons(UINT command) {
  // Posted messages keep their order, which OnCommand needs when it sends a cancel followed by a
  // press.
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_V5_BUTTONS, command, 0);
}

void CLedgerScreenWnd::RepaintBooks(bool now) {
  for (auto& b : m_books)
    if (b.m_hWnd) {
      b.Invalidate();
      if (now) b.UpdateWindow();
    }
}
void CLedgerScreenWnd::RepaintBook(int L) {
  // With first row 3, ledger 10 is at position 1, while ledger 8 gives -1 and is not on the shelf.
  const int p = L - 3 * Varo5().firstLedgerRow;
  if (p >= 0 && p < 9 && m_books[p].m_hWnd) m_books[p].Invalidate();
}
void CLedgerScreenWnd::RepaintEntries() {
  for (auto& e : m_entries)
    if (e.m_hWnd) e.Invalidate();
}
void CLedgerScreenWnd::RepaintEntry(int i) {
  const int p = i - Varo5().firstEntry;
  if (p >= 0 && p < 4 && m_entries[p].m_hWnd) m_entries[p].Invalidate();
}
void CLedgerScreenWnd::RepaintTitle() {
  if (m_hWnd) {
    // Must be the same rectangle as in OnPaint, or a changed name would be repainted only in part.
    RECT t = ScaleDesign(1240, 100, 1380, 90, m_width, m_height);
    InvalidateRect(&t);
  }
}

void CLedgerScreenWnd::DropPicks() {
  // The number is kept because the book is repainted after the pick is cleared, and so is drawn
  // without it.
  const int before = m_pickedLedger;
  m_pickedLedger = m_pickedEntry = -1;
  if (before >= 0) RepaintBook(before);
}

void CLedgerScreenWnd::EndMode() {
  m_mode = 0;
  m_pickKind = 0;
  m_pickedLedger = m_pickedEntry = -1;
  PostButtons(ID_V5_CANCEL);
  MyCursorSet(0);
}

void CLedgerScreenWnd::Reset() {
  // The open ledger and entry are cleared first, so the paints queued below already find none.
  Varo5().currentLedger = -1;
  Varo5().currentEntry = -1;
  RepaintBooks();
  RepaintTitle();
  ClearEntryBlock();
  RepaintEntries();
}

// Commands outside this list go to the base class before any pick or mode is touched. For the
// others the old operation is ended first, and the second switch then starts the new one.
BOOL CLedgerScreenWnd::OnCommand(UINT id, UINT code) {
  switch (id) {
    case IDC_V5_NEWENTRY: case IDC_V5_NEWLEDGER: case ID_V5_NEWLEDGER: case ID_V5_MOVE: case ID_V5_START:
    case ID_V5_DELETE: case ID_V5_CHANGE: case ID_V5_CANCEL: case ID_V5_SAVE: case ID_V5_RESTORE:
    case ID_V5_PRINT: case ID_V5_COPYDOWN: case ID_V5_COPYUP: case ID_V5_FIND: case ID_V5_ADDRESS:
      break;
    default:
      return CWnd::OnCommand(id, code);
  }
  // Other notifications from the two buttons must not drop the picks or end a mode.
  if ((id == IDC_V5_NEWENTRY || id == IDC_V5_NEWLEDGER) && code != BN_CLICKED) return TRUE;
  DropPicks();
  // The cancel has to be first: the frame refuses to press a button while another blocking one is
  // still down.
  PostButtons(ID_V5_CANCEL);
  PostButtons(id);
  if (m_mode == 3 || m_mode == 5) {
    Varo5().currentEntry = -1;
    m_mode = 0;
    RepaintEntries();
  }
  switch (id) {
    case ID_V5_NEWLEDGER: case IDC_V5_NEWLEDGER: NewLedger(); break;
    case IDC_V5_NEWENTRY: NewEntry(); break;
    case ID_V5_DELETE: m_mode = 1; break;
    case ID_V5_MOVE: m_mode = 4; break;
    // Both copy directions share mode 2 and differ only in m_placement.
    case ID_V5_COPYUP: m_mode = 2; m_placement = 3; break;
    case ID_V5_COPYDOWN: m_mode = 2; m_placement = 2; break;
    case ID_V5_CHANGE: m_mode = 7; break;
    case ID_V5_SAVE: m_mode = 14; break;
    case ID_V5_RESTORE: m_mode = 15; break;
    case ID_V5_CANCEL:
      Varo5().currentEntry = -1;
      m_mode = 0;
      RepaintEntries();
      break;
    // Search and the two print commands finish inside their call, so the mode ends here and a
    // second cancel releases the button pressed above.
    case ID_V5_FIND: SeamEntrySearch(this); m_mode = 0; PostButtons(ID_V5_CANCEL); break;
    case ID_V5_PRINT: PrintLedgerList(this); m_mode = 0; PostButtons(ID_V5_CANCEL); break;
    case ID_V5_ADDRESS: PrintAddresses(this); m_mode = 0; PostButtons(ID_V5_CANCEL); break;
    case ID_V5_START: break;
    default: m_mode = 0; break;
  }
  MyCursorSet(m_mode);
  return TRUE;
}

void CLedgerScreenWnd::NewLedger() {
  CDaichouNewDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  // The leading :: reaches the global function, since the bare name would find this method. Button
  // 3019 gives kind 2 and the others kind 1. On success the entry list goes back to its top.
  if (::NewLedger(dlg.m_kindButton == 3019 ? 2 : 1, (const char*)dlg.m_title, dlg.m_nameAsCustomer) == 1) {
    Varo5().firstEntry = 0;
    if (m_entryBar.m_hWnd) m_entryBar.SetScrollPos(0);
  }
  RepaintBooks();
  RepaintTitle();
  RepaintEntries();
  PostButtons(ID_V5_CANCEL);
}

void CLedgerScreenWnd::NewEntry() {
  NewEntryPlan plan;
  // Any result but 1 ends the command before a dialog appears. The plan supplies the proposed
  // values and goes on to StoreNewEntry with the edited texts.
  if (PlanNewEntry(&plan) != 1) return;
  CTanpMituNewDlg dlg(this);
  dlg.m_invoice = plan.ledgerKind == 1 ? 1 : 0;
  dlg.m_number = plan.number.Text().c_str();
  dlg.m_customer = plan.customer.c_str();
  dlg.m_year = plan.year;
  dlg.m_month = plan.month;
  dlg.m_day = plan.day;
  if (dlg.DoModal() != IDOK) return;
  std::vector<TanpEntryRecord> picks;
  if (dlg.m_combined) {
    // The picks first: a cancelled combined entry writes nothing.
    CTanpSougouSelDlg sel(this);
    sel.m_kind = plan.ledgerKind;
    if (sel.DoModal() != IDOK) return;
    picks = sel.m_picked;
  }
  EntryTexts t;
  t.number = (const char*)dlg.m_number;
  t.customer = (const char*)dlg.m_customer;
  t.department = (const char*)dlg.m_department;
  t.kouji = (const char*)dlg.m_kouji;
  t.kenmei = (const char*)dlg.m_kenmei;
  t.year = dlg.m_year;
  t.month = dlg.m_month;
  t.day = dlg.m_day;
  t.trade = dlg.m_trade;
  // A combined entry confirmed with no picks is stored like a plain one, with a null list.
  StoreNewEntry(plan, t, picks.empty() ? nullptr : &picks);
  RepaintEntries();
}

void CLedgerScreenWnd::OnClose() {
  // Only entry action 0 closes this window: the hand-off to varo4.
  if (HandOffToVaro4() != 1) return;
  // The close goes to the main window and is posted, so this handler returns before the frame
  // starts to shut down.
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
}
