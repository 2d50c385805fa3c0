// Bitmaps, DIBs and blits with GDI's raster operations, stretch modes and monochrome and
// colour conversions.
#include <QFile>
#include <QPaintEngine>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>
#include "gdi_impl.h"

namespace plat::gdi {

// Wraps a picture in a registered bitmap object and hands it out as a handle. The pixels are
// always held as Format_RGB32, whatever depth is asked for; mono and bitCount only record what the
// bitmap claims to be. The rest of the code reads rows as QRgb and relies on that format.
HBITMAP NewBitmap(const QImage& img, bool mono, int bitCount) {
  auto* b = new BitmapObj();
  b->type = OBJ_BITMAP;
  b->img = std::make_shared<QImage>(img.convertToFormat(QImage::Format_RGB32));
  b->mono = mono;
  b->bitCount = bitCount;
  Register(b);
  return (HBITMAP)b;
}

// Entries of a DIB's colour table: what the header says, never more than its pixels can
// index (a palette picture) or than 256 (the optional table of the deeper formats). The
// count comes from outside files and stays unsigned: a huge biClrUsed is capped, never
// turned negative.
static DWORD ColorCount(const BITMAPINFOHEADER& h) {
  // With BI_BITFIELDS the place of the table holds three channel masks, so they count as three
  // entries. An optional table with biClrUsed 1000 counts as 256.
  if (h.biBitCount > 8) return h.biCompression == BI_BITFIELDS ? 3 : std::min<DWORD>(h.biClrUsed, 256);
  // The shift is only reached for depths up to 8: a 4-bit picture has 16 entries, and a biClrUsed
  // of 0 stands for all of them.
  DWORD all = 1u << h.biBitCount;
  return h.biClrUsed ? std::min<DWORD>(h.biClrUsed, all) : all;
}

// Decodes an uncompressed DIB into a top-down RGB32 picture, or returns a null image when the
// header is not one it reads. The colour table is looked for biSize bytes after the start of info,
// so a caller that rebuilds a header must keep biSize in step with where it puts the colours. The
// length of the pixel data is not known here: the caller must supply every row the header
// promises. srcHeight is set only once the header has been accepted.
QImage DibToImage(const BITMAPINFO* info, const void* bitsV, UINT usage, PlatDC* dc, int* srcHeight) {
  if (!info || !bitsV) return QImage();
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // The size limits also keep the casts and products below within range. A negative height is
  // valid and means the rows run from the top down.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > 65535 ||
      std::abs(h.biHeight) > 65535)
    return QImage();
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return QImage();
  // Bit fields are accepted only for 16 and 32 bits, the depths whose pixels are split by masks
  // further down.
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32))) return QImage();
  int w = h.biWidth, ht = std::abs(h.biHeight);
  bool topDown = h.biHeight < 0;
  if (srcHeight) *srcHeight = ht;
  const uint8_t* base = reinterpret_cast<const uint8_t*>(info) + h.biSize;
  std::vector<QRgb> pal;
  int nColors = (int)ColorCount(h);
  // Default masks for 16-bit pixels are five bits per channel, red highest; 32-bit pixels use one
  // byte per channel. BI_BITFIELDS replaces either set.
  DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bpp == 32) { masks[0] = 0xFF0000; masks[1] = 0xFF00; masks[2] = 0xFF; }
  if (h.biCompression == BI_BITFIELDS) {
    std::memcpy(masks, base, 12);
  } else if (bpp <= 8) {
    for (int i = 0; i < nColors; ++i) {
      // In this mode the table holds 2-byte indexes into the palette of dc instead of 4-byte
      // colours, so both the step and the lookup differ.
      if (usage == DIB_PAL_COLORS) {
        WORD idx;
        std::memcpy(&idx, base + i * 2, 2);
        COLORREF c = ResolveColor(dc, PALETTEINDEX(idx));
        pal.push_back(qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      } else {
        // Table entries are stored blue, green, red, reserved, hence the reversed order.
        const uint8_t* q = base + i * 4;
        pal.push_back(qRgb(q[2], q[1], q[0]));
      }
    }
    while ((int)pal.size() < (1 << bpp)) pal.push_back(qRgb(0, 0, 0));
  }
  // Picks out one channel and scales it to 0..255 by the largest value its mask can hold. With
  // mask 0x7C00 the shift is 10 and the maximum 31, so a field of 31 gives 255 and one of 16 gives
  // 16 * 255 / 31 = 131. An empty mask returns 0 at once, since the search for its lowest set bit
  // would never end.
  auto maskVal = [](DWORD v, DWORD m) -> int {
    if (!m) return 0;
    int shift = 0;
    while (!((m >> shift) & 1)) ++shift;
    DWORD mm = m >> shift;
    DWORD x = (v & m) >> shift;
    return (int)(x * 255 / mm);
  };
  const uint8_t* bits = static_cast<const uint8_t*>(bitsV);
  long stride = DibRowBytes(w, bpp);
  QImage img(w, ht, QImage::Format_RGB32);
  for (int y = 0; y < ht; ++y) {
    // Bottom-up DIBs store the lowest row first, so with 10 rows picture row 0 is read from stored
    // row 9.
    const uint8_t* row = bits + (size_t)stride * (size_t)(topDown ? y : ht - 1 - y);
    QRgb* out = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      QRgb c;
      switch (bpp) {
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1, shifted right by 5. The
        // table was padded with black to its full size, so a pixel value beyond a short table
        // still finds an entry.
        case 1: c = pal[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
        // Even columns are in the high half of the byte, odd ones in the low half.
        case 4: c = pal[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]; break;
        case 8: c = pal[row[x]]; break;
        case 16: {
          DWORD v = row[x * 2] | (row[x * 2 + 1] << 8);
          c = qRgb(maskVal(v, masks[0]), maskVal(v, masks[1]), maskVal(v, masks[2]));
          break;
        }
        case 24: c = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
        default: {
          DWORD v;
          // Copied rather than read through a cast pointer, because the caller's bits need not be
          // aligned for a DWORD.
          std::memcpy(&v, row + x * 4, 4);
          c = qRgb(maskVal(v, masks[0]), maskVal(v, masks[1]), maskVal(v, masks[2]));
          break;
        }
      }
      out[x] = 0xFF000000u | c;
    }
  }
  return img;
}

// Writes rows [start, start + lines) (counted from the bottom for bottom-up DIBs) of img in
// the format info asks for (1, 4, 8, 24 or 32 bits), with a colour table where needed.
bool ImageToDib(const QImage& img, BITMAPINFO* info, void* bitsV, UINT start, UINT lines, bool mono) {
  // The header is both input and output: depth and row direction are read from it, while width,
  // height, colour count and image size are written back to match img. The memory behind biSize
  // must have room for the colour table, up to 256 entries of 4 bytes.
  BITMAPINFOHEADER& h = info->bmiHeader;
  int bpp = h.biBitCount;
  int w = img.width(), ht = img.height();
  if (h.biWidth != w) h.biWidth = w;
  // Only the size is corrected; the sign stays, as it carries the row order the caller asked for.
  if (std::abs(h.biHeight) != ht) h.biHeight = h.biHeight < 0 ? -ht : ht;
  bool topDown = h.biHeight < 0;
  long stride = DibRowBytes(w, bpp);
  uint8_t* bits = static_cast<uint8_t*>(bitsV);
  std::vector<QRgb> pal;
  if (bpp == 1) pal = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  else if (bpp == 4) {
    static const BYTE vga[16][3] = {{0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128},
                                    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},
                                    {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (auto& v : vga) pal.push_back(qRgb(v[0], v[1], v[2]));
  } else if (bpp == 8) {
    // A fixed palette with three bits of red, three of green and two of blue in the index. Index
    // 73 is binary 010 010 01, which gives red 72, green 72 and blue 85.
    for (int i = 0; i < 256; ++i) pal.push_back(qRgb(((i >> 5) & 7) * 255 / 7, ((i >> 2) & 7) * 255 / 7, (i & 3) * 255 / 3));
  } else if (bpp != 24 && bpp != 32) {
    return false;
  }
  (void)mono;
  uint8_t* table = reinterpret_cast<uint8_t*>(info) + h.biSize;
  if (!pal.empty()) {
    for (size_t i = 0; i < pal.size(); ++i) {
      table[i * 4] = (uint8_t)qBlue(pal[i]);
      table[i * 4 + 1] = (uint8_t)qGreen(pal[i]);
      table[i * 4 + 2] = (uint8_t)qRed(pal[i]);
      table[i * 4 + 3] = 0;
    }
    h.biClrUsed = (DWORD)pal.size();
  }
  h.biSizeImage = (DWORD)(stride * ht);
  // Without a buffer the call is a query: the header and colour table are filled in by now and no
  // pixels are written.
  if (!bits) return true;
  // Linear search for the palette entry with the smallest squared distance. On a tie the lower
  // index wins, because only a strictly smaller distance replaces the best so far. It runs for
  // each pixel of 4- and 8-bit output, so large pictures take time here.
  auto nearest = [&](QRgb c) {
    int best = 0;
    long bd = -1;
    for (size_t i = 0; i < pal.size(); ++i) {
      long dr = qRed(c) - qRed(pal[i]), dg = qGreen(c) - qGreen(pal[i]), db = qBlue(c) - qBlue(pal[i]);
      long d = dr * dr + dg * dg + db * db;
      if (bd < 0 || d < bd) { bd = d; best = (int)i; }
    }
    return best;
  };
  for (UINT k = 0; k < lines; ++k) {
    int dibRow = (int)(start + k);
    // A request that runs past the last row ends early; the caller works out for itself how many
    // rows were written.
    if (dibRow >= ht) break;
    int y = topDown ? dibRow : ht - 1 - dibRow;
    const QRgb* in = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    // Rows are packed from the start of the buffer: the first row requested lands at offset 0 even
    // when start is not 0.
    uint8_t* row = bits + (size_t)stride * k;
    // The 1- and 4-bit cases below only OR bits in, so the row has to start at zero; this also
    // gives the padding bytes a fixed value.
    std::memset(row, 0, (size_t)stride);
    for (int x = 0; x < w; ++x) {
      QRgb c = in[x];
      switch (bpp) {
        case 1: {
          // Brightness with weights that add up to 100. Pure green gives 255 * 59 / 100 = 150 and
          // becomes white, pure red gives 76 and stays black.
          int lum = (qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11) / 100;
          if (lum >= 128) row[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
          break;
        }
        case 4: row[x >> 1] |= (uint8_t)(nearest(c) << ((x & 1) ? 0 : 4)); break;
        case 8: row[x] = (uint8_t)nearest(c); break;
        case 24: row[x * 3] = (uint8_t)qBlue(c); row[x * 3 + 1] = (uint8_t)qGreen(c); row[x * 3 + 2] = (uint8_t)qRed(c); break;
        default: row[x * 4] = (uint8_t)qBlue(c); row[x * 4 + 1] = (uint8_t)qGreen(c); row[x * 4 + 2] = (uint8_t)qRed(c); row[x * 4 + 3] = 0; break;
      }
    }
  }
  return true;
}

// Redraws the picture from the raw bits of a DIB section, through which a program can change
// pixels without any call. The new image is assigned into the existing QImage object, so pointers
// to that object stay valid. Bits that cannot be decoded leave the old picture in place.
void BitmapObj::SyncFromBits() {
  if (!dibSection || dibInfo.empty()) return;
  QImage i = DibToImage(reinterpret_cast<const BITMAPINFO*>(dibInfo.data()), dibBits.data(), DIB_RGB_COLORS, nullptr);
  if (!i.isNull()) *img = i;
}

// The other direction: encodes the picture into the section's raw bits. The bits are overwritten
// in place, so the address handed out by CreateDIBSection stays good.
void BitmapObj::SyncToBits() {
  if (!dibSection || dibInfo.empty()) return;
  std::vector<uint8_t> info = dibInfo;
  // ImageToDib may write a table of 256 entries after the header, so the working copy is made
  // large enough for that. Being a copy, it also keeps the header and table stored in the object
  // unchanged.
  info.resize(std::max<size_t>(info.size(), sizeof(BITMAPINFOHEADER) + 256 * 4));
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  UINT lines = (UINT)std::abs(bi->bmiHeader.biHeight);
  ImageToDib(*img, bi, dibBits.data(), 0, lines, mono);
}

namespace {

// Applies a raster operation to whole pixels at once, each bit position on its own. The code is a
// truth table: the bit numbered 4P + 2S + D holds the result for that combination. The switch
// covers frequent codes directly; the loop handles the rest. For 0xE2 it yields S | D where P is
// set and D & ~S where P is clear. Inverted results also set the top byte, so callers mask to 24
// bits.
inline uint32_t Rop3(uint8_t rop, uint32_t P, uint32_t S, uint32_t D) {
  switch (rop) {
    case 0xCC: return S;
    case 0x88: return S & D;
    case 0xEE: return S | D;
    case 0x66: return S ^ D;
    case 0x33: return ~S;
    case 0x22: return D & ~S;
    case 0x44: return S & ~D;
    case 0x11: return ~(S | D);
    case 0xBB: return ~S | D;
    case 0x55: return ~D;
    case 0xF0: return P;
    case 0x5A: return P ^ D;
    case 0xC0: return P & S;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFF;
    case 0xAA: return D;
  }
  uint32_t r = 0;
  // Each set bit of the code contributes the one combination of P, S and D it stands for; ORing
  // these terms gives the full result.
  for (int i = 0; i < 8; ++i)
    if ((rop >> i) & 1) r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
  return r;
}

// Compares the half of the truth table where S is 1 with the half where S is 0; if they agree, the
// source has no effect. 0xCC gives 0x33 against 0x00 and needs a source, 0x5A gives 0x12 on both
// sides and does not.
bool UsesSource(uint8_t rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }

// Scales a picture as the stretch mode says: when shrinking, BLACKONWHITE keeps the darker
// (AND), WHITEONBLACK the lighter (OR) of the pixels that fall together, COLORONCOLOR drops
// them, HALFTONE averages.
QImage Stretch(const QImage& src, int w, int h, int mode) {
  // The unscaled case returns the shared image as it is, with no pixels touched.
  if (src.width() == w && src.height() == h) return src;
  if (w <= 0 || h <= 0 || src.isNull()) return QImage();
  if (mode == HALFTONE) return src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage out(w, h, QImage::Format_RGB32);
  int sw = src.width(), sh = src.height();
  // The source columns of each destination column, worked out once for all rows.
  std::vector<int> cols(2 * (size_t)w);
  for (int x = 0; x < w; ++x) {
    cols[2 * x] = (int)((long long)x * sw / w);
    // Each destination column covers the half-open range from its first to its second entry.
    // Shrinking 5 columns to 2 gives 0..2 and 2..5, so no source column is lost. When enlarging,
    // the range could be empty, and the maximum makes it at least one column wide. The products
    // use long long to avoid overflow.
    cols[2 * x + 1] = std::max(cols[2 * x] + 1, (int)((long long)(x + 1) * sw / w));
  }
  // 32-bit sources are read straight from their rows, as pixel() would give them.
  const bool rgb32 = src.format() == QImage::Format_RGB32;
  const bool direct = rgb32 || src.format() == QImage::Format_ARGB32;
  // RGB32 does not define its top byte, so it is forced to opaque; ARGB32 keeps its own alpha.
  const QRgb opaque = rgb32 ? 0xFF000000u : 0u;
  uchar* const bits = out.bits();
  const qsizetype stride = out.bytesPerLine();
  int prev0 = -1, prev1 = -1;
  for (int y = 0; y < h; ++y) {
    int y0 = (int)((long long)y * sh / h), y1 = std::max(y0 + 1, (int)((long long)(y + 1) * sh / h));
    QRgb* o = reinterpret_cast<QRgb*>(bits + y * stride);
    // A row made of the same source rows as the one above is a copy of it.
    if (y0 == prev0 && y1 == prev1) {
      // Common when enlarging: the row above is already finished, so copying it saves working out
      // every pixel again.
      std::memcpy(o, bits + (y - 1) * stride, (size_t)w * sizeof(QRgb));
      continue;
    }
    prev0 = y0, prev1 = y1;
    const QRgb* row0 = direct ? reinterpret_cast<const QRgb*>(src.constScanLine(y0)) : nullptr;
    for (int x = 0; x < w; ++x) {
      const int x0 = cols[2 * x], x1 = cols[2 * x + 1];
      // A single source pixel needs no merging, so enlarging gives the same result in every mode
      // but HALFTONE.
      if (mode == COLORONCOLOR || (x1 - x0 == 1 && y1 - y0 == 1)) {
        o[x] = row0 ? (opaque | row0[x0]) : src.pixel(x0, y0);
        continue;
      }
      // The start value is neutral for the operation: zeros for OR, ones for AND.
      uint32_t acc = mode == WHITEONBLACK ? 0 : 0xFFFFFF;
      for (int yy = y0; yy < y1; ++yy) {
        const QRgb* r = reinterpret_cast<const QRgb*>(src.constScanLine(yy));
        for (int xx = x0; xx < x1; ++xx) {
          uint32_t v = r[xx] & 0xFFFFFF;
          if (mode == WHITEONBLACK) acc |= v;
          else acc &= v;
        }
      }
      o[x] = 0xFF000000u | acc;
    }
  }
  return out;
}

// Translates a raster operation into the painter's composition mode. For the codes without a
// source, such as 0x5A, the brush colour is what gets painted, so the pattern plays the part of
// the painter's source. ok tells whether the code had a match; Source is returned otherwise.
QPainter::CompositionMode RopMode(uint8_t rop, bool* ok) {
  *ok = true;
  switch (rop) {
    case 0xCC: return QPainter::CompositionMode_Source;
    case 0x88: return QPainter::RasterOp_SourceAndDestination;
    case 0xEE: return QPainter::RasterOp_SourceOrDestination;
    case 0x66: return QPainter::RasterOp_SourceXorDestination;
    case 0x33: return QPainter::RasterOp_NotSource;
    case 0x22: return QPainter::RasterOp_NotSourceAndDestination;
    case 0x44: return QPainter::RasterOp_SourceAndNotDestination;
    case 0x11: return QPainter::RasterOp_NotSourceAndNotDestination;
    case 0xBB: return QPainter::RasterOp_NotSourceOrDestination;
    case 0x55: return QPainter::RasterOp_NotDestination;
    case 0xF0: return QPainter::CompositionMode_Source;
    case 0x5A: return QPainter::RasterOp_SourceXorDestination;
  }
  *ok = false;
  return QPainter::CompositionMode_Source;
}

// The image a device's pixels can be read from: the selected bitmap for memory devices, the
// device's own image for others. The pointer is borrowed, and null means nothing can be read.
QImage* SourceImage(PlatDC* s) {
  if (!s) return nullptr;
  if (s->kind == DevKind::Memory) return s->bitmapImg.get();
  return s->image.get();
}

// The source turned to the destination's kind: a monochrome source into a colour
// destination takes the destination's text colour for black and background colour for
// white; a colour source into a monochrome destination is white where it has the
// source's background colour, black elsewhere.
void ConvertForDest(QImage& img, bool srcMono, COLORREF srcBk, PlatDC* dst) {
  // If both sides are monochrome or both are colour, the picture is left alone. img is changed in
  // place, so it must be a private copy and not the source device's image.
  if (srcMono && !dst->mono) {
    QColor fg = Color(dst, dst->st.text), bg = Color(dst, dst->st.bk);
    QRgb f = fg.rgb() | 0xFF000000u, b = bg.rgb() | 0xFF000000u;
    for (int y = 0; y < img.height(); ++y) {
      QRgb* r = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x) r[x] = (r[x] & 0xFFFFFF) ? b : f;
    }
  } else if (!srcMono && dst->mono) {
    // The match is exact, on 24 bits: a colour one step away from the background already turns
    // black. That is why this has to run before any scaling that blends colours.
    QRgb bk = qRgb(GetRValue(srcBk), GetGValue(srcBk), GetBValue(srcBk)) & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
      QRgb* r = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x) r[x] = ((r[x] & 0xFFFFFF) == bk) ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
}

// Combines src (already the destination rectangle's size) with the destination.
void Combine(PlatDC* dst, const QRect& d, const QImage* src, DWORD ropCode) {
  // The operation code is in bits 16 to 23 of the value; SRCCOPY, 0x00CC0020, yields 0xCC.
  uint8_t rop = (uint8_t)((ropCode >> 16) & 0xFF);
  if (d.isEmpty()) return;
  // The pattern operand is one flat colour for the pixel-by-pixel operations; a null brush counts
  // as white. Only the plain pattern fill below paints hatches and other styles.
  QColor pc = Color(dst, dst->st.brush.style == BS_NULL ? RGB(255, 255, 255) : dst->st.brush.color);
  uint32_t P = pc.rgb() & 0xFFFFFF;
  // Plain copies go straight to the painter (on paper as pictures, not through the layer).
  if ((rop == 0xCC || rop == 0x33) && src) {
    if (QPainter* p = Target(dst, false)) {
      if (rop == 0x33) {
        // Inverts a copy, as the caller's picture is const; only the colour channels flip.
        QImage inv = *src;
        inv.invertPixels(QImage::InvertRgb);
        p->drawImage(d.topLeft(), inv);
      } else {
        p->drawImage(d.topLeft(), *src);
      }
    }
    return;
  }
  // These three ignore both source and destination, so a rectangle fill is enough and the old
  // pixels need not be read.
  if (rop == 0xF0 || rop == 0x00 || rop == 0xFF) {
    if (QPainter* p = Target(dst, false)) {
      QColor c = rop == 0xF0 ? pc : (rop == 0 ? QColor(0, 0, 0) : QColor(255, 255, 255));
      if (rop == 0xF0 && dst->st.brush.style != BS_SOLID && dst->st.brush.style != BS_NULL)
        p->fillRect(d, MakeQBrush(dst, dst->st.brush));
      else
        p->fillRect(d, c);
    }
    return;
  }
  QImage* D = RopImage(dst, d);
  if (D) {
    // The area is cut to the image before the clip is applied, so the row access below stays
    // within the destination.
    QRegion area(d & D->rect());
    if (dst->st.hasClip) area &= dst->st.clip;
    for (const QRect& r : area) {
      for (int y = r.top(); y < r.top() + r.height(); ++y) {
        QRgb* drow = reinterpret_cast<QRgb*>(D->scanLine(y));
        // Source rows and columns count from the corner of d, not from the clipped area, so a
        // partly hidden blit still takes the right pixels. src must therefore be as large as d.
        const QRgb* srow = src ? reinterpret_cast<const QRgb*>(src->constScanLine(y - d.top())) : nullptr;
        for (int x = r.left(); x < r.left() + r.width(); ++x) {
          uint32_t S = srow ? srow[x - d.left()] & 0xFFFFFF : 0;
          uint32_t v = Rop3(rop, P, S, drow[x] & 0xFFFFFF) & 0xFFFFFF;
          if (dst->mono) v = v ? 0xFFFFFF : 0;  // stays black and white
          drow[x] = 0xFF000000u | v;
        }
      }
    }
    return;
  }
  // A painter on the raster engine without a reachable image: its composition modes.
  if (QPainter* p = Target(dst, true, d)) {
    bool ok;
    QPainter::CompositionMode m = RopMode(rop, &ok);
    p->setCompositionMode(m);
    if (src && UsesSource(rop)) p->drawImage(d.topLeft(), *src);
    else p->fillRect(d, pc);
    // The painter outlives this call; without the reset, later drawing would go on with this
    // operation's composition mode.
    ResetRop(p);
  }
}

// Device rectangle of a logical one given by corner and size; mirror flags for negative sizes.
QRect DevBox(PlatDC* dc, int x, int y, int w, int h, bool* mx, bool* my) {
  // Both corners are converted, not the size, so scaling, flipped axes and negative sizes all come
  // out of the same step. If logical and device units agree, x = 10 with w = -4 gives corners 10
  // and 6: a box from 6, 4 wide, with mx set.
  QPoint a = ToDev(dc->st, x, y), b = ToDev(dc->st, x + w, y + h);
  *mx = b.x() < a.x();
  *my = b.y() < a.y();
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

QImage Crop(const QImage& img, const QRect& r) {
  // Inside a colour image: a copy of its rows (never shared: the source may be the device
  // being drawn on).
  if (img.format() == QImage::Format_RGB32 && img.rect().contains(r)) return img.copy(r);
  // Outside the source reads as white.
  QImage out(r.size(), QImage::Format_RGB32);
  out.fill(0xFFFFFFFF);
  // Only the overlap is drawn, shifted by the cropped corner: for a rectangle starting at -3,
  // source column 0 lands in column 3 and the columns before it stay white.
  QRect in = r & img.rect();
  if (!in.isEmpty()) {
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(in.topLeft() - r.topLeft(), img, in);
  }
  return out;
}

// A plain copy of a block of a colour image to a place of the same size on the device's own
// colour image, its rows copied straight into the pixels within the device's clip: what the
// painter puts there for an opaque image drawn unscaled. False, copying nothing, when the
// painter must do it (scaled devices, other formats, an image copied onto itself).
bool CopyStraight(PlatDC* dst, const QImage& src, const QRect& s, const QRect& d) {
  if (src.format() != QImage::Format_RGB32 || !src.rect().contains(s) || s.size() != d.size()) return false;
  // dst->hair is read only after OwnImageTarget has agreed; its bits, stride and clip rectangles
  // are what the copy below writes through.
  if (!dst->base.isIdentity() || !OwnImageTarget(dst, QColor(Qt::black))) return false;
  const QImage* di = dst->kind == DevKind::Memory ? dst->bitmapImg.get() : dst->image.get();
  // Equal data pointers mean both sides are the same picture. Overlapping rows would then be
  // overwritten before they are read, and memcpy does not allow overlap.
  if (!di || di->format() != QImage::Format_RGB32 || di->constBits() == src.constBits()) return false;
  const HairlineImage& t = dst->hair;
  auto copy = [&](const QRect& area) {
    // Every clip rectangle is cut to the destination first, so the source offsets below cannot go
    // negative.
    const QRect r = d & area;
    if (r.isEmpty()) return;
    const size_t bytes = (size_t)r.width() * sizeof(uint32_t);
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const auto* from = reinterpret_cast<const uint32_t*>(src.constScanLine(s.top() + y - d.top())) +
                         (s.left() + r.left() - d.left());
      std::memcpy(t.bits + y * t.stride + r.left(), from, bytes);
    }
  };
  // An empty list means there is no clip beyond the bounds, not that everything is hidden.
  if (t.rects.empty()) copy(t.bound);
  else
    for (const QRect& c : t.rects) copy(c & t.bound);
  return true;
}

}  // namespace

// Shared path of BitBlt, StretchBlt and PatBlt. It converts both rectangles to device units, then
// crops, converts colours, scales, mirrors and combines, in that order. Each step relies on the
// one before: Crop supplies a private copy that ConvertForDest may write to, and Combine needs a
// picture of exactly the destination's size. name and stretch only affect the log entry.
static BOOL DoStretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD ropCode,
                         const char* name, bool stretch) {
  PlatDC* dst = AsDc(hdst);
  if (!dst) return FALSE;
  uint8_t rop = (uint8_t)((ropCode >> 16) & 0xFF);
  if (stretch) Log(dst, name, {x, y, w, h, sx, sy, sw, sh, (long)ropCode});
  else Log(dst, name, {x, y, w, h, sx, sy, (long)ropCode});
  bool mx, my;
  QRect d = DevBox(dst, x, y, w, h, &mx, &my);
  // An empty destination counts as success with nothing to draw, while an empty source further
  // down is a failure.
  if (d.isEmpty()) return TRUE;
  // Decided before hsrc is looked at, so operations without a source work with a null source
  // handle.
  if (!UsesSource(rop)) {
    Combine(dst, d, nullptr, ropCode);
    return TRUE;
  }
  PlatDC* src = AsDc(hsrc);
  if (!src) return FALSE;
  QImage* si = SourceImage(src);
  if (!si) return FALSE;
  bool smx, smy;
  QRect s = DevBox(src, sx, sy, sw, sh, &smx, &smy);
  if (s.isEmpty()) return FALSE;
  // The quick way needs a plain copy between two colour devices with the same orientation.
  // CopyStraight checks size and format itself and has written nothing when it declines, so
  // falling through is fine.
  if (rop == 0xCC && mx == smx && my == smy && !src->mono && !dst->mono && CopyStraight(dst, *si, s, d)) return TRUE;
  QImage part = Crop(*si, s);
  ConvertForDest(part, src->mono, ResolveColor(src, src->st.bk), dst);
  part = Stretch(part, d.width(), d.height(), dst->st.stretch);
  // Mirroring both sides cancels out, so only a difference between source and destination flips
  // the picture.
  if (mx != smx || my != smy) part = part.mirrored(mx != smx, my != smy);
  Combine(dst, d, &part, ropCode);
  return TRUE;
}

}  // namespace plat::gdi

using namespace plat::gdi;

// The source gets the same logical size as the destination. If the two devices map units
// differently, the device sizes differ and the picture is still scaled.
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return DoStretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop, "BitBlt", false);
}
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  return DoStretchBlt(dst, x, y, w, h, src, sx, sy, sw, sh, rop, "StretchBlt", true);
}
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
  uint8_t r = (uint8_t)((rop >> 16) & 0xFF);
  // There is no source here, so an operation that needs one is refused before anything is logged
  // or drawn.
  if (UsesSource(r)) return FALSE;
  return DoStretchBlt(dc, x, y, w, h, nullptr, 0, 0, 0, 0, rop, "PatBlt", false);
}

// Decodes the whole DIB, cuts out the source part and sends it through the same scaling, mirroring
// and combining as a blit. It returns the DIB's height in rows, not the number drawn; 0 means bad
// input or an empty source rectangle.
int StretchDIBits(HDC h, int x, int y, int w, int hh, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD ropCode) {
  PlatDC* dc = AsDc(h);
  if (!dc || !info || !bits) return 0;
  Log(dc, "StretchDIBits", {x, y, w, hh, sx, sy, sw, sh, (long)ropCode});
  int ht = 0;
  QImage img = DibToImage(info, bits, usage, dc, &ht);
  if (img.isNull()) return 0;
  bool mx, my;
  QRect d = DevBox(dc, x, y, w, hh, &mx, &my);
  if (d.isEmpty()) return ht;
  // Bottom-up DIBs count the source rectangle from their lower-left corner.
  int top = info->bmiHeader.biHeight > 0 ? ht - sy - std::abs(sh) : sy;
  QRect s(std::min(sx, sx + sw), sh < 0 ? top - sh : top, std::abs(sw), std::abs(sh));
  // A negative height extends the other way from sy. In a bottom-up DIB of 100 rows, sy = 30 and
  // sh = -20 cover rows 10 to 30 from the bottom, which is row 70 from the top.
  if (sh < 0) s.moveTop(info->bmiHeader.biHeight > 0 ? ht - sy : sy + sh);
  if (s.isEmpty()) return 0;
  QImage part = Crop(img, s);
  // A DIB has no background colour to compare with, so brightness decides here instead of
  // ConvertForDest.
  if (dc->mono) {
    // A picture's colours go to the nearer of black and white.
    for (int yy = 0; yy < part.height(); ++yy) {
      QRgb* r = reinterpret_cast<QRgb*>(part.scanLine(yy));
      for (int xx = 0; xx < part.width(); ++xx) {
        int lum = (qRed(r[xx]) * 30 + qGreen(r[xx]) * 59 + qBlue(r[xx]) * 11) / 100;
        r[xx] = lum >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
      }
    }
  }
  part = Stretch(part, d.width(), d.height(), dc->st.stretch);
  bool smx = sw < 0, smy = sh < 0;
  // DevBox reports the destination's direction, the signs of sw and sh the source's; two flips
  // cancel.
  if (mx != smx || my != smy) part = part.mirrored(mx != smx, my != smy);
  Combine(dc, d, &part, ropCode);
  return ht;
}

// A copy of a DIB header (40 bytes, then its colours) that says it has rows rows.
static std::vector<uint8_t> HeaderWithRows(const BITMAPINFO* info, UINT usage, LONG rows) {
  // Room for the largest table ColorCount allows; entries that are not filled stay zero.
  std::vector<uint8_t> copy(sizeof(BITMAPINFOHEADER) + 256 * 4, 0);
  const BITMAPINFOHEADER& h = info->bmiHeader;
  size_t nColors = h.biBitCount <= 8 ? ColorCount(h) : (h.biCompression == BI_BITFIELDS ? 3 : 0);
  // Palette indexes take 2 bytes, colours and masks 4. The same usage must later go to DibToImage,
  // since the entries are copied unconverted.
  size_t entry = (usage == DIB_PAL_COLORS && h.biBitCount <= 8) ? 2 : 4;
  std::memcpy(copy.data(), info, sizeof(BITMAPINFOHEADER));
  std::memcpy(copy.data() + sizeof(BITMAPINFOHEADER), reinterpret_cast<const uint8_t*>(info) + h.biSize,
              (size_t)nColors * entry);
  auto* bi = reinterpret_cast<BITMAPINFOHEADER*>(copy.data());
  // The colours now follow a 40-byte header even if the original was longer, and biSize is how
  // DibToImage finds them.
  bi->biSize = sizeof(BITMAPINFOHEADER);
  // The sign is kept so that the band is read in the same row order as the full picture.
  bi->biHeight = h.biHeight < 0 ? -rows : rows;
  return copy;
}

int SetDIBitsToDevice(HDC h, int x, int y, DWORD w, DWORD hh, int sx, int sy, UINT startScan, UINT scanLines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  if (!info || !bits || scanLines == 0) return 0;
  // The bits hold scanLines rows from startScan on.
  std::vector<uint8_t> copy = HeaderWithRows(info, usage, (LONG)scanLines);
  auto* bi = reinterpret_cast<BITMAPINFO*>(copy.data());
  // sy counts in the whole picture, but the buffer begins at startScan: with sy = 30 and startScan
  // = 20 the part starts at row 10 of the band.
  int ysrc = sy - (int)startScan;
  int r = StretchDIBits(h, x, y, (int)w, (int)hh, sx, ysrc, (int)w, (int)hh, bits, bi, usage, SRCCOPY);
  return r ? (int)scanLines : 0;
}

// ---- Bitmaps -------------------------------------------------------------------------------
// Copies src over the top-left of dst pixel by pixel (monochrome bitmaps stay black and white).
static void CopyPixels(const QImage& srcIn, QImage* dst, bool mono) {
  QImage src = srcIn.convertToFormat(QImage::Format_RGB32);
  int w = std::min(src.width(), dst->width()), h = std::min(src.height(), dst->height());
  for (int y = 0; y < h; ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    QRgb* out = reinterpret_cast<QRgb*>(dst->scanLine(y));
    for (int x = 0; x < w; ++x) {
      QRgb c = in[x];
      if (mono) c = ((qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11) / 100 >= 128) ? 0xFFFFFFFFu : 0xFF000000u;
      out[x] = 0xFF000000u | c;
    }
  }
}

// Builds a bitmap from optional raw rows, top row first, and returns null for sizes outside
// 1..32767. Without bits the picture is black. Only one plane with one bit makes it monochrome.
HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bitCount, const void* bits) {
  if (w <= 0 || h <= 0 || w > 32767 || h > 32767) return nullptr;
  EnsureGuiApp();
  bool mono = planes == 1 && bitCount == 1;
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(mono ? 0xFF000000u : 0xFF000000u);
  if (bits) {
    const uint8_t* b = static_cast<const uint8_t*>(bits);
    int bpp = (int)bitCount;
    // Rounds the bits up to whole 16-bit words: 3 pixels of 24 bits are 72 bits, hence 5 words or
    // 10 bytes. DIB rows are padded differently, so DibRowBytes does not fit here.
    long stride = ((w * bpp + 15) / 16) * 2;  // device bitmaps have word-aligned rows
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = b + stride * y;
      QRgb* o = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < w; ++x) {
        switch (bpp) {
          case 1: o[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFFFFu : 0xFF000000u; break;
          case 24: o[x] = 0xFF000000u | qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
          case 32: o[x] = 0xFF000000u | qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]); break;
          default: break;
        }
      }
    }
  }
  return NewBitmap(img, mono, mono ? 1 : (int)bitCount);
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return nullptr;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC h, int w, int hh) {
  PlatDC* dc = AsDc(h);
  if (!dc) return nullptr;
  // A zero or negative size does not fail but gives a 1 by 1 monochrome bitmap.
  if (w <= 0 || hh <= 0) return CreateBitmap(1, 1, 1, 1, nullptr);
  // Only a memory device holding a monochrome bitmap leads to a monochrome result; any other
  // device gets 32 bits.
  if (dc->kind == DevKind::Memory && dc->mono) return CreateBitmap(w, hh, 1, 1, nullptr);
  return CreateBitmap(w, hh, 1, 32, nullptr);
}

// The size comes from header, the pixels from info, and they are only decoded if CBM_INIT is set.
// The kind of the result follows the device and not the DIB's depth; no usable device means
// colour.
HBITMAP CreateDIBitmap(HDC h, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (!header) return nullptr;
  PlatDC* dc = AsDc(h);
  int w = header->biWidth, ht = std::abs(header->biHeight);
  bool mono = dc && dc->kind == DevKind::Memory && dc->mono;
  HBITMAP b = mono ? CreateBitmap(w, ht, 1, 1, nullptr) : CreateBitmap(w, ht, 1, 32, nullptr);
  if (b && (init & CBM_INIT) && bits && info) {
    QImage img = DibToImage(info, bits, usage, dc);
    // Replaces the whole image, so the bitmap takes on the size described by info. If decoding
    // fails, the black bitmap is still returned.
    if (!img.isNull()) *static_cast<BitmapObj*>((void*)b)->img = img;
  }
  return b;
}

// Creates a bitmap with two forms of its pixels: the RGB32 image used for drawing and the raw bits
// the program writes to. SyncFromBits and SyncToBits carry changes between them.
HBITMAP CreateDIBSection(HDC h, const BITMAPINFO* info, UINT usage, void** bitsOut, HANDLE, DWORD) {
  if (!info) return nullptr;
  const BITMAPINFOHEADER& hd = info->bmiHeader;
  int bpp = hd.biBitCount;
  if (hd.biWidth <= 0 || hd.biHeight == 0 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
    return nullptr;
  int ht = std::abs(hd.biHeight);
  HBITMAP hb = CreateBitmap(hd.biWidth, ht, 1, bpp == 1 ? 1 : 32, nullptr);
  auto* b = static_cast<BitmapObj*>((void*)hb);
  // The image itself is 32-bit or monochrome; the depth that was asked for is recorded here and in
  // the stored header.
  b->bitCount = bpp;
  b->dibSection = true;
  int nColors = bpp <= 8 ? (int)ColorCount(hd) : (hd.biCompression == BI_BITFIELDS ? 3 : 0);
  b->dibInfo.assign(sizeof(BITMAPINFOHEADER) + 256 * 4, 0);
  std::memcpy(b->dibInfo.data(), info, sizeof(BITMAPINFOHEADER) + (size_t)nColors * 4);
  reinterpret_cast<BITMAPINFOHEADER*>(b->dibInfo.data())->biSize = sizeof(BITMAPINFOHEADER);
  if (usage == DIB_PAL_COLORS && bpp <= 8) {
    // Resolve palette indexes now: the section keeps RGB colours.
    PlatDC* dc = AsDc(h);
    // Overwrites the entries just copied, reading the indexes from the caller's header and not
    // from the copy. Later syncs can then use DIB_RGB_COLORS and need no device.
    for (int i = 0; i < nColors; ++i) {
      WORD idx;
      std::memcpy(&idx, reinterpret_cast<const uint8_t*>(info) + hd.biSize + i * 2, 2);
      COLORREF c = ResolveColor(dc, PALETTEINDEX(idx));
      uint8_t* q = b->dibInfo.data() + sizeof(BITMAPINFOHEADER) + i * 4;
      q[0] = GetBValue(c); q[1] = GetGValue(c); q[2] = GetRValue(c); q[3] = 0;
    }
  }
  b->dibBits.assign((size_t)DibRowBytes(hd.biWidth, bpp) * (size_t)ht, 0);
  b->SyncFromBits();
  // The caller keeps this address for as long as the bitmap lives, so dibBits must not be resized
  // or reassigned afterwards.
  if (bitsOut) *bitsOut = b->dibBits.data();
  return hb;
}

// Works in three ways: a zero bit count asks for a description of the bitmap, null bits ask for
// header and colour table in the given format, and otherwise rows are written as well. The first
// two return 1, the last the number of rows.
int GetDIBits(HDC h, HBITMAP hb, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  auto* b = As<BitmapObj>(hb, OBJ_BITMAP);
  if (!b || !info) return 0;
  BITMAPINFOHEADER& hd = info->bmiHeader;
  if (hd.biBitCount == 0) {
    // Only the header is asked for.
    hd.biWidth = b->img->width();
    hd.biHeight = b->img->height();
    hd.biPlanes = 1;
    // Depths other than 1 and 32 are reported as 24 bits, a format without a colour table that
    // ImageToDib can write.
    hd.biBitCount = (WORD)(b->mono ? 1 : (b->bitCount == 32 ? 32 : 24));
    hd.biCompression = BI_RGB;
    hd.biSizeImage = (DWORD)(DibRowBytes(hd.biWidth, hd.biBitCount) * hd.biHeight);
    return 1;
  }
  if (hd.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (!ImageToDib(*b->img, info, bits, start, bits ? lines : 0, b->mono)) return 0;
  hd.biPlanes = 1;
  hd.biCompression = BI_RGB;
  if (!bits) return 1;
  // Counts the rows that really exist: with a height of 100 and start = 90, a request for 20 lines
  // gives 10.
  return (int)std::min<UINT>(lines, (UINT)std::max(0, b->img->height() - (int)start));
}

// Replaces a band of rows. The band is decoded as a small DIB of its own, drawn into a copy of the
// bitmap, and the result is written back pixel by pixel. Returns the number of rows taken.
int SetDIBits(HDC h, HBITMAP hb, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto* b = As<BitmapObj>(hb, OBJ_BITMAP);
  if (!b || !info || !bits || lines == 0) return 0;
  LONG full = std::abs(info->bmiHeader.biHeight);
  if ((LONG)start >= full) return 0;
  // Cut to what lies within the DIB's stated height, so that the header made below promises no
  // rows beyond it.
  LONG rows = std::min<LONG>((LONG)lines, full - (LONG)start);
  // The bits hold rows scan lines from start on (counted from the bottom when bottom-up).
  std::vector<uint8_t> copy = HeaderWithRows(info, usage, rows);
  QImage img = DibToImage(reinterpret_cast<const BITMAPINFO*>(copy.data()), bits, usage, AsDc(h));
  if (img.isNull()) return 0;
  // Bottom-up bands count from the lower edge: of 100 rows, the 10 starting at 0 belong at picture
  // row 90.
  int top = info->bmiHeader.biHeight > 0 ? (int)(full - (LONG)start - rows) : (int)start;
  // Pixels are copied in place: a device context may be painting on this bitmap.
  QImage placed = b->img->copy();
  {
    QPainter p(&placed);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, top, img);
  }
  CopyPixels(placed, b->img.get(), b->mono);
  return (int)rows;
}

// Returns rows top first in the layout CreateBitmap reads: word-aligned, with 1 bit per pixel for
// monochrome and 32 for everything else, whatever depth was recorded. All rows are built first, so
// a smaller buffer simply receives the beginning.
LONG GetBitmapBits(HBITMAP hb, LONG bytes, void* bits) {
  auto* b = As<BitmapObj>(hb, OBJ_BITMAP);
  if (!b || !bits) return 0;
  int w = b->img->width(), h = b->img->height();
  int bpp = b->mono ? 1 : 32;
  long stride = ((w * bpp + 15) / 16) * 2;
  std::vector<uint8_t> out((size_t)stride * h, 0);
  for (int y = 0; y < h; ++y) {
    const QRgb* r = reinterpret_cast<const QRgb*>(b->img->constScanLine(y));
    uint8_t* o = out.data() + stride * y;
    for (int x = 0; x < w; ++x) {
      if (bpp == 1) { if (r[x] & 0xFFFFFF) o[x >> 3] |= (uint8_t)(0x80 >> (x & 7)); }
      else { o[x * 4] = (uint8_t)qBlue(r[x]); o[x * 4 + 1] = (uint8_t)qGreen(r[x]); o[x * 4 + 2] = (uint8_t)qRed(r[x]); }
    }
  }
  // The result is the number of bytes copied, which can end in the middle of a row.
  LONG n = std::min<LONG>(bytes, (LONG)out.size());
  std::memcpy(bits, out.data(), (size_t)n);
  return n;
}

// Reads the same layout GetBitmapBits writes. Data for less than the whole bitmap is refused with
// 0 and changes nothing.
LONG SetBitmapBits(HBITMAP hb, DWORD bytes, const void* bits) {
  auto* b = As<BitmapObj>(hb, OBJ_BITMAP);
  if (!b || !bits) return 0;
  int w = b->img->width(), h = b->img->height();
  int bpp = b->mono ? 1 : 32;
  long stride = ((w * bpp + 15) / 16) * 2;
  if ((long)bytes < stride * h) return 0;
  // A temporary bitmap lets CreateBitmap do the decoding. Its pixels are then copied over, so the
  // target keeps its own image object, and the temporary must be deleted again.
  HBITMAP t = CreateBitmap(w, h, 1, (UINT)bpp, bits);
  CopyPixels(*static_cast<BitmapObj*>((void*)t)->img, b->img.get(), b->mono);
  DeleteObject(t);
  return (LONG)(stride * h);
}

namespace plat {

// Guards the provider, which can be replaced while another thread loads a bitmap.
static std::mutex g_resMu;
static BitmapResourceProvider& Provider() {
  // Created on first use, so it is ready even if another file's static initialiser sets the
  // provider early.
  static BitmapResourceProvider p;
  return p;
}
void SetBitmapResourceProvider(BitmapResourceProvider provider) {
  std::lock_guard<std::mutex> l(g_resMu);
  Provider() = std::move(provider);
}

// Accepts a BMP file, a bare DIB without file header, or any other format Qt can load. The sizes
// in the headers come from the data, so each is compared with the bytes present before use.
// Returns null if anything does not fit.
HBITMAP BitmapFromBmpBytes(const std::string& bytes) {
  EnsureGuiApp();
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t n = bytes.size();
  size_t off = 0;
  DWORD bitsOff = 0;
  if (n >= 2 && p[0] == 'B' && p[1] == 'M') {
    if (n < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return nullptr;
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, p, sizeof fh);
    off = sizeof(BITMAPFILEHEADER);
    bitsOff = fh.bfOffBits;
  } else if (n >= 4 && p[0] == 40 && p[1] == 0 && p[2] == 0 && p[3] == 0) {
    off = 0;
  } else {
    QImage img;
    if (!img.loadFromData(p, (int)n)) return nullptr;
    return NewBitmap(img, img.depth() == 1, img.depth() == 1 ? 1 : 32);
  }
  if (n - off < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER h;
  std::memcpy(&h, p + off, sizeof h);
  // Comparisons are written as subtractions from n, after the check that off fits, so a huge size
  // in the header cannot wrap round and pass.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > n - off || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biWidth > 32767 || std::abs(h.biHeight) > 32767)
    return nullptr;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return nullptr;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  size_t nColors = ColorCount(h);
  if (h.biCompression == BI_BITFIELDS) nColors = 3;
  // The colour table must lie within the file.
  if (nColors * 4 > n - off - h.biSize) return nullptr;
  size_t tableEnd = off + h.biSize + nColors * 4;
  // An offset of 0, as for a bare DIB, means the pixels follow directly after the colour table.
  size_t dataOff = bitsOff ? bitsOff : tableEnd;
  size_t need = (size_t)DibRowBytes(h.biWidth, bpp) * (size_t)std::abs(h.biHeight);
  // The pixels may begin within the stated colour table but not inside the header, and all rows
  // must be present, because DibToImage does not check the length.
  if (dataOff < tableEnd - nColors * 4 || dataOff > n || n - dataOff < need) return nullptr;
  // A header followed by its colours, as DibToImage reads it.
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * 4, 0);
  std::memcpy(info.data(), &h, sizeof h);
  // The colours were moved to directly after 40 bytes, so a longer original header size would send
  // DibToImage to the wrong place.
  reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biSize = sizeof(BITMAPINFOHEADER);
  std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), p + off + h.biSize, nColors * 4);
  QImage img = DibToImage(reinterpret_cast<const BITMAPINFO*>(info.data()), p + dataOff, DIB_RGB_COLORS, nullptr);
  if (img.isNull()) return nullptr;
  bool mono = bpp == 1;
  if (mono) {
    // Monochrome only when the two colours are black and white.
    const uint8_t* t = info.data() + sizeof(BITMAPINFOHEADER);
    // Entry 0 must be black and entry 1 white. With any other pair, the reversed one included, the
    // pixels already carry their table colours and the bitmap is treated as colour.
    bool bw = (t[0] | t[1] | t[2]) == 0 && t[4] == 255 && t[5] == 255 && t[6] == 255;
    mono = bw;
  }
  return NewBitmap(img, mono, mono ? 1 : bpp);
}

HBITMAP LoadBitmapFromHostFile(const std::string& hostPath) {
  EnsureGuiApp();
  QFile f(QString::fromStdString(hostPath));
  if (!f.open(QIODevice::ReadOnly)) return nullptr;
  QByteArray all = f.readAll();
  return BitmapFromBmpBytes(std::string(all.constData(), (size_t)all.size()));
}

// Gives access to the bitmap's own image, not a copy; the bitmap keeps ownership. Null if the
// handle is not a bitmap.
QImage* BitmapImage(HBITMAP h) {
  auto* b = As<BitmapObj>(h, OBJ_BITMAP);
  return b ? b->img.get() : nullptr;
}

HBITMAP BitmapFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  return NewBitmap(image, false, 32);
}

bool SaveBitmapPng(HBITMAP h, const std::string& hostPath) {
  QImage* i = BitmapImage(h);
  return i && i->save(QString::fromStdString(hostPath), "PNG");
}

}  // namespace plat

HBITMAP LoadBitmap(HINSTANCE module, const char* name) {
  plat::BitmapResourceProvider p;
  {
    std::lock_guard<std::mutex> l(plat::g_resMu);
    // The provider is copied under the lock and called after it is released, so a slow provider
    // blocks nobody and one that sets a new provider does not deadlock.
    p = plat::Provider();
  }
  if (!p || !name) return nullptr;
  std::string bytes = p(module, name);
  if (bytes.empty()) return nullptr;
  return plat::BitmapFromBmpBytes(bytes);
}
