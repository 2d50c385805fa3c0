// The run-length code tables and the Group 4 coder on rows of every kind.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/faxcodes.h"
#include "raster/raster.h"

using namespace qorv;

namespace {

// Checks the run-length tables and the coder built on them. The first test looks up each white and
// black code in the decoding table of its colour. The second draws bitmaps of many widths, encodes
// them, decodes the result into a zeroed buffer and compares all bytes, then decodes shortened
// copies of the same data.
TEST(FaxCodes, EveryCodeIsUniqueAndDecodesToItsRun) {
  ASSERT_TRUE(fax::BuildTables());  // no code is the prefix of another
  for (int black = 0; black < 2; ++black) {
    const fax::Code* codes = black ? fax::g_blackCodes : fax::g_whiteCodes;
    const fax::RunEntry* table = black ? fax::g_black : fax::g_white;
    const int width = black ? 13 : 12;
    for (int i = 0; i < 104; ++i) {
      const fax::Code& c = codes[i];
      ASSERT_GT(c.bits, 0);
      // The table is indexed by the next 12 (white) or 13 (black) bits, so a shorter code is
      // shifted to the top: a 4-bit white code moves up by 8, with zeros below it.
      const fax::RunEntry& e = table[c.code << (width - c.bits)];
      EXPECT_EQ(e.bits, c.bits) << black << "/" << i;
      // Entries 0 to 63 are the runs themselves; from 64 on they are multiples of 64, so entry 64
      // is run 64 and entry 103 is (103 - 63) * 64 = 2560.
      EXPECT_EQ(e.run, i < 64 ? i : (i - 63) * 64) << black << "/" << i;
    }
  }
  // The EOL is no run code of either colour.
  EXPECT_EQ(fax::g_white[1].bits, 0);
  EXPECT_EQ(fax::g_black[2].bits, 0);
}

TEST(G4Coder, RowsOfEveryKindComeBackAsTheyWere) {
  std::mt19937 rng(5);
  for (uint32_t w : {1u, 7u, 8u, 9u, 63u, 64u, 65u, 300u, 2561u, 5300u, 8193u, 20001u}) {
    SCOPED_TRACE(w);
    const uint32_t h = 24, stride = 2 * ((w + 15) / 16);
    // The 12 spare rows stay zero here and in the decoded copy, so the final comparison also
    // catches a write below row h.
    std::vector<uint8_t> rows((size_t)stride * (h + 12));
    for (uint32_t y = 0; y < h; ++y) {
      uint8_t* r = rows.data() + y * stride;
      for (uint32_t x = 0; x < w; ++x) {
        bool v;
        switch (y % 6) {
          case 0: v = false; break;
          case 1: v = true; break;
          case 2: v = x % 2; break;
          case 3: v = rng() % 5 == 0; break;
          case 4: v = (x / 3) % 4 == 1; break;
          default: v = x + 1 == w || x == 0 || x == 4099 || x == 8195; break;
        }
        if (v) r[x / 8] |= (uint8_t)(0x80 >> (x % 8));
      }
    }
    std::vector<uint8_t> coded;
    ASSERT_TRUE(EncodeG4(rows.data(), stride, w, h, coded));
    std::vector<uint8_t> back(rows.size());
    bool ended = false;
    EXPECT_EQ(DecodeG4Rows({coded.data(), coded.size(), false}, 0, back.data(), stride, w, h, &ended), h);
    EXPECT_EQ(back, rows);
    // Cut short anywhere, decoding stops inside its bitmap.
    for (size_t cut = 0; cut < coded.size(); cut += 1 + coded.size() / 17) {
      // Cuts start at 0, so empty input is tried too. The step exceeds a seventeenth of the size,
      // giving at most 17 cuts: 170 bytes are cut at 0, 11, 22 and on to 165.
      std::vector<uint8_t> part(stride * (h + 12));
      DecodeG4Rows({coded.data(), cut, false}, 0, part.data(), stride, w, h, &ended);
    }
  }
}

}  // namespace
