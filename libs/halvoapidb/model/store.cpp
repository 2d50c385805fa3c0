/*
 * Keeps the nodes, links, text blocks and other objects of a drawing and turns tagged references
 * into addresses. Block and object references carry a drawing number; a registry maps each number
 * to its Store, so Resolve can follow a reference into another drawing. A handle enters through
 * StoreOf, which first merges the drawing's registry into this library copy's own and rewrites the
 * handle's references if numbers changed. Objects with no drawing yet sit in the library's loose
 * table until Adopt moves them into a store. OwnRef and CopyInto give a drawing its own copy of
 * what another one holds.
 */
#include "model/store.h"

#include <new>

#include "model/library.h"
#include "model/viewindex.h"
#include "plat/gmem.h"

namespace qorv {

namespace {
constexpr uint32_t kLooseMagic = 0x36353251;  // "Q256"
constexpr uint32_t kLooseFreed = 0x44454546;  // "FEED"
constexpr uint32_t kHandleTag = 0x48627651;   // "QvbH" at handle byte 64
// The mark takes 4 bytes, but 16 are set aside so that the data behind them keeps the alignment
// calloc gives.
constexpr size_t kLooseHeader = 16;
}  // namespace

// The caller gets the address 16 bytes into the allocation, so the block goes back through
// FreeLooseBlock and not through free. Its 257 bytes start as zeros: 256 of text and a terminator.
char* NewLooseBlock() {
  char* p = (char*)std::calloc(1, kLooseHeader + 257);
  if (!p) return nullptr;
  std::memcpy(p, &kLooseMagic, 4);
  return p + kLooseHeader;
}

// Steps back over the header to find the mark, so block has to be an address with 16 readable
// bytes before it. With another mark there nothing is freed and the result is false.
bool FreeLooseBlock(char* block) {
  if (!block) return false;
  char* p = block - kLooseHeader;
  uint32_t m;
  std::memcpy(&m, p, 4);
  if (m != kLooseMagic) return false;
  std::memcpy(p, &kLooseFreed, 4);
  std::free(p);
  return true;
}

// ---- object table ---------------------------------------------------------------------

QorvRef ObjectTable::Encode(uint32_t index) const {
  // Without a number list the 28 bits below the tag are the plain index. With one, each listed
  // number covers kObjectsPerNumber indexes: for the numbers {5, 9}, index kObjectsPerNumber + 3
  // becomes number 9 with low part 3.
  if (!numbers_) return (tag_ << 28) | index;
  uint32_t number = (*numbers_)[index / kObjectsPerNumber];
  return (tag_ << 28) | (number << 16) | (index % kObjectsPerNumber);
}

// The reverse of Encode: number 9 in the list {5, 9} stands at position 1, so low part 3 gives
// kObjectsPerNumber + 3. A result of 0 means no entry, as indexes count from 1. The mask works as
// a remainder only while kObjectsPerNumber is a power of two.
uint32_t ObjectTable::Decode(QorvRef ref) const {
  if (RefTag(ref) != tag_) return 0;
  if (!numbers_) return ref & 0x0FFFFFFFu;
  uint32_t number = RefNumber(ref), low = ref & (kObjectsPerNumber - 1);
  // Number 0 skips the list, so such a reference stays valid when the drawing's numbers change.
  if (number == 0) return low;  // the drawing's own first entries
  for (size_t i = 0; i < numbers_->size(); ++i)
    if ((*numbers_)[i] == number) return (uint32_t)i * kObjectsPerNumber + low;
  return 0;
}

bool ObjectTable::AtLimit() const {
  if (!numbers_) return false;
  // The next new entry would get index size + 1, and that must still fall under a listed number.
  // As index 0 is not used, one number serves kObjectsPerNumber - 1 entries. A freed slot lifts
  // the limit, because it already has an index.
  return free_.empty() && items_.size() + 1 >= numbers_->size() * kObjectsPerNumber;
}

// Returns 0 on any failure, and p then still belongs to the caller. Freed slots are used before
// the table grows, so a reference kept after its release can come to name a newer object.
QorvRef ObjectTable::Add(void* p, uint32_t size, Obj kind) {
  if (!p || kind == Obj::Free || AtLimit()) return 0;
  try {
    uint32_t i;
    if (!free_.empty()) {
      i = free_.back();
      free_.pop_back();
    } else {
      // The largest index is 2^28 - 1, which just fills the bits below the tag.
      if (items_.size() >= (1u << 28) - 1) return 0;
      items_.push_back({});
      i = (uint32_t)items_.size() - 1;
    }
    items_[i] = {p, size, kind};
    return Encode(i + 1);
  } catch (...) {
    return 0;
  }
}

// The pointer leads into a vector and holds only until the table next grows.
ObjEntry* ObjectTable::Entry(QorvRef ref) {
  uint32_t i = Decode(ref);
  if (i == 0 || i > items_.size()) return nullptr;
  ObjEntry* e = &items_[i - 1];
  return e->kind == Obj::Free ? nullptr : e;
}

// The kind decides how memory goes back: a Block256 address lies behind a header that free must
// not miss, and a Caller object is left alone because the table does not own it.
static void ReleaseObject(const ObjEntry& e) {
  switch (e.kind) {
    case Obj::Heap: std::free(e.p); break;
    case Obj::Block256: FreeLooseBlock((char*)e.p); break;
    case Obj::Global: GlobalFree((HGLOBAL)e.p); break;
    case Obj::Bitmap: DeleteBitmapObject(e.p); break;
    case Obj::Caller:
    case Obj::Free: break;
  }
}

// Empties the slot without releasing the object, which is what a move to another table needs. If
// the slot cannot be noted as free, it is merely not used again.
bool ObjectTable::Forget(QorvRef ref) {
  ObjEntry* e = Entry(ref);
  if (!e) return false;
  *e = {nullptr, 0, Obj::Free};
  try {
    free_.push_back(Decode(ref) - 1);
  } catch (...) {
  }
  return true;
}

bool ObjectTable::Release(QorvRef ref) {
  ObjEntry* e = Entry(ref);
  if (!e) return false;
  // Forget clears the entry, so what is to be released is copied first.
  ObjEntry copy = *e;
  Forget(ref);
  ReleaseObject(copy);
  return true;
}

// Searches slot by slot, so the time grows with the table. Free slots are passed over.
QorvRef ObjectTable::Find(const void* p) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].kind != Obj::Free && items_[i].p == p) return Encode((uint32_t)(i + 1));
  return 0;
}

void ObjectTable::ReleaseAll() {
  for (const ObjEntry& e : items_) ReleaseObject(e);
  items_.clear();
  free_.clear();
}

// ---- registry ------------------------------------------------------------------------------
//
// The drawings one process has open together, by number. It lives on the heap, holds no
// code addresses and is shared by every library copy that has worked on one of its
// drawings: a copy that meets a drawing of another registry (one filled by a copy loaded
// apart, perhaps already unloaded) merges that registry into its own, and a drawing whose
// number is taken there gets a free one, its references rewritten.

struct Registry {
  static constexpr uint32_t kMagic = 0x52627651;  // "QvbR"
  uint32_t magic = kMagic;
  int32_t holders = 0;          // drawings, library copies and registries forwarding here
  Registry* forward = nullptr;  // merged into that one
  uint32_t next = 1;            // where the search for a free number starts
  // Indexed by 1 to kMaxNumber; slot 0 stays empty. A drawing that has taken several numbers
  // stands in several slots.
  std::vector<Store*> byNumber = std::vector<Store*>(kMaxNumber + 1, nullptr);
};

namespace {

Registry* Root(Registry* r) {
  while (r && r->forward) r = r->forward;
  return r;
}

void Hold(Registry* r) { ++r->holders; }

// Deleting a registry also gives up its hold on the one it forwards to, so the loop goes on down
// the chain until a registry still has holders.
void Let(Registry* r) {
  while (r && --r->holders <= 0) {
    Registry* next = r->forward;
    r->magic = 0;
    delete r;
    r = next;
  }
}

// This copy's registry (made on first use).
Registry* Home() {
  Library& L = Lib();
  if (!L.registry) {
    try {
      L.registry = new Registry;
    } catch (...) {
      return nullptr;
    }
    Hold(L.registry);
  }
  Registry* root = Root(L.registry);
  if (root != L.registry) {
    // The root is held before the old registry is let go: the old one's forwarding may be the
    // root's last hold, and letting go first could delete it.
    Hold(root);
    Let(L.registry);
    L.registry = root;
  }
  return root;
}

// Numbers are handed out in turn, so that the number of a drawing that went is not the
// next one's: a reference kept past its drawing names nothing rather than another's object.
uint32_t FreeNumber(Registry* r) {
  for (uint32_t i = 0; i < kMaxNumber; ++i) {
    // Runs through 1 to kMaxNumber and wraps: after kMaxNumber is given out, next is 1 again. A
    // result of 0 means that all numbers are in use.
    uint32_t n = (r->next - 1 + i) % kMaxNumber + 1;
    if (r->byNumber[n]) continue;
    r->next = n % kMaxNumber + 1;
    return n;
  }
  return 0;
}

QorvRef Renumbered(QorvRef r, uint32_t from, uint32_t to) {
  if (!CarriesNumber(r) || RefNumber(r) != from) return r;
  // kMaxNumber serves as the mask of the number field, so it has to be all one bits.
  return (r & ~(kMaxNumber << 16)) | (to << 16);
}

void RenumberLayers(QorvLayerInfo& li, uint32_t from, uint32_t to) {
  for (QorvRef& name : li.name) name = Renumbered(name, from, to);
}

// Every reference of drawing s that carries number from (its numbers already changed).
void RenumberRefs(Store* s, uint32_t from, uint32_t to) {
  Edited(s);
  s->nodes.ForEach([&](QorvElemNode* n) {
    int fields[2];
    int count = ElementRefFields(qorv_rec::Kind(n->rec), fields);
    for (int i = 0; i < count; ++i)
      qorv_rec::SetU32(n->rec, fields[i], Renumbered(qorv_rec::U32(n->rec, fields[i]), from, to));
  });
  s->links.ForEach([&](LinkSlot* l) { l->rec.data = Renumbered(l->rec.data, from, to); });
  if (auto* info = (QorvDbInfo*)s->objects.At(kHeaderRef)) RenumberLayers(info->layers, from, to);
  s->links.ForEach([&](LinkSlot* l) {
    if (l->rec.type != 250) return;
    // The pass before has rewritten the link's own reference, so the page is already found under
    // the new number.
    if (auto* page = (QorvPageRec*)s->Address(l->rec.data)) RenumberLayers(page->info.layers, from, to);
  });
}

// Moves every drawing of from into into; from then forwards there.
void Merge(Registry* from, Registry* into) {
  for (uint32_t n = 1; n <= kMaxNumber; ++n) {
    Store* t = from->byNumber[n];
    if (!t || t->registry != from) continue;
    // All numbers of a drawing move together, whichever slot it was met in, and its slots in from
    // are emptied on the way.
    for (uint16_t& number : t->numbers) {
      uint32_t old = number;
      if (from->byNumber[old] == t) from->byNumber[old] = nullptr;
      uint32_t now = into->byNumber[old] ? FreeNumber(into) : old;
      if (!now) continue;  // no number left: the drawing's own references still resolve
      into->byNumber[now] = t;
      if (now == old) continue;
      // Set before RenumberRefs, which looks up page records by references that carry the new
      // number.
      number = (uint16_t)now;
      RenumberRefs(t, old, now);
      try {
        t->renamed.emplace_back((uint16_t)old, (uint16_t)now);
      } catch (...) {
      }
    }
    t->registry = into;
    Hold(into);
    // The drawing's hold passes to into. The count is lowered directly, as Let could delete from
    // while the loop still reads it.
    --from->holders;
  }
  from->forward = into;
  Hold(into);
  if (from->holders <= 0) {
    // With no holder left, one is added for Let to take away, so that from is deleted the usual
    // way and its hold on into is given back.
    ++from->holders;
    Let(from);
  }
}

// The handle's own reference fields follow the numbers its drawing got.
void RenameHandleFields(QorvDbHandle* h, Store* s) {
  // The pairs are applied in the order they arose, so a number changed twice, say 3 to 7 and then
  // 7 to 12, ends at 12.
  for (auto [from, to] : s->renamed) {
    for (QorvRef* f : {&h->view, &h->preview, &h->gmem32, &h->gmem36, &h->gmem40[0], &h->gmem40[1],
                       &h->gmem40[2], &h->gmem40[3], &h->header, &h->file})
      *f = Renumbered(*f, from, to);
  }
  s->renamed.clear();
}

void Join(Store* s) {
  Registry* home = Home();
  Registry* mine = Root(s->registry);
  if (!home || !mine || mine == home) return;
  Merge(mine, home);
}

}  // namespace

// Writes the offsets of the reference fields to out and returns how many; the rest of out stays
// unset. RenumberRefs relies on this list: a kind with references that is missing here would keep
// old numbers after a merge.
int ElementRefFields(uint16_t kind, int out[2]) {
  switch (kind) {
    case QORV_TEXT: out[0] = QE_TEXT_REF; return 1;
    case QORV_PICTURE: out[0] = QE_PIC_BITMAP; out[1] = QE_PIC_GMEM; return 2;
    case QORV_CPICTURE: out[0] = QE_CP_BUF1; out[1] = QE_CP_BUF2; return 2;
    default: return 0;
  }
}

// Gives up only this copy's hold. Drawings hold the registry themselves, so it lives on while one
// of them uses it.
void ReleaseHomeRegistry() {
  Library& L = Lib();
  Let(L.registry);
  L.registry = nullptr;
}

// The drawing at hand is asked first, which also settles number 0: that means an object of at
// itself and names no drawing without it.
Store* OwnerOf(QorvRef r, Store* at) {
  if (!CarriesNumber(r)) return nullptr;
  if (at && at->Owns(r)) return at;
  uint32_t n = RefNumber(r);
  if (n == 0) return nullptr;
  Registry* reg = at && at->registry ? Root(at->registry) : Home();
  return reg ? reg->byNumber[n] : nullptr;
}

void* Resolve(QorvRef r, Store* at) {
  if (!r) return nullptr;
  if (RefTag(r) == kTagLoose) return Lib().loose.At(r);
  if (!CarriesNumber(r)) return at ? at->Address(r) : nullptr;
  Store* owner = OwnerOf(r, at);
  return owner ? owner->Address(r) : nullptr;
}

// A block is copied whole, 257 bytes. For other objects the size in the table counts, and n is
// used only when none is recorded. The source stays as it is, and 0 is returned when it is not
// found or no room can be had.
QorvRef CopyInto(Store* to, QorvRef r, uint32_t n) {
  const void* src = Resolve(r, to);
  if (!src || !to) return 0;
  uint32_t size = 257;
  if (RefTag(r) != kTagBlock) {
    Store* owner = OwnerOf(r, to);
    ObjEntry* e = RefTag(r) == kTagLoose ? Lib().loose.Entry(r) : owner ? owner->objects.Entry(r) : nullptr;
    size = e && e->size ? e->size : n;
  }
  if (size == 0) return 0;
  QorvRef out = 0;
  void* dst = size <= 257 ? to->NewBlock(&out) : to->NewData(size, &out);
  if (!dst) return 0;
  std::memcpy(dst, src, size);
  return out;
}

// Copies up to the terminator and at most 256 bytes, so the bytes behind the text in the source
// are not read.
QorvRef CopyTextInto(Store* to, QorvRef r) {
  const char* text = (const char*)Resolve(r, to);
  QorvRef out = 0;
  char* block = text && to ? to->NewBlock(&out) : nullptr;
  if (!block) return 0;
  std::memcpy(block, text, strnlen(text, 256));
  return out;
}

// A loose object is moved, not copied, so its old reference is dead afterwards. The drawing's own
// references come back unchanged, and another drawing's object is copied.
QorvRef OwnRef(Store* s, QorvRef r, uint32_t n) {
  if (!r || RefTag(r) == kTagLoose) return s->Adopt(r);
  if (!CarriesNumber(r) || s->Owns(r)) return r;
  return CopyInto(s, r, n);
}

QorvRef OwnTextRef(Store* s, QorvRef r) {
  // Unlike OwnRef, this leaves a loose text where it is and returns its reference unchanged.
  if (!r || RefTag(r) == kTagLoose || !CarriesNumber(r) || s->Owns(r)) return r;
  return CopyTextInto(s, r);
}

// ---- store ------------------------------------------------------------------------------

Store::Store() { TakeNumber(); }

Store::~Store() {
  // A merge may have moved the slots, so they are cleared in the root registry, and only where
  // they still point here. Let comes after that, as it can delete the registry.
  if (Registry* reg = Root(registry)) {
    for (uint16_t n : numbers)
      if (reg->byNumber[n] == this) reg->byNumber[n] = nullptr;
  }
  Let(registry);
  magic = 0;
}

// Gives the drawing one more number, and with it room for more blocks or objects. The number is
// listed before the registry slot is filled, so a failed push_back leaves no slot pointing to a
// drawing that does not know it. The registry is held once, however many numbers are taken.
bool Store::TakeNumber() {
  Registry* reg = registry ? Root(registry) : Home();
  if (!reg) return false;
  uint32_t n = FreeNumber(reg);
  if (!n) return false;
  try {
    numbers.push_back((uint16_t)n);
  } catch (...) {
    return false;
  }
  reg->byNumber[n] = this;
  if (!registry) {
    registry = reg;
    Hold(reg);
  }
  return true;
}

// Node and link references are taken as the drawing's own without a check, since they show no
// number to compare.
bool Store::Owns(QorvRef r) const {
  auto mine = [&](uint32_t n) {
    for (uint16_t x : numbers)
      if (x == n) return true;
    return false;
  };
  switch (RefTag(r)) {
    case kTagNode:
    case kTagLink: return true;
    case kTagBlock: return mine(RefNumber(r));
    case kTagObject: return RefNumber(r) == 0 || mine(RefNumber(r));
    default: return false;
  }
}

QorvRef Store::AddObject(void* p, uint32_t size, Obj kind) {
  if (objects.AtLimit() && !TakeNumber()) return 0;
  return objects.Add(p, size, kind);
}

void* Store::Address(QorvRef r) {
  switch (RefTag(r)) {
    case kTagNode: return Node(r);
    case kTagLink: return Link(r);
    case kTagBlock: return Block(r);
    case kTagObject: return objects.At(r);
    case kTagLoose: return Lib().loose.At(r);
    default: return nullptr;
  }
}

// Searches this drawing first and the library's loose objects last; 0 means that the address
// belongs to none of them.
QorvRef Store::RefOf(const void* p) {
  if (!p) return 0;
  if (QorvRef r = nodes.RefOfAddress(p)) return r;
  if (QorvRef r = links.RefOfAddress(p)) return r;
  if (QorvRef r = blocks.RefOfAddress(p)) return r;
  if (QorvRef r = objects.Find(p)) return r;
  return Lib().loose.Find(p);
}

QorvElemNode* Store::NewNode() {
  ++edits;
  QorvRef r;
  QorvElemNode* n = nodes.Alloc(&r);
  if (!n) {
    Lib().outOfNodes = 1;
    return nullptr;
  }
  n->self = r;
  n->store = this;
  return n;
}

namespace {
// The log takes 32 bits, so of a longer address only the low half is shown.
int32_t LogValue(uintptr_t a) { return (int32_t)a; }
int32_t LogValue(const void* p) { return LogValue((uintptr_t)p); }
}  // namespace

QorvDbLink* Store::NewLink(QorvRef* ref) {
  QorvRef r;
  void* made = nullptr;
  LinkSlot* l = links.Alloc(&r, &made);
  if (!l) {
    // No first chunk, or no further one.
    Log("MEM_LINK", links.Chunks() == 0 ? "BUF-E3" : "BUF-E2", 0);
    return nullptr;
  }
  // made is set only when the call had to get a new chunk, so the log shows chunks and not single
  // links.
  if (made) Log("Virtual", "確保", LogValue(made));
  l->self = r;
  if (ref) *ref = r;
  return &l->rec;
}

char* Store::NewBlock(QorvRef* ref) {
  QorvRef r;
  void* made = nullptr;
  BlockSlot* b = blocks.Alloc(&r, &made);
  // Another number is taken only at the limit, not when memory has run out, and the allocation is
  // then tried once more.
  if (!b && blocks.AtLimit() && TakeNumber()) b = blocks.Alloc(&r, &made);
  if (!b) {
    Log("MEM_256", "BUF-E", 0);
    return nullptr;
  }
  if (made) Log("Virtual", "256BLK 確保", LogValue(made));
  b->self = r;
  *ref = r;
  return b->data;
}

void* Store::NewData(uint32_t n, QorvRef* ref) {
  // Up to 256 bytes come from a block and anything larger from the heap, so the tag of the
  // reference depends on n. ReleaseRef handles both.
  if (n <= 256) return NewBlock(ref);
  void* p = std::calloc(1, n);
  if (!p) return nullptr;
  QorvRef r = AddObject(p, n, Obj::Heap);
  if (!r) {
    std::free(p);
    return nullptr;
  }
  Log("Virtual", "確保", (int32_t)n);
  *ref = r;
  return p;
}

void Store::FreeNode(QorvElemNode* n) {
  if (!n) return;
  ++edits;
  if (!nodes.Free(n->self)) Log("MEM_NODE", "BUF-F-ERR", 0);
}

void Store::FreeLink(QorvDbLink* l) {
  if (!l) return;
  if (!links.Free(LinkRef(l))) Log("MEM_LINK", "BUF-F-ERR", 0);
}

// Node and link references fall through to the default and release nothing; those go through
// FreeNode and FreeLink.
void Store::ReleaseRef(QorvRef r) {
  if (CarriesNumber(r) && !Owns(r)) return;  // another drawing's: not ours to release
  switch (RefTag(r)) {
    case kTagBlock: {
      if (!blocks.Free(r)) {
        Log("MEM_256", "BUF-F-ERR", 0);
        break;
      }
      Log("256Buffer", "■■", (int32_t)blocks.Used());
      break;
    }
    case kTagObject: objects.Release(r); break;
    case kTagLoose: Lib().loose.Release(r); break;
    default: break;
  }
}

QorvRef Store::Adopt(QorvRef r) {
  if (RefTag(r) != kTagLoose) return r;
  ObjEntry* e = Lib().loose.Entry(r);
  if (!e) return 0;
  QorvRef mine = AddObject(e->p, e->size, e->kind);
  // Forgotten only once the drawing's table has the object. If that fails, the loose table still
  // owns it and the caller gets 0.
  if (mine) Lib().loose.Forget(r);
  return mine;
}

// Only writes log lines; the chunks are not released here.
void Store::LogChunksReleased() const {
  links.ForEachChunk([](const void* c) { Log("Virtual", "開放", LogValue(c)); });
  blocks.ForEachChunk([](const void* c) { Log("Virtual", "256BLK 開放", LogValue(c)); });
}

Store* StoreOf(const QorvDbHandle* h) {
  Store* s = PlainStoreOf(h);
  if (!s) return nullptr;
  Registry* home = Lib().registry;
  // In the usual case the drawing is already in this copy's registry and Join is skipped. A merge
  // in Join can change numbers, which is why renamed is looked at again below.
  if (!home || home->forward || s->registry != home) Join(s);
  if (!s->renamed.empty()) RenameHandleFields(const_cast<QorvDbHandle*>(h), s);
  return s;
}

// Finds the store without joining registries. The tag is compared before the pointer is read, so a
// handle without a store gives nullptr.
Store* PlainStoreOf(const QorvDbHandle* h) {
  if (!h) return nullptr;
  uint32_t tag;
  std::memcpy(&tag, h->store + 8, 4);
  if (tag != kHandleTag) return nullptr;
  Store* s;
  std::memcpy(&s, h->store, sizeof s);
  if (!s || s->magic != Store::kMagic) return nullptr;
  // The handle's fields follow numbers its drawing got while another handle was in use.
  if (!s->renamed.empty()) RenameHandleFields(const_cast<QorvDbHandle*>(h), s);
  return s;
}

// A null s clears the tag as well, so the handle counts as having no store from then on.
void AttachStore(QorvDbHandle* h, Store* s) {
  std::memcpy(h->store, &s, sizeof s);
  uint32_t tag = s ? kHandleTag : 0;
  std::memcpy(h->store + 8, &tag, 4);
}

}  // namespace qorv
