/*
 * Checks a .bmp file's header and copies what follows it into a movable global block.
 */
#include "bmpblock.h"

#include <cstdint>
#include <cstring>

BmpBlock BmpBlockFromBytes(const std::string& bytes) {
  BmpBlock b;
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return b;
  uint32_t offBits = 0;
  std::memcpy(&offBits, bytes.data() + 10, 4);
  if (offBits < 54 || offBits > bytes.size()) return b;
  b.dib = GlobalAlloc(GMEM_MOVEABLE, bytes.size() - 14);
  if (!b.dib) return b;
  std::memcpy(GlobalLock(b.dib), bytes.data() + 14, bytes.size() - 14);
  GlobalUnlock(b.dib);
  // Drops the 14 header bytes: pixels at file offset 54 start at 40 in the block.
  b.bitsOffset = (int)offBits - 14;
  return b;
}
