// Crafted archives for the tests of what the extraction refuses: member headers that
// claim sizes no real member of the archive has.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace unlha {

// Appends a level-0 member header of `name` that says the member expands to `original`
// bytes, followed by no data at all.
inline void AppendHeaderOnly(std::string& archive, const std::string& name, uint32_t original) {
  std::string h(22, '\0');
  std::memcpy(&h[2], "-lh5-", 5);
  for (int i = 0; i < 4; ++i) h[11 + i] = char((original >> (8 * i)) & 0xFF);
  h[19] = 0x20;
  h[21] = char(name.size());
  h += name;
  h += std::string(2, '\0');
  h[0] = char(h.size() - 2);
  uint8_t sum = 0;
  for (size_t i = 2; i < h.size(); ++i) sum = uint8_t(sum + uint8_t(h[i]));
  h[1] = char(sum);
  archive += h;
}

}  // namespace unlha
