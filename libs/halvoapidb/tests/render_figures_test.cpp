// Figure instances: the definition's members placed by the instance's insertion point,
// scale and rotation, in the instance's colour, line type and width where it sets them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "render_fixture.h"

using namespace qtest;

namespace {

using Pts = std::vector<long>;

// A definition with its base point and an instance of it.
struct Figure {
  QorvElemNode* def = nullptr;
  Figure(Db& db, double bx, double by) {
    QorvElement d = OfKind(QORV_FIGDEF);
    SetF64(d, 11, bx);
    SetF64(d, 19, by);
    def = QorvCreateFgroupHead(&d, &db.h);
  }
  static QorvElement Instance(double x, double y, double scale, double angle, int colour = -1, int layer = 0) {
    QorvElement r = OfKind(QORV_FIGREF);
    SetF64(r, QE_FIG_SCALE, scale);
    SetF64(r, QE_FIG_ANGLE, angle);
    SetF64(r, QE_FIG_X, x);
    SetF64(r, QE_FIG_Y, y);
    SetI16(r, QE_COLOR, (int16_t)colour);
    SetI16(r, QE_LAYER, (int16_t)layer);
    r.b[QE_LTYPE] = 255, r.b[QE_WIDTH] = 255;
    return r;
  }
};

TEST(Figures, MembersPlacedByScaleRotationAndInsertionPoint) {
  Paint t;
  Figure f(t.db, 10, 20);
  ASSERT_NE(t.db.Member(f.def, ColouredLine(10, 20, 11, 20, 7)), nullptr);
  ASSERT_NE(t.db.Member(f.def, [] { QorvElement c = Circle(12, 20, 3); SetI16(c, QE_COLOR, 7); return c; }()), nullptr);
  QorvElement inst = Figure::Instance(50, 60, 2, M_PI / 2);
  ASSERT_NE(QorvAppendFgroup(f.def, &inst, &t.db.h), nullptr);
  t.Draw();
  auto lines = t.Args("Polyline");
  ASSERT_FALSE(lines.empty());
  // (50, 60)-(50, 62): two units straight up.
  EXPECT_TRUE(lines[0] == (Pts{50, 140, 50, 138}) || lines[0] == (Pts{50, 138, 50, 140})) << lines[0][1];
  // The circle's centre two units right of the base point lands four units up; radius 6.
  bool circleSeen = false;
  for (const auto& l : lines)
    for (size_t i = 0; i + 1 < l.size(); i += 2) {
      double d = std::hypot(l[i] - 50.0, l[i + 1] - 136.0);
      if (l.size() > 4) {
        circleSeen = true;
        EXPECT_NEAR(d, 6.0, 1.01);
      }
    }
  EXPECT_TRUE(circleSeen);
}

TEST(Figures, InstanceColourOverridesMembersUnlessItIsFFFF) {
  struct Case {
    int instanceColour;
    int drawOverride;  // 0 off, else the override colour
    int expect[2];     // the colour indices of the two members
  } cases[] = {{-1, 0, {7, 9}}, {4, 0, {4, 4}}, {4, 12, {12, 12}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instanceColour);
    Paint t;
    Figure f(t.db, 0, 0);
    t.db.Member(f.def, ColouredLine(0, 0, 10, 0, 7));
    t.db.Member(f.def, ColouredLine(0, 5, 10, 5, 9));
    QorvElement inst = Figure::Instance(20, 20, 1, 0, c.instanceColour);
    QorvAppendFgroup(f.def, &inst, &t.db.h);
    if (c.drawOverride) t.p.colourOverride = 1, t.p.overrideColour = c.drawOverride;
    t.Draw();
    auto calls = t.Calls("Polyline");
    ASSERT_EQ(calls.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      int k = c.expect[i];
      EXPECT_EQ(calls[i].penColor, RGB(k, 2 * k % 256, 255 - k)) << i;
    }
  }
}

// An instance that carries its own colour (the flag bit at 210 of its node, the colour at
// 228) and is a group's member: looking up its definition, which the library keeps beside
// the node's links, leaves the colour as the caller set it, and the colour leaves the
// definition found.
TEST(Figures, AGroupedInstanceKeepsItsOwnColourBesideItsDefinition) {
  Paint t;
  Figure f(t.db, 0, 0);
  t.db.Member(f.def, ColouredLine(0, 0, 10, 0, 7));
  QorvElement inst = Figure::Instance(20, 20, 1, 0);
  QorvElemNode* ref = QorvAppendFgroup(f.def, &inst, &t.db.h);
  ASSERT_NE(ref, nullptr);
  QorvMark* m = QorvCreateMark(&t.db.h);
  QorvSetMark(ref, m);
  ASSERT_NE(QorvMakeGroupExtr(m), nullptr);
  QorvDestroyMark(m);
  auto* raw = reinterpret_cast<uint8_t*>(ref);
  raw[210] |= 1;
  const int32_t own = 257 + 9;
  std::memcpy(raw + 228, &own, 4);
  EXPECT_EQ(QorvGetFgroupHeaderIdx(ref, &t.db.h), f.def);
  int32_t kept;
  std::memcpy(&kept, raw + 228, 4);
  EXPECT_EQ(kept, own);
  t.Draw();
  auto calls = t.Calls("Polyline");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].penColor, RGB(9, 18, 246));
  // The colour written again after the look-up leaves the definition found.
  std::memcpy(raw + 228, &own, 4);
  EXPECT_EQ(QorvGetFgroupHeaderIdx(ref, &t.db.h), f.def);
}

TEST(Figures, LayerFilterAndHiddenMembers) {
  Paint t;
  Figure f(t.db, 0, 0);
  t.db.Member(f.def, ColouredLine(0, 0, 10, 0, 7));                                   // layer 0
  QorvElement on3 = ColouredLine(0, 5, 10, 5, 7);
  SetI16(on3, QE_LAYER, 3);
  t.db.Member(f.def, on3);
  QorvElement a = Figure::Instance(20, 20, 1, 0, -1, 3), b = Figure::Instance(20, 50, 1, 0, -1, 0);
  QorvAppendFgroup(f.def, &a, &t.db.h);
  QorvAppendFgroup(f.def, &b, &t.db.h);
  QorvDbInfo* info = QorvGetDbInfoPtr(0, &t.db.h);
  info->layers.show[0] |= 1 | 8;
  t.p.layerFilterOn = 1, t.p.layerFilter = 3;
  t.Draw();
  // The instance on layer 3 draws both members; the other only its member on layer 3.
  EXPECT_EQ(t.Args("Polyline"), (std::vector<Pts>{{20, 180, 30, 180}, {20, 175, 30, 175}, {20, 145, 30, 145}}));
  t.p.layerFilterOn = 0;
  info->layers.show[0] &= ~8;  // layer 3 hidden: the instance on it and the member on it
  t.Draw();
  EXPECT_EQ(t.Args("Polyline"), (std::vector<Pts>{{20, 150, 30, 150}}));
}

}  // namespace
