// Group 4 (two-dimensional) decoding, one strip or several, and the choice of decoder.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "raster/bits.h"
#include "raster/faxcodes.h"
#include "raster/raster.h"

namespace qorv {

HGLOBAL NewRasterBlock(uint64_t size) {
  if (size == 0 || size > kMaxRasterBlock) return nullptr;
  return GlobalAlloc(GHND, (size_t)size);
}

namespace {
enum Mode : uint8_t { kEnd, kPass, kHoriz, kV0, kVR1, kVR2, kVR3, kVL1, kVL2, kVL3 };
struct ModeEntry {
  uint8_t mode;
  uint8_t bits;
};

// The mode code that starts in the next 7 bits.
struct ModeTable {
  ModeEntry e[128];
  ModeTable() {
    for (int i = 0; i < 128; ++i) {
      if (i >= 64) e[i] = {kV0, 1};
      else if (i >= 48) e[i] = {kVR1, 3};
      else if (i >= 32) e[i] = {kVL1, 3};
      else if (i >= 16) e[i] = {kHoriz, 3};
      else if (i >= 8) e[i] = {kPass, 4};
      else if (i >= 6) e[i] = {kVR2, 6};
      else if (i >= 4) e[i] = {kVL2, 6};
      else if (i == 3) e[i] = {kVR3, 7};
      else if (i == 2) e[i] = {kVL3, 7};
      else e[i] = {kEnd, 0};
    }
  }
};
const ModeTable g_modes;
const int kVerticalShift[] = {0, 0, 0, 0, 1, 2, 3, -1, -2, -3};

// A run of one colour: make-up codes and the terminating code; -1 for a bad code.
inline int64_t ReadRun(BitReader& br, bool black) {
  int64_t total = 0;
  for (;;) {
    br.Fill();
    const fax::RunEntry& e = black ? fax::g_black[br.Peek(13)] : fax::g_white[br.Peek(12)];
    if (!e.bits) return -1;
    br.Drop(e.bits);
    total += e.run;
    if (e.run < 64) return total;
    if (total > (int64_t)1 << 40) return -1;
  }
}
}  // namespace

uint32_t DecodeG4Rows(const G4Coded& in, size_t start, uint8_t* out, size_t stride, uint32_t width,
                      uint32_t rows, bool* ended) {
  *ended = false;
  if (!width || !rows) return 0;
  fax::BuildTables();
  const size_t cap = (size_t)width + 8;
  std::vector<uint32_t> lists;
  try {
    lists.resize(2 * cap);
  } catch (...) {
    *ended = true;
    return 0;
  }
  uint32_t* ref = lists.data();
  uint32_t* cur = lists.data() + cap;
  const uint32_t w = width;
  ref[0] = ref[1] = ref[2] = w;  // all white
  BitReader br;
  br.Start(in.data, in.length, start);
  uint32_t done = 0;
  for (; done < rows; ++done) {
    int64_t a0 = -1;
    unsigned colour = 0;  // 0 white, 1 black
    size_t k = 0, nc = 0;
    bool bad = false;
    while (a0 < (int64_t)w) {
      br.Fill();
      if (br.Peek(6) == 0) {  // EOL, EOFB, an extension or the end of the data
        *ended = true;
        return done;
      }
      const ModeEntry m = g_modes.e[br.Peek(7)];
      br.Drop(m.bits);
      while ((int64_t)ref[k] <= a0) ++k;
      size_t kb = k + ((k & 1) != colour);
      uint32_t b1 = ref[kb];
      if (m.mode == kPass) {
        a0 = ref[kb + 1];
        continue;
      }
      if (nc + 2 > cap - 4) {
        bad = true;
        break;
      }
      if (m.mode == kHoriz) {
        int64_t r1 = ReadRun(br, colour);
        int64_t r2 = r1 < 0 ? -1 : ReadRun(br, !colour);
        if (r2 < 0) {
          bad = true;
          break;
        }
        int64_t a1 = std::min<int64_t>(std::max<int64_t>(a0, 0) + r1, w);
        int64_t a2 = std::min<int64_t>(a1 + r2, w);
        cur[nc++] = (uint32_t)a1;
        cur[nc++] = (uint32_t)a2;
        a0 = a2;
        continue;
      }
      int64_t a1 = (int64_t)b1 + kVerticalShift[m.mode];
      if (a1 < 0 || a1 <= a0) {
        bad = true;  // a change at or before a0
        break;
      }
      if (a1 > (int64_t)w) a1 = w;
      cur[nc++] = (uint32_t)a1;
      a0 = a1;
      colour ^= 1;
    }
    // The row's black spans, from its changing elements.
    uint8_t* row = out + (size_t)done * stride;
    for (size_t i = 0; i < nc; i += 2) PaintBlack(row, cur[i], i + 1 < nc ? cur[i + 1] : w);
    if (bad) {
      *ended = true;
      return done + 1;
    }
    cur[nc] = cur[nc + 1] = cur[nc + 2] = w;
    std::swap(ref, cur);
  }
  return done;
}

namespace {
uint32_t Stride(uint32_t w) { return 2 * ((w + 15) / 16); }

// The bitmap block of a Group 4 or uncompressed image; null for an empty or too large one.
HGLOBAL NewImageBlock(const TiffReader& r, uint64_t rowBytes, uint32_t* size) {
  *size = 0;
  if (!r.width || !r.length_) return nullptr;
  uint64_t n = rowBytes * ((uint64_t)r.length_ + 12);
  HGLOBAL h = NewRasterBlock(n);
  if (h) *size = (uint32_t)n;
  return h;
}

// The coded bytes [from, from + n) of the data, bit-reversed for FillOrder 2.
bool CodedBytes(const TiffReader& r, size_t from, size_t n, G4Coded* in, std::vector<uint8_t>& keep) {
  in->data = r.data + from;
  in->length = n;
  in->reverse = r.fillOrder == 2;
  if (!in->reverse) return true;
  static uint8_t rev[256];
  for (int i = 0; i < 256; ++i) {
    uint8_t b = (uint8_t)i, v = 0;
    for (int j = 0; j < 8; ++j) v = (uint8_t)(v << 1 | ((b >> j) & 1));
    rev[i] = v;
  }
  try {
    keep.resize(n);
  } catch (...) {
    return false;
  }
  for (size_t i = 0; i < n; ++i) keep[i] = rev[r.data[from + i]];
  in->data = keep.data();
  return true;
}
}  // namespace

HGLOBAL DecodeG4Strip(TiffReader& r, uint32_t* size) {
  HGLOBAL h = NewImageBlock(r, r.width / 8 + 2, size);
  if (!h) return nullptr;
  // The coded bytes: the byte count from the strip offset, as far as the data holds them.
  size_t from = std::min<size_t>(r.stripOffset, r.length);
  size_t n = std::min<size_t>(r.stripBytes, r.length - from);
  if (n == 0) return h;  // all white
  std::vector<uint8_t> keep;
  G4Coded in;
  if (!CodedBytes(r, from, n, &in, keep)) {
    GlobalFree(h);
    *size = 0;
    return nullptr;
  }
  auto* out = (uint8_t*)GlobalLock(h);
  bool ended = false;
  DecodeG4Rows(in, 0, out, Stride(r.width), r.width, r.length_, &ended);
  GlobalUnlock(h);
  return h;
}

HGLOBAL DecodeG4Strips(TiffReader& r, uint32_t* size) {
  *size = 0;
  if (!r.Seek(r.offsetArray)) return nullptr;
  uint32_t firstOffset = r.ReadU32();
  uint32_t arrayPos = r.Tell();
  if (!r.ok || r.length < 8 || firstOffset >= r.length - 8) return nullptr;  // no coded bytes
  size_t n = r.length - 8 - firstOffset;
  HGLOBAL h = NewImageBlock(r, r.width / 8 + 2, size);
  if (!h) return nullptr;
  std::vector<uint8_t> keep;
  G4Coded in;
  if (!CodedBytes(r, firstOffset, n, &in, keep)) {
    GlobalFree(h);
    *size = 0;
    return nullptr;
  }
  auto* out = (uint8_t*)GlobalLock(h);
  const uint32_t stride = Stride(r.width);
  const uint32_t perStrip = r.rowsPerStrip ? r.rowsPerStrip : r.length_;
  uint32_t row = 0;
  size_t start = 0;
  while (row < r.length_) {
    uint32_t rows = std::min(perStrip, r.length_ - row);
    bool ended = false;
    uint32_t got = DecodeG4Rows(in, start, out + (size_t)row * stride, stride, r.width, rows, &ended);
    row += rows;
    if (got < rows || row >= r.length_) break;
    // The next strip: after the first one and inside the coded bytes.
    if (!r.Seek(arrayPos)) break;
    uint32_t next = r.ReadU32();
    arrayPos = r.Tell();
    if (!r.ok || next < firstOffset || next - firstOffset >= n) break;
    start = next - firstOffset;
  }
  GlobalUnlock(h);
  return h;
}

HGLOBAL DecodeImage(TiffReader& r, uint32_t* size) {
  *size = 0;
  switch (r.compression) {
    case 1: return DecodeUncompressedStrips(r, size);
    case 3: return DecodeMhStrips(r, size);
    case 4: return r.severalStrips ? DecodeG4Strips(r, size) : DecodeG4Strip(r, size);
    default: return nullptr;
  }
}

}  // namespace qorv
