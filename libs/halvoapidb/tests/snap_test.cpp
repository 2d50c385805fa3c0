// The snapping point searches: end points, middle points, centres, intersections and
// nearest points, in order of the element walk, with the click point when nothing is near.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "halvoapidb/qorvsearch.h"
#include "qorv_fixture.h"

namespace {
using namespace qtest;

constexpr double kPi = 3.14159265358979323846;

QorvPoint Click(double x, double y, double z = 7.5) {
  QorvPoint p{};
  p.x = x, p.y = y;
  QorvSetPointZ(p, z);
  return p;
}

QorvElement LineZ(double x1, double y1, double z1, double x2, double y2, double z2) {
  QorvElement e = Line(x1, y1, x2, y2);
  SetF64(e, QE_Z1, z1), SetF64(e, QE_Z2, z2);
  return e;
}

struct SnapDb : Db {
  std::unique_ptr<QorvDrawParam> view{new QorvDrawParam{}};
  QorvRef ref = 0;
  SnapDb() {
    view->size = sizeof(QorvDrawParam);
    ref = QorvRefRegister(&h, QORV_REF_CALLER, nullptr);
    view->drawHandle = ref;
    QorvSearchFilter f{};
    f.resultMask = 3, f.kindMask = ~0u, f.lineTypeMask = ~0u, f.colourSwitch = 0x00FFFFFF;
    QorvDbSetSerch(&f);
    QorvSerchSetGrpFind(0);
    QvSetLockLaySearchMode(0);
    QorvSetPageDetFlag(0);
  }
  ~SnapDb() { QorvRefRelease(ref, nullptr); }
};

void ExpectAt(const QorvPoint& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(QorvPointZ(p), z, 1e-9);
}

TEST(Snap, EndPointsInWalkOrder) {
  SnapDb db;
  db.Add(LineZ(0, 0, 1, 0.5, 0, 2));
  QorvPoint c = Click(0.25, 0), r;
  EXPECT_EQ(QorvSerchPoint(&c, &r, 1, 0, nullptr, db.view.get(), nullptr), 1);
  ExpectAt(r, 0, 0, 1);  // p1 before p2, with its own z
  c = Click(0.6, 0);
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.2, 0, nullptr, db.view.get(), nullptr), 1);
  ExpectAt(r, 0.5, 0, 2);

  // With a mark only the marked elements are visited; a mark of another drawing visits none.
  QorvElemNode* second = db.Add(LineZ(0.1, 0.1, 5, 1, 9, 0));
  QorvMark* m = QorvCreateMark(&db.h);
  QorvSetMark(second, m);
  c = Click(0.25, 0);
  EXPECT_EQ(QorvSerchPoint(&c, &r, 1, 0, nullptr, db.view.get(), m), 1);
  ExpectAt(r, 0.1, 0.1, 5);
  SnapDb other;
  EXPECT_EQ(QorvSerchPoint(&c, &r, 1, 0, nullptr, other.view.get(), m), 0);
  QorvDestroyMark(m);

  // A circle's centre comes before its quadrant points; those carry the click's z.
  SnapDb cdb;
  QorvElement circle = Circle(10, 10, 0.5);
  SetF64(circle, QE_Z1, 3);
  cdb.Add(circle);
  c = Click(10.3, 10);
  EXPECT_EQ(Hv_QorvSerchPoint(&c, &r, 1, 0, nullptr, cdb.view.get(), nullptr), 1);
  ExpectAt(r, 10, 10, 3);
  c = Click(10.6, 10);
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.2, 0, nullptr, cdb.view.get(), nullptr), 1);
  ExpectAt(r, 10.5, 10, 7.5);

  // An arc from 0 to pi/2 offers no (cx - r, cy); its circle would.
  SnapDb adb;
  adb.Add(Arc(0, 0, 5, 0, kPi / 2));
  c = Click(-5, 0.1);
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.5, 0, nullptr, adb.view.get(), nullptr), 0);
  ExpectAt(r, -5, 0.1, 7.5);  // nothing: the click itself
  adb.Add(Circle(0, 0, 5));
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.5, 0, nullptr, adb.view.get(), nullptr), 1);
  ExpectAt(r, -5, 0, 7.5);
  c = Click(0.1, 4.9);  // the quadrant point comes before the arc's end point
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.5, 0, nullptr, adb.view.get(), nullptr), 1);
  ExpectAt(r, 0, 5, 7.5);
  SnapDb edb;
  QorvElement arc = Arc(0, 0, 5, 0.5, 1.0);
  SetF64(arc, QE_Z1, 2);
  edb.Add(arc);
  c = Click(5 * std::cos(1.0) + 0.1, 5 * std::sin(1.0));
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.5, 0, nullptr, edb.view.get(), nullptr), 1);
  ExpectAt(r, 5 * std::cos(1.0), 5 * std::sin(1.0), 2);
}

TEST(Snap, MiddlePointsAsTheSwitchSays) {
  SnapDb db;
  db.Add(Line(0, 0, 10, 0));
  QorvPoint c = Click(1, 0.1), r;
  EXPECT_EQ(QorvSerchPoint2(&c, &r, 0.5, db.view.get(), 1, nullptr), 0);
  ExpectAt(r, 1, 0.1, 7.5);
  EXPECT_EQ(Hv_QorvSerchPoint2(&c, &r, 0.5, db.view.get(), 0, nullptr), 1);
  ExpectAt(r, 5, 0, 7.5);
  c = Click(5.1, 0.1);
  EXPECT_EQ(QorvSerchPoint2(&c, &r, 0.5, db.view.get(), 1, nullptr), 1);
  ExpectAt(r, 5, 0, 7.5);
  // An arc's middle angle, direction 1 taking the other way round.
  SnapDb adb;
  QorvElement arc = Arc(0, 0, 2, 0, kPi / 2);
  adb.Add(arc);
  c = Click(std::sqrt(2.0), std::sqrt(2.0));
  EXPECT_EQ(QorvSerchPoint2(&c, &r, 0.1, adb.view.get(), 1, nullptr), 1);
  ExpectAt(r, std::sqrt(2.0), std::sqrt(2.0), 7.5);
  SnapDb bdb;
  SetI16(arc, QE_DIR, 1);
  bdb.Add(arc);
  c = Click(-std::sqrt(2.0), -std::sqrt(2.0));
  EXPECT_EQ(QorvSerchPoint2(&c, &r, 0.1, bdb.view.get(), 1, nullptr), 1);
  ExpectAt(r, -std::sqrt(2.0), -std::sqrt(2.0), 7.5);
}

TEST(Snap, CentresAndNearestPoints) {
  SnapDb db;
  db.Add(Line(0, 0, 10, 0));
  QorvElement circle = Circle(20, 0, 2);
  SetF64(circle, QE_Z1, 4);
  db.Add(circle);
  QorvPoint c = Click(21.9, 0.2), r;
  EXPECT_EQ(QorvSerchPoint2_2(&c, &r, 0.5, db.view.get(), 0), 1);
  ExpectAt(r, 20, 0, 4);
  c = Click(5, 0.3);
  EXPECT_EQ(QorvSerchPoint2_2(&c, &r, 0.5, db.view.get(), 0), 0);
  EXPECT_EQ(QorvSerchPoint4(&c, &r, 0.5, db.view.get(), nullptr), 1);
  ExpectAt(r, 5, 0, 7.5);
  c = Click(20, 2.3);
  EXPECT_EQ(QorvSerchPoint4(&c, &r, 0.5, db.view.get(), nullptr), 1);
  ExpectAt(r, 20, 2, 7.5);
}

QorvElement Ellipse(double cx, double cy, double ax, double ay, double ratio, double z) {
  QorvElement e = OfKind(QORV_ELLIPSE);
  SetF64(e, QE_X1, cx), SetF64(e, QE_Y1, cy), SetF64(e, QE_Z1, z);
  SetF64(e, QE_X2, ax), SetF64(e, QE_Y2, ay), SetF64(e, QE_ELL_RATIO, ratio);
  return e;
}

TEST(Snap, EllipsesAndEllipticArcs) {
  SnapDb db;
  db.Add(Ellipse(0, 0, 4, 0, 0.5, 3));  // half axes 4 and 2
  QorvPoint c = Click(0.1, 2.1), r;
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.5, 0, nullptr, db.view.get(), nullptr), 1);
  ExpectAt(r, 0, 2, 7.5);
  c = Click(3.9, 0.1);
  EXPECT_EQ(QorvSerchPoint2_2(&c, &r, 0.5, db.view.get(), 0), 1);
  ExpectAt(r, 0, 0, 3);
  c = Click(0.05, 2.3);
  EXPECT_EQ(QorvSerchPoint4(&c, &r, 0.5, db.view.get(), nullptr), 1);
  EXPECT_NEAR(r.x * r.x / 16 + r.y * r.y / 4, 1, 1e-9);  // on the ellipse, towards the click
  EXPECT_NEAR(r.y / r.x, 2.3 / 0.05, 1e-6);

  // An elliptic arc's end points lie in the directions of its angles from the centre.
  SnapDb adb;
  QorvElement arc = Ellipse(0, 0, 4, 0, 0.5, 1);
  SetKind(arc, QORV_ELLARC);
  SetF64(arc, QE_ELL_START, kPi / 4), SetF64(arc, QE_ELL_END, kPi);
  adb.Add(arc);
  double t = std::atan2(4.0, 2.0);
  c = Click(4 * std::cos(t) + 0.1, 2 * std::sin(t));
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.5, 0, nullptr, adb.view.get(), nullptr), 1);
  ExpectAt(r, 4 * std::cos(t), 2 * std::sin(t), 1);
  EXPECT_NEAR(r.x, r.y, 1e-9);
}

TEST(Snap, IntersectionsNearestFirstAndEqualKeepsTheFirst) {
  SnapDb db;
  db.Add(Line(-5, 0, 5, 0));
  db.Add(Line(1, -5, 1, 5));
  db.Add(Line(-1, -5, -1, 5));
  QorvPoint c = Click(0, 0), r;
  EXPECT_EQ(QorvSerchPoint3(&c, &r, 1.5, db.view.get(), nullptr), 1);
  ExpectAt(r, 1, 0, 7.5);
  c = Click(-0.9, 0.1);
  EXPECT_EQ(Hv_QorvSerchPoint3(&c, &r, 1.5, db.view.get(), nullptr), 1);
  ExpectAt(r, -1, 0, 7.5);
  uint32_t bits = db.h.markBits;
  c = Click(30, 30);
  EXPECT_EQ(QorvSerchPoint3(&c, &r, 1, db.view.get(), nullptr), 0);
  ExpectAt(r, 30, 30, 7.5);
  EXPECT_EQ(db.h.markBits, bits);

  // Two arcs whose circles meet at (4, 3), outside both sweeps, in a given mark: found
  // from a click whose square misses it but which lies within d times root 2.
  SnapDb adb;
  QorvElemNode* a1 = adb.Add(Arc(0, 0, 5, 0, 0.5));
  QorvElemNode* a2 = adb.Add(Arc(8, 0, 5, kPi - 0.5, kPi));
  QorvMark* m = QorvCreateMark(&adb.h);
  QorvSetMark(a1, m);
  QorvSetMark(a2, m);
  c = Click(4.4, 3.1);
  EXPECT_EQ(QorvSerchPoint3(&c, &r, 0.35, adb.view.get(), m), 1);
  ExpectAt(r, 4, 3, 7.5);
  c = Click(4.5, 3.1);  // 0.5 and 0.1 away: beyond 0.35 root 2
  EXPECT_EQ(QorvSerchPoint3(&c, &r, 0.35, adb.view.get(), m), 0);
  EXPECT_EQ(QorvGetMarkNum(m), 2);  // a given mark is left as it was
  QorvDestroyMark(m);
}

TEST(Snap, GroupsFiguresAndTexts) {
  SnapDb db;
  QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
  db.Member(g, Line(0, 0, 1, 0));
  QorvPoint c = Click(1.1, 0), r;
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.5, 0, nullptr, db.view.get(), nullptr), 1);
  ExpectAt(r, 1, 0, 0);

  // A figure reference snaps its definition's members, placed: base (1, 1), turned a
  // quarter, doubled, at (10, 10): the member line (1, 1)-(2, 1) runs (10, 10)-(10, 12).
  QorvElement def = OfKind(QORV_FIGDEF);
  SetF64(def, 11, 1), SetF64(def, 19, 1);
  QorvElemNode* d = QorvCreateFgroupHead(&def, &db.h);
  ASSERT_NE(d, nullptr);
  ASSERT_NE(db.Member(d, Line(1, 1, 2, 1)), nullptr);
  QorvElement ref = OfKind(QORV_FIGREF);
  SetF64(ref, QE_FIG_SCALE, 2), SetF64(ref, QE_FIG_ANGLE, kPi / 2), SetF64(ref, QE_FIG_X, 10),
      SetF64(ref, QE_FIG_Y, 10);
  SetI16(ref, QE_COLOR, -1);
  ref.b[QE_LTYPE] = 255;
  ASSERT_NE(QorvAppendFgroup(d, &ref, &db.h), nullptr);
  c = Click(10.1, 11.9);
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.5, 0, nullptr, db.view.get(), nullptr), 1);
  ExpectAt(r, 10, 12, 0);
  c = Click(10.1, 11.1);
  EXPECT_EQ(QorvSerchPoint2(&c, &r, 0.5, db.view.get(), 1, nullptr), 1);
  ExpectAt(r, 10, 11, 7.5);

  // A text: its frame corners first, then its centre.
  SnapDb tdb;
  static const char kText[] = "ABCD";
  QorvRef text = QorvRefRegister(kText, QORV_REF_CALLER, nullptr);
  QorvElemNode* t = tdb.Add(Text(100, 100, 4, text));
  ASSERT_NE(t, nullptr);
  QorvRect box{};
  QorvCalcElemRect(&box, t, &tdb.h);
  ASSERT_GT(box.x2, box.x1);
  c = Click(box.x2 + 0.1, box.y1 + 0.1);
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.5, 0, nullptr, tdb.view.get(), nullptr), 1);
  ExpectAt(r, box.x2, box.y1, 0);
  c = Click((box.x1 + box.x2) / 2 + 0.1, (box.y1 + box.y2) / 2);
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.5, 0, nullptr, tdb.view.get(), nullptr), 1);
  ExpectAt(r, (box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2, 0);
  QorvRefRelease(text, nullptr);
}

TEST(Snap, SecondDrawingIgnoresItsHiddenLayers) {
  SnapDb db, second;
  db.Add(Line(50, 50, 60, 60));
  second.Add(Line(0, 0, 1, 0, 0, 3));
  QorvGetDbInfoPtr(0, &second.h)->layers.show[0] &= ~(1u << 3);
  QorvGetDbInfoPtr(0, &second.h)->layers.search[0] &= ~(1u << 3);
  QorvPoint c = Click(0.1, 0.1), r;
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.5, 0, nullptr, db.view.get(), nullptr), 0);
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.5, 0, &second.h, db.view.get(), nullptr), 1);
  ExpectAt(r, 0, 0, 0);
  // In the view's own drawing the hidden layer is not searched.
  EXPECT_EQ(QorvSerchPoint(&c, &r, 0.5, 0, nullptr, second.view.get(), nullptr), 0);
  // The page-detection flag is back as it was after every search.
  QorvSetPageDetFlag(0);
  QorvSerchPoint4(&c, &r, 0.5, second.view.get(), nullptr);
  EXPECT_EQ(QorvGetPageDetFlag(), 0);
  // A view that names no drawing: the click and 0.
  QorvDrawParam none{};
  EXPECT_EQ(QorvSerchPoint2_2(&c, &r, 0.5, &none, 0), 0);
  ExpectAt(r, 0.1, 0.1, 7.5);
}

}  // namespace
