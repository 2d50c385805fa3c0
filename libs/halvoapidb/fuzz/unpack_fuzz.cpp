// Packed payloads unpacked from bytes as they come.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/coder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<uint8_t> raw;
  qorv::UnpackPayload(data, size, raw);
  return 0;
}
