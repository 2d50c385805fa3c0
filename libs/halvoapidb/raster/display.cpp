// Pictures reduced, rotated and scaled for a device: bands of a bilevel picture (a device
// pixel is black when any of several source pixels under it is, so thin lines survive the
// reduction) and regions of a DIB picture.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "model/library.h"
#include "raster/raster.h"

namespace qorv {

namespace {
// Both transforms walk the device pixels and map each one back to a source pixel, by a rotation
// about a centre and a scaling, so enlarging leaves no gaps. ScaleRasterBand draws into one buffer
// shared by its calls: a band must be used before the next is made or ReleaseBandBuffer runs, and
// calls must not overlap. TransformDibRegion instead returns a new global block with header,
// palette and pixels, which the caller owns. Device pixels that fall outside the source stay zero
// in both.
constexpr size_t kBandBytes = 1290000;

// The band buffer: made at the first band and kept; it goes with the library copy.
struct BandBuffer {
  uint8_t* p = nullptr;
  ~BandBuffer() { std::free(p); }
};
BandBuffer g_band;

inline uint32_t Rd32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline uint16_t Rd16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void Wr32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline void Wr16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// A 12-byte core header has 16-bit sizes, which puts its bit count at offset 10 instead of 14.
uint32_t BitCount(const uint8_t* h) { return Rd32(h) == 12 ? Rd16(h + 10) : Rd16(h + 14); }
}  // namespace

void ReleaseBandBuffer() {
  std::free(g_band.p);
  // Null makes the next band allocate again and keeps the destructor from freeing the block twice.
  g_band.p = nullptr;
}

uint32_t DibColourCount(const void* header) {
  const auto* h = (const uint8_t*)header;
  uint32_t bits = BitCount(h);
  // A count stored in the header wins over the depth: an 8-bit picture with 16 here has 16 palette
  // entries, with 0 it has 256. The core header has no such field.
  if (Rd32(h) != 12 && Rd32(h + 32) != 0) return Rd32(h + 32);
  switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

uint32_t DibPaletteBytes(const void* header) {
  return DibColourCount(header) * (Rd32((const uint8_t*)header) == 12 ? 3 : 4);
}

// Null means the band is over kBandBytes or there is no memory; an empty band or unusable source
// gives an all-white buffer. The result belongs to g_band and must not be freed by the caller.
uint8_t* ScaleRasterBand(int centreY, int bandBottom, int centreX, int bandLeft, int bandTop, int bandRight,
                         int srcWidth, int srcHeight, const uint8_t* bitmap, int rows32, double angle,
                         double pixelScale, double factorX, double factorY) {
  int B = Lib().rastrDspMd;
  if (B < 1) B = 4;
  const int64_t R = (int64_t)bandRight - bandLeft, Q = (int64_t)bandBottom - bandTop;
  const int64_t L = R <= 0 ? 0 : rows32 ? 4 * ((R + 31) / 32) : 2 * ((R + 15) / 16);
  // Rows padded to 32 bits take 300 bytes at 2400 pixels, so 4300 such rows just fit.
  if (Q > 0 && L * Q > (int64_t)kBandBytes) return nullptr;
  if (!g_band.p) g_band.p = (uint8_t*)std::malloc(kBandBytes);
  if (!g_band.p) return nullptr;
  uint8_t* out = g_band.p;
  // The loops below only set bits, so the previous band has to be cleared first.
  std::memset(out, 0, kBandBytes);
  if (R <= 0 || Q <= 0 || !bitmap || srcWidth <= 0 || srcHeight <= 0) return out;
  const size_t srcRow = 2 * (((size_t)srcWidth + 15) / 16);
  const size_t rowBytes = ((size_t)srcWidth + 7) / 8;
  // Source pixels per device pixel; a zero factor makes this infinite or NaN and the band stays
  // white.
  const float rx = (float)(pixelScale / factorX), ry = (float)(pixelScale / factorY);
  if (!std::isfinite(rx) || !std::isfinite(ry)) return out;
  const float sn = (float)std::sin(angle), cs = (float)std::cos(angle);
  const int nx = (int)std::fmax(-1.0f, std::fmin(rx, 64.0f)), ny = (int)std::fmin(ry, 1e9f);
  // The top nx bits, one for each source pixel tested across. 32 and more are handled apart
  // because a shift by the full word width is undefined.
  uint32_t mask = nx <= 1 ? 0x80000000u : nx >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> nx);
  if (nx < 0) mask = 0xFFFFFFFFu;
  const int halfW = srcWidth / 2, halfH = srcHeight / 2;
  for (int64_t r = 0; r < Q; ++r) {
    const float dy = (float)(bandTop + r - centreY);
    uint8_t* band = out + r * L;
    for (int64_t c = 0; c < R; ++c) {
      const float dx = (float)(bandLeft + c - centreX);
      const float fx = halfW + (dx * cs - dy * sn) * rx, fy = halfH + (dx * sn + dy * cs) * ry;
      // Tested as floats before the cast, since converting an out-of-range value to int is
      // undefined; the negated form also rejects NaN. The integer test below catches widths that
      // round up as floats.
      if (!(fx > -1.0f && fx < (float)srcWidth && fy > -1.0f && fy < (float)srcHeight)) continue;
      const int sx = (int)fx, sy = (int)fy;
      if (sx < 0 || sx >= srcWidth || sy < 0 || sy >= srcHeight) continue;
      // The mask moved to the pixel's place in its byte and cut to three bytes. With sx 13 and nx
      // 5 they are 07, C0 and 00: pixels 13 to 15 of byte 1, then 16 and 17 of byte 2.
      const uint32_t m = (mask >> (sx & 7)) >> 8;
      const uint8_t m0 = (uint8_t)(m >> 16), m1 = (uint8_t)(m >> 8), m2 = (uint8_t)m;
      const size_t b = (size_t)sx >> 3;
      // Bytes past the row's pixels are not looked at.
      const uint8_t k1 = b + 1 < rowBytes ? m1 : 0, k2 = b + 2 < rowBytes ? m2 : 0;
      const int span = ny < srcHeight - sy ? ny : srcHeight - sy;
      // Thins out the rows tested under one device pixel: a span of 10 with B at 4 gives step 3,
      // so rows 0, 3, 6 and 9 are looked at.
      const int step = (span - 1) / B + 1;
      for (int64_t k = 0; k * step <= span; ++k) {
        const int64_t y = sy + k * step;
        if (y >= srcHeight) break;
        const uint8_t* s = bitmap + (size_t)y * srcRow + b;
        // A zero mask skips the read itself, which on the last row could lie beyond the bitmap.
        if ((s[0] & m0) | (k1 ? s[1] & k1 : 0) | (k2 ? s[2] & k2 : 0)) {
          band[c >> 3] |= (uint8_t)(0x80 >> (c & 7));
          break;
        }
      }
    }
  }
  return out;
}

HGLOBAL TransformDibRegion(int refX, int refY, int left, int top, int right, int bottom, const void* header,
                           const uint8_t* bits, int srcWidth, int srcHeight, double angle, double scale) {
  if (std::fabs(scale) < 1e-10 || !header) return nullptr;
  const auto* h = (const uint8_t*)header;
  const uint32_t bitCount = BitCount(h);
  if (bitCount > 32) return nullptr;
  uint32_t bpp = 0;
  switch (bitCount) {
    case 8: bpp = 1; break;
    case 16: bpp = 2; break;
    case 24: bpp = 3; break;
    case 32: bpp = 4; break;
    default: break;
  }
  const uint32_t hsize = Rd32(h) == 12 ? 12 : Rd32(h);
  // The colour count at offset 32 is read from any header that is not 12 bytes, so shorter ones
  // are refused before the palette is sized.
  if (hsize != 12 && hsize < 40) return nullptr;
  const int64_t cols = (int64_t)right - left, rows = (int64_t)bottom - top;
  if (cols <= 0 || rows <= 0) return nullptr;
  const uint64_t srcRowLen = 4 * (((uint64_t)bitCount * (uint64_t)(srcWidth > 0 ? srcWidth : 0) + 31) / 32);
  const uint64_t rowLen = 4 * (((uint64_t)bitCount * (uint64_t)cols + 31) / 32);
  const uint64_t size = DibPaletteBytes(h) + (uint64_t)(rows + 1) * rowLen + hsize;
  if (size > kMaxRasterBlock) return nullptr;
  // GHND zero-fills the block, so pixels with no source, or all of them when bits is null, keep
  // the value 0.
  HGLOBAL block = GlobalAlloc(GHND, (size_t)size);
  auto* dst = block ? (uint8_t*)GlobalLock(block) : nullptr;
  if (!dst) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  std::memcpy(dst, h, hsize + DibPaletteBytes(h));
  if (hsize == 12) {
    Wr16(dst + 4, (uint16_t)cols);
    Wr16(dst + 6, (uint16_t)rows);
  } else {
    Wr32(dst + 4, (uint32_t)cols);
    Wr32(dst + 8, (uint32_t)rows);
    Wr32(dst + 20, (uint32_t)(rows * rowLen));
  }
  uint8_t* region = dst + hsize + DibPaletteBytes(h);
  const double s = std::sin(-angle), c = std::cos(-angle);
  const int hx = refX / 2, hy = refY / 2;
  for (int64_t y = top; y < bottom && bits; ++y) {
    // DIB rows run bottom-up: y = bottom - 1 goes to the start of the pixels and y = top to the
    // last row.
    uint8_t* out = region + (uint64_t)(bottom - 1 - y) * rowLen;
    const double dy = (double)(y - hy);
    for (int64_t x = left; x < right; ++x) {
      const double dx = (double)(x - hx);
      // The row term is negated because source rows count upwards while y grows downwards. At
      // angle 0 and scale 0.5, dx 10 and dy 4 give 20 and -8; in a 100 by 80 source that is column
      // 70, row 32.
      const double fc = (dx * c + dy * s) / scale, fr = (dx * s - dy * c) / scale;
      if (!(std::fabs(fc) < 1e9 && std::fabs(fr) < 1e9)) continue;
      const int64_t sc = (int64_t)fc + srcWidth / 2, sr = (int64_t)fr + srcHeight / 2;
      if (sc < 0 || sc >= srcWidth || sr < 0 || sr >= srcHeight) continue;
      const uint8_t* in = bits + (uint64_t)sr * srcRowLen;
      const uint64_t ox = (uint64_t)(x - left);
      if (bitCount == 1) {
        if (in[sc >> 3] & (0x80 >> (sc & 7))) out[ox >> 3] |= (uint8_t)(0x80 >> (ox & 7));
      } else if (bitCount == 4) {
        // The high half of a byte is the left pixel, so column 5 is the low half of byte 2.
        uint8_t v = (sc & 1) ? in[sc >> 1] & 0x0F : in[sc >> 1] >> 4;
        if (ox & 1) out[ox >> 1] = (uint8_t)((out[ox >> 1] & 0xF0) | v);
        else out[ox >> 1] = (uint8_t)((out[ox >> 1] & 0x0F) | v << 4);
      } else if (bpp) {
        std::memcpy(out + ox * bpp, in + (uint64_t)sc * bpp, bpp);
      }
    }
  }
  GlobalUnlock(block);
  return block;
}

}  // namespace qorv
