// The draw entry points and the page painter: the device context, the fixed decorations
// (background, margin and paper frames, point markers, clip window), the elements to
// paint, and the tear-down.
#include <cstring>

#include "model/library.h"
#include "model/members.h"
#include "plat/paint.h"
#include "render/render.h"
#include "render/viewindex.h"
#include "model/boundary.h"

namespace qorv::render {

using qorv_rec::F64;
using qorv_rec::Kind;

// Counts an element (and a group's members) and widens the height range. Heights are not
// moved by the page transforms: the node's own record serves.
void CountForDraw(QorvElemNode* n, int32_t& count, double& lo, double& hi) {
  const QorvElement& rec = n->rec;
  ++count;
  auto take = [&](const QorvElement& e) {
    double v;
    if (Kind(e) == QORV_CPICTURE || !ElementHeight(e, &v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  };
  if (IsGroupKind(Kind(rec))) {
    WalkMembers(n->store, n, [&](QorvElemNode* m) {
      ++count;
      if (Kind(m->rec) >= QORV_LINE && Kind(m->rec) <= QORV_ELLARC) take(m->rec);
    });
    return;
  }
  take(rec);
}

namespace {

void CountElement(QorvElemNode* n, QorvDrawParam* p, double& lo, double& hi) {
  int32_t count = p->elementCount;
  CountForDraw(n, count, lo, hi);
  p->elementCount = count;
}

QorvElement FrameLine(double x1, double y1, double x2, double y2) {
  QorvElement e{};
  qorv_rec::SetKind(e, QORV_LINE);
  qorv_rec::SetF64(e, QE_X1, x1);
  qorv_rec::SetF64(e, QE_Y1, y1);
  qorv_rec::SetF64(e, QE_X2, x2);
  qorv_rec::SetF64(e, QE_Y2, y2);
  return e;
}

void PaintFrame(QorvRenderState& rs, int colour, int style, double x1, double y1, double x2, double y2) {
  PenState pen;
  SelectElementPen(rs, &pen, 0, colour, -1, style);
  DrawClippedSegment(FrameLine(x1, y1, x2, y1), rs);
  DrawClippedSegment(FrameLine(x2, y1, x2, y2), rs);
  DrawClippedSegment(FrameLine(x2, y2, x1, y2), rs);
  DrawClippedSegment(FrameLine(x1, y2, x1, y1), rs);
}

// The point lies in the packed draw record: its three values are copied out.
void PaintMarker(QorvRenderState& rs, int colour, const void* at) {
  double point[3];
  std::memcpy(point, at, sizeof point);
  QorvDrawParam* p = rs.p;
  int keep = p->devicePointSize;
  p->devicePointSize = 0;
  PenState pen;
  SelectElementPen(rs, &pen, 0, colour, -1, 0);
  QorvElement e{};
  qorv_rec::SetKind(e, QORV_POINT);
  qorv_rec::SetF64(e, QE_X1, point[0]);
  qorv_rec::SetF64(e, QE_Y1, point[1]);
  qorv_rec::SetF64(e, QE_Z1, point[2]);
  e.b[QE_POINT_STYLE] = 7;
  qorv_rec::SetF64(e, QE_POINT_SIZE, 3.0 / p->dotsPerMm);
  DrawPointElement(e, rs, pen);
  p->devicePointSize = keep;
}

}  // namespace

HRGN ClipWindowRegion(const QorvDrawParam* p) {
  POINT pts[4] = {{DevX(p, p->clipX1), DevY(p, p->clipY1)},
                  {DevX(p, p->clipX1), DevY(p, p->clipY2)},
                  {DevX(p, p->clipX2), DevY(p, p->clipY2)},
                  {DevX(p, p->clipX2), DevY(p, p->clipY1)}};
  return CreatePolygonRgn(pts, 4, WINDING);
}

namespace {

// Fills the working set of draw modes 0, 2 and 4.
void FillSet(QorvRenderState& rs, QorvMark* set) {
  QorvDrawParam* p = rs.p;
  QorvDbHandle* h = rs.h;
  Store* s = StoreOf(h);
  if (!s) return;
  std::vector<QorvElemNode*> added;
  if (p->drawMode == 4) {
    const auto* refs = (const QorvRef*)Ref(p->drawElements);
    for (int i = 0; refs && i < p->drawCount; ++i)
      if (auto* n = (QorvElemNode*)Ref(refs[i])) QorvSetMark(n, set), added.push_back(n);
  } else if (auto* from = (QorvMark*)Ref(p->drawMarkSet)) {
    for (QorvElemNode* n = QorvGetExtNextMark(nullptr, from); n; n = QorvGetExtNextMark(n, from))
      QorvSetMark(n, set), added.push_back(n);
  }
  // The height range of the set by the rules of QorvDrawPre.
  double lo = 0, hi = 0;
  for (QorvElemNode* n : added) CountElement(n, p, lo, hi);
  p->heightMin = lo;
  p->heightMax = hi;
}

void PaintElements(QorvRenderState& rs) {
  QorvDrawParam* p = rs.p;
  QorvDbHandle* h = rs.h;
  switch (p->drawMode) {
    case 1: {
      p->forceDraw = 1;
      auto* n = (QorvElemNode*)Ref(p->drawElement);
      if (!n) return;
      int32_t own, keepOn = p->colourOverride, keepColour = p->overrideColour;
      if (p->colourOverride == 0 && NodeOwnColour(n, &own)) {
        uint32_t c = (uint32_t)own % 257;
        p->colourOverride = 1;
        p->overrideColour = c == 0 ? 2 : (int32_t)c;
      }
      PenState pen;
      DispatchElement(rs, &pen, n, nullptr);
      p->colourOverride = keepOn;
      p->overrideColour = keepColour;
      return;
    }
    case 3: {
      p->forceDraw = 1;
      const auto* recs = (const QorvElement*)Ref(p->drawRecords);
      PenState pen;
      for (int i = 0; recs && i < p->drawCount && !p->aborted; ++i) DispatchElement(rs, &pen, nullptr, &recs[i]);
      return;
    }
    case 0:
    case 2:
    case 4: {
      // Draw mode 0 paints the whole list: no set to fill (a drawing whose 32 mark sets
      // are all in use still paints nothing, as when a set is needed).
      QorvMark* set = nullptr;
      if (p->drawMode == 0) {
        if (h->markBits != 0xFFFFFFFFu) PaintByHeight(rs, nullptr);
      } else if ((set = QorvCreateMark(h))) {
        FillSet(rs, set);
        PaintByHeight(rs, set);
      }
      if (p->colourOverride == 2) {
        Store* s = StoreOf(h);
        PenState pen;
        for (QorvElemNode* e = s ? s->Node(h->firstElem) : nullptr; e; e = s->Node(e->next)) {
          if (KindOf(e) != 60) continue;
          uint32_t page = (uint32_t)qorv_rec::Page(e->rec);
          if (page <= 256 && (h->pageShow[page / 32] & (1u << (page % 32)))) DispatchElement(rs, &pen, e, nullptr);
        }
      }
      if (set) QorvDestroyMark(set);
      return;
    }
    default: return;
  }
}

void PaintPage(QorvRenderState& rs) {
  QorvSurface* surface = rs.surface;
  QorvDbHandle* h = rs.h;
  QorvDrawParam* p = rs.p;
  if (!surface || !h || !p) return;
  // A reused record paints like a fresh one.
  p->aborted = 0;
  p->paintedCount = 0;
  p->progressPercent = 0;
  const int32_t callerForce = p->forceDraw;
  if (!AllocStrokeBuffer()) return;
  p->dashPhase = -1;
  p->strokeCount = 0;
  p->exclusionCount1 = p->exclusionCount2 = 0;
  p->penColour = p->penWidth = p->penStyle = 0;
  p->dashCount = 0;

  HWND window = (HWND)(uintptr_t)p->window;
  PAINTSTRUCT ps{};
  HDC dc = nullptr;
  if (p->dcMode == 0) {
    dc = BeginPaint(window, &ps);
    p->dc = dc ? Register(dc) : 0;
  } else if (p->dcMode == 1) {
    dc = GetDC(window);
    p->dc = dc ? Register(dc) : 0;
    surface->SetMode(0);
  } else {
    dc = (HDC)Ref(p->dc);
  }
  // Without a device context the surface obtains one of the window (off-screen: a memory
  // context that Present copies to the window).
  surface->AttachDC(dc, nullptr, nullptr);
  dc = surface->Dc();
  rs.dc = dc;
  if (dc) {
    surface->BeginDraw();

    // The record is packed: its corners are read and put back by value.
    double vl = p->viewTopLeft[0], vt = p->viewTopLeft[1];
    double vr = p->viewBottomRight[0], vb = p->viewBottomRight[1];
    if (vr < vl) std::swap(vl, vr);
    if (vb > vt) std::swap(vt, vb);
    p->viewTopLeft[0] = vl;
    p->viewTopLeft[1] = vt;
    p->viewBottomRight[0] = vr;
    p->viewBottomRight[1] = vb;

    SetTextAlign(dc, 0);
    SetBkMode(dc, TRANSPARENT);
    int previousRop = SetROP2(dc, p->xorDraw ? R2_XORPEN : R2_COPYPEN);
    if (p->xorDraw) p->forceDraw = 1;

    if (p->fillBackground) {
      RECT r{p->deviceRect[0], p->deviceRect[1], p->deviceRect[2], p->deviceRect[3]};
      surface->FillBackground(p->backgroundColour, &r);
    }
    if (p->marginFrameOn)
      PaintFrame(rs, p->marginFrameColour, Lib().marginLtyp, p->marginFrameX1, p->marginFrameY1, p->marginFrameX2,
                 p->marginFrameY2);
    if (p->paperFrameOn)
      PaintFrame(rs, p->paperFrameColour, 0, p->paperFrameX1, p->paperFrameY1, p->paperFrameX2, p->paperFrameY2);
    if (p->originMarkOn) PaintMarker(rs, 3, p->originMarkPoint);
    if (p->pointMarkOn) PaintMarker(rs, p->pointMarkColour, p->pointMarkPoint);
    FlushStroke(rs);
    if (p->clipOn) {
      rs.clip = ClipWindowRegion(p);
      p->clipRegion = Register(rs.clip);
      SelectClipRgn(dc, rs.clip);
    }

    rs.penChoice.on = true;
    PaintElements(rs);
    rs.penChoice = QorvRenderState::PenChoice{};
    ReleaseFillBrush(rs);

    SelectElementPen(rs, nullptr, -1, 0, 0, 0);
    if (HFONT font = (HFONT)Ref(p->textFont)) {
      HGDIOBJ last = SelectObject(dc, font);
      if (last) DeleteObject(last);
      Drop(p->textFont);
      p->textFont = 0;
    }
    if (p->xorDraw) SetROP2(dc, previousRop);
  }
  // The device context of modes 0 and 1 goes back to the window; its reference with it, so
  // that the record names nothing that is gone.
  if (p->dcMode == 0) {
    if (ps.hdc) EndPaint(window, &ps);
    Drop(p->dc);
    p->dc = 0;
  } else if (p->dcMode == 1) {
    if (HDC own = (HDC)Ref(p->dc)) ReleaseDC(window, own);
    Drop(p->dc);
    p->dc = 0;
  }
  if (rs.clip) {
    if (dc) SelectClipRgn(dc, nullptr);
    DeleteObject(rs.clip);
    rs.clip = nullptr;
  }
  Drop(p->clipRegion);
  p->clipRegion = 0;
  FreeStrokeBuffer();
  surface->Present();
  p->forceDraw = callerForce;
  rs.dc = nullptr;
}

void Fill(QorvRenderState& rs, QorvSurface* surface, QorvDbHandle* h, QorvDrawParam* p) {
  rs.surface = surface;
  rs.h = h;
  rs.p = p;
  rs.terminatorFlag = rs.chordFlag = 0;
  ReleaseFillBrush(rs);
  rs.clip = nullptr;
  rs.sb = nullptr;
  rs.own = HeaderOf(h);
  rs.penChoice = QorvRenderState::PenChoice{};
  rs.pendingPen = QorvRenderState::PendingPen{};
  rs.colourTable = (const QorvColorEntry*)Ref(p->colourTable);
  rs.styleTable = (const QorvLineStyle*)Ref(p->styleTable);
  rs.widthTable = (const double*)Ref(p->widthTable);
}

}  // namespace
}  // namespace qorv::render

using namespace qorv;
using namespace qorv::render;

extern "C" int QorvDrawPre(QorvDbHandle* h, QorvDrawParam* p) try {
  if (!p) return h ? 1 : 0;
  double lo = 0, hi = 0;
  // A view index made for earlier views knows the plain elements: only the others are
  // walked. Else a walk found for an earlier draw serves while the drawing is as it was.
  std::vector<QorvElemNode*> others;
  size_t plain = 0;
  int32_t kept = 0;
  if (h && IndexedSummary(h, &plain, &lo, &hi, others)) {
    p->elementCount += (int32_t)plain;
    for (QorvElemNode* e : others) CountElement(e, p, lo, hi);
  } else if (h && KeptSurvey(h, &kept, &lo, &hi)) {
    p->elementCount = (int32_t)((uint32_t)p->elementCount + (uint32_t)kept);
  } else if (Store* s = h ? StoreOf(h) : nullptr) {
    const int32_t before = p->elementCount;
    ListSurvey survey;
    size_t guard = s->nodes.Used() + 1;
    bool whole = true;
    for (QorvElemNode* e = s->Node(h->firstElem); e; e = s->Node(e->next)) {
      if (--guard == 0) {  // a list that runs in a circle is counted once round
        whole = false;
        break;
      }
      CountElement(e, p, lo, hi);
      survey.Take(e);
    }
    if (whole) survey.Keep(h, (int32_t)((uint32_t)p->elementCount - (uint32_t)before), lo, hi);
  }
  p->heightMax = hi;
  p->heightMin = lo;
  return h ? 1 : 0;
} QORV_EXPORT_FAILS

extern "C" int QorvDraw(QorvDbHandle* h, QorvDrawParam* p) try {
  if (!h || !p) return h ? 1 : 0;
  HWND window = (HWND)(uintptr_t)p->window;
  QorvSurface surface(window, nullptr, nullptr, nullptr, 0, 0, 0);
  if (surface.Window() == window) {
    QorvRenderState& rs = State();
    Fill(rs, &surface, h, p);
    PaintPage(rs);
    // The state keeps pointing at the record and the drawing; the surface goes.
    rs.surface = nullptr;
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" void QorvDrawAll(QorvDbHandle* h, QorvDrawParam* p, QorvSurface* surface) try {
  if (!h || !p || !surface) return;
  if (surface->Window() != (HWND)(uintptr_t)p->window) return;
  QorvRenderState& rs = State();
  Fill(rs, surface, h, p);
  PaintPage(rs);
} QORV_EXPORT_FAILS_QUIETLY

QORV_HV(QorvDrawPre)
QORV_HV(QorvDraw)
