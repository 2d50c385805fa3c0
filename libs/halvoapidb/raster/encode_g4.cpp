// Group 4 (two-dimensional) coding of a bilevel bitmap.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "raster/faxcodes.h"
#include "raster/raster.h"

namespace qorv {

namespace {
// 64 pixels from byte b of a row (bytes past the row read as 0).
inline uint64_t Load64(const uint8_t* row, size_t rowBytes, size_t b) {
  if (b + 8 <= rowBytes) {
    uint64_t v;
    std::memcpy(&v, row + b, 8);
    return __builtin_bswap64(v);
  }
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i) v = v << 8 | (b + i < rowBytes ? row[b + i] : 0);
  return v;
}

// Blocks of one colour, to skip long runs by comparison: a picture may be as large as a
// raster block (billions of pixels) while its data holds only a few changes.
constexpr size_t kRunBlock = 512;
const uint8_t kWhiteBlock[kRunBlock] = {};
struct BlackBlock {
  uint8_t b[kRunBlock];
  BlackBlock() { std::memset(b, 0xFF, sizeof b); }
};
const BlackBlock kBlackBlock;

// The first pixel at or after x whose colour is not `colour`; width when there is none.
inline uint32_t FindDiff(const uint8_t* row, size_t rowBytes, uint32_t x, uint32_t w, unsigned colour) {
  const uint64_t flip = colour ? ~0ull : 0;
  const uint8_t* same = colour ? kBlackBlock.b : kWhiteBlock;
  while (x < w) {
    unsigned s = x & 7;
    if (s == 0) {
      // Whole bytes of the row, a block at a time; a block that differs is searched below.
      size_t b = x >> 3;
      const size_t whole = w >> 3;
      while (b + 16 <= whole) {
        const size_t n = std::min(kRunBlock, whole - b);
        if (std::memcmp(row + b, same, n) != 0) break;
        b += n;
      }
      if (b * 8 >= w) return w;
      x = (uint32_t)(b * 8);
    }
    uint64_t word = (Load64(row, rowBytes, x >> 3) ^ flip) << s;
    if (word) {
      uint64_t at = (uint64_t)x + (uint64_t)__builtin_clzll(word);
      return at < w ? (uint32_t)at : w;
    }
    x += 64 - s;
  }
  return w;
}

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  inline void Put(uint32_t code, int bits) {
    acc_ = acc_ << bits | code;
    n_ += bits;
    if (n_ >= 32) {
      n_ -= 32;
      uint32_t v = (uint32_t)(acc_ >> n_);
      uint8_t b[4] = {(uint8_t)(v >> 24), (uint8_t)(v >> 16), (uint8_t)(v >> 8), (uint8_t)v};
      out_.insert(out_.end(), b, b + 4);
    }
  }
  void Flush() {
    while (n_ >= 8) {
      n_ -= 8;
      out_.push_back((uint8_t)(acc_ >> n_));
    }
    if (n_ > 0) out_.push_back((uint8_t)(acc_ << (8 - n_)));
    n_ = 0;
  }

 private:
  std::vector<uint8_t>& out_;
  uint64_t acc_ = 0;
  int n_ = 0;
};

inline void PutRun(BitWriter& bw, uint32_t run, bool black) {
  const fax::Code* codes = black ? fax::g_blackCodes : fax::g_whiteCodes;
  while (run >= 2560) {
    bw.Put(codes[64 + 39].code, codes[64 + 39].bits);
    run -= 2560;
  }
  if (run >= 64) {
    const fax::Code& m = codes[64 + run / 64 - 1];
    bw.Put(m.code, m.bits);
    run %= 64;
  }
  bw.Put(codes[run].code, codes[run].bits);
}

const struct {
  uint8_t code, bits;
} kVertical[7] = {{0x02, 7}, {0x02, 6}, {0x02, 3}, {0x01, 1}, {0x03, 3}, {0x03, 6}, {0x03, 7}};  // VL3..VR3
}  // namespace

uint32_t RowChanges(const uint8_t* row, uint32_t width, uint32_t* out) {
  const size_t rowBytes = (width + 7) / 8;
  uint32_t n = 0, x = 0;
  unsigned colour = 0;
  for (;;) {
    x = FindDiff(row, rowBytes, x, width, colour);
    if (x >= width) return n;
    out[n++] = x;
    colour ^= 1;
  }
}

bool EncodeG4(const uint8_t* rows, size_t stride, uint32_t width, uint32_t length, std::vector<uint8_t>& out) {
  fax::BuildTables();
  const uint32_t w = width;
  std::vector<uint32_t> lists;
  try {
    lists.resize(2 * ((size_t)w + 4));
    out.reserve(out.size() + 4096);
    uint32_t* ref = lists.data();
    uint32_t* cur = lists.data() + w + 4;
    ref[0] = ref[1] = ref[2] = w;
    BitWriter bw(out);
    for (uint32_t y = 0; y < length; ++y) {
      uint32_t nc = RowChanges(rows + (size_t)y * stride, w, cur);
      cur[nc] = cur[nc + 1] = cur[nc + 2] = w;
      int64_t a0 = -1;
      unsigned colour = 0;
      size_t ai = 0, k = 0;
      while (a0 < (int64_t)w) {
        while ((int64_t)ref[k] <= a0) ++k;
        size_t kb = k + ((k & 1) != colour);
        uint32_t b1 = ref[kb], b2 = ref[kb + 1];
        uint32_t a1 = cur[ai];
        if (b2 < a1) {
          bw.Put(0x1, 4);  // pass
          a0 = b2;
        } else if ((int64_t)a1 - b1 >= -3 && (int64_t)a1 - b1 <= 3) {
          const auto& v = kVertical[(int)((int64_t)a1 - b1) + 3];
          bw.Put(v.code, v.bits);
          a0 = a1;
          ++ai;
          colour ^= 1;
        } else {
          uint32_t a2 = cur[ai + 1];
          bw.Put(0x1, 3);  // horizontal
          PutRun(bw, a1 - (uint32_t)(a0 < 0 ? 0 : a0), colour);
          PutRun(bw, a2 - a1, !colour);
          a0 = a2;
          ai += 2;
        }
      }
      std::swap(ref, cur);
    }
    bw.Put(0x001, 12);  // end of facsimile block
    bw.Put(0x001, 12);
    bw.Flush();
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace qorv
