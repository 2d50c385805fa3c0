/*
 * Shows one customer's estimates or invoices, eight entries at a time, and carries out what a
 * click on an entry means. The ledger window owns the panes, book tabs, scroll bars and buttons;
 * panes and tabs point back to it and pass their clicks to it. A record's index is the pane number
 * plus ListPosition(), and the records sit in the shared Cabinet() state, which TakeCustomer and
 * Reopen refill through LoadHikTable. m_pending holds a command that waits for an entry; when none
 * waits, screenKind and the radio buttons decide what a click does. Changes of kind go through
 * Reopen, because menu, layout and list depend on the kind.
 */
#include "daichouwnd.h"
#include "folderref/folderrefdlg.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "boxdraw.h"
#include "brandel3/brandel3.h"
#include "cabinetops.h"
#include "cabinetstate.h"
#include "cabinettree.h"
#include "docwatch/docwatch.h"
#include "ferrow3/ferrow3.h"
#include "hintwnd.h"
#include "mituentry.h"
#include "plat/files.h"
#include "plat/keys.h"
#include "plat/msgbox.h"
#include "plat/windc.h"
#include "plat/window.h"
#include "screenstate.h"
#include "tanadlgs.h"
#include "tanaframe.h"
#include "tirnel3/boxtext.h"
#include "tirnel3/fontbmp.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "tirnel3/settings.h"
#include "varo3ids.h"
#include "varo3ini.h"
#include "varo3start.h"
#include "varo3view.h"
#include "wembly3/wembly3.h"

using cabinet::kHikSlots;
using cabinet::kTanSlots;

namespace {

// Record fields are fixed-size arrays that may be filled to the last byte without a terminator, so
// the search for the end stops at n.
std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// The order is shared with m_radios, kCaptions in OnCreate and kKinds in GetOpenKind; a change
// here must be made in all of them.
const UINT kRadioIds[6] = {IDC_DAI_OPEN_MITU, IDC_DAI_OPEN_CAD, IDC_DAI_OPEN_WVZ,
                           IDC_DAI_OPEN_DOC,  IDC_DAI_DEL_WVZ,  IDC_DAI_DEL_DOC};

// Gives null when the parent is some other kind of window, so the result must be tested before
// use.
CVaro3View* ViewOf(CWnd* ledger) { return dynamic_cast<CVaro3View*>(ledger->GetParent()); }

// Posts instead of sending, so the handler that calls this finishes before the frame acts on the
// message.
void PostFrame(CWnd* ledger, UINT msg, WPARAM w, LPARAM l) {
  if (CWnd* main = ledger->GetTopLevelParent()) main->PostMessage(msg, w, l);
}

// The top bit of the returned short means the key is down now, which makes the value negative.
bool ShiftHeld() { return GetAsyncKeyState(VK_SHIFT) < 0; }

}  // namespace

// Returns a reference to the pointer itself, so a caller can put another probe in place by
// assignment; ClickEntry calls whichever function stands there.
bool (*&LedgerShiftProbe())() {
  static bool (*probe)() = ShiftHeld;
  return probe;
}

// ---- entry panes ------------------------------------------------------------------------------

void CMituListWnd::OnSize(UINT, int cx, int cy) { grab = MituGrabRect(cx, cy); }

// Paints from the back forward: title picture, entry text, red outline of a found entry, then the
// grab mark. A pane past the last slot gets the picture alone.
void CMituListWnd::OnPaint() {
  CPaintDC dc(this);
  RECT r;
  GetClientRect(&r);
  const int e = pane + ListPosition();
  const int kind = Cabinet().screenKind;
  bool marked;
  // In the print kinds 8 and 9 the mark shows a record chosen for printing, elsewhere the source
  // of a move in progress. The range test must come first, as it guards the read of m_printChoice.
  if (kind == 8 || kind == 9) marked = e < kHikSlots && ledger->m_printChoice[e] == 1;
  else marked = ledger->m_pending == 81 && TheEstimateSource().hikSlot == e;
  const bool odd = (pane % 2) == 1;
  const char* back = odd ? (marked ? "mitu_title_m11.bmp" : "mitu_title11.bmp")
                         : (marked ? "mitu_title_m12.bmp" : "mitu_title12.bmp");
  DrawVaro3Bitmap(dc.GetSafeHdc(), r, back, SRCCOPY);
  if (e >= kHikSlots) return;
  dc.SetBkMode(TRANSPARENT);
  const cabinet::HikRecord& rec = Cabinet().hik.rec[e];
  DrawMituEntry(dc.GetSafeHdc(), r, rec, MituEntryMarksOf(rec));
  if (ledger->m_findOutline == 1 && Cabinet().hikSlot == e) {
    CPen pen(PS_SOLID, 3, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
    dc.RoundRect(r.left, r.top, r.right, r.bottom, 20, 20);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  }
  // The mask is ANDed in first to clear the shape, then the picture is ORed into the hole. After a
  // scroll m_hoverId is -1 and m_hoverPos 0, a sum that matches no entry.
  if (Varo3Program().gijiCur == 1 && ledger->m_hoverId + ledger->m_hoverPos == e) {
    DrawVaro3Bitmap(dc.GetSafeHdc(), grab, "tana_grab_mask.bmp", SRCAND);
    DrawVaro3Bitmap(dc.GetSafeHdc(), grab, "tana_grab.bmp", SRCPAINT);
  }
}

void CMituListWnd::OnMouseMove(UINT, CPoint) {
  CDaichouWnd& d = *ledger;
  d.m_hoverId = pane;
  d.m_hoverPos = ListPosition();
  // Compares whole entry indexes, so moves within one entry neither play the sound nor repaint.
  // The test of m_prevId below covers the -1 that ScrollList leaves behind.
  if (d.m_hoverId + d.m_hoverPos != d.m_prevId + d.m_prevPos) {
    if (d.m_prevId >= 0 && d.m_prevId < 8) d.m_panes[d.m_prevId].InvalidateRect(&d.m_panes[d.m_prevId].grab, FALSE);
    // m_noSound silences a single change of entry and then clears itself.
    if (d.m_noSound == 1) d.m_noSound = 0;
    else MyPlaySound(Varo3Program().soundHelper, 2);
    InvalidateRect(&grab, FALSE);
    UpdateWindow();
    d.m_prevId = d.m_hoverId;
    d.m_prevPos = d.m_hoverPos;
  }
  d.UpdateCursor();
}

void CMituListWnd::OnRButtonDown(UINT, CPoint pt) { ledger->PopUpLedgerMenu(this, pt); }

void CMituListWnd::OnLButtonDown(UINT, CPoint) { ledger->ClickEntry(pane); }

// ---- book tabs ----------------------------------------------------------------------------------

int CBookTabWnd::CustomerSlot() const {
  // The upper side covers customer slots 0 to 10, the lower side starts at 11. Index 2 on the
  // lower side with m_tabFirst[1] at 3 gives 11 + 2 + 3 = 16.
  return side == 0 ? index + ledger->m_tabFirst[0] : 11 + index + ledger->m_tabFirst[1];
}

void CBookTabWnd::OnPaint() {
  CPaintDC dc(this);
  RECT r;
  GetClientRect(&r);
  const int c = CustomerSlot();
  const int kind = Cabinet().screenKind;
  const bool estimates = kind == 1 || kind == 8;
  const char* pic = c == Cabinet().tanSlot ? (estimates ? "yokobook11.bmp" : "yokobook21.bmp")
                                           : (estimates ? "yokobook12.bmp" : "yokobook22.bmp");
  DrawVaro3Bitmap(dc.GetSafeHdc(), r, pic, SRCCOPY);
  const int H = r.bottom - r.top;
  // The text box starts a sixth of the way down and takes four sixths of the height: with H = 60
  // it is 40 high, and the font below gets 40 * 80 / 100 = 32.
  RECT box{r.left, r.top + H / 6, r.right, r.top + H / 6 + 4 * H / 6};
  LOGFONT lf;
  MakeLogFont(&lf, ScreenFace().c_str(), (box.bottom - box.top) * 80 / 100, 0, 400, 0, 0, 0);
  dc.SetBkMode(TRANSPARENT);
  const cabinet::TanRecord& rec = Cabinet().tan.rec[c];
  DrawText2(&dc, rec.flag == 1 ? Field(rec.name, sizeof rec.name).c_str() : "", &box, 4, 100, 0, 0xFFFFFF, &lf,
            0, 0);
}

// The old slot is read before TakeCustomer replaces it, to know which side loses its highlight.
// Invalidate just marks the tabs, so they are painted later with the new slot.
void CBookTabWnd::OnLButtonDown(UINT, CPoint) {
  const int old = Cabinet().tanSlot;
  ledger->RedrawTabs(old >= 0 && old < 11 ? 1 : 2);
  ledger->TakeCustomer(CustomerSlot());
  Invalidate();
}

// Shows the busho of the customer under the mouse in the hint window. A slot not in use has
// nothing to show, so the hint is turned off there.
void CBookTabWnd::OnMouseMove(UINT, CPoint pt) {
  const int c = CustomerSlot();
  CHintWnd* hint = ledger->m_hint.get();
  if (!hint) return;
  const cabinet::TanRecord& rec = Cabinet().tan.rec[c];
  if (rec.flag != 1) {
    hint->SendMessage(WM_V3_HINTTIMER, 1, 0);
    return;
  }
  const std::string busho = Field(rec.busho, sizeof rec.busho);
  int width;
  {
    // The block gives the device context back before the hint is touched. The font height is 18 *
    // 9 / 10 = 16 in whole numbers.
    CClientDC dc(this);
    LOGFONT lf;
    MakeLogFont(&lf, ScreenFace().c_str(), (20 - 2) * 9 / 10, 0, 400, 0, 0, 0);
    width = MyGetTextLength(&dc, busho.c_str(), &lf);
  }
  RECT r = HintRectFor(c, pt.x, pt.y, width);
  // The rectangle is worked out in this tab's client coordinates, but GetWindowRect below answers
  // in screen coordinates; both must be in the same system for the comparison.
  ClientToScreen(&r);
  RECT cur;
  hint->GetWindowRect(&cur);
  // The hint is restarted only for a new rectangle. A mouse move that yields the same one leaves
  // it and its timer alone.
  if (std::memcmp(&cur, &r, sizeof r) != 0) {
    hint->SendMessage(WM_V3_HINTTIMER, 1, 0);
    hint->MoveWindow(&r);
    hint->m_text = busho.c_str();
    hint->SendMessage(WM_V3_HINTTIMER, 1, 500);
  }
}

// ---- the screen -----------------------------------------------------------------------------------

CDaichouWnd::CDaichouWnd() { m_book = GetIchiranV3(2) == 1 ? 1 : 0; }

// The hint was created with this window as its argument, so it goes first, while the window still
// exists. Destroying the window here, before the members go, lets OnDestroy still save the book
// setting and free the menus.
CDaichouWnd::~CDaichouWnd() {
  m_hint.reset();
  if (m_hWnd) DestroyWindow();
}

BOOL CDaichouWnd::CreateFrame(CWnd* parent, UINT id) {
  return Create(nullptr, "", WS_CHILD, RECT{0, 0, 0, 0}, parent, id);
}

// The children are created in the placeholder rectangle ph and get their real places from OnSize.
// The back pointers of panes and tabs are set before their windows are created, since their
// handlers use them.
int CDaichouWnd::OnCreate(LPCREATESTRUCT) {
  m_menu183.LoadMenu(IDR_MENU_LEDGER183);
  m_menu184.LoadMenu(IDR_MENU_LEDGER1);
  m_menu185.LoadMenu(IDR_MENU_LEDGER2);
  if (Varo3Program().help == 0) {
    m_menu183.DeleteMenu(ID_V3_HELP, MF_BYCOMMAND);
    m_menu184.DeleteMenu(ID_V3_HELP, MF_BYCOMMAND);
    m_menu185.DeleteMenu(ID_V3_HELP, MF_BYCOMMAND);
  }
  const RECT ph{1, 1, 2, 2};
  for (int k = 0; k < 8; ++k) {
    m_panes[k].ledger = this;
    m_panes[k].pane = k;
    m_panes[k].CreateEx(0x20 /* transparent */, nullptr, "", WS_CHILD | WS_VISIBLE, ph, this, (UINT)k);
  }
  m_b2.Create("", WS_CHILD | BS_PUSHBUTTON, ph, this, IDC_DAI_NEW);
  m_b3.Create("", WS_CHILD | BS_PUSHBUTTON, ph, this, IDC_DAI_RESELECT);
  m_b4.Create("", WS_CHILD | BS_PUSHBUTTON, ph, this, IDC_DAI_FROMOTHER);
  m_listBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, ph, this, 0);
  // The bar counts pairs of entries: its end, 71, stands for list position 142.
  m_listBar.SetScrollRange(0, 71);
  m_cadButton = Varo3Program().cad == 1;
  static const char* const kCaptions[6] = {"", "CAD", "資料", "ﾜｰﾄﾞ", "資料\n削除", "ﾜｰﾄﾞ\n削除"};
  for (int i = 0; i < 6; ++i) {
    // Without CAD this button has no window, which is why later loops skip index 1 or test m_hWnd.
    if (i == 1 && !m_cadButton) continue;
    const char* caption = i == 0 ? (Cabinet().screenKind == 1 ? "見積" : "請求") : kCaptions[i];
    m_radios[i].Create(caption, WS_CHILD | BS_RADIOBUTTON | BS_PUSHLIKE | BS_MULTILINE, ph, this, kRadioIds[i]);
  }
  m_radios[0].SetCheck(1);
  m_tabBars[0].Create(WS_CHILD | SBS_VERT, ph, this, IDC_DAI_TABBAR_UP);
  // Five tabs show at a time: 11 upper slots leave first positions 0 to 6, and a lower range of 0
  // to 5 reaches slot 11 + 5 + 4 = 20.
  m_tabBars[0].SetScrollRange(0, 6);
  m_tabBars[1].Create(WS_CHILD | SBS_VERT, ph, this, IDC_DAI_TABBAR_DOWN);
  m_tabBars[1].SetScrollRange(0, 5);
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < 5; ++i) {
      CBookTabWnd& t = m_tabs[side][i];
      t.ledger = this;
      t.side = side;
      t.index = i;
      t.Create(nullptr, "", WS_CHILD, ph, this, (UINT)i);
    }
  m_hint = std::make_unique<CHintWnd>(this);
  return 0;
}

// Writes back the setting the constructor reads, so the book mode is kept for the next ledger.
void CDaichouWnd::OnDestroy() {
  SetIchiranV3(2, m_book == 1 ? 1 : 0);
  m_menu183.DestroyMenu();
  m_menu184.DestroyMenu();
  m_menu185.DestroyMenu();
  CWnd::OnDestroy();
}

// The choosing kinds 3 and 4 are never in book mode, whatever m_book holds.
int CDaichouWnd::IsBookMode() const {
  const int k = Cabinet().screenKind;
  return (k == 1 || k == 2 || k == 8 || k == 9) && m_book == 1 ? 1 : 0;
}

// Turns the checked radio button into the number OpenEntry switches on: 0 to 3 open something, 12
// and 13 delete a document. With no button checked the answer is 0.
int CDaichouWnd::GetOpenKind() const {
  int kind = 0;
  static const int kKinds[6] = {0, 1, 2, 3, 12, 13};
  for (int i = 0; i < 6; ++i) {
    if (i == 1 && !m_cadButton) continue;
    if (m_radios[i].m_hWnd && m_radios[i].GetCheck()) kind = kKinds[i];
  }
  return kind;
}

void CDaichouWnd::UpdateCursor() {
  int cursor = -1;
  const int k = Cabinet().screenKind;
  // A pending command comes first, and its number serves directly as the cursor number. In kinds 3
  // and 4 the radio buttons are hidden, so their state is ignored.
  if (m_pending != -1) {
    cursor = m_pending;
  } else if (k != 3 && k != 4) {
    switch (GetOpenKind()) {
      case 1: cursor = 36; break;
      case 2: case 3: cursor = 37; break;
      case 12: case 13: cursor = 38; break;
      default: cursor = -1; break;
    }
  }
  MyCursorSet(cursor);
}

void CDaichouWnd::OnSize(UINT, int cx, int cy) {
  // The size is stored before the layout methods run, because they read m_cx and m_cy and not the
  // parameters.
  m_cx = cx;
  m_cy = cy;
  LayoutPanes();
  LayoutTabs();
  const RECT bar = ScaledRect(cx, cy, 2640, 250, 100, 1320);
  m_listBar.MoveWindow(&bar);
  LayoutButtons();
  Invalidate();
}

void CDaichouWnd::LayoutPanes() {
  RECT panes[8];
  // The pane places depend on the book mode, so this must run again when the screen kind or m_book
  // changes, not just on a new size.
  LayoutPanesOf(m_cx, m_cy, IsBookMode() == 1, panes);
  for (int k = 0; k < 8; ++k) m_panes[k].MoveWindow(&panes[k]);
}

void CDaichouWnd::LayoutTabs() {
  if (!IsBookMode()) {
    for (auto& bar : m_tabBars) bar.ShowWindow(SW_HIDE);
    for (auto& side : m_tabs)
      for (auto& t : side) t.ShowWindow(SW_HIDE);
    return;
  }
  // The tabs are moved before they are shown, so they don't appear at an old place.
  // SW_SHOWNOACTIVATE below leaves the active window as it is.
  const TabLayout t = LayoutTabsOf(m_cx, m_cy);
  m_tabRects[0] = t.upper;
  m_tabRects[1] = t.lower;
  for (int side = 0; side < 2; ++side) {
    m_tabBars[side].MoveWindow(&t.bars[side]);
    for (int i = 0; i < 5; ++i) m_tabs[side][i].MoveWindow(&t.tabs[side][i]);
  }
  for (auto& bar : m_tabBars) bar.ShowWindow(SW_SHOWNOACTIVATE);
  for (auto& side : m_tabs)
    for (auto& tab : side) tab.ShowWindow(SW_SHOWNOACTIVATE);
}

void CDaichouWnd::LayoutButtons() {
  const ButtonLayout l = LayoutButtonsOf(m_cx, m_cy, Cabinet().screenKind, m_cadButton);
  // Buttons that the layout does not place for this kind keep their last position.
  if (l.place2) m_b2.MoveWindow(&l.b2);
  if (l.place4) m_b4.MoveWindow(&l.b4);
  for (int i = 0; i < 6; ++i)
    if (l.radioPlaced[i] && m_radios[i].m_hWnd) m_radios[i].MoveWindow(&l.radios[i]);
}

void CDaichouWnd::OnShowWindow(BOOL, UINT) {}

void CDaichouWnd::Reopen() {
  CabinetState& s = Cabinet();
  SetDataKindOf(s.screenKind);
  // Commands 23 and 24 wait for an entry of the list about to be shown, where ClickEntry hands it
  // to ReceiveDrawings; the others are dropped.
  if (m_pending != 23 && m_pending != 24) m_pending = -1;
  ListPosition() = 0;
  TheEstimateSource().listPos = 0;
  s.hikSlot = -1;
  TheEstimateSource().hikSlot = -1;
  LoadHikTable(m_stem.c_str());
  // The print choices are kept by index, so they would mark the wrong records once another table
  // is loaded.
  std::memset(m_printChoice, 0, sizeof m_printChoice);

  ApplyScreen();
  m_listBar.SetScrollPos(0);
  LayoutPanes();
  LayoutTabs();
  RedrawAllPanes();
  Invalidate();
}

// The menu bar, toolbar, buttons and title of the screen kind.
void CDaichouWnd::ApplyScreen() {
  CWnd* main = GetTopLevelParent();
  const int kind = Cabinet().screenKind;
  const char* title = "";
  bool known = true;
  CMenu* menu = nullptr;
  bool noMenu = false;
  int screenMsg = 0;
  // The test of m_hWnd is needed for the CAD button, which may not have been created.
  auto show = [](CWnd& w, bool on) {
    if (w.m_hWnd) w.ShowWindow(on ? SW_SHOW : SW_HIDE);
  };
  switch (kind) {
    case 1: case 2:
      menu = &m_menu185;
      screenMsg = 3;
      m_b2.SetWindowText("新規");
      m_b3.SetWindowText("取引先を選択し直す");
      m_b4.SetWindowText(kind == 1 ? "請求書から" : "見積書から");
      title = kind == 1 ? "見積一覧" : "請求一覧";
      show(m_b2, true);
      show(m_b4, true);
      for (auto& r : m_radios) show(r, true);
      break;
    case 3: case 4:
      noMenu = true;
      screenMsg = 4;
      m_b2.SetWindowText("取り消し");
      title = kind == 3 ? "見積一覧" : "請求一覧";
      show(m_b2, true);
      show(m_b4, false);
      for (auto& r : m_radios) show(r, false);
      break;
    case 8: case 9:
      menu = kind == 8 ? &m_menu183 : &m_menu185;
      m_b2.SetWindowText("印刷");
      title = kind == 8 ? "見積印刷作業「工事内容選択」" : "請求印刷作業「工事内容選択」";
      show(m_b2, true);
      show(m_b4, false);
      for (auto& r : m_radios) show(r, false);
      break;
    default:
      known = false;
      break;
  }
  if (main && main->m_hWnd) {
    if (menu) main->SetMenu(menu);
    else if (noMenu) main->SetMenu(nullptr);
    // Zero means that the frame is sent no screen message, as in the print kinds 8 and 9.
    if (screenMsg) main->PostMessage(WM_V3_SCREEN, screenMsg, 0);
  }
  // The button layout takes the screen kind as input, so a change of kind needs it even at an
  // unchanged window size.
  if (kind == 1 || kind == 2 || kind == 8 || kind == 9) LayoutButtons();
  m_b3.ShowWindow(SW_HIDE);
  (void)known;
  if (main && main->m_hWnd) main->SetWindowText(title);
  OmbrikLog("TITLE", title);
}

void CDaichouWnd::OnPaint() {
  CPaintDC dc(this);
  RECT c;
  GetClientRect(&c);
  const int kind = Cabinet().screenKind;
  const bool invoice = kind == 2 || kind == 4 || kind == 9;
  DrawVaro3Bitmap(dc.GetSafeHdc(), c, invoice ? "varo3_bg22_title.bmp" : "varo3_bg21_title.bmp", SRCCOPY);
  if (IsBookMode()) {
    // The shelf takes half the width of the list area: m_cx = 1370 gives 660, then b = 330, and a
    // frame thickness t of 330 / 60 = 5.
    const int b = (m_cx * 1320 / 2740) * 50 / 100;
    RECT shelf{c.left, m_cy * 250 / 1580, c.left + b, c.bottom};
    const int t = b / 60;
    DrawShelfFrame(dc.GetSafeHdc(), shelf, t, ((shelf.bottom - shelf.top) - 5 * t) / 2);
  }
  dc.SetBkMode(TRANSPARENT);
  // The font height is a percentage of the scaled box, so the titles grow and shrink with the
  // window.
  auto text = [&](const std::string& s, int x, int y, int w, int h, int percent, bool underline, int align) {
    RECT box = ScaledRect(m_cx, m_cy, x, y, w, h);
    LOGFONT lf;
    MakeLogFont(&lf, nullptr, (box.bottom - box.top) * percent / 100, 0, 400, 0, underline ? 1 : 0, 0);
    DrawText2(&dc, s.c_str(), &box, align, 100, 0, 0, &lf, 0, 0);
  };
  switch (kind) {
    case 1:
      text(m_name, 60, 40, 1500, 90, 80, true, 0);
      text("見積一覧", 150, 150, 600, 90, 90, true, 1);
      break;
    case 2:
      text(m_name, 60, 40, 1500, 90, 80, true, 0);
      text("請求一覧", 150, 150, 600, 90, 90, false, 1);
      break;
    case 8: case 9:
      text(m_name, 60, 40, 1500, 90, 80, true, 0);
      text("一覧表示", 150, 150, 600, 90, 80, false, 1);
      break;
    case 3:
      text("請求書にする見積を選んでください。", 550, 150, 2000, 90, 90, false, 0);
      break;
    case 4:
      text("見積書にする請求を選んでください。", 550, 150, 2000, 90, 90, false, 0);
      break;
    default:
      break;
  }
}

void CDaichouWnd::ScrollList(int code, int thumb) {
  // pos refers to the shared list position itself, so the new value is worked out in v and stored
  // only if it differs.
  int& pos = ListPosition();
  int v = pos;
  if (code == SB_LINEUP || code == SB_PAGEUP) {
    // The list moves by two entries, line and page alike, so each record keeps its odd or even
    // side. The stops at 0 and 142 rely on the position being even.
    if (v != 0) v -= 2;
  } else if (code == SB_LINEDOWN || code == SB_PAGEDOWN) {
    if (v != 142) v += 2;
  } else if (code == SB_THUMBPOSITION) {
    // The bar counts pairs, so thumb position 10 makes record 20 the first one shown.
    v = 2 * thumb;
  }
  if (v == pos) return;
  pos = v;
  m_listBar.SetScrollPos(pos / 2);
  // Another entry now lies under the mouse, so the hover state is forgotten; the next mouse move
  // sets it anew.
  m_hoverId = m_prevId = -1;
  m_hoverPos = m_prevPos = 0;
  for (int k = 0; k < 8; ++k) RedrawPane(k);
}

void CDaichouWnd::ScrollTabs(int code, int thumb, int bar) {
  const int side = bar == IDC_DAI_TABBAR_UP ? 0 : 1;
  // These limits must match the scroll ranges set in OnCreate; a larger value would carry the tabs
  // past the slots of their side.
  const int limit = side == 0 ? 6 : 5;
  int& v = m_tabFirst[side];
  int n = v;
  if (code == SB_LINEUP || code == SB_PAGEUP) {
    if (n != 0) --n;
  } else if (code == SB_LINEDOWN || code == SB_PAGEDOWN) {
    if (n != limit) ++n;
  } else if (code == SB_THUMBPOSITION) {
    n = thumb;
  }
  if (n == v) return;
  v = n;
  m_tabBars[side].SetScrollPos(v);
  RedrawTabs(side + 1);
}

void CDaichouWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  // A null bar means the message comes from the window's own scroll bar, not from a child control.
  if (!bar) return;
  const int id = bar->GetDlgCtrlID();
  if (id == IDC_DAI_TABBAR_UP || id == IDC_DAI_TABBAR_DOWN) ScrollTabs((int)code, (int)pos, id);
  else ScrollList((int)code, (int)pos);
}

void CDaichouWnd::RedrawPane(int k) {
  // Callers may pass a pane number worked out from a record index, which can lie outside the eight
  // panes.
  if (k < 0 || k >= 8) return;
  m_panes[k].Invalidate(TRUE);
  m_panes[k].UpdateWindow();
}

void CDaichouWnd::RedrawAllPanes() {
  for (int k = 0; k < 8; ++k) RedrawPane(k);
}

void CDaichouWnd::RedrawTabs(int side) {
  for (int s = 0; s < 2; ++s) {
    // Side 0 means both rows, 1 the upper and 2 the lower, so it is one more than the index into
    // m_tabs.
    if (side != 0 && side != s + 1) continue;
    for (auto& t : m_tabs[s]) t.Invalidate();
  }
}

void CDaichouWnd::InvalidateTitle() {
  // The same box as the one OnPaint uses for m_name; the two must be changed together.
  RECT r = ScaledRect(m_cx, m_cy, 60, 40, 1500, 90);
  InvalidateRect(&r, TRUE);
}

void CDaichouWnd::OnMouseMove(UINT, CPoint) {
  UpdateCursor();
  if (m_hint) m_hint->SendMessage(WM_V3_HINTTIMER, 1, 0);
}

void CDaichouWnd::OnRButtonDown(UINT, CPoint pt) {
  // Sent, not posted, so that the cancel command is handled before the menu opens.
  SendMessage(WM_COMMAND, ID_DAI_CANCEL, 0);
  PopUpLedgerMenu(this, pt);
}

// The hint of a book tab goes first: a window that appears or leaves while the menu is
// open closes the menu.
void CDaichouWnd::PopUpLedgerMenu(CWnd* from, CPoint pt) {
  if (m_hint) m_hint->SendMessage(WM_V3_HINTTIMER, 1, 0);
  // The point arrives in the client coordinates of the window clicked, a pane or the ledger, so
  // that window has to convert it.
  from->ClientToScreen(&pt);
  PopUpMenu(pt.x, pt.y, GetTopLevelParent(), IDR_MENU_LEDGERPOPUP);
}

BOOL CDaichouWnd::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) {
  if (msg == WM_V3_ERRORSTRING) {
    ShowResStringError(m_hWnd, (unsigned)w);
    *result = 0;
    return TRUE;
  }
  return CWnd::OnMessage(msg, w, l, result);
}

void CDaichouWnd::TakeCustomer(int c) {
  CabinetState& s = Cabinet();
  // c indexes the customer table without a check, so callers must pass a valid slot. The stem is
  // copied before LoadHikTable needs it, and the list goes back to the top before the panes are
  // drawn.
  s.tanSlot = c;
  WriteLastTanV3(c);
  const cabinet::TanRecord& r = s.tan.rec[c];
  m_stem = Field(r.hikStem, sizeof r.hikStem);
  m_name = Field(r.name, sizeof r.name);
  m_busho = Field(r.busho, sizeof r.busho);
  const std::string address[8] = {Field(r.yubin, sizeof r.yubin), Field(r.ken, sizeof r.ken),
                                  Field(r.shi, sizeof r.shi),     Field(r.chou, sizeof r.chou),
                                  Field(r.banchi, sizeof r.banchi), Field(r.apart, sizeof r.apart),
                                  Field(r.tel, sizeof r.tel),     Field(r.fax, sizeof r.fax)};
  for (int i = 0; i < 8; ++i) m_address[i] = address[i];
  ListPosition() = 0;
  m_listBar.SetScrollPos(0);
  LoadHikTable(m_stem.c_str());
  RedrawAllPanes();
  InvalidateTitle();
}

// BS_RADIOBUTTON buttons do not check themselves, so the loop sets the chosen one and clears the
// rest.
void CDaichouWnd::SetRadio(UINT id) {
  for (int i = 0; i < 6; ++i)
    if (m_radios[i].m_hWnd) m_radios[i].SetCheck(kRadioIds[i] == id ? 1 : 0);
  UpdateCursor();
}

// ---- the click on an entry ---------------------------------------------------------------------

void CDaichouWnd::ClickEntry(int k) {
  CabinetState& s = Cabinet();
  // Pane 3 with the list at position 20 is record 23. Near the end of the list a pane may lie past
  // the last slot, and its click is ignored.
  const int e = k + ListPosition();
  if (e < 0 || e >= kHikSlots) return;
  s.hikSlot = e;
  const cabinet::HikRecord& rec = s.hik.rec[e];
  const bool used = rec.flag != 0;
  CVaro3View* view = ViewOf(this);
  CTanaFrame* tana = view ? view->m_tana.get() : nullptr;
  // Remembers the clicked record and the scroll positions for a command that ends with a later
  // click. The copies in chosen are renewed only when both slots are in range, as they index the
  // tables.
  auto setSource = [&]() {
    EstimateSource& src = TheEstimateSource();
    src.hikSlot = e;
    src.tanSlot = s.tanSlot;
    src.yearIndex = s.yearIndex;
    src.grpSlot = s.grpSlot;
    src.listPos = ListPosition();
    src.firstGroup = TheShelfScroll().firstGroup;
    src.firstYear = TheShelfScroll().firstYear;
    if (s.grpSlot >= 0 && s.grpSlot < cabinet::kGrpSlots && s.tanSlot >= 0 && s.tanSlot < cabinet::kTanSlots)
      src.chosen = ChosenEstimate{{s.grp.rec[s.grpSlot], s.tan.rec[s.tanSlot]}, rec};
  };
  auto release = [&]() {
    m_pending = -1;
    PostFrame(this, WM_V3_COMMAND, ID_DAI_CANCEL, 1);
  };
  // In most cases an unused entry leaves m_pending as it is, so the user can click another one
  // without choosing the command again.
  switch (m_pending) {
    case 1: {
      if (!used) { ShowResStringError(m_hWnd, IDS_NOENTRY); break; }
      // Shift is read before the dialog opens, since the key may have been let go by the time it
      // closes. If it was held, m_pending stays 1 and the next click deletes again.
      const bool shift = LedgerShiftProbe()();
      CEditKakuninDlg dlg(this);
      dlg.m_caption = "見積/請求の削除";
      dlg.m_no = Field(rec.mituNo, sizeof rec.mituNo).c_str();
      dlg.m_customer = Field(rec.cust.name, sizeof rec.cust.name).c_str();
      dlg.m_busho = Field(rec.cust.busho, sizeof rec.cust.busho).c_str();
      dlg.m_kouji = Field(rec.kouji, sizeof rec.kouji).c_str();
      dlg.m_kenmei = Field(rec.kenmei, sizeof rec.kenmei).c_str();
      dlg.m_countUp = -1;
      if (dlg.DoModal() == IDOK) {
        DeleteHikRecord(s.yearIndex, s.grpSlot, s.tanSlot, e);
        RedrawAllPanes();
      }
      if (!shift) release();
      break;
    }
    case 2: case 4:
      if (!used) { ShowResStringError(m_hWnd, IDS_NOENTRY); break; }
      setSource();
      if (tana) {
        // Reads m_pending before it is cleared below: command 2 becomes 9 on the shelf, command 4
        // becomes 8.
        tana->m_pending = m_pending == 2 ? 9 : 8;
        tana->m_srcTexts[0] = Field(rec.mituNo, sizeof rec.mituNo);
        tana->m_srcTexts[1] = Field(rec.kouji, sizeof rec.kouji);
        tana->m_srcTexts[2] = Field(rec.kenmei, sizeof rec.kenmei);
        tana->m_srcTexts[3] = Field(rec.cust.name, sizeof rec.cust.name);
        tana->m_srcTexts[4] = Field(rec.cust.busho, sizeof rec.cust.busho);
      }
      // Cleared directly and not by release(), which would also post a cancel command after the
      // shelf has been given its own.
      m_pending = -1;
      if (view) view->ShowShelfScreen();
      break;
    case 7:
      if (!used) { ShowResStringError(m_hWnd, IDS_NOENTRY); break; }
      ChangeEntry(e);
      release();
      break;
    case 8:
      if (!used) { ShowResStringError(m_hWnd, IDS_NOENTRY); break; }
      // A move takes two clicks: 8 picks the source, 81 the destination. Number and source are
      // both set before the redraw, because the pane's mark depends on them.
      m_pending = 81;
      setSource();
      RedrawPane(k);
      break;
    case 81: {
      if (!used) {
        MessageBox(m_hWnd, "指定される所に移動できません。", "確認", MB_OK);
        break;
      }
      // The source comes from the stored slot, as the list may have been scrolled between the two
      // clicks. It is copied before the slot is reset to -1.
      const int from = TheEstimateSource().hikSlot;
      MoveHikInDrawer(m_stem.c_str(), e, from);
      TheEstimateSource().listPos = 0;
      TheEstimateSource().hikSlot = -1;
      release();
      RedrawAllPanes();
      break;
    }
    case 23: case 24:
      if (used) ReceiveDrawings(e, k);
      break;
    default:
      if (used) MyPlaySound(Varo3Program().soundHelper, 3);
      switch (s.screenKind) {
        case 1: case 2:
          if (used) OpenEntry(e);
          else RedrawPane(k);
          break;
        case 3: case 4: {
          // From kind 3 the record is copied to kind 2, from kind 4 to kind 1, and that list is
          // then opened. An unused entry copies nothing but still leaves the choosing screen.
          if (used) CopyHikToOtherKind(m_hWnd, s.screenKind == 3 ? 2 : 1, s.yearIndex, s.grpSlot, s.tanSlot, e);
          ShowWindow(SW_HIDE);
          s.screenKind = s.screenKind == 3 ? 2 : 1;
          ShowWindow(SW_SHOW);
          Reopen();
          break;
        }
        case 8: case 9:
          if (used) {
            m_printChoice[e] = m_printChoice[e] == 1 ? 0 : 1;
            m_panes[k].Invalidate();
          }
          break;
        default:
          break;
      }
      break;
  }
  // The branches above may have changed m_pending, which decides the cursor.
  UpdateCursor();
}

namespace {
// One watch of the documents a started program is to make, on the window shown; it
// lives until the program ends (never destroyed at exit, after the window layer).
docwatch::CDocumentWatch& DocumentWatch(HWND owner) {
  static docwatch::CDocumentWatch* watch = nullptr;
  // A ledger window created anew has another handle, so the old watch is replaced by one that
  // belongs to the new window.
  if (!watch || watch->Owner() != owner) {
    delete watch;
    watch = new docwatch::CDocumentWatch(owner);
  }
  return *watch;
}
// The marks are read at every paint: the window is painted again when the file is there.
std::function<void()> RepaintOnAppear(HWND window) {
  // The handle is captured, not the object, and tested when called, because the window may be gone
  // when the file appears.
  return [window] {
    if (IsWindow(window)) InvalidateRect(window, nullptr, FALSE);
  };
}
}  // namespace

// What a click with no pending command does on a used record, by the open kind.
void CDaichouWnd::OpenEntry(int e) {
  const int pane = e - ListPosition();
  const int kind = GetOpenKind();
  std::string path;
  if (kind == 2 || kind == 3) {
    // The documents of the estimate shown, found again: another cabinet may have made a
    // new estimate under its stem since.
    if (WithShownEstimateFiles(Cabinet().tanSlot, e, [&](const std::string& base) {
          // Copies the base path out for the cases below, which add the extension. Any result
          // other than 1 ends with the list redrawn and nothing opened.
          path = base;
          return 1;
        }, "開いていません。") != 1) {
      RedrawAllPanes();
      return;
    }
  }
  bool notFound = false;
  switch (kind) {
    case 0:
      // The program closes only if the hand-over reports 1; otherwise the ledger stays open.
      if (HandOffToVaro4() == 1) PostFrame(this, WM_CLOSE, 0, 0);
      return;
    case 1:
      RunCad(e, pane);
      return;
    case 2:
      docwatch::OpenConditionsDocument(DocumentWatch(m_hWnd), m_hWnd, path + ".WVZ", RepaintOnAppear(m_hWnd));
      break;
    case 3:
      // The same as VARO5's ﾜｰﾄﾞ: the folder asked for once, a failure to start said.
      docwatch::OpenWordDocument(DocumentWatch(m_hWnd), m_hWnd, path + ".DOC", RepaintOnAppear(m_hWnd), [this] {
        // Returns false if the folder dialog is cancelled; otherwise the folder is stored in the
        // settings before true is returned.
        CFolderRefDlg dlg(this);
        dlg.m_strFolder = "\\";
        if (dlg.DoModal() != IDOK) return false;
        SetDocpathIni(dlg.m_strFolder.c_str());
        return true;
      });
      break;
    case 12: case 13: {
      // A negative result redraws the whole list and stops, 0 leads to the message that there is
      // no such file, and a positive one redraws the pane so that its marks are read again.
      const int removed = RemoveShownEstimateDocument(Cabinet().tanSlot, e, kind == 12 ? ".WVZ" : ".DOC");
      if (removed < 0) {
        RedrawAllPanes();
        return;
      }
      notFound = removed == 0;
      break;
    }
    default:
      break;
  }
  if (notFound) MessageBox(m_hWnd, "該当するﾌｧｲﾙはありません。", "確認", MB_OK);
  else RedrawPane(pane);
}
