// Paint regions: the boundary members of a group (lines, circles, arcs, ellipses and
// elliptic arcs, in one or more closed outlines) filled with one brush in one call, and the
// outlines drawn in a colour of their own when the group asks for it.
#include <cmath>
#include <cstring>
#include <vector>

#include "render/render.h"

#include "model/library.h"
#include "model/members.h"
#include "render/regionpath.h"
#include "search/chkdsp.h"

namespace qorv::render {

// The device points of the region being built, in blocks of 100 linked both ways.
struct RegionPointBlock {
  POINT points[100];
  RegionPointBlock* next;
  RegionPointBlock* prev;
};

namespace {

using qorv_rec::F64;
using qorv_rec::I16;
using qorv_rec::Kind;

constexpr double kTwoPi = 6.28318530717958647692;

bool IsBoundary(uint16_t k) {
  return k == QORV_LINE || k == QORV_CIRCLE || k == QORV_ARC || k == QORV_ELLIPSE || k == QORV_ELLARC;
}
uint16_t SubKind(const QorvElement& e) {
  uint16_t v;
  std::memcpy(&v, e.b + QE_SUBKIND, 2);
  return v;
}

void FreeChain(RegionPointBlock* b) {
  while (b) {
    RegionPointBlock* n = b->next;
    delete b;
    b = n;
  }
}

// The region under construction: the point chain (walked forward as it grows) and the
// point count of every closed outline.
struct Builder {
  explicit Builder(QorvRenderState& state) : rs(state) {}
  QorvRenderState& rs;
  RegionPointBlock* chain = nullptr;
  RegionPointBlock* tail = nullptr;
  long total = 0;
  // Starts with one empty outline, so back() is valid from the first point on; the counts add up
  // to total.
  std::vector<int> counts{0};
  bool haveEnd = false;
  BoundaryPoint end{};
  std::vector<BoundarySegment> segs;

  // The point goes through the viewport, when on, and then to device units. Point 100 has
  // remainder 0 and opens the second block. total and the current outline's count must grow
  // together, as PolyPolygon reads the points by these counts.
  void Add(double x, double y) {
    QorvDrawParam* p = rs.p;
    if (p->viewportOn == 1) ViewportTransformPoint(p->viewportTransform, &x, &y);
    if (!tail) tail = chain = new RegionPointBlock{};
    else if (total % 100 == 0) {
      tail->next = new RegionPointBlock{};
      tail->next->prev = tail;
      tail = tail->next;
    }
    tail->points[total % 100] = POINT{DevX(p, x), DevY(p, y)};
    ++total;
    ++counts.back();
  }
  void NewOutline() {
    // A mark on an outline still empty adds no second one, so only the last count can be 0.
    if (counts.back() > 0) counts.push_back(0);
    haveEnd = false;
  }
  void Emit() {
    // Both ends of a segment are added, so an outline of one line still has the two points
    // PolyPolygon asks for, and joints appear twice.
    for (const BoundarySegment& s : segs) Add(s.a.x, s.a.y), Add(s.b.x, s.b.y);
    segs.clear();
  }
};

// Whether to walk b from its end backwards: toward `to` for the first of an outline, else
// on from where the outline stands.
bool Reversed(Builder& r, const QorvElement& e, const QorvElement* next) {
  BoundaryPoint s, t;
  if (!BoundaryEnds(e, &s, &t)) return false;
  auto d = [](const BoundaryPoint& a, const BoundaryPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); };
  // The end nearer to where the outline stands is walked first: at (10, 0) a line from (20, 0) to
  // (10, 0) is reversed.
  if (r.haveEnd) return d(t, r.end) < d(s, r.end);
  BoundaryPoint ns, nt;
  if (!next || !BoundaryEnds(*next, &ns, &nt)) return false;
  // The first element is turned when its start lies nearer to the next element than its end, so
  // that it leads there.
  return std::fmin(d(s, ns), d(s, nt)) < std::fmin(d(t, ns), d(t, nt));
}

void AddElement(Builder& r, const QorvElement& e, const QorvElement* next) {
  const int reverse = Reversed(r, e, next) ? 1 : 0;
  switch (Kind(e)) {
    case QORV_LINE: {
      BoundaryPoint s{F64(e, QE_X1), F64(e, QE_Y1), 0}, t{F64(e, QE_X2), F64(e, QE_Y2), 0};
      if (reverse) std::swap(s, t);
      r.segs.push_back({s, t});
      r.end = t;
      break;
    }
    case QORV_CIRCLE:
      ArcToSegments(F64(e, QE_X1), F64(e, QE_Y1), F64(e, QE_RADIUS), 0, kTwoPi, 0, r.rs, r.segs);
      r.Emit();
      return;  // a whole circle leaves the outline where it was
    case QORV_ARC:
      ArcToSegments(F64(e, QE_X1), F64(e, QE_Y1), F64(e, QE_RADIUS), F64(e, QE_START), F64(e, QE_END), reverse,
                    r.rs, r.segs);
      break;
    case QORV_ELLIPSE:
      EllipseArcToSegments(e, 0, kTwoPi, 0, r.rs, r.segs);
      r.Emit();
      return;
    case QORV_ELLARC:
      EllipseArcToSegments(e, F64(e, QE_ELL_START), F64(e, QE_ELL_END), reverse, r.rs, r.segs);
      break;
    default: return;
  }
  // Has to come before Emit, which empties segs: the last segment's far end is where the next
  // element is measured from.
  if (!r.segs.empty()) {
    r.end = r.segs.back().b;
    r.haveEnd = true;
  }
  r.Emit();
}

// The boundary members of a group in walk order with the outline starts; nested groups of
// kind 21 are collected into the same outlines, those of kinds 22 and 70 add nothing.
struct Member {
  QorvElement e;
  bool newOutline;
};

void CollectMembers(QorvRenderState& rs, QorvElemNode* head, std::vector<Member>& out) {
  WalkMembers(head->store, head, [&](QorvElemNode* m) {
    uint16_t k = KindOf(m);
    if (k == QORV_GROUP22 || k == QORV_DRAWGROUP) return MemberWalk::Over;
    if (!IsBoundary(k)) return MemberWalk::Into;
    Member x;
    QorvReadElement(m, 0, &x.e, rs.h);
    x.newOutline = SubKind(x.e) == 104;
    out.push_back(x);
    return MemberWalk::Into;
  });
}

}  // namespace

// Follows the member links from an element to the next boundary member and copies it out.
QorvElemNode* FindNextBoundaryElement(QorvElement* out, QorvRenderState& rs, QorvElemNode* from) {
  // The search starts behind from itself; a null from or the end of the chain gives null and
  // leaves out untouched.
  Store* s = from ? from->store : nullptr;
  for (QorvElemNode* m = s ? s->Node(from->member) : nullptr; m; m = s->Node(m->member))
    if (IsBoundary(KindOf(m))) {
      QorvReadElement(m, 0, out, rs.h);
      return m;
    }
  return nullptr;
}

// The colour is set in a copy that goes to DispatchElement without a node, so the stored member
// keeps its own.
void DrawRegionOutline(QorvRenderState& rs, PenState* pen, QorvElemNode* group, int colour) {
  WalkMembers(group->store, group, [&](QorvElemNode* m) {
    uint16_t k = KindOf(m);
    if (k == QORV_GROUP22 || k == QORV_DRAWGROUP) return MemberWalk::Over;
    if (!IsBoundary(k)) return MemberWalk::Into;
    QorvElement e;
    QorvReadElement(m, 0, &e, rs.h);
    qorv_rec::SetI16(e, QE_COLOR, (int16_t)colour);
    DispatchElement(rs, pen, nullptr, &e);
    return MemberWalk::Into;
  });
}

// Collects the members, joins them into outlines in Builder, fills them with one PolyPolygon call
// and draws the coloured outlines last, over the fill. Without a DC the fill is left out.
void PaintRegion(QorvElemNode* group, QorvRenderState& rs, PenState* pen) {
  QorvDrawParam* p = rs.p;
  FlushStroke(rs);
  p->dashPhase = -1;
  std::vector<Member> members;
  CollectMembers(rs, group, members);
  if (members.empty()) return;
  const QorvElement& g = group->rec;
  const int page = qorv_rec::Page(g);
  COLORREF fill;
  int outline = 0;
  // An override decides the fill and leaves the group's own outline off. Otherwise a nonzero tag
  // 212 is the fill colour itself, a 0 there means the group's colour number is looked up, and tag
  // 213 is the outline's colour number.
  if (p->colourOverride) {
    fill = LookupFillColour(rs, page, p->overrideColour);
  } else {
    int tag = QorvGetTag(group, 212);
    fill = tag ? (COLORREF)tag : LookupFillColour(rs, page, I16(g, QE_COLOR));
    outline = QorvGetTag(group, 213);
  }

  Builder b(rs);
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].newOutline) b.NewOutline();
    AddElement(b, members[i].e, i + 1 < members.size() ? &members[i + 1].e : nullptr);
  }
  // A zero count left at the end, as when the last outline got no points, must not reach
  // PolyPolygon.
  if (b.counts.back() == 0) b.counts.pop_back();
  p->pointChain = Register(b.chain);

  if (b.total > 0 && rs.dc) {
    HDC dc = rs.dc;
    const uint16_t sub = SubKind(g);
    // ALTERNATE leaves an outline lying inside another unfilled, as a hole; WINDING decides by the
    // direction the outlines run.
    SetPolyFillMode(dc, (sub == 101 || sub == 103) ? WINDING : ALTERNATE);
    // MERGEPEN ORs the fill into the drawing. Black would change nothing that way, so it is
    // copied.
    SetROP2(dc, (sub == 102 || sub == 103) && fill != 0 ? R2_MERGEPEN : R2_COPYPEN);
    HRGN rect = CreateRectRgn(DevX(p, p->viewTopLeft[0]), DevY(p, p->viewTopLeft[1]), DevX(p, p->viewBottomRight[0]),
                              DevY(p, p->viewBottomRight[1]));
    if (rs.clip) CombineRgn(rect, rect, rs.clip, RGN_AND);
    SelectClipRgn(dc, rect);
    HPEN made = Lib().paintType ? CreatePen(PS_SOLID, 0, fill) : nullptr;
    HGDIOBJ oldPen = SelectObject(dc, made ? (HGDIOBJ)made : GetStockObject(NULL_PEN));
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    std::vector<POINT> all((size_t)b.total);
    long i = 0;
    // PolyPolygon wants one array, so the blocks are joined: 250 points are 100, 100 and 50, and
    // the test of i stops within the last block.
    for (RegionPointBlock* blk = b.chain; blk && i < b.total; blk = blk->next)
      for (int k = 0; k < 100 && i < b.total; ++k) all[(size_t)i++] = blk->points[k];
    PolyPolygon(dc, all.data(), b.counts.data(), (int)b.counts.size());
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SelectObject(dc, oldPen);
    if (made) DeleteObject(made);
    SelectClipRgn(dc, rs.clip);
    DeleteObject(rect);
    FlushStroke(rs);
    p->dashPhase = -1;
    SetROP2(dc, R2_COPYPEN);
  }

  if (outline > 0) DrawRegionOutline(rs, pen, group, outline);
  // Nested groups of kind 21 with a tag 213 of their own get their outline after the group's, on
  // top of it, even under a colour override.
  WalkMembers(group->store, group, [&](QorvElemNode* m) {
    if (KindOf(m) == QORV_GROUP) {
      int own = QorvGetTag(m, 213);
      if (own > 0) DrawRegionOutline(rs, pen, m, own);
    }
  });
  Drop(p->pointChain);
  p->pointChain = 0;
  FreeChain(b.chain);
}

// Subkinds 100 to 103 are painted as one region, other groups member by member. One member failing
// the page, layer or display test keeps the whole region from being painted.
void DrawPaintGroup(QorvRenderState& rs, PenState* pen, QorvElemNode* group) {
  QorvDrawParam* p = rs.p;
  const uint16_t sub = SubKind(group->rec);
  if (sub >= 100 && sub <= 103) {
    const int viewMode = p->viewportOn == 0 && p->viewFlag > 0 ? 1 : 0;
    bool pass = true;
    WalkMembers(group->store, group, [&](QorvElemNode* m) {
      if (KindOf(m) < QORV_LINE || KindOf(m) > QORV_ELLARC) return MemberWalk::Into;
      const QorvElement& e = m->rec;
      const int32_t page = qorv_rec::Page(e);
      uint16_t layer;
      std::memcpy(&layer, e.b + QE_LAYER, 2);
      // forceDraw skips the display test but not the page and layer filters.
      if ((p->pageFilterOn && page != p->pageFilter) || (p->layerFilterOn && layer != p->layerFilter) ||
          (!p->forceDraw && !ChkDspElement(rs.h, rs.own, (uint32_t)page, layer, e.b[QE_PAGEMODE], viewMode)))
        pass = false;
      return pass ? MemberWalk::Into : MemberWalk::Stop;
    });
    if (pass) PaintRegion(group, rs, pen);
    return;
  }
  WalkMembers(group->store, group, [&](QorvElemNode* m) {
    if (KindOf(m) >= QORV_LINE && KindOf(m) <= QORV_ELLARC) DispatchElement(rs, pen, m, nullptr);
  });
}

}  // namespace qorv::render
