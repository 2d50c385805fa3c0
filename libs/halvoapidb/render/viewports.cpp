// Viewports: a rectangle of the sheet through which the model is shown again at its own
// scale and rotation, clipped to the rectangle.
#include <cmath>

#include "render/render.h"

#include "model/library.h"

namespace qorv::render {
namespace {

using qorv_rec::F64;

// Fields of a viewport beyond its two corners.
enum : int { QV_SCALE = 81, QV_ANGLE = 97, QV_CENTRE_X = 105, QV_CENTRE_Y = 113 };

bool LeftOut(QorvRenderState& rs, QorvElemNode* n, QorvMark* only) {
  const QorvElement& r = n->rec;
  if (qorv_rec::Kind(r) == 60 || r.b[QE_PAGEMODE] != 0) return true;
  const int32_t page = qorv_rec::Page(r);
  if (page != 0) {
    QorvPageRec* pr = FindPage(rs.h, page);
    if (pr && pr->mode != 0) return true;
  }
  if (rs.p->colourOverride == 2 && (!only || !(n->marks & only->bit))) return true;
  return false;
}

}  // namespace

void PaintViewport(QorvRenderState& rs, QorvElement& e) {
  QorvDrawParam* p = rs.p;
  const double x1 = F64(e, QE_X1), y1 = F64(e, QE_Y1), x2 = F64(e, QE_X2), y2 = F64(e, QE_Y2);
  Segment(rs, x1, y1, x1, y2);
  Segment(rs, x1, y2, x2, y2);
  Segment(rs, x2, y2, x2, y1);
  Segment(rs, x2, y1, x1, y1);
  FlushStroke(rs);
  p->dashPhase = -1;

  HRGN rect = CreateRectRgn(DevX(p, x1), DevY(p, y1), DevX(p, x2), DevY(p, y2));
  if (rs.clip) {
    CombineRgn(rect, rect, rs.clip, RGN_AND);
    Drop(p->clipRegion);
    DeleteObject(rs.clip);
  }
  rs.clip = rect;
  p->clipRegion = Register(rect);
  SelectClipRgn(rs.dc, rect);

  QorvDrawPre(rs.h, p);
  const double s = F64(e, QV_SCALE), th = F64(e, QV_ANGLE), X = F64(e, QV_CENTRE_X), Y = F64(e, QV_CENTRE_Y);
  const double c = std::cos(th), sn = std::sin(th);
  double* t = p->viewportTransform;
  t[0] = s, t[1] = c, t[2] = -sn, t[3] = sn, t[4] = c, t[5] = 0;
  // The model point (X, Y) lands on the rectangle's centre at every rotation.
  t[6] = X, t[7] = Y;
  t[8] = (x1 + x2) / 2, t[9] = (y1 + y2) / 2;
  p->viewportOn = 1;

  if (QorvMark* set = QorvCreateMark(rs.h)) {
    QorvMark* only = p->colourOverride == 2 ? (QorvMark*)Ref(p->drawMarkSet) : nullptr;
    Store* st = StoreOf(rs.h);
    for (QorvElemNode* n = st ? st->Node(rs.h->firstElem) : nullptr; n; n = st->Node(n->next))
      if (!LeftOut(rs, n, only)) QorvSetMark(n, set);
    PaintByHeight(rs, set);
    QorvDestroyMark(set);
  }

  p->viewportOn = 0;
  FlushStroke(rs);
  p->dashPhase = -1;
  SelectClipRgn(rs.dc, nullptr);
  Drop(p->clipRegion);
  p->clipRegion = 0;
  DeleteObject(rs.clip);
  rs.clip = nullptr;
  if (p->clipOn) {
    rs.clip = ClipWindowRegion(p);
    p->clipRegion = Register(rs.clip);
    SelectClipRgn(rs.dc, rs.clip);
  }
}

}  // namespace qorv::render
