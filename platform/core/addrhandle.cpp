// The address registry: a map from handles to addresses behind one lock.
#include "plat/addrhandle.h"

#include <mutex>
#include <unordered_map>

namespace plat {
namespace {
// Handles start well above the small numbers records carry as plain values, so that a
// handle is never mistaken for a count or an identifier.
constexpr uint32_t kFirst = 0x20000000u;
constexpr uint32_t kLast = 0x7FFFFFFFu;

struct Registry {
  std::mutex mu;
  std::unordered_map<uint32_t, void*> live;
  uint32_t next = kFirst;
};
Registry& Reg() {
  static Registry* r = new Registry;  // outlives every static destructor that may release
  return *r;
}
}  // namespace

uint32_t RegisterAddress(const void* address) {
  if (!address) return 0;
  Registry& r = Reg();
  std::lock_guard<std::mutex> lock(r.mu);
  for (;;) {
    const uint32_t h = r.next;
    r.next = r.next == kLast ? kFirst : r.next + 1;
    if (r.live.emplace(h, const_cast<void*>(address)).second) return h;
  }
}

void* ResolveAddress(uint32_t handle) {
  if (!handle) return nullptr;
  Registry& r = Reg();
  std::lock_guard<std::mutex> lock(r.mu);
  auto it = r.live.find(handle);
  return it == r.live.end() ? nullptr : it->second;
}

void ReleaseAddress(uint32_t handle) {
  if (!handle) return;
  Registry& r = Reg();
  std::lock_guard<std::mutex> lock(r.mu);
  r.live.erase(handle);
}

}  // namespace plat
