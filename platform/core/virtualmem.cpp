// The page allocator over anonymous mappings.
#include "plat/virtualmem.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <mutex>

namespace {

constexpr size_t kLarge = 2u << 20;

std::mutex& Lock() {
  static std::mutex m;
  return m;
}
// Start of every block handed out -> its mapped length.
std::map<uintptr_t, size_t>& Blocks() {
  // Never deleted, so a block freed by a static destructor at exit still finds the map.
  static auto* blocks = new std::map<uintptr_t, size_t>;
  return *blocks;
}

size_t PageSize() {
  static const size_t page = [] {
    long v = sysconf(_SC_PAGESIZE);
    return v > 0 ? (size_t)v : (size_t)4096;
  }();
  return page;
}

}  // namespace

void* VirtualAlloc(void* address, size_t size, DWORD type, DWORD protect) {
  // A reserve alone also yields usable zeroed memory, as no separate commit step exists.
  if (address || !size || !(type & (MEM_COMMIT | MEM_RESERVE)) || protect != PAGE_READWRITE) return nullptr;
  size_t page = PageSize();
  size_t length = (size + page - 1) / page * page;
  // A size near the top of size_t wraps in the rounding and comes out smaller.
  if (length < size) return nullptr;
  bool large = length >= kLarge;
  // A large block is mapped with room to move its start to a 2 MB boundary.
  size_t mapped = large ? length + kLarge : length;
  if (mapped < length) return nullptr;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  auto start = (uintptr_t)p;
  if (large) {
    // With start 0x300000 and length 0x200000, aligned is 0x400000; the 0x100000 bytes before it
    // and the 0x100000 after 0x600000 are unmapped.
    uintptr_t aligned = (start + kLarge - 1) & ~(uintptr_t)(kLarge - 1);
    if (aligned > start) munmap(p, aligned - start);
    uintptr_t end = start + mapped, used = aligned + length;
    if (end > used) munmap((void*)used, end - used);
    start = aligned;
#ifdef MADV_HUGEPAGE
    madvise((void*)start, length, MADV_HUGEPAGE);
#endif
  }
  std::lock_guard<std::mutex> g(Lock());
  Blocks()[start] = length;
  return (void*)start;
}

// Releases whole blocks only: address must be exactly what VirtualAlloc returned, and a second
// free finds no entry and fails.
BOOL VirtualFree(void* address, size_t size, DWORD type) {
  if (!address || size != 0 || type != MEM_RELEASE) return FALSE;
  size_t length = 0;
  {
    std::lock_guard<std::mutex> g(Lock());
    auto it = Blocks().find((uintptr_t)address);
    if (it == Blocks().end()) return FALSE;
    length = it->second;
    // Erased before the unmapping: otherwise another thread could be given the same address and
    // lose its new entry here.
    Blocks().erase(it);
  }
  return munmap(address, length) == 0 ? TRUE : FALSE;
}
