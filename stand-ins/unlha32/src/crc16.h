// The archive's 16-bit check sum (reflected polynomial 0xA001, starting at 0), over
// member data and over level-2 headers.
#pragma once
#include <cstddef>
#include <cstdint>

namespace unlha {

uint16_t Crc16(const uint8_t* data, size_t size, uint16_t crc = 0);

}  // namespace unlha
