// The mouse on the canvas: creation with the tools, the selection click with its Ctrl
// cycle through stacked contents, the rubber band, tracking and the zoom toggle.
#include <cstring>
#include <vector>

#include "canvasdlgs.h"
#include "canvasedit.h"
#include "formaterapp.h"
#include "formaterids.h"
#include "formaterview.h"
#include "mainfrm.h"
#include "plat/cursor.h"
#include "plat/keys.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "tirnel3/format.h"

namespace {

// The comparison is strict: a point on the edge is outside, and a rectangle of no width or height
// contains nothing.
bool Contains(const RECT& r, POINT p) { return r.left < p.x && p.x < r.right && r.top < p.y && p.y < r.bottom; }

bool ShiftHeld(UINT flags) { return (flags & MK_SHIFT) || GetKeyState(VK_SHIFT) < 0; }

// This relies on the tracker numbering its four corners in a row, ahead of the sides.
bool IsCorner(int hit) { return hit >= CRectTracker::hitTopLeft && hit <= CRectTracker::hitBottomLeft; }

}  // namespace

// The test for oldWidth keeps AdjustRect from dividing by zero. TrackCurrent sets oldWidth and
// oldHeight before a drag.
bool CCanvasTracker::KeepsShape(int hit) const { return IsCorner(hit) && GetKeyState(VK_SHIFT) < 0 && oldWidth != 0; }

void CCanvasTracker::AdjustRect(int hit, RECT* r) {
  if (!KeepsShape(hit)) return;
  // The proportion is kept on the content's own rectangle, inside the widening.
  RECT inner = *r;
  ToSmallRect(&inner);
  // The new width decides the height. An old size of 200 x 100 dragged to a width of 300 gives 300
  // * 100 / 200 = 150, so bottom becomes top + 150.
  inner.bottom = (int)(inner.top + (inner.right - inner.left) * oldHeight / oldWidth + 0.4);
  ToBigRect(&inner);
  r->bottom = inner.bottom;
}

const char* CFormaterView::GetToolKey(int toolCmd) const { return ToolKey(toolCmd); }
const char* CFormaterView::GetToolText(int toolCmd) const { return ToolText(toolCmd); }

// The tracker keeps a widened, zoomed copy of the current rectangle, so this must run after a
// change of selection, zoom or position. Without a valid current content the old copy stays.
void CFormaterView::PlaceTracker() {
  const LayoutModel& m = *model_;
  if (m.current < 0 || m.current >= m.count) return;
  RECT r = ShownRect(m.current);
  ToBigRect(&r);
  tracker_.m_rect = r;
}

void CFormaterView::RepaintRect(const RECT& unzoomed) {
  const CanvasZoom z = Zoom();
  RECT r = Normalised(RECT{(int)z.X(unzoomed.left), (int)z.Y(unzoomed.top), (int)z.X(unzoomed.right),
                           (int)z.Y(unzoomed.bottom)});
  ToBigRect(&r);
  // One more pixel for the truncation of the percent round trip.
  r.right += 1;
  r.bottom += 1;
  InvalidateRect(&r, TRUE);
}

// The entries of index and oldRects belong together by position. Both the old and the new place
// are invalidated, otherwise the old picture would remain.
void CFormaterView::RepaintChanged(const Changed& changed) {
  for (size_t k = 0; k < changed.index.size(); ++k) {
    RepaintRect(changed.oldRects[k]);
    RepaintRect(ScreenRectOf(*model_, changed.index[k]));
  }
}

// Returns 1 when a content was added and 0 when nothing was. The refusals come before
// TakeSnapshot, so they leave the model and its undo state alone.
int CFormaterView::CreateAt(POINT pt) {
  LayoutModel& m = *model_;
  const EditTarget& t = FormaterApp()->m_target;
  const char* key = GetToolKey(t.toolCmd);
  if (!key) return 0;
  if (m.count >= LYT_MAX_CONTENTS) {
    AfxMessageBox("これ以上設定できません。", MB_OK);
    return 0;
  }
  const bool table = std::strcmp(key, "@SHEET") == 0;
  if (table) {
    for (int i = 0; i < m.count; ++i)
      if (std::strcmp(m.contents[i].key.c_str(), "@SHEET") == 0) {
        AfxMessageBox("表は１つしか設定できません。", MB_OK);
        // The command is posted, not sent, so the tool changes only after this mouse handler has
        // finished.
        if (CWnd* frame = GetTopLevelParent()) frame->PostMessage(WM_COMMAND, ID_TOOL_SELECT);
        return 0;
      }
  }
  m.TakeSnapshot();
  const CanvasZoom z = Zoom();
  const int i = m.count;
  MakeNewContent(&m.contents[i], key, GetToolText(t.toolCmd), m, z.BackX(pt.x), z.BackY(pt.y));
  if (table) MakeNewSheet(&m.sheet, m.contents[i], t.pageCmd == ID_PAGE_JOUKEN);
  // The new content is filled in at index count while the model still ends before it. Only then
  // does the count include it, and its screen rectangle is derived from its percentages.
  m.count++;
  m.PercentToScreen(i);
  m.current = i;
  PlaceTracker();
  Invalidate();
  return 1;
}

void CFormaterView::OnLButtonDown(UINT flags, CPoint pt) {
  const CFormaterApp* app = FormaterApp();
  if (!app->IsTargetComplete()) return;
  if (app->m_target.toolCmd == ID_TOOL_SELECT) {
    SelectAt(flags, pt);
    return;
  }
  if (CreateAt(pt)) {
    if (CWnd* frame = GetTopLevelParent()) frame->PostMessage(WM_COMMAND, ID_TOOL_SELECT);
    return;
  }
  CKeikokuDlg dlg(this);
  dlg.DoModal();
}

void CFormaterView::OnLButtonDblClk(UINT, CPoint) { PostMessage(WM_COMMAND, ID_PROPERTY); }

void CFormaterView::OnRButtonDown(UINT, CPoint pt) { ToggleZoom(pt); }

void CFormaterView::OnMouseMove(UINT flags, CPoint pt) {
  // Only where the mouse is, for the cursor over the tracker's handles.
  mouseAt_ = pt;
  CView::OnMouseMove(flags, pt);
}

void CFormaterView::ToggleZoom(POINT pt) {
  if (pt.x <= 0 || pt.y <= 0) return;
  if (m_zoom == 1) {
    m_zoom = 2;
    // The zoom origin is the clicked point measured from the paper: a click at x = 120 with the
    // paper at 20 gives 100.
    m_zoomX = pt.x - model_->paperLeft;
    m_zoomY = pt.y - model_->paperTop;
  } else {
    m_zoom = 1;
    m_zoomX = m_zoomY = 0;
  }
  PlaceTracker();
  Invalidate();
}

// TRUE is returned on each path, which stops the default handling from setting another cursor over
// this one.
BOOL CFormaterView::OnSetCursor(CWnd*, UINT, UINT) {
  const int tool = FormaterApp()->m_target.toolCmd;
  if (tool != -1 && tool != ID_TOOL_SELECT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    return TRUE;
  }
  if (tool == ID_TOOL_SELECT && model_->current >= 0 && tracker_.SetCursor(mouseAt_)) return TRUE;
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

// A handle of the current content wins over everything else. Then come the Ctrl cycle or the
// content already selected, then the first content under the point, and on empty canvas the rubber
// band.
void CFormaterView::SelectAt(UINT flags, POINT pt) {
  LayoutModel& m = *model_;
  if (m.current >= 0 && m.current < m.count) {
    const int hit = tracker_.HitTest(pt);
    // The range covers the eight handles but not the middle, so a click inside goes on to the
    // selection below.
    if (hit >= CRectTracker::hitTopLeft && hit <= CRectTracker::hitLeft) {
      TrackCurrent(pt);
      return;
    }
  }
  int found = -1;
  if (flags & MK_CONTROL) {
    ++clickCount_;
  } else {
    clickCount_ = 0;
    if (m.current >= 0 && m.current < m.count && Contains(ShownRect(m.current), pt)) found = m.current;
  }
  if (found < 0) {
    std::vector<int> under;
    for (int i = 0; i < m.count; ++i)
      if (Contains(ShownRect(i), pt)) under.push_back(i);
    // With three contents under the point, a plain click on an unselected stack takes under[0].
    // The next Ctrl clicks take under[1] and under[2], and further ones stay on the last until a
    // plain click resets the count.
    if (!under.empty()) found = under[(size_t)clickCount_ < under.size() ? (size_t)clickCount_ : under.size() - 1];
  }
  if (found < 0) {
    RubberBand(flags, pt);
    return;
  }
  if (found != m.current) {
    m.current = found;
    // Choosing a content that is already marked keeps all marks, so that the group can be dragged
    // by any of its members.
    if (!m.marked[found]) m.ClearMarks();
    PlaceTracker();
    Invalidate();
    // The new selection has to be painted now, because tracking holds on to the mouse until the
    // button is released.
    UpdateWindow();
  }
  TrackCurrent(pt);
}

void CFormaterView::RubberBand(UINT flags, POINT pt) {
  LayoutModel& m = *model_;
  m.ClearMarks();
  m.current = -1;
  Invalidate();
  UpdateWindow();
  tracker_.TrackRubberBand(m_hWnd, pt);
  const RECT band = Normalised(tracker_.m_rect);
  const bool touch = ShiftHeld(flags);
  for (int i = 0; i < m.count; ++i) {
    const RECT r = ShownRect(i);
    // With Shift it is enough that the band touches a content, edges included. Without it the
    // content must lie strictly inside.
    const bool in = touch ? !(r.right < band.left || r.left > band.right || r.bottom < band.top || r.top > band.bottom)
                          : band.left < r.left && r.right < band.right && band.top < r.top && r.bottom < band.bottom;
    if (!in) continue;
    m.marked[i] = 1;
    if (m.current < 0) m.current = i;
  }
  PlaceTracker();
  Invalidate();
}

void CFormaterView::TrackCurrent(POINT pt) {
  LayoutModel& m = *model_;
  const int cur = m.current;
  if (cur < 0 || cur >= m.count) return;
  const double* before = m.screenRect[cur];
  tracker_.oldWidth = before[SCR_RIGHT] - before[SCR_LEFT];
  tracker_.oldHeight = before[SCR_BOTTOM] - before[SCR_TOP];
  PlaceTracker();
  // Whether the shape is kept is decided at the press, so releasing Shift before the button does
  // not change the final rectangle.
  const bool keep = [&] {
    const int hit = tracker_.HitTest(pt);
    return tracker_.KeepsShape(hit);
  }();
  if (!tracker_.Track(m_hWnd, pt)) return;
  const int hit = tracker_.DragHit();
  RECT small = tracker_.m_rect;
  ToSmallRect(&small);
  double d[4];  // top, bottom, right, left
  RectToDblRect(&small, d);
  if (keep && IsCorner(hit))
    d[SCR_BOTTOM] = (int)(d[SCR_TOP] + (d[SCR_RIGHT] - d[SCR_LEFT]) * tracker_.oldHeight / tracker_.oldWidth + 0.4);
  const CanvasZoom z = Zoom();
  // The model stores unzoomed screen coordinates, so the dragged rectangle is converted back
  // before it is compared or stored.
  d[SCR_TOP] = z.BackY(d[SCR_TOP]);
  d[SCR_BOTTOM] = z.BackY(d[SCR_BOTTOM]);
  d[SCR_LEFT] = z.BackX(d[SCR_LEFT]);
  d[SCR_RIGHT] = z.BackX(d[SCR_RIGHT]);
  bool anyMarked = false;
  for (int i = 0; i < m.count; ++i) anyMarked |= m.marked[i] != 0;
  Changed changed;
  // Dragging the middle while marks exist moves the marked contents by the distance of the current
  // one: a top going from 50 to 62 gives dy = 12. Any other drag changes the current content
  // alone.
  if (hit == CRectTracker::hitMiddle && anyMarked) {
    MoveMarked(m, d[SCR_TOP] - m.screenRect[cur][SCR_TOP], d[SCR_LEFT] - m.screenRect[cur][SCR_LEFT], &changed);
  } else {
    m.TakeSnapshot();
    changed.index.push_back(cur);
    // The old rectangle has to be recorded before the loop below overwrites it.
    changed.oldRects.push_back(ScreenRectOf(m, cur));
    for (int k = 0; k < 4; ++k) m.screenRect[cur][k] = d[k];
    // The round trip through percent leaves the screen rectangle exactly as the stored percentages
    // reproduce it.
    m.ScreenToPercent(cur);
    m.PercentToScreen(cur);
  }
  RepaintChanged(changed);
  PlaceTracker();
}
