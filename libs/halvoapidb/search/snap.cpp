// Point searches (snaps): end points, middle points, intersections, centres and nearest
// points of the elements near a click.
#include <cmath>
#include <vector>

#include "geom/kernel.h"
#include "model/text.h"
#include "search/classify.h"
#include "search/state.h"
#include "render/viewindex.h"
#include "model/boundary.h"

namespace qorv {
namespace {

using qorv_rec::F64;
using qorv_rec::I16;
using qorv_rec::Kind;

// Each exported search builds a Snap through Begin, runs it over the drawing, and lets Finish
// return 1 with the found point or 0 with the click itself. Walk hands elements to SnapElement,
// which filters them, opens groups and figure references, and passes plain shapes to SnapShape.
// The first hit ends the walk, so list order and not distance decides between elements.
// Intersections go through SnapCrossing instead, which collects candidates and keeps the crossing
// closest to the click. Begin has to run first, because it sets the current drawing, page mode and
// filter that FindableNow relies on.
constexpr double kPi = 3.14159265358979323846;
// Length of the helper segments built around a centre or the click; a shape farther than this from
// their start is not reached.
constexpr double kFar = 99999.9;

// The modes are compared one at a time and never combined as a mask.
enum : int { kEnds = 1, kMiddle = 2, kCross = 4, kCentre = 8, kNearest = 16 };

// One snap call: the mode, the square around the click and the point found.
struct Snap {
  int mode;
  QorvRect square;
  double cx, cy, cz;  // the click
  // Meaningful only after Take has returned true; on a miss Finish ignores it.
  QorvPoint found{};
  // Stores without testing the square, for callers that have already decided that the element
  // qualifies. The constant true lets it close an && chain.
  bool Take(double x, double y, double z) {
    found.x = x, found.y = y;
    QorvSetPointZ(found, z);
    return true;
  }
  // A candidate outside leaves found untouched, so callers can chain candidates with || and the
  // first one inside wins.
  bool TakeIfIn(double x, double y, double z) { return PointStrictlyInWindow(x, y, square) && Take(x, y, z); }
};

QorvPoint Pt(double x, double y) {
  QorvPoint p{};
  p.x = x, p.y = y;
  return p;
}

// tyutenMd picks the rule. With 1 the middle itself must lie in the square; otherwise it is enough
// that the element touches it. For a line from (0,0) to (100,0) clicked at (10,0) with d = 2, the
// first rule finds nothing and the second takes (50,0).
bool MiddleQualifies(Snap& sn, double x, double y, bool touches) {
  if (Lib().tyutenMd == 1) return sn.TakeIfIn(x, y, sn.cz);
  return touches && sn.Take(x, y, sn.cz);
}

// The segment from the centre towards the click's square centre, far beyond the shape.
void TowardClick(const Snap& sn, double cx, double cy, QorvPoint& a, QorvPoint& b) {
  double dir = SafeAtan2(sn.cy - cy, sn.cx - cx);
  a = Pt(cx, cy);
  b = Pt(cx + kFar * std::cos(dir), cy + kFar * std::sin(dir));
}

bool SnapLine(Snap& sn, const QorvElement& e) {
  double x1 = F64(e, QE_X1), y1 = F64(e, QE_Y1), x2 = F64(e, QE_X2), y2 = F64(e, QE_Y2);
  QorvPoint p = Pt(x1, y1), q = Pt(x2, y2);
  int r = WindowOutside;
  switch (sn.mode) {
    // End points carry the line's own z values; the middle and nearest points below take the
    // click's z instead.
    case kEnds: return sn.TakeIfIn(x1, y1, F64(e, QE_Z1)) || sn.TakeIfIn(x2, y2, F64(e, QE_Z2));
    case kMiddle: return MiddleQualifies(sn, (x1 + x2) / 2, (y1 + y2) / 2, ClassifySegment(p, q, sn.square, &r));
    case kNearest: {
      if (!ClassifySegment(p, q, sn.square, &r)) return false;
      // Drops a perpendicular from the click: u and v lie far out on both sides of it along the
      // line's normal, and their segment is crossed with the line. For the line (0,0)-(10,0) and
      // click (4,1), a is 0, u and v share x = 4, and the crossing is (4,0).
      double a = SafeAtan2(y2 - y1, x2 - x1);
      QorvPoint u = Pt(sn.cx + kFar * std::cos(a + kPi / 2), sn.cy + kFar * std::sin(a + kPi / 2));
      QorvPoint v = Pt(sn.cx + kFar * std::cos(a - kPi / 2), sn.cy + kFar * std::sin(a - kPi / 2));
      QorvPoint o{};
      if (!CrossLines(u, v, p, q, o)) return false;
      return sn.Take(o.x, o.y, sn.cz);
    }
    default: return false;
  }
}

// The circle's nearest point lies on the ray from its centre through the click. Checking each
// crossing against that ray rejects the opposite side: with centre (0,0), radius 5 and click (8,0)
// it takes (5,0) and not (-5,0).
bool NearestOnCircle(Snap& sn, double cx, double cy, double r) {
  QorvPoint a, b, o1{}, o2{};
  TowardClick(sn, cx, cy, a, b);
  int n = CrossSegmentCircle(o1, o2, a, b, Pt(cx, cy), r);
  for (int i = 0; i < n; ++i) {
    const QorvPoint& o = i == 0 ? o1 : o2;
    if (IsPointOnSegment(o, a, b)) return sn.Take(o.x, o.y, sn.cz);
  }
  return false;
}

bool SnapCircle(Snap& sn, const QorvElement& e) {
  double cx = F64(e, QE_X1), cy = F64(e, QE_Y1), cz = F64(e, QE_Z1), r = F64(e, QE_RADIUS);
  int res = WindowOutside;
  switch (sn.mode) {
    case kEnds:
      // The centre is tried before the four quadrant points, so it wins when the square is large
      // enough to hold several of them. Only the centre has the element's z.
      return sn.TakeIfIn(cx, cy, cz) || sn.TakeIfIn(cx + r, cy, sn.cz) || sn.TakeIfIn(cx - r, cy, sn.cz) ||
             sn.TakeIfIn(cx, cy + r, sn.cz) || sn.TakeIfIn(cx, cy - r, sn.cz);
    // The outline has to pass the classification, but the centre itself may lie far outside the
    // square.
    case kCentre: return ClassifyCircle(e, sn.square, &res) && sn.Take(cx, cy, cz);
    case kNearest: return ClassifyCircle(e, sn.square, &res) && NearestOnCircle(sn, cx, cy, r);
    default: return false;
  }
}

bool SnapArc(Snap& sn, const QorvElement& e) {
  double cx = F64(e, QE_X1), cy = F64(e, QE_Y1), cz = F64(e, QE_Z1), r = F64(e, QE_RADIUS);
  double s = F64(e, QE_START), t = F64(e, QE_END);
  int res = WindowOutside;
  switch (sn.mode) {
    case kEnds: {
      if (sn.TakeIfIn(cx, cy, cz)) return true;
      // Each row is an angle and the point at that angle; a quadrant point counts only where the
      // arc actually covers its angle.
      const double quad[4][3] = {{0, cx + r, cy}, {kPi, cx - r, cy}, {kPi / 2, cx, cy + r}, {3 * kPi / 2, cx, cy - r}};
      for (const auto& k : quad)
        if (ArcCoversAngle(e, k[0]) && sn.TakeIfIn(k[1], k[2], sn.cz)) return true;
      return sn.TakeIfIn(cx + r * std::cos(s), cy + r * std::sin(s), cz) ||
             sn.TakeIfIn(cx + r * std::cos(t), cy + r * std::sin(t), cz);
    }
    case kMiddle: {
      // Direction 1 runs the other way round, so swapping the ends makes s to t a sweep of growing
      // angles in both cases.
      if (I16(e, QE_DIR) == 1) std::swap(s, t);
      // Without the full turn the mean would fall on the opposite side of the circle. From 270 to
      // 90 degrees, t becomes 450 and the middle 360, not 180.
      if (t < s) t += 2 * kPi;
      double m = (s + t) / 2;
      int pass = ClassifyArc(e, sn.square, &res);
      if (!pass) return false;
      // The arc has already passed the classification, so touches is simply true. Unlike a line,
      // an arc must pass it under both tyutenMd rules.
      return MiddleQualifies(sn, cx + r * std::cos(m), cy + r * std::sin(m), true);
    }
    case kCentre: return ClassifyArc(e, sn.square, &res) && sn.Take(cx, cy, cz);
    case kNearest: return ClassifyArc(e, sn.square, &res) && NearestOnCircle(sn, cx, cy, r);
    default: return false;
  }
}

bool SnapText(Snap& sn, QorvDbHandle* h, const QorvElement& e) {
  if (sn.mode != kEnds) return false;
  QorvPoint c[4];
  TextFrameCorners(h, e, c);
  // One z serves all the text's points, since TextFrameCorners gives the four corners the same
  // value.
  double z = QorvPointZ(c[0]);
  for (const QorvPoint& p : c)
    if (sn.TakeIfIn(p.x, p.y, z)) return true;
  const char* text = nullptr;
  // With no store or no text found, the shift is worked out for an empty string.
  if (Store* st = StoreOf(h)) text = (const char*)st->Address(qorv_rec::U32(e, QE_TEXT_REF));
  Size2 sh = TextAlignShift(TextContext(e, text ? text : ""), 5);
  double a = F64(e, QE_TEXT_ANGLE), bx = F64(e, QE_TEXT_X), by = F64(e, QE_TEXT_Y);
  // Turns the alignment shift by the text angle and subtracts it from the base point. At 90
  // degrees a shift of (4,2) turns into (-2,4), so the point is (bx + 2, by - 4).
  double mx = bx - (sh.x * std::cos(a) - sh.y * std::sin(a)), my = by - (sh.x * std::sin(a) + sh.y * std::cos(a));
  return sn.TakeIfIn(mx, my, z) || sn.TakeIfIn(bx, by, z);
}

// phi is the direction of the first axis, a its half length and b the half length of the axis at
// right angles to it.
struct EllipseAxes {
  double cx, cy, phi, a, b;
};

// The record holds the axis end as an absolute point, so the centre is subtracted first. Centre
// (1,1), axis end (4,5) and ratio 0.5 give a = 5 and b = 2.5.
EllipseAxes AxesOf(const QorvElement& e) {
  double cx = F64(e, QE_X1), cy = F64(e, QE_Y1), ux = F64(e, QE_X2) - cx, uy = F64(e, QE_Y2) - cy;
  double a = std::hypot(ux, uy);
  return {cx, cy, SafeAtan2(uy, ux), a, a * F64(e, QE_ELL_RATIO)};
}

// Uses the same construction as for a circle: the point taken is where the ray from the centre
// towards the click meets the ellipse.
bool NearestOnEllipse(Snap& sn, const QorvElement& e, const EllipseAxes& x) {
  QorvPoint a, b, o1{}, o2{};
  TowardClick(sn, x.cx, x.cy, a, b);
  int n = CrossSegmentEllipse(o1, o2, a, b, Pt(x.cx, x.cy), Pt(F64(e, QE_X2), F64(e, QE_Y2)), F64(e, QE_ELL_RATIO));
  for (int i = 0; i < n; ++i) {
    const QorvPoint& o = i == 0 ? o1 : o2;
    if (IsPointOnSegment(o, a, b)) return sn.Take(o.x, o.y, sn.cz);
  }
  return false;
}

bool SnapEllipse(Snap& sn, const QorvElement& e) {
  EllipseAxes x = AxesOf(e);
  double c = std::cos(x.phi), s = std::sin(x.phi), z = F64(e, QE_Z1);
  int res = WindowOutside;
  switch (sn.mode) {
    case kEnds:
      if (Kind(e) == QORV_ELLIPSE)  // the axis ends are the ellipse's quadrant points
        return sn.TakeIfIn(x.cx + x.a * c, x.cy + x.a * s, sn.cz) ||
               sn.TakeIfIn(x.cx - x.a * c, x.cy - x.a * s, sn.cz) ||
               sn.TakeIfIn(x.cx - x.b * s, x.cy + x.b * c, sn.cz) ||
               sn.TakeIfIn(x.cx + x.b * s, x.cy - x.b * c, sn.cz);
      for (int off : {QE_ELL_START, QE_ELL_END}) {
        // The stored angle is not the ellipse's parameter unless both axes are equal, so it is
        // converted before cos and sin are scaled by a and b.
        double t = EllipseParameter(F64(e, off), x.phi, x.a, x.b, 100, 0.001);
        double px = x.a * std::cos(t), py = x.b * std::sin(t);
        // Turns the point from the axis frame by phi and moves it to the centre. With phi at 90
        // degrees, a = 5 and t = 0, (5,0) becomes (cx, cy + 5).
        if (sn.TakeIfIn(x.cx + c * px - s * py, x.cy + s * px + c * py, z)) return true;
      }
      return false;
    case kCentre: return ClassifyEllipse(e, sn.square, &res) && sn.Take(x.cx, x.cy, z);
    case kNearest: return ClassifyEllipse(e, sn.square, &res) && NearestOnEllipse(sn, e, x);
    default: return false;
  }
}

bool SnapShape(Snap& sn, QorvDbHandle* h, const QorvElement& e) {
  switch (Kind(e)) {
    case QORV_LINE: return SnapLine(sn, e);
    case QORV_POINT: return sn.mode == kEnds && sn.TakeIfIn(F64(e, QE_X1), F64(e, QE_Y1), F64(e, QE_Z1));
    case QORV_CIRCLE: return SnapCircle(sn, e);
    case QORV_ARC: return SnapArc(sn, e);
    case QORV_TEXT: return SnapText(sn, h, e);
    case QORV_ELLIPSE: case QORV_ELLARC: return SnapEllipse(sn, e);
    default: return false;
  }
}

// A figure reference's members placed by the reference, snapped as plain elements.
bool SnapFigureRef(Snap& sn, QorvDbHandle* h, QorvElemNode* n, const QorvElement& e) {
  // Visits also lets references through in centre mode, but they end here without a point.
  if (sn.mode != kEnds && sn.mode != kMiddle) return false;
  Store* s = StoreOf(h);
  QorvElemNode* def = QorvGetFgroupHeaderIdx(n, h);
  if (!s || !def) return false;
  double bx = F64(def->rec, 11), by = F64(def->rec, 19);
  bool hit = false;
  WalkDirectMembers(s, def, [&](QorvElemNode* m) {
    // Works on a copy, because the definition's record is shared by all references to the figure.
    QorvElement rec = m->rec;
    PlaceFigureMember(F64(e, QE_FIG_ANGLE), F64(e, QE_FIG_SCALE), F64(e, QE_FIG_X), F64(e, QE_FIG_Y), bx, by, rec);
    // Members go to SnapShape directly, so they are not filtered, and a group or reference among
    // them gives no point. hit is overwritten for each member, so the walk has to stop at the
    // first success or a later miss would erase it.
    hit = SnapShape(sn, h, rec);
    return !hit;
  });
  return hit;
}

bool SnapElement(Snap& sn, QorvDbHandle* h, QorvElemNode* n) {
  SearchState& S = Search();
  QorvElement rec;
  ReadOut(h, n, &rec);
  uint16_t kind = Kind(rec);
  // Group heads are not tested themselves; each member goes through this test in the recursive
  // call.
  if (((kind >= 1 && kind <= 7) || kind == QORV_FIGREF) && !S.filterOff && !FindableNow(rec)) return false;
  if (kind >= 1 && kind <= 7) return SnapShape(sn, h, rec);
  if (kind == QORV_FIGREF) return SnapFigureRef(sn, h, n, rec);
  if (!IsGroupKind(kind)) return false;
  Store* s = StoreOf(h);
  bool hit = false;
  if (s)
    ForEachMember(s, n, [&](QorvElemNode* x) {
      // ForEachMember already descends into nested groups, so their heads are skipped here. It has
      // no early end, hence the !hit test that keeps the first result.
      if (!hit && !IsGroupKind(KindOf(x))) hit = SnapElement(sn, h, x);
    });
  return hit;
}

// Sorts out kinds that cannot answer the mode before their record is read. Nearest mode admits
// neither group heads nor figure references, so their members are not opened from here.
bool Visits(int mode, uint16_t kind) {
  switch (mode) {
    case kMiddle: return kind != QORV_POINT && kind != QORV_CIRCLE && kind != QORV_ELLIPSE;
    case kNearest: return kind == 1 || kind == 3 || kind == 4 || kind == 6 || kind == 7;
    case kCentre: return (kind >= 3 && kind <= 7 && kind != QORV_TEXT) || IsGroupKind(kind) || kind == QORV_FIGREF;
    default: return true;
  }
}

// Every element of the drawing in list order, or every marked element and marked member.
bool Walk(Snap& sn, QorvDbHandle* h, QorvMark* mark) {
  Store* s = StoreOf(h);
  if (!s) return false;
  if (mark) {
    // A mark made on another drawing gives a miss.
    if (mark->handle != h) return false;
    for (QorvElemNode* e = QorvGetExtNextMark(nullptr, mark); e; e = QorvGetExtNextMark(e, mark))
      if (Visits(sn.mode, KindOf(e)) && SnapElement(sn, h, e)) return true;
    return false;
  }
  // Every point an element snaps to lies in its extent, and it snaps only to points in the
  // square or when it meets the square: the walk visits the elements the view index finds
  // there (and those it does not place), in list order.
  std::vector<QorvElemNode*> near;
  const QorvRect& w = sn.square;
  // The index is asked only for a well-ordered square. A negative d turns the corners round and,
  // like a failed index lookup, leads to the full list walk below.
  if (w.x1 <= w.x2 && w.y2 <= w.y1 && render::ElementsMeeting(h, w, near)) {
    for (QorvElemNode* e : near)
      if (Visits(sn.mode, KindOf(e)) && SnapElement(sn, h, e)) return true;
    return false;
  }
  // No sound list is longer than the number of nodes in use, so this bound ends the walk even if
  // the links form a loop.
  size_t guard = s->nodes.Used();
  for (QorvElemNode* e = s->Node(h->firstElem); e && guard; e = s->Node(e->next), --guard)
    if (Visits(sn.mode, KindOf(e)) && SnapElement(sn, h, e)) return true;
  return false;
}

Snap Begin(int mode, const QorvPoint* click, double d, const QorvDrawParam* view, QorvDbHandle** h) {
  // y1 is the upper edge: a click at (10,20) with d = 3 gives x 7 to 13, y1 = 23 and y2 = 17.
  Snap sn{mode, QorvRect{click->x - d, click->y + d, click->x + d, click->y - d}, click->x, click->y,
          QorvPointZ(*click)};
  SearchState& S = Search();
  // Without a view the page mode of the previous search stays in force.
  if (view) S.viewPageMode = (int32_t)view->viewPageMode;
  *h = ViewDrawing(view);
  UseDrawing(*h);
  // Turns the page and layer test back on even if an earlier walk of a second drawing ended in an
  // exception.
  S.filterOff = false;
  return sn;
}

int Finish(bool hit, const Snap& sn, const QorvPoint* click, QorvPoint* result) {
  if (result) *result = hit ? sn.found : *click;
  return hit ? 1 : 0;
}

// The intersections of two marked elements (arcs as circles, elliptic arcs as ellipses).
int Crossings(const QorvElement& s, const QorvElement& t, QorvPoint out[4]) {
  auto isLine = [](uint16_t k) { return k == QORV_LINE; };
  auto isCircle = [](uint16_t k) { return k == QORV_CIRCLE || k == QORV_ARC; };
  auto p1 = [](const QorvElement& e) { return Pt(F64(e, QE_X1), F64(e, QE_Y1)); };
  auto p2 = [](const QorvElement& e) { return Pt(F64(e, QE_X2), F64(e, QE_Y2)); };
  const QorvElement* a = &s;
  const QorvElement* b = &t;
  uint16_t ka = Kind(*a), kb = Kind(*b);
  // Order the pair line, circle, ellipse: the kernel's crossings are symmetric.
  auto rank = [&](uint16_t k) { return isLine(k) ? 0 : isCircle(k) ? 1 : 2; };
  // After the swap the lower rank is always first, so only the keys 0, 1, 2, 4, 5 and 8 occur. An
  // ellipse with a line becomes line, ellipse: 0 * 3 + 2 = 2.
  if (rank(ka) > rank(kb)) std::swap(a, b), std::swap(ka, kb);
  switch (rank(ka) * 3 + rank(kb)) {
    case 0: return CrossLines(p1(*a), p2(*a), p1(*b), p2(*b), out[0]);
    case 1: return CrossSegmentCircle(out[0], out[1], p1(*a), p2(*a), p1(*b), F64(*b, QE_RADIUS));
    case 2: return CrossSegmentEllipse(out[0], out[1], p1(*a), p2(*a), p1(*b), p2(*b), F64(*b, QE_ELL_RATIO));
    case 4: return CrossCircles(out[0], out[1], p1(*a), F64(*a, QE_RADIUS), p1(*b), F64(*b, QE_RADIUS));
    case 5: return CrossCircleEllipse(out, p1(*a), F64(*a, QE_RADIUS), p1(*b), p2(*b), F64(*b, QE_ELL_RATIO));
    case 8: return CrossEllipses(out, p1(*a), p2(*a), F64(*a, QE_ELL_RATIO), p1(*b), p2(*b), F64(*b, QE_ELL_RATIO));
    default: return 0;
  }
}

// Has to be checked before Crossings, which treats every kind that is not a line, circle or arc as
// an ellipse.
bool CrossKind(uint16_t k) { return k == 1 || k == 3 || k == 4 || k == 6 || k == 7; }

bool SnapCrossing(Snap& sn, QorvDbHandle* h, QorvMark* mark, double d) {
  QorvMark* own = nullptr;
  if (!mark) {
    // A copy, because WindowSelection normalises the rectangle it is given.
    QorvRect w = sn.square;
    own = WindowSelection(&w, h, nullptr);
    if (!own) return false;
    mark = own;
  }
  bool found = false;
  if (mark->handle == h) {
    // The candidates once, in mark order, each with its record.
    std::vector<QorvElement> recs;
    // A negative count cast to size_t would request an enormous reserve.
    recs.reserve((size_t)(mark->count > 0 ? mark->count : 0));
    QorvElement rec;
    for (QorvElemNode* e = QorvGetExtNextMark(nullptr, mark); e; e = QorvGetExtNextMark(e, mark)) {
      if (!CrossKind(KindOf(e))) continue;
      ReadOut(h, e, &rec);
      if (FindableNow(rec)) recs.push_back(rec);
    }
    // The squared distance from the click to a corner of the square, so crossings are accepted
    // within the circle around it: d = 3 gives 18, a reach of about 4.24.
    const double limit = 2 * d * d;
    double best = -1;
    QorvPoint out[4];
    for (size_t i = 0; i < recs.size(); ++i) {
      // Starting at i + 1 takes each pair once and never crosses an element with itself.
      for (size_t j = i + 1; j < recs.size(); ++j) {
        int n = Crossings(recs[i], recs[j], out);
        for (int k = 0; k < n && k < 4; ++k) {
          double dx = out[k].x - sn.cx, dy = out[k].y - sn.cy, q = dx * dx + dy * dy;
          // best is compared only once something is found, so its starting value does not matter.
          // On equal distances the earlier pair stays.
          if (q <= limit && (!found || q < best)) {
            found = sn.Take(out[k].x, out[k].y, sn.cz);
            best = q;
          }
        }
      }
    }
  }
  // Only the selection made here is destroyed; a mark passed in still belongs to the caller.
  if (own) QorvDestroyMark(own);
  return found;
}

}  // namespace
}  // namespace qorv

using namespace qorv;

extern "C" int QorvSerchPoint(const QorvPoint* click, QorvPoint* result, double d, int32_t, QorvDbHandle* second,
                              QorvDrawParam* view, QorvMark* mark) try {
  if (!click) return 0;
  PageDetForced forced;
  QorvDbHandle* h;
  Snap sn = Begin(kEnds, click, d, view, &h);
  bool hit = h && Walk(sn, h, mark);
  if (!hit && second) {
    // Written before the second walk, so result holds the click even if that walk throws.
    if (result) *result = *click;
    UseDrawing(second);
    Search().filterOff = true;
    // The second drawing is walked whole, since the mark belongs to the first one.
    hit = Walk(sn, second, nullptr);
    Search().filterOff = false;
    UseDrawing(h);
  }
  return Finish(hit, sn, click, result);
} QORV_EXPORT_FAILS

extern "C" int QorvSerchPoint2(const QorvPoint* click, QorvPoint* result, double d, QorvDrawParam* view, int sw,
                               QorvMark* mark) try {
  if (!click) return 0;
  // Stays set in the library state after the call; MiddleQualifies reads it during the walk.
  Lib().tyutenMd = sw;
  PageDetForced forced;
  QorvDbHandle* h;
  Snap sn = Begin(kMiddle, click, d, view, &h);
  return Finish(h && Walk(sn, h, mark), sn, click, result);
} QORV_EXPORT_FAILS

extern "C" int QorvSerchPoint3(const QorvPoint* click, QorvPoint* result, double d, QorvDrawParam* view,
                               QorvMark* mark) try {
  if (!click) return 0;
  PageDetForced forced;
  QorvDbHandle* h;
  Snap sn = Begin(kCross, click, d, view, &h);
  return Finish(h && SnapCrossing(sn, h, mark, d), sn, click, result);
} QORV_EXPORT_FAILS

extern "C" int QorvSerchPoint2_2(const QorvPoint* click, QorvPoint* result, double d, QorvDrawParam* view, int32_t) try {
  if (!click) return 0;
  PageDetForced forced;
  QorvDbHandle* h;
  Snap sn = Begin(kCentre, click, d, view, &h);
  return Finish(h && Walk(sn, h, nullptr), sn, click, result);
} QORV_EXPORT_FAILS

extern "C" int QorvSerchPoint4(const QorvPoint* click, QorvPoint* result, double d, QorvDrawParam* view,
                               QorvMark* mark) try {
  if (!click) return 0;
  PageDetForced forced;
  QorvDbHandle* h;
  Snap sn = Begin(kNearest, click, d, view, &h);
  return Finish(h && Walk(sn, h, mark), sn, click, result);
} QORV_EXPORT_FAILS

QORV_HV(QorvSerchPoint)
QORV_HV(QorvSerchPoint2)
QORV_HV(QorvSerchPoint3)
QORV_HV(QorvSerchPoint2_2)
QORV_HV(QorvSerchPoint4)
