// Viewports: the model shown again through a rectangle of the sheet at the viewport's
// scale and rotation, clipped to it; paper-space elements not repeated; the clip window
// back after it; the second pass of colour override 2.
#include <gtest/gtest.h>

#include <cmath>

#include "render_fixture.h"

using namespace qtest;

namespace {

using Pts = std::vector<long>;

QorvElement Viewport(double x1, double y1, double x2, double y2, double s, double theta, double X, double Y) {
  QorvElement v = ColouredLine(x1, y1, x2, y2, 3);
  SetKind(v, 60);
  v.b[QE_PAGEMODE] = 1;
  SetF64(v, 81, s);
  SetF64(v, 89, s);
  SetF64(v, 97, theta);
  SetF64(v, 105, X);
  SetF64(v, 113, Y);
  return v;
}

QorvElement Paper(QorvElement e) {
  e.b[QE_PAGEMODE] = 1;
  return e;
}

TEST(Viewports, ModelShownAtTheViewportsScaleAroundItsCentre) {
  Paint t;
  t.p.viewFlag = 1;
  t.Add(Viewport(0, 0, 40, 60, 0.5, 0, 100, 100));
  t.Add(ColouredLine(120, 80, 100, 80, 7));         // model space
  t.Add(Paper(ColouredLine(150, 150, 190, 150, 7)));  // paper space: once, outside
  t.Draw();
  auto lines = t.Args("Polyline");
  // The frame, the model line at (30, 20)-(20, 20), the paper line.
  std::vector<Pts> frame, model, paper;
  for (const auto& l : lines) {
    if (l == Pts{30, 180, 20, 180} || l == Pts{20, 180, 30, 180}) model.push_back(l);
    else if (l.size() == 4 && l[1] == 50 && l[3] == 50) paper.push_back(l);
    else frame.push_back(l);
  }
  EXPECT_EQ(model.size(), 1u);
  EXPECT_EQ(paper.size(), 1u);
  ASSERT_FALSE(frame.empty());
  Pts side(frame[0].begin(), frame[0].begin() + 4);
  EXPECT_TRUE(side == (Pts{0, 200, 0, 140}) || side == (Pts{0, 140, 0, 200}));
  // The contents were clipped to the rectangle, and the clip cleared afterwards.
  auto clips = t.Args("SelectClipRgn");
  ASSERT_GE(clips.size(), 2u);
  EXPECT_EQ(clips[0], (Pts{0, 140, 40, 200}));
  EXPECT_TRUE(clips[1].empty());
}

TEST(Viewports, ARotationTurnsLinesAndArcAngles) {
  Paint t;
  t.p.viewFlag = 1;
  t.Add(Viewport(0, 0, 40, 60, 1, M_PI / 2, 100, 100));
  t.Add(ColouredLine(100, 100, 110, 100, 7));  // along x in the model
  QorvElement arc = Arc(100, 100, 5, 0, M_PI / 2);
  SetI16(arc, QE_COLOR, 7);
  t.Add(arc);
  t.Draw();
  auto lines = t.Args("Polyline");
  bool lineSeen = false, arcSeen = false;
  for (const auto& l : lines) {
    if (l == Pts{20, 170, 20, 160} || l == Pts{20, 160, 20, 170}) lineSeen = true;  // along y on the sheet
    if (l.size() >= 8 && l[0] != 0 && l[1] != 200) {
      arcSeen = true;
      // From the centre's top (angle pi/2) round to its left (pi).
      EXPECT_NEAR(l.front(), 20, 1);
      EXPECT_NEAR(l[1], 165, 1);
      EXPECT_NEAR(l[l.size() - 2], 15, 1);
      EXPECT_NEAR(l.back(), 170, 1);
    }
  }
  EXPECT_TRUE(lineSeen);
  EXPECT_TRUE(arcSeen);
}

TEST(Viewports, TheClipWindowReturnsAfterAViewport) {
  Paint t;
  t.p.viewFlag = 1;
  t.p.clipOn = 1;
  t.p.clipX1 = 5, t.p.clipY1 = 5, t.p.clipX2 = 195, t.p.clipY2 = 195;
  t.Add(Viewport(0, 0, 40, 60, 1, 0, 20, 30));
  QorvElement later = Paper(ColouredLine(0, 100, 200, 100, 7));
  SetF64(later, QE_Z1, 5);  // above the viewport
  t.Add(later);
  t.Draw();
  auto clips = t.Args("SelectClipRgn");
  // The clip window, the viewport's rectangle within it, none, the clip window again and
  // none at the end of the draw.
  ASSERT_EQ(clips.size(), 5u);
  EXPECT_EQ(clips[0], (Pts{5, 5, 195, 195}));
  EXPECT_EQ(clips[1], (Pts{5, 140, 40, 195}));
  EXPECT_EQ(clips[3], clips[0]);
  auto lines = t.Args("Polyline");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), (Pts{0, 100, 200, 100}));
}

TEST(Viewports, OverrideTwoShowsTheMarkedElementsInsideEachViewport) {
  Paint t;
  t.p.viewFlag = 1;
  t.Add(Viewport(0, 0, 100, 100, 1, 0, 50, 50));
  QorvElemNode* a = t.Add(ColouredLine(10, 10, 20, 10, 7));
  QorvElemNode* b = t.Add(ColouredLine(10, 30, 20, 30, 7));
  t.Add(ColouredLine(10, 50, 20, 50, 7));
  QorvMark* set = QorvCreateMark(&t.db.h);
  QorvSetMark(a, set);
  QorvSetMark(b, set);
  QorvRef setRef = QorvRefRegister(set, QORV_REF_CALLER, nullptr);
  t.p.drawMode = 2;
  t.p.drawMarkSet = setRef;
  t.p.colourOverride = 2;
  t.p.overrideColour = 9;
  t.Draw();
  int inside = 0;
  for (const auto& c : t.Calls("Polyline"))
    if (c.args.size() == 4 && c.args[0] == 10 && c.args[2] == 20) {
      ++inside;
      EXPECT_EQ(c.penColor, RGB(9, 18, 246));
    }
  EXPECT_EQ(inside, 2);
  QorvRefRelease(setRef, nullptr);
  QorvDestroyMark(set);
}

}  // namespace
