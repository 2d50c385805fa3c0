// The drawing handle, its header, layers and pages; references and small blocks.
#include <cmath>
#include <cstring>
#include <new>

#include "model/library.h"
#include "model/text.h"
#include "plat/files.h"
#include "model/boundary.h"

namespace qorv {

// Gives the same result as StoreOf and does nothing more, null included.
Store* UseHandle(QorvDbHandle* h) { return StoreOf(h); }

// Loose references are looked up in the library-wide table and need no store. Others must carry a
// number and belong to s. A null result means there is no name to show, which QorvGetLayerName
// turns into an empty string.
const char* LayerNameText(Store* s, QorvRef r) {
  if (RefTag(r) == kTagLoose) return (const char*)Lib().loose.At(r);
  if (!CarriesNumber(r) || !s->Owns(r)) return nullptr;
  return (const char*)s->Address(r);
}

// Has to follow every raw copy of a layer block into this drawing, since the copied references may
// belong to another drawing or to the loose table. QorvSetDBInfo, QorvSetLayerInfo, QorvAddPage
// and QorvChgPage all do so.
void OwnLayerNames(Store* s, QorvLayerInfo& li) {
  for (QorvRef& name : li.name) name = OwnTextRef(s, name);
}

QorvDbInfo* HeaderOf(QorvDbHandle* h) {
  Store* s = StoreOf(h);
  return s ? (QorvDbInfo*)s->objects.At(h->header) : nullptr;
}

void InitHeader(QorvDbInfo* info) {
  FindLogViewer();
  std::memset(info, 0, sizeof *info);
  // Sets every bit of both masks, so this has to come after the clearing of the whole header.
  std::memset(info->layers.show, 0xFF, sizeof info->layers.show);
  std::memset(info->layers.search, 0xFF, sizeof info->layers.search);
  info->b4260 = 1;
  info->s4261 = 3;
  info->d4293 = 0.0;
  info->d4301 = 1.0;
  info->distTolerance = 0.0001;
  // Both values come from one angle of 0.003 radians and have to be changed together.
  info->angleTolCos = std::cos(0.003);
  info->angleTolSin = std::sin(0.003);
  SYSTEMTIME st{};
  GetLocalTime(&st);
  // The structure starts out zeroed, so a year of 0 means no time was delivered, and both stamps
  // then stay zero.
  if (st.wYear) {
    int16_t d[7] = {(int16_t)st.wYear, (int16_t)st.wMonth, (int16_t)st.wDay, (int16_t)st.wDayOfWeek,
                    (int16_t)st.wHour, (int16_t)st.wMinute, (int16_t)st.wSecond};
    std::memcpy(info->created, d, sizeof d);
    std::memcpy(info->updated, d, sizeof d);
  }
  info->format = 101;
  info->areaWidth = info->paperWidth = 1189.0;
  info->areaHeight = info->paperHeight = 841.0;
  info->scale = 1.0;
  info->paperCode = 16;
  Library& L = Lib();
  // The drawing gets its own copy of the style tables, so a later QorvStyleInit does not alter
  // drawings that already exist.
  std::memcpy(info->colors, L.colors, sizeof info->colors);
  std::memcpy(info->styles, L.styles, sizeof info->styles);
  std::memcpy(info->penWidth, L.widths, sizeof info->penWidth);
}

// The handle's list also holds links that are no pages, so both type and key have to match.
// QorvAddPage refuses a page number already in use, which is what makes the first match
// sufficient.
QorvDbLink* FindPageLink(QorvDbHandle* h, int page) {
  Store* s = StoreOf(h);
  if (!s) return nullptr;
  for (QorvDbLink* l = s->Link(h->firstLink); l; l = s->Link(l->next))
    if (l->type == 250 && l->key == page) return l;
  return nullptr;
}

// Gives the stored record itself, not a copy; changes made through it change the page.
QorvPageRec* FindPage(QorvDbHandle* h, int page) {
  QorvDbLink* l = FindPageLink(h, page);
  if (!l) return nullptr;
  return (QorvPageRec*)StoreOf(h)->Address(l->data);
}

// The first test that holds decides. A scale of 2 with an offset gives 1, so kind 1 does not rule
// out an offset. Angle 0, scale 1 and x0 of 5 give 2, and a transform that changes nothing gives
// 3. Callers run this whenever they store a page's transform.
void ComputeTransformKind(QorvTransform& t) {
  if (t.angle != 0) t.kind = 0;
  else if (t.scale != 1) t.kind = 1;
  else if (t.x0 != 0 || t.y0 != 0) t.kind = 2;
  else t.kind = 3;
}

namespace {
// The layer block of page 0 (the drawing) or of a stored page; nullptr when there is none.
QorvLayerInfo* LayersOf(QorvDbHandle* h, int page) {
  if (page == 0) {
    QorvDbInfo* info = HeaderOf(h);
    return info ? &info->layers : nullptr;
  }
  QorvPageRec* p = FindPage(h, page);
  return p ? &p->info.layers : nullptr;
}

// Largest length <= cap of a Shift-JIS text that ends on a character boundary.
size_t CutLength(const char* s, size_t cap) {
  size_t i = 0;
  while (s[i] && i < cap) {
    // A lead byte right before the terminator counts as one byte, so the scan cannot step over the
    // zero. With a cap of 256 and 255 bytes taken, a double-byte character would reach 257, so the
    // text is cut at 255.
    size_t n = (IsDBCSLeadByte((unsigned char)s[i]) && s[i + 1]) ? 2 : 1;
    if (i + n > cap) break;
    i += n;
  }
  return i;
}
}  // namespace

}  // namespace qorv

using namespace qorv;

// ---- references -------------------------------------------------------------------------------

extern "C" QorvRef QorvRefRegister(const void* object, int ownership, QorvDbHandle* h) try {
  if (!object) return 0;
  Obj kind;
  switch (ownership) {
    case QORV_REF_CALLER: kind = Obj::Caller; break;
    case QORV_REF_BLOCK256: kind = Obj::Block256; break;
    case QORV_REF_GLOBAL: kind = Obj::Global; break;
    case QORV_REF_BITMAP: kind = Obj::Bitmap; break;
    default: return 0;
  }
  // A 256-byte block is registered with one byte more for its terminating zero. For the other
  // kinds the size is given as 0.
  uint32_t size = ownership == QORV_REF_BLOCK256 ? 257 : 0;
  // Without a handle the object goes into the library's loose table, whose references
  // QorvRefAddress and QorvRefRelease resolve with no drawing at all.
  if (!h) return Lib().loose.Add((void*)object, size, kind);
  Store* s = UseHandle(h);
  return s ? s->AddObject((void*)object, size, kind) : 0;
} QORV_EXPORT_FAILS

extern "C" void* QorvRefAddress(QorvRef ref, QorvDbHandle* h) try {
  if (RefTag(ref) == kTagLoose) return Lib().loose.At(ref);
  Store* s = StoreOf(h);
  return s ? s->Address(ref) : nullptr;
} QORV_EXPORT_FAILS

extern "C" QorvRef QorvRefOf(const void* address, QorvDbHandle* h) try {
  if (!address) return 0;
  Store* s = StoreOf(h);
  // With a usable handle just that drawing is searched; the loose table is consulted when there is
  // none.
  return s ? s->RefOf(address) : Lib().loose.Find(address);
} QORV_EXPORT_FAILS

extern "C" int QorvRefRelease(QorvRef ref, QorvDbHandle* h) try {
  if (RefTag(ref) == kTagLoose) return Lib().loose.Release(ref) ? 1 : 0;
  Store* s = StoreOf(h);
  // The header is refused because the rest of the handle's functions depend on it. Table entries
  // are compared rather than reference values, so another reference value leading to the same
  // entry is refused too.
  if (!s || RefTag(ref) != kTagObject || s->objects.Entry(ref) == s->objects.Entry(h->header)) return 0;
  return s->objects.Release(ref) ? 1 : 0;
} QORV_EXPORT_FAILS

// ---- handle and header ------------------------------------------------------------------------

extern "C" int QorvCreateDB(QorvDbHandle* h) try {
  if (!h) return 0;
  // Clears the handle without looking at it, so it must be a new one or one that went through
  // QorvDeleteDB; the link to a store it still held would be lost.
  std::memset(h, 0, sizeof *h);
  Store* s = new (std::nothrow) Store;
  if (!s) return 0;
  auto* info = (QorvDbInfo*)std::malloc(sizeof(QorvDbInfo));
  QorvRef ref = info ? s->AddObject(info, sizeof(QorvDbInfo), Obj::Heap) : 0;
  // HeaderOf relies on the header sitting at kHeaderRef, so it has to be the first object entered
  // into the new store.
  if (!ref || s->objects.At(kHeaderRef) != info) {
    std::free(info);
    delete s;
    return 0;
  }
  InitHeader(info);
  AttachStore(h, s);
  h->header = kHeaderRef;  // the handle's own: it never needs a drawing number
  h->format = 101;
  h->zero96 = 0;
  h->carried100[0] = 1;
  h->pageShow[0] = 1;
  h->pageSearch[0] = 1;
  FindLogViewer();
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvDeleteDB(QorvDbHandle* h) try {
  // The result is 0 whether a drawing was closed or the handle had none, so callers cannot tell
  // the two apart by it.
  Store* s = PlainStoreOf(h);
  if (!s) return 0;
  FindLogViewer();
  // Everything the handle owns lives in its store: the journal, header, layer names, pages,
  // data records, elements and their blocks, and the objects registered with it. The
  // global block at 36 stays with the caller.
  if (h->gmem36) s->objects.Forget(h->gmem36);
  // Pages and larger data of the drawing's own list go back with it, logged as when a
  // record is released.
  if (Lib().logWindow) {
    // The links themselves live in the store, so they have to be read before anything is released.
    for (QorvDbLink* l = s->Link(h->firstLink); l; l = s->Link(l->next))
      if (l->length > 256 && RefTag(l->data) == kTagObject) Log("Virtual", "開放", l->length);
  }
  s->objects.ReleaseAll();
  s->LogChunksReleased();
  delete s;
  // Leaves no link to the deleted store behind in the handle.
  std::memset(h, 0, sizeof *h);
  return 0;
} QORV_EXPORT_FAILS

extern "C" int QorvGetDBInfo(QorvDbInfo* dst, QorvDbHandle* h) try {
  QorvDbInfo* info = HeaderOf(h);
  if (!dst || !info) return 0;
  UseHandle(h);
  // The layer names in the copy are references, not text, so they still depend on this drawing.
  std::memcpy(dst, info, sizeof *info);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvSetDBInfo(const QorvDbInfo* src, QorvDbHandle* h) try {
  QorvDbInfo* info = HeaderOf(h);
  if (!info || !src) return 0;
  Store* s = UseHandle(h);
  FindLogViewer();
  // The source may be the header itself, as QorvGetDbInfoPtr hands it out, hence the move that
  // tolerates overlap.
  std::memmove(info, src, sizeof *info);
  OwnLayerNames(s, info->layers);  // a header of another drawing brings copies of its names
  return 1;
} QORV_EXPORT_FAILS

extern "C" QorvDbInfo* QorvGetDbInfoPtr(int key, QorvDbHandle* h) try {
  // Key 0 stands for the drawing and any other key for a page. The pointer leads to the live data,
  // so it must not be used after the page or drawing is gone.
  if (!h) return nullptr;
  UseHandle(h);
  if (key == 0) return HeaderOf(h);
  QorvPageRec* p = FindPage(h, key);
  return p ? &p->info : nullptr;
} QORV_EXPORT_FAILS

// ---- layers ----------------------------------------------------------------------------------

extern "C" int QorvGetLayerInfo(int page, QorvLayerInfo* dst, QorvDbHandle* h) try {
  if (!dst || !HeaderOf(h)) return 0;
  QorvLayerInfo* li = LayersOf(h, page);
  if (!li) return 0;
  UseHandle(h);
  std::memcpy(dst, li, sizeof *li);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvSetLayerInfo(int page, const QorvLayerInfo* src, QorvDbHandle* h) try {
  if (!src || !HeaderOf(h)) return 0;
  QorvLayerInfo* li = LayersOf(h, page);
  if (!li) return 0;
  Store* s = UseHandle(h);
  FindLogViewer();
  std::memmove(li, src, sizeof *li);
  OwnLayerNames(s, *li);
  if (page != 0) {  // stored back as a page change would store it
    // The page was already found by LayersOf above, so this lookup needs no check.
    QorvPageRec* p = FindPage(h, page);
    ComputeTransformKind(p->trans);
    p->trans.f92 = 0;
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvSetLayerName(int page, int layer, const char* text, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s || !HeaderOf(h) || layer < 0 || layer > 1023) return 0;
  QorvLayerInfo* li = LayersOf(h, page);
  if (!li) return 0;
  QorvRef& ref = li->name[layer];
  // A block from this drawing's own pool is overwritten in place; anything else has to be replaced
  // by a new block.
  char* block = s->Block(ref);
  if (!block || !text) {
    // A name that is no pool block of the drawing (a registered or loose block) goes back
    // now; another drawing's block is that drawing's.
    QorvRef old = ref;
    QorvRef fresh = 0;
    // The new block is taken before the old name is given up, so when memory runs out the layer
    // keeps its name.
    if (text && !(block = s->NewBlock(&fresh))) return 0;
    if (old) s->ReleaseRef(old);
    ref = fresh;
    // A null text removes the name: the reference is now 0 and there is nothing to copy.
    if (!text) return 1;
  }
  size_t n = CutLength(text, 256);  // a name block holds 256 bytes and the zero
  std::memcpy(block, text, n);
  // Clears the whole rest of the 257 bytes, so nothing of a longer earlier name remains. A 5-byte
  // name is followed by 252 zeros.
  std::memset(block + n, 0, 257 - n);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvGetLayerName(int page, int layer, int shorten, char* dst, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s || !HeaderOf(h) || !dst || layer < 0 || layer > 1023) return 0;
  QorvLayerInfo* li = LayersOf(h, page);
  if (!li) return 0;
  const char* name = LayerNameText(s, li->name[layer]);
  if (!name) {
    dst[0] = 0;
    return 1;
  }
  if (!shorten) {
    // The full form needs room for up to 257 bytes in dst, the zero included.
    size_t n = strnlen(name, 256);
    std::memcpy(dst, name, n);
    dst[n] = 0;
    return 1;
  }
  // Cut for a 32-byte field: a single-byte character while fewer than 31 bytes are taken,
  // a double-byte one while fewer than 30.
  size_t i = 0;
  while (name[i] && i < 256) {
    if (IsDBCSLeadByte((unsigned char)name[i])) {
      // Offset 31 is kept for the zero. A double-byte character starting at 29 fills 29 and 30 and
      // still fits; one starting at 30 would take 31 as well. A lead byte with nothing after it
      // ends the copy.
      if (i >= 30 || !name[i + 1]) break;
      dst[i] = name[i];
      dst[i + 1] = name[i + 1];
      i += 2;
    } else {
      if (i >= 31) break;
      dst[i] = name[i];
      ++i;
    }
  }
  dst[i] = 0;
  return 1;
} QORV_EXPORT_FAILS

// ---- pages ------------------------------------------------------------------------------------

extern "C" int QorvAddPage(int page, QorvPageRec* rec, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  // Page 0 is the drawing itself and has no record, and an existing number is refused; QorvChgPage
  // replaces a page.
  if (!s || page == 0 || !rec || FindPageLink(h, page)) return 0;
  // The transform kind and f92 are also written into the caller's record, before it is copied.
  ComputeTransformKind(rec->trans);
  rec->trans.f92 = 0;
  QorvRef dataRef;
  void* block = s->NewData(sizeof(QorvPageRec), &dataRef);
  if (!block) return 0;
  std::memcpy(block, rec, sizeof *rec);
  OwnLayerNames(s, ((QorvPageRec*)block)->info.layers);
  QorvDbLink image{};
  image.type = 250;
  image.key = page;
  image.length = sizeof(QorvPageRec);
  image.data = dataRef;
  if (!AddLink(h, s, nullptr, kListHandle, &image)) {
    // Without a link nothing would lead to the data block any more, so it is given back here.
    s->ReleaseRef(dataRef);
    return 0;
  }
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvChgPage(int page, QorvPageRec* rec, QorvDbHandle* h) try {
  if (page <= 0 || !rec) return 0;
  Store* s = UseHandle(h);
  QorvPageRec* p = FindPage(h, page);
  if (!p) return 0;
  ComputeTransformKind(rec->trans);
  rec->trans.f92 = 0;
  // The record may be the stored one, obtained from QorvGetPtPage, so source and target can be the
  // same memory.
  std::memmove(p, rec, sizeof *p);
  OwnLayerNames(s, p->info.layers);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvGetPage(int page, QorvPageRec* dst, QorvDbHandle* h) try {
  // Page 0 counts as present even without a handle, and dst is left untouched for it.
  if (page == 0) return 1;
  if (page < 0 || !h) return 0;
  UseHandle(h);
  QorvPageRec* p = FindPage(h, page);
  if (!p) return 0;
  if (dst) std::memcpy(dst, p, sizeof *p);
  return 1;
} QORV_EXPORT_FAILS

extern "C" int QorvChkPage(int page, QorvDbHandle* h) try {
  if (!h) return 0;
  if (page == 0) return 1;
  return FindPageLink(h, page) ? 1 : 0;
} QORV_EXPORT_FAILS

extern "C" int QorvDelPage(int page, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  QorvDbLink* l = FindPageLink(h, page);
  if (!s || !l) return 0;
  return DelLink(h, s, l, nullptr, kListHandle);
} QORV_EXPORT_FAILS

extern "C" int QorvGetPageCount(QorvDbHandle* h) try {
  Store* s = StoreOf(h);
  if (!s) return 0;
  int n = 0;
  for (QorvDbLink* l = s->Link(h->firstLink); l; l = s->Link(l->next)) n += l->type == 250;
  return n;
} QORV_EXPORT_FAILS

extern "C" int QorvGetNextPage(int after, QorvPageRec* dst, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s) return 0;
  QorvDbLink* best = nullptr;
  for (QorvDbLink* l = s->Link(h->firstLink); l; l = s->Link(l->next)) {
    // The list is not kept in page order, so a full pass looks for the smallest number above
    // after. With pages 7, 3 and 5, passing 3 gives 5. Feeding each result back in visits the
    // pages in ascending order until 0 comes back. Numbers from 266 up are passed over.
    if (l->type != 250 || l->key <= after || l->key >= 266) continue;
    if (!best || l->key < best->key) best = l;
  }
  if (!best) return 0;
  if (dst) {
    if (void* p = s->Address(best->data)) std::memcpy(dst, p, sizeof *dst);
  }
  return best->key;
} QORV_EXPORT_FAILS

extern "C" int QorvGetDownNextPage(int parent, int after, QorvDbHandle* h) try {
  Store* s = UseHandle(h);
  if (!s) return 0;
  int best = 0;
  for (QorvDbLink* l = s->Link(h->firstLink); l; l = s->Link(l->next)) {
    if (l->type != 250 || l->key <= after) continue;
    auto* p = (QorvPageRec*)s->Address(l->data);
    // Works like QorvGetNextPage but limited to the direct children of parent, and without the
    // upper bound on the page number.
    if (!p || p->parent != parent) continue;
    if (!best || l->key < best) best = l->key;
  }
  return best;
} QORV_EXPORT_FAILS

extern "C" int QorvGetPageLv(int page, QorvDbHandle* h) try {
  if (!StoreOf(h)) return 0;
  if (page == 0) return 1;
  int level = 1;
  // A parent chain longer than the page numbers that exist is a loop.
  for (int guard = QorvGetPageCount(h) + 1; page != 0; --guard) {
    QorvPageRec* p = FindPage(h, page);
    if (!p || guard <= 0) return 0;
    ++level;
    page = p->parent;
  }
  return level;
} QORV_EXPORT_FAILS

extern "C" int QorvGetPageUseBit(void* bits196, QorvDbHandle* h) try {
  if (!bits196) return 0;
  auto* w = (uint32_t*)bits196;
  // The caller's buffer must hold 49 words of 32 bits. The first word stays 0 and the page bits
  // start in the second: page 40 is bit 8 of word 2, and page 256 is bit 0 of word 9.
  std::memset(w, 0, 196);
  for (int p = 0; p <= 256; ++p)
    if (p == 0 || QorvChkPage(p, h)) w[1 + p / 32] |= 1u << (p % 32);
  return 1;
} QORV_EXPORT_FAILS

extern "C" QorvPageRec* QorvGetPtPage(int page, QorvDbHandle* h) try {
  if (page == 0) return nullptr;
  UseHandle(h);
  return FindPage(h, page);
} QORV_EXPORT_FAILS

extern "C" int QorvSetTransFg(int value) try {
  Library& L = Lib();
  // Keeps the remainder: 4 gives 0, 3 gives 1 and -3 gives -1.
  L.transFg = value % 2;
  L.drawGate = 1;
  return L.transFg;
} QORV_EXPORT_FAILS

extern "C" int QorvGetElmNum(QorvDbHandle* h) try { return h ? h->elemCount : 0; } QORV_EXPORT_FAILS
extern "C" int QorvGetFgrpElmNum(QorvDbHandle* h) try { return h ? h->figCount : 0; } QORV_EXPORT_FAILS

extern "C" char* QorvGet256Mem() try { return NewLooseBlock(); } QORV_EXPORT_FAILS

extern "C" int QorvFree256Mem(char* block) try {
  if (!FreeLooseBlock(block)) {
    Log("MEM_256", "BUF-F-ERR", 0);
    return 0;
  }
  return 1;
} QORV_EXPORT_FAILS

QORV_HV(QorvCreateDB)
QORV_HV(QorvDeleteDB)
QORV_HV(QorvGetDBInfo)
QORV_HV(QorvSetDBInfo)
QORV_HV(QorvGetDbInfoPtr)
QORV_HV(QorvGetLayerInfo)
QORV_HV(QorvSetLayerInfo)
QORV_HV(QorvGetLayerName)
QORV_HV(QorvSetLayerName)
QORV_HV(QorvAddPage)
QORV_HV(QorvDelPage)
QORV_HV(QorvChgPage)
QORV_HV(QorvGetPage)
QORV_HV(QorvChkPage)
QORV_HV(QorvGetPageUseBit)
QORV_HV(QorvGetPageCount)
QORV_HV(QorvGetNextPage)
QORV_HV(QorvGetPageLv)
QORV_HV(QorvGetDownNextPage)
QORV_HV(QorvGetPtPage)
QORV_HV(QorvSetTransFg)
QORV_HV(QorvGetElmNum)
QORV_HV(QorvGetFgrpElmNum)
QORV_HV(QorvGet256Mem)
QORV_HV(QorvFree256Mem)
