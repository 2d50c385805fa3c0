// The canvas without a window: the paper frame of every page kind, the envelope flaps,
// the zoom, the postcard marks and the printable area; the contents the tools create and
// the new table; the arrangement of marked contents; copy and paste; the own-company part.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "canvasedit.h"
#include "canvasgeom.h"
#include "formaterids.h"
#include "tirnel3/testing/installation.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string Str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

EditTarget Target(int orient, int page) {
  EditTarget t;
  t.orientCmd = orient;
  t.pageCmd = page;
  t.docRadio = IDC_DOC_MITSU;
  t.typeRadio = IDC_RADIO_1105;
  return t;
}

class PaperFrameTest : public tirnel3::test::InstallationTest {};

TEST_F(PaperFrameTest, PagesInPortraitLandscapeAndOddSizes) {
  struct Case {
    int orient, page, cx, cy;
    RECT want;  // left, top, right, bottom
  } cases[] = {
      // 784 = 800 - 2 * 8 high, 784 * 1820 / 2570 = 555 wide.
      {ID_ORIENT_TATE, ID_PAGE_KAGAMI, 1000, 800, {222, 8, 777, 792}},
      // The label of "830,360,...": 268 = 800 - 2 * 266 high, 268 * 830 / 360 = 617 wide.
      {ID_ORIENT_TATE, ID_PAGE_ADRESS, 1000, 800, {191, 266, 808, 534}},
      // Postcard: 640 = 800 - 2 * 80, 640 * 1000 / 1480 = 432.
      {ID_ORIENT_TATE, ID_PAGE_HAGAKI, 1000, 800, {284, 80, 716, 720}},
      // Landscape: 588 = 600 - 2 * 6 wide, 588 * 1820 / 2570 = 416 high.
      {ID_ORIENT_YOKO, ID_PAGE_HYOUSHI, 1000, 600, {206, 92, 794, 508}},
      {ID_ORIENT_YOKO, ID_PAGE_MEISAI, 1000, 600, {206, 92, 794, 508}},
      // Small and odd: 99 - 0 high, 99 * 1820 / 2570 = 70 wide; 131 = (333 - 70) / 2.
      {ID_ORIENT_TATE, ID_PAGE_JOUKEN, 333, 99, {131, 0, 201, 99}},
      // 101 high: 101 - 2 = 99; 99 * 1820 / 2570 = 70.
      {ID_ORIENT_TATE, ID_PAGE_KOUMOKU, 71, 101, {0, 1, 70, 100}},
  };
  for (const Case& c : cases) {
    PaperFrame f;
    ASSERT_TRUE(CalcPaperFrame(Target(c.orient, c.page), c.cx, c.cy, &f));
    EXPECT_TRUE(Same(RECT{f.left, f.top, f.right, f.bottom}, c.want))
        << c.page << ": " << Str(RECT{f.left, f.top, f.right, f.bottom});
    EXPECT_EQ(f.flap, 0);
  }
  // The second seal sheet takes 属性2 ("840,420,..."): 268 * 840 / 420 = 536 wide.
  Put(kIni, std::string(kNamesSystem) + "[SYSTEM]\r\n住所ｼｰﾙ=2\r\n");
  PaperFrame f;
  ASSERT_TRUE(CalcPaperFrame(Target(ID_ORIENT_TATE, ID_PAGE_ADRESS), 1000, 800, &f));
  EXPECT_EQ(f.right - f.left, 536);
  // No orientation: the frame stays as it was.
  f = PaperFrame{1, 2, 3, 4, 5, 1};
  EXPECT_FALSE(CalcPaperFrame(Target(-1, ID_PAGE_KAGAMI), 1000, 800, &f));
  EXPECT_EQ(f.left + f.top + f.right + f.bottom, 10);
}

TEST_F(PaperFrameTest, EnvelopesWithAndWithoutAGlueFlapSetting) {
  // Kinds 1..14 in 0.1 mm and their glue-flap defaults.
  struct Env {
    const char* name;
    int w, h, glue;
  } envs[] = {{"長1", 1420, 3320, 260}, {"長2", 1190, 2770, 260}, {"長3", 1200, 2350, 260}, {"長40", 900, 2250, 260},
              {"長4", 900, 2050, 260},  {"角0", 2870, 3820, 380}, {"角1", 2700, 3820, 380}, {"角2", 2400, 3320, 420},
              {"角3", 2160, 2770, 280}, {"角4", 1970, 2670, 330}, {"角5", 1900, 2400, 330}, {"角6", 1620, 2290, 270},
              {"角7", 1420, 2050, 240}, {"角8", 1190, 1970, 260}};
  std::string zeros = "[封筒のりしろ]\r\n";
  for (const Env& e : envs) zeros += std::string(e.name) + "=0\r\n";
  for (int setting = 0; setting < 2; ++setting) {
    Put(kIni, std::string(kNamesSystem) + (setting ? zeros : ""));
    for (int kind = 1; kind <= 14; ++kind) {
      const Env& e = envs[kind - 1];
      for (int orient : {ID_ORIENT_TATE, ID_ORIENT_YOKO}) {
        EditTarget t = Target(orient, ID_PAGE_FUUTOU);
        t.fuutouKind = kind;
        t.fuutouSide = 0;
        PaperFrame f;
        ASSERT_TRUE(CalcPaperFrame(t, 1000, 800, &f));
        const int longSide = 800 - 2 * 80, shortSide = longSide * e.w / e.h;
        const bool tate = orient == ID_ORIENT_TATE;
        EXPECT_EQ(f.right - f.left, tate ? shortSide : longSide) << e.name;
        EXPECT_EQ(f.bottom - f.top, tate ? longSide : shortSide) << e.name;
        if (setting == 0) {
          EXPECT_EQ(f.flap, longSide * e.glue / e.h) << e.name;
          EXPECT_EQ(f.flapSolid, 1) << e.name;
        } else {
          // A tenth of the long side, dotted.
          EXPECT_EQ(f.flap, longSide * (e.h / 10) / e.h) << e.name;
          EXPECT_EQ(f.flapSolid, 0) << e.name;
        }
      }
    }
  }
  // 長3 portrait by hand: 640 * 1200 / 2350 = 326 wide, flap 640 * 260 / 2350 = 70.
  Put(kIni, kNamesSystem);
  EditTarget t = Target(ID_ORIENT_TATE, ID_PAGE_FUUTOU);
  t.fuutouKind = 3;
  PaperFrame f;
  ASSERT_TRUE(CalcPaperFrame(t, 1000, 800, &f));
  EXPECT_EQ(f.right - f.left, 326);
  EXPECT_EQ(f.flap, 70);
}

TEST(CanvasGeometry, ZoomAroundAPointAndBack) {
  CanvasZoom z;
  z.paperLeft = 100;
  z.paperTop = 50;
  EXPECT_EQ(z.X(150), 150);  // zoom 1 changes nothing
  z.zoom = 2;
  // Around the paper's corner: the corner stays, the rest doubles away from it.
  EXPECT_EQ(z.X(100), 100);
  EXPECT_EQ(z.Y(50), 50);
  EXPECT_EQ(z.X(150), 200);
  EXPECT_EQ(z.Y(60), 70);
  EXPECT_EQ(z.BackX(200), 150);
  // Around (40, 30) of the paper: that point stays.
  z.originX = 40;
  z.originY = 30;
  EXPECT_EQ(z.X(140), 140);
  EXPECT_EQ(z.Y(80), 80);
  EXPECT_EQ(z.X(150), 160);
  EXPECT_EQ(z.BackY(100), 90);
  const double r[4] = {80, 90.5, 150.7, 140};  // top, bottom, right, left
  EXPECT_EQ(Str(z.Show(r)), "140,80,161,101");
}

TEST(CanvasGeometry, PostcardMarksPrintableAreaAndFlaps) {
  RECT stamp, codes[7];
  HagakiMarkRects(RECT{0, 0, 1000, 1480}, &stamp, codes);
  EXPECT_EQ(Str(stamp), "85,77,272,300");
  const int lefts[7] = {437, 503, 569, 645, 711, 777, 843};  // the fourth 15 after the third
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Str(codes[i]), Str(RECT{lefts[i], 120, lefts[i] + 61, 205})) << i;
  // A small card: 200 x 296 gives the stamp at (17, 15), 37 x 44.
  HagakiMarkRects(RECT{10, 20, 210, 316}, &stamp, codes);
  EXPECT_EQ(Str(stamp), "27,35,64,79");

  // B5 paper 182 x 257 on the screen, 1820 x 2570 device units, 1700 x 2450 printable at
  // (60, 60): 6 pixels in, 170 x 245.
  const int area[6] = {1820, 2570, 1700, 2450, 60, 60};
  EXPECT_EQ(Str(PrintableAreaRect(RECT{100, 50, 282, 307}, area)), "106,56,276,301");

  POINT p[4];
  const RECT paper{10, 20, 110, 70};
  auto pts = [&] {
    std::string s;
    for (const POINT& q : p) s += std::to_string(q.x) + "," + std::to_string(q.y) + " ";
    return s;
  };
  FlapPoints(paper, 30, false, true, p);
  EXPECT_EQ(pts(), "110,70 140,60 140,30 110,20 ");
  FlapPoints(paper, 30, false, false, p);
  EXPECT_EQ(pts(), "110,70 80,60 80,30 110,20 ");
  FlapPoints(paper, 30, true, true, p);
  EXPECT_EQ(pts(), "10,20 20,-10 100,-10 110,20 ");
  FlapPoints(paper, 30, true, false, p);
  EXPECT_EQ(pts(), "10,20 20,50 100,50 110,20 ");
}

// A model whose paper is the 555 x 784 portrait frame of an 800-pixel window.
std::unique_ptr<LayoutModel> Paper() {
  auto m = std::make_unique<LayoutModel>();
  m->SetPaperFrame(222, 8, 777, 792);
  return m;
}

TEST(CanvasCreation, NewContentsTakeTheirSizesFromThePaperWidth) {
  auto m = Paper();
  struct Case {
    int tool;
    double x, y, width, height;
    int format, option;
  } cases[] = {
      {ID_TOOL_22810, 0, 0, 27.75, 6.94, 4, 0},         // STATIC at the paper's corner
      {ID_TOOL_22812, 0, 0, 27.75, 3.47, 0, 0},         // LINE1: 555 / 160 = 3.46875
      {ID_TOOL_22815, 0, 0, 6.94, 6.94, 0, 0},          // LINE2: 555 / 80 = 6.9375
      {ID_TOOL_22813, 0, 0, 27.75, 6.94, 0, 0},         // RECT
      {ID_TOOL_22818, 0, 0, 27.75, 6.94, 4, 201},       // @KINGAKU1
      {ID_TOOL_22874, 0, 0, 27.75, 6.94, 4, 201},       // @BIKOU
      {ID_TOOL_22855, 0, 0, 27.75, 6.94, 4, 15},        // @ADD1
      {ID_TOOL_22859, 0, 0, 27.75, 6.94, 4, 0},         // @TELFAX
  };
  for (const Case& c : cases) {
    LytContent n;
    MakeNewContent(&n, ToolKey(c.tool), ToolText(c.tool), *m, 222, 8);
    EXPECT_DOUBLE_EQ(n.x, c.x) << c.tool;
    EXPECT_DOUBLE_EQ(n.y, c.y) << c.tool;
    EXPECT_DOUBLE_EQ(n.width, c.width) << c.tool;
    EXPECT_DOUBLE_EQ(n.height, c.height) << c.tool;
    EXPECT_EQ(n.format, c.format) << c.tool;
    EXPECT_EQ(n.option, c.option) << c.tool;
    EXPECT_EQ(n.lineAttr, 1);
    EXPECT_EQ(n.weight, 400);
    EXPECT_EQ(n.fontSize, 100);
    EXPECT_EQ(n.fontName, "ＭＳ 明朝");
  }
  // Outside the paper: below 0 and above 100, rounded to two decimals.
  LytContent n;
  MakeNewContent(&n, "STATIC", "STATIC", *m, 100, 900);
  EXPECT_DOUBLE_EQ(n.x, -21.98);
  EXPECT_DOUBLE_EQ(n.y, 113.78);
  EXPECT_EQ(ToolKey(ID_TOOL_SELECT), nullptr);
  EXPECT_STREQ(ToolText(ID_TOOL_22880), "11御 見 積 書11御 請 求 書11御 納 品 書");
}

TEST(CanvasCreation, NewTableOnAConditionsPageAndOnOthers) {
  LytContent c;
  auto m = Paper();
  MakeNewContent(&c, "@SHEET", "", *m, 300, 300);
  c.colour = 0xFF;  // the pens and fonts follow the content
  LytSheetBlock s;
  MakeNewSheet(&s, c, false);
  EXPECT_EQ(s.rows, 11);
  EXPECT_EQ(s.cols, 8);
  const char* keys[] = {"行番", "名称", "規格", "数量", "単位", "単価", "金額", "備考", " ", " "};
  const int widths[] = {12, 12, 12, 12, 12, 12, 12, 16, 0, 0};
  const int aligns[] = {4, 4, 4, 6, 5, 6, 6, 4};
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(s.key[k], keys[k]) << k;
    EXPECT_EQ(s.caption[k], keys[k]) << k;
    EXPECT_EQ(s.colWidth[k], widths[k]) << k;
  }
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(s.bodyAlign[k], aligns[k]) << k;
    EXPECT_EQ(s.bodyComma[k], k == 3 || k == 5 || k == 6) << k;
    EXPECT_EQ(s.headAlign[k], 5);
    EXPECT_EQ(s.headSize[k], 70);
    EXPECT_EQ(s.bodySize[k], 70);
    EXPECT_EQ(s.headFace[k], "ＭＳ 明朝");
    EXPECT_EQ(s.headColour[k], 0xFF);
  }
  for (int l = 0; l < 17; ++l) {
    EXPECT_EQ(s.lineWidth[l], 1);
    EXPECT_EQ(s.lineStyle[l], l == 7 ? 2 : 0) << l;
    EXPECT_EQ(s.lineColour[l], 0xFF);
  }
  EXPECT_EQ(s.totalText, "小    計");
  EXPECT_EQ(s.tanpNextText, "次    項");
  EXPECT_EQ(s.totalAlign + s.nextAlign + s.tanpTotalAlign + s.tanpNextAlign, 4);
  MakeNewSheet(&s, c, true);
  const char* jouken[] = {"Ｎｏ", "内容１", "内容２", "内容３", "内容４", "内容５", "内容６", "内容７"};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(s.caption[k], jouken[k]) << k;
}

// Four contents with screen rectangles given in pixels (top, bottom, right, left).
std::unique_ptr<LayoutModel> Four() {
  auto m = Paper();
  m->count = 4;
  const double rects[4][4] = {{100, 130, 400, 300}, {200, 220, 350, 250}, {300, 340, 500, 420}, {500, 510, 260, 240}};
  for (int i = 0; i < 4; ++i) {
    m->contents[i].key = "STATIC";
    for (int k = 0; k < 4; ++k) m->screenRect[i][k] = rects[i][k];
    m->ScreenToPercent(i);
    m->PercentToScreen(i);
  }
  return m;
}

// Rounded: the percent round trip may leave a rectangle a hair off whole pixels.
std::string Rects(const LayoutModel& m) {
  std::string s;
  for (int i = 0; i < m.count; ++i) {
    const double* r = m.screenRect[i];
    s += Str(RECT{(int)std::lround(r[SCR_LEFT]), (int)std::lround(r[SCR_TOP]), (int)std::lround(r[SCR_RIGHT]),
                  (int)std::lround(r[SCR_BOTTOM])}) + " ";
  }
  return s;
}

TEST(CanvasArrangement, AlignmentAndSameSizeToTheCurrentContent) {
  struct Case {
    int kind;  // 0..3 alignments, 4..6 same sizes
    const char* want;
  } cases[] = {
      {0, "300,100,400,130 300,200,400,220 320,300,400,340 240,500,260,510 "},  // 右端
      {1, "300,100,400,130 300,200,400,220 300,300,380,340 240,500,260,510 "},  // 左端
      {2, "300,100,400,130 250,100,350,120 420,100,500,140 240,500,260,510 "},  // 上端
      {3, "300,100,400,130 250,110,350,130 420,90,500,130 240,500,260,510 "},   // 下端
      {4, "300,100,400,130 250,200,350,220 420,300,520,340 240,500,260,510 "},  // 幅
      {5, "300,100,400,130 250,200,350,230 420,300,500,330 240,500,260,510 "},  // 高さ
      {6, "300,100,400,130 250,200,350,230 420,300,520,330 240,500,260,510 "},  // 両方
  };
  for (const Case& c : cases) {
    auto m = Four();
    // After a rubber band over 0..2 the lowest-indexed marked content is current.
    m->marked[0] = m->marked[1] = m->marked[2] = 1;
    m->current = 0;
    Changed ch;
    const bool ok = c.kind < 4 ? AlignMarked(*m, (AlignKind)c.kind, &ch)
                               : SameSizeMarked(*m, (SameKind)(c.kind - 4), &ch);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Rects(*m), c.want) << c.kind;
    EXPECT_EQ(ch.index, (std::vector<int>{1, 2})) << c.kind;
    EXPECT_EQ(m->UndoPosition(), 1);
  }
  // Nothing other than the current one: refused after the snapshot; no current: before.
  auto m = Four();
  m->current = 1;
  m->marked[1] = 1;
  EXPECT_FALSE(AlignMarked(*m, ALIGN_LEFT, nullptr));
  EXPECT_EQ(m->UndoPosition(), 1);
  m->current = -1;
  EXPECT_FALSE(SameSizeMarked(*m, SAME_BOTH, nullptr));
  EXPECT_EQ(m->UndoPosition(), 1);
}

TEST(CanvasArrangement, StepsWholeMoveBringToTopAndDelete) {
  auto m = Four();
  // Whole move by nothing: a snapshot and every content marked.
  MoveAll(*m, 0, 0);
  EXPECT_EQ(m->UndoPosition(), 1);
  EXPECT_EQ(m->modified, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m->marked[i], 1);
  const std::string before = Rects(*m);
  EXPECT_EQ(before, "300,100,400,130 250,200,350,220 420,300,500,340 240,500,260,510 ");
  MoveAll(*m, -20, 15);
  EXPECT_EQ(Rects(*m), "315,80,415,110 265,180,365,200 435,280,515,320 255,480,275,490 ");

  // Arrow steps of 5 move the marked and the current contents; one snapshot each.
  m = Four();
  m->marked[2] = 1;
  m->current = 0;
  MoveMarked(*m, 0, -5, nullptr);
  MoveMarked(*m, 5, 0, nullptr);
  EXPECT_EQ(Rects(*m), "295,105,395,135 250,200,350,220 415,305,495,345 240,500,260,510 ");
  EXPECT_EQ(m->UndoPosition(), 2);
  // Nothing to move: no snapshot.
  m->ClearMarks();
  m->current = -1;
  MoveMarked(*m, 5, 0, nullptr);
  EXPECT_EQ(m->UndoPosition(), 2);

  // Shrinking a 10-pixel-high content by 4 three times turns its height negative; the
  // top and left edges stay.
  m = Four();
  m->current = 3;
  for (int n = 0; n < 3; ++n) SizeMarked(*m, -4, 0, nullptr);
  EXPECT_NEAR(m->screenRect[3][SCR_BOTTOM] - m->screenRect[3][SCR_TOP], -2, 1e-9);
  EXPECT_LT(m->contents[3].height, 0);
  SizeMarked(*m, 0, 7, nullptr);
  EXPECT_NEAR(m->screenRect[3][SCR_RIGHT], 267, 1e-9);
  EXPECT_NEAR(m->screenRect[3][SCR_LEFT], 240, 1e-9);

  // Bring to top: the last one current and nothing marked moves nothing (but snapshots).
  m = Four();
  for (int i = 0; i < 4; ++i) m->contents[i].text = std::to_string(i).c_str();
  m->current = 3;
  BringToTop(*m);
  EXPECT_EQ(m->contents[3].text, "3");
  EXPECT_EQ(m->UndoPosition(), 1);
  // The first marked or current one goes last with its rectangle and becomes current.
  m->marked[2] = 1;
  m->current = 1;
  BringToTop(*m);
  EXPECT_EQ(std::string(m->contents[0].text) + m->contents[1].text.c_str() + m->contents[2].text.c_str() +
                m->contents[3].text.c_str(),
            "0231");
  EXPECT_EQ(Rects(*m).substr(Rects(*m).rfind(' ', Rects(*m).size() - 2) + 1), "250,200,350,220 ");
  EXPECT_EQ(m->current, 3);
  EXPECT_EQ(m->marked[1] + m->marked[2], 0);
}

TEST(CanvasArrangement, DeleteRemovesTheMarkedAndTheCurrentContentsChosen) {
  struct Case {
    std::vector<int> marked;
    int current;
    const char* left;
  } cases[] = {
      {{0, 2, 4}, 1, "35"},     // three marked and a fourth current
      {{0, 1, 2}, 3, "45"},     // the current one after the marked ones, not what slides there
      {{}, -1, "012345"},
      {{5}, 5, "01234"},
  };
  for (const Case& c : cases) {
    auto m = Paper();
    m->count = 6;
    for (int i = 0; i < 6; ++i) m->contents[i].text = std::to_string(i).c_str();
    for (int i : c.marked) m->marked[i] = 1;
    m->current = c.current;
    DeleteMarked(*m);
    std::string left;
    for (int i = 0; i < m->count; ++i) left += m->contents[i].text.c_str();
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(m->current, -1);
    EXPECT_EQ(m->UndoPosition(), 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m->marked[i], 0);
  }
}

TEST(CanvasPaste, CopiesKeepTheirShapeOnAnotherPaper) {
  auto m = Paper();
  m->count = 2;
  m->contents[0].key = "STATIC";
  m->contents[0].x = 3;
  m->contents[0].y = 10;
  m->contents[0].width = 10;
  m->contents[0].height = 5;
  m->contents[1].key = "@SHEET";
  m->contents[1].width = 50;
  m->contents[1].height = 20;
  m->sheet.rows = 7;
  m->marked[0] = 1;
  auto buf = std::make_unique<PasteBuffer>();
  EXPECT_EQ(CopyMarked(*m, buf.get()), 1);
  EXPECT_EQ(m->UndoPosition(), 0) << "copy changes nothing";
  // Into the same layout: 5 points up and left, marked, nothing current.
  m->current = 1;
  PasteResult r = PasteInto(*m, buf.get());
  EXPECT_EQ(r.pasted, 1);
  ASSERT_EQ(m->count, 3);
  EXPECT_DOUBLE_EQ(m->contents[2].x, -2);
  EXPECT_DOUBLE_EQ(m->contents[2].y, 5);
  EXPECT_NEAR(m->contents[2].height, 5, 1e-9);
  EXPECT_EQ(m->marked[2], 1);
  EXPECT_EQ(m->marked[0], 0);
  EXPECT_EQ(m->current, -1);
  EXPECT_EQ(buf->count, 0) << "a copy is pasted once";

  // Portrait 555 x 784 to landscape 784 x 555: 10 x 5 percent was 55.5 x 39.2 pixels,
  // so 10 percent of 784 = 78.4 wide keeps 39.2 / 55.5 of it: 784^2 * 5 / 555^2 percent.
  CopyMarked(*m, buf.get());  // the pasted copy, still marked
  auto land = std::make_unique<LayoutModel>();
  land->SetPaperFrame(8, 222, 792, 777);
  PasteInto(*land, buf.get());
  ASSERT_EQ(land->count, 1);
  EXPECT_NEAR(land->contents[0].height, 9.977372, 1e-6);
  EXPECT_NEAR(land->contents[0].x, -7, 1e-9);
  const double* r0 = land->screenRect[0];
  EXPECT_NEAR((r0[SCR_BOTTOM] - r0[SCR_TOP]) / (r0[SCR_RIGHT] - r0[SCR_LEFT]), 39.2 / 55.5, 1e-9);

  // A table is refused where one is; the others come.
  m->ClearMarks();
  m->marked[0] = m->marked[1] = 1;
  EXPECT_EQ(CopyMarked(*m, buf.get()), 2);
  EXPECT_EQ(buf->sheet.rows, 7);
  r = PasteInto(*m, buf.get());
  EXPECT_EQ(r.pasted, 1);
  EXPECT_EQ(r.tablesRefused, 1);
  // Into a layout without a table the table block comes along.
  m->ClearMarks();
  m->marked[1] = 1;
  CopyMarked(*m, buf.get());
  auto other = Paper();
  PasteInto(*other, buf.get());
  EXPECT_EQ(other->sheet.rows, 7);
  EXPECT_EQ(other->contents[0].key, "@SHEET");
}

TEST(CanvasPaste, PastePastTwoHundredStopsAtTheLimit) {
  auto m = Paper();
  m->count = 5;
  for (int i = 0; i < 5; ++i) {
    m->contents[i].key = "RECT";
    m->contents[i].width = 1;
    m->marked[i] = 1;
  }
  auto buf = std::make_unique<PasteBuffer>();
  CopyMarked(*m, buf.get());
  m->count = 198;
  const PasteResult r = PasteInto(*m, buf.get());
  EXPECT_EQ(r.pasted, 2);
  EXPECT_TRUE(r.full);
  EXPECT_EQ(m->count, 200);
}

TEST(CanvasJisha, OwnCompanyPartTakesTheFirstLogoAndReplacesAnother) {
  std::vector<LytContent> src(6);
  const char* keys[] = {"PICT", "@ADD2", "PICT", "STATIC", "@ADD2", "PICT"};
  const char* texts[] = {"Map.BMP", "a", "LOGO.bmp", "x", "b", "Logo.bmp"};
  for (int i = 0; i < 6; ++i) {
    src[i].key = keys[i];
    src[i].text = texts[i];
  }
  LytContent part[JISHA_PART_MAX];
  const int n = CollectJishaPart(src.data(), 6, part);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(part[0].text, "a");
  EXPECT_EQ(part[1].text, "logo.bmp");
  EXPECT_EQ(part[2].text, "b");
  EXPECT_EQ(src[0].text, "map.bmp") << "pictures are put in lower case";

  auto sister = Paper();
  sister->count = 4;
  const char* skeys[] = {"@ADD2", "STATIC", "PICT", "PICT"};
  const char* stexts[] = {"old", "keep", "LOGO.BMP", "logo.bmp"};
  for (int i = 0; i < 4; ++i) {
    sister->contents[i].key = skeys[i];
    sister->contents[i].text = stexts[i];
  }
  EXPECT_TRUE(ReplaceJishaPart(sister->contents, &sister->count, part, n));
  ASSERT_EQ(sister->count, 4);
  EXPECT_EQ(sister->contents[0].text, "keep");
  EXPECT_EQ(sister->contents[1].text, "a");
  EXPECT_EQ(sister->contents[3].text, "b");
  // A full sister takes what fits.
  std::vector<LytContent> full(LYT_MAX_CONTENTS);
  for (int i = 0; i < 199; ++i) full[i].key = "STATIC";
  int count = 199;
  EXPECT_FALSE(ReplaceJishaPart(full.data(), &count, part, n));
  EXPECT_EQ(count, 200);
  EXPECT_EQ(full[199].text, "a");
}

}  // namespace
