// Line elements with their terminators, arcs as the dispatcher runs them, and the
// dimension rules: terminators taken over from siblings that end at the same point, and
// the dash pattern restarted at the first member of a dimension.
#include <cmath>
#include <cstring>

#include "model/library.h"
#include "model/members.h"
#include "render/render.h"

namespace qorv::render {
namespace {

using qorv_rec::F64;
using qorv_rec::I16;
using qorv_rec::Kind;

constexpr double kPi = 3.14159265358979323846;

uint16_t SubKind(const QorvElement& e) {
  uint16_t v;
  std::memcpy(&v, e.b + QE_SUBKIND, 2);
  return v;
}

// The group head of a member node, or null (also for a broken link).
QorvElemNode* HeadOf(QorvElemNode* node) {
  if (!node || !node->prevMember || !node->store) return nullptr;  // most elements are no member
  return node->store->Node(node->head);
}

// The tolerance is absolute and applies to each axis separately, in the units of the element's
// coordinates.
bool Near(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) < 1e-7 && std::fabs(ay - by) < 1e-7;
}

// The two ends of a line, or of an arc (centre + r (cos, sin) of its angles).
void Ends(const QorvElement& e, double p[4]) {
  if (Kind(e) == QORV_ARC) {
    double cx = F64(e, QE_X1), cy = F64(e, QE_Y1), r = F64(e, QE_RADIUS);
    double s = F64(e, QE_START), t = F64(e, QE_END);
    p[0] = cx + r * std::cos(s), p[1] = cy + r * std::sin(s);
    p[2] = cx + r * std::cos(t), p[3] = cy + r * std::sin(t);
  } else {
    p[0] = F64(e, QE_X1), p[1] = F64(e, QE_Y1), p[2] = F64(e, QE_X2), p[3] = F64(e, QE_Y2);
  }
}

// End 0 is the first and 1 the second. The type and its 8-byte size travel together, and e is
// changed in place so that the painting after it uses them.
void TakeTerminator(QorvElement& e, int toEnd, const QorvElement& sib, int fromEnd) {
  e.b[toEnd ? QE_TERM2 : QE_TERM1] = sib.b[fromEnd ? QE_TERM2 : QE_TERM1];
  std::memcpy(e.b + (toEnd ? QE_TSIZE2 : QE_TSIZE1), sib.b + (fromEnd ? QE_TSIZE2 : QE_TSIZE1), 8);
}

}  // namespace

int IsFirstDimensionMember(QorvRenderState&, QorvElemNode* node) {
  QorvElemNode* head = HeadOf(node);
  if (!head || KindOf(head) != QORV_GROUP22) return 0;
  uint16_t sub = SubKind(head->rec);
  // The first member's back link names the head itself; later members link to a sibling.
  return sub >= 1 && sub <= 6 && node->prevMember == head->self ? 1 : 0;
}

int IsDimensionAuxMember(QorvRenderState&, const QorvElement& e, QorvElemNode* node) {
  QorvElemNode* head = HeadOf(node);
  if (!head || KindOf(head) != QORV_GROUP22) return 0;
  uint16_t sub = SubKind(head->rec), own = SubKind(e);
  return (sub == 1 && own == 110) || (sub == 2 && own == 130) ? 1 : 0;
}

// Tells the arcs of a subkind 2 group whose dash pattern continues from the stroke before;
// PaintArcElement carries the phase across for them.
int IsRunOnDimensionArc(QorvRenderState&, const QorvElement& e, QorvElemNode* node) {
  QorvElemNode* head = HeadOf(node);
  if (!head || KindOf(head) != QORV_GROUP22 || SubKind(head->rec) != 2 || Kind(e) != QORV_ARC) return 0;
  uint16_t own = SubKind(e);
  return (own >= 133 && own <= 136) || own == 139 ? 1 : 0;
}

// Returns 1 when the group's rules apply to e, even if no sibling end matched. For arcs, regionOut
// collects the area of the siblings' terminators, and the caller must delete it. It must run
// before e is mapped through a viewport, since the ends are compared in unmapped coordinates.
int InheritTerminators(QorvRenderState& rs, QorvElemNode* node, QorvElement& e, HRGN* regionOut) {
  if (regionOut) *regionOut = nullptr;
  QorvElemNode* head = HeadOf(node);
  if (!head || KindOf(head) != QORV_GROUP22) return 0;
  const uint16_t sub = SubKind(head->rec), own = SubKind(e);
  uint16_t kind;
  uint16_t skip;
  if (sub == 1) {
    if (Kind(e) != QORV_LINE || own == 110) return 0;
    kind = QORV_LINE, skip = 110;
  } else if (sub == 3 || sub == 4) {
    if (Kind(e) != QORV_LINE) return 0;
    kind = QORV_LINE, skip = 193;
  } else if (sub == 2) {
    if (Kind(e) != QORV_ARC || own == 130) return 0;
    kind = QORV_ARC, skip = 130;
  } else {
    return 0;
  }
  double mine[4];
  Ends(e, mine);
  Store* s = head->store;
  PenState pen{rs.elementPen[0], rs.elementPen[1], rs.elementPen[2], rs.elementPen[3]};
  // The siblings: the group's direct members.
  WalkDirectMembers(s, head, [&](QorvElemNode* m) {
    // Without this the element would match its own ends.
    if (m == node) return;
    QorvElement sib;
    QorvReadElement(m, 0, &sib, rs.h);
    if (Kind(sib) != kind || SubKind(sib) == skip) return;
    double his[4];
    Ends(sib, his);
    for (int end = 0; end < 2; ++end) {
      int t = sib.b[end ? QE_TERM2 : QE_TERM1];
      // Types 3 and 6 alone are taken over. For a line from (0, 0) to (10, 0), a sibling whose
      // second end is at (10, 0) with type 3 gives e that type and size at its second end. A later
      // match overwrites an earlier one.
      if (t != 3 && t != 6) continue;
      if (Near(his[2 * end], his[2 * end + 1], mine[0], mine[1])) TakeTerminator(e, 0, sib, end);
      else if (Near(his[2 * end], his[2 * end + 1], mine[2], mine[3])) TakeTerminator(e, 1, sib, end);
    }
    if (kind == QORV_ARC && regionOut) {
      // Mapping waits until the ends have been compared; they are then computed again for drawing.
      if (rs.p->viewportOn == 1) MapThroughViewport(rs.p, sib);
      Ends(sib, his);
      double a0 = F64(sib, QE_START), a1 = F64(sib, QE_END);
      HRGN r = nullptr;
      if (Terminates(sib.b[QE_TERM1])) {
        // A quarter turn from the radius gives the tangent: forward along a counter-clockwise arc
        // at its start, and back along it at its end.
        DrawTerminator(sib.b[QE_TERM1], 0, his[0], his[1], a0 + kPi / 2, F64(sib, QE_TSIZE1), pen, &r, rs);
        UniteRegion(regionOut, r);
      }
      if (Terminates(sib.b[QE_TERM2])) {
        DrawTerminator(sib.b[QE_TERM2], 1, his[2], his[3], a1 - kPi / 2, F64(sib, QE_TSIZE2), pen, &r, rs);
        UniteRegion(regionOut, r);
      }
    }
  });
  return 1;
}

void PaintLine(QorvRenderState& rs, QorvElemNode* node, QorvElement& e, const PenState& pen) {
  QorvDrawParam* p = rs.p;
  if (p->dashCount > 0 && IsFirstDimensionMember(rs, node)) {
    // Flushing comes first because the dash walker stores its own phase when it finishes, which
    // would overwrite the -1. The strokes still buffered also belong to the old pattern.
    FlushStroke(rs);
    p->dashPhase = -1;
  }
  if (IsDimensionAuxMember(rs, e, node)) {
    FlushStroke(rs);
    p->dashPhase = -1;
  }
  InheritTerminators(rs, node, e, nullptr);
  if (p->viewportOn == 1) MapThroughViewport(p, e);
  HRGN region = DrawLineEnds(rs, e, pen);
  DrawClippedSegment(e, rs);
  int kept = -1;
  bool keptSet = false;
  if (region) {
    // The buffered line must be drawn while the clip still holds. Its final phase is saved here,
    // before the reset, so that the next line can continue the pattern.
    FlushStroke(rs);
    kept = p->dashPhase;
    keptSet = true;
    p->dashPhase = -1;
    RestoreClip(rs);
    DeleteObject(region);
  }
  if (Terminates(e.b[QE_TERM1]) || Terminates(e.b[QE_TERM2])) {
    p->exclusionCount1 = p->exclusionCount2 = 0;
    FlushStroke(rs);
    if (!keptSet) kept = p->dashPhase;
    p->dashPhase = -1;
    // Terminators are drawn solid, and solid strokes bypass the dash walker, so the remaining dash
    // length in the stroke buffer survives them.
    SelectSolidPen(rs, 0);
    PaintLineEnds(rs, e, pen);
    SelectElementPen(rs, nullptr, pen.page, pen.colour, pen.width, pen.style);
    // Restored last, because selecting the element's pen again resets the phase when the pen
    // changes.
    p->dashPhase = kept;
  }
}

void PaintArcElement(QorvRenderState& rs, QorvElemNode* node, QorvElement& e, const PenState&) {
  QorvDrawParam* p = rs.p;
  HRGN region = nullptr;
  // Taken before the viewport mapping below, as the ends are matched in unmapped coordinates.
  InheritTerminators(rs, node, e, &region);
  bool runOn = false;
  int phase = -1;
  if (p->dashCount > 0) {
    if (IsFirstDimensionMember(rs, node)) {
      FlushStroke(rs);
      p->dashPhase = -1;
    }
    if (IsRunOnDimensionArc(rs, e, node)) {
      runOn = true;
      phase = p->dashPhase;
    }
  }
  if (region) {
    // Earlier strokes are flushed before the region is excluded, or the new clip would cut them
    // too. An arc that does not run on starts its pattern afresh.
    FlushStroke(rs);
    if (!runOn) p->dashPhase = phase = -1;
    ExcludeRegion(rs, region);
  }
  if (p->viewportOn == 1) MapThroughViewport(p, e);
  PaintCircleArc(rs, runOn ? &phase : nullptr, e);
  if (region) {
    // Same order as in PaintLine: draw under the clip, then restore it and delete the region,
    // which this function owns.
    FlushStroke(rs);
    p->dashPhase = -1;
    RestoreClip(rs);
    DeleteObject(region);
  }
  // The flush above may have cleared the phase, and selecting the pen may clear it again, so the
  // carried phase is written back after both.
  if (runOn && phase >= 0) {
    SelectElementPen(rs, nullptr, rs.elementPen[3], rs.elementPen[0], rs.elementPen[1], rs.elementPen[2]);
    p->dashPhase = phase;
  }
}

}  // namespace qorv::render
