// The stroke kanji font: three files of 64-byte glyph records (32 little-endian words) in
// rows of 96, read whole at start-up, and the reader that walks one glyph's stroke words
// through its continuation records.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qorv {

// The file (1 to 3) that holds a JIS code's glyph, 0 for codes outside the three.
int StrokeFontRange(unsigned jis);

// One glyph's stroke words, read from a file image. Every record read lies wholly inside
// the image; a glyph follows at most kMaxRecords records.
class GlyphReader {
 public:
  static constexpr int kMaxRecords = 64;
  static constexpr uint16_t kEnd = 0xFFFF;
  GlyphReader(int range, const uint8_t* data, size_t size) : range_(range), data_(data), size_(size) {}
  // Loads the code's record and starts at its first word; false when it lies outside.
  bool Start(unsigned code);
  // The next stroke word; kEnd at the end of the glyph (a link of 0, a link that leads
  // outside the file, or the record limit).
  uint16_t Next();

 private:
  bool Load(unsigned code);
  int range_;
  const uint8_t* data_;
  size_t size_;
  uint16_t rec_[32] = {};
  int pos_ = 0;
  int records_ = 0;
};

// The loaded file image of a range (null and 0 when absent).
const uint8_t* StrokeFontData(int range, size_t* size);

// Calls segment(gx1, gy1, gx2, gy2) for each stroke segment of the code's glyph in grid
// units; false when the glyph's record cannot be had.
template <class Segment>
bool WalkGlyph(GlyphReader& r, unsigned code, Segment segment) {
  if (!r.Start(code)) return false;
  int px = 0, py = 0;
  for (;;) {
    uint16_t w = r.Next();
    if (w == GlyphReader::kEnd) break;
    int x, y;
    if (w < 10000) {
      // A pen-up start point; the word after it is the stroke's first pen-down point.
      uint16_t d = r.Next();
      if (d == GlyphReader::kEnd) break;
      if (d >= 10000) d = (uint16_t)(d - 10000);
      px = w / 100, py = w % 100;
      x = d / 100, y = d % 100;
    } else {
      w = (uint16_t)(w - 10000);
      x = w / 100, y = w % 100;
    }
    segment(px, py, x, y);
    px = x, py = y;
  }
  return true;
}

}  // namespace qorv
