// The draw-parameter record keeps the byte positions that callers and drawing files use.
#include <gtest/gtest.h>

#include <cstring>

#include "halvoapidb/qorvdrawparam.h"

namespace {

template <class T>
T At(const QorvDrawParam& p, size_t off) {
  T v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&p) + off, sizeof v);
  return v;
}

// A caller that fills the record by byte offsets (as the drawing-file preview does) and
// the renderer that reads it by field name see the same values.
TEST(DrawParam, PreviewOffsetsMeetTheNamedFields) {
  QorvDrawParam p{};
  auto* b = reinterpret_cast<uint8_t*>(&p);
  auto put32 = [b](size_t off, int32_t v) { std::memcpy(b + off, &v, 4); };
  auto put64 = [b](size_t off, double v) { std::memcpy(b + off, &v, 8); };
  put32(0, 2372);
  for (size_t off : {56, 60, 64, 128, 164, 208, 468}) put32(off, 1);
  put32(116, 2);
  put32(280, 0), put32(284, 0), put32(288, 176), put32(292, 126);
  put32(296, 88), put32(300, 63);
  put64(304, 0.5), put64(312, 100.0), put64(320, 0.005);
  put64(388, -176.0), put64(396, 126.0), put64(404, 176.0), put64(412, -126.0);
  put64(420, -176.0), put64(428, 126.0), put64(444, 176.0), put64(452, -126.0);
  put32(472, 0x00102030);
  std::memcpy(b + 500, "FACE", 5);
  EXPECT_EQ(p.size, 2372);
  EXPECT_EQ(p.deviceTerminatorSize, 1);
  EXPECT_EQ(p.devicePointSize, 1);
  EXPECT_EQ(p.widthMode, 1);
  EXPECT_EQ(p.paperFrameOn, 1);
  EXPECT_EQ(p.paperFrameColour, 1);
  EXPECT_EQ(p.originMarkOn, 1);
  EXPECT_EQ(p.fillBackground, 1);
  EXPECT_EQ(p.dcMode, 2);
  EXPECT_EQ(p.deviceRect[2], 176);
  EXPECT_EQ(p.deviceRect[3], 126);
  EXPECT_EQ(p.originX, 88);
  EXPECT_EQ(p.originY, 63);
  EXPECT_EQ(p.scale, 0.5);
  EXPECT_EQ(p.paperScale, 100.0);
  EXPECT_EQ(p.dotsPerMm, 0.005);
  EXPECT_EQ(p.clipX1, -176.0);
  EXPECT_EQ(p.clipY2, -126.0);
  EXPECT_EQ(p.viewTopLeft[0], -176.0);
  EXPECT_EQ(p.viewTopLeft[1], 126.0);
  EXPECT_EQ(p.viewBottomRight[0], 176.0);
  EXPECT_EQ(p.viewBottomRight[1], -126.0);
  EXPECT_EQ(p.backgroundColour, 0x00102030u);
  EXPECT_STREQ(p.faceName, "FACE");

  // The drawing handle and the view page mode live in bytes the Windows record left
  // unused, beside colourOverride (20) and viewportOn (800).
  p.drawHandle = 0x40000007u;
  p.viewPageMode = 1;
  EXPECT_EQ(At<uint32_t>(p, 16), 0x40000007u);
  EXPECT_EQ(At<uint32_t>(p, 804), 1u);
  EXPECT_EQ(At<int32_t>(p, 20), 0);
  EXPECT_EQ(At<int32_t>(p, 800), 0);
}

}  // namespace
