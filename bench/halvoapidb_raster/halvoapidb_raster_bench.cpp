// A scanned A0 sheet at 400 dpi (13,244 x 18,724 pixels, synthetic, fixed seed): its
// Group 4 data decoded by our decoder and by libtiff's from the same bytes, encoded by
// both, and reduced into a 1,920 x 1,080 view.
#include <benchmark/benchmark.h>

#include <tiffio.h>

#include <cstring>
#include <random>
#include <vector>

#include "halvoapidb/qorvraster.h"
#include "raster/raster.h"

namespace {
// Compares this library's Group 4 coder with libtiff's on one large black-and-white sheet, and
// times the reduction to screen size. Sheet draws the bitmap once with Span, and SheetTiff codes
// it once with the library's own writer; both results are kept and shared. The two decoders read
// that same TIFF data and are checked against the bitmap, while both encoders start from the
// bitmap. MemFile and its callbacks let libtiff work in memory, so no disk time enters the
// figures.
constexpr uint32_t kW = 13244, kH = 18724;
// Rows are padded to 16-bit words: 13,244 pixels need 828 words, or 1,656 bytes, with four unused
// bits at the end.
constexpr size_t kStride = 2 * ((kW + 15) / 16);

// Sets the pixels from x0 up to but not including x1, high bit first: x = 10 sets 0x20 in byte 1.
// Rows below the sheet are ignored and x1 is cut to the width, so callers may draw past the right
// and bottom edges. An empty or reversed range draws nothing.
void Span(std::vector<uint8_t>& b, uint32_t y, uint32_t x0, uint32_t x1) {
  if (y >= kH) return;
  if (x1 > kW) x1 = kW;
  uint8_t* row = b.data() + y * kStride;
  for (uint32_t x = x0; x < x1; ++x) row[x >> 3] |= (uint8_t)(0x80 >> (x & 7));
}

// A drawing sheet: frame, grid of ducts and pipes, equipment boxes, diagonals, lettering.
const std::vector<uint8_t>& Sheet() {
  static std::vector<uint8_t> b = [] {
    // Twelve spare rows follow the sheet. They stay blank, since Span refuses rows from kH on.
    std::vector<uint8_t> v(kStride * (kH + 12));
    // The whole picture depends on the order of the calls to this generator; adding or moving one
    // changes everything drawn after it.
    std::mt19937 rng(20);
    for (uint32_t t = 0; t < 12; ++t) {
      Span(v, 200 + t, 200, kW - 200);
      Span(v, kH - 200 - t, 200, kW - 200);
    }
    for (uint32_t y = 200; y < kH - 200; ++y) {
      Span(v, y, 200, 212);
      Span(v, y, kW - 212, kW - 200);
    }
    for (int i = 0; i < 400; ++i) {  // pipes: long thin lines
      // A horizontal pipe can start at 6,921 and run 6,499 pixels, to 13,420; Span cuts it at
      // 13,244.
      uint32_t y = 300 + rng() % (kH - 600), x0 = 300 + rng() % (kW / 2), len = 500 + rng() % 6000, th = 2 + rng() % 4;
      for (uint32_t t = 0; t < th; ++t) Span(v, y + t, x0, x0 + len);
      uint32_t x = 300 + rng() % (kW - 600), y0 = 300 + rng() % (kH / 2), vlen = 500 + rng() % 8000;
      for (uint32_t yy = y0; yy < y0 + vlen && yy < kH - 300; ++yy) Span(v, yy, x, x + th);
    }
    for (int i = 0; i < 300; ++i) {  // equipment outlines
      // The ranges keep each box on the sheet: at most 12,343 + 899 = 13,242 across and 17,823 +
      // 899 = 18,722 down.
      uint32_t x = 300 + rng() % (kW - 1200), y = 300 + rng() % (kH - 1200), w = 100 + rng() % 800, h = 100 + rng() % 800;
      for (uint32_t t = 0; t < 4; ++t) {
        Span(v, y + t, x, x + w);
        Span(v, y + h - t, x, x + w);
      }
      for (uint32_t yy = y; yy < y + h; ++yy) {
        Span(v, yy, x, x + 4);
        Span(v, yy, x + w - 4, x + w);
      }
    }
    for (int i = 0; i < 150; ++i) {  // diagonals
      // Long diagonals near the right or bottom edge can leave the sheet; there Span's limits drop
      // the rest.
      uint32_t x = 300 + rng() % (kW - 3000), y = 300 + rng() % (kH - 3000), len = 300 + rng() % 2500;
      for (uint32_t k = 0; k < len; ++k) Span(v, y + k, x + k, x + k + 3);
    }
    for (int i = 0; i < 4000; ++i) {  // lettering: words of small strokes
      uint32_t x = 300 + rng() % (kW - 2000), y = 300 + rng() % (kH - 600);
      int letters = 3 + rng() % 12;
      for (int l = 0; l < letters; ++l) {
        uint32_t lx = x + l * 40;
        for (int s = 0; s < 4; ++s) {
          uint32_t sx = lx + rng() % 28, sy = y + rng() % 36;
          if (rng() % 2) Span(v, sy, sx, sx + 4 + rng() % 20);
          else
            for (uint32_t k = 0; k < 4 + rng() % 28; ++k) Span(v, sy + k, sx, sx + 3);
        }
      }
    }
    return v;
  }();
  return b;
}

// The sheet as Group 4 TIFF data, made by our writer.
const std::vector<uint8_t>& SheetTiff() {
  static std::vector<uint8_t> t = [] {
    QorvElement e{};
    qorv_rec::SetKind(e, QORV_CPICTURE);
    // The writer takes its bitmap as a global memory handle, so the sheet is copied into one,
    // spare rows included.
    HGLOBAL bm = GlobalAlloc(GHND, Sheet().size());
    std::memcpy(GlobalLock(bm), Sheet().data(), Sheet().size());
    GlobalUnlock(bm);
    qorv::Put32(e, QR_BITMAP, qorv::HandleValue(bm));
    qorv::Put32(e, QR_IMAGE_WIDTH, kW);
    qorv::Put32(e, QR_IMAGE_LENGTH, kH);
    // 4 is the TIFF code for Group 4 compression. The resolution below is a fraction, 400 over 1.
    qorv::Put16(e, QR_COMPRESSION, 4);
    qorv::Put32(e, QR_XRES, 400);
    qorv::Put32(e, QR_XDEN, 1);
    qorv::Put32(e, QR_YRES, 400);
    qorv::Put32(e, QR_YDEN, 1);
    int status = 0;
    QorvCompRstrData(nullptr, &e, 0, &status);
    HGLOBAL tiff = qorv::AsHandle(qorv::Get32(e, QR_TIFF));
    std::vector<uint8_t> v(qorv::Get32(e, QR_TIFF_LEN));
    std::memcpy(v.data(), GlobalLock(tiff), v.size());
    GlobalUnlock(tiff);
    // The data has been copied out by now, so both the handle left in the element and the source
    // bitmap can go.
    GlobalFree(tiff);
    GlobalFree(bm);
    return v;
  }();
  return t;
}

// libtiff over bytes in memory.
struct MemFile {
  std::vector<uint8_t> bytes;
  toff_t pos = 0;
};
tsize_t MemRead(thandle_t h, tdata_t buf, tsize_t n) {
  auto* m = (MemFile*)h;
  if (m->pos >= m->bytes.size()) return 0;
  // A read near the end returns the bytes that are left, and one at or past the end returns 0.
  tsize_t k = std::min<tsize_t>(n, (tsize_t)(m->bytes.size() - m->pos));
  std::memcpy(buf, m->bytes.data() + m->pos, (size_t)k);
  m->pos += (toff_t)k;
  return k;
}
tsize_t MemWrite(thandle_t h, tdata_t buf, tsize_t n) {
  auto* m = (MemFile*)h;
  // The buffer grows but never shrinks, so libtiff can seek back and overwrite earlier bytes
  // without losing what follows. A write past the end leaves zeros in the gap.
  if (m->pos + (toff_t)n > m->bytes.size()) m->bytes.resize(m->pos + (toff_t)n);
  std::memcpy(m->bytes.data() + m->pos, buf, (size_t)n);
  m->pos += (toff_t)n;
  return n;
}
toff_t MemSeek(thandle_t h, toff_t off, int whence) {
  auto* m = (MemFile*)h;
  m->pos = whence == SEEK_SET ? off : whence == SEEK_CUR ? m->pos + off : m->bytes.size() + off;
  return m->pos;
}
// Nothing to release: the caller owns the MemFile and still reads its size after TIFFClose.
int MemClose(thandle_t) { return 0; }
toff_t MemSize(thandle_t h) { return ((MemFile*)h)->bytes.size(); }
// Returning 0 declines memory mapping, so libtiff takes its data through MemRead.
int MemMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void MemUnmap(thandle_t, tdata_t, toff_t) {}

TIFF* OpenMem(MemFile& m, const char* mode) {
  return TIFFClientOpen("mem", mode, (thandle_t)&m, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap, MemUnmap);
}

void BM_DecodeG4Ours(benchmark::State& state) {
  const std::vector<uint8_t>& tiff = SheetTiff();
  HGLOBAL data = GlobalAlloc(GHND, tiff.size());
  std::memcpy(GlobalLock(data), tiff.data(), tiff.size());
  GlobalUnlock(data);
  bool same = true;
  for (auto _ : state) {
    // Each pass starts from a fresh element that refers to the same coded data, so the expansion
    // is done in full every time.
    QorvElement e{};
    qorv_rec::SetKind(e, QORV_CPICTURE);
    qorv::Put32(e, QR_TIFF, qorv::HandleValue(data));
    qorv::Put32(e, QR_TIFF_LEN, (uint32_t)tiff.size());
    if (QorvExpandRstrData(nullptr, &e, 1) != 1) state.SkipWithError("expansion failed");
    HGLOBAL bm = qorv::AsHandle(qorv::Get32(e, QR_BITMAP));
    state.PauseTiming();
    // The comparison is not timed and covers the kH real rows, not the spare ones. The bitmap is
    // then freed in each pass, which keeps memory from growing by some 31 MB a time.
    same = same && std::memcmp(GlobalLock(bm), Sheet().data(), kStride * kH) == 0;
    GlobalUnlock(bm);
    state.ResumeTiming();
    GlobalFree(bm);
  }
  GlobalFree(data);
  if (!same) state.SkipWithError("decoded sheet differs");
  state.counters["coded_MB"] = (double)tiff.size() / 1e6;
  state.counters["bitmap_MB"] = (double)(kW / 8 + 2) * (kH + 12) / 1e6;
}
BENCHMARK(BM_DecodeG4Ours)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_DecodeG4Libtiff(benchmark::State& state) {
  MemFile m{SheetTiff(), 0};
  TIFFSetWarningHandler(nullptr);
  TIFF* t = OpenMem(m, "rm");
  std::vector<uint8_t> out((size_t)TIFFStripSize(t));
  for (auto _ : state) {
    // One call for strip 0 yields the whole sheet only if the data is a single strip; the
    // comparison after the loop relies on that.
    if (TIFFReadEncodedStrip(t, 0, out.data(), (tsize_t)out.size()) < 0) state.SkipWithError("libtiff failed");
    benchmark::DoNotOptimize(out.data());
  }
  // Same picture as ours (rows of ceiling(w / 8) bytes there).
  const size_t rb = (kW + 7) / 8;
  // Every 97th row is enough of a sample: 194 rows, from 0 to 18,721.
  for (uint32_t y = 0; y < kH; y += 97)
    if (std::memcmp(out.data() + y * rb, Sheet().data() + y * kStride, rb) != 0) state.SkipWithError("differs");
  TIFFClose(t);
}
BENCHMARK(BM_DecodeG4Libtiff)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EncodeG4Ours(benchmark::State& state) {
  std::vector<uint8_t> out;
  for (auto _ : state) {
    // Clearing keeps the capacity, so passes after the first mostly reuse the buffer.
    out.clear();
    qorv::EncodeG4(Sheet().data(), kStride, kW, kH, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["coded_MB"] = (double)out.size() / 1e6;
}
BENCHMARK(BM_EncodeG4Ours)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EncodeG4Libtiff(benchmark::State& state) {
  const size_t rb = (kW + 7) / 8;
  std::vector<uint8_t> rows(rb * kH);
  // libtiff expects rows padded to bytes, not words. At this width both come to 1,656 bytes, but a
  // width of 13,240 would give 1,655 against 1,656.
  for (uint32_t y = 0; y < kH; ++y) std::memcpy(rows.data() + y * rb, Sheet().data() + y * kStride, rb);
  size_t coded = 0;
  for (auto _ : state) {
    MemFile m;
    TIFF* t = OpenMem(m, "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kW);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, kH);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    // A set bit is black in the sheet, which is what min-is-white means for one-bit pixels.
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    // All rows in one strip, so the single write below codes the whole sheet.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kH);
    TIFFWriteEncodedStrip(t, 0, rows.data(), (tsize_t)rows.size());
    TIFFClose(t);
    // Taken after TIFFClose, which writes out the directory. The figure is thus the whole file,
    // not the coded data alone as in BM_EncodeG4Ours.
    coded = m.bytes.size();
  }
  state.counters["file_MB"] = (double)coded / 1e6;
}
BENCHMARK(BM_EncodeG4Libtiff)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The whole sheet fitted into a 1,920 x 1,080 view, as the renderer asks for it.
void BM_ScaleRasterBandView(benchmark::State& state) {
  // About 17.34 sheet pixels per view pixel: the height becomes exactly 1080 and the width about
  // 764, well inside 1920.
  const double scale = (double)kH / 1080;
  for (auto _ : state) {
    const uint8_t* band =
        qorv::ScaleRasterBand(540, 1080, 960, 0, 0, 1920, kW, kH, Sheet().data(), 1, 0.0, scale, 1.0, 1.0);
    if (!band) state.SkipWithError("band refused");
    benchmark::DoNotOptimize(band);
  }
}
BENCHMARK(BM_ScaleRasterBandView)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
