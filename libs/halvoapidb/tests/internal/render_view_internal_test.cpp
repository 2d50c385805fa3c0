// The display test of an element's page, layer and page mode, and the viewport transform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "model/library.h"
#include "render/render.h"

using namespace qorv;

namespace {

TEST(RenderView, DisplayTestOfPagesLayersAndPageModes) {
  QorvDbHandle h{};
  ASSERT_EQ(QorvCreateDB(&h), 1);
  auto paperPage = std::make_unique<QorvPageRec>();
  // Mode 1 ties page 1 to view 1. The other page keeps the mode 0 that make_unique zeroes in, and
  // so shows in view 0.
  paperPage->mode = 1;
  auto modelPage = std::make_unique<QorvPageRec>();
  std::memset(paperPage->info.layers.show, 0xFF, sizeof paperPage->info.layers.show);
  std::memset(modelPage->info.layers.show, 0xFF, sizeof modelPage->info.layers.show);
  ASSERT_EQ(QorvAddPage(1, paperPage.get(), &h), 1);
  ASSERT_EQ(QorvAddPage(2, modelPage.get(), &h), 1);
  // Bit n of the first word shows page n. The OR keeps the bit of page 0, which the first case
  // needs, and page 3 stays off.
  h.pageShow[0] |= 1u << 1 | 1u << 2;
  // Hides layer 5 on page 0 alone, as each page has its own layer bits.
  QorvGetDbInfoPtr(0, &h)->layers.show[0] &= ~(1 << 5);
  struct Case {
    uint32_t page;
    uint16_t layer;
    // On page 0 the element's own page mode has to equal this view.
    uint8_t pageMode;
    int view;
    int shown;
  } cases[] = {
      {0, 0, 0, 0, 1},    {0, 0, 1, 0, 0},     {0, 0, 1, 1, 1},    {0, 0, 0, 1, 0},
      {0, 5, 0, 0, 0},    {0, 1024, 0, 0, 1},  // layer hidden; 1024 and above always pass
      {1, 0, 0, 1, 1},    {1, 0, 0, 0, 0},     // page 1 is a paper page
      {2, 0, 0, 0, 1},    {2, 0, 0, 1, 0},     {2, 0, 1, 0, 0},    // page mode 1 off page 0: never
      {3, 0, 0, 0, 0},    {600, 0, 0, 0, 0},   // not shown, not a page
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QorvChkDspElement(c.page, c.layer, c.pageMode, c.view, &h), c.shown)
        << c.page << " " << c.layer << " " << (int)c.pageMode << " " << c.view;
  }
  // The same arguments gave 1 in the first case, so the 0 comes from page 0's cleared bit.
  h.pageShow[0] &= ~1u;
  EXPECT_EQ(Hv_QorvChkDspElement(0, 0, 0, 0, &h), 0);
  QorvDeleteDB(&h);
}

TEST(RenderView, ViewportTransform) {
  double t[10];
  auto fill = [&](double s, double theta, double X, double Y, double cx, double cy) {
    double c = std::cos(theta), sn = std::sin(theta);
    // Slots 6 and 7 hold the world point (X, Y) turned by -theta, and 8 and 9 the point it lands
    // on.
    double v[10] = {s, c, -sn, sn, c, 0, X * c + Y * sn, Y * c - X * sn, cx, cy};
    std::copy(v, v + 10, t);
  };
  fill(0.5, 0, 100, 100, 20, 30);
  double x = 120, y = 80;
  render::ViewportTransformPoint(t, &x, &y);
  // (120 - 100) * 0.5 + 20 = 30, and (80 - 100) * 0.5 + 30 = 20.
  EXPECT_DOUBLE_EQ(x, 30);
  EXPECT_DOUBLE_EQ(y, 20);
  EXPECT_DOUBLE_EQ(render::ViewportRotation(t), 0);
}

}  // namespace
