// Which elements are painted, in which colour, and in which order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "plat/window.h"
#include "plat/wnd.h"
#include "render_fixture.h"

using namespace qtest;

namespace {

using Pts = std::vector<long>;

// A short line of its own at x = id, of a height, that no other line joins.
QorvElement Tagged(int id, double z, int colour = 7) {
  QorvElement e = ColouredLine(id, 10, id, 20 + id % 7, colour);
  SetF64(e, QE_Z1, z);
  return e;
}

// The ids (start x) of the polylines painted, in order.
std::vector<long> PaintedIds(const Paint& t) {
  std::vector<long> ids;
  for (const auto& a : t.Args("Polyline")) ids.push_back(a[0]);
  return ids;
}

double HeightOf(QorvElemNode* n, QorvDbHandle* h) {
  QorvElement r;
  QorvReadElement(n, 0, &r, h);
  return F64(r, QE_Z1);
}

// The rounds of the height order walked literally: per round the lowest height above the
// current one is found and the elements at the current one leave the input set.
std::vector<QorvElemNode*> LiteralRounds(QorvDbHandle* h, double lo, double hi) {
  QorvMark* input = QorvCreateMark(h);
  for (QorvElemNode* e = QorvReadElement(nullptr, 0, nullptr, h); e; e = QorvReadElement(e, 1, nullptr, h))
    QorvSetMark(e, input);
  std::vector<QorvElemNode*> out;
  double stop = hi + 10.11, cur = lo;
  QorvMark* work = QorvCreateMark(h);
  while (true) {
    QorvAllMarkClear(work);
    double next = stop;
    auto examine = [&](QorvElemNode* n) {
      double z = HeightOf(n, h);
      if (z > cur && z < next) next = z;
      if (z == cur) {
        QorvDelMark(n, input);
        QorvSetMark(n, work);
      }
    };
    for (QorvElemNode* e = QorvGetNextMark(nullptr, input); e; e = QorvGetNextMark(e, input)) {
      QorvElement r;
      QorvReadElement(e, 0, &r, h);
      if (Kind(r) == QORV_GROUP) {
        for (QorvElemNode* m = QorvReadFirstMember(e, nullptr, h); m; m = QorvReadNextMember(m, nullptr, h)) examine(m);
      } else {
        examine(e);
      }
    }
    for (QorvElemNode* e = QorvGetExtNextMark(nullptr, work); e; e = QorvGetExtNextMark(e, work)) out.push_back(e);
    cur = next;
    if (cur > hi) break;
  }
  QorvDestroyMark(work);
  QorvDestroyMark(input);
  return out;
}

TEST(Order, LowestHeightFirstAndEqualHeightsInDrawingOrder) {
  Paint t(400, 200);
  t.Add(Tagged(10, 0));
  t.Add(Tagged(11, 5));
  t.Add(Tagged(12, -2));
  t.Add(Tagged(13, 5));
  t.Draw();
  EXPECT_EQ(t.p.heightMin, -2);
  EXPECT_EQ(t.p.heightMax, 5);
  EXPECT_EQ(PaintedIds(t), (std::vector<long>{12, 10, 11, 13}));
}

// One stable sort gives exactly the elements and the order of the literal rounds, group
// members included.
TEST(Order, SameAsTheLiteralRounds) {
  Paint t(400, 200);
  std::srand(3);
  std::map<QorvElemNode*, long> idOf;
  int id = 1;
  for (int i = 0; i < 60; ++i) {
    double z = (std::rand() % 9) - 3 + ((std::rand() % 4) == 0 ? 0.5 : 0);
    if (i % 10 == 4) {
      QorvElemNode* g = t.Add(OfKind(QORV_GROUP));
      for (int k = 0; k < 3; ++k) {
        double mz = (std::rand() % 9) - 3;
        QorvElemNode* m = t.db.Member(g, Tagged(id, mz));
        idOf[m] = id++;
      }
      continue;
    }
    QorvElemNode* n = t.Add(Tagged(id, z));
    idOf[n] = id++;
  }
  // Heights of either sign of zero (one height), tiny and far apart ones.
  for (double z : {-0.0, 1e-300, 0.0, -1e-300, 2.5e6, -7.25, -0.0, 2.5e6 - 0.5}) {
    QorvElemNode* n = t.Add(Tagged(id, z));
    idOf[n] = id++;
  }
  t.Draw();
  std::vector<long> expect;
  for (QorvElemNode* n : LiteralRounds(&t.db.h, t.p.heightMin, t.p.heightMax)) expect.push_back(idOf[n]);
  EXPECT_EQ(expect.size(), (size_t)(id - 1));
  EXPECT_EQ(PaintedIds(t), expect);
}

// A drawing of more heights than layers give (thousands, some shared, zero of either
// sign): the order is still that of a stable sort by height.
TEST(Order, ManyHeightsInTheOrderOfAStableSort) {
  constexpr int kLines = 6000;
  Paint t(kLines + 100, 200);
  std::srand(11);
  std::vector<std::pair<double, long>> made;
  for (long id = 1; id <= kLines; ++id) {
    double z = (std::rand() % 9000) - 4500 + ((std::rand() % 3) == 0 ? 0.25 : 0);
    if (id % 1000 == 0) z = id % 2000 ? -0.0 : 0.0;
    t.Add(Tagged((int)id, z));
    made.emplace_back(z, id);
  }
  t.Draw();
  std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<long> expect;
  for (const auto& m : made) expect.push_back(m.second);
  EXPECT_EQ(PaintedIds(t), expect);
}

TEST(Order, ColourZeroOwnColourAndLockedLayers) {
  Paint t(400, 200);
  t.Add(Tagged(10, 0, 0));                 // colour 0: not painted
  QorvElemNode* own = t.Add(Tagged(11, 0, 5));
  auto* raw = reinterpret_cast<uint8_t*>(own);
  raw[210] |= 1;                            // the node's own colour: 257 + 9
  int32_t c = 266;
  std::memcpy(raw + 228, &c, 4);
  QorvElement locked = Tagged(12, 0, 5);
  SetI16(locked, QE_LAYER, 3);
  t.Add(locked);
  QorvDbInfo* info = QorvGetDbInfoPtr(0, &t.db.h);
  info->layers.lock[0] |= 1 << 3;
  t.Draw();
  auto calls = t.Calls("Polyline");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args[0], 11);
  EXPECT_EQ(calls[0].penColor, RGB(9, 18, 246));   // colour 9 of the fixture's table
  EXPECT_EQ(calls[1].args[0], 12);
  EXPECT_EQ(calls[1].penColor, RGB(8, 16, 247));   // the lock colour 8
  EXPECT_EQ(t.p.colourOverride, 0);
  // With the override on, colour 0 shows too, in the override colour.
  t.p.colourOverride = 1, t.p.overrideColour = 4;
  t.Draw();
  calls = t.Calls("Polyline");
  ASSERT_EQ(calls.size(), 3u);
  for (auto& call : calls) EXPECT_EQ(call.penColor, RGB(4, 8, 251));
}

TEST(Order, HiddenPagesAndLayersUnlessForcedByXor) {
  Paint t(400, 200);
  QorvElement hidden = Tagged(10, 0);
  SetI16(hidden, QE_LAYER, 2);
  t.Add(hidden);
  t.Add(Tagged(11, 0));
  QorvGetDbInfoPtr(0, &t.db.h)->layers.show[0] &= ~(1 << 2);
  t.Draw();
  EXPECT_EQ(PaintedIds(t), (std::vector<long>{11}));
  t.p.xorDraw = 1;
  t.Draw();
  EXPECT_EQ(PaintedIds(t), (std::vector<long>{10, 11}));
  EXPECT_EQ(t.Calls("Polyline")[0].rop2, R2_XORPEN);
  EXPECT_EQ(t.p.forceDraw, 0);  // the caller's value comes back
  // The layer filter still applies under XOR drawing.
  t.p.layerFilterOn = 1, t.p.layerFilter = 2;
  t.Draw();
  EXPECT_EQ(PaintedIds(t), (std::vector<long>{10}));
}

class StatusWindow : public CWnd {};

TEST(Order, ProgressTextAndAbort) {
  StatusWindow w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "s", WS_OVERLAPPED, RECT{0, 0, 100, 20}, nullptr, 0));
  Paint t(400, 200);
  for (int i = 0; i < 8; ++i) t.Add(Tagged(10 + i, 0));
  t.p.statusWindow = (uint32_t)(uintptr_t)w.m_hWnd;
  static int asked = 0;
  static int abortAt = 0;
  asked = 0;
  abortAt = 3;
  auto query = +[]() -> int { return ++asked >= abortAt ? 1 : 0; };
  QorvRef q = QorvRefRegister((const void*)query, QORV_REF_CALLER, nullptr);
  t.p.abortQuery = q;
  t.Draw();
  // Asked at 12%, 25% and 37%: the third answer stops the walk after that element.
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(t.p.aborted, 1);
  EXPECT_EQ(PaintedIds(t).size(), 3u);
  char text[64];
  GetWindowText(w.m_hWnd, text, sizeof text);
  EXPECT_STREQ(text, "出力中 37% ");
  // A reused record paints like a fresh one.
  abortAt = 1000;
  t.Draw();
  EXPECT_EQ(t.p.aborted, 0);
  EXPECT_EQ(PaintedIds(t).size(), 8u);
  GetWindowText(w.m_hWnd, text, sizeof text);
  EXPECT_STREQ(text, "出力中 100% ");
  QorvRefRelease(q, nullptr);
  w.DestroyWindow();
}

TEST(Order, TheDrawingHandleAndPageModeFieldsStayAsSet) {
  Paint t(400, 200);
  t.Add(Tagged(10, 0));
  t.p.drawHandle = QorvRefRegister(&t.db.h, QORV_REF_CALLER, nullptr);
  t.p.viewPageMode = 1;
  QorvRef before = t.p.drawHandle;
  t.Draw();
  EXPECT_EQ(t.p.drawHandle, before);
  EXPECT_EQ(t.p.viewPageMode, 1u);
  EXPECT_EQ(PaintedIds(t), (std::vector<long>{10}));
  QorvRefRelease(before, nullptr);
}

TEST(Order, DrawModesOneThreeFourAndFive) {
  Paint t(400, 200);
  QorvElemNode* a = t.Add(Tagged(10, 0));
  QorvElemNode* b = t.Add(Tagged(11, 3));
  t.Add(Tagged(12, 1));
  t.p.drawMode = 1;
  t.p.drawElement = QorvRefOf(b, &t.db.h);
  t.Draw();
  EXPECT_EQ(PaintedIds(t), (std::vector<long>{11}));
  QorvRef nodes[2] = {QorvRefOf(b, &t.db.h), QorvRefOf(a, &t.db.h)};
  QorvRef arr = QorvRefRegister(nodes, QORV_REF_CALLER, nullptr);
  t.p.drawMode = 4, t.p.drawElements = arr, t.p.drawCount = 2;
  t.Draw();
  EXPECT_EQ(PaintedIds(t), (std::vector<long>{10, 11}));  // by height
  QorvElement recs[2] = {Tagged(20, 9), Tagged(21, -9)};
  QorvRef rr = QorvRefRegister(recs, QORV_REF_CALLER, nullptr);
  t.p.drawMode = 3, t.p.drawRecords = rr, t.p.drawCount = 2;
  t.Draw();
  EXPECT_EQ(PaintedIds(t), (std::vector<long>{20, 21}));  // in the given order
  t.p.drawMode = 5;
  t.Draw();
  EXPECT_TRUE(PaintedIds(t).empty());
  QorvRefRelease(arr, nullptr);
  QorvRefRelease(rr, nullptr);
}

}  // namespace
