// The view index: made from the drawing's list when the drawing has changed since it was
// last made, and asked for the elements a view can show.
#include "render/viewindex.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

#include "model/library.h"
#include "model/store.h"
#include "model/viewindex.h"
#include "render/render.h"

namespace qorv::render {
namespace {

using qorv_rec::F64;
using qorv_rec::Kind;

bool g_indexOn = true;

bool Finite(double v) { return std::isfinite(v); }

// The box (left, bottom, right, top) as an item keeps it: in floats no smaller than the box.
void SetBox(ViewIndex::Item* it, double l, double b, double r, double t) {
  auto down = [](double v) {
    float f = (float)v;
    return (double)f > v ? std::nextafter(f, -HUGE_VALF) : f;
  };
  auto up = [](double v) {
    float f = (float)v;
    return (double)f < v ? std::nextafter(f, HUGE_VALF) : f;
  };
  it->x1 = down(l), it->y1 = down(b), it->x2 = up(r), it->y2 = up(t);
}

// The item of a plain element, or false for an element every view visits.
bool Classify(const QorvElemNode* n, ViewIndex::Item* it) {
  if (IsMember(n)) return false;
  const QorvElement& e = n->rec;
  if (qorv_rec::Page(e) != 0) return false;
  const double x = F64(e, QE_X1), y = F64(e, QE_Y1);
  auto ends = [&] {
    const int t1 = e.b[QE_TERM1], t2 = e.b[QE_TERM2];
    return (t1 != 0 && t1 != kUnboundedEndCode) || (t2 != 0 && t2 != kUnboundedEndCode);
  };
  auto around = [&](double d) {
    *it = ViewIndex::Item{};
    SetBox(it, x - d, y - d, x + d, y + d);
  };
  switch (Kind(e)) {
    case QORV_LINE: {
      const int t1 = e.b[QE_TERM1], t2 = e.b[QE_TERM2];
      if (t1 == kUnboundedEndCode || t2 == kUnboundedEndCode || t1 == 2 || t2 == 2) return false;
      const double x2 = F64(e, QE_X2), y2 = F64(e, QE_Y2);
      *it = ViewIndex::Item{};
      SetBox(it, std::min(x, x2), std::min(y, y2), std::max(x, x2), std::max(y, y2));
      // The larger size of the ends' shapes (a size of 0 or less draws them at size 1).
      auto size = [&](int kind, int at) {
        if (kind < 1 || kind > 13) return 0.0;
        const double v = F64(e, at);
        return v > 0 ? v : 1.0;
      };
      it->size = std::max(size(t1, QE_TSIZE1), size(t2, QE_TSIZE2));
      it->shape = ViewIndex::kLine;
      break;
    }
    case QORV_POINT: {
      double factor = F64(e, QE_POINT_SIZE);
      if (factor == 0) factor = 1;
      around(0);
      it->size = std::fabs(factor);
      it->shape = ViewIndex::kPoint;
      break;
    }
    case QORV_ARC:
      if (ends()) return false;
      [[fallthrough]];
    case QORV_CIRCLE:
      around(std::fabs(F64(e, QE_RADIUS)));
      it->shape = ViewIndex::kCircle;
      break;
    case QORV_ELLARC:
      if (ends()) return false;
      [[fallthrough]];
    case QORV_ELLIPSE: {
      const double a = std::hypot(F64(e, QE_X2) - x, F64(e, QE_Y2) - y), b = a * F64(e, QE_ELL_RATIO);
      // With the margin the window selection gives an ellipse's box.
      around(std::max(std::fabs(a), std::fabs(b)) * (1 + 1e-9) + 1e-9 * (std::fabs(a) + 1));
      it->size = std::max(a, b);
      it->shape = ViewIndex::kEllipse;
      break;
    }
    default: return false;
  }
  it->height = F64(e, QE_Z1);
  return Finite(it->x1) && Finite(it->y1) && Finite(it->x2) && Finite(it->y2) && Finite(it->size);
}

bool Current(const ViewIndex& ix, const QorvDbHandle* h, const Store* s) { return ix.made == MarkOf(h, s); }

void Build(ViewIndex& ix, QorvDbHandle* h, Store* s) {
  ix.made = MarkOf(h, s);
  ix.valid = false;
  ix.list.clear(), ix.alwaysListed.clear(), ix.items.clear();
  ix.cellStart.clear(), ix.cellItems.clear(), ix.wide.clear(), ix.ellipsesBySize.clear(), ix.heights.clear();
  ix.loose.clear();
  ix.entryOf.clear();
  ix.largestMark = ix.largestEnd = 0;
  size_t guard = s->nodes.Used() + 1;
  // Sized once from the list's count: grown by doubling, a large drawing would hold the
  // old and the new copy at once and keep up to twice the room it needs.
  const size_t expected = h->elemCount > 0 ? std::min((size_t)h->elemCount, guard) : 0;
  ix.list.reserve(expected);
  ix.items.reserve(expected);
  for (QorvElemNode* n = s->Node(h->firstElem); n; n = s->Node(n->next)) {
    if (--guard == 0) return;  // a list that runs in a circle: views walk it as it is
    ViewIndex::Item it;
    const auto at = (uint32_t)ix.list.size();
    if (Classify(n, &it)) {
      it.listed = at;
      ix.list.push_back(ViewIndex::Listed(n, (int32_t)ix.items.size()));
      ix.items.push_back(it);
    } else {
      ix.list.push_back(ViewIndex::Listed(n, -1));
      ix.alwaysListed.push_back(at);
    }
  }
  const size_t count = ix.items.size();
  ix.heights.reserve(count);
  double l = 0, b = 0, r = 0, t = 0;
  for (size_t i = 0; i < count; ++i) {
    const ViewIndex::Item& it = ix.items[i];
    if (i == 0) l = it.x1, b = it.y1, r = it.x2, t = it.y2;
    l = std::min(l, (double)it.x1), b = std::min(b, (double)it.y1);
    r = std::max(r, (double)it.x2), t = std::max(t, (double)it.y2);
    if (it.height == it.height) ix.heights.push_back(it.height);
    if (it.shape == ViewIndex::kEllipse) ix.ellipsesBySize.push_back((uint32_t)i);
    if (it.shape == ViewIndex::kPoint) ix.largestMark = std::max(ix.largestMark, it.size);
    if (it.shape == ViewIndex::kLine) ix.largestEnd = std::max(ix.largestEnd, it.size);
  }
  ix.extent[0] = l, ix.extent[1] = b, ix.extent[2] = r, ix.extent[3] = t;
  std::sort(ix.heights.begin(), ix.heights.end());
  std::sort(ix.ellipsesBySize.begin(), ix.ellipsesBySize.end(),
            [&](uint32_t a, uint32_t c) { return ix.items[a].size < ix.items[c].size; });
  // About eight items to a cell: fewer cells that one item spans.
  const int side = std::clamp((int)std::sqrt((double)count / 8), 1, 1024);
  ix.nx = ix.ny = side;
  ix.gx = l, ix.gy = b;
  ix.cw = r > l ? (r - l) / side : 1;
  ix.ch = t > b ? (t - b) / side : 1;
  if (!Finite(ix.cw) || !Finite(ix.ch) || ix.cw <= 0 || ix.ch <= 0) ix.cw = ix.ch = 1;
  const size_t cells = (size_t)side * side;
  auto span = [&](const ViewIndex::Item& it, int* i0, int* i1, int* j0, int* j1) {
    auto cell = [](double v, double o, double w, int n) {
      const double c = std::floor((v - o) / w);
      return c < 0 ? 0 : c >= n ? n - 1 : (int)c;
    };
    *i0 = cell(it.x1, ix.gx, ix.cw, ix.nx), *i1 = cell(it.x2, ix.gx, ix.cw, ix.nx);
    *j0 = cell(it.y1, ix.gy, ix.ch, ix.ny), *j1 = cell(it.y2, ix.gy, ix.ch, ix.ny);
    return (long long)(*i1 - *i0 + 1) * (*j1 - *j0 + 1) <= 16;
  };
  ix.cellStart.assign(cells + 1, 0);
  for (size_t i = 0; i < count; ++i) {
    int i0, i1, j0, j1;
    if (!span(ix.items[i], &i0, &i1, &j0, &j1)) continue;
    for (int j = j0; j <= j1; ++j)
      for (int k = i0; k <= i1; ++k) ++ix.cellStart[(size_t)j * side + k + 1];
  }
  for (size_t c = 0; c < cells; ++c) ix.cellStart[c + 1] += ix.cellStart[c];
  ix.cellItems.resize(ix.cellStart[cells]);
  std::vector<uint32_t> fill(ix.cellStart.begin(), ix.cellStart.end() - 1);
  for (size_t i = 0; i < count; ++i) {
    int i0, i1, j0, j1;
    if (!span(ix.items[i], &i0, &i1, &j0, &j1)) {
      ix.wide.push_back((uint32_t)i);
      continue;
    }
    for (int j = j0; j <= j1; ++j)
      for (int k = i0; k <= i1; ++k) ix.cellItems[fill[(size_t)j * side + k]++] = (uint32_t)i;
  }
  ix.stamp.clear();
  ix.stampNow = 0;
  ix.liveItems = count;
  ix.valid = true;
}

// False when views and walks go over every element.
bool Usable(const QorvDbHandle* h, const Store* s) { return g_indexOn && s && h->drawTransOn != 1; }

// The index of the drawing, made again when the drawing has changed; null when views and
// walks go over every element.
ViewIndex* IndexOf(QorvDbHandle* h, Store* s) {
  if (!Usable(h, s)) return nullptr;
  if (!s->viewIndex) s->viewIndex = std::make_unique<ViewIndex>();
  ViewIndex& ix = *s->viewIndex;
  if (!Current(ix, h, s)) Build(ix, h, s);
  return ix.valid ? &ix : nullptr;
}

// The index when it is made and up to date, else null (nothing is made).
ViewIndex* MadeIndex(const QorvDbHandle* h, const Store* s) {
  if (!Usable(h, s) || !s->viewIndex) return nullptr;
  ViewIndex& ix = *s->viewIndex;
  return ix.valid && Current(ix, h, s) ? &ix : nullptr;
}

// The survey of the last walk when the drawing is as it was then, else null.
const ViewIndex::Survey* KeptSurveyOf(const QorvDbHandle* h, const Store* s) {
  if (!Usable(h, s) || !s->viewIndex) return nullptr;
  const ViewIndex::Survey& sv = s->viewIndex->survey;
  return sv.valid && sv.made == MarkOf(h, s) ? &sv : nullptr;
}

// Takes the items whose extent meets the box (each once in a query).
template <class Take>
void Meeting(ViewIndex& ix, double l, double b, double r, double t, Take take) {
  auto meets = [&](const ViewIndex::Item& it) { return it.x2 >= l && it.x1 <= r && it.y2 >= b && it.y1 <= t; };
  auto cell = [](double v, double o, double w, int n) {
    const double c = std::floor((v - o) / w);
    return c < 0 ? 0 : c >= n ? n - 1 : (int)c;
  };
  // A box beyond the grid takes the cells of its edge (their items are tested all the same).
  const int i0 = cell(l, ix.gx, ix.cw, ix.nx), i1 = cell(r, ix.gx, ix.cw, ix.nx);
  const int j0 = cell(b, ix.gy, ix.ch, ix.ny), j1 = cell(t, ix.gy, ix.ch, ix.ny);
  for (int j = j0; j <= j1; ++j)
    for (int k = i0; k <= i1; ++k) {
      const size_t c = (size_t)j * ix.nx + k;
      for (uint32_t at = ix.cellStart[c]; at < ix.cellStart[c + 1]; ++at)
        if (meets(ix.items[ix.cellItems[at]])) take(ix.cellItems[at]);
    }
  for (uint32_t i : ix.wide)
    if (meets(ix.items[i])) take(i);
  for (uint32_t i : ix.loose)
    if (meets(ix.items[i])) take(i);
}

void NewQuery(ViewIndex& ix) {
  // Stamps are only compared with the query's own: any item without one has 0.
  if (ix.stamp.size() < ix.items.size()) ix.stamp.resize(ix.items.size(), 0);
  if (++ix.stampNow == 0) {
    std::fill(ix.stamp.begin(), ix.stamp.end(), 0);
    ix.stampNow = 1;
  }
}

}  // namespace

void SetViewIndexOn(bool on) { g_indexOn = on; }

bool ElementsMeeting(QorvDbHandle* h, const QorvRect& w, std::vector<QorvElemNode*>& nodes) {
  Store* s = StoreOf(h);
  if (!s || !Finite(w.x1) || !Finite(w.x2) || !Finite(w.y1) || !Finite(w.y2)) return false;
  ViewIndex* ix = IndexOf(h, s);
  if (!ix) return false;
  NewQuery(*ix);
  std::vector<uint32_t> found;
  Meeting(*ix, std::min(w.x1, w.x2), std::min(w.y1, w.y2), std::max(w.x1, w.x2), std::max(w.y1, w.y2),
          [&](uint32_t i) {
            if (ix->stamp[i] == ix->stampNow || ix->items[i].listed == ViewIndex::kGone) return;
            ix->stamp[i] = ix->stampNow;
            found.push_back(ix->items[i].listed);
          });
  std::sort(found.begin(), found.end());
  nodes.clear();
  nodes.reserve(found.size() + ix->alwaysListed.size());
  std::vector<uint32_t> listed(found.size() + ix->alwaysListed.size());
  std::merge(found.begin(), found.end(), ix->alwaysListed.begin(), ix->alwaysListed.end(), listed.begin());
  for (uint32_t at : listed)
    if (QorvElemNode* n = ix->list[at].Node()) nodes.push_back(n);
  return true;
}

namespace {

// Takes an element into the box and the largest marks and ends of a survey, as the index
// takes its items.
void TakePlain(ViewIndex::Survey& sv, const QorvElemNode* n) {
  ViewIndex::Item it;
  if (!Classify(n, &it)) return;
  if (sv.items++ == 0) sv.extent[0] = it.x1, sv.extent[1] = it.y1, sv.extent[2] = it.x2, sv.extent[3] = it.y2;
  sv.extent[0] = std::min(sv.extent[0], (double)it.x1), sv.extent[1] = std::min(sv.extent[1], (double)it.y1);
  sv.extent[2] = std::max(sv.extent[2], (double)it.x2), sv.extent[3] = std::max(sv.extent[3], (double)it.y2);
  if (it.shape == ViewIndex::kPoint) sv.largestMark = std::max(sv.largestMark, it.size);
  if (it.shape == ViewIndex::kLine) sv.largestEnd = std::max(sv.largestEnd, it.size);
}

}  // namespace

void ListSurvey::Take(const QorvElemNode* n) { TakePlain(found_, n); }

void ListSurvey::Keep(QorvDbHandle* h, int32_t elements, double lo, double hi) const {
  Store* s = h ? StoreOf(h) : nullptr;
  if (!Usable(h, s)) return;
  // Only a help to the draws that follow: without the memory for it they walk again.
  if (!s->viewIndex) s->viewIndex.reset(new (std::nothrow) ViewIndex);
  if (!s->viewIndex) return;
  ViewIndex::Survey& sv = s->viewIndex->survey;
  sv = found_;
  sv.made = MarkOf(h, s);
  sv.elements = elements, sv.lo = lo, sv.hi = hi;
  sv.valid = true;
}

bool KeptSurvey(QorvDbHandle* h, int32_t* elements, double* lo, double* hi) {
  const ViewIndex::Survey* sv = h ? KeptSurveyOf(h, StoreOf(h)) : nullptr;
  if (!sv) return false;
  *elements = sv->elements, *lo = sv->lo, *hi = sv->hi;
  return true;
}

bool IndexedSummary(QorvDbHandle* h, size_t* plainCount, double* lo, double* hi, std::vector<QorvElemNode*>& others) {
  Store* s = h ? StoreOf(h) : nullptr;
  ViewIndex* ix = s ? MadeIndex(h, s) : nullptr;
  if (!ix) return false;
  *plainCount = ix->liveItems;
  // The heights are sorted: the first and the last are the lowest and the highest. A walk
  // that starts from 0 and takes only what is strictly lower or higher keeps a 0 of either
  // sign as +0.
  *lo = 0, *hi = 0;
  if (!ix->heights.empty()) {
    if (ix->heights.front() < 0) *lo = ix->heights.front();
    if (ix->heights.back() > 0) *hi = ix->heights.back();
  }
  others.clear();
  others.reserve(ix->alwaysListed.size());
  for (uint32_t at : ix->alwaysListed)
    if (QorvElemNode* n = ix->list[at].Node()) others.push_back(n);
  return true;
}

bool ViewCandidates(QorvRenderState& rs, std::vector<QorvElemNode*>& nodes, size_t* skippedInRange) {
  QorvDrawParam* p = rs.p;
  QorvDbHandle* h = rs.h;
  Store* s = StoreOf(h);
  // Views that report progress, can be broken off or move elements by a transform visit
  // every element, as do views of an odd scale or device.
  if (!s || p->viewportOn != 0 || p->statusWindow || p->abortQuery) return false;
  const double scale = p->scale;
  const int* d = p->deviceRect;
  if (!(scale > 0) || !Finite(scale) || d[2] <= d[0] || d[3] <= d[1]) return false;
  if (!Usable(h, s)) return false;
  // Whether the view takes in every plain element is known from the survey of the last
  // walk too: the index is made only for a view that needs it.
  ViewIndex* index = MadeIndex(h, s);
  const ViewIndex::Survey* survey = index ? nullptr : KeptSurveyOf(h, s);
  if (!index && !survey && !(index = IndexOf(h, s))) return false;
  const double largestMark = index ? index->largestMark : survey->largestMark;
  const double largestEnd = index ? index->largestEnd : survey->largestEnd;
  const double* extent = index ? index->extent : survey->extent;

  // What a view can show: its window and its device, widened by what any pen or mark of
  // the plain elements adds (an element beyond both is left by the dispatcher before its
  // pen is chosen).
  const double pen = std::fabs((double)MaxElementPenWidth(rs));
  double l = std::min(p->viewTopLeft[0], p->viewBottomRight[0]), r = std::max(p->viewTopLeft[0], p->viewBottomRight[0]);
  double b = std::min(p->viewTopLeft[1], p->viewBottomRight[1]), t = std::max(p->viewTopLeft[1], p->viewBottomRight[1]);
  const double dx1 = (d[0] - p->originX) / scale - p->offsetX, dx2 = (d[2] - p->originX) / scale - p->offsetX;
  const double dy1 = (p->originY - d[3]) / scale - p->offsetY, dy2 = (p->originY - d[1]) / scale - p->offsetY;
  l = std::min({l, dx1, dx2}), r = std::max({r, dx1, dx2}), b = std::min({b, dy1, dy2}), t = std::max({t, dy1, dy2});
  const double* sizes = (const double*)Ref(p->pointSize);
  const double base = sizes ? sizes[0] : 2.5;
  double mark = largestMark * base / 2 / p->paperScale;
  if (p->devicePointSize && !sizes) mark = largestMark * base * 1.2 / scale;
  const double ends = largestEnd > 0 ? TerminatorReach(p, largestEnd) : 0;
  const double margin = (5 * pen + 8) / scale + 2 * std::fabs(mark) + ends;
  l -= margin, b -= margin, r += margin, t += margin;
  if (!Finite(l) || !Finite(b) || !Finite(r) || !Finite(t)) return false;
  // A view that takes in every item, or most of the box of them, visits every element: the
  // walk of the list costs less than the index's, and the few elements it visits beyond
  // the view are left by the dispatcher as they are (they count as painted either way).
  if (l <= extent[0] && b <= extent[1] && r >= extent[2] && t >= extent[3]) return false;
  const double ew = extent[2] - extent[0], eh = extent[3] - extent[1];
  const double iw = std::min(r, extent[2]) - std::max(l, extent[0]);
  const double ih = std::min(t, extent[3]) - std::max(b, extent[1]);
  if (iw > 0 && ih > 0 && iw * ih >= 0.75 * ew * eh) return false;

  if (!index && !(index = IndexOf(h, s))) return false;
  ViewIndex& ix = *index;
  NewQuery(ix);
  std::vector<uint32_t> found;
  auto take = [&](uint32_t i) {
    if (ix.stamp[i] == ix.stampNow || ix.items[i].listed == ViewIndex::kGone) return;
    ix.stamp[i] = ix.stampNow;
    found.push_back(ix.items[i].listed);
  };
  Meeting(ix, l, b, r, t, take);
  // Ellipses too small for the view's scale are painted as a dot wherever they lie.
  for (uint32_t i : ix.ellipsesBySize) {
    if (!(scale * ix.items[i].size < 2)) break;
    take(i);
  }

  // In the order of the drawing, with the elements every view visits.
  nodes.clear();
  nodes.reserve(found.size() + ix.alwaysListed.size());
  const double lo = p->heightMin, hi = p->heightMax;
  size_t inRange = 0;
  auto add = [&](uint32_t at, bool item) {
    if (item) {
      const double height = ix.items[ix.list[at].item].height;
      if (height >= lo && height <= hi) ++inRange;
    }
    if (QorvElemNode* n = ix.list[at].Node()) nodes.push_back(n);
  };
  if (found.size() > ix.list.size() / 16) {
    // Much of the drawing: its places marked and the list gone through once, rather than
    // sorted.
    std::vector<uint8_t>& mark = ix.listMarks;
    mark.resize(ix.list.size());
    for (uint32_t at : found) mark[at] = 1;
    for (uint32_t at : ix.alwaysListed) mark[at] = 2;
    for (size_t at = 0; at < mark.size(); ++at)
      if (mark[at]) {
        add((uint32_t)at, mark[at] == 1);
        mark[at] = 0;
      }
  } else {
    std::sort(found.begin(), found.end());
    auto a = found.begin();
    auto w = ix.alwaysListed.begin();
    while (a != found.end() || w != ix.alwaysListed.end()) {
      if (w == ix.alwaysListed.end() || (a != found.end() && *a < *w)) add(*a++, true);
      else add(*w++, false);
    }
  }
  size_t total = 0;
  if (lo <= hi)
    total = (size_t)(std::upper_bound(ix.heights.begin(), ix.heights.end(), hi) -
                     std::lower_bound(ix.heights.begin(), ix.heights.end(), lo));
  *skippedInRange = total - inRange;
  return true;
}

namespace {

constexpr size_t kMostLoose = 4096;  // beyond these the grid is made again

// The index of the drawing when it was up to date before the change, else null (and an
// index left behind by the change is made again when next asked).
ViewIndex* KeptIndex(const QorvDbHandle* h, Store* s, const IndexMark& before) {
  ViewIndex* ix = s ? s->viewIndex.get() : nullptr;
  if (!ix || !ix->valid) return nullptr;
  if (ix->made != before || ix->loose.size() >= kMostLoose) return nullptr;
  (void)h;
  return ix;
}

// Gives up the item of list entry at (if it has one).
void DropItem(ViewIndex& ix, uint32_t at) {
  const int32_t i = ix.list[at].item;
  if (i < 0) {
    auto w = std::lower_bound(ix.alwaysListed.begin(), ix.alwaysListed.end(), at);
    if (w != ix.alwaysListed.end() && *w == at) ix.alwaysListed.erase(w);
    return;
  }
  ViewIndex::Item& it = ix.items[(size_t)i];
  if (it.height == it.height) {
    auto hgt = std::lower_bound(ix.heights.begin(), ix.heights.end(), it.height);
    if (hgt != ix.heights.end() && *hgt == it.height) ix.heights.erase(hgt);
  }
  if (it.shape == ViewIndex::kEllipse) {
    auto e = std::find(ix.ellipsesBySize.begin(), ix.ellipsesBySize.end(), (uint32_t)i);
    if (e != ix.ellipsesBySize.end()) ix.ellipsesBySize.erase(e);
  }
  it.listed = ViewIndex::kGone;
  ix.list[at].item = -1;
  --ix.liveItems;
}

// Places the element of list entry at, as a loose item or with the elements every view
// visits.
void PlaceItem(ViewIndex& ix, uint32_t at) {
  ViewIndex::Item it;
  if (!Classify(ix.list[at].Node(), &it)) {
    ix.alwaysListed.insert(std::lower_bound(ix.alwaysListed.begin(), ix.alwaysListed.end(), at), at);
    return;
  }
  it.listed = at;
  const auto i = (uint32_t)ix.items.size();
  if (ix.liveItems == 0) {
    ix.extent[0] = it.x1, ix.extent[1] = it.y1, ix.extent[2] = it.x2, ix.extent[3] = it.y2;
  } else {
    ix.extent[0] = std::min(ix.extent[0], (double)it.x1), ix.extent[1] = std::min(ix.extent[1], (double)it.y1);
    ix.extent[2] = std::max(ix.extent[2], (double)it.x2), ix.extent[3] = std::max(ix.extent[3], (double)it.y2);
  }
  ix.items.push_back(it);
  ix.stamp.push_back(0);
  ix.loose.push_back(i);
  ix.list[at].item = (int32_t)i;
  ++ix.liveItems;
  if (it.height == it.height) ix.heights.insert(std::upper_bound(ix.heights.begin(), ix.heights.end(), it.height), it.height);
  if (it.shape == ViewIndex::kEllipse)
    ix.ellipsesBySize.insert(std::upper_bound(ix.ellipsesBySize.begin(), ix.ellipsesBySize.end(), i,
                                              [&](uint32_t a, uint32_t b) { return ix.items[a].size < ix.items[b].size; }),
                             i);
  if (it.shape == ViewIndex::kPoint) ix.largestMark = std::max(ix.largestMark, it.size);
  if (it.shape == ViewIndex::kLine) ix.largestEnd = std::max(ix.largestEnd, it.size);
}

// The list entry of a node, or -1.
int64_t EntryOf(ViewIndex& ix, const QorvElemNode* n) {
  if (ix.entryOf.empty())
    for (size_t at = 0; at < ix.list.size(); ++at)
      if (QorvElemNode* n = ix.list[at].Node()) ix.entryOf.emplace(n, (uint32_t)at);
  auto f = ix.entryOf.find(n);
  return f == ix.entryOf.end() ? -1 : (int64_t)f->second;
}

}  // namespace

IndexMark MarkOf(const QorvDbHandle* h, const Store* s) {
  IndexMark m;
  if (!h || !s) return m;
  m.edits = s->edits;
  m.first = h->firstElem, m.last = h->lastElem, m.count = h->elemCount;
  m.nodesUsed = s->nodes.Used();
  return m;
}

void IndexAppended(QorvDbHandle* h, Store* s, QorvElemNode* n, const IndexMark& before) {
  // A survey up to date before the element came takes it in, as the walk would have.
  if (ViewIndex* kept = s ? s->viewIndex.get() : nullptr; kept && kept->survey.valid && kept->survey.made == before) {
    ViewIndex::Survey& sv = kept->survey;
    if (n && h->lastElem == n->self && n->prev == before.last && n->next == 0) {
      CountForDraw(n, sv.elements, sv.lo, sv.hi);
      TakePlain(sv, n);
      sv.made = MarkOf(h, s);
    }
  }
  ViewIndex* ix = KeptIndex(h, s, before);
  if (!ix || !n) return;
  // Only an element now last in the list after what was last.
  if (h->lastElem != n->self || n->prev != before.last || n->next != 0) return;
  const auto at = (uint32_t)ix->list.size();
  ix->list.push_back(ViewIndex::Listed(n, -1));
  if (!ix->entryOf.empty()) ix->entryOf[n] = at;
  PlaceItem(*ix, at);
  ix->made = MarkOf(h, s);
}

void IndexChanged(QorvDbHandle* h, Store* s, QorvElemNode* n, const IndexMark& before) {
  ViewIndex* ix = KeptIndex(h, s, before);
  if (!ix || !n || IsMember(n)) return;
  const int64_t at = EntryOf(*ix, n);
  if (at < 0) return;
  DropItem(*ix, (uint32_t)at);
  PlaceItem(*ix, (uint32_t)at);
  ix->made = MarkOf(h, s);
}

void IndexDeleted(QorvDbHandle* h, Store* s, const QorvElemNode* n, const IndexMark& before) {
  ViewIndex* ix = KeptIndex(h, s, before);
  if (!ix || !n) return;
  const int64_t at = EntryOf(*ix, n);
  if (at < 0) return;
  DropItem(*ix, (uint32_t)at);
  ix->list[(size_t)at].SetNode(nullptr);
  ix->entryOf.erase(n);
  ix->made = MarkOf(h, s);
}

}  // namespace qorv::render
