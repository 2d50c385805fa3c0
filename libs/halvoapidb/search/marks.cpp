// Marks: selection sets that own one bit of the mark word of every element node (or of
// every undo record).
#include <cstdlib>
#include <cstring>

#include "model/library.h"
#include "model/boundary.h"

namespace qorv {
namespace {

// Keeps up to 32 marks per drawing as bits stored with the items themselves, so a membership test
// reads one word. Create takes a free bit from the handle's markBits and QorvDestroyMark gives it
// back; in between, set, delete and check touch that bit in one item, and the walk calls search
// the drawing's lists for it. Marks of kind 0 sit on element nodes and those of kind 1 on undo
// records, but both draw on the same 32 bits.
Store* MarkStore(const QorvMark* m) { return m ? StoreOf(m->handle) : nullptr; }

// Every element of a list and every member of its chain.
template <class F>
void ForEachListed(QorvDbHandle* h, Store* s, bool figures, F f) {
  size_t guard = s->nodes.Used();
  QorvRef lists[2] = {h->firstElem, figures ? h->firstFig : 0};
  for (QorvRef first : lists) {
    for (QorvElemNode* e = s->Node(first); e && guard; e = s->Node(e->next), --guard) {
      f(e);
      for (QorvElemNode* m = s->Node(e->member); m && guard; m = s->Node(m->member), --guard) f(m);
    }
  }
}

// Leaves m->count as it is: QorvAllMarkClear zeroes it itself, and the other callers have just
// made the mark or are about to free it.
void ClearBit(QorvMark* m, Store* s) {
  uint32_t bit = m->bit;
  if (m->kind == 1) {
    for (QorvDbLink* l = s->Link(m->handle->undoFirst); l; l = s->Link(l->next)) l->markBits &= ~bit;
  } else {
    // Every node of the drawing, in the order they lie in memory: a walk along the lists
    // would chase a reference per element.
    s->nodes.ForEach([bit](QorvElemNode* n) { n->marks &= ~bit; });
  }
}

QorvMark* Create(QorvDbHandle* h, int kind) {
  Store* s = UseHandle(h);
  if (!s || h->markBits == 0xFFFFFFFFu) return nullptr;
  auto* m = (QorvMark*)std::calloc(1, sizeof(QorvMark));
  if (!m) return nullptr;
  m->kind = kind;
  m->handle = h;
  // Bits are taken from the top down: with markBits 0xC0000000, bits 31 and 30 are in use, so b
  // stops at 29 and the mark gets 0x20000000. The test for a full word above ensures that one is
  // found.
  for (int b = 31; b >= 0; --b) {
    if (!(h->markBits & (1u << b))) {
      m->bit = 1u << b;
      break;
    }
  }
  h->markBits |= m->bit;
  ClearBit(m, s);  // a former owner of the bit may have left it set
  return m;
}

// An item of the mark's own drawing: an element node, or for undo-record marks a record.
bool MarkItemOf(void* item, const QorvMark* m, Store* s) {
  if (!item || !s) return false;
  if (m->kind == 1) {
    auto* l = (QorvDbLink*)item;
    return s->Link(LinkRef(l)) == l;
  }
  return InStore((QorvElemNode*)item, s);
}

// The mark word of an item; a node's lies at an offset that is not a multiple of four, so
// it is read and written bytewise.
void* Word(void* item, const QorvMark* m) {
  if (m->kind == 1) return &((QorvDbLink*)item)->markBits;
  return (uint8_t*)item + offsetof(QorvElemNode, marks);
}
uint32_t GetWord(const void* w) {
  uint32_t v;
  std::memcpy(&v, w, 4);
  return v;
}
void SetWord(void* w, uint32_t v) { std::memcpy(w, &v, 4); }

// Undo-record walks: from the first record, or after the cursor.
QorvElemNode* NextMarkedRecord(void* prev, QorvMark* m, Store* s) {
  QorvDbLink* l;
  if (!prev) {
    m->cursor = nullptr;
    l = s->Link(m->handle->undoFirst);
  } else {
    // After the first call prev only says that the walk goes on; the place comes from m->cursor,
    // because the caller gets a node and not the record. One mark therefore supports one walk at a
    // time.
    if (!m->cursor) return nullptr;
    l = s->Link(((QorvDbLink*)m->cursor)->next);
  }
  for (; l; l = s->Link(l->next)) {
    if (!(l->markBits & m->bit)) continue;
    m->cursor = l;
    // A marked record of a type outside 300 to 308 also gives null, with the cursor already on it,
    // so null does not prove that the walk is over.
    return (l->type >= 300 && l->type <= 308) ? s->Node(l->data) : nullptr;
  }
  return nullptr;
}

}  // namespace
}  // namespace qorv

using namespace qorv;

extern "C" QorvMark* QorvCreateMark(QorvDbHandle* h) try { return Create(h, 0); } QORV_EXPORT_FAILS
extern "C" QorvMark* QorvCreateLinkMark(QorvDbHandle* h) try { return Create(h, 1); } QORV_EXPORT_FAILS

extern "C" int QorvDestroyMark(QorvMark* m) try {
  Store* s = MarkStore(m);
  if (!s) return 0;
  // In another access mode the bits of a node mark stay set in the nodes; Create clears them when
  // the bit is handed out again.
  if (m->kind == 1 || Lib().markAccessMode == 0) ClearBit(m, s);
  m->handle->markBits &= ~m->bit;
  std::free(m);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvSetMark(void* item, QorvMark* m) try {
  if (!MarkItemOf(item, m, MarkStore(m))) return 0;
  void* w = Word(item, m);
  // Counting only a real change keeps m->count right when an item is set twice: the second call
  // leaves it at 1.
  if (!(GetWord(w) & m->bit)) {
    SetWord(w, GetWord(w) | m->bit);
    ++m->count;
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvDelMark(void* item, QorvMark* m) try {
  if (!MarkItemOf(item, m, MarkStore(m))) return 0;
  void* w = Word(item, m);
  if (GetWord(w) & m->bit) {
    SetWord(w, GetWord(w) & ~m->bit);
    --m->count;
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvChkMark(void* item, QorvMark* m) try {
  if (!MarkItemOf(item, m, MarkStore(m))) return 0;
  return (GetWord(Word(item, m)) & m->bit) ? 1 : 0;
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvGetNextMark(void* prev, QorvMark* m) try {
  Store* s = MarkStore(m);
  if (!s) return nullptr;
  if (m->kind == 1) return NextMarkedRecord(prev, m, s);
  if (prev && !InStore((QorvElemNode*)prev, s)) return nullptr;
  // Goes on from prev's place in the list, so prev need not carry the mark itself. Chain members
  // are not visited; QorvGetExtNextMark reaches them.
  QorvElemNode* e = prev ? s->Node(((QorvElemNode*)prev)->next) : s->Node(m->handle->firstElem);
  for (; e; e = s->Node(e->next))
    if (e->marks & m->bit) return e;
  return nullptr;
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvGetBackMark(void* prev, QorvMark* m) try {
  Store* s = MarkStore(m);
  if (!s) return nullptr;
  // Undo records are walked forwards here too.
  if (m->kind == 1) return NextMarkedRecord(prev, m, s);
  if (prev && !InStore((QorvElemNode*)prev, s)) return nullptr;
  QorvElemNode* e = prev ? s->Node(((QorvElemNode*)prev)->prev) : s->Node(m->handle->lastElem);
  for (; e; e = s->Node(e->prev))
    if (e->marks & m->bit) return e;
  return nullptr;
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvGetExtNextMark(void* prev, QorvMark* m) try {
  Store* s = MarkStore(m);
  if (!s) return nullptr;
  if (m->kind == 1) return NextMarkedRecord(prev, m, s);
  if (prev && !InStore((QorvElemNode*)prev, s)) return nullptr;
  // Steps into the member chain first, then from its end back through prevMember to the head and
  // on to the head's next: A with members a1 and a2, followed by B, comes out as A, a1, a2, B.
  auto after = [s](QorvElemNode* x) -> QorvElemNode* {
    if (QorvElemNode* mem = s->Node(x->member)) return mem;
    for (size_t g = s->nodes.Used(); x && IsMember(x) && g; --g) x = s->Node(x->prevMember);
    return x ? s->Node(x->next) : nullptr;
  };
  QorvElemNode* e = prev ? after((QorvElemNode*)prev) : s->Node(m->handle->firstElem);
  for (size_t g = s->nodes.Used() + 1; e && g; --g, e = after(e))
    if (e->marks & m->bit) return e;
  return nullptr;
} QORV_EXPORT_FAILS

extern "C" int QorvAllMarkClear(QorvMark* m) try {
  Store* s = MarkStore(m);
  if (!s) return 0;
  ClearBit(m, s);
  m->count = 0;
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvGetMarkNum(QorvMark* m) try {
  Store* s = MarkStore(m);
  if (!s) return 0;
  int n = 0;
  if (m->kind == 1) {
    for (QorvDbLink* l = s->Link(m->handle->undoFirst); l; l = s->Link(l->next)) n += (l->markBits & m->bit) != 0;
  } else if (Lib().markAccessMode) {
    // Takes the count that set and delete keep, without a walk; mode 0 counts the element list and
    // its member chains instead.
    n = m->count;
  } else {
    uint32_t bit = m->bit;
    ForEachListed(m->handle, s, false, [&n, bit](QorvElemNode* e) { n += (e->marks & bit) != 0; });
  }
  m->count = n;
  return n;
} QORV_EXPORT_FAILS

extern "C" int QorvSetMarkAccessMode(int value) try {
  Lib().markAccessMode = value;
  return value;
} QORV_EXPORT_FAILS

extern "C" int QorvSetLinkMark(QorvElemNode* first, uint32_t mask) try {
  if (!first || !first->store) return 0;
  Store* s = first->store;
  size_t guard = s->nodes.Used();
  for (QorvElemNode* e = first; e && guard; e = s->Node(e->next), --guard) {
    // The mask names the bits to keep: 0x7FFFFFFF removes the mark that owns bit 31 and no other.
    // The marks' own counts are not adjusted.
    e->marks &= mask;
    for (QorvElemNode* mem = s->Node(e->member); mem && guard; mem = s->Node(mem->member), --guard)
      mem->marks &= mask;
  }
  return 1;
} QORV_EXPORT_FAILS

QORV_HV(QorvCreateMark)
QORV_HV(QorvCreateLinkMark)
QORV_HV(QorvDestroyMark)
QORV_HV(QorvSetMark)
QORV_HV(QorvDelMark)
QORV_HV(QorvChkMark)
QORV_HV(QorvGetNextMark)
QORV_HV(QorvGetBackMark)
QORV_HV(QorvGetExtNextMark)
QORV_HV(QorvAllMarkClear)
QORV_HV(QorvGetMarkNum)
QORV_HV(QorvSetMarkAccessMode)
QORV_HV(QorvSetLinkMark)
