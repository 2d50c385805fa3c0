// A stroke font file image of each range walked for every code of the range.
#include <cstddef>
#include <cstdint>

#include "model/strokefont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  long sum = 0;
  for (int range = 1; range <= 3; ++range)
    for (unsigned row = 0x20; row <= 0x77; ++row)
      for (unsigned col = 0x20; col <= 0x7F; ++col) {
        qorv::GlyphReader r(range, data, size);
        qorv::WalkGlyph(r, row << 8 | col, [&](int a, int b, int c, int d) { sum += a + b + c + d; });
      }
  return sum == -1;
}
