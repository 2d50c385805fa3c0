// Movable global memory. A handle is a small number (1, 2, 3 ... below 2^31) cast to
// HGLOBAL, never an address: the binding records keep 32-bit handle fields, and a handle
// dereferenced by mistake faults at once in the unmapped low pages instead of corrupting
// memory. That holds for GMEM_FIXED too, so a block is always reached through
// GlobalLock. Handle numbers are not reused until the counter wraps, so a freed handle
// stays invalid. One mutex guards the table: blocks are passed between threads.
#include "plat/gmem.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Block {
  unsigned char* data = nullptr;
  size_t size = 0;
  UINT flags = 0;
  unsigned locks = 0;
  uint64_t stamp = 0;  // see GlobalLockStamp
  // See GlobalSetMadeFrom: kept inline, so that keeping one never allocates.
  unsigned char madeFrom[plat::kMadeFromBytes] = {};
  size_t madeFromBytes = 0;
};

constexpr uint32_t kMaxHandle = 0x7FFFFFFF;
constexpr unsigned kMaxLocks = 255;  // the lock count is a byte, as on Windows
constexpr DWORD kErrorNotLocked = 158;

std::mutex g_mutex;
std::unordered_map<uint32_t, Block> g_blocks;
std::unordered_map<const void*, uint32_t> g_byAddress;
uint32_t g_next = 1;
uint64_t g_lastStamp = 0;

uint32_t HandleNumber(HGLOBAL h) {
  uintptr_t v = (uintptr_t)h;
  return (v == 0 || v > kMaxHandle) ? 0 : (uint32_t)v;
}

// The block of h; null, with ERROR_INVALID_HANDLE set, when h names none.
Block* Find(HGLOBAL h) {
  uint32_t n = HandleNumber(h);
  auto it = n ? g_blocks.find(n) : g_blocks.end();
  if (it == g_blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &it->second;
}

uint32_t NewHandle() {
  for (uint32_t tries = 0; tries < kMaxHandle; tries++) {
    uint32_t n = g_next;
    g_next = g_next >= kMaxHandle ? 1 : g_next + 1;
    if (!g_blocks.count(n)) return n;
  }
  return 0;
}

// Storage of at least one byte, so that every block has an address of its own.
unsigned char* Allocate(size_t bytes, bool zero) {
  size_t n = bytes ? bytes : 1;
  return (unsigned char*)(zero ? std::calloc(n, 1) : std::malloc(n));
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
  // Blocks are always zero-filled: cheap, and nothing then depends on leftover bytes.
  unsigned char* data = Allocate(bytes, true);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  uint32_t n = NewHandle();
  if (!n) {
    std::free(data);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The tables' own nodes may fail to be had too: that is a failed allocation like any
  // other, never an exception out of a C-style call.
  try {
    Block& b = g_blocks[n];
    b.data = data;
    b.size = bytes;
    b.flags = flags;
    b.stamp = ++g_lastStamp;
    g_byAddress[data] = n;
  } catch (...) {
    g_blocks.erase(n);
    std::free(data);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return (HGLOBAL)(uintptr_t)n;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, size_t bytes, UINT flags) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Block* b = Find(h);
  if (!b) return nullptr;
  if (flags & GMEM_MODIFY) {  // attributes only
    b->flags = (b->flags & ~(UINT)GMEM_MOVEABLE) | (flags & GMEM_MOVEABLE);
    return h;
  }
  b->stamp = ++g_lastStamp;
  if (bytes <= b->size) {  // shrinking stays in place
    b->size = bytes;
    return h;
  }
  // Growing moves the block. A locked block moves only when the caller allows it, as on
  // Windows; the caller's old address is then stale, which is its own affair.
  if (b->locks > 0 && !(flags & GMEM_MOVEABLE)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  unsigned char* data = Allocate(bytes, true);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  try {
    g_byAddress[data] = HandleNumber(h);
  } catch (...) {
    std::free(data);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::memcpy(data, b->data, b->size);
  g_byAddress.erase(b->data);
  std::free(b->data);
  b->data = data;
  b->size = bytes;
  return h;
}

void* GlobalLock(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Block* b = Find(h);
  if (!b) return nullptr;
  if (b->locks < kMaxLocks) b->locks++;
  b->stamp = ++g_lastStamp;
  return b->data;
}

BOOL GlobalUnlock(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Block* b = Find(h);
  if (!b) return FALSE;
  if (b->locks == 0) {
    SetLastError(kErrorNotLocked);
    return FALSE;
  }
  b->locks--;
  if (b->locks == 0) {
    SetLastError(ERROR_SUCCESS);  // as Windows: FALSE with no error means "now unlocked"
    return FALSE;
  }
  return TRUE;
}

size_t GlobalSize(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Block* b = Find(h);
  if (!b) return 0;
  return b->size;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  if (!h) return nullptr;  // freeing nothing succeeds
  std::lock_guard<std::mutex> lock(g_mutex);
  uint32_t n = HandleNumber(h);
  auto it = n ? g_blocks.find(n) : g_blocks.end();
  if (it == g_blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return h;
  }
  g_byAddress.erase(it->second.data);
  std::free(it->second.data);
  g_blocks.erase(it);
  return nullptr;
}

UINT GlobalFlags(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Block* b = Find(h);
  if (!b) return GMEM_INVALID_HANDLE;
  return (b->locks & GMEM_LOCKCOUNT) | (b->flags & GMEM_DISCARDABLE);
}

HGLOBAL GlobalHandle(const void* p) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = p ? g_byAddress.find(p) : g_byAddress.end();
  if (it == g_byAddress.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return (HGLOBAL)(uintptr_t)it->second;
}

namespace plat {
size_t GlobalBlockCount() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_blocks.size();
}

uint64_t GlobalLockStamp(HGLOBAL h) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Block* b = Find(h);
  return b ? b->stamp : 0;
}

bool GlobalSetMadeFrom(HGLOBAL h, const void* record, size_t bytes) {
  if (!record) bytes = 0;
  if (bytes > kMadeFromBytes) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  Block* b = Find(h);
  if (!b) return false;
  if (bytes) std::memcpy(b->madeFrom, record, bytes);
  b->madeFromBytes = bytes;
  return true;
}

size_t GlobalGetMadeFrom(HGLOBAL h, void* record, size_t bytes) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Block* b = Find(h);
  if (!b || !bytes || b->madeFromBytes != bytes) return 0;
  std::memcpy(record, b->madeFrom, bytes);
  return bytes;
}
}  // namespace plat
