// Views painted with the view index give the same drawing calls, in the same order, as
// views that visit every element, and window selections and point snaps take the same
// elements: over a
// drawing of many elements, after every kind of change of its elements, and with two
// drawings open.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "../render_fixture.h"
#include "halvoapidb/qorvsearch.h"
#include "model/store.h"
#include "model/viewindex.h"
#include "render/render.h"
#include "render/viewindex.h"

namespace {

using namespace qtest;
using qorv::render::QE_TERM1;
using qorv::render::QE_TERM2;
using qorv::render::QE_TSIZE1;
using qorv::render::QE_TSIZE2;


// A drawing of n elements over 0..1000 x 0..1000: solid, dashed and wide lines, lines with
// terminators (among them filled dots and unbounded ends), points with marks of several
// sizes, circles, arcs, ellipses (some tiny), and groups of lines, on eight heights.
void Fill(QorvDbHandle* h, int n, uint32_t seed) {
  QorvDbInfo* info = QorvGetDbInfoPtr(0, h);
  info->styles[2].count = 2, info->styles[2].dash[0] = 3, info->styles[2].dash[1] = 1.5;
  info->styles[3].count = 4, info->styles[3].dash[0] = 6, info->styles[3].dash[1] = 1.5;
  info->styles[3].dash[2] = 1, info->styles[3].dash[3] = 1.5;
  for (int w = 0; w < 16; ++w) info->penWidth[w] = 0.1 * w;
  Rand r{seed};
  for (int i = 0; i < n; ++i) {
    const double x = r.Next(0, 1000), y = r.Next(0, 1000);
    QorvElement e{};
    switch (r.Int(9)) {
      case 0:
      case 1: {
        e = ColouredLine(x, y, x + r.Next(-40, 40), y + r.Next(-40, 40), 1 + r.Int(15), r.Int(4), r.Int(4));
        break;
      }
      case 2: {  // terminators of every kind, with sizes
        e = ColouredLine(x, y, x + r.Next(-30, 30), y + r.Next(-30, 30), 1 + r.Int(15), 0, r.Int(3));
        e.b[QE_TERM1] = (uint8_t)r.Int(16), e.b[QE_TERM2] = (uint8_t)r.Int(14);
        SetF64(e, QE_TSIZE1, r.Next(0, 3)), SetF64(e, QE_TSIZE2, r.Next(0, 3));
        break;
      }
      case 3: {
        e = OfKind(QORV_POINT);
        SetI16(e, QE_COLOR, (int16_t)(1 + r.Int(15)));
        SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y);
        e.b[57] = (uint8_t)r.Int(7);
        SetF64(e, 66, r.Int(3) == 0 ? r.Next(0.5, 6) : 0);
        break;
      }
      case 4:
        e = Circle(x, y, r.Next(0.5, 25));
        break;
      case 5:
        e = Arc(x, y, r.Next(1, 25), r.Next(0, 3), r.Next(3, 6));
        if (r.Int(4) == 0) e.b[QE_TERM1] = 4, e.b[QE_TERM2] = 5;
        break;
      case 6: {
        e = OfKind(r.Int(2) ? QORV_ELLIPSE : QORV_ELLARC);
        const double a = r.Int(5) == 0 ? r.Next(0.001, 0.3) : r.Next(2, 30);
        SetF64(e, QE_X1, x), SetF64(e, QE_Y1, y), SetF64(e, QE_X2, x + a), SetF64(e, QE_Y2, y + r.Next(-3, 3));
        SetF64(e, QE_ELL_RATIO, 0.5), SetF64(e, QE_ELL_START, r.Next(0, 3)), SetF64(e, QE_ELL_END, r.Next(3, 6));
        break;
      }
      case 7: {  // a group of three lines
        QorvElement recs[3];
        for (QorvElement& m : recs) {
          m = ColouredLine(x, y, x + r.Next(-20, 20), y + r.Next(-20, 20), 1 + r.Int(15), r.Int(3));
          SetF64(m, QE_Z1, r.Int(8));
        }
        QorvElemNode* nodes[3];
        QorvAppendElementEx3(3, recs, nodes, h);
        continue;
      }
      default:
        e = ColouredLine(x, y, x + r.Next(-5, 5), y + r.Next(-5, 5), 1 + r.Int(15), 0, 0);
        break;
    }
    if (qorv_rec::I16(e, QE_COLOR) == 0) SetI16(e, QE_COLOR, (int16_t)(1 + r.Int(15)));
    if (r.Int(3) == 0) e.b[QE_WIDTH] = (uint8_t)r.Int(8);
    SetF64(e, QE_Z1, r.Int(8));
    QorvAppendElement(&e, h);
  }
}

struct View {
  double left, bottom, width;  // world window; the device is 400 x 300
};

// The drawing calls of a view, one line each (handles left out: they differ from draw to
// draw), the painted count, and the element count and height range the draw was prepared
// with.
std::string Painted(Paint& t, const View& v, bool index) {
  qorv::render::SetViewIndexOn(index);
  const double scale = 400 / v.width;
  t.p.scale = scale;
  t.p.dotsPerMm = scale;
  t.p.widthMode = 0;
  t.p.offsetX = -v.left, t.p.offsetY = -v.bottom;
  t.p.originX = 0, t.p.originY = 300;
  t.p.viewTopLeft[0] = v.left, t.p.viewTopLeft[1] = v.bottom + 300 / scale;
  t.p.viewBottomRight[0] = v.left + v.width, t.p.viewBottomRight[1] = v.bottom;
  t.Draw();
  qorv::render::SetViewIndexOn(true);
  std::string out;
  for (const plat::GdiCall& c : plat::RecordedCalls(t.dc)) {
    out += c.name;
    const bool handles = c.name.find("Object") != std::string::npos || c.name.find("Rgn") != std::string::npos;
    if (!handles)
      for (long a : c.args) out += " " + std::to_string(a);
    out += " pen " + std::to_string(c.penStyle) + "/" + std::to_string(c.penWidth) + "/" + std::to_string(c.penColor);
    out += " brush " + std::to_string(c.brushStyle) + "/" + std::to_string(c.brushColor) + "\n";
  }
  char prepared[96];
  std::snprintf(prepared, sizeof prepared, "elements %d heights %a %a\n", t.p.elementCount, t.p.heightMin,
                t.p.heightMax);
  return out + "painted " + std::to_string(t.p.paintedCount) + "\n" + prepared;
}

// The elements a window selects (inside, crossing or both; members of groups on their own
// or not), as their places in the list and in groups.
std::string Selected(QorvDbHandle* h, QorvRect w, uint32_t resultMask, int groups, bool index) {
  qorv::render::SetViewIndexOn(index);
  QorvSearchFilter f{};
  f.resultMask = resultMask;
  f.kindMask = 0xFFFFFFFFu;
  f.lineTypeMask = 0xFFFFFFFFu;
  f.colourSwitch = 0x00FFFFFFu;
  QorvDbSetSerch(&f);
  QorvSerchSetGrpFind(groups);
  QorvMark* m = QorvGetWakuElement(&w, h, nullptr);
  qorv::render::SetViewIndexOn(true);
  std::string out;
  for (QorvElemNode* n = m ? QorvGetExtNextMark(nullptr, m) : nullptr; n; n = QorvGetExtNextMark(n, m)) {
    QorvElement rec;
    QorvReadElement(n, 0, &rec, h);
    out += std::to_string(Kind(rec)) + " " + std::to_string(F64(rec, QE_X1)) + "\n";
  }
  if (m) QorvDestroyMark(m);
  QorvSerchSetGrpFind(0);
  return out;
}

void ExpectSameSelections(QorvDbHandle* h, const char* when) {
  const QorvRect windows[] = {{100, 200, 200, 100}, {-50, 1050, 1050, -50}, {400, 410, 460, 395},
                              {3000, 3100, 3100, 3000}, {499.5, 500.5, 500.5, 499.5}};
  int taken = 0;
  for (const QorvRect& w : windows)
    for (uint32_t mask : {1u, 2u, 3u})
      for (int groups : {0, 1}) {
        const std::string with = Selected(h, w, mask, groups, true), without = Selected(h, w, mask, groups, false);
        EXPECT_EQ(with, without) << when << ": window " << w.x1 << ", " << w.y1 << " mask " << mask;
        taken += !with.empty();
      }
  EXPECT_GE(taken, 12) << when;
}

// Point snaps of every kind at a click, as the places and coordinates they give.
std::string Snapped(QorvDbHandle* h, double x, double y, double d, bool index) {
  qorv::render::SetViewIndexOn(index);
  QorvDrawParam view{};
  view.size = sizeof view;
  view.drawHandle = QorvRefRegister(h, QORV_REF_CALLER, nullptr);
  QorvSearchFilter f{};
  f.resultMask = 3, f.kindMask = 0xFFFFFFFFu, f.lineTypeMask = 0xFFFFFFFFu, f.colourSwitch = 0x00FFFFFFu;
  QorvDbSetSerch(&f);
  QorvPoint click{}, got{};
  click.x = x, click.y = y;
  std::string out;
  auto note = [&](int hit) {
    out += std::to_string(hit) + " " + std::to_string(got.x) + " " + std::to_string(got.y) + "\n";
  };
  note(QorvSerchPoint(&click, &got, d, 0, nullptr, &view, nullptr));
  note(QorvSerchPoint2(&click, &got, d, &view, 0, nullptr));
  note(QorvSerchPoint2(&click, &got, d, &view, 1, nullptr));
  note(QorvSerchPoint2_2(&click, &got, d, &view, 0));
  note(QorvSerchPoint3(&click, &got, d, &view, nullptr));
  note(QorvSerchPoint4(&click, &got, d, &view, nullptr));
  QorvRefRelease(view.drawHandle, nullptr);
  qorv::render::SetViewIndexOn(true);
  return out;
}

void ExpectSameSnaps(QorvDbHandle* h, const char* when) {
  Rand r{99};
  int hits = 0;
  for (int i = 0; i < 60; ++i) {
    const double x = r.Next(-20, 1020), y = r.Next(-20, 1020), d = r.Next(0.5, 12);
    const std::string with = Snapped(h, x, y, d, true), without = Snapped(h, x, y, d, false);
    EXPECT_EQ(with, without) << when << ": click " << x << ", " << y << " within " << d;
    hits += with.find("1 ") != std::string::npos;
  }
  EXPECT_GE(hits, 20) << when;
}

const View kViews[] = {
    {0, 0, 1000},     // the whole drawing
    {100, 100, 100},  // 1 %
    {450, 700, 40},   // close up: dashes, wide pens and marks grow
    {-60, -40, 80},   // over a corner of the drawing
    {990, 500, 60},   // over an edge
    {3000, 3000, 50}, // beyond the drawing
    {300, 300, 8},    // very close
};

void ExpectSameViews(Paint& t, const char* when) {
  int shown = 0;
  for (const View& v : kViews) {
    const std::string with = Painted(t, v, true), without = Painted(t, v, false);
    EXPECT_EQ(with, without) << when << ": view at " << v.left << ", " << v.bottom << " of width " << v.width;
    shown += with.size() > 40;
  }
  EXPECT_GE(shown, 5) << when;  // the views draw something
}

TEST(ViewIndex, ViewsPaintAsViewsOfEveryElement) {
  Paint t(400, 300);
  Fill(&t.db.h, 4000, 7);
  ExpectSameViews(t, "as made");
  ExpectSameSelections(&t.db.h, "as made");
  ExpectSameSnaps(&t.db.h, "as made");
}

TEST(ViewIndex, ViewsFollowEveryChangeOfTheElements) {
  Paint t(400, 300);
  QorvDbHandle* h = &t.db.h;
  Fill(h, 1500, 11);
  ExpectSameViews(t, "as made");

  // A line from far away moved into the 1 % view, another out of it.
  QorvElement rec;
  QorvElemNode* far = QorvAppendElement(&(rec = ColouredLine(5000, 5000, 5010, 5010, 3)), h);
  ExpectSameViews(t, "appended far away");
  QorvChangeElement(far, &(rec = ColouredLine(120, 120, 160, 150, 3, 2)), h);
  ExpectSameViews(t, "moved into a view");
  ExpectSameSelections(h, "moved into a view");
  QorvElemNode* first = QorvReadElement(nullptr, 0, &rec, h);
  SetF64(rec, QE_X1, 7000), SetF64(rec, QE_X2, 7000);
  QorvChangeElement(first, &rec, h);
  ExpectSameViews(t, "moved out");
  // Heights below 0, of -0 and not a number, on a plain element and on a text.
  QorvElemNode* third = QorvReadElement(nullptr, 3, &rec, h);
  for (double z : {-2.5, -0.0, std::nan(""), 0.0}) {
    SetF64(rec, QE_Z1, z);
    QorvChangeElement(third, &rec, h);
    ExpectSameViews(t, "height changed");
  }
  rec = Text(150, 150, 3, 0);
  SetI16(rec, QE_COLOR, 2);
  SetF64(rec, QE_TEXT_Y + 8, -7);
  QorvAppendElement(&rec, h);
  ExpectSameViews(t, "text below 0 appended");

  // Inserted after the first element, deleted, changed back by the undo swap, unlinked and
  // linked again at the front.
  QorvElemNode* inserted = QorvInsertElement(first, &(rec = ColouredLine(110, 130, 190, 130, 5)), h);
  ExpectSameViews(t, "inserted");
  QorvElemNode* second = QorvReadElement(nullptr, 5, &rec, h);
  QorvDeleteElement(second, h);
  ExpectSameViews(t, "deleted");
  QorvUndoChgElement(first, far);
  ExpectSameViews(t, "records swapped");
  QorvUndoDelElement(inserted, h);
  ExpectSameViews(t, "unlinked");
  QorvUndoAddElement(inserted, h, 0, nullptr);
  ExpectSameViews(t, "linked at the front");

  // A group made of marked elements, a member added to a group, and everything gone.
  QorvMark* m = QorvCreateMark(h);
  int k = 0;
  for (QorvElemNode* n = QorvReadElement(nullptr, 0, nullptr, h); n; n = QorvReadElement(n, 1, nullptr, h))
    if (k++ % 7 == 0) QorvSetMark(n, m);
  QorvElemNode* group = QorvMakeGroupExtr(m);
  QorvDestroyMark(m);
  ExpectSameViews(t, "grouped");
  ExpectSameSelections(h, "grouped");
  ExpectSameSnaps(h, "grouped");
  QorvAppendMemberElement(&(rec = ColouredLine(100, 100, 200, 200, 9)), group, h);
  ExpectSameViews(t, "member added");
  QorvAllDeleteElement(h);
  ExpectSameViews(t, "all deleted");
  Fill(h, 800, 12);
  ExpectSameViews(t, "filled again");
}

// A view that takes in the whole drawing visits every element: it makes no index, and the
// draws after it take what their preparation needs from the walk of the first while the
// drawing stays as it is. The first view of a part makes the index.
TEST(ViewIndex, ViewsOfTheWholeDrawingMakeNoIndex) {
  Paint t(400, 300);
  QorvDbHandle* h = &t.db.h;
  Fill(h, 3000, 41);
  auto made = [&] {
    const qorv::ViewIndex* ix = qorv::StoreOf(h)->viewIndex.get();
    return ix && (ix->valid || ix->list.capacity() > 0 || ix->items.capacity() > 0);
  };
  const View whole = kViews[0];
  const std::string first = Painted(t, whole, true);
  EXPECT_FALSE(made());
  EXPECT_EQ(Painted(t, whole, true), first);
  EXPECT_EQ(Painted(t, whole, false), first);
  EXPECT_FALSE(made());
  // An element added beyond the drawing at a new height: the count, the heights and the
  // box have changed. A view of the new box still needs no index.
  QorvElement far = ColouredLine(2500, 1900, 2600, 2000, 5);
  SetF64(far, QE_Z1, 77);
  QorvElemNode* added = QorvAppendElement(&far, h);
  const View wider{-100, -100, 3000};
  const std::string after = Painted(t, wider, true);
  EXPECT_NE(after.substr(after.rfind("elements")), first.substr(first.rfind("elements")));
  EXPECT_EQ(after, Painted(t, wider, false));
  // Moved and lowered, it narrows the box and the heights again.
  QorvElement moved = ColouredLine(2000, 1500, 2100, 1600, 5);
  SetF64(moved, QE_Z1, -3);
  QorvChangeElement(added, &moved, h);
  const std::string changed = Painted(t, wider, true);
  EXPECT_NE(changed, after);
  EXPECT_EQ(changed, Painted(t, wider, false));
  EXPECT_FALSE(made());
  // One more beyond the other side: that view now shows a part of the drawing.
  QorvElement opposite = ColouredLine(-2500, -1900, -2600, -2000, 5);
  QorvAppendElement(&opposite, h);
  EXPECT_EQ(Painted(t, wider, true), Painted(t, wider, false));
  EXPECT_TRUE(made());
}

TEST(ViewIndex, AppendsChangesAndDeletesKeepTheIndex) {
  Paint t(400, 300);
  QorvDbHandle* h = &t.db.h;
  Fill(h, 1500, 31);
  ExpectSameViews(t, "as made");
  const qorv::ViewIndex* ix = qorv::StoreOf(h)->viewIndex.get();
  ASSERT_NE(ix, nullptr);
  const size_t grid = ix->cellItems.size();
  // Elements appended, moved, turned into others (with a filled dot at an end: visited by
  // every view; back to a plain line) and deleted, in a random order.
  Rand r{5};
  std::vector<QorvElemNode*> nodes;
  for (QorvElemNode* n = QorvReadElement(nullptr, 0, nullptr, h); n; n = QorvReadElement(n, 1, nullptr, h))
    nodes.push_back(n);
  for (int step = 1; step <= 240; ++step) {
    QorvElement rec = ColouredLine(r.Next(0, 1000), r.Next(0, 1000), r.Next(0, 1000), r.Next(0, 1000), 1 + r.Int(15),
                                   r.Int(4), r.Int(3));
    SetF64(rec, QE_Z1, r.Int(8));
    const int what = r.Int(4);
    const size_t at = (size_t)r.Int((int)nodes.size());
    if (what == 0) {
      nodes.push_back(QorvAppendElement(&rec, h));
    } else if (what == 1) {
      if (r.Int(3) == 0) rec.b[QE_TERM2] = 2;
      QorvChangeElement(nodes[at], &rec, h);
    } else if (what == 2) {
      QorvElement c = Circle(r.Next(0, 1000), r.Next(0, 1000), r.Next(1, 30));
      SetI16(c, QE_COLOR, 4);
      QorvChangeElement(nodes[at], &c, h);
    } else if (QorvDeleteElement(nodes[at], h)) {
      nodes.erase(nodes.begin() + (long)at);
    }
    if (step % 40 == 0) ExpectSameViews(t, ("after " + std::to_string(step) + " changes").c_str());
  }
  ExpectSameSelections(h, "after the changes");
  ExpectSameSnaps(h, "after the changes");
  // The grid was kept: the changes went beside it.
  EXPECT_EQ(qorv::StoreOf(h)->viewIndex.get(), ix);
  EXPECT_EQ(ix->cellItems.size(), grid);
  EXPECT_FALSE(ix->loose.empty());
}

TEST(ViewIndex, TwoDrawingsKeepTheirOwnIndex) {
  Paint a(400, 300), b(400, 300);
  Fill(&a.db.h, 1200, 21);
  Fill(&b.db.h, 1200, 22);
  const View v = kViews[1];
  const std::string a0 = Painted(a, v, false), b0 = Painted(b, v, false);
  ASSERT_NE(a0, b0);
  EXPECT_EQ(Painted(a, v, true), a0);
  EXPECT_EQ(Painted(b, v, true), b0);
  // A change of one drawing leaves the other's views as they were.
  QorvElement rec = ColouredLine(100, 100, 200, 200, 4);
  QorvAppendElement(&rec, &a.db.h);
  EXPECT_EQ(Painted(b, v, true), b0);
  const std::string a1 = Painted(a, v, true);
  EXPECT_NE(a1, a0);
  EXPECT_EQ(a1, Painted(a, v, false));
  EXPECT_EQ(Painted(b, v, true), b0);
}

}  // namespace
