// A sheet with every kind of the painters at once: a filled region with a hole, texts in
// the Japanese faces, a figure placed twice and a viewport showing the model again. Saved as
// a PNG for a look when SHEET_PNG names a file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "render_fixture.h"

using namespace qtest;

namespace {

TEST(Sheet, EveryPainterOnOneSheet) {
  Paint t(400, 300);
  SetColour(&t.db.h, 0, 255, 255, 255);
  SetColour(&t.db.h, 2, 200, 40, 40);
  SetColour(&t.db.h, 3, 30, 30, 30);
  SetColour(&t.db.h, 4, 40, 90, 200);
  t.p.backgroundColour = RGB(255, 255, 255);
  t.p.viewFlag = 1;
  QorvDbInfo* info = QorvGetDbInfoPtr(0, &t.db.h);
  info->scale = 1;

  auto paper = [](QorvElement e) {
    e.b[QE_PAGEMODE] = 1;
    return e;
  };
  // A region with a hole.
  QorvElement g = OfKind(QORV_GROUP);
  SetI16(g, 2, 100);
  SetI16(g, QE_COLOR, 4);
  g.b[QE_PAGEMODE] = 1;
  QorvElemNode* head = t.Add(g);
  t.db.Member(head, paper(Circle(80, 220, 50)));
  QorvElement hole = paper(Circle(80, 220, 20));
  SetI16(hole, 2, 104);
  t.db.Member(head, hole);
  // Texts.
  QorvRef r1 = QorvRefRegister("配管工事 ＭＳ 明朝", QORV_REF_CALLER, nullptr);
  QorvRef r2 = QorvRefRegister("A\x01" "B 傾き", QORV_REF_CALLER, nullptr);
  QorvElement t1 = paper(Text(160, 280, 18, r1));
  SetI16(t1, QE_COLOR, 3);
  std::memcpy(t1.b + QE_TEXT_FONT, "ＭＳ 明朝", std::strlen("ＭＳ 明朝"));
  t.Add(t1);
  QorvElement t2 = paper(Text(170, 230, 16, r2));
  SetI16(t2, QE_COLOR, 2);
  SetF64(t2, QE_TEXT_ANGLE, 0.3);
  std::memcpy(t2.b + QE_TEXT_FONT, "ＭＳ ゴシック", std::strlen("ＭＳ ゴシック"));
  t.Add(t2);
  // A figure: a small cross, placed twice, turned and scaled.
  QorvElement d = OfKind(QORV_FIGDEF);
  QorvElemNode* def = QorvCreateFgroupHead(&d, &t.db.h);
  t.db.Member(def, paper(ColouredLine(-5, 0, 5, 0, 3)));
  t.db.Member(def, paper(ColouredLine(0, -5, 0, 5, 3)));
  for (int k = 0; k < 2; ++k) {
    QorvElement inst = OfKind(QORV_FIGREF);
    SetF64(inst, QE_FIG_SCALE, 1 + k);
    SetF64(inst, QE_FIG_ANGLE, k * M_PI / 4);
    SetF64(inst, QE_FIG_X, 40 + 40 * k);
    SetF64(inst, QE_FIG_Y, 120);
    SetI16(inst, QE_COLOR, -1);
    inst.b[QE_LTYPE] = 255, inst.b[QE_WIDTH] = 255;
    inst.b[QE_PAGEMODE] = 1;
    QorvAppendFgroup(def, &inst, &t.db.h);
  }
  // The model and a viewport onto it.
  t.Add(ColouredLine(1000, 1000, 1100, 1050, 2));
  QorvElement c = Circle(1050, 1020, 20);
  SetI16(c, QE_COLOR, 4);
  t.Add(c);
  QorvElement v = ColouredLine(200, 20, 390, 140, 3);
  SetKind(v, 60);
  v.b[QE_PAGEMODE] = 1;
  SetF64(v, 81, 1.5), SetF64(v, 89, 1.5), SetF64(v, 97, 0.2), SetF64(v, 105, 1050), SetF64(v, 113, 1025);
  t.Add(v);
  t.Draw();
  if (const char* out = std::getenv("SHEET_PNG")) plat::SaveDCImagePng(t.dc, out);
  EXPECT_EQ(GetPixel(t.dc, 80, 80 + 40), RGB(40, 90, 200));   // the ring
  EXPECT_EQ(GetPixel(t.dc, 80, 80), RGB(255, 255, 255));       // its hole
  EXPECT_EQ(t.Calls("PolyPolygon").size(), 1u);
  EXPECT_GE(t.Calls("TextOut").size(), 10u);
  EXPECT_EQ(GetPixel(t.dc, 40, 180), RGB(30, 30, 30));  // the first cross's centre
  QorvRefRelease(r1, nullptr);
  QorvRefRelease(r2, nullptr);
}

}  // namespace
