#include "model/store.h"

#include "model/library.h"
#include "plat/gmem.h"

namespace qorv {

namespace {
constexpr uint32_t kLooseMagic = 0x36353251;  // "Q256"
constexpr uint32_t kLooseFreed = 0x44454546;  // "FEED"
constexpr uint32_t kHandleTag = 0x48627651;   // "QvbH" at handle byte 64
constexpr size_t kLooseHeader = 16;
}  // namespace

char* NewLooseBlock() {
  char* p = (char*)std::calloc(1, kLooseHeader + 257);
  if (!p) return nullptr;
  std::memcpy(p, &kLooseMagic, 4);
  return p + kLooseHeader;
}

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

QorvRef ObjectTable::Add(void* p, uint32_t size, Obj kind) {
  if (!p || kind == Obj::Free) return 0;
  try {
    uint32_t i;
    if (!free_.empty()) {
      i = free_.back();
      free_.pop_back();
    } else {
      if (items_.size() >= (1u << 28) - 1) return 0;
      items_.push_back({});
      i = (uint32_t)items_.size() - 1;
    }
    items_[i] = {p, size, kind};
    return (tag_ << 28) | (i + 1);
  } catch (...) {
    return 0;
  }
}

ObjEntry* ObjectTable::Entry(QorvRef ref) {
  if (RefTag(ref) != tag_) return nullptr;
  uint32_t i = (ref & 0x0FFFFFFFu);
  if (i == 0 || i > items_.size()) return nullptr;
  ObjEntry* e = &items_[i - 1];
  return e->kind == Obj::Free ? nullptr : e;
}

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

bool ObjectTable::Forget(QorvRef ref) {
  ObjEntry* e = Entry(ref);
  if (!e) return false;
  *e = {nullptr, 0, Obj::Free};
  try {
    free_.push_back((ref & 0x0FFFFFFFu) - 1);
  } catch (...) {
  }
  return true;
}

bool ObjectTable::Release(QorvRef ref) {
  ObjEntry* e = Entry(ref);
  if (!e) return false;
  ObjEntry copy = *e;
  Forget(ref);
  ReleaseObject(copy);
  return true;
}

QorvRef ObjectTable::Find(const void* p) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].kind != Obj::Free && items_[i].p == p) return (tag_ << 28) | (uint32_t)(i + 1);
  return 0;
}

void ObjectTable::ReleaseAll() {
  for (const ObjEntry& e : items_) ReleaseObject(e);
  items_.clear();
  free_.clear();
}

// ---- store ------------------------------------------------------------------------------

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

QorvRef Store::RefOf(const void* p) {
  if (!p) return 0;
  if (QorvRef r = nodes.RefOfAddress(p)) return r;
  if (QorvRef r = links.RefOfAddress(p)) return r;
  if (QorvRef r = blocks.RefOfAddress(p)) return r;
  if (QorvRef r = objects.Find(p)) return r;
  return Lib().loose.Find(p);
}

QorvElemNode* Store::NewNode() {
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
  if (made) Log("Virtual", "確保", LogValue(made));
  l->self = r;
  if (ref) *ref = r;
  return &l->rec;
}

char* Store::NewBlock(QorvRef* ref) {
  QorvRef r;
  void* made = nullptr;
  BlockSlot* b = blocks.Alloc(&r, &made);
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
  if (n <= 256) return NewBlock(ref);
  void* p = std::calloc(1, n);
  if (!p) return nullptr;
  QorvRef r = objects.Add(p, n, Obj::Heap);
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
  if (!nodes.Free(n->self)) Log("MEM_NODE", "BUF-F-ERR", 0);
}

void Store::FreeLink(QorvDbLink* l) {
  if (!l) return;
  uintptr_t gone = 0;
  if (!links.Free(LinkRef(l), &gone)) Log("MEM_LINK", "BUF-F-ERR", 0);
  else if (gone) Log("Virtual", "開放", LogValue(gone));
}

void Store::ReleaseRef(QorvRef r) {
  switch (RefTag(r)) {
    case kTagBlock: {
      uintptr_t gone = 0;
      if (!blocks.Free(r, &gone)) {
        Log("MEM_256", "BUF-F-ERR", 0);
        break;
      }
      Log("256Buffer", "■■", (int32_t)blocks.Used());
      if (gone) Log("Virtual", "256BLK 開放", LogValue(gone));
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
  QorvRef mine = objects.Add(e->p, e->size, e->kind);
  if (mine) Lib().loose.Forget(r);
  return mine;
}

void Store::LogChunksReleased() const {
  links.ForEachChunk([](const void* c) { Log("Virtual", "開放", LogValue(c)); });
  blocks.ForEachChunk([](const void* c) { Log("Virtual", "256BLK 開放", LogValue(c)); });
}

Store* StoreOf(const QorvDbHandle* h) {
  if (!h) return nullptr;
  uint32_t tag;
  std::memcpy(&tag, h->store + 8, 4);
  if (tag != kHandleTag) return nullptr;
  Store* s;
  std::memcpy(&s, h->store, sizeof s);
  if (!s || s->magic != Store::kMagic) return nullptr;
  return s;
}

void AttachStore(QorvDbHandle* h, Store* s) {
  std::memcpy(h->store, &s, sizeof s);
  uint32_t tag = s ? kHandleTag : 0;
  std::memcpy(h->store + 8, &tag, 4);
}

}  // namespace qorv
