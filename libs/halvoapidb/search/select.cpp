// The search filter, the lock-layer test, window selection and the point picks.
#include <cstring>
#include <utility>
#include <vector>

#include "search/chkdsp.h"
#include "search/classify.h"
#include "search/state.h"
#include "render/viewindex.h"
#include "model/boundary.h"

namespace qorv {

using qorv_rec::I16;
using qorv_rec::Kind;

// Decides which elements of a drawing a window or a point selects and returns them as a mark.
// WindowSelection binds the drawing and puts the rectangle in order, SelectInto offers the
// candidates to ClassifyInWindow, which applies the filters before the geometry, and Wanted
// compares the outcome with the filter's result mask. Filter, modes and bound drawing live in the
// one SearchState returned here, so settings last from call to call, and UseDrawing must run
// before anything that classifies.
SearchState& Search() {
  static SearchState state;
  return state;
}

QorvDbHandle* ViewDrawing(const QorvDrawParam* view) {
  if (!view || !view->drawHandle) return nullptr;
  return (QorvDbHandle*)Resolve(view->drawHandle, nullptr);
}

// Handle and header change together, so a test never pairs one drawing with another's header; a
// null h clears both.
void UseDrawing(QorvDbHandle* h) {
  SearchState& S = Search();
  S.handle = h;
  S.header = h ? HeaderOf(h) : nullptr;
}

int FindableNow(const QorvElement& rec) {
  SearchState& S = Search();
  return ChkFindElement(S.handle, S.header, (uint32_t)qorv_rec::Page(rec), qorv_rec::U32(rec, QE_LAYER) & 0xFFFF,
                        rec.b[QE_PAGEMODE], S.viewPageMode, S.pageDet != 0);
}

namespace {

bool ColourInFilter(int colour) {
  const QorvSearchFilter& f = Search().filter;
  if (colour == 0) return f.colourSwitch & 1;
  // With bits 1 to 23 of the switch all set, every colour but 0 passes, even one outside 1 to 256.
  // Otherwise the set decides: colour 40 is bit 7 of word 1, as 39 / 32 is 1 and 39 % 32 is 7.
  if ((f.colourSwitch & 0x00FFFFFEu) == 0x00FFFFFEu) return true;
  if (colour < 1 || colour > 256) return false;
  return (f.colourSet[(colour - 1) / 32] >> ((colour - 1) % 32)) & 1;
}

// The range test comes first because shifting a 32-bit value by 32 or more is undefined.
bool LineTypeInFilter(unsigned lt) { return lt < 32 && ((Search().filter.lineTypeMask >> lt) & 1); }

// Kinds 1 to 7 map to bits 0 to 6, so kind 5 gives 0x10. The 0 for an unlisted kind matches no
// mask.
uint32_t KindBit(uint16_t kind) {
  switch (kind) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: return 1u << (kind - 1);
    case QORV_GROUP: return 0x200;
    case QORV_GROUP22: return 0x400;
    case QORV_FIGREF: return 0x4000;
    case QORV_PICTURE: return 0x8000;
    case 60: return 0x20000;
    case QORV_CPICTURE: return 0x40000;
    case QORV_DRAWGROUP: return 0x80000;
    default: return 0;
  }
}

bool PassesSearchFilter(QorvElemNode* n, const QorvElement& rec);

bool AnyMemberPasses(QorvElemNode* n) {
  Store* s = StoreOf(Search().handle);
  if (!s) return false;
  bool any = false;
  QorvElement m;
  ForEachMember(s, n, [&](QorvElemNode* x) {
    // Group heads are passed over, so the mutual recursion with PassesSearchFilter goes no deeper
    // than one level. After the first hit the remaining members are not read.
    if (any || IsGroupKind(KindOf(x))) return;
    ReadOut(Search().handle, x, &m);
    any = PassesSearchFilter(x, m);
  });
  return any;
}

bool PassesSearchFilter(QorvElemNode* n, const QorvElement& rec) {
  uint16_t kind = Kind(rec);
  switch (kind) {
    case 1: case 2: case 3: case 4: case 6: case 7:
      return FindableNow(rec) && ColourInFilter(I16(rec, QE_COLOR)) && LineTypeInFilter(rec.b[QE_LTYPE]);
    case QORV_TEXT: return FindableNow(rec) && ColourInFilter(I16(rec, QE_COLOR));
    case QORV_GROUP: case QORV_GROUP22: case QORV_DRAWGROUP: return n && AnyMemberPasses(n);
    case QORV_FIGREF:
      // Colour -1 and line type 255 pass here without asking the colour and line type filters.
      return FindableNow(rec) && (I16(rec, QE_COLOR) == -1 || ColourInFilter(I16(rec, QE_COLOR))) &&
             (rec.b[QE_LTYPE] == 255 || LineTypeInFilter(rec.b[QE_LTYPE]));
    case QORV_PICTURE: case QORV_CPICTURE: case 60: return FindableNow(rec);
    default: return false;
  }
}

// Folds a member's result into a group's running value (kinds 21 and 70).
int Combine(int v, int r) {
  // A v of 0 means that no member has counted yet. Crossing is final, and a mixture becomes
  // crossing: inside followed by outside gives crossing.
  if (r == WindowCrossing) return WindowCrossing;
  if (r == WindowInside) return (v == 0 || v == WindowInside) ? WindowInside : WindowCrossing;
  return (v == 0 || v == WindowOutside) ? WindowOutside : WindowCrossing;
}

int ClassifyGroup(QorvElemNode* n, uint16_t kind, const QorvRect& w, int* result) {
  SearchState& S = Search();
  Store* s = StoreOf(S.handle);
  int v = 0;
  if (s) {
    // While this is above 0, ClassifyInWindow takes members of kinds 1 to 7 even if the kind mask
    // leaves them out. It is a counter because a draw group within another kind of group leads to
    // a nested call.
    ++S.inGroup;
    QorvElement m;
    ForEachMember(s, n, [&](QorvElemNode* x) {
      uint16_t k = KindOf(x);
      if (k == QORV_GROUP || k == QORV_GROUP22 || (kind == QORV_DRAWGROUP && k == QORV_DRAWGROUP)) return;
      ReadOut(S.handle, x, &m);
      if (kind != QORV_GROUP22 && k == QORV_POINT && I16(m, QE_COLOR) == 0 && !S.colourZeroPoints) return;
      int r = WindowOutside;
      int pass = ClassifyInWindow(x, m, w, &r);
      if (pass < 0) return;  // a member the filter does not take does not count
      if (kind == QORV_GROUP22) {
        if (pass == 0) return;
        // Members that miss the window were dropped above, so one inside and one outside give
        // inside here, where Combine would give crossing.
        v = (r == WindowCrossing || v == WindowCrossing) ? WindowCrossing : WindowInside;
      } else {
        v = Combine(v, r);
      }
    });
    --S.inGroup;
  }
  *result = v;
  // If no member counted, *result is 0 and the group does not pass.
  return v == 0 ? 0 : (v == WindowOutside ? 0 : 1);
}

}  // namespace

// Returns -1 if the filter or kind mask refuses the element, 0 if it misses the window and 1 if it
// passes.
int ClassifyInWindow(QorvElemNode* n, const QorvElement& rec, const QorvRect& w, int* result) {
  SearchState& S = Search();
  if (!PassesSearchFilter(n, rec)) return -1;
  uint16_t kind = Kind(rec);
  bool looseKind = kind >= 1 && kind <= 7 && S.inGroup > 0;
  if (!looseKind && !(S.filter.kindMask & KindBit(kind))) return -1;
  // Without a window *result stays unset by this call; Wanted then looks at the pass value alone.
  if (S.noRect) return 1;
  switch (kind) {
    case QORV_LINE: return ClassifyLine(rec, w, result);
    case QORV_POINT: return ClassifyPoint(rec, w, result);
    case QORV_CIRCLE: return ClassifyCircle(rec, w, result);
    case QORV_ARC: return ClassifyArc(rec, w, result);
    case QORV_TEXT: return ClassifyText(S.handle, rec, w, result);
    case QORV_ELLIPSE: case QORV_ELLARC: return ClassifyEllipse(rec, w, result);
    case QORV_FIGREF: {
      // The shape of a reference comes from its definition, so without one it counts as outside.
      QorvElemNode* def = n ? QorvGetFgroupHeaderIdx(n, S.handle) : nullptr;
      if (!def) {
        *result = WindowOutside;
        return 0;
      }
      return ClassifyFigureRef(rec, def->rec, w, result);
    }
    case QORV_PICTURE: case 60: *result = WindowOutside; return ClassifyCornerBox(rec, w, result);
    case QORV_CPICTURE: *result = WindowOutside; return ClassifyRotatedPicture(rec, S.header, w, result);
    case QORV_GROUP: case QORV_GROUP22: case QORV_DRAWGROUP:
      return n ? ClassifyGroup(n, kind, w, result) : 0;
    default: return -1;
  }
}

}  // namespace qorv

namespace qorv {
namespace {

bool LayerLocked(QorvDbHandle* h, const QorvElement& rec) {
  unsigned layer = qorv_rec::U32(rec, QE_LAYER) & 0xFFFF;
  int page = qorv_rec::Page(rec);
  const QorvLayerInfo* li = nullptr;
  if (page == 0) {
    QorvDbInfo* info = HeaderOf(h);
    li = info ? &info->layers : nullptr;
  } else if (QorvPageRec* p = FindPage(h, page)) {
    li = &p->info.layers;
  }
  // A missing page or table, or a layer from 1024 up, counts as not locked. Each word holds 16
  // layers: layer 37 is bit 5 of word 2.
  if (!li || layer >= 1024) return false;
  return (li->lock[layer / 16] >> (layer % 16)) & 1;
}

// One member on a locked layer locks the whole group; a group without its node cannot be searched
// and counts as unlocked.
bool IsLocked(QorvDbHandle* h, Store* s, QorvElemNode* n, const QorvElement& rec) {
  if (!IsGroupKind(Kind(rec))) return LayerLocked(h, rec);
  if (!n) return false;
  bool locked = false;
  QorvElement m;
  // The chain holds the members of nested groups too: their heads need no look of their own.
  ForEachMember(s, n, [&](QorvElemNode* x) {
    if (locked || IsGroupKind(KindOf(x))) return;
    ReadOut(h, x, &m);
    locked = LayerLocked(h, m);
  });
  return locked;
}

bool Wanted(int pass, int result) {
  return pass > 0 && (Search().noRect || (result & Search().filter.resultMask));
}

// Marks what a window (none: every element the filters take) selects in the current drawing.
void SelectInto(QorvMark* m, const QorvRect& w) {
  SearchState& S = Search();
  QorvDbHandle* h = S.handle;
  Store* s = StoreOf(h);
  if (!s) return;
  QorvElement rec, mrec;
  auto visit = [&](QorvElemNode* e) {
    ReadOut(h, e, &rec);
    // Comes before the group is opened, so one locked member keeps out the others as well, even
    // when groupFind would mark them singly.
    if (S.lockMode == 1 && IsLocked(h, s, e, rec)) return;
    // Marks the members in place of their group. They are judged outside ClassifyGroup, so the
    // kind mask applies to them in full.
    if (S.groupFind && IsGroupKind(Kind(rec))) {
      ForEachMember(s, e, [&](QorvElemNode* x) {
        if (IsGroupKind(KindOf(x))) return;
        ReadOut(h, x, &mrec);
        int r = WindowOutside;
        int pass = ClassifyInWindow(x, mrec, w, &r);
        if (Wanted(pass, r)) QorvSetMark(x, m);
      });
      return;
    }
    int r = WindowOutside;
    int pass = ClassifyInWindow(e, rec, w, &r);
    if (Wanted(pass, r)) QorvSetMark(e, m);
  };
  // An element wholly beyond the window is never selected: a window visits the elements
  // the view index finds there (and those it does not place).
  std::vector<QorvElemNode*> near;
  if (!S.noRect && render::ElementsMeeting(h, w, near)) {
    for (QorvElemNode* e : near) visit(e);
    return;
  }
  // Used when there is no window or the index gives no answer. The guard limits the walk to the
  // number of nodes, so a list that loops still ends.
  size_t guard = s->nodes.Used();
  for (QorvElemNode* e = s->Node(h->firstElem); e && guard; e = s->Node(e->next), --guard) visit(e);
}

// Relies on the count that QorvSetMark keeps. An empty mark is destroyed, which frees its bit in
// the drawing; a mark that is returned belongs to the caller, who ends it with QorvDestroyMark.
QorvMark* KeepIfAny(QorvMark* m) {
  if (m && m->count > 0) return m;
  if (m) QorvDestroyMark(m);
  return nullptr;
}

}  // namespace

QorvMark* WindowSelection(QorvRect* rect, QorvDbHandle* h, const QorvDrawParam* view) {
  SearchState& S = Search();
  // Without a view the page mode of an earlier selection stays in force.
  if (view) S.viewPageMode = (int32_t)view->viewPageMode;
  UseDrawing(h);
  if (!h || !StoreOf(h)) return nullptr;
  QorvRect w{};
  if (rect) {
    // Ordered in the caller's own rectangle: x1 50 and x2 10 come back as 10 and 50, and y1 ends
    // up as the larger y.
    if (rect->x2 < rect->x1) std::swap(rect->x1, rect->x2);
    if (rect->y1 < rect->y2) std::swap(rect->y1, rect->y2);
    w = *rect;
    S.noRect = false;
  } else {
    S.noRect = true;
  }
  QorvMark* m = QorvCreateMark(h);
  if (m) SelectInto(m, w);
  S.noRect = false;
  return KeepIfAny(m);
}

}  // namespace qorv

using namespace qorv;

extern "C" int QorvChkFindElement(uint32_t page, uint16_t layer, uint8_t pageMode, int32_t viewPageMode,
                                  QorvDbHandle* h) try {
  return ChkFindElement(h, nullptr, page, layer, pageMode, viewPageMode, Search().pageDet != 0);
} QORV_EXPORT_FAILS

extern "C" int QorvSetPageDetFlag(int flag) try {
  Search().pageDet = flag;
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvGetPageDetFlag() try { return Search().pageDet; } QORV_EXPORT_FAILS

extern "C" int QorvDbSetSerch(const QorvSearchFilter* filter) try {
  if (filter) std::memcpy(&Search().filter, filter, sizeof(QorvSearchFilter));
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvDbGetSerch(QorvSearchFilter* dst) try {
  if (dst) std::memcpy(dst, &Search().filter, sizeof(QorvSearchFilter));
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvSerchSetGrpFind(int value) try {
  SearchState& S = Search();
  // Two settings share this call: 2 and 3 switch only the points of colour 0 in groups, and other
  // values switch only groupFind.
  switch (value) {
    case 0: S.groupFind = 0; break;
    case 2: S.colourZeroPoints = 0; break;
    case 3: S.colourZeroPoints = 1; break;
    default: S.groupFind = 1; break;
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QvSetLockLaySearchMode(int mode) try {
  // The old mode is returned so that a caller can restore it. SelectInto skips locked elements for
  // mode 1 only.
  int old = Search().lockMode;
  Search().lockMode = mode;
  return old;
} QORV_EXPORT_FAILS

extern "C" int QvGetLockLaySearchMode() try { return Search().lockMode; } QORV_EXPORT_FAILS

extern "C" int QvIsLockLayer(QorvElemNode* e, QorvDbHandle* h, const QorvElement* rec) try {
  Store* s = StoreOf(h);
  if (!s || (!e && !rec) || (e && !InStore(e, s))) return 0;
  QorvElement r;
  // A given record takes precedence over the node's own. For a group the node is still needed to
  // reach the members.
  if (rec) r = *rec;
  else ReadOut(h, e, &r);
  return IsLocked(h, s, e, r) ? 1 : 0;
} QORV_EXPORT_FAILS

extern "C" QorvMark* QorvGetWakuElement(QorvRect* rect, QorvDbHandle* h, QorvDrawParam* view) try {
  return WindowSelection(rect, h, view);
} QORV_EXPORT_FAILS

extern "C" int QorvGetElementMarkByPoint(const QorvPoint* p, double halfWidth, QorvMark** out, QorvDbHandle* h,
                                         QorvDrawParam* view) try {
  if (out) *out = nullptr;
  if (!p) return 0;
  // A square around the point: (10, 20) with half width 2 gives x from 8 to 12 and y from 22 down
  // to 18.
  QorvRect w{p->x - halfWidth, p->y + halfWidth, p->x + halfWidth, p->y - halfWidth};
  QorvMark* m = WindowSelection(&w, h, view);
  if (!m) return 0;
  if (out) *out = m;
  else QorvDestroyMark(m);
  return 1;
} QORV_EXPORT_FAILS

extern "C" QorvMark* QorvGetElementMarkByPointWithMark(const QorvPoint* p, double halfWidth, int* out,
                                                       QorvDbHandle* h, int sw, QorvMark* source) try {
  if (!h || !sw || !p) return nullptr;
  if (out) *out = 0;
  Store* s = StoreOf(h);
  if (!s || !source || source->handle != h) return nullptr;
  SearchState& S = Search();
  UseDrawing(h);  // the view page mode stays that of the last window selection
  S.noRect = false;
  QorvRect w{p->x - halfWidth, p->y + halfWidth, p->x + halfWidth, p->y - halfWidth};
  QorvMark* m = QorvCreateMark(h);
  if (!m) return nullptr;
  QorvElement rec;
  // Only list elements marked in source are candidates, and source keeps its marks because m owns
  // a different bit. Lock mode and groupFind play no part here.
  for (QorvElemNode* e = QorvGetNextMark(nullptr, source); e; e = QorvGetNextMark(e, source)) {
    ReadOut(h, e, &rec);
    int r = WindowOutside;
    int pass = ClassifyInWindow(e, rec, w, &r);
    if (Wanted(pass, r)) QorvSetMark(e, m);
  }
  return KeepIfAny(m);
} QORV_EXPORT_FAILS

QORV_HV(QorvChkFindElement)
QORV_HV(QorvSetPageDetFlag)
QORV_HV(QorvGetPageDetFlag)
QORV_HV(QorvDbSetSerch)
QORV_HV(QorvDbGetSerch)
QORV_HV(QorvSerchSetGrpFind)
QORV_HV(QorvGetWakuElement)
QORV_HV(QorvGetElementMarkByPoint)
QORV_HV(QorvGetElementMarkByPointWithMark)
