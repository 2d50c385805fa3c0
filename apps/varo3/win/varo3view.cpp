/*
 * Hosts the shelf frame and the ledger window in one view and shows one of them at a time;
 * m_active is 1 for the shelf and 2 for the ledger. OnCreate builds both and picks the first
 * screen from the start data, and later switches go through ShowShelfScreen and ShowLedgerScreen.
 * Commands the view does not handle itself are routed to one of the two windows, and wheel turns
 * follow the active screen. Cabinet() and ScreenFace() hold state shared with the other windows.
 */
#include "varo3view.h"

#include <cstring>

#include "cabinetops.h"
#include "cabinetstate.h"
#include "daichouwnd.h"
#include "hintwnd.h"
#include "plat/resources.h"
#include "ferrow3/ferrow3.h"
#include "mitupreview.h"
#include "plat/keys.h"
#include "plat/window.h"
#include "screenstate.h"
#include "tanaframe.h"
#include "varo3ids.h"
#include "varo3route.h"
#include "varo3start.h"
#include "wembly3/wembly3.h"

namespace {
// The main frame; while the view is being made, its parent frame.
CWnd* MainFrameOf(CWnd* view) {
  if (CWnd* main = AfxGetMainWnd()) return main;
  return view->GetParent();
}
// Record fields are fixed arrays that may be full with no terminator, so the length is capped at
// the array size.
std::string Field(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

void LoadCursors() {
  HINSTANCE h = AfxGetInstanceHandle();
  LoadCopy1Cursor(h, IDC_V3_COPY1);
  LoadCopy2Cursor(h, IDC_V3_COPY2);
  LoadChgCursor(h, IDC_V3_CHG);
  LoadDelCursor(h, IDC_V3_DEL);
  LoadMove1Cursor(h, IDC_V3_MOVE1);
  LoadMove2Cursor(h, IDC_V3_MOVE2);
  LoadSaveCursor(h, IDC_V3_SAVE);
  LoadRestoreCursor(h, IDC_V3_RESTORE);
  LoadMoveRzf1Cursor(h, IDC_V3_MOVERZF1);
  LoadCopyRzf1Cursor(h, IDC_V3_COPYRZF1);
  LoadCadSelCursor(h, IDC_V3_CADSEL);
  LoadDocSelCursor(h, IDC_V3_DOCSEL);
  LoadDocDelCursor(h, IDC_V3_DOCDEL);
  LoadArrowCursor(0);
}
}  // namespace

CVaro3View::CVaro3View() = default;
CVaro3View::~CVaro3View() = default;

int CVaro3View::OnCreate(LPCREATESTRUCT) {
  m_active = 1;
  Cabinet().owner = m_hWnd;
  Varo3Start st = Varo3OnCreate();
  if (st.result != 0) {
    // A failed start still returns 0 and only posts the close, so the window lives on briefly
    // without child windows. That is why other methods test them for null, and m_closing makes
    // OnDestroy skip Varo3OnEnd.
    m_closing = true;
    if (CWnd* main = MainFrameOf(this)) main->PostMessage(WM_CLOSE);
    return 0;
  }
  SetDataKindOf(st.screenKind);
  Cabinet().dataKind = 1;
  if (!st.face.empty()) ScreenFace() = st.face;
  LoadCursors();

  m_tana = std::make_unique<CTanaFrame>();
  m_tana->CreateFrame(this, 1, st.reopenMode != 2);
  m_tana->m_openLedger = [this](int k) { OpenCustomerLedger(k); };
  m_daichou = std::make_unique<CDaichouWnd>();
  m_daichou->CreateFrame(this, 2);

  if (st.reopenMode != 2) {
    ShowShelfScreen();
  } else if (st.reopenMode == 2) {
    // The customer's texts must be in place before ShowLedgerScreen, which reopens the ledger
    // window.
    const LedgerReopen& l = st.ledger;
    m_daichou->m_stem = l.drawerStem;
    m_daichou->m_name = l.name;
    m_daichou->m_busho = l.busho;
    for (int i = 0; i < 8; ++i) {
      m_daichou->m_address[i] = l.address[i];
      m_daichou->m_mituAddress[i] = l.mituAddress[i];
    }
    m_daichou->m_mituName = l.mituName;
    m_daichou->m_mituBusho = l.mituBusho;
    ShowLedgerScreen();
  }
  // The frame is still being made: the screen's menu bar and title are put again once
  // it stands.
  PostMessage(WM_COMMAND, ID_V3_SCREENTITLE);
  return 0;
}

void CVaro3View::OnDestroy() {
  // Runs while the face is still at hand; the child windows are then released before the base
  // class finishes.
  if (!m_closing) Varo3OnEnd(ScreenFace().c_str());
  DestroyAllCursor();
  m_tana.reset();
  m_daichou.reset();
  CView::OnDestroy();
}

void CVaro3View::OnSize(UINT, int cx, int cy) {
  // Sizes can arrive before the children exist. The hidden screen is resized too, so it fits when
  // it is next shown.
  for (CWnd* w : {static_cast<CWnd*>(m_tana.get()), static_cast<CWnd*>(m_daichou.get())}) {
    if (!w || !w->m_hWnd) continue;
    w->MoveWindow(0, 0, cx, cy);
    w->Invalidate();
  }
}

void CVaro3View::ShowShelfScreen() {
  // Posted, so the frame changes its toolbar after this switch has finished.
  if (CWnd* main = MainFrameOf(this)) main->PostMessage(WM_V3_SCREEN, 2, 0);
  if (m_daichou && m_daichou->m_hint) m_daichou->m_hint->Dismiss();
  if (m_daichou) m_daichou->ShowWindow(SW_HIDE);
  if (m_tana) {
    m_tana->m_hover = m_tana->m_hoverBefore = -1;
    m_tana->ShowWindow(SW_SHOW);
    // Every showing starts from the stored year and group.
    m_tana->Reopen();
  }
  m_active = 1;
}

void CVaro3View::ShowLedgerScreen() {
  if (m_tana) {
    if (m_tana->m_hint) m_tana->m_hint->Dismiss();
    m_tana->m_srcTexts[0].clear();
    m_tana->m_srcTexts[1].clear();
  }
  if (CWnd* main = MainFrameOf(this)) main->PostMessage(WM_V3_SCREEN, 3, 0);
  if (m_tana) m_tana->ShowWindow(SW_HIDE);
  if (m_daichou) {
    m_daichou->m_sel[0] = m_daichou->m_sel[1] = -1;
    m_daichou->m_counters[0] = m_daichou->m_counters[1] = 0;
    // The tab positions are derived from the current slot, and the scroll bars set to match,
    // before the window appears.
    LedgerTabScroll(Cabinet().tanSlot, &m_daichou->m_tabFirst[0], &m_daichou->m_tabFirst[1]);
    m_daichou->m_tabBars[0].SetScrollPos(m_daichou->m_tabFirst[0]);
    m_daichou->m_tabBars[1].SetScrollPos(m_daichou->m_tabFirst[1]);
    m_daichou->ShowWindow(SW_SHOW);
    m_daichou->Reopen();
  }
  m_active = 2;
}

// Takes over the customer in slot k, which must be a valid index, and switches to the ledger.
void CVaro3View::OpenCustomerLedger(int k) {
  const cabinet::TanRecord& c = Cabinet().tan.rec[k];
  CDaichouWnd& d = *m_daichou;
  d.m_stem = Field(c.hikStem, sizeof c.hikStem);
  d.m_name = Field(c.name, sizeof c.name);
  d.m_busho = Field(c.busho, sizeof c.busho);
  const std::string address[8] = {Field(c.yubin, sizeof c.yubin), Field(c.ken, sizeof c.ken),
                                  Field(c.shi, sizeof c.shi),     Field(c.chou, sizeof c.chou),
                                  Field(c.banchi, sizeof c.banchi), Field(c.apart, sizeof c.apart),
                                  Field(c.tel, sizeof c.tel),     Field(c.fax, sizeof c.fax)};
  for (int i = 0; i < 8; ++i) {
    d.m_address[i] = address[i];
    // Unless reflect is 1 these are blanked, so the previous customer's values do not linger.
    d.m_mituAddress[i] = c.reflect == 1 ? address[i] : std::string();
  }
  d.m_mituName = c.reflect == 1 ? d.m_name : std::string();
  d.m_mituBusho = c.reflect == 1 ? d.m_busho : std::string();
  d.m_fromShelf = true;
  d.m_noSound = 1;
  ShowLedgerScreen();
}

void CVaro3View::SetFace(const char* face) {
  ScreenFace() = face;
  // Only the active screen is repainted; the face itself is stored for both.
  if (m_active == 1 && m_tana) m_tana->RedrawPanes();
  else if (m_daichou) m_daichou->Invalidate();
}

BOOL CVaro3View::OnCommand(UINT id, UINT code) {
  switch (id) {
    case ID_V3_GOTHIC: SetFace("ＭＳ ゴシック"); return TRUE;
    case ID_V3_MINCHO: SetFace("ＭＳ 明朝"); return TRUE;
    case ID_V3_PREVIEW:
      if (m_tana) m_tana->TogglePreview();
      return TRUE;
    case ID_V3_HELP:
      // GetKeyState is negative while the key is held down.
      OpenVaro3Manual(GetKeyState(VK_SHIFT) < 0, Varo3Program().help != 0);
      return TRUE;
    case ID_V3_SHELFSCREEN:
      ShowShelfScreen();
      return TRUE;
    case ID_V3_SCREENTITLE:
      if (m_active == 1 && m_tana) m_tana->SendMessage(WM_COMMAND, ID_TANA_TITLE);
      else if (m_active == 2 && m_daichou) m_daichou->ApplyScreen();
      return TRUE;
    default:
      break;
  }
  Varo3Route route;
  if (!RouteVaro3Command(id, m_active == 2, &route)) {
    // Ledger commands wait for the ledger; a routed one is taken here either way.
    Varo3Route probe;
    if (RouteVaro3Command(id, true, &probe)) return TRUE;
    return CView::OnCommand(id, code);
  }
  if (route.sound) MyPlaySound(Varo3Program().soundHelper, route.sound);
  // The frame's copy is queued while the target below is called directly, so the target handles
  // the command first.
  if (route.posted)
    if (CWnd* main = MainFrameOf(this)) main->PostMessage(WM_V3_COMMAND, route.posted, route.lParam);
  CWnd* target = route.target == kVaro3Ledger ? static_cast<CWnd*>(m_daichou.get()) : m_tana.get();
  if (target && target->m_hWnd) target->SendMessage(WM_COMMAND, id, 0);
  return TRUE;
}

BOOL CVaro3View::OnUpdateCommand(CCmdUI* ui) {
  if (ui->m_nID == ID_V3_GOTHIC || ui->m_nID == ID_V3_MINCHO) {
    // These names must match the ones given to SetFace exactly, full-width letters included, or no
    // check mark appears.
    const char* face = ui->m_nID == ID_V3_GOTHIC ? "ＭＳ ゴシック" : "ＭＳ 明朝";
    ui->SetCheck(ScreenFace() == face ? 1 : 0);
    return TRUE;
  }
  return CView::OnUpdateCommand(ui);
}

BOOL CVaro3View::OnMouseWheel(UINT, short delta, CPoint pt) {
  const int code = delta > 0 ? SB_LINEUP : SB_LINEDOWN;
  if (m_active == 2 && m_daichou) {
    // Wheel messages carry screen coordinates, while the tab rectangles are compared in client
    // ones.
    ScreenToClient(&pt);
    const POINT p{pt.x, pt.y};
    // Right and bottom edges are excluded: a span from 0 to 10 contains 0 but not 10.
    auto inside = [&](const RECT& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; };
    if (m_daichou->IsBookMode() && inside(m_daichou->m_tabRects[0]))
      m_daichou->ScrollTabs(code, 0, 200);
    else if (m_daichou->IsBookMode() && inside(m_daichou->m_tabRects[1]))
      m_daichou->ScrollTabs(code, 0, 201);
    else
      m_daichou->ScrollList(code);
    return TRUE;
  }
  if (m_active == 1 && m_tana) {
    ScreenToClient(&pt);
    RECT r;
    GetClientRect(&r);
    // The pointer's horizontal position alone decides what scrolls, by one line per message.
    switch (ShelfWheelTarget(pt.x, r.right, m_tana->m_preview == 1)) {
      case kWheelYears: m_tana->ScrollYears(code); break;
      case kWheelPreview: if (m_tana->m_pane) m_tana->m_pane->Scroll(code); break;
      case kWheelGroups: m_tana->ScrollGroups(code); break;
      default: break;
    }
  }
  return TRUE;
}
