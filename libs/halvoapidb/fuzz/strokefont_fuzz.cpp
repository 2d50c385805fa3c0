// A stroke font file image of each range walked for every code of the range.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzsupport.h"
#include "model/strokefont.h"

namespace {
// The first rows of the suite's own font files (rows of 96 records of 64 bytes): glyphs
// with continuation records, kana and the symbols, small enough to walk fast.
void Seeds(const std::string& folder) {
  const size_t row = 96 * 64;
  const struct {
    const char* file;
    size_t rows;
  } parts[] = {{"vect_s1.vdf", 4}, {"vect_s2.vdf", 2}, {"vect_s3.vdf", 2}};
  for (const auto& p : parts) {
    const std::string d = uldra::fuzz::ReadSuiteFile(plat::SuitePath(std::string(ULDRA_SOURCE_DIR "/data/cfg/") + p.file));
    uldra::fuzz::SaveSeed(folder, p.file, d.substr(0, p.rows * row));
  }
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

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
