// Window selection and the point picks on small drawings: page sets and view page modes,
// layers, colours and line types, locked layers, groups taken whole or member by member.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "halvoapidb/qorvsearch.h"
#include "qorv_fixture.h"

namespace {
using namespace qtest;

QorvElement Colour(QorvElement e, int colour, int lineType = 0) {
  SetI16(e, QE_COLOR, (int16_t)colour);
  e.b[QE_LTYPE] = (uint8_t)lineType;
  return e;
}

QorvElement Point(double x, double y, int colour = 1) {
  QorvElement e = OfKind(QORV_POINT);
  SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y);
  return Colour(e, colour);
}

QorvElement Box(uint16_t kind, double x1, double y1, double x2, double y2) {
  QorvElement e = OfKind(kind);
  SetF64(e, QE_X1, x1), SetF64(e, QE_Y1, y1), SetF64(e, QE_X2, x2), SetF64(e, QE_Y2, y2);
  return e;
}

QorvSearchFilter TakeAll() {
  QorvSearchFilter f{};
  f.resultMask = WindowInside | WindowCrossing;
  f.kindMask = 0xFFFFFFFFu;
  f.lineTypeMask = 0xFFFFFFFFu;
  f.colourSwitch = 0x00FFFFFFu;
  return f;
}

// A drawing with a view record that names it, and the search settings put back to rest.
struct SearchDb : Db {
  std::unique_ptr<QorvDrawParam> view{new QorvDrawParam{}};
  QorvRef ref = 0;
  SearchDb() {
    view->size = sizeof(QorvDrawParam);
    ref = QorvRefRegister(&h, QORV_REF_CALLER, nullptr);
    view->drawHandle = ref;
    QorvSearchFilter f = TakeAll();
    QorvDbSetSerch(&f);
    QorvSerchSetGrpFind(0);
    QorvSerchSetGrpFind(2);
    QvSetLockLaySearchMode(0);
    QorvSetPageDetFlag(0);
  }
  ~SearchDb() { QorvRefRelease(ref, nullptr); }
  QorvLayerInfo& Layers() { return QorvGetDbInfoPtr(0, &h)->layers; }
  // The nodes a selection took, in list order (nullptr mark: none).
  std::vector<QorvElemNode*> Taken(QorvMark* m) {
    std::vector<QorvElemNode*> out;
    if (!m) return out;
    for (QorvElemNode* e = QorvGetExtNextMark(nullptr, m); e; e = QorvGetExtNextMark(e, m)) out.push_back(e);
    QorvDestroyMark(m);
    return out;
  }
  std::vector<QorvElemNode*> Window(double x1, double y1, double x2, double y2) {
    QorvRect r{x1, y1, x2, y2};
    return Taken(QorvGetWakuElement(&r, &h, view.get()));
  }
};

using Nodes = std::vector<QorvElemNode*>;

TEST(Search, FilterRecordIsSixtyBytesAndCopiedWhole) {
  QorvSearchFilter f{};
  f.resultMask = 2, f.kindMask = 0x4001, f.lineTypeMask = 5, f.colourSwitch = 1, f.colourSet[7] = 0x80000000u;
  QorvDbSetSerch(&f);
  QorvSearchFilter back;
  std::memset(&back, 0xAB, sizeof back);
  QorvDbGetSerch(&back);
  EXPECT_EQ(std::memcmp(&f, &back, 60), 0);
  EXPECT_EQ(sizeof(QorvSearchFilter), 60u);
}

TEST(Search, WindowTakesInsideAndCrossingAsTheMaskSays) {
  SearchDb db;
  QorvElemNode* in = db.Add(Line(1, 1, 2, 2));
  QorvElemNode* across = db.Add(Line(5, 5, 20, 5));
  db.Add(Line(30, 30, 40, 40));
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{in, across}));
  QorvSearchFilter f = TakeAll();
  f.resultMask = WindowInside;
  QorvDbSetSerch(&f);
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{in}));
  f.resultMask = WindowCrossing;
  QorvDbSetSerch(&f);
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{across}));

  // A reversed rectangle selects the same and comes back normalised.
  f.resultMask = 3;
  QorvDbSetSerch(&f);
  QorvRect r{10, 0, 0, 10};
  EXPECT_EQ(db.Taken(QorvGetWakuElement(&r, &db.h, db.view.get())), (Nodes{in, across}));
  EXPECT_EQ(r.x1, 0);
  EXPECT_EQ(r.y1, 10);
  EXPECT_EQ(r.x2, 10);
  EXPECT_EQ(r.y2, 0);

  // Nothing found, or a result mask of 0: none, and no mark bit stays taken.
  uint32_t bits = db.h.markBits;
  QorvRect empty{100, 110, 110, 100};
  EXPECT_EQ(QorvGetWakuElement(&empty, &db.h, db.view.get()), nullptr);
  f.resultMask = 0;
  QorvDbSetSerch(&f);
  EXPECT_EQ(QorvGetWakuElement(&r, &db.h, db.view.get()), nullptr);
  EXPECT_EQ(db.h.markBits, bits);
  EXPECT_EQ(QorvGetWakuElement(&r, nullptr, db.view.get()), nullptr);
}

TEST(Search, NoRectangleTakesEveryElementWithItsKindBit) {
  SearchDb db;
  Nodes all;
  all.push_back(db.Add(Line(1, 1, 2, 2)));
  all.push_back(db.Add(Box(QORV_PICTURE, 500, 500, 600, 600)));
  QorvElement cp = Box(QORV_CPICTURE, 900, 900, 0, 0);  // no drawing scale needed: no geometry
  all.push_back(db.Add(cp));
  all.push_back(db.Add(Box(60, -50, -50, -40, -40)));
  QorvElemNode* circle = db.Add(Circle(1000, 1000, 1));
  all.push_back(circle);
  EXPECT_EQ(db.Taken(QorvGetWakuElement(nullptr, &db.h, db.view.get())), all);
  QorvSearchFilter f = TakeAll();
  f.kindMask &= ~0x4u;  // no circles
  QorvDbSetSerch(&f);
  all.pop_back();
  EXPECT_EQ(db.Taken(QorvGetWakuElement(nullptr, &db.h, db.view.get())), all);
  // The state of a selection without a rectangle ends with it.
  f.kindMask = 0xFFFFFFFFu;
  QorvDbSetSerch(&f);
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{all[0]}));
}

TEST(Search, PageSetsAndViewPageModes) {
  SearchDb db;
  QorvElement onDrawing = Line(1, 1, 2, 2);
  QorvElement pageModeOne = onDrawing;
  pageModeOne.b[QE_PAGEMODE] = 1;
  QorvElemNode* a = db.Add(onDrawing);
  QorvElemNode* b = db.Add(pageModeOne);
  std::unique_ptr<QorvPageRec> page(NewPage(0, 1, 0, 0, 0, 0, 0));
  std::memset(page->info.layers.show, 0xFF, sizeof page->info.layers.show);
  std::memset(page->info.layers.search, 0xFF, sizeof page->info.layers.search);
  ASSERT_EQ(QorvAddPage(1, page.get(), &db.h), 1);
  QorvElemNode* c = db.Add(Line(3, 3, 4, 4, 1));
  db.h.pageShow[0] |= 2;
  db.h.pageSearch[0] |= 2;

  db.view->viewPageMode = 0;
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{a, c}));
  db.view->viewPageMode = 1;  // byte 0 refused on the drawing; page 1's flag is 0: refused
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{b}));
  QorvGetPtPage(1, &db.h)->mode = 1;
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{b, c}));
  db.view->viewPageMode = 0;
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{a}));
  QorvGetPtPage(1, &db.h)->mode = 0;

  // Shown but not searchable; the page-detection flag lets the searchable set be.
  db.h.pageSearch[0] &= ~2u;
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{a}));
  QorvSetPageDetFlag(1);
  EXPECT_EQ(QorvGetPageDetFlag(), 1);
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{a, c}));
  QorvSetPageDetFlag(0);
  db.h.pageShow[0] &= ~2u;  // not shown: never searched
  db.h.pageSearch[0] |= 2;
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{a}));

  // Pages of 512 and above lie outside both sets.
  EXPECT_EQ(QorvChkFindElement(512, 0, 0, 0, &db.h), 0);
  EXPECT_EQ(QorvChkDspElement(600, 0, 0, 0, &db.h), 0);
  EXPECT_EQ(QorvChkFindElement(0, 0, 0, 0, &db.h), 1);
  EXPECT_EQ(Hv_QorvChkFindElement(0, 0, 1, 0, &db.h), 0);
}

TEST(Search, PageElementsAreTestedWhereTheyLieInTheDrawing) {
  SearchDb db;
  std::unique_ptr<QorvPageRec> page(NewPage(0, 2, 0, 0, 0, 10, 0));  // doubled, 10 along x
  std::memset(page->info.layers.show, 0xFF, sizeof page->info.layers.show);
  std::memset(page->info.layers.search, 0xFF, sizeof page->info.layers.search);
  ASSERT_EQ(QorvAddPage(1, page.get(), &db.h), 1);
  db.h.pageShow[0] |= 2;
  db.h.pageSearch[0] |= 2;
  QorvSetTransFg(0);
  QorvElemNode* n = db.Add(Line(1, 1, 2, 2, 1));  // (12, 2)-(14, 4) in the drawing
  QorvSetTransFg(1);
  EXPECT_EQ(db.Window(0, 3, 3, 0), Nodes{});
  EXPECT_EQ(db.Window(11, 5, 15, 1), (Nodes{n}));
  // The page's own layer information decides.
  QorvGetPtPage(1, &db.h)->info.layers.search[0] = 0;
  EXPECT_EQ(db.Window(11, 5, 15, 1), Nodes{});
}

TEST(Search, LayersColoursAndLineTypes) {
  SearchDb db;
  QorvElemNode* hidden = db.Add(Colour(Line(1, 1, 2, 2, 0, 5), 1));
  QorvElemNode* high = db.Add(Colour(Line(1, 1, 2, 2, 0, 1030), 1));
  QorvElemNode* c0 = db.Add(Colour(Line(1, 1, 2, 2), 0));
  QorvElemNode* c7 = db.Add(Colour(Line(1, 1, 2, 2), 7));
  QorvElemNode* c256 = db.Add(Colour(Line(1, 1, 2, 2), 256, 3));
  db.Layers().search[0] &= ~(1u << 5);  // layer 5 shown but not searchable
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{high, c0, c7, c256}));
  // The search test reads the layer's search bit alone; 1030 lies beyond the sets.
  db.Layers().search[63] = 0;
  db.Layers().search[0] |= 1u << 5;
  db.Layers().show[0] &= ~(1u << 5);
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{hidden, high, c0, c7, c256}));
  EXPECT_EQ(QorvChkDspElement(0, 5, 0, 0, &db.h), 0);
  EXPECT_EQ(QorvChkFindElement(0, 5, 0, 0, &db.h), 1);

  struct Case {
    uint32_t sw, set0, set7, lt;
    Nodes want;
  } cases[] = {
      {0x1, 0, 0, ~0u, {c0}},                                   // colour 0 only
      {0x00FFFFFE, 0, 0, ~0u, {hidden, high, c7, c256}},        // every colour but 0
      {0x00FFFFFC, 1u << 6, 0, ~0u, {c7}},                      // one switch short: the set
      {0, 0, 1u << 31, ~0u, {c256}},                            // colour 256
      {0x00FFFFFF, 0, 0, 1u << 3, {c256}},                      // line type 3 only
      {0x00FFFFFF, 0, 0, 1u, {hidden, high, c0, c7}},           // line type 0 only
  };
  for (const Case& k : cases) {
    QorvSearchFilter f = TakeAll();
    f.colourSwitch = k.sw, f.colourSet[0] = k.set0, f.colourSet[7] = k.set7, f.lineTypeMask = k.lt;
    QorvDbSetSerch(&f);
    EXPECT_EQ(db.Window(0, 10, 10, 0), k.want) << std::hex << k.sw << " " << k.lt;
  }
}

TEST(Search, LockedLayersKeepWholeGroupsOut) {
  SearchDb db;
  QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
  db.Member(g, Line(1, 1, 2, 2, 0, 0));
  db.Member(g, Line(3, 3, 4, 4, 0, 9));
  QorvElemNode* free = db.Add(Line(5, 5, 6, 6));
  db.Layers().lock[0] |= 1u << 9;
  EXPECT_EQ(QvIsLockLayer(g, &db.h, nullptr), 1);
  EXPECT_EQ(QvIsLockLayer(free, &db.h, nullptr), 0);
  EXPECT_EQ(QvSetLockLaySearchMode(1), 0);
  EXPECT_EQ(QvGetLockLaySearchMode(), 1);
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{free}));
  EXPECT_EQ(QvSetLockLaySearchMode(2), 1);
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{g, free}));
}

TEST(Search, GroupsWholeOrMemberByMember) {
  SearchDb db;
  QorvElemNode* g = db.Add(OfKind(QORV_GROUP));
  QorvElemNode* m1 = db.Member(g, Line(1, 1, 2, 2));
  QorvElemNode* m2 = db.Member(g, Circle(5, 5, 1));
  QorvElement farLine = Line(50, 50, 60, 60);
  farLine.b[QE_LTYPE] = 1;
  db.Member(g, farLine);
  // Whole: one member outside and others inside make the group crossing.
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{g}));
  QorvSearchFilter f = TakeAll();
  f.resultMask = WindowInside;
  QorvDbSetSerch(&f);
  EXPECT_EQ(db.Window(0, 10, 10, 0), Nodes{});
  EXPECT_EQ(db.Window(0, 100, 100, 0), (Nodes{g}));
  // A member the filter does not take does not count: without line type 1 the far line
  // is left out and the group lies inside.
  f.lineTypeMask = 1;
  QorvDbSetSerch(&f);
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{g}));

  // Member by member: members take their own kind bits.
  f = TakeAll();
  f.kindMask = 0x1 | 0x200;
  QorvDbSetSerch(&f);
  QorvSerchSetGrpFind(1);
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{m1}));
  f.kindMask = 0x1 | 0x4;
  QorvDbSetSerch(&f);
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{m1, m2}));
  QorvSerchSetGrpFind(0);
  // Whole groups need their own bit; their members only the filter.
  EXPECT_EQ(db.Window(0, 100, 100, 0), Nodes{});
}

TEST(Search, DrawGroupsByTheirOwnKindBit) {
  SearchDb db;
  QorvElement head = OfKind(QORV_DRAWGROUP);
  QorvElemNode* g = QorvAppendDrawGroup(nullptr, &head, &db.h);
  ASSERT_NE(g, nullptr);
  QorvElement line = Line(1, 1, 2, 2), far = Line(1, 1, 20, 2);
  QorvElemNode* m1 = QorvAppendDrawGroupMember(g, nullptr, &line, &db.h);
  ASSERT_NE(QorvAppendDrawGroupMember(g, m1, &far, &db.h), nullptr);
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{g}));
  QorvSearchFilter f = TakeAll();
  f.resultMask = WindowInside;
  QorvDbSetSerch(&f);
  EXPECT_EQ(db.Window(0, 10, 10, 0), Nodes{});
  EXPECT_EQ(db.Window(0, 30, 30, 0), (Nodes{g}));
  f.kindMask &= ~0x80000u;
  QorvDbSetSerch(&f);
  EXPECT_EQ(db.Window(0, 30, 30, 0), Nodes{});
}

TEST(Search, ColourZeroPointsInGroups) {
  SearchDb db;
  QorvElemNode* g21 = db.Add(OfKind(QORV_GROUP));
  db.Member(g21, Line(1, 1, 2, 2));
  db.Member(g21, Point(50, 50, 0));
  QorvElemNode* g22 = db.Add(OfKind(QORV_GROUP22));
  db.Member(g22, Line(3, 3, 4, 4));
  db.Member(g22, Point(50, 50, 0));
  QorvSearchFilter f = TakeAll();
  f.resultMask = WindowInside;
  QorvDbSetSerch(&f);
  // The far point of colour 0 is left out of 21 and uncounted in 22 while it is missed.
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{g21, g22}));
  QorvSerchSetGrpFind(3);
  EXPECT_EQ(db.Window(0, 10, 10, 0), (Nodes{g22}));
  QorvSerchSetGrpFind(2);
  // Hit, the point counts in 22: still inside there, and 21 leaves it out anyway.
  EXPECT_EQ(db.Window(0, 100, 100, 0), (Nodes{g21, g22}));
  f.resultMask = WindowCrossing;
  QorvDbSetSerch(&f);
  EXPECT_EQ(db.Window(0, 10, 10, 0), Nodes{});
}

TEST(Search, PointPicks) {
  SearchDb db;
  QorvElemNode* a = db.Add(Line(0, 0, 10, 0));
  QorvElemNode* b = db.Add(Line(0, 1, 10, 1));
  db.Add(Line(0, 5, 10, 5));
  QorvPoint p{};
  p.x = 5, p.y = 0.5;
  QorvMark* m = reinterpret_cast<QorvMark*>(1);
  EXPECT_EQ(QorvGetElementMarkByPoint(&p, 0.6, &m, &db.h, db.view.get()), 1);
  EXPECT_EQ(db.Taken(m), (Nodes{a, b}));
  p.y = 3;
  EXPECT_EQ(Hv_QorvGetElementMarkByPoint(&p, 0.6, &m, &db.h, db.view.get()), 0);
  EXPECT_EQ(m, nullptr);

  // Within a source mark: only its elements, and the int out is 0.
  QorvMark* src = QorvCreateMark(&db.h);
  QorvSetMark(b, src);
  p.y = 0.5;
  int out = 7;
  EXPECT_EQ(db.Taken(QorvGetElementMarkByPointWithMark(&p, 0.6, &out, &db.h, 1, src)), (Nodes{b}));
  EXPECT_EQ(out, 0);
  EXPECT_EQ(QorvGetElementMarkByPointWithMark(&p, 0.6, &out, &db.h, 0, src), nullptr);
  p.y = 3;
  uint32_t bits = db.h.markBits;
  EXPECT_EQ(QorvGetElementMarkByPointWithMark(&p, 0.6, &out, &db.h, 1, src), nullptr);
  EXPECT_EQ(db.h.markBits, bits);
  QorvDestroyMark(src);
}

}  // namespace
