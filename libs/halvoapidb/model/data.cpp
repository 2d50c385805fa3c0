// Data records: the lists of QorvDbLink records of elements and handles, tags, user data,
// typed extra data and the data of the handle.
#include <cstring>

#include "model/library.h"
#include "model/boundary.h"

namespace qorv {

namespace {
// Text types are a subset of the block types below. What sets them apart is the copying: a text is
// moved up to its terminator, where other block data moves as 256 whole bytes.
bool IsTextType(int t) { return t == 3 || t == 36 || t == 38 || t == 211; }
bool IsBlockType(int t) { return t == 3 || t == 4 || t == 36 || t == 37 || t == 38 || t == 211; }
bool IsSizedType(int t) { return t == 5 || (t >= 39 && t <= 43) || t == 250; }
bool IsValueType(int t) { return t == 1 || t == 8 || t == 210 || t == 212 || t == 213; }
// Types 1 to 5 may occur several times on one element, told apart by number. For other types the
// typed exports force the number to 0, so they deal with one record per type.
bool HasNumber(int t) { return t >= 1 && t <= 5; }
// The types that the typed exports accept. 250 is not among them, although it is a sized type and
// CopyDataRecords carries it along.
bool ExtrTypeOk(int t) { return (t >= 1 && t <= 5) || t == 8 || (t >= 36 && t <= 43) || (t >= 210 && t <= 213); }
constexpr int32_t kMaxDataLength = 64 << 20;  // a longer record is no drawing's data

// Returns the address of the head field itself, so that Append and Unlink can change it. The
// result is null when the owner or handle that the list kind needs was not given, and callers must
// check for that.
QorvRef* ListHead(QorvDbHandle* h, QorvElemNode* owner, int listKind) {
  switch (listKind) {
    case kListElement: return owner ? &owner->data : nullptr;
    case kListHandle: return h ? &h->firstLink : nullptr;
    case kListJournal: return h ? &h->undoFirst : nullptr;
    default: return nullptr;
  }
}

// A list head may lie at any address inside a packed node: read and set by copy.
QorvRef HeadValue(const QorvRef* head) {
  QorvRef v;
  std::memcpy(&v, head, sizeof v);
  return v;
}
void SetHead(QorvRef* head, QorvRef v) { std::memcpy(head, &v, sizeof v); }

// Appends an unlinked record at the end of a list.
void Append(Store* s, QorvRef* head, QorvDbLink* l) {
  // Lists are chained by references, not by pointers, so every step along one goes through the
  // store.
  QorvRef self = LinkRef(l);
  // AddLink copies a caller's image over the record, so next may still hold a value from
  // elsewhere. It has to be cleared, or the new end of the list would lead on to something
  // foreign.
  l->next = 0;
  QorvDbLink* last = s->Link(HeadValue(head));
  if (!last) {
    l->prev = 0;
    SetHead(head, self);
    return;
  }
  while (QorvDbLink* nx = s->Link(last->next)) last = nx;
  // The walk above has stopped at the last record whose next leads nowhere. There is no tail
  // reference in the owner, so the cost of an append grows with the length of the list.
  last->next = self;
  l->prev = LinkRef(last);
}

// Closes the gap on both sides: in A, B, C, taking out B sets A's next to C and C's prev to A. The
// record's own next and prev are left as they were, so the caller frees it or links it anew.
void Unlink(Store* s, QorvRef* head, QorvDbLink* l) {
  if (QorvDbLink* p = s->Link(l->prev)) p->next = l->next;
  else SetHead(head, l->next);
  if (QorvDbLink* n = s->Link(l->next)) n->prev = l->prev;
}

// Returns the first match in list order. Type 0 matches a record of any type, and number counts
// only when byNumber is set.
QorvDbLink* FindData(Store* s, QorvElemNode* e, int type, int number, bool byNumber) {
  for (QorvDbLink* l = s->Link(e->data); l; l = s->Link(l->next))
    if ((type == 0 || l->type == type) && (!byNumber || l->number == number)) return l;
  return nullptr;
}

// A record built apart from its list (its data, if any, already in place).
QorvDbLink* NewRecord(Store* s, int type, int number, int length) {
  QorvDbLink* l = s->NewLink(nullptr);
  if (!l) return nullptr;
  l->type = type;
  l->number = number;
  l->length = length;
  return l;
}

// Replaces the first record that matches by a new one built beforehand (nullptr: removes it).
void Replace(Store* s, QorvElemNode* e, int type, int number, bool byNumber, QorvDbLink* fresh) {
  // The caller builds the new record first, so a shortage of memory shows before the old one is
  // touched. The new record goes to the end of the list, not into the old one's place.
  if (QorvDbLink* old = FindData(s, e, type, number, byNumber)) {
    Unlink(s, &e->data, old);
    ReleaseLinkWithData(s, old);
  }
  if (fresh) Append(s, &e->data, fresh);
}

// A record of type with its data copied from src (length bytes for sized types, a text
// for text types, 256 bytes for the block types, the value for value types).
QorvDbLink* BuildRecord(Store* s, int type, int number, int32_t length, const void* src, bool asText) {
  // Stays null for a type that none of the branches handles, which callers treat like a failed
  // allocation.
  QorvDbLink* l = nullptr;
  if (IsValueType(type)) {
    l = NewRecord(s, type, number, 4);
    if (l) std::memcpy(&l->key, src, 4);
  } else if (type == 2) {
    l = NewRecord(s, type, number, 8);
    if (l) std::memcpy(l->value8, src, 8);
  } else if (IsBlockType(type)) {
    QorvRef r;
    // The data block is taken before the record. If the record then cannot be had, the block must
    // be released here, as nothing else refers to it yet.
    char* block = s->NewBlock(&r);
    if (!block) return nullptr;
    // The length is bounded at 256, so a source without a terminator is not read beyond that. A
    // shorter text is read only up to its end, where a plain 256-byte copy could run past the
    // caller's buffer.
    if (asText) std::memcpy(block, src, strnlen((const char*)src, 256));
    else std::memcpy(block, src, 256);
    l = NewRecord(s, type, number, 256);
    if (!l) {
      s->ReleaseRef(r);
      return nullptr;
    }
    l->data = r;
  } else if (IsSizedType(type)) {
    // Checked before the casts to unsigned: a length of -1 would otherwise ask for about 4 GB. The
    // upper limit is 64 << 20, that is 67108864 bytes.
    if (length < 0 || length > kMaxDataLength) return nullptr;
    QorvRef r = 0;
    void* block = s->NewData((uint32_t)length, &r);
    if (!block) return nullptr;
    std::memcpy(block, src, (size_t)length);
    l = NewRecord(s, type, number, length);
    if (!l) {
      s->ReleaseRef(r);
      return nullptr;
    }
    l->data = r;
  }
  return l;
}

// A copy in drawing to of a record of drawing from, with its own data.
QorvDbLink* CopyRecord(Store* fromStore, Store* to, const QorvDbLink* src) {
  QorvDbLink* l = to->NewLink(nullptr);
  if (!l) return nullptr;
  std::memcpy(l, src, sizeof *l);
  // The raw copy brought along links and a data reference that mean something only in the source
  // drawing. They are cleared so that the copy never releases or follows what belongs to the
  // source.
  l->next = l->prev = 0;
  l->data = 0;
  if (IsBlockType(src->type) || IsSizedType(src->type)) {
    const void* from = Resolve(src->data, fromStore);
    uint32_t n = IsBlockType(src->type) ? 257 : (uint32_t)std::max<int32_t>(0, src->length);
    if (IsSizedType(src->type) && n > (uint32_t)kMaxDataLength) n = 0;
    QorvRef r = 0;
    // A source whose data cannot be resolved still gives a copy, with no data. Only a failed
    // allocation for data that does exist counts as an error.
    void* block = from ? to->NewData(n, &r) : nullptr;
    if (from && !block) {
      to->FreeLink(l);
      return nullptr;
    }
    if (block) std::memcpy(block, from, n);
    l->data = r;
  }
  return l;
}

bool CopiedType(int t) {
  return (t >= 1 && t <= 5) || t == 8 || (t >= 36 && t <= 43) || (t >= 210 && t <= 213) || t == 250;
}
}  // namespace

// The image's data reference is taken over as it stands, and the new record later releases it
// through ReleaseLinkWithData. A caller must therefore pass a reference this drawing may own, as
// QorvDbAddData arranges.
QorvDbLink* AddLink(QorvDbHandle* h, Store* s, QorvElemNode* owner, int listKind, const QorvDbLink* image) {
  if (listKind < kListElement || listKind > kListJournal) {
    Log("DB_LINK", "AddLink-4", 0);
    return nullptr;
  }
  QorvRef* head = ListHead(h, owner, listKind);
  if (!head || !s) {
    Log("DB_LINK", "AddLink-1", 0);
    return nullptr;
  }
  if (!image) {
    Log("DB_LINK", "AddLink-2", 0);
    return nullptr;
  }
  QorvDbLink* l = s->NewLink(nullptr);
  if (!l) {
    Log("DB_LINK", "AddLink-3", 0);
    return nullptr;
  }
  std::memcpy(l, image, sizeof *l);
  Append(s, head, l);
  return l;
}

int DelLink(QorvDbHandle* h, Store* s, QorvDbLink* rec, QorvElemNode* owner, int listKind) {
  QorvRef* head = ListHead(h, owner, listKind);
  if (!rec || !head || !s) return 0;
  // The record must be on the list that listKind and owner name. A first record has no
  // predecessor, so Unlink writes its successor into whichever head it was given.
  Unlink(s, head, rec);
  ReleaseLinkWithData(s, rec);
  return 1;
}

// Value types and type 2 keep their value inside the record, so only block and sized types have
// data to release. The record must already be off its list, since its links are not looked at
// here.
void ReleaseLinkWithData(Store* s, QorvDbLink* l) {
  if (IsBlockType(l->type) || IsSizedType(l->type)) {
    if (IsSizedType(l->type) && l->length > 256) Log("Virtual", "開放", l->length);
    s->ReleaseRef(l->data);
  }
  s->FreeLink(l);
}

bool CopyDataRecords(Store* from, QorvElemNode* src, Store* to, QorvElemNode* dst) {
  // Only the records there are now: copied onto itself the list grows as it goes.
  size_t count = 0;
  // With source and destination the same, a list of 3 grows to 6 while it is copied. The count
  // taken here ends the loop after the first 3, where following next alone would never reach an
  // end.
  for (QorvDbLink* l = from->Link(src->data); l; l = from->Link(l->next)) ++count;
  QorvDbLink* l = from->Link(src->data);
  for (; l && count > 0; --count, l = from->Link(l->next)) {
    if (!CopiedType(l->type)) continue;
    QorvDbLink* c = CopyRecord(from, to, l);
    if (!c) {
      Log("DB_LINK", "AddLink-3", 0);
      // Records copied before the failure stay on the destination.
      return false;
    }
    Append(to, &dst->data, c);
  }
  return true;
}

}  // namespace qorv

using namespace qorv;

// A result of 0 means no record, a stored 0 or a bad element alike. QorvSetTag fits this by
// keeping no record for the value 0.
extern "C" int QorvGetTag(QorvElemNode* e, int type) try {
  if (!e || !e->store) return 0;
  QorvDbLink* l = FindData(e->store, e, type, 0, false);
  return l ? l->key : 0;
} QORV_EXPORT_FAILS

extern "C" int QorvSetTag(QorvElemNode* e, int type, int value) try {
  if (!e || !e->store) return 0;
  Store* s = e->store;
  QorvDbLink* fresh = nullptr;
  if (value != 0) {
    // Built before Replace removes the old record, so when memory is short the old value remains.
    fresh = NewRecord(s, type, 0, 4);
    if (!fresh) return 0;
    fresh->key = value;
  }
  Replace(s, e, type, 0, false, fresh);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvGetTagString(QorvElemNode* e, char* dst) try {
  if (dst) dst[0] = 0;
  if (!e || !e->store) return 0;
  QorvDbLink* l = FindData(e->store, e, 36, 0, false);
  const char* text = l ? (const char*)e->store->Address(l->data) : nullptr;
  if (!text) return 0;
  if (dst) {
    // Up to 256 characters and a terminator are written, so the caller's buffer needs 257 bytes.
    size_t n = strnlen(text, 256);
    std::memcpy(dst, text, n);
    dst[n] = 0;
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvSetTagString(QorvElemNode* e, const char* text) try {
  if (!e || !e->store) return 0;
  // The longest text accepted has 255 characters. The bounded count also keeps an unterminated
  // argument from being read beyond 256 bytes.
  if (text && strnlen(text, 256) >= 256) return 0;
  Store* s = e->store;
  QorvDbLink* fresh = nullptr;
  if (text) {
    fresh = BuildRecord(s, 36, 0, 256, text, true);
    if (!fresh) return 0;  // the old text stays
  }
  Replace(s, e, 36, 0, false, fresh);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvGet256UserData(QorvElemNode* e, void* dst) try {
  // Cleared before the checks, so the caller finds zeros rather than old contents when there is no
  // data. The buffer must hold 256 bytes.
  if (dst) std::memset(dst, 0, 256);
  if (!e || !e->store) return 0;
  QorvDbLink* l = FindData(e->store, e, 37, 0, false);
  const void* data = l ? e->store->Address(l->data) : nullptr;
  if (!data) return 0;
  if (dst) std::memcpy(dst, data, 256);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvSet256UserData(QorvElemNode* e, const void* data) try {
  if (!e || !e->store) return 0;
  Store* s = e->store;
  QorvDbLink* fresh = nullptr;
  if (data) {
    fresh = BuildRecord(s, 37, 0, 256, data, false);
    if (!fresh) return 0;
  }
  Replace(s, e, 37, 0, false, fresh);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvGetExtrData(QorvElemNode* e, int type, int number, int* length, void* dst) try {
  if (!e || !e->store || !ExtrTypeOk(type)) return 0;
  // The same rule applies when setting, so whatever number the caller passes for such a type, both
  // calls arrive at the record numbered 0.
  if (!HasNumber(type)) number = 0;
  Store* s = e->store;
  QorvDbLink* l = FindData(s, e, type, number, true);
  if (!l) return 0;
  // Given before dst is looked at, so a caller can ask with a null dst, size its buffer and call
  // again. For a text the length is the block's 256, not the number of characters.
  if (length) *length = l->length;
  if (!dst) return 1;
  if (type == 2) {
    std::memcpy(dst, l->value8, 8);
  } else if (IsValueType(type)) {
    std::memcpy(dst, &l->key, 4);
  } else if (const void* data = s->Address(l->data)) {
    if (IsTextType(type)) {
      size_t n = strnlen((const char*)data, 256);
      std::memcpy(dst, data, n);
      ((char*)dst)[n] = 0;
    } else if (IsBlockType(type)) {
      std::memcpy(dst, data, 256);
    } else {
      // The stored length decides how much is written, not the value that came in through length.
      // The caller's buffer must be at least that large.
      std::memcpy(dst, data, (size_t)std::max<int32_t>(0, l->length));
    }
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvSetExtrData(QorvElemNode* e, int type, int number, int length, const void* src) try {
  if (!e || !e->store || !ExtrTypeOk(type)) return 0;
  if (!HasNumber(type)) number = 0;
  Store* s = e->store;
  // Null data means removal, and the result is 1 even when there was no such record.
  if (!src) {
    Replace(s, e, type, number, true, nullptr);
    return 1;
  }
  // Type 37 set this way is taken as a text.
  QorvDbLink* fresh = BuildRecord(s, type, number, length, src, IsTextType(type) || type == 37);
  if (fresh) Replace(s, e, type, number, true, fresh);
  return 0;
} QORV_EXPORT_FAILS

namespace {
QorvElemNode* FirstTagged(Store* s, QorvElemNode* n) {
  for (; n; n = s->Node(n->next)) {
    // An element counts as tagged when its first type 8 record holds a nonzero value.
    QorvDbLink* l = FindData(s, n, 8, 0, false);
    if (l && l->key != 0) return n;
  }
  return nullptr;
}
}  // namespace

extern "C" QorvElemNode* QorvFFTagElement(QorvElemNode* start, int, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s || (start && !InStore(start, s))) return nullptr;
  // The search begins behind start, so passing the last result back in finds the next one, and a
  // null start begins at the head of the list. Members of groups are not on this list and are not
  // visited.
  return FirstTagged(s, start ? s->Node(start->next) : s->Node(h->firstElem));
} QORV_EXPORT_FAILS

extern "C" QorvElemNode* QorvFFTagFasHeader(QorvElemNode* start, int, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s || (start && !InStore(start, s))) return nullptr;
  return FirstTagged(s, start ? s->Node(start->next) : s->Node(h->firstFig));
} QORV_EXPORT_FAILS

extern "C" int QorvElemParaCpy(QorvElemNode* src, QorvElemNode* dst, int mode) try {
  if (!dst) {
    Log("DB_LINK", "AddLink-1", 0);
    return 0;
  }
  if (!src || !src->store || !dst->store) return 0;
  // The copies are added to what the destination already has, and nothing there is replaced.
  if (!CopyDataRecords(src->store, src, dst->store, dst)) return 0;
  if (mode == 1) {
    Edited(dst->store);
    // A group-head link names a node of its own drawing: it is not taken into another.
    dst->head = src->store == dst->store ? src->head : 0;
    dst->figDef = src->store == dst->store ? src->figDef : 0;
    dst->figIndex = src->figIndex;
    dst->count = src->count;
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvElementParamCopy(QorvElemNode* src, QorvElemNode* dst) try { return QorvElemParaCpy(src, dst, 0); } QORV_EXPORT_FAILS

extern "C" int QorvDbAddData(QorvDbHandle* h, const QorvDbLink* image) try {
  Store* s = UseHandle(h);
  if (!s) return 0;
  if (!image) {
    Log("DB_LINK", "AddLink-2", 0);
    return 0;
  }
  // The reference is changed in a local copy, so the caller's image stays as it was.
  QorvDbLink copy = *image;
  // Data of another drawing (a record read from it) arrives as a copy of the drawing's own.
  uint32_t length = image->length > 0 && image->length <= kMaxDataLength ? (uint32_t)image->length : 0;
  copy.data = OwnRef(s, image->data, IsBlockType(image->type) ? 257 : length);
  // Without this check a record whose data could not be brought into this drawing would be added
  // with the data silently missing. A loose reference is let through even when nothing came of it.
  if (image->data && !copy.data && RefTag(image->data) != kTagLoose) return 0;
  return AddLink(h, s, nullptr, kListHandle, &copy) ? 1 : 0;
} QORV_EXPORT_FAILS

extern "C" QorvDbLink* QorvDbGetData(QorvDbHandle* h, int type, QorvDbLink* prev, QorvDbLink* dst) try {
  Store* s = UseHandle(h);
  QorvDbLink* l = nullptr;
  if (s) {
    // Passing the previous result as prev continues behind it, and null starts at the first
    // record. Type 0 accepts any record, which lets a caller walk the whole list.
    for (l = prev ? s->Link(prev->next) : s->Link(h->firstLink); l; l = s->Link(l->next))
      if (type == 0 || l->type == type) break;
  }
  if (dst) {
    if (l) std::memcpy(dst, l, sizeof *dst);
    else std::memset(dst, 0, sizeof *dst);
  }
  return l;
} QORV_EXPORT_FAILS

extern "C" int QorvDbDelData(QorvDbHandle* h, QorvDbLink* rec) try {
  Store* s = UseHandle(h);
  // The record's own reference has to lead back to the same address in this drawing's store. That
  // turns away a record of another drawing, or a caller's copy filled in by QorvDbGetData.
  if (!s || !rec || s->Link(LinkRef(rec)) != rec) return 0;
  return DelLink(h, s, rec, nullptr, kListHandle);
} QORV_EXPORT_FAILS

QORV_HV(QorvGetTag)
QORV_HV(QorvSetTag)
QORV_HV(QorvGetTagString)
QORV_HV(QorvSetTagString)
QORV_HV(QorvGet256UserData)
QORV_HV(QorvSet256UserData)
QORV_HV(QorvGetExtrData)
QORV_HV(QorvSetExtrData)
QORV_HV(QorvFFTagElement)
QORV_HV(QorvFFTagFasHeader)
QORV_HV(QorvElementParamCopy)
