// Groups, figure definitions and references, and selections turned into groups.
#include <cstring>

#include "model/library.h"
#include "model/members.h"
#include "model/boundary.h"

namespace qorv {
// QorvAppendElementEx3 uses this pair: TakeNodes gets the whole batch of nodes before anything is
// linked, and TakeOver then fills the nodes one by one.
bool TakeNodes(Store* s, int count, QorvElemNode** nodes);
void TakeOver(Store* s, QorvElemNode* n, const QorvElement& rec);
}  // namespace qorv

using namespace qorv;
using namespace qorv_rec;

namespace {
// A member through the write pipeline, linked into the head's chain.
QorvElemNode* WriteMember(const QorvElement* rec, QorvElemNode* head, QorvDbHandle* h, QorvElemNode* ref,
                          Store* s) {
  // Works in two steps: StageRecord prepares the node's content, then LinkNewMember puts it into
  // the chain. If linking fails, the staged content belongs to no node and has to be dropped here.
  // Both failures come back as nullptr.
  QorvElemNode staged;
  if (!StageRecord(h, s, rec, staged)) return nullptr;
  QorvElemNode* n = LinkNewMember(h, s, staged, head, ref);
  if (!n) DropStaged(s, staged);
  return n;
}

// Takes one step along the member link and does not check where the group ends. A head's first
// member and a member's successor hang on the same link, so both reading calls share this. Members
// of a nested group lie in the same chain, so a walk made of these steps enters them too. When
// there is no next node, dst stays as it was.
QorvElemNode* ReadMemberLink(QorvElemNode* e, QorvElement* dst, QorvDbHandle* h) {
  Store* s = UseHandle(h);
  if (!InStore(e, s)) return nullptr;
  QorvElemNode* n = s->Node(e->member);
  if (n && dst) ReadOut(h, n, dst);
  return n;
}
}  // namespace

extern "C" QorvElemNode* QorvAppendMemberElement(const QorvElement* rec, QorvElemNode* head, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!rec || !InStore(head, s)) return nullptr;
  uint16_t k = KindOf(head);
  if (k != QORV_GROUP && k != QORV_GROUP22 && k != QORV_FIGDEF) return nullptr;
  QorvElemNode* n = WriteMember(rec, head, h, nullptr, s);
  if (n && h->undoOn && !DbAddUndo(n, h, 304, nullptr, head)) return nullptr;
  return n;
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvAppendMemberElementExt(const QorvElement* rec, QorvElemNode* head, QorvDbHandle* h,
                                                    QorvElemNode* refMember) try {
  Store* s = UseHandle(h);
  if (!rec || !InStore(head, s) || (refMember && !InStore(refMember, s))) return nullptr;
  uint16_t k = KindOf(head);
  if (k != QORV_GROUP && k != QORV_GROUP22 && k != QORV_FIGDEF) {
    Log("API_ELM", "AppendMember-1", 0);
    return nullptr;
  }
  // An empty group has no member to place the new one by, so refMember is dropped rather than
  // making the call fail.
  QorvElemNode* n = WriteMember(rec, head, h, head->count > 0 ? refMember : nullptr, s);
  if (n && h->undoOn && !DbAddUndo(n, h, 304, nullptr, head)) {
    Log("API_ELM", "AppendMember-2", 0);
    return nullptr;
  }
  return n;
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvAppendDrawGroup(QorvElemNode* owner, const QorvElement* rec, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  // The owner is optional, but one that is given has to belong to this drawing.
  if (!s || !rec || Kind(*rec) != QORV_DRAWGROUP || (owner && !InStore(owner, s))) return nullptr;
  QorvElemNode staged;
  if (!StageRecord(h, s, rec, staged)) return nullptr;
  // The owner goes into the head link, 0 meaning none. QorvGetFgroupHeaderIdx later reads this
  // link to find the definition when the owner is one.
  staged.head = owner ? owner->self : 0;
  QorvElemNode* n = LinkNewNode(h, s, staged, kLinkEnd, nullptr);
  if (!n) DropStaged(s, staged);
  return n;
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvAppendDrawGroupMember(QorvElemNode* head, QorvElemNode* refMember,
                                                   const QorvElement* rec, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!rec || !InStore(head, s) || (refMember && !InStore(refMember, s))) return nullptr;
  uint16_t k = KindOf(head);
  // Accepts a drawing group or a figure definition, but not the plain group kinds that
  // QorvAppendMemberElement takes. This call also adds no undo record of its own.
  if (k != QORV_DRAWGROUP && k != QORV_FIGDEF) return nullptr;
  return WriteMember(rec, head, h, head->count > 0 ? refMember : nullptr, s);
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvAppendElementEx3(int count, const QorvElement* recs, QorvElemNode** nodes,
                                              QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  // A count of 0 is valid, even with null arrays, and yields an empty group. The upper bound is
  // 16777216 records.
  if (!s || count < 0 || count > (1 << 24) || (count && (!recs || !nodes))) return nullptr;
  // All nodes are obtained before the head is created, so a shortage shows up while the drawing
  // has no new group in it yet.
  if (!TakeNodes(s, count, nodes)) return nullptr;
  QorvElement headRec{};
  SetKind(headRec, QORV_GROUP);
  QorvElemNode* head = QorvAppendElementEx1(&headRec, h);
  if (!head) {
    // The nodes hang in no chain at this point, so nothing else would give them back.
    for (int i = 0; i < count; ++i) s->FreeNode(nodes[i]);
    return nullptr;
  }
  QorvElemNode* prev = head;
  // Builds the chain by hand, in the order of recs. Three records A, B, C give head, A, B, C along
  // the member links; prevMember runs the other way, A's naming the head. All three carry the head
  // in their head link, and the count becomes 3.
  for (int i = 0; i < count; ++i) {
    QorvElemNode* n = nodes[i];
    TakeOver(s, n, recs[i]);
    n->prevMember = prev->self;
    prev->member = n->self;
    n->head = head->self;
    prev = n;
  }
  head->count = count;
  return head;
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvMakeGroupExtr(QorvMark* mark) try {
  if (!mark || !mark->handle) {
    Log("QorvMakeGroupExtr", "パラメータエラー", 0);
    return nullptr;
  }
  QorvDbHandle* h = mark->handle;
  Store* s = UseHandle(h);
  if (!s) return nullptr;
  Edited(s);
  QorvElement headRec{};
  SetKind(headRec, QORV_GROUP);
  QorvElemNode* head = QorvAppendElement(&headRec, h);
  if (!head) return nullptr;
  // A mark owns one bit. Just this bit is tested and cleared below, so elements held by other
  // marks keep theirs.
  uint32_t bit = mark->bit;
  // Undo-record marks name their elements through the marked records.
  if (mark->kind == 1) {
    // State 3 is a temporary flag that carries the choice from the undo records over to the walk
    // of the main list. That walk sets the state back to 0 on the elements it passes, chosen or
    // not.
    for (QorvDbLink* l = s->Link(h->undoFirst); l; l = s->Link(l->next)) {
      if (!(l->markBits & bit)) continue;
      l->markBits &= ~bit;
      if (mark->count > 0) --mark->count;
      if (QorvElemNode* e = s->Node(l->data)) e->state = 3;  // to be moved
    }
  }
  QorvElemNode* tail = head;
  for (QorvElemNode* e = s->Node(h->firstElem); e;) {
    // The successor is read first because moving e clears its next link.
    QorvElemNode* next = s->Node(e->next);
    bool marked;
    if (mark->kind == 1) {
      marked = e->state == 3;
      e->state = 0;
    } else {
      marked = (e->marks & bit) != 0;
      if (marked) {
        e->marks &= ~bit;
        if (mark->count > 0) --mark->count;
      }
    }
    // The new head is kept from being moved into itself.
    if (marked && e != head) {
      UnlinkFromList(h, s, e);
      e->next = e->prev = 0;
      // The moved element keeps its own members behind it in the chain.
      std::vector<QorvElemNode*> sub;
      try {
        CollectSubtree(s, e, sub);
      } catch (...) {
      }
      // The last node of e's own subtree, or e itself when it has no members. What followed the
      // tail has to follow this node.
      QorvElemNode* end = sub.empty() ? e : sub.back();
      // Splices the run from e to end in behind the tail. If e is a group with members m1 and m2,
      // the chain becomes head, e, m1, m2, and m2 is the new tail. The tail's old member link must
      // be read before it is overwritten two steps later.
      end->member = tail->member;
      if (QorvElemNode* after = s->Node(tail->member)) after->prevMember = end->self;
      tail->member = e->self;
      e->prevMember = tail->self;
      e->head = head->self;
      // Counts direct members: a moved group adds 1 whatever it contains, since its members still
      // name it as their head.
      ++head->count;
      tail = end;
    }
    e = next;
  }
  return head;
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvReadFirstMember(QorvElemNode* e, QorvElement* dst, QorvDbHandle* h) try {
  return ReadMemberLink(e, dst, h);
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvReadNextMember(QorvElemNode* e, QorvElement* dst, QorvDbHandle* h) try {
  return ReadMemberLink(e, dst, h);
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvReadNextMember2(QorvElemNode* head, QorvElemNode* cur, QorvElement* dst,
                                             QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!InStore(head, s) || (cur && !InStore(cur, s))) return nullptr;
  QorvElemNode* n;
  // Null or the head itself starts the walk at the first member.
  if (!cur || cur == head) {
    n = s->Node(head->member);
  } else if (IsGroupKind(KindOf(cur))) {
    // After the nested group's own members.
    QorvElemNode* last = LastOfMembers(s, cur);
    n = last ? s->Node(last->member) : nullptr;
  } else {
    n = s->Node(cur->member);
  }
  // A chain runs on past the end of a nested group, so the head link decides where the group
  // stops. Take G holding a, H and d, with H holding b and c: the chain is G, a, H, b, c, d.
  // Walking G, the step after H starts from c and gives d. Walking H, the node after c is d, whose
  // head is G, so the walk ends.
  if (!n || n->head != head->self) return nullptr;
  if (dst) ReadOut(h, n, dst);
  return n;
} QORV_EXPORT_FAILS

extern "C" int QorvGetMemberNum(QorvElemNode* e, QorvDbHandle* h) try { return e && h ? e->count : 0; } QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvCreateFgroupHead(const QorvElement* rec, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s || !rec || Kind(*rec) != QORV_FIGDEF) return nullptr;
  // The record is copied as it stands into a zeroed node, without StageRecord, so count and links
  // start at 0 and there is nothing staged to drop if linking fails.
  QorvElemNode staged{};
  std::memcpy(&staged.rec, rec, sizeof staged.rec);
  return LinkNewNode(h, s, staged, kLinkEnd, nullptr);
} QORV_EXPORT_FAILS

namespace {
// Shared by the append and insert calls. With append set, after is null and the reference goes to
// the end.
QorvElemNode* WriteFigureRef(QorvElemNode* after, QorvElemNode* def, const QorvElement* rec, QorvDbHandle* h,
                             bool append) {
  Store* s = UseHandle(h);
  if (!rec || !InStore(def, s) || Kind(*rec) != QORV_FIGREF || KindOf(def) != QORV_FIGDEF) return nullptr;
  if (after && !InStore(after, s)) return nullptr;
  QorvElemNode staged;
  if (!StageRecord(h, s, rec, staged)) return nullptr;
  staged.head = def->self;
  // The index too: it finds the definition once the reference is a group's member.
  staged.count = FigureIndexOf(h, s, def);
  QorvElemNode* n = LinkNewNode(h, s, staged, append ? kLinkEnd : kLinkAfter, after);
  if (!n) return nullptr;
  if (h->undoOn && !DbAddUndo(n, h, 300, nullptr, nullptr)) return nullptr;
  return n;
}
}  // namespace

extern "C" QorvElemNode* QorvAppendFgroup(QorvElemNode* def, const QorvElement* rec, QorvDbHandle* h) try {
  return WriteFigureRef(nullptr, def, rec, h, true);
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvInsertFgroup(QorvElemNode* after, QorvElemNode* def, const QorvElement* rec,
                                          QorvDbHandle* h) try {
  // A group member sits in its group's chain, not in the main list, so it cannot serve as the
  // insertion point.
  if (!after || IsMember(after)) return nullptr;
  return WriteFigureRef(after, def, rec, h, false);
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvGetFgroupHeaderIdx(QorvElemNode* e, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!InStore(e, s)) return nullptr;
  // An element of the main list may name its definition in its head link (a reference
  // placed there, a drawing group whose owner is one). A group member's head link names
  // its group: its definition is kept in a field of its own.
  const bool member = IsMember(e);
  if (!member)
    if (QorvElemNode* named = s->Node(e->head); named && KindOf(named) == QORV_FIGDEF) return named;
  // A kept link is believed only if it still leads to a figure definition; otherwise the index
  // search below decides.
  if (QorvElemNode* cached = s->Node(e->figDef); cached && KindOf(cached) == QORV_FIGDEF) return cached;
  // For a reference, count holds the index stored by WriteFigureRef. Other elements use figIndex,
  // and a negative index means no definition.
  int index = KindOf(e) == QORV_FIGREF ? e->count : e->figIndex;
  QorvElemNode* f = index >= 0 ? s->Node(h->firstFig) : nullptr;
  // Index 0 is the first definition and index 2 is two steps further. Running off the list leaves
  // f null.
  for (int i = 0; f && i < index; ++i) f = s->Node(f->next);
  // Keeps the result where the next call looks first. A member's goes to figDef, because
  // overwriting its head link would cut it from its group.
  if (f) (!member && KindOf(e) == QORV_FIGREF ? e->head : e->figDef) = f->self;
  return f;
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvReadFgroupElement(QorvElemNode* start, int step, QorvElement* dst, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s || (start && !InStore(start, s))) return nullptr;
  // Without a start, a negative step counts from the last definition and any other from the first.
  // So step 2 gives the third definition, step -1 the last but one, and step 0 the first.
  QorvElemNode* n = start ? start : s->Node(step < 0 ? h->lastFig : h->firstFig);
  for (; n && step > 0; --step) n = s->Node(n->next);
  for (; n && step < 0; ++step) n = s->Node(n->prev);
  if (!n) return nullptr;
  if (dst) ReadOut(h, n, dst);
  return n;
} QORV_EXPORT_FAILS

QORV_HV(QorvAppendMemberElement)
QORV_HV(QorvAppendMemberElementExt)
QORV_HV(QorvAppendDrawGroup)
QORV_HV(QorvAppendDrawGroupMember)
QORV_HV(QorvAppendElementEx3)
QORV_HV(QorvMakeGroupExtr)
QORV_HV(QorvReadNextMember2)
QORV_HV(QorvGetMemberNum)
QORV_HV(QorvCreateFgroupHead)
QORV_HV(QorvAppendFgroup)
QORV_HV(QorvInsertFgroup)
QORV_HV(QorvGetFgroupHeaderIdx)
QORV_HV(QorvReadFgroupElement)

// Both reading names of the other family are second names of QorvReadFirstMember.
extern "C" __attribute__((visibility("default"))) decltype(QorvReadFirstMember) Hv_QorvReadFirstMember
    __attribute__((alias("QorvReadFirstMember")));
extern "C" __attribute__((visibility("default"))) decltype(QorvReadFirstMember) Hv_QorvReadNextMember
    __attribute__((alias("QorvReadFirstMember")));
