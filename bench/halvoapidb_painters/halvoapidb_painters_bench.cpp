// The painters on a 1920 x 1080 image: 10,000 kanji in the stroke font (glyphs of ten
// strokes made here), 10,000 texts in one Windows face and size, a 4,000 x 3,000 raster
// filling the view in mode 0, and 1,000 paint regions of 100 boundary points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "halvoapidb/qorvdraw.h"
#include "halvoapidb/qorvraster.h"
#include "model/library.h"
#include "plat/gdi.h"
#include "plat/gmem.h"

namespace {
using namespace qorv_rec;
// Measures how fast a prepared drawing is painted into an image in memory. Each benchmark fills a
// Drawing with one kind of content and hands it to Paint, which creates the device context and
// repeats QorvDrawPre followed by QorvDraw on it. The Drawing owns the text references its
// elements use, so it has to outlive the painting. If PAINTERS_BENCH_PNG is set, the last picture
// is also saved for a look by eye.
constexpr int kW = 1920, kH = 1080;

struct Drawing {
  QorvDbHandle h{};
  std::vector<QorvRef> texts;
  Drawing() {
    QorvCreateDB(&h);
    QorvDbInfo* info = QorvGetDbInfoPtr(0, &h);
    info->scale = 1;
    // The product is taken modulo 256: entry 7 gets 280 - 256 = 24 for red. Entry 0 is left as it
    // was.
    for (int i = 1; i < 16; ++i) info->colors[i].red = 40 * i % 256, info->colors[i].blue = 150;
  }
  ~Drawing() {
    // The drawing goes first, since its elements still hold the references released after it.
    QorvDeleteDB(&h);
    for (QorvRef r : texts) QorvRefRelease(r, nullptr);
  }
  QorvElement Text(double x, double y, double height, const char* face, const char* text) {
    texts.push_back(QorvRefRegister(text, QORV_REF_CALLER, nullptr));
    QorvElement e{};
    SetKind(e, QORV_TEXT);
    SetI16(e, QE_COLOR, 3);
    SetF64(e, QE_TEXT_X, x), SetF64(e, QE_TEXT_Y, y), SetF64(e, QE_TEXT_HEIGHT, height);
    SetF64(e, QE_TEXT_WFACTOR, 1);
    SetU32(e, QE_TEXT_REF, texts.back());
    e.b[QE_TEXT_ALIGN] = 1;
    // The name is copied without its terminator; the record starts zeroed, so zero bytes follow it
    // as long as the name is shorter than its field.
    std::memcpy(e.b + QE_TEXT_FONT, face, std::strlen(face));
    return e;
  }
};

void Paint(benchmark::State& state, Drawing& d, const char* png) {
  HDC dc = plat::CreateImageDC(kW, kH);
  QorvRef ref = QorvRefRegister(dc, QORV_REF_CALLER, nullptr);
  for (auto _ : state) {
    // The parameters are set up afresh in each pass, so nothing a paint writes into them reaches
    // the next one.
    QorvDrawParam p{};
    p.size = sizeof p;
    p.dcMode = 2;
    p.dc = ref;
    p.deviceRect[2] = kW, p.deviceRect[3] = kH;
    p.scale = 1, p.paperScale = 1, p.dotsPerMm = 1;
    // With all scales at 1, a drawing unit is one pixel. The origin at the bottom edge lets y grow
    // upwards, from 0 at the bottom to 1080 at the top.
    p.originY = kH;
    p.viewTopLeft[1] = kH, p.viewBottomRight[0] = kW;
    p.widthMode = 1;
    p.fillBackground = 1, p.backgroundColour = RGB(255, 255, 255);
    QorvDrawPre(&d.h, &p);
    QorvDraw(&d.h, &p);
    benchmark::DoNotOptimize(p.paintedCount);
  }
  // The variable is a prefix, not a folder: "run" gives run_kanji.png. Saving comes after the loop
  // and is not timed.
  if (const char* out = std::getenv("PAINTERS_BENCH_PNG")) plat::SaveDCImagePng(dc, std::string(out) + png);
  QorvRefRelease(ref, nullptr);
  DeleteDC(dc);
}

void BM_StrokeKanji(benchmark::State& state) {
  // Rows 0x30 to 0x4F of file 1: every glyph ten strokes.
  std::vector<uint8_t> font(6144 * 48, 0xFF);
  for (int row = 0x30; row <= 0x4F; ++row)
    for (int col = 0x21; col <= 0x7E; ++col) {
      uint16_t w[32] = {};
      int k = 0;
      for (int s = 0; s < 10; ++s) {
        // Two words make a stroke: the first stroke is 202 and 10222, the tenth 2002 and 12013.
        // Ten strokes fill words 0 to 19 and the end mark goes into word 20.
        w[k++] = (uint16_t)((2 + 2 * s) * 100 + 2);
        w[k++] = (uint16_t)(10000 + (2 + 2 * s) * 100 + 22 - s);
      }
      w[k] = 0xFFFF;
      // A row takes 6144 bytes, 96 cells of 64, and the table begins at row 0x20. The first glyph,
      // 0x3021, thus starts at byte 16 x 6144 + 0 = 98,304.
      std::memcpy(font.data() + (row - 0x20) * 6144 + (col - 0x21) * 64, w, 64);
    }
  qorv::Lib().strokeFont[0] = font;
  Drawing d;
  static std::vector<std::string> strings;
  strings.clear();
  // Reserving room for all 1000 strings keeps them from moving, so the c_str() pointers handed to
  // Text stay valid while more are added.
  strings.reserve(1000);
  for (int i = 0; i < 1000; ++i) {
    std::string s;
    for (int k = 0; k < 10; ++k) {
      // Turns a JIS code into Shift JIS. For 0x3021, hi is 15 and lo is 0: the lead byte is 7 +
      // 0x81 = 0x88 and, hi being odd, the trail byte is 0x9F. For even hi the trail byte skips
      // 0x7F.
      unsigned jis = ((0x30 + (i + k) % 32) << 8) | (0x21 + (i * 7 + k) % 94);
      unsigned hi = (jis >> 8) - 0x21, lo = (jis & 0xFF) - 0x21;
      unsigned s1 = hi / 2 + (hi < 62 ? 0x81 : 0xC1), s2 = hi % 2 ? lo + 0x9F : lo + (lo < 63 ? 0x40 : 0x41);
      s += (char)s1, s += (char)s2;
    }
    strings.push_back(s);
    QorvElement e = d.Text(10 + (i % 10) * 190, kH - 20 - (i / 10) * 10.5, 16, "VectorFont", strings.back().c_str());
    QorvAppendElement(&e, &d.h);
  }
  Paint(state, d, "_kanji.png");
  // The font table belongs to the library, not to this drawing, so it is emptied again for
  // whatever runs next.
  qorv::Lib().strokeFont[0].clear();
}

void BM_GothicTexts(benchmark::State& state) {
  Drawing d;
  for (int i = 0; i < 10000; ++i) {
    QorvElement e = d.Text(5 + (i % 40) * 48, kH - 5 - (i / 40) * 4.3, 12, "ＭＳ ゴシック", "配管");
    QorvAppendElement(&e, &d.h);
  }
  Paint(state, d, "_gothic.png");
}

void BM_Raster(benchmark::State& state) {
  Drawing d;
  const int pw = 4000, ph = 3000;
  // Rows are padded to 16-bit words: 4000 pixels take 250 words, or 500 bytes.
  const size_t row = 2 * ((pw + 15) / 16);
  HGLOBAL plane = GlobalAlloc(GHND, row * ph);
  auto* bits = (uint8_t*)GlobalLock(plane);
  // The memory starts zeroed, so only black pixels are set: every third one in alternate squares
  // of 50. The leftmost pixel is the high bit, so x = 3 sets 0x10 in byte 0.
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; x += 3)
      if ((x / 50 + y / 50) % 2) bits[y * row + x / 8] |= (uint8_t)(0x80 >> (x % 8));
  GlobalUnlock(plane);
  QorvElement e{};
  SetKind(e, QORV_CPICTURE);
  SetI16(e, QE_COLOR, 7);
  SetF64(e, QR_CX, kW / 2.0), SetF64(e, QR_CY, kH / 2.0);
  SetF64(e, QR_WIDTH_MM, kW), SetF64(e, QR_HEIGHT_MM, kH);
  SetF64(e, QR_COS, 1), SetF64(e, QR_FACTOR_X, 1), SetF64(e, QR_FACTOR_Y, 1);
  SetU32(e, QR_BITMAP, (uint32_t)(uintptr_t)plane);
  SetU32(e, QR_IMAGE_WIDTH, pw), SetU32(e, QR_IMAGE_LENGTH, ph);
  e.b[QR_EXPANDED] = 1;
  QorvAppendElement(&e, &d.h);
  Paint(state, d, "_raster.png");
}

void BM_Regions(benchmark::State& state) {
  Drawing d;
  for (int i = 0; i < 1000; ++i) {
    QorvElement g{};
    SetKind(g, QORV_GROUP);
    SetI16(g, 2, 100);
    SetI16(g, QE_COLOR, 1 + i % 15);
    QorvElemNode* head = QorvAppendElement(&g, &d.h);
    // Centres lie 47 and 42 apart and circles are 36 wide, so no two regions overlap.
    const double cx = 30 + (i % 40) * 47, cy = 30 + (i / 40) * 42, r = 18;
    // 50 lines: 100 boundary points.
    for (int k = 0; k < 50; ++k) {
      // Each line ends at the angle where the next begins, and the last at a full turn, which
      // closes the outline.
      double a0 = k * 2 * M_PI / 50, a1 = (k + 1) * 2 * M_PI / 50;
      QorvElement l{};
      SetKind(l, QORV_LINE);
      SetF64(l, QE_X1, cx + r * std::cos(a0)), SetF64(l, QE_Y1, cy + r * std::sin(a0));
      SetF64(l, QE_X2, cx + r * std::cos(a1)), SetF64(l, QE_Y2, cy + r * std::sin(a1));
      QorvAppendMemberElement(&l, head, &d.h);
    }
  }
  Paint(state, d, "_regions.png");
}

BENCHMARK(BM_StrokeKanji)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GothicTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raster)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
