// Where a drawing's objects live: the per-drawing store.
//
// Everything a QorvDbHandle refers to (element nodes, link records, 257-byte blocks, the
// header, page records, larger data, registered objects) lives in one store that the
// handle record reaches itself (bytes 56-63 of the handle, checked by a tag at 64), so that
// either copy of the library can read and release a drawing the other filled, also after
// that copy was unloaded. The store holds no code addresses (no virtual functions, no
// function objects) for the same reason.
//
// A 32-bit reference names an object: the top four bits say which pool, the rest the
// chunk and slot (or the index of the object table). References that records carry out
// of the library and back in (texts, data, layer names, pages, registered objects) also
// carry the number of the drawing they belong to, so that a record read from one drawing
// and written into another is resolved where it came from: blocks are
// (3 << 28) | number << 16 | chunk << 8 | slot, objects (4 << 28) | number << 16 | index.
// The numbers are handed out by a registry of the drawings that one process has open
// together; a drawing whose objects outgrow one number takes another. Number 0 in an
// object reference means "the drawing it is resolved with" (the handle's own header).
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "halvoapidb/qorvdb.h"
#include "plat/virtualmem.h"

namespace qorv {

struct Store;

enum : uint32_t { kTagNode = 1, kTagLink = 2, kTagBlock = 3, kTagObject = 4, kTagLoose = 5 };
inline uint32_t RefTag(QorvRef r) { return r >> 28; }

// Drawing numbers inside block and object references.
constexpr uint32_t kMaxNumber = 0xFFF;
constexpr uint32_t kChunksPerNumber = 256;     // block chunks
constexpr uint32_t kObjectsPerNumber = 65536;  // object-table entries
inline uint32_t RefNumber(QorvRef r) { return (r >> 16) & kMaxNumber; }
inline bool CarriesNumber(QorvRef r) { return RefTag(r) == kTagBlock || RefTag(r) == kTagObject; }
using Numbers = std::vector<uint16_t>;

#pragma pack(push, 1)
}  // namespace qorv

// The node of an element: the record image, its links and the library's own tail.
struct QorvElemNode {
  QorvElement rec;       // 0
  QorvRef next;          // 174
  QorvRef prev;          // 178
  QorvRef member;        // 182 first member (head) / next member (member)
  QorvRef prevMember;    // 186 previous member, the head for the first; non-zero = member
  QorvRef head;          // 190 group head, or the figure definition of a figure reference
  int32_t figIndex;      // 194
  int32_t count;         // 198 member count of a head; figure index of a figure reference
  QorvRef data;          // 202 first data record
  uint32_t marks;        // 206
  uint8_t colourFlag;    // 210 the caller's: bit 0 = the node carries its own colour
  uint8_t state;         // 211 2 = reached by the journal sweep
  qorv::Store* store;    // 212 the store the node lives in
  QorvRef self;          // 220
  QorvRef figDef;        // 224 the figure definition found for a member reference or a drawing group
  int32_t ownColour;     // 228 the caller's: the node's own colour
  uint8_t pad[8];        // 232
};
static_assert(sizeof(QorvElemNode) == 240);
static_assert(offsetof(QorvElemNode, next) == 174);
static_assert(offsetof(QorvElemNode, marks) == 206);

namespace qorv {

struct LinkSlot {
  QorvDbLink rec;  // 0
  QorvRef self;    // 64
  uint32_t pad;    // 68
};
static_assert(sizeof(LinkSlot) == 72);

struct BlockSlot {
  char data[257];
  uint8_t pad[3];
  QorvRef self;  // 260
};
static_assert(sizeof(BlockSlot) == 264);
#pragma pack(pop)

// Chunks of fixed-size slots, first fit over an occupancy bit map (slot i = bit 31 - i%32
// of word i/32). References are (tag << 28) | (chunk << slotBits) | slot.
template <class Slot, int N, uint32_t Tag, int SlotBits>
class Pool {
 public:
  static constexpr int kWords = (N + 31) / 32;
  struct Chunk {
    int32_t used;
    bool listed;     // on the list of chunks with room
    bool fromArena;  // part of an arena (given back with it), else from the C heap
    uint32_t occ[kWords];
    Slot slots[N];
  };
  // The first chunks of a pool come from the C heap; a growing pool takes further chunks
  // from arenas of the page allocator, whose large pages make the first touch of a big
  // drawing's records cheap.
  static constexpr size_t kHeapChunks = 4;
  static constexpr size_t kArenaBytes = 2u << 20;
  static_assert(sizeof(Chunk) <= kArenaBytes);
  static constexpr size_t kChunksPerArena = kArenaBytes / sizeof(Chunk);
  static constexpr uint32_t kMaxChunks = 1u << (28 - SlotBits);

  Pool() = default;
  // Block references name their chunks through the drawing's numbers.
  explicit Pool(const Numbers* numbers) : numbers_(numbers) {}
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() { Clear(); }

  // A zero-filled slot and its reference; nullptr when no memory. made receives the
  // chunk when this call had to make one.
  Slot* Alloc(QorvRef* ref, void** made = nullptr) {
    Chunk* c = nullptr;
    uint32_t ci = 0;
    while (!room_.empty()) {
      ci = room_.back();
      c = ci < chunks_.size() ? chunks_[ci] : nullptr;
      if (c && c->used < N) break;
      if (c) c->listed = false;
      room_.pop_back();
      c = nullptr;
    }
    if (!c) {
      if (!NewChunk(&ci)) return nullptr;
      c = chunks_[ci];
      if (made) *made = c;
    }
    int w = 0;
    while (c->occ[w] == 0xFFFFFFFFu) ++w;
    int bit = __builtin_clz(~c->occ[w]);
    int slot = w * 32 + bit;
    c->occ[w] |= 0x80000000u >> bit;
    ++c->used;
    ++total_;
    Slot* s = &c->slots[slot];
    std::memset(s, 0, sizeof(Slot));
    *ref = Encode(ci, (uint32_t)slot);
    return s;
  }

  // True when every chunk the references can name is made and full: the drawing needs
  // another number before the pool can grow.
  bool AtLimit() const {
    if (!numbers_) return false;
    for (Chunk* c : chunks_)
      if (c && c->used < N) return false;
    return chunks_.size() >= MaxChunks();
  }

  // The slot a reference names, or nullptr (also for a slot not handed out).
  Slot* At(QorvRef ref) const {
    uint32_t ci, slot;
    if (!Decode(ref, &ci, &slot)) return nullptr;
    if (ci >= chunks_.size() || slot >= (uint32_t)N) return nullptr;
    Chunk* c = chunks_[ci];
    if (!c || !(c->occ[slot / 32] & (0x80000000u >> (slot % 32)))) return nullptr;
    return &c->slots[slot];
  }

  // Gives a slot back; false when the reference names no slot in use. An empty chunk
  // stays with the pool (it serves again) until the drawing goes.
  bool Free(QorvRef ref) {
    uint32_t ci = 0, slot = 0;
    if (!At(ref) || !Decode(ref, &ci, &slot)) return false;
    Chunk* c = chunks_[ci];
    c->occ[slot / 32] &= ~(0x80000000u >> (slot % 32));
    --c->used;
    --total_;
    if (!c->listed) {
      c->listed = true;
      room_.push_back(ci);
    }
    return true;
  }

  // The reference of a slot in use that starts at p (0 when p is none of this pool's).
  QorvRef RefOfAddress(const void* p) const {
    auto a = (uintptr_t)p;
    for (uint32_t ci = 0; ci < chunks_.size(); ++ci) {
      Chunk* c = chunks_[ci];
      if (!c) continue;
      auto lo = (uintptr_t)&c->slots[0], hi = (uintptr_t)&c->slots[N];
      if (a < lo || a >= hi || (a - lo) % sizeof(Slot)) continue;
      uint32_t slot = (uint32_t)((a - lo) / sizeof(Slot));
      if (!(c->occ[slot / 32] & (0x80000000u >> (slot % 32)))) return 0;
      return Encode(ci, slot);
    }
    return 0;
  }

  // Calls f(slot) for every slot in use.
  template <class F>
  void ForEach(F f) const {
    for (Chunk* c : chunks_) {
      if (!c) continue;
      for (int w = 0; w < kWords; ++w) {
        uint32_t bits = c->occ[w];
        while (bits) {
          int b = __builtin_clz(bits);
          bits &= ~(0x80000000u >> b);
          f(&c->slots[w * 32 + b]);
        }
      }
    }
  }

  // Calls f(chunk) for every chunk the pool holds.
  template <class F>
  void ForEachChunk(F f) const {
    for (Chunk* c : chunks_)
      if (c) f((const void*)c);
  }

  void Clear() {
    for (Chunk* c : chunks_)
      if (c && !c->fromArena) std::free(c);
    for (void* a : arenas_) VirtualFree(a, 0, MEM_RELEASE);
    chunks_.clear();
    room_.clear();
    arenas_.clear();
    arenaLeft_ = 0;
    total_ = 0;
  }

  size_t Used() const { return total_; }
  size_t Chunks() const {
    size_t n = 0;
    for (Chunk* c : chunks_) n += c != nullptr;
    return n;
  }

 private:
  uint32_t MaxChunks() const {
    return numbers_ ? (uint32_t)numbers_->size() * kChunksPerNumber : kMaxChunks;
  }
  QorvRef Encode(uint32_t ci, uint32_t slot) const {
    if (!numbers_) return (Tag << 28) | (ci << SlotBits) | slot;
    uint32_t number = (*numbers_)[ci / kChunksPerNumber];
    return (Tag << 28) | (number << 16) | ((ci % kChunksPerNumber) << SlotBits) | slot;
  }
  bool Decode(QorvRef ref, uint32_t* ci, uint32_t* slot) const {
    if (RefTag(ref) != Tag) return false;
    *slot = ref & ((1u << SlotBits) - 1);
    if (!numbers_) {
      *ci = (ref & 0x0FFFFFFFu) >> SlotBits;
      return true;
    }
    uint32_t number = RefNumber(ref);
    for (size_t i = 0; i < numbers_->size(); ++i) {
      if ((*numbers_)[i] != number) continue;
      *ci = (uint32_t)i * kChunksPerNumber + ((ref >> SlotBits) & (kChunksPerNumber - 1));
      return true;
    }
    return false;
  }

  bool NewChunk(uint32_t* index) {
    uint32_t ci = (uint32_t)chunks_.size();
    if (ci >= MaxChunks()) return false;
    Chunk* c = nullptr;
    bool fromArena = ci >= kHeapChunks;
    if (fromArena) {
      if (!arenaLeft_) {
        void* a = VirtualAlloc(nullptr, kArenaBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!a) return false;
        try {
          arenas_.push_back(a);
        } catch (...) {
          VirtualFree(a, 0, MEM_RELEASE);
          return false;
        }
        arenaNext_ = static_cast<char*>(a);
        arenaLeft_ = kChunksPerArena;
      }
      c = reinterpret_cast<Chunk*>(arenaNext_);
    } else {
      c = (Chunk*)std::malloc(sizeof(Chunk));
      if (!c) return false;
    }
    c->used = 0;
    c->listed = true;
    c->fromArena = fromArena;
    std::memset(c->occ, 0, sizeof c->occ);
    if (N % 32) c->occ[kWords - 1] = ~0u >> (N % 32);  // slots past N never handed out
    try {
      room_.reserve(room_.size() + 1);
      chunks_.push_back(c);
      room_.push_back(ci);
    } catch (...) {
      if (!fromArena) std::free(c);
      return false;
    }
    if (fromArena) {
      arenaNext_ += sizeof(Chunk);
      --arenaLeft_;
    }
    *index = ci;
    return true;
  }

  const Numbers* numbers_ = nullptr;
  std::vector<Chunk*> chunks_;
  std::vector<uint32_t> room_;     // chunks that may have room (checked on use)
  std::vector<void*> arenas_;      // page-allocator blocks the later chunks lie in
  char* arenaNext_ = nullptr;      // the next chunk's place in the last arena
  size_t arenaLeft_ = 0;           // chunks that still fit there
  size_t total_ = 0;
};


// What an entry of the object table is and how it is released.
enum class Obj : uint8_t { Free = 0, Caller, Heap, Block256, Global, Bitmap };

struct ObjEntry {
  void* p;
  uint32_t size;
  Obj kind;
};

// Objects that are not pool slots: header, page records, larger data, registered objects.
class ObjectTable {
 public:
  // With numbers, references name entries through the drawing's numbers (at most
  // kObjectsPerNumber - 1 entries per number).
  explicit ObjectTable(uint32_t tag, const Numbers* numbers = nullptr) : tag_(tag), numbers_(numbers) {}
  ~ObjectTable() = default;
  // 0 when there is no room (with numbers: the drawing needs another number) or no memory.
  QorvRef Add(void* p, uint32_t size, Obj kind);
  bool AtLimit() const;
  ObjEntry* Entry(QorvRef ref);
  void* At(QorvRef ref) { ObjEntry* e = Entry(ref); return e ? e->p : nullptr; }
  // Drops the entry and releases the object when it is owned. False for no entry.
  bool Release(QorvRef ref);
  // Drops the entry without releasing the object (it moves elsewhere).
  bool Forget(QorvRef ref);
  QorvRef Find(const void* p) const;
  void ReleaseAll();

 private:
  QorvRef Encode(uint32_t index) const;       // index: 1-based entry
  uint32_t Decode(QorvRef ref) const;         // 0 when the reference names no entry here
  uint32_t tag_;
  const Numbers* numbers_;
  std::vector<ObjEntry> items_;
  std::vector<uint32_t> free_;
};

// The loose blocks of QorvGet256Mem: 257 bytes behind a small header, from the C heap, so
// that either library copy can give them back.
char* NewLooseBlock();
bool FreeLooseBlock(char* block);

struct Registry;
struct ViewIndex;

struct Store {
  static constexpr uint32_t kMagic = 0x62447651;  // "QvDb"
  Store();
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  uint32_t magic = kMagic;
  Numbers numbers;                // this drawing's numbers in its registry, in order of use
  Registry* registry = nullptr;   // the registry that gave them (none before the first)
  // Numbers changed when the drawing joined another registry, not yet written into the
  // handle's own reference fields (old, new).
  std::vector<std::pair<uint16_t, uint16_t>> renamed;
  // Counts the changes of element nodes (records, links, nodes made and given back); the
  // view index of the renderer is rebuilt when it has moved on.
  uint64_t edits = 0;
  std::unique_ptr<ViewIndex> viewIndex;
  Pool<QorvElemNode, 256, kTagNode, 8> nodes;
  Pool<LinkSlot, 896, kTagLink, 10> links;
  Pool<BlockSlot, 224, kTagBlock, 8> blocks{&numbers};
  ObjectTable objects{kTagObject, &numbers};

  QorvElemNode* Node(QorvRef r) const { return nodes.At(r); }
  QorvDbLink* Link(QorvRef r) const {
    LinkSlot* s = links.At(r);
    return s ? &s->rec : nullptr;
  }
  char* Block(QorvRef r) const {
    BlockSlot* s = blocks.At(r);
    return s ? s->data : nullptr;
  }
  // Any reference of the store (and loose references of this library copy).
  void* Address(QorvRef r);
  QorvRef RefOf(const void* p);
  // True for a block or object reference of this drawing (node and link references never
  // leave their drawing and count as its own; loose references are nobody's).
  bool Owns(QorvRef r) const;

  QorvElemNode* NewNode();
  QorvDbLink* NewLink(QorvRef* ref);
  char* NewBlock(QorvRef* ref);
  // A data block of n bytes: a pool block up to 256, else a heap object.
  void* NewData(uint32_t n, QorvRef* ref);
  // An entry of the object table (0 when none can be had).
  QorvRef AddObject(void* p, uint32_t size, Obj kind);
  void FreeNode(QorvElemNode* n);
  void FreeLink(QorvDbLink* l);
  // Releases whatever a data/text reference of this drawing names (block, heap or
  // registered object, or a loose reference); another drawing's references are left alone.
  void ReleaseRef(QorvRef r);
  // A loose reference (or a registered block) taken into the store; gives the store's reference.
  QorvRef Adopt(QorvRef r);
  // Logs the chunks of the record and block pools as given back (the drawing goes).
  void LogChunksReleased() const;
  // Takes one more number from the registry; false when none is left.
  bool TakeNumber();
};

// Marks a change of the drawing's elements (their records, their order or their groups).
inline void Edited(Store* s) {
  if (s) ++s->edits;
}

inline QorvRef LinkRef(const QorvDbLink* l) { return reinterpret_cast<const LinkSlot*>(l)->self; }

// The store of a handle, or nullptr for an empty (never created or deleted) handle. The
// drawing joins the registry of this library copy, so that its references are resolved
// together with those of the other drawings the copy works on.
Store* StoreOf(const QorvDbHandle* h);
// The same without joining (for a drawing about to go); the handle's fields are brought up
// to date all the same.
Store* PlainStoreOf(const QorvDbHandle* h);
void AttachStore(QorvDbHandle* h, Store* s);

// The drawing a block or object reference belongs to, among the drawings that share a
// registry with at (with this copy's registry when at is null); nullptr when none.
Store* OwnerOf(QorvRef r, Store* at);
// What a reference names, resolved in the drawing it belongs to: at's own objects, a loose
// reference of this copy, or an object of another drawing of the registry.
void* Resolve(QorvRef r, Store* at);
// A copy in `to` of what r names (in its own drawing) of n bytes (a 257-byte block when n
// is at most 256 and r names a block); 0 when there is nothing to copy or no memory.
QorvRef CopyInto(Store* to, QorvRef r, uint32_t n);
// A reference handed to drawing s by a caller, made the drawing's own: its own and loose
// references stay, another drawing's block or object is copied (n bytes as for CopyInto),
// and a reference that names nothing becomes 0.
QorvRef OwnRef(Store* s, QorvRef r, uint32_t n);
// The same for a text (up to its zero, at most 256 bytes, in a new block).
QorvRef CopyTextInto(Store* to, QorvRef r);
QorvRef OwnTextRef(Store* s, QorvRef r);
// Library unload: this copy lets go of its registry.
void ReleaseHomeRegistry();
// Offsets of the reference fields of an element record of a kind (at most two).
int ElementRefFields(uint16_t kind, int out[2]);
// The reference a drawing's own header has in its handle.
constexpr QorvRef kHeaderRef = (kTagObject << 28) | 1;

}  // namespace qorv
