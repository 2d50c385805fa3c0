// The undo journal: recording, discarding, limiting and clearing, and the list primitives
// with which the caller takes an edit back or repeats it.
#include <cstring>

#include "model/library.h"
#include "model/boundary.h"

namespace qorv {

namespace {
// What a record keeps that is no longer in the drawing, for the side it is discarded from.
void ReleaseKept(Store* s, QorvDbLink* l, bool redoSide) {
  // Types 302 and 306 keep a saved node in v[4] on both sides. For 300 and 303 the element itself
  // is out of the drawing only on the redo side, for 301 and 305 only on the undo side; freeing it
  // on the other side would destroy an element still in use. Other types release nothing.
  int t = l->type;
  QorvRef what = 0;
  if (t == 302 || t == 306) what = (QorvRef)l->v[4];
  else if (redoSide && (t == 300 || t == 303)) what = l->data;
  else if (!redoSide && (t == 301 || t == 305)) what = l->data;
  if (QorvElemNode* n = s->Node(what)) ReleaseElementDeep(s, n);
}

void MarkReachable(QorvDbHandle* h, Store* s) {
  // One budget covers both lists and all member chains, so damaged links cannot keep the walk
  // going. The caller has to set state back from 2 to 0.
  size_t guard = s->nodes.Used();
  for (QorvRef first : {h->firstElem, h->firstFig}) {
    for (QorvElemNode* e = s->Node(first); e && guard; e = s->Node(e->next), --guard) {
      e->state = 2;
      for (QorvElemNode* m = s->Node(e->member); m && guard; m = s->Node(m->member), --guard) m->state = 2;
    }
  }
}
}  // namespace

// Adds a record after the current position and makes it the new position. Whatever lies beyond is
// redo, which a new edit makes unrepeatable, so it is dropped first, even if no link can then be
// allocated.
int DbAddUndo(QorvElemNode* e, QorvDbHandle* h, int code, QorvElemNode* saved, QorvElemNode* group) {
  if (!e) {
    Log("DB_UNDO", "DbAddUndo-1", 0);
    return 0;
  }
  Store* s = StoreOf(h);
  if (!s) {
    Log("DB_UNDO", "DbAddUndo-2", 0);
    return 0;
  }
  QorvDbLink* pos = s->Link(h->undoPos);
  if (pos) {
    if (QorvDbLink* nx = s->Link(pos->next)) DropRedoTail(h, s, nx);
  } else if (QorvDbLink* first = s->Link(h->undoFirst)) {
    // No position but a first record means that everything has been taken back, so the whole list
    // is redo.
    DropRedoTail(h, s, first);
  }
  QorvRef r;
  QorvDbLink* l = s->NewLink(&r);
  if (!l) {
    Log("DB_LINK", "AddLink-3", 0);
    Log("DB_UNDO", "DbAddUndo-3", 0);
    return 0;
  }
  l->type = code;
  l->data = e->self;
  // The links are stored as they stand at the call, so the caller's order of linking and recording
  // decides which neighbours are kept.
  l->v[0] = (int32_t)e->prev;
  l->v[1] = (int32_t)e->next;
  l->v[2] = (int32_t)e->prevMember;
  l->v[3] = (int32_t)e->member;
  l->v[4] = saved ? (int32_t)saved->self : 0;
  l->v[5] = group ? (int32_t)group->self : 0;
  l->prev = pos ? LinkRef(pos) : 0;
  l->next = 0;
  if (pos) pos->next = r;
  else h->undoFirst = r;
  h->undoPos = r;
  return 1;
}

void DropRedoTail(QorvDbHandle* h, Store* s, QorvDbLink* from) {
  if (!from) return;
  QorvDbLink* before = s->Link(from->prev);
  QorvDbLink* last = from;
  while (QorvDbLink* nx = s->Link(last->next)) last = nx;
  // Frees from the newest record back to from, reading prev before the link is gone.
  for (QorvDbLink* l = last;;) {
    QorvDbLink* prev = s->Link(l->prev);
    bool done = l == from;
    ReleaseKept(s, l, true);
    if (h->undoPos == LinkRef(l)) h->undoPos = 0;
    s->FreeLink(l);
    if (done || !prev) break;
    l = prev;
  }
  if (before) before->next = 0;
  else h->undoFirst = 0;
}

// Frees the oldest records up to and including upTo, which must be in the list. With records 1 to
// 4 and upTo at 2, record 3 becomes the first and its prev is cleared.
void TrimUndoHead(QorvDbHandle* h, Store* s, QorvDbLink* upTo) {
  if (!upTo) return;
  QorvDbLink* after = s->Link(upTo->next);
  for (QorvDbLink* l = s->Link(h->undoFirst); l;) {
    QorvDbLink* next = s->Link(l->next);
    bool done = l == upTo;
    ReleaseKept(s, l, false);
    if (h->undoPos == LinkRef(l)) h->undoPos = 0;
    s->FreeLink(l);
    if (done) break;
    l = next;
  }
  h->undoFirst = after ? LinkRef(after) : 0;
  if (after) after->prev = 0;
}

namespace {
void DiscardBothSides(QorvDbHandle* h, Store* s) {
  QorvDbLink* pos = s->Link(h->undoPos);
  // The position divides the list: later records are released as redo, the position and earlier
  // ones as undo. The sides must not be mixed up, since ReleaseKept frees different nodes for
  // each.
  DropRedoTail(h, s, pos ? s->Link(pos->next) : s->Link(h->undoFirst));
  if (pos) TrimUndoHead(h, s, pos);
  h->undoFirst = h->undoPos = 0;
}
}  // namespace

void FreeUndoList(QorvDbHandle* h, Store* s) {
  DiscardBothSides(h, s);
  // QorvClearUndoElement empties the journal too but leaves this flag alone.
  h->undoOn = 0;
}

}  // namespace qorv

using namespace qorv;

extern "C" int QorvUndoFgSet(QorvDbHandle* h, int value) try {
  if (!h) return 0;
  h->undoOn = value;
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvUndoFgGet(QorvDbHandle* h) try { return h ? h->undoOn : 0; } QORV_EXPORT_FAILS

extern "C" int QorvMakUndoPass(QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (s) {
    // Key 1 closes an undo step at the current record; QorvCheckUndo counts these keys.
    if (QorvDbLink* pos = s->Link(h->undoPos)) pos->key = 1;
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvIsUndo(QorvDbHandle* h) try {
  Store* s = StoreOf(h);
  return s && s->Link(h->undoPos) ? 1 : 0;
} QORV_EXPORT_FAILS

extern "C" int QorvIsRedo(QorvDbHandle* h) try {
  Store* s = StoreOf(h);
  if (!s) return 0;
  if (QorvDbLink* pos = s->Link(h->undoPos)) return s->Link(pos->next) ? 1 : 0;
  // Without a position every record has been taken back, so any record at all can be repeated.
  return s->Link(h->undoFirst) ? 1 : 0;
} QORV_EXPORT_FAILS

extern "C" int QorvCheckUndo(int steps, uint32_t, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s || steps < 1) return 0;
  QorvDbLink* pos = s->Link(h->undoPos);
  if (!pos) return 1;
  int count = 0;
  // Counting starts before the position, so the key on the newest record is left out. With keys 1,
  // 1, 0, 1 and steps = 2, the walk reaches the first record and trims it, leaving the two newest
  // steps.
  for (QorvDbLink* l = s->Link(pos->prev); l; l = s->Link(l->prev)) {
    if (l->key == 1 && ++count == steps) {
      TrimUndoHead(h, s, l);
      break;
    }
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvClearUndoElement(QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s) return 0;
  if (!s->Link(h->undoFirst)) return 1;
  // Must come before the marking, as journal records may still hold nodes that the drawing's lists
  // no longer reach.
  DiscardBothSides(h, s);
  // Nodes that nothing reaches any more (taken-out members, stray copies) go back too.
  MarkReachable(h, s);
  std::vector<QorvElemNode*> stray;
  try {
    // Strays are only collected here and freed afterwards, so the store does not change while it
    // is being walked.
    s->nodes.ForEach([&](QorvElemNode* n) {
      if (n->state == 2) n->state = 0;
      else stray.push_back(n);
    });
  } catch (...) {
    // If the collecting fails, no stray is freed; the journal is already empty by then.
    stray.clear();
  }
  for (QorvElemNode* n : stray) {
    ReleaseElementData(s, n);
    s->FreeNode(n);
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvUndoDelElement(QorvElemNode* e, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!InStore(e, s) || IsMember(e)) return 0;
  UnlinkFromList(h, s, e);  // the node keeps its own links, to be put back where it was
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvUndoAddElement(QorvElemNode* e, QorvDbHandle* h, int place, QorvElemNode* after) try {
  Store* s = UseHandle(h);
  if (!s || !e) return 1;
  if (!InStore(e, s) || (after && !InStore(after, s))) return 0;  // a node of another drawing
  Edited(s);
  // Figure definitions have a list of their own and always go to its end, whatever place and after
  // say.
  if (KindOf(e) == QORV_FIGDEF) {
    QorvElemNode* last = s->Node(h->lastFig);
    // Follows next in case lastFig is not the real end; the node count bounds the steps.
    for (size_t g = s->nodes.Used(); last && last->next && g; --g) last = s->Node(last->next);
    e->next = 0;
    e->prev = last ? last->self : 0;
    if (last) last->next = e->self;
    else h->firstFig = e->self;
    h->lastFig = e->self;
    ++h->figCount;
    return 1;
  }
  if (place == 1 && after) {
    LinkMainAfter(h, s, e, after);
  } else if (place == 1 || place == 0) {
    // Place 1 without a predecessor means the front, just like place 0; any other value means the
    // end.
    LinkMainFront(h, s, e);
  } else {
    QorvElemNode* last = s->Node(h->lastElem);
    for (size_t g = s->nodes.Used(); last && last->next && g; --g) last = s->Node(last->next);
    // Corrects lastElem before LinkMainEnd is called, so that the element is joined to the real
    // end.
    h->lastElem = last ? last->self : 0;
    LinkMainEnd(h, s, e);
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvUndoChgElement(QorvElemNode* a, QorvElemNode* b) try {
  if (!a || !b || a->store != b->store) return 0;
  Edited(a->store);
  // Only the contents change places; both nodes keep their own links and self, so references to
  // them stay valid. A second call swaps everything back, which serves for repeating the edit.
  std::swap(a->rec, b->rec);
  std::swap(a->head, b->head);
  std::swap(a->figIndex, b->figIndex);
  std::swap(a->figDef, b->figDef);
  std::swap(a->count, b->count);
  std::swap(a->data, b->data);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvUndoAddMemberElement(QorvElemNode* member, QorvElemNode* pred, int sw, uint32_t,
                                        QorvElemNode* head) try {
  if (!member || !sw) return 0;
  if (!pred || !member->store) return 1;
  // References are resolved within one store, so nodes of different drawings must not be chained
  // together.
  if (pred->store != member->store || (head && head->store != member->store)) return 0;
  LinkAfterInChain(member->store, member, pred);
  if (head) ++head->count;
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvUndoDelMemberElement(QorvElemNode* member, uint32_t, int sw, uint32_t, QorvElemNode* head) try {
  if (!member || !sw) return 0;
  Store* s = member->store;
  QorvElemNode* prev = s ? s->Node(member->prevMember) : nullptr;
  // Without a predecessor there is nothing to unlink, and that counts as success.
  if (!prev) return 1;
  Edited(s);
  // The member keeps its own links; only its neighbours are joined past it.
  prev->member = member->member;
  if (QorvElemNode* next = s->Node(member->member)) next->prevMember = member->prevMember;
  if (head && head->count > 0) --head->count;
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvAppendUndoElement(...) try { return 1; } QORV_EXPORT_FAILS

QORV_HV(QorvUndoFgSet)
QORV_HV(QorvUndoFgGet)
QORV_HV(QorvMakUndoPass)
QORV_HV(QorvIsUndo)
QORV_HV(QorvIsRedo)
QORV_HV(QorvCheckUndo)
QORV_HV(QorvClearUndoElement)
QORV_HV(QorvUndoDelElement)
QORV_HV(QorvUndoAddElement)
QORV_HV(QorvUndoChgElement)
QORV_HV(QorvUndoAddMemberElement)
QORV_HV(QorvUndoDelMemberElement)
QORV_HV(QorvAppendUndoElement)
