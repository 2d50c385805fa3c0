/*
 * Maps a JIS code to one of three font images and walks its glyph record by record, following the
 * link in each record's last word within the same image.
 */
#include "model/strokefont.h"

#include <cstring>

#include "model/library.h"

namespace qorv {

namespace {
constexpr long kRow = 6144, kRecord = 64;
}

// Compares the whole code, so a low byte outside 0x21 to 0x7E still passes inside a range: 0x30FF
// gives 1.
int StrokeFontRange(unsigned jis) {
  if (jis >= 0x2122 && jis <= 0x4F7E) return 1;
  if (jis >= 0x5021 && jis <= 0x7520) return 2;
  if (jis >= 0x7521 && jis <= 0x767E) return 3;
  return 0;
}

const uint8_t* StrokeFontData(int range, size_t* size) {
  *size = 0;
  if (range < 1 || range > 3) return nullptr;
  EnsureTextData();
  const std::vector<uint8_t>& b = Lib().strokeFont[range - 1];
  if (b.empty()) return nullptr;
  *size = b.size();
  return b.data();
}

bool GlyphReader::Load(unsigned code) {
  if (!data_ || range_ < 1 || range_ > 3 || records_ >= kMaxRecords) return false;
  const long row = (long)((code >> 8) & 0xFF), col = (long)(code & 0xFF);
  static const long firstRow[3] = {0x21 - 1, 0x50, 0x75};  // file 1 leaves its first row unused
  // For 0x2122 in file 1: (0x21 - 0x20) * 6144 + 1 * 64 = 6208.
  const long off = (row - firstRow[range_ - 1]) * kRow + (col - 0x21) * kRecord;
  // Testing off against size_ first keeps the unsigned subtraction from wrapping.
  if (off < 0 || (unsigned long)off > size_ || size_ - (unsigned long)off < (unsigned long)kRecord) return false;
  for (int i = 0; i < 32; ++i) rec_[i] = (uint16_t)(data_[off + 2 * i] | data_[off + 2 * i + 1] << 8);
  // Only Start resets this count, so links that form a loop end after kMaxRecords records.
  ++records_;
  pos_ = 0;
  return true;
}

bool GlyphReader::Start(unsigned code) {
  records_ = 0;
  return Load(code);
}

uint16_t GlyphReader::Next() {
  if (pos_ == 31) {
    const uint16_t link = rec_[31];
    if (link == 0 || !Load(link)) {
      pos_ = 31;
      // Clearing the link makes every further call return kEnd until the next successful Start.
      rec_[31] = 0;  // stays at the end
      return kEnd;
    }
  }
  return rec_[pos_++];
}

}  // namespace qorv
