#include "crc16.h"

#include <array>

namespace unlha {
namespace {

// kTables[0] is the usual byte-at-a-time table; kTables[k][b] is the remainder of byte b
// followed by k zero bytes, so that eight bytes are taken with eight independent look-ups.
using Tables = std::array<std::array<uint16_t, 256>, 8>;

Tables MakeTables() {
  Tables t{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t r = static_cast<uint16_t>(i);
    for (int k = 0; k < 8; ++k) r = (r & 1) ? static_cast<uint16_t>((r >> 1) ^ 0xA001) : static_cast<uint16_t>(r >> 1);
    t[0][i] = r;
  }
  for (int k = 1; k < 8; ++k)
    for (unsigned i = 0; i < 256; ++i)
      t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
  return t;
}

const Tables kTables = MakeTables();

}  // namespace

uint16_t Crc16(const uint8_t* data, size_t size, uint16_t crc) {
  const auto& t = kTables;
  uint32_t c = crc;
  while (size >= 8) {
    c ^= uint32_t(data[0]) | (uint32_t(data[1]) << 8);
    c = t[7][c & 0xFF] ^ t[6][c >> 8] ^ t[5][data[2]] ^ t[4][data[3]] ^ t[3][data[4]] ^ t[2][data[5]] ^
        t[1][data[6]] ^ t[0][data[7]];
    data += 8;
    size -= 8;
  }
  while (size-- > 0) c = t[0][(c ^ *data++) & 0xFF] ^ (c >> 8);
  return static_cast<uint16_t>(c);
}

}  // namespace unlha
