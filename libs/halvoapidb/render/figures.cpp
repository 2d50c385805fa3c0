// Figure instances: the members of a figure definition mapped into place by the instance's
// insertion point, scale and rotation, and drawn through the ordinary painters.
#include <cmath>
#include <cstring>

#include "model/library.h"
#include "model/members.h"
#include "render/render.h"
#include "search/chkdsp.h"

namespace qorv::render {
namespace {

using qorv_rec::F64;
using qorv_rec::Kind;
using qorv_rec::SetF64;

uint16_t U16At(const QorvElement& e, int off) {
  uint16_t v;
  std::memcpy(&v, e.b + off, 2);
  return v;
}

struct Placement {
  double bx, by;    // the definition's base point
  double ix, iy;    // the insertion point
  double s, c, sn;  // scale, cosine and sine of the rotation
  double turn;      // the rotation brought into (-pi, pi]

  void Map(QorvElement& e, int ox, int oy) const {
    const double dx = F64(e, ox) - bx, dy = F64(e, oy) - by;
    SetF64(e, ox, ix + s * (dx * c - dy * sn));
    SetF64(e, oy, iy + s * (dx * sn + dy * c));
  }
  void Scale(QorvElement& e, int off) const { SetF64(e, off, F64(e, off) * s); }
  void Turn(QorvElement& e, int off) const { SetF64(e, off, F64(e, off) + turn); }
};

// Whether a member inside a viewport is shown: its page in the handle's page set and its
// layer in that page's layer table.
bool ShownInViewport(QorvRenderState& rs, const QorvElement& m) {
  const int32_t page = qorv_rec::Page(m);
  if ((uint32_t)page > 256 || !(rs.h->pageShow[page / 32] & (1u << (page % 32)))) return false;
  const uint16_t layer = U16At(m, QE_LAYER);
  if (layer >= 1024) return true;
  const QorvLayerInfo* layers = nullptr;
  if (page == 0) {
    QorvDbInfo* info = rs.own ? rs.own : HeaderOf(rs.h);
    if (info) layers = &info->layers;
  } else if (QorvPageRec* rec = FindPage(rs.h, page)) {
    layers = &rec->info.layers;
  }
  return layers && (layers->show[layer / 16] & (1u << (layer % 16)));
}

// A line member as the line painter draws it, without terminators taken from siblings.
void FigureLine(QorvRenderState& rs, QorvElement& e, const PenState& pen) {
  QorvDrawParam* p = rs.p;
  HRGN region = DrawLineEnds(rs, e, pen);
  DrawClippedSegment(e, rs);
  FlushStroke(rs);
  p->dashPhase = -1;
  if (region) {
    RestoreClip(rs);
    DeleteObject(region);
  }
  p->exclusionCount1 = p->exclusionCount2 = 0;
  SelectSolidPen(rs, 0);
  PaintLineEnds(rs, e, pen);
}

}  // namespace

void DrawFigureInstance(QorvElemNode* head, const QorvElement& inst, QorvRenderState& rs, PenState& pen) {
  if (!head || !rs.h) return;
  QorvDrawParam* p = rs.p;
  QorvElement def;
  if (!QorvReadFgroupElement(head, 0, &def, rs.h)) return;
  const double theta = F64(inst, QE_FIG_ANGLE);
  Placement at{F64(def, 11), F64(def, 19), F64(inst, QE_FIG_X), F64(inst, QE_FIG_Y), F64(inst, QE_FIG_SCALE),
               std::cos(theta), std::sin(theta), 0};
  const double turn = std::atan2(at.sn, at.c);
  at.turn = turn == -M_PI ? M_PI : turn;
  const uint16_t instColour = U16At(inst, QE_COLOR);
  const uint8_t instStyle = inst.b[QE_LTYPE], instWidth = inst.b[QE_WIDTH];
  const uint16_t instLayer = U16At(inst, QE_LAYER);
  const int32_t instPage = qorv_rec::Page(inst);
  const int viewMode = p->viewFlag > 0 ? 1 : 0;
  // The definition's direct members: a nested group is one member that draws nothing.
  WalkDirectMembers(head->store, head, [&](QorvElemNode* n) {
    QorvElement m;
    QorvReadElement(n, 0, &m, rs.h);
    const uint16_t layer = U16At(m, QE_LAYER);
    if (p->viewportOn == 0) {
      if (!ChkDspElement(rs.h, rs.own, (uint32_t)qorv_rec::Page(m), layer, m.b[QE_PAGEMODE], viewMode)) return true;
    } else if (!ShownInViewport(rs, m)) {
      return false;  // a hidden member ends the instance inside a viewport
    }
    if (p->layerFilterOn && layer != p->layerFilter && instLayer != p->layerFilter) return true;
    const uint16_t kind = Kind(m);
    int colour = qorv_rec::I16(m, QE_COLOR);
    if (p->colourOverride) colour = p->overrideColour;
    else if (instColour != 0xFFFF) colour = (int16_t)instColour;
    if (kind == QORV_TEXT) {
      SelectElementPen(rs, &pen, instPage, colour, -1, 0);
      qorv_rec::SetI16(m, QE_COLOR, (int16_t)colour);
    } else {
      int style = instStyle != 255 ? instStyle : m.b[QE_LTYPE];
      int width = instWidth != 255 ? instWidth : m.b[QE_WIDTH];
      SelectElementPen(rs, &pen, instPage, colour, width == 255 ? -1 : width, style);
    }
    switch (kind) {
      case QORV_LINE:
        at.Map(m, QE_X1, QE_Y1), at.Map(m, QE_X2, QE_Y2);
        FigureLine(rs, m, pen);
        break;
      case QORV_POINT:
        at.Map(m, QE_X1, QE_Y1), at.Scale(m, QE_POINT_SIZE), at.Turn(m, QE_POINT_ANGLE);
        DrawPointElement(m, rs, pen);
        break;
      case QORV_CIRCLE:
        at.Map(m, QE_X1, QE_Y1), at.Scale(m, QE_RADIUS);
        PaintCircleArc(rs, nullptr, m);
        break;
      case QORV_ARC:
        at.Map(m, QE_X1, QE_Y1), at.Scale(m, QE_RADIUS), at.Turn(m, QE_START), at.Turn(m, QE_END);
        PaintCircleArc(rs, nullptr, m);
        break;
      case QORV_TEXT:
        at.Map(m, QE_TEXT_X, QE_TEXT_Y), at.Scale(m, QE_TEXT_OFSX), at.Scale(m, QE_TEXT_OFSY);
        at.Turn(m, QE_TEXT_ANGLE), at.Scale(m, QE_TEXT_HEIGHT), at.Scale(m, QE_TEXT_SPACING);
        DrawTextElement(rs, nullptr, m, pen);
        break;
      case QORV_ELLIPSE:
      case QORV_ELLARC:
        at.Map(m, QE_X1, QE_Y1), at.Map(m, QE_X2, QE_Y2);
        PaintEllipse(rs, m, pen);
        break;
      default: break;
    }
    return true;
  });
}

}  // namespace qorv::render
