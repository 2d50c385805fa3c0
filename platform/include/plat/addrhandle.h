// Addresses in 32-bit slots: records that keep their Windows layout hold a 32-bit value
// where Windows holds an address. The owner of such a record registers the address here
// and stores the handle it gets; the reader resolves the handle back. Handles lie below
// 2^31 and far above small integers, are never 0, and a released handle resolves to
// nothing (it is not handed out again until the counter wraps). Thread-safe.
#pragma once
#include <cstdint>

namespace plat {

uint32_t RegisterAddress(const void* address);  // 0 for a null address
void* ResolveAddress(uint32_t handle);           // nullptr for 0, an unknown or a released handle
void ReleaseAddress(uint32_t handle);            // an unknown handle is ignored

// Registers an address for the life of one scope (one send).
class ScopedAddress {
 public:
  explicit ScopedAddress(const void* address) : h_(RegisterAddress(address)) {}
  ~ScopedAddress() { ReleaseAddress(h_); }
  ScopedAddress(const ScopedAddress&) = delete;
  ScopedAddress& operator=(const ScopedAddress&) = delete;
  uint32_t handle() const { return h_; }
  int32_t slot() const { return (int32_t)h_; }

 private:
  uint32_t h_;
};

}  // namespace plat
