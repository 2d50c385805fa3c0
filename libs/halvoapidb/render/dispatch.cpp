// Which elements are shown, in which colour and pen, and in which order: lower heights
// first, elements of one height in the order of the drawing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/library.h"
#include "model/members.h"
#include "plat/window.h"
#include "render/render.h"
#include "render/viewindex.h"
#include "search/chkdsp.h"

namespace qorv::render {
namespace {

using qorv_rec::F64;
using qorv_rec::I16;
using qorv_rec::Kind;


uint16_t U16At(const QorvElement& e, int off) {
  uint16_t v;
  std::memcpy(&v, e.b + off, 2);
  return v;
}

// One element to paint in height order.
struct Entry {
  double h;
  QorvElemNode* node;
};

// The height a paint-region head is ordered by: that of its first member of kind 1 to 7.
// Heights are not moved by the page transforms: the node's own record serves.
bool RegionHeadHeight(QorvElemNode* head, double* h) {
  bool found = false;
  WalkMembers(head->store, head, [&](QorvElemNode* m) {
    uint16_t k = KindOf(m);
    if (k < QORV_LINE || k > QORV_ELLARC) return MemberWalk::Into;
    found = ElementHeight(m->rec, h);
    return MemberWalk::Stop;
  });
  return found;
}

// Examines one element of the set for the height order: f(height, node) for it, or for
// its members when it is a group.
template <class F>
void ExamineEach(QorvElemNode* n, F&& f) {
  const QorvElement& rec = n->rec;
  uint16_t kind = Kind(rec);
  if (IsGroupKind(kind)) {
    uint16_t sub = U16At(rec, QE_SUBKIND);
    double h;
    if (sub >= 100 && sub <= 103 && RegionHeadHeight(n, &h)) f(h, n);
    WalkMembers(n->store, n, [&](QorvElemNode* m) {
      const QorvElement& mr = m->rec;
      double mh;
      if (IsGroupKind(Kind(mr))) {
        // A nested head: a paint region is ordered itself; its members follow.
        uint16_t msub = U16At(mr, QE_SUBKIND);
        if (msub >= 100 && msub <= 103 && RegionHeadHeight(m, &mh)) f(mh, m);
        return;
      }
      if (Kind(mr) == QORV_CPICTURE) f(0.0, m);
      else if (ElementHeight(mr, &mh)) f(mh, m);
    });
    return;
  }
  double h;
  if (kind == QORV_CPICTURE) f(0.0, n);
  else if (ElementHeight(rec, &h)) f(h, n);
}

// Sorts the entries by height, stably: the order std::stable_sort gives with a.h < b.h.
// The heights are sorted as integer keys, a digit at a time from the lowest; digits that
// all keys share are passed over (heights of whole units leave most of them so). While the
// entries are sorted each key takes the place of its height, so that a big drawing's sort
// needs no more than one second copy of the entries; the heights come back at the end (a
// height of -0 as +0, an equal height).
void SortByHeight(std::vector<Entry>& entries) {
  for (const Entry& e : entries)
    if (e.h != e.h) {  // a height that is not a number has no place in an order of keys
      std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.h < b.h; });
      return;
    }
  constexpr uint64_t kTop = uint64_t{1} << 63;
  auto keyOf = [](const Entry& e) {
    uint64_t k;
    std::memcpy(&k, &e.h, sizeof k);
    return k;
  };
  uint64_t all = ~uint64_t{0}, any = 0;
  for (Entry& e : entries) {
    double h = e.h;
    if (h == 0) h = 0;  // -0 and +0 are equal heights
    uint64_t bits;
    std::memcpy(&bits, &h, sizeof bits);
    const uint64_t k = bits >> 63 ? ~bits : bits | kTop;
    std::memcpy(&e.h, &k, sizeof k);
    all &= k, any |= k;
  }
  const uint64_t varying = all ^ any;
  constexpr int kBits = 11;
  constexpr size_t kBins = size_t{1} << kBits;
  std::vector<Entry> other;
  std::vector<size_t> at(kBins);
  for (int shift = 0; shift < 64; shift += kBits) {
    if (((varying >> shift) & (kBins - 1)) == 0) continue;  // every key has this digit
    if (other.empty()) other.resize(entries.size());
    std::fill(at.begin(), at.end(), 0);
    for (const Entry& e : entries) ++at[(keyOf(e) >> shift) & (kBins - 1)];
    size_t sum = 0;
    for (size_t& a : at) {
      const size_t count = a;
      a = sum;
      sum += count;
    }
    for (const Entry& e : entries) other[at[(keyOf(e) >> shift) & (kBins - 1)]++] = e;
    entries.swap(other);
  }
  for (Entry& e : entries) {
    const uint64_t k = keyOf(e);
    const uint64_t bits = k & kTop ? k & ~kTop : ~k;
    std::memcpy(&e.h, &bits, sizeof bits);
  }
}

// The nodes with a height from lo to hi in height order, those of one height in the order
// of the walk (the order SortByHeight gives), when the elements have few heights (as a
// drawing's layers give them): walk(f) calls f(height, node) for each in turn; the first
// walk counts the nodes of each height, the second puts each straight in its place, so that
// no list of heights and nodes is kept. False (nodes untouched) when there are more
// heights than that.
template <class Walk>
bool CountedOrder(Walk&& walk, double lo, double hi, std::vector<QorvElemNode*>& nodes) {
  constexpr size_t kMostHeights = 4096;
  std::vector<double> heights;  // ascending, each once (-0 and +0 are one height)
  std::vector<size_t> place;    // the nodes of each height, then where the next one goes
  auto slot = [&](double h) { return (size_t)(std::lower_bound(heights.begin(), heights.end(), h) - heights.begin()); };
  bool few = true;
  walk([&](double h, QorvElemNode*) {
    if (!few || !(h >= lo && h <= hi)) return;  // a height that is not a number is in no range
    const size_t at = slot(h);
    if (at == heights.size() || heights[at] != h) {
      if (heights.size() == kMostHeights) {
        few = false;
        return;
      }
      heights.insert(heights.begin() + (std::ptrdiff_t)at, h);
      place.insert(place.begin() + (std::ptrdiff_t)at, 0);
    }
    ++place[at];
  });
  if (!few) return false;
  size_t sum = 0;
  for (size_t& n : place) {
    const size_t count = n;
    n = sum;
    sum += count;
  }
  nodes.assign(sum, nullptr);
  walk([&](double h, QorvElemNode* n) {
    if (h >= lo && h <= hi) nodes[place[slot(h)]++] = n;
  });
  return true;
}

void Progress(QorvRenderState& rs) {
  QorvDrawParam* p = rs.p;
  if (p->viewportOn != 0) return;
  ++p->paintedCount;
  if (!p->statusWindow) return;
  int total = p->elementCount > 0 ? p->elementCount : 1;
  int pct = (int)(p->paintedCount * 100.0 / total);
  if (pct < p->progressPercent + 1) return;
  p->progressPercent = std::min(pct, 100);
  char text[32];
  std::snprintf(text, sizeof text, "出力中 %d%% ", p->progressPercent);
  SetWindowText((HWND)(uintptr_t)p->statusWindow, text);
  if (auto* query = (int (*)())Ref(p->abortQuery))
    if (query()) p->aborted = 1;
}

// Paints nodes in order: progress, the node's own colour, the dispatcher.
void PaintNodes(QorvRenderState& rs, PenState* pen, const std::vector<QorvElemNode*>& nodes) {
  QorvDrawParam* p = rs.p;
  const size_t count = nodes.size();
  for (size_t i = 0; i < count; ++i) {
    QorvElemNode* n = nodes[i];
    // Nodes in height order lie apart in memory: their records are fetched ahead.
    if (i + 8 < count) {
      const char* ahead = reinterpret_cast<const char*>(nodes[i + 8]);
      for (int line = 0; line < 256; line += 64) __builtin_prefetch(ahead + line);
    }
    if (p->aborted) return;
    SettleVectorState();
    Progress(rs);
    int32_t own;
    if (p->colourOverride == 0 && NodeOwnColour(n, &own)) {
      int32_t keepOn = p->colourOverride, keepColour = p->overrideColour;
      uint32_t c = (uint32_t)own % 257;
      p->colourOverride = 1;
      p->overrideColour = c == 0 ? 2 : (int32_t)c;
      DispatchElement(rs, pen, n, nullptr);
      p->colourOverride = keepOn;
      p->overrideColour = keepColour;
    } else {
      DispatchElement(rs, pen, n, nullptr);
    }
  }
}

}  // namespace

bool ElementHeight(const QorvElement& e, double* h) {
  switch (Kind(e)) {
    case QORV_LINE: case QORV_POINT: case QORV_CIRCLE: case QORV_ARC: case QORV_ELLIPSE: case QORV_ELLARC:
    case QORV_PICTURE: case 60:
      *h = F64(e, QE_Z1);
      return true;
    case QORV_TEXT: *h = F64(e, QE_TEXT_Y + 8); return true;
    case QORV_FIGREF: *h = F64(e, QE_FIG_Y + 8); return true;
    default: return false;
  }
}

int ResolveLockColour(QorvDbHandle* h, QorvElement& e) {
  int colour = I16(e, QE_COLOR);
  if (colour == 0) return 0;
  int page = qorv_rec::Page(e);
  const QorvLayerInfo* layers = nullptr;
  if (page == 0) {
    QorvDbInfo* info = State().h == h && State().own ? State().own : HeaderOf(h);
    if (info) layers = &info->layers;
  } else if (QorvPageRec* pr = QorvGetPtPage(page, h)) {
    layers = &pr->info.layers;
  }
  uint16_t layer = U16At(e, QE_LAYER);
  if (!layers || layer >= 1024) return colour;
  if (layers->lock[layer / 16] & (1u << (layer % 16))) {
    colour = Lib().lockLayerColor;
    qorv_rec::SetI16(e, QE_COLOR, (int16_t)colour);
  }
  return colour;
}

void DispatchElement(QorvRenderState& rs, PenState* pen, QorvElemNode* node, const QorvElement* record) {
  QorvDrawParam* p = rs.p;
  QorvElement e;
  if (node) ReadOut(rs.h, node, &e);
  else if (record) e = *record;
  else return;
  const uint16_t kind = Kind(e);
  const int32_t page = qorv_rec::Page(e);
  const uint16_t layer = U16At(e, QE_LAYER);
  const uint8_t space = e.b[QE_PAGEMODE];
  if (!p->forceDraw && (uint32_t)page <= 256 && !(rs.h->pageShow[page / 32] & (1u << (page % 32)))) return;
  if (p->pageFilterOn && page != p->pageFilter) return;
  const int viewMode = p->viewportOn == 0 && p->viewFlag > 0 ? 1 : 0;
  auto shown = [&](uint16_t l) {
    return p->forceDraw || ChkDspElement(rs.h, rs.own, (uint32_t)page, l, space, viewMode);
  };
  int colour = I16(e, QE_COLOR);
  PenState local;
  PenState* ps = pen ? pen : &local;
  switch (kind) {
    case QORV_LINE: case QORV_POINT: case QORV_CIRCLE: case QORV_ARC: case QORV_TEXT: case QORV_ELLIPSE:
    case QORV_ELLARC: case QORV_PICTURE: case QORV_CPICTURE: {
      if (p->layerFilterOn && layer != p->layerFilter) return;
      if (!shown(layer)) return;
      colour = ResolveLockColour(rs.h, e);
      if (p->colourZeroWhite && colour == 0 && kind != QORV_PICTURE && kind != QORV_CPICTURE) return;
      if (p->colourOverride) colour = p->overrideColour;
      int width = e.b[QE_WIDTH] == 255 ? -1 : e.b[QE_WIDTH];
      int style = e.b[QE_LTYPE];
      if (kind == QORV_POINT) {
        if (e.b[QE_POINT_STYLE] == 3) width = -1;
        style = 0;
      } else if (kind == QORV_TEXT) {
        width = -1, style = 0;
      }
      if (kind <= QORV_ELLARC && colour == 0 && !p->colourOverride) return;
      // A curve that its painter would cull is left before its pen is chosen: nothing of
      // the draw's pen state changes for it.
      if (p->viewportOn == 0 && (kind == QORV_CIRCLE || kind == QORV_ARC || kind == QORV_ELLIPSE || kind == QORV_ELLARC) &&
          !(kind == QORV_ARC && node && IsMember(node)) && CurveCulled(p, e, ElementPenWidth(rs, page, colour, width)))
        return;
      // So is a line or a point of the drawing's list that lies beyond the view and the
      // device: the elements a view cannot show change nothing of what it paints.
      if (p->viewportOn == 0 && node && !IsMember(node)) {
        if (kind == QORV_LINE && LineCulled(p, e, ElementPenWidth(rs, page, colour, width))) return;
        if (kind == QORV_POINT && PointMarkOffDevice(p, e)) return;
      }
      SelectElementPen(rs, ps, page, colour, width, style);
      break;
    }
    case QORV_FIGREF:
      if (layer <= 1024 && !shown(layer)) return;
      break;
    case QORV_GROUP: case QORV_GROUP22: case QORV_DRAWGROUP:
      if (!shown(1024)) return;
      break;
    case 60:
      if (p->viewportOn != 0 || page != 0 || space == 0 || p->viewFlag == 0) return;
      if (p->colourOverride == 1) colour = p->overrideColour;
      SelectElementPen(rs, ps, page, colour, e.b[QE_WIDTH] == 255 ? -1 : e.b[QE_WIDTH], 0);
      break;
    default: return;
  }
  switch (kind) {
    case QORV_LINE: PaintLine(rs, node, e, *ps); break;
    case QORV_POINT:
      if (p->viewportOn == 1) MapThroughViewport(p, e);
      DrawPointElement(e, rs, *ps);
      break;
    case QORV_CIRCLE:
      if (p->viewportOn == 1) MapThroughViewport(p, e);
      PaintCircleArc(rs, nullptr, e);
      break;
    case QORV_ARC: PaintArcElement(rs, node, e, *ps); break;
    case QORV_ELLIPSE:
    case QORV_ELLARC:
      if (p->viewportOn == 1) MapThroughViewport(p, e);
      PaintEllipse(rs, e, *ps);
      break;
    default: PaintOtherKind(rs, node, e, *ps); break;
  }
}

void PaintMarkSet(PenState* pen, QorvRenderState& rs, QorvMark* set) {
  std::vector<QorvElemNode*> nodes;
  for (QorvElemNode* n = QorvGetExtNextMark(nullptr, set); n; n = QorvGetExtNextMark(n, set)) nodes.push_back(n);
  PaintNodes(rs, pen, nodes);
}

// The rounds of the height order made at once: every element of the set with its height
// (groups examined member by member), in the order of the drawing, stably sorted by
// height; a round paints the elements of one height, from heightMin up to heightMax.
// Without a set, every element of the drawing's list is in it.
void PaintByHeight(QorvRenderState& rs, QorvMark* set) {
  QorvDrawParam* p = rs.p;
  double stop = p->heightMax + 10.11;
  if (!(stop > p->heightMax)) stop = 2 * p->heightMax;
  if (!(stop > p->heightMax)) return;
  Store* s = StoreOf(rs.h);
  if (!s) return;
  // A paint of the whole list visits what the view can show; the elements it leaves out
  // still count as painted.
  std::vector<QorvElemNode*> candidates;
  size_t skipped = 0;
  const bool viewed = !set && ViewCandidates(rs, candidates, &skipped);
  if (!viewed) skipped = 0;
  auto walk = [&](auto&& f) {
    if (viewed) {
      for (QorvElemNode* e : candidates) ExamineEach(e, f);
      return;
    }
    for (QorvElemNode* e = s->Node(rs.h->firstElem); e; e = s->Node(e->next)) {
      if (!set || (e->marks & set->bit)) {
        ExamineEach(e, f);
        continue;
      }
      WalkMembers(s, e, [&](QorvElemNode* m) {
        if ((m->marks & set->bit)) ExamineEach(m, f);
      });
    }
  };
  const double lo = p->heightMin, hi = p->heightMax;
  std::vector<QorvElemNode*> nodes;
  if (!CountedOrder(walk, lo, hi, nodes)) {
    std::vector<Entry> entries;
    entries.reserve(viewed ? candidates.size() : s->nodes.Used());
    walk([&](double h, QorvElemNode* n) { entries.push_back(Entry{h, n}); });
    std::vector<QorvElemNode*>().swap(candidates);  // not needed while the entries are sorted
    // A height that is not a number is in no range and has no place in an order: such an
    // element is never painted, and left in it would leave the order of the others to chance.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& en) { return en.h != en.h; }),
                  entries.end());
    auto lower = [](const Entry& a, const Entry& b) { return a.h < b.h; };
    if (!std::is_sorted(entries.begin(), entries.end(), lower)) SortByHeight(entries);
    nodes.reserve(entries.size());
    for (const Entry& en : entries)
      if (en.h >= lo && en.h <= hi) nodes.push_back(en.node);
  }
  std::vector<QorvElemNode*>().swap(candidates);
  PenState pen;
  PaintNodes(rs, &pen, nodes);
  p->paintedCount += (int32_t)skipped;
}

}  // namespace qorv::render
