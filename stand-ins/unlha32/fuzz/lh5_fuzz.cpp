// Coded member data alone: the first bytes choose the dictionary and the size to make.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lh5_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  int dicBits = 12 + data[0] % 5;
  size_t original = (size_t(data[1]) << 8 | data[2]) * 64;
  std::string out;
  unlha::DecompressLh(data + 3, size - 3, original, dicBits, out);
  // What the coder writes decodes to the same bytes.
  std::string packed, back;
  unlha::CompressLh5(data, size, packed);
  if (!unlha::DecompressLh(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), size, 13, back) ||
      back != std::string(reinterpret_cast<const char*>(data), size))
    __builtin_trap();
  return 0;
}
