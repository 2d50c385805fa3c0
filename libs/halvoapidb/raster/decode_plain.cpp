// Uncompressed strips and one-dimensional modified-Huffman coding.
#include <algorithm>
#include <cstring>

#include "raster/bits.h"
#include "raster/faxcodes.h"
#include "raster/raster.h"

namespace qorv {

namespace {
uint32_t Stride(uint32_t w) { return 2 * ((w + 15) / 16); }
}  // namespace

HGLOBAL DecodeUncompressedStrips(TiffReader& r, uint32_t* size) {
  *size = 0;
  if (r.bitsPerSample > 1 || !r.width || !r.length_) return nullptr;
  uint64_t n = ((uint64_t)r.width / 8 + 2) * ((uint64_t)r.length_ + 12);
  HGLOBAL h = NewRasterBlock(n);
  if (!h) return nullptr;
  *size = (uint32_t)n;
  auto* out = (uint8_t*)GlobalLock(h);
  const size_t rowBytes = (r.width + 7) / 8, stride = Stride(r.width);
  const bool invert = g_lastPhotometric != 0;  // BlackIsZero
  uint32_t arrayPos = 0, left = 0;
  const uint32_t perStrip = r.rowsPerStrip ? r.rowsPerStrip : r.length_;
  if (r.severalStrips) {
    r.Seek(r.offsetArray);
    uint32_t first = r.ReadU32();
    arrayPos = r.Tell();
    r.Seek(first);
    left = perStrip;
  }
  for (uint32_t y = 0; y < r.length_; ++y) {
    uint8_t* row = out + (size_t)y * stride;
    size_t at = r.Tell();
    size_t have = at < r.length ? std::min<size_t>(rowBytes, r.length - at) : 0;
    std::memcpy(row, r.data + at, have);  // bytes past the end of the data stay 0
    if (have < rowBytes) r.ok = false;
    r.cursor = (uint32_t)(at + have);
    if (invert)
      for (size_t i = 0; i < rowBytes; ++i) row[i] = (uint8_t)~row[i];
    if (r.severalStrips && --left == 0) {
      r.Seek(arrayPos);
      uint32_t next = r.ReadU32();
      arrayPos = r.Tell();
      r.Seek(next);
      left = perStrip;
    }
  }
  GlobalUnlock(h);
  return h;
}

namespace {
constexpr int kEol = -1, kOut = -2;

// One run of a colour (make-up codes and a terminating code). Anything else: the bits up
// to the next EOL are passed over and the EOL is reported. kOut when the data ran out.
int ReadMhRun(BitReader& br, bool black, uint64_t limit) {
  int run = 0;
  for (;;) {
    if (br.Position() >= limit) return kOut;
    br.Fill();
    const fax::RunEntry& e = black ? fax::g_black[br.Peek(13)] : fax::g_white[br.Peek(12)];
    if (e.bits) {
      br.Drop(e.bits);
      run += e.run;
      if (e.run < 64) return run;
      if (run > (1 << 30)) return kOut;
      continue;
    }
    // Not a code: move on bit by bit to the EOL.
    for (;;) {
      if (br.Position() >= limit) return kOut;
      br.Fill();
      if (br.Peek(12) == 1) {
        br.Drop(12);
        return kEol;
      }
      br.Drop(1);
    }
  }
}
}  // namespace

HGLOBAL DecodeMhStrips(TiffReader& r, uint32_t* size) {
  *size = 0;
  const uint32_t w = r.width, h = r.length_;
  if (!r.length || !w || !h) return nullptr;
  r.stripBytes = r.length;
  const uint32_t stride = Stride(w);
  uint64_t n = (uint64_t)stride * ((uint64_t)h + 12);
  HGLOBAL hb = NewRasterBlock(n);
  if (!hb) return nullptr;
  *size = (uint32_t)n;
  fax::BuildTables();
  auto* out = (uint8_t*)GlobalLock(hb);
  // The data as a work copy with 32 zero bytes behind it would hold: reads stop there.
  const uint64_t limit = ((uint64_t)r.length + 32) * 8;
  uint32_t arrayPos = 0, start = r.stripOffset;
  const uint32_t perStrip = r.severalStrips ? (r.rowsPerStrip ? r.rowsPerStrip : h) : h;
  if (r.severalStrips) {
    r.Seek(r.offsetArray);
    start = r.ReadU32();
    arrayPos = r.Tell();
  }
  BitReader br;
  br.Start(r.data, r.length, std::min<uint32_t>(start, r.length));
  ReadMhRun(br, false, limit);  // the EOL the data begins with
  uint32_t j = 0, i = 0, c = 0;
  bool afterRow = false;
  uint8_t* row = out;
  while (j < h) {
    bool rowEnds = false;
    int run = ReadMhRun(br, false, limit);
    if (run == kOut) break;
    if (run == kEol) {
      if (afterRow) {
        afterRow = false;
        continue;
      }
      rowEnds = true;
    } else {
      c += (uint32_t)run;
      if (c >= w) rowEnds = true;
    }
    while (!rowEnds) {
      run = ReadMhRun(br, true, limit);
      if (run == kOut) break;
      if (run == kEol) {
        if (afterRow) {
          afterRow = false;
          break;  // on with a white run at the same column
        }
        rowEnds = true;
        break;
      }
      if (run == 0) break;
      if ((uint64_t)c + (uint32_t)run < w) {
        PaintBlack(row, c, c + (uint32_t)run);
        c += (uint32_t)run;
        break;
      }
      PaintBlack(row, c, w);
      rowEnds = true;
    }
    if (run == kOut) break;
    if (!rowEnds) continue;
    if (++j >= h) break;
    if (++i >= perStrip && r.severalStrips) {
      r.Seek(arrayPos);
      uint32_t next = r.ReadU32();
      arrayPos = r.Tell();
      br.Start(r.data, r.length, std::min<uint32_t>(next, r.length));
      i = 0;
    }
    c = 0;
    row += stride;
    afterRow = true;
  }
  GlobalUnlock(hb);
  return hb;
}

}  // namespace qorv
