// A most-significant-bit-first reader over coded bytes in memory; past the end it reads
// zero bits, never the memory after the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qorv {

struct BitReader {
  const uint8_t* base = nullptr;
  size_t len = 0;
  size_t next = 0;  // the next byte to load
  uint64_t buf = 0;  // bits still to read, from the top
  int n = 0;

  void Start(const uint8_t* d, size_t l, size_t at) {
    base = d;
    len = l;
    next = at;
    buf = 0;
    n = 0;
  }
  // Afterwards at least 57 bits are in the buffer.
  inline void Fill() {
    if (n > 56) return;
    if (next + 8 <= len) {
      uint64_t v;
      std::memcpy(&v, base + next, 8);
      buf |= __builtin_bswap64(v) >> n;
      next += (size_t)((63 - n) >> 3);
      n |= 56;
      return;
    }
    while (n <= 56) {
      uint64_t b = next < len ? base[next] : 0;
      ++next;
      buf |= b << (56 - n);
      n += 8;
    }
  }
  inline uint32_t Peek(int k) const { return (uint32_t)(buf >> (64 - k)); }
  inline void Drop(int k) {
    buf <<= k;
    n -= k;
  }
  // Bits read so far, counted from the start of the data.
  uint64_t Position() const { return (uint64_t)next * 8 - (uint64_t)n; }
};

// Sets the pixels [from, to) of a row to black.
inline void PaintBlack(uint8_t* row, uint32_t from, uint32_t to) {
  if (from >= to) return;
  uint32_t fb = from >> 3, lb = (to - 1) >> 3;
  uint8_t fm = (uint8_t)(0xFFu >> (from & 7));
  uint8_t lm = (uint8_t)(0xFFu << (7 - ((to - 1) & 7)));
  if (fb == lb) {
    row[fb] |= (uint8_t)(fm & lm);
    return;
  }
  row[fb] |= fm;
  if (lb > fb + 1) std::memset(row + fb + 1, 0xFF, lb - fb - 1);
  row[lb] |= lm;
}

}  // namespace qorv
