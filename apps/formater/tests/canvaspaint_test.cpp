// The canvas painted into a recording device: the paper frame, centre lines, printable
// area, envelope flaps and postcard marks, every kind of content in its preview form,
// the own-company block, the table with its seventeen line slots, frames and marks, and
// the zoom.
#include <algorithm>
#include <string>
#include <vector>

#include "canvasedit.h"
#include "formaterfixture.h"
#include "plat/gdi.h"
#include "plat/dc.h"

CFormaterApp theApp;

namespace {

std::string Args(const plat::GdiCall& c) {
  std::string s;
  for (size_t k = 0; k < c.args.size(); ++k) s += (k ? "," : "") + std::to_string(c.args[k]);
  return s;
}

class CanvasPaintTest : public FormaterWindowTest {
 protected:
  void SetUp() override {
    FormaterWindowTest::SetUp();
    Open();
    dc_ = plat::CreateRecordingDC(1000, 800);
  }
  void TearDown() override {
    ::DeleteDC(dc_);
    FormaterWindowTest::TearDown();
  }
  // A complete target without loading anything; the paper of a 1000 x 800 client area.
  void Page(int orient, int page) {
    T().orientCmd = orient;
    T().pageCmd = page;
    T().docRadio = IDC_DOC_MITSU;
    T().typeRadio = IDC_RADIO_1105;
    ASSERT_EQ(view_->CalcPaperRect(1000, 800), 1);
  }
  LytContent& Add(const char* key, double x, double y, double w, double h, const char* text = "", int option = 0) {
    LayoutModel& m = Model();
    LytContent& c = m.contents[m.count];
    c = LytContent();
    c.key = key;
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    c.text = text;
    c.option = option;
    c.fontName = "ＭＳ 明朝";
    c.fontSize = 100;
    c.format = 4;
    c.weight = 400;
    c.lineAttr = 1;
    m.PercentToScreen(m.count);
    m.count++;
    return c;
  }
  const std::vector<plat::GdiCall>& Paint() {
    Model().UpdateAllScreenRects();
    view_->PlaceTracker();
    plat::ClearRecordedCalls(dc_);
    view_->PaintCanvas(dc_);
    return plat::RecordedCalls(dc_);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> v;
    for (const auto& c : plat::RecordedCalls(dc_))
      if (!c.text.empty()) v.push_back(c.text);
    return v;
  }
  bool Drawn(const std::string& text) {
    const auto t = Texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  std::vector<plat::GdiCall> Calls(const char* name) { return plat::RecordedCalls(dc_, name); }
  HDC dc_ = nullptr;
};

TEST_F(CanvasPaintTest, PaperCentreLinesAndPrintableArea) {
  Page(ID_ORIENT_TATE, ID_PAGE_KAGAMI);
  // B5 at 1820 x 2570 device units, 1700 x 2450 printable at (60, 60).
  const int area[6] = {1820, 2570, 1700, 2450, 60, 60};
  std::copy(area, area + 6, view_->m_printArea[0]);
  view_->m_printAreaOk = 1;
  Paint();
  auto rects = Calls("Rectangle");
  ASSERT_GE(rects.size(), 2u);
  EXPECT_EQ(Args(rects[0]), "222,8,777,792");
  EXPECT_EQ(rects[0].penWidth, 2);
  EXPECT_EQ(rects[0].penColor, RGB(0, 0, 0));
  // 8 + 784 * 60 / 2570 = 26, + 784 * 2450 / 2570 = 773; 222 + 18 = 240, + 518 = 758.
  EXPECT_EQ(Args(rects[1]), "240,26,758,773");
  EXPECT_EQ(rects[1].penColor, RGB(0, 255, 255));
  EXPECT_EQ(rects[1].penWidth, 1);
  std::vector<std::string> centre;
  for (const auto& l : Calls("LineTo")) {
    EXPECT_EQ(l.penStyle & 0xF, (UINT)PS_DASHDOTDOT);
    EXPECT_EQ(l.penColor, RGB(128, 128, 128));
    centre.push_back(Args(l));
  }
  EXPECT_EQ(centre, (std::vector<std::string>{"499,8,499,792", "222,400,777,400"}));

  // Switched off from the menu; the landscape area for 横; none on an envelope.
  Menu(ID_CENTER_LINE);
  view_->m_printArea[1][0] = 2570;
  view_->m_printArea[1][1] = 1820;
  view_->m_printArea[1][2] = 2570;
  view_->m_printArea[1][3] = 1820;
  Page(ID_ORIENT_YOKO, ID_PAGE_MEISAI);
  Paint();
  EXPECT_TRUE(Calls("LineTo").empty());
  rects = Calls("Rectangle");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(Args(rects[1]), Args(rects[0])) << "the whole landscape paper is printable here";
  T().fuutouKind = 3;
  Page(ID_ORIENT_TATE, ID_PAGE_FUUTOU);
  Paint();
  EXPECT_EQ(Calls("Rectangle").size(), 1u);
  Menu(ID_CENTER_LINE);
  EXPECT_EQ(view_->m_centerLines, 1);
}

TEST_F(CanvasPaintTest, EnvelopeFlapsInBothOrientationsAndOnBothSides) {
  // 長3 (1200 x 2350): portrait paper 326 x 640 at (337, 80), landscape 640 x 326 at (180,
  // 237); the flap 640 * 260 / 2350 = 70 solid, or with the setting 0 a tenth, 64, dotted.
  struct Case {
    int orient, side;
    bool zeroSetting;
    const char* points;
    int style;
  } cases[] = {
      {ID_ORIENT_TATE, 1, false, "337,80,360,10,640,10,663,80", PS_SOLID},
      {ID_ORIENT_TATE, 0, false, "337,80,360,150,640,150,663,80", PS_SOLID},
      {ID_ORIENT_YOKO, 1, true, "820,563,884,542,884,258,820,237", PS_DOT},
      {ID_ORIENT_YOKO, 0, true, "820,563,756,542,756,258,820,237", PS_DOT},
  };
  for (const Case& c : cases) {
    Settings(c.zeroSetting ? "[封筒のりしろ]\r\n長3=0\r\n" : "");
    T().fuutouKind = 3;
    T().fuutouSide = c.side;
    Page(c.orient, ID_PAGE_FUUTOU);
    Paint();
    const auto flaps = Calls("Polyline");
    ASSERT_EQ(flaps.size(), 1u);
    EXPECT_EQ(Args(flaps[0]), c.points) << c.orient << " " << c.side;
    EXPECT_EQ(flaps[0].penStyle & 0xF, (UINT)c.style);
    EXPECT_EQ(flaps[0].penWidth, 1);
  }
}

TEST_F(CanvasPaintTest, PostcardFrontHasTheStampAndSevenCodeBoxes) {
  // Paper 432 x 640 at (284, 80).
  Page(ID_ORIENT_TATE, ID_PAGE_HAGAKI);
  T().hagakiSide = 1;
  Paint();
  std::vector<std::string> red;
  std::vector<int> widths;
  for (const auto& r : Calls("Rectangle"))
    if (r.penColor == RGB(255, 0, 0)) {
      red.push_back(Args(r));
      widths.push_back(r.penWidth);
    }
  // The stamp, then boxes four to seven with the thin pen, then one to three thick.
  EXPECT_EQ(red, (std::vector<std::string>{"320,113,400,209", "560,131,586,167", "588,131,614,167",
                                           "616,131,642,167", "644,131,670,167", "472,131,498,167",
                                           "500,131,526,167", "528,131,554,167"}));
  EXPECT_EQ(widths, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2}));
  T().hagakiSide = 0;
  Paint();
  for (const auto& r : Calls("Rectangle")) EXPECT_NE(r.penColor, RGB(255, 0, 0));
}

TEST_F(CanvasPaintTest, EveryKeyShowsItsPreviewText) {
  Page(ID_ORIENT_TATE, ID_PAGE_KAGAMI);
  T().docRadio = IDC_DOC_SEIKYUU;
  Add("STATIC", 1, 1, 20, 3, "本文");
  Add("STATIC3", 1, 5, 20, 3, "11御 見 積 書11御 請 求 書11御 納 品 書");
  Add("STATICTAX", 1, 9, 40, 3, "24消費税は含まれています。26消費税は含まれていません。");
  Add("@MEMO", 1, 13, 20, 3);
  for (const char* k : {"@DATE", "@NO", "@TORIHIKISAKI", "@BUSHO", "@MAIL", "@PAGE"}) Add(k, 30, 17, 20, 3);
  Add("@BIKOU", 1, 21, 40, 3, "BIKOU", 201);
  Add("@ADD1", 1, 25, 20, 3, "ADD1", 15);
  Add("@ADD1", 1, 29, 20, 3, "ADD1", 0);
  Add("@ADD2", 1, 33, 20, 3, "ADD2", 2);
  Add("@TELFAX", 1, 37, 20, 3, "", 0);
  Add("@TELFAX", 1, 41, 20, 3, "", 1);
  Add("@TAX", 1, 45, 40, 3, "9999", 201);
  Add("@FOOTER", 1, 49, 20, 3, "FOOTER");
  Add("UNKNOWN", 1, 53, 20, 3, "never");
  Paint();
  for (const char* t : {"本文", "御 請 求 書", "消費税は含まれています。", "@MEMO", "@DATE", "@NO", "@TORIHIKISAKI",
                        "@BUSHO", "@MAIL", "@PAGE", "@県市町番", "@ADD1", "@ADD2-3", "@TEL", "@FAX", "消費税", "@TAX",
                        "@FOOTER"})
    EXPECT_TRUE(Drawn(t)) << t;
  const auto texts = Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "@BIKOU1"), 2) << "name and value both";
  EXPECT_FALSE(Drawn("never"));
  EXPECT_FALSE(Drawn("御 見 積 書"));
}

TEST_F(CanvasPaintTest, NameAndValueSplitCentredAndUnderlined) {
  Page(ID_ORIENT_TATE, ID_PAGE_KAGAMI);
  view_->m_centerLines = 0;
  // 40 percent of 555 = 222 pixels from x 222: the name takes the first 25 percent, 55.
  LytContent& c = Add("@KINGAKU1", 0, 10, 40, 5, "合計金額", 201);
  Paint();
  int nameX = -1, valueX = -1;
  for (const auto& call : plat::RecordedCalls(dc_)) {
    if (call.text == "合計金額" && !call.args.empty()) nameX = (int)call.args[0];
    if (call.text == "@KINGAKU1" && !call.args.empty()) valueX = (int)call.args[0];
  }
  EXPECT_GE(nameX, 222);
  EXPECT_LT(nameX, 222 + 55);
  EXPECT_GE(valueX, 222 + 55);
  EXPECT_TRUE(Calls("LineTo").empty()) << "no underline asked";
  // The name not shown (n = 0): only the value.
  c.option = 200;
  Paint();
  EXPECT_FALSE(Drawn("合計金額"));
  EXPECT_TRUE(Drawn("@KINGAKU1"));
  // Centred: one text with 25 blanks between name and value.
  c.option = 201;
  c.format = 5;
  Paint();
  EXPECT_TRUE(Drawn("合計金額" + std::string(25, ' ') + "@KINGAKU1"));
  // Underlined: the double-underline writer draws under both parts.
  c.format = 4;
  c.underline = 1;
  Paint();
  EXPECT_FALSE(Calls("LineTo").empty());
  // A font of no height draws nothing at all.
  c.fontSize = 0;
  Paint();
  EXPECT_TRUE(Texts().empty());
}

TEST_F(CanvasPaintTest, PicturesOwnCompanyBlockFramesAndMarks) {
  Settings("[自社情報]\r\n0=株式会社テスト\r\n属性0=100,100,800,300,2,1,1\r\n属性10=0,500,500,500,0,0,0\r\n");
  Page(ID_ORIENT_TATE, ID_PAGE_KAGAMI);
  Add("PICT", 10, 10, 10, 10, "none.bmp");
  // 20 x 10 percent: 111 x 78 pixels at (333, 86).
  Add("@ADD3", 20, 10, 20, 10, "ADD3");
  T().showFrames = 1;
  Model().marked[1] = 1;
  Paint();
  std::vector<std::string> grey;
  for (const auto& f : Calls("FillRect"))
    if (f.args.size() == 5 && f.args[4] == (long)RGB(128, 128, 128)) grey.push_back(Args(f).substr(0, Args(f).rfind(',')));
  // The missing picture, then the missing logo at (0, 500) thousandths, 500 x 500.
  EXPECT_EQ(grey, (std::vector<std::string>{"277,86,333,164", "333,125,388,164"}));
  bool company = false;
  for (const auto& call : plat::RecordedCalls(dc_))
    if (call.text == "株式会社テスト") {
      company = true;
      EXPECT_EQ(call.textColor, RGB(255, 0, 0));
      EXPECT_STREQ(call.font.lfFaceName, "ＭＳ 明朝");
    }
  EXPECT_TRUE(company);
  const auto frames = Calls("FrameRect");
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(Args(frames[0]), "269,78,341,172," + std::to_string(RGB(128, 0, 0)));
  const auto focus = Calls("DrawFocusRect");
  ASSERT_EQ(focus.size(), 1u);
  EXPECT_EQ(Args(focus[0]), "325,78,452,172");
}

TEST_F(CanvasPaintTest, TableLinesTakeTheirSlotsAndRowsShowSamples) {
  Page(ID_ORIENT_TATE, ID_PAGE_KAGAMI);
  view_->m_centerLines = 0;
  // 50 x 20 percent = 277 x 157 pixels at (222, 164); four rows of 39.25.
  Add("@SHEET", 0, 20, 50, 20);
  LytSheetBlock& s = Model().sheet;
  s = LytSheetBlock();
  s.rows = 4;
  s.cols = 10;
  const char* keys[3] = {"行番", "名称", "金額"};
  for (int k = 0; k < 10; ++k) {
    s.colWidth[k] = 10;
    s.key[k] = k < 3 ? keys[k] : "";
    s.caption[k] = k < 3 ? keys[k] : "";
    s.headSize[k] = s.bodySize[k] = 70;
    s.headFace[k] = s.bodyFace[k] = "ＭＳ 明朝";
  }
  s.bodyComma[2] = 1;
  // Each slot gets its own pen width: (slot * 3) / 3 + 1.
  for (int l = 0; l < 17; ++l) s.lineWidth[l] = l * 3;
  Paint();
  std::vector<std::string> lines;
  for (const auto& l : Calls("LineTo")) lines.push_back(Args(l) + " w" + std::to_string(l.penWidth));
  // Rows: top (slot 0), under the caption (4), others (6), above the last (5), bottom (1);
  // columns: left (3), between k and k + 1 (6 + k), right (2).
  std::vector<std::string> once = {"222,164,499,164 w1", "222,203,499,203 w5", "222,242,499,242 w7",
                                    "222,281,499,281 w6", "222,321,499,321 w2", "222,164,222,321 w4"};
  const int xs[9] = {249, 277, 305, 332, 360, 388, 415, 443, 471};  // 222 + 277 * 10k / 100
  for (int k = 1; k <= 9; ++k)
    once.push_back(std::to_string(xs[k - 1]) + ",164," + std::to_string(xs[k - 1]) + ",321 w" + std::to_string(7 + k));
  once.push_back("499,164,499,321 w3");
  ASSERT_EQ(lines.size(), 2 * once.size()) << "the table's lines, and again as its content";
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + (long)once.size()), once);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + (long)once.size(), lines.end()), once);
  for (const char* t : {"行番", "名称", "金額", "1", "2", "3", "ABCDE", "12,345"}) EXPECT_TRUE(Drawn(t)) << t;
}

TEST_F(CanvasPaintTest, ZoomTwoAroundAPoint) {
  Page(ID_ORIENT_TATE, ID_PAGE_KAGAMI);
  Add("RECT", 10, 10, 10, 10);  // (277.5, 86.4) - (333, 164.8) unzoomed
  view_->m_zoom = 2;
  view_->m_zoomX = 55;  // around (277, 86)
  view_->m_zoomY = 78;
  Paint();
  const auto rects = Calls("Rectangle");
  ASSERT_EQ(rects.size(), 2u);
  // 2 * (v - 222 - 55) + 277: the paper's corner goes to (167, -70).
  EXPECT_EQ(Args(rects[0]), "167,-70,1277,1498");
  EXPECT_EQ(Args(rects[1]), "278,86,389,243");
}

}  // namespace
