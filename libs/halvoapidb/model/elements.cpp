// The element store: transforms, the write pipeline, linking and unlinking of nodes, and
// the element exports.
#include <cmath>
#include <cstring>

#include "geom/kernel.h"
#include "model/library.h"
#include "render/viewindex.h"
#include "model/members.h"
#include "model/boundary.h"

namespace qorv {

using namespace qorv_rec;

namespace {
// A transform as it is applied: kind, scale and rotation worked out from its values.
struct Tf {
  // Selects the formula in MapPoint: 0 scales, turns and shifts, 1 scales and shifts, and anything
  // else only shifts.
  int kind;
  // The point (x0, y0) is mapped to (x1, y1), and scale and rotation work about it. The cosine and
  // sine are kept so that they are worked out once for all points of a record.
  double s, rot, c, sn, x0, y0, x1, y1;
};

Tf Derive(const QorvTransform& t) {
  // The kind is worked out on a copy, as the transform passed in is const.
  QorvTransform k = t;
  ComputeTransformKind(k);
  Tf f;
  f.kind = k.kind;
  // Parts that the kind leaves out become neutral, scale 1 and angle 0. Apply can then use them
  // for lengths and angles without looking at the kind.
  f.s = f.kind <= 1 ? t.scale : 1.0;
  f.rot = f.kind == 0 ? t.angle : 0.0;
  f.c = std::cos(f.rot);
  f.sn = std::sin(f.rot);
  f.x0 = t.x0;
  f.y0 = t.y0;
  f.x1 = t.x1;
  f.y1 = t.y1;
  return f;
}

// With (0, 0) going to (10, 0), scale 2 and a quarter turn, the point (1, 0) becomes (10, 2). The
// inverse first takes off the shift and scale, giving (0, 1), and then turns back to (1, 0).
void MapPoint(const Tf& f, double& x, double& y, bool inverse) {
  if (!inverse) {
    switch (f.kind) {
      case 0: {
        double dx = x - f.x0, dy = y - f.y0;
        x = f.x1 + f.s * (dx * f.c - dy * f.sn);
        y = f.y1 + f.s * (dx * f.sn + dy * f.c);
        break;
      }
      case 1:
        x = (x - f.x0) * f.s + f.x1;
        y = (y - f.y0) * f.s + f.y1;
        break;
      default:
        x += f.x1 - f.x0;
        y += f.y1 - f.y0;
        break;
    }
    return;
  }
  switch (f.kind) {
    case 0: {
      // The steps are undone in reverse order, and the division needs a scale other than 0.
      double dx = (x - f.x1) / f.s, dy = (y - f.y1) / f.s;
      x = dx * f.c + dy * f.sn + f.x0;
      y = -dx * f.sn + dy * f.c + f.y0;
      break;
    }
    case 1:
      x = (x - f.x1) / f.s + f.x0;
      y = (y - f.y1) / f.s + f.y0;
      break;
    default:
      x -= f.x1 - f.x0;
      y -= f.y1 - f.y0;
      break;
  }
}

void Apply(const Tf& f, QorvElement& r, bool inverse) {
  // Lengths and angles have no position, so they need only the factor and the added angle, each
  // inverted for the way back. Coordinates go through MapPoint in pairs, because a rotation mixes
  // x and y.
  const double L = inverse ? 1.0 / f.s : f.s;
  const double R = inverse ? -f.rot : f.rot;
  auto point = [&](int ox, int oy) {
    double x = F64(r, ox), y = F64(r, oy);
    MapPoint(f, x, y, inverse);
    SetF64(r, ox, x);
    SetF64(r, oy, y);
  };
  auto mul = [&](int off) { SetF64(r, off, F64(r, off) * L); };
  auto turn = [&](int off) { SetF64(r, off, F64(r, off) + R); };
  if (Kind(r) != QORV_PICTURE) {
    VisitGeometry(r, point, mul, turn);  // figure definitions and the other kinds keep their values
    return;
  }
  // A picture keeps its corners upright: its midpoint is mapped and the corners are set
  // around it, the first one at the larger y.
  double x1 = F64(r, QE_X1), y1 = F64(r, QE_Y1), x2 = F64(r, QE_X2), y2 = F64(r, QE_Y2);
  double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  // Corners (0, 10) and (20, 0) at scale 2 about the origin have their midpoint (10, 5) moved to
  // (20, 10), with half sizes 20 and 10. The new corners are (0, 20) and (40, 0).
  double hw = std::fabs(x2 - x1) / 2 * std::fabs(L), hh = std::fabs(y1 - y2) / 2 * std::fabs(L);
  MapPoint(f, mx, my, inverse);
  // Remembers which corner was on the left, so a picture stored right to left stays that way.
  bool leftFirst = x1 <= x2;
  SetF64(r, QE_X1, leftFirst ? mx - hw : mx + hw);
  SetF64(r, QE_X2, leftFirst ? mx + hw : mx - hw);
  SetF64(r, QE_Y1, my + hh);
  SetF64(r, QE_Y2, my - hh);
  // Since the corners do not turn, the rotation is carried by the picture's angle alone.
  turn(QE_PIC_ANGLE);
}

bool DrawingTransformApplies(const QorvDbHandle* h) {
  const Library& L = Lib();
  return L.transFg && L.drawGate && h->drawTransOn;
}

void ToPage(QorvDbHandle* h, int page, QorvElement& rec, int depth) {
  QorvPageRec* p = FindPage(h, page);
  if (!p || depth > 300) return;  // a parent chain this long is a loop
  // Parents are undone first, the outermost before all others, which is the reverse of
  // TransformToDrawing. For page 3 inside page 1, reading applies 3 and then 1, so writing has to
  // undo 1 and then 3.
  if (p->parent != 0) ToPage(h, p->parent, rec, depth + 1);
  Apply(Derive(p->trans), rec, true);
}
}  // namespace

void ApplyTransform(const QorvTransform& t, QorvElement& rec, bool inverse) { Apply(Derive(t), rec, inverse); }

void TransformToDrawing(QorvDbHandle* h, int page, QorvElement& rec) {
  if (!Lib().transFg) return;
  // Page -1 stands for no page at all: only the drawing's own transform is applied.
  if (page == -1) {
    if (DrawingTransformApplies(h)) Apply(Derive(h->drawTrans), rec, false);
    return;
  }
  // Climbs from the page to its parents, applying each transform to the result of the one before.
  // The bound ends a chain of parents that loops.
  for (int depth = 0; depth <= 300; ++depth) {
    QorvPageRec* p = FindPage(h, page);
    if (!p) return;
    Apply(Derive(p->trans), rec, false);
    page = p->parent;
    if (page == 0) {
      if (DrawingTransformApplies(h)) Apply(Derive(h->drawTrans), rec, false);
      return;
    }
  }
}

void TransformToPage(QorvDbHandle* h, int page, QorvElement& rec) {
  if (Lib().transFg) ToPage(h, page, rec, 0);
}

// The first member's prevMember names the group head, so it is nonzero for every linked member and
// 0 for the head of a chain.
bool IsMember(const QorvElemNode* n) { return n->prevMember != 0; }

void ReadOut(QorvDbHandle* h, const QorvElemNode* n, QorvElement* dst) {
  // The transforms work on the caller's copy, and the node keeps its stored coordinates.
  std::memcpy(dst, &n->rec, sizeof *dst);
  if (IsMember(n) && KindOf(n) != QORV_FIGREF) {
    const QorvElemNode* head = n->store->Node(n->head);
    if (head && KindOf(head) == QORV_FIGDEF) return;  // figure shapes stay in their own coordinates
  }
  int page = Page(*dst);
  // A record on a page reaches the drawing's transform at the end of its chain of parents. One
  // without a page gets it directly.
  if (page != 0) TransformToDrawing(h, page, *dst);
  else if (h->drawTransOn == 1) TransformToDrawing(h, -1, *dst);
}

// Gives dst a text block of its own, so that no two elements release the same one. Records of
// other kinds succeed unchanged, and a text that cannot be found gives a block with nothing copied
// in.
bool CopyText(Store* s, const QorvElement& src, QorvElement& dst) {
  if (Kind(src) != QORV_TEXT) return true;
  // The record's text is looked up in the drawing it belongs to (it may come from another).
  const char* text = (const char*)Resolve(U32(src, QE_TEXT_REF), s);
  QorvRef r;
  char* block = s->NewBlock(&r);
  if (!block) return false;
  if (text) std::memcpy(block, text, strnlen(text, 256));
  SetU32(dst, QE_TEXT_REF, r);
  return true;
}

bool StageRecord(QorvDbHandle* h, Store* s, const QorvElement* rec, QorvElemNode& staged) {
  std::memset(&staged, 0, sizeof staged);
  std::memcpy(&staged.rec, rec, sizeof staged.rec);
  uint16_t kind = Kind(staged.rec);
  bool geometric = (kind >= 1 && kind <= 7) || kind == QORV_FIGDEF || kind == QORV_FIGREF ||
                   kind == QORV_PICTURE || kind == QORV_CPICTURE;
  // The drawing's transform is undone before those of the pages, because reading applies it last.
  // A record read out and written back thus returns to its stored coordinates.
  if (geometric && DrawingTransformApplies(h)) Apply(Derive(h->drawTrans), staged.rec, true);
  int page = Page(staged.rec);
  if (page != 0) TransformToPage(h, page, staged.rec);
  // The text is looked up through the caller's record, while the new reference goes into the
  // staged one. From here on the staged record owns a block, which DropStaged must release if the
  // node is never linked.
  if (kind == QORV_TEXT) return CopyText(s, *rec, staged.rec);
  // Pictures of another drawing keep that drawing's objects: they are not taken along.
  int fields[2];
  for (int i = 0, n = ElementRefFields(kind, fields); i < n; ++i)
    if (CarriesNumber(U32(staged.rec, fields[i])) && !s->Owns(U32(staged.rec, fields[i])))
      SetU32(staged.rec, fields[i], 0);
  return true;
}

void DropStaged(Store* s, QorvElemNode& staged) {
  if (KindOf(&staged) == QORV_TEXT) s->ReleaseRef(U32(staged.rec, QE_TEXT_REF));
}

// ---- lists ------------------------------------------------------------------------------------

void LinkMainEnd(QorvDbHandle* h, Store* s, QorvElemNode* n) {
  Edited(s);
  n->next = 0;
  // The old last element is read here, before lastElem is overwritten below.
  n->prev = h->lastElem;
  if (QorvElemNode* last = s->Node(h->lastElem)) last->next = n->self;
  else h->firstElem = n->self;
  h->lastElem = n->self;
  ++h->elemCount;
}

void LinkMainAfter(QorvDbHandle* h, Store* s, QorvElemNode* n, QorvElemNode* after) {
  Edited(s);
  n->prev = after->self;
  n->next = after->next;
  // Without a successor the new node is the last one, and lastElem has to follow. The successor is
  // read from after before its next is changed.
  if (QorvElemNode* nx = s->Node(after->next)) nx->prev = n->self;
  else h->lastElem = n->self;
  after->next = n->self;
  ++h->elemCount;
}

void LinkMainFront(QorvDbHandle* h, Store* s, QorvElemNode* n) {
  Edited(s);
  n->prev = 0;
  n->next = h->firstElem;
  if (QorvElemNode* first = s->Node(h->firstElem)) first->prev = n->self;
  else h->lastElem = n->self;
  h->firstElem = n->self;
  ++h->elemCount;
}

namespace {
void LinkFigEnd(QorvDbHandle* h, Store* s, QorvElemNode* n) {
  Edited(s);
  n->next = 0;
  n->prev = h->lastFig;
  if (QorvElemNode* last = s->Node(h->lastFig)) last->next = n->self;
  else h->firstFig = n->self;
  h->lastFig = n->self;
  ++h->figCount;
}
}  // namespace

void UnlinkFromList(QorvDbHandle* h, Store* s, QorvElemNode* n) {
  Edited(s);
  // Figure definitions live on a list of their own with its own ends and count. The kind alone
  // picks the list, so it must be the same as when the node was linked.
  bool fig = KindOf(n) == QORV_FIGDEF;
  QorvRef& first = fig ? h->firstFig : h->firstElem;
  QorvRef& last = fig ? h->lastFig : h->lastElem;
  int32_t& count = fig ? h->figCount : h->elemCount;
  // Only the neighbours and the ends are changed; the node keeps its own next and prev.
  if (QorvElemNode* p = s->Node(n->prev)) p->next = n->next;
  else first = n->next;
  if (QorvElemNode* nx = s->Node(n->next)) nx->prev = n->prev;
  else last = n->prev;
  if (count > 0) --count;
}

QorvElemNode* LinkNewNode(QorvDbHandle* h, Store* s, const QorvElemNode& staged, int mode, QorvElemNode* after) {
  QorvElemNode* n = s->NewNode();
  if (!n) return nullptr;
  // The copy stops before colourFlag, so the fields from there on keep what NewNode gave them and
  // are not overwritten by the staged node's zeros.
  std::memcpy(n, &staged, offsetof(QorvElemNode, colourFlag));
  // A figure definition goes to its own list whatever the mode. For the rest, kLinkAfter without a
  // node to follow ends up at the front.
  if (KindOf(n) == QORV_FIGDEF) LinkFigEnd(h, s, n);
  else if (mode == kLinkEnd) LinkMainEnd(h, s, n);
  else if (mode == kLinkAfter && after) LinkMainAfter(h, s, n, after);
  else LinkMainFront(h, s, n);
  return n;
}

// ---- member chains ----------------------------------------------------------------------------


void LinkAfterInChain(Store* s, QorvElemNode* n, QorvElemNode* x) {
  Edited(s);
  // The successor is taken from x before x's member is changed, or the rest of the chain would be
  // lost. The head reference and the member count are left to the caller.
  n->member = x->member;
  if (QorvElemNode* nx = s->Node(x->member)) nx->prevMember = n->self;
  x->member = n->self;
  n->prevMember = x->self;
}

QorvElemNode* LinkNewMember(QorvDbHandle* h, Store* s, const QorvElemNode& staged, QorvElemNode* head,
                            QorvElemNode* refMember) {
  QorvElemNode* x = head;
  if (refMember) {
    x = refMember;
    // Moves on to the end of the chain that refMember is on, so the new member lands last. The
    // number of nodes in use bounds the walk should the chain loop.
    for (size_t guard = s->nodes.Used(); x->member && guard; --guard) {
      QorvElemNode* nx = s->Node(x->member);
      if (!nx) break;
      x = nx;
    }
  } else if (head->count > 0) {
    x = LastOfMembers(s, head);
    if (!x) return nullptr;
  }
  QorvElemNode* n = s->NewNode();
  if (!n) return nullptr;
  std::memcpy(n, &staged, offsetof(QorvElemNode, colourFlag));
  // Members hang on the member chain only. Nonzero next or prev values would tie them to the main
  // list as well.
  n->next = n->prev = 0;
  n->member = n->prevMember = 0;
  LinkAfterInChain(s, n, x);
  n->head = head->self;
  ++head->count;
  return n;
}

namespace {
bool IsDescendant(Store* s, const QorvElemNode* x, QorvRef head) {
  // Climbs from head to head, so members of nested groups are found too. It ends at the first node
  // that is no member itself, as nothing lies above that.
  QorvRef p = x->head;
  for (int depth = 0; p && depth < 100000; ++depth) {
    if (p == head) return true;
    const QorvElemNode* up = s->Node(p);
    if (!up || !IsMember(up)) return false;
    p = up->head;
  }
  return false;
}
}  // namespace

void CollectSubtree(Store* s, QorvElemNode* head, std::vector<QorvElemNode*>& out) {
  // One chain runs through a group and the groups nested in it. In G, A, H, B, C, where H holds B
  // and G holds the rest, collecting H gives B and stops at C, whose heads do not include H.
  for (QorvElemNode* cur = s->Node(head->member); cur && IsMember(cur) && IsDescendant(s, cur, head->self);
       cur = s->Node(cur->member))
    out.push_back(cur);
}

// ---- release ----------------------------------------------------------------------------------

void ReleaseElementData(Store* s, QorvElemNode* n) {
  switch (KindOf(n)) {
    case QORV_TEXT:
      s->ReleaseRef(U32(n->rec, QE_TEXT_REF));
      // The node may live on after this call, as in QorvElemLinkMemFree. A cleared reference keeps
      // a second release from freeing the text again.
      SetU32(n->rec, QE_TEXT_REF, 0);
      break;
    case QORV_PICTURE:
      s->ReleaseRef(U32(n->rec, QE_PIC_BITMAP));
      ReleasePictureDib(s, U32(n->rec, QE_PIC_GMEM));
      SetU32(n->rec, QE_PIC_BITMAP, 0);
      SetU32(n->rec, QE_PIC_GMEM, 0);
      break;
    case QORV_CPICTURE: ReleaseRasterBuffers(s, n); break;
    default: break;
  }
  QorvDbLink* l = s->Link(n->data);
  n->data = 0;
  while (l) {
    // The successor is read before the record that names it is freed.
    QorvDbLink* next = s->Link(l->next);
    ReleaseLinkWithData(s, l);
    l = next;
  }
}

void ReleaseElementDeep(Store* s, QorvElemNode* n) {
  std::vector<QorvElemNode*> members;
  try {
    // The whole list is gathered before anything is freed, because the walk reads the member and
    // head references of the nodes about to go.
    CollectSubtree(s, n, members);
  } catch (...) {
    members.clear();  // without memory for the list the members stay until the drawing goes
  }
  for (QorvElemNode* m : members) {
    ReleaseElementData(s, m);
    s->FreeNode(m);
  }
  ReleaseElementData(s, n);
  s->FreeNode(n);
}

int UnlinkElement(QorvElemNode* n, QorvDbHandle* h, int mode) {
  Store* s = StoreOf(h);
  // A member is not on the main list, so unlinking it there would damage the ends and the count.
  if (!InStore(n, s) || IsMember(n)) return 0;
  UnlinkFromList(h, s, n);
  // In other modes the node and its data stay alive and pass to the caller, as when
  // QorvDeleteElement has recorded an undo entry for it.
  if (mode == 0) ReleaseElementDeep(s, n);
  return 1;
}

void SetFigureIndex(QorvElemNode* n, int32_t index, QorvElemNode* def) {
  // LinkNewMember counts a head's members in count, so a draw group keeps its index in figIndex.
  // Other kinds use count for it.
  if (KindOf(n) == QORV_DRAWGROUP) n->figIndex = index;
  else n->count = index;
  n->figDef = def ? def->self : 0;
}

// Counts from 0 in list order. A result of 0 stands for the first definition and equally for one
// that is not on the list.
int FigureIndexOf(QorvDbHandle* h, Store* s, QorvElemNode* def) {
  int i = 0;
  for (QorvElemNode* f = s->Node(h->firstFig); f; f = s->Node(f->next), ++i)
    if (f == def) return i;
  return 0;
}

void DeleteAllElements(QorvDbHandle* h, Store* s) {
  Edited(s);
  for (QorvRef* first : {&h->firstElem, &h->firstFig}) {
    QorvElemNode* n = s->Node(*first);
    while (n) {
      QorvElemNode* next = s->Node(n->next);
      ReleaseElementDeep(s, n);
      n = next;
    }
  }
  // The nodes were freed without unlinking each one, so the ends and counts are reset here
  // together.
  h->firstElem = h->lastElem = h->firstFig = h->lastFig = 0;
  h->elemCount = h->figCount = 0;
}

}  // namespace qorv

using namespace qorv;
using namespace qorv_rec;

extern "C" QorvElemNode* QorvReadElement(QorvElemNode* start, int step, QorvElement* dst, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s || (start && !InStore(start, s))) return nullptr;
  QorvElemNode* n = start ? start : s->Node(h->firstElem);
  // Step 0 reads the start itself and 1 the one behind it; a null start with step 2 gives the
  // third element. Running off either end leaves null.
  for (; n && step > 0; --step) n = s->Node(n->next);
  for (; n && step < 0; ++step) n = s->Node(n->prev);
  if (!n) return nullptr;
  if (dst) ReadOut(h, n, dst);
  return n;
} QORV_EXPORT_FAILS

extern "C" QorvElement* QorvMemChangeElement(QorvElement* dst, const QorvElement* src) try {
  if (!dst || !src) return dst;
  // The two records may overlap, which memcpy does not allow.
  std::memmove(dst, src, sizeof *dst);
  return dst;
} QORV_EXPORT_FAILS

namespace {
QorvElemNode* WriteNew(const QorvElement* rec, QorvDbHandle* h, QorvElemNode* after, int mode) {
  Store* s = UseHandle(h);
  if (!s || !rec) return nullptr;
  uint16_t kind = Kind(*rec);
  // Figure definitions and references are not accepted through the plain element exports.
  if (kind == QORV_FIGDEF || kind == QORV_FIGREF) return nullptr;
  QorvElemNode staged;
  if (!StageRecord(h, s, rec, staged)) return nullptr;
  // Taken before the node is linked, so that the view index can compare the drawing's state before
  // and after the append.
  const render::IndexMark before = render::MarkOf(h, s);
  QorvElemNode* n = LinkNewNode(h, s, staged, mode, after);
  if (!n) {
    DropStaged(s, staged);
    return nullptr;
  }
  if (h->undoOn) {
    if (mode == kLinkEnd) Log("Virtual", "UNDO記録", h->undoOn);
    if (!DbAddUndo(n, h, 300, nullptr, nullptr)) return nullptr;
  }
  if (mode == kLinkEnd) render::IndexAppended(h, s, n, before);
  return n;
}
}  // namespace

extern "C" QorvElemNode* QorvAppendElement(const QorvElement* rec, QorvDbHandle* h) try {
  return WriteNew(rec, h, nullptr, kLinkEnd);
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvInsertElement(QorvElemNode* after, const QorvElement* rec, QorvDbHandle* h) try {
  // A member has no place on the main list, so nothing can be inserted behind it there.
  if (!after || IsMember(after) || !InStore(after, StoreOf(h))) return nullptr;
  return WriteNew(rec, h, after, kLinkAfter);
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvChangeElement(QorvElemNode* e, const QorvElement* rec, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!InStore(e, s) || !rec) return nullptr;
  const render::IndexMark before = render::MarkOf(h, s);
  QorvElemNode staged;
  // The new record is complete, text included, before the element is touched. A failure up to the
  // undo entry thus leaves the element as it was.
  if (!StageRecord(h, s, rec, staged)) return nullptr;
  if (h->undoOn) {
    QorvElemNode* saved = s->NewNode();
    if (!saved) {
      DropStaged(s, staged);
      return nullptr;
    }
    std::memcpy(&saved->rec, &e->rec, sizeof saved->rec);
    // The saved state needs its own text and data records, since the element's text is released
    // further down and its data may change later.
    bool ok = CopyText(s, e->rec, saved->rec) && CopyDataRecords(s, e, s, saved);
    saved->head = e->head;
    saved->figIndex = e->figIndex;
    saved->figDef = e->figDef;
    saved->count = e->count;
    // The copy keeps the picture compressed only.
    if (KindOf(saved) == QORV_CPICTURE && !KeepPictureCompressed(e->rec, saved->rec)) ok = false;
    if (!ok || !DbAddUndo(e, h, 302, saved, nullptr)) {
      // After a failed CopyText the saved record still names the element's own text. Releasing it
      // with the copy would take the text away from an element that stays in use.
      if (!ok && KindOf(saved) == QORV_TEXT && U32(saved->rec, QE_TEXT_REF) == U32(e->rec, QE_TEXT_REF))
        SetU32(saved->rec, QE_TEXT_REF, 0);  // the copy never got a text of its own
      ReleaseElementData(s, saved);
      s->FreeNode(saved);
      DropStaged(s, staged);
      return nullptr;
    }
  }
  // Must come before the record is overwritten, as the only reference to the old text is in it.
  if (KindOf(e) == QORV_TEXT) s->ReleaseRef(U32(e->rec, QE_TEXT_REF));
  Edited(s);
  // Only the record is replaced. Links, group membership and data records stay, so the node keeps
  // its place and callers keep their pointer.
  std::memcpy(&e->rec, &staged.rec, sizeof e->rec);
  render::IndexChanged(h, s, e, before);
  return e;
} QORV_EXPORT_FAILS

extern "C" int QorvDeleteElement(QorvElemNode* e, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!InStore(e, s) || IsMember(e)) return 0;
  const render::IndexMark before = render::MarkOf(h, s);
  int done;
  if (h->undoOn) {
    // The journal entry comes first: if it cannot be made, the element stays in the drawing.
    if (!DbAddUndo(e, h, 301, nullptr, nullptr)) return 0;
    done = UnlinkElement(e, h, 1);
  } else {
    done = UnlinkElement(e, h, 0);
  }
  if (done) render::IndexDeleted(h, s, e, before);
  return done;
} QORV_EXPORT_FAILS

extern "C" int QorvAllDeleteElement(QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s) return 0;
  // The journal can only refer to elements that are about to go: it goes first.
  FreeUndoList(h, s);
  DeleteAllElements(h, s);
  return 0;
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvAppendElementEx1(const QorvElement* rec, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s || !rec) return nullptr;
  // Stored as given, with no transform undone, no undo entry and no notice to the view index. Only
  // the text is copied.
  QorvElemNode staged{};
  std::memcpy(&staged.rec, rec, sizeof staged.rec);
  if (!CopyText(s, *rec, staged.rec)) return nullptr;
  QorvElemNode* n = LinkNewNode(h, s, staged, kLinkEnd, nullptr);
  if (!n) DropStaged(s, staged);
  return n;
} QORV_EXPORT_FAILS

namespace qorv {
// Takes count nodes at once; all or none.
bool TakeNodes(Store* s, int count, QorvElemNode** nodes) {
  for (int i = 0; i < count; ++i) {
    nodes[i] = s->NewNode();
    // If the third node fails, i is 2 and the loop below gives back nodes 1 and 0.
    if (!nodes[i]) {
      while (i-- > 0) s->FreeNode(nodes[i]);
      return false;
    }
  }
  return true;
}

// A record taken over whole: its text reference becomes the element's (a text of another
// drawing is copied, as that drawing keeps its own).
void TakeOver(Store* s, QorvElemNode* n, const QorvElement& rec) {
  Edited(s);
  std::memcpy(&n->rec, &rec, sizeof n->rec);
  if (Kind(rec) == QORV_TEXT) SetU32(n->rec, QE_TEXT_REF, OwnTextRef(s, s->Adopt(U32(rec, QE_TEXT_REF))));
}

// Bounds a batch at 16777216 elements.
constexpr int kMaxBatch = 1 << 24;
}  // namespace qorv

extern "C" int QorvAppendElementEx2(int count, const QorvElement* recs, QorvElemNode** nodes, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s || count < 0 || count > kMaxBatch || (count && (!recs || !nodes))) return 0;
  // All nodes are taken before the first is linked, so running short leaves the drawing's list
  // unchanged.
  if (!TakeNodes(s, count, nodes)) return 0;
  for (int i = 0; i < count; ++i) {
    TakeOver(s, nodes[i], recs[i]);
    LinkMainEnd(h, s, nodes[i]);
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvCopyString(const QorvElement* src, QorvElement* dst) try {
  if (!src || !dst) return 0;
  // Other kinds have no text to copy, which counts as success and leaves dst as it is.
  if (Kind(*src) != QORV_TEXT) return 1;
  // The text of the drawing the record belongs to (or a loose one of this copy).
  const char* text = (const char*)Resolve(U32(*src, QE_TEXT_REF), nullptr);
  char* block = QorvGet256Mem();
  if (!block) return 0;
  if (text) std::memcpy(block, text, strnlen(text, 256));
  // The block belongs to no drawing, so it is entered in the library's loose table, which gives it
  // a reference that a record can hold. If that fails, the block is freed here.
  QorvRef r = Lib().loose.Add(block, 257, Obj::Block256);
  if (!r) {
    QorvFree256Mem(block);
    return 0;
  }
  SetU32(*dst, QE_TEXT_REF, r);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvElemLinkMemFree(QorvElemNode* e) try {
  if (!e || !e->store) return 0;
  // Releases the texts, pictures and data records but not the node, which stays linked in its
  // drawing.
  ReleaseElementData(e->store, e);
  return 1;
} QORV_EXPORT_FAILS

QORV_HV(QorvReadElement)
QORV_HV(QorvAppendElement)
QORV_HV(QorvAppendElementEx1)
QORV_HV(QorvAppendElementEx2)
QORV_HV(QorvInsertElement)
QORV_HV(QorvChangeElement)
QORV_HV(QorvDeleteElement)
QORV_HV(QorvAllDeleteElement)
QORV_HV(QorvMemChangeElement)
QORV_HV(QorvElemLinkMemFree)
QORV_HV(QorvCopyString)
