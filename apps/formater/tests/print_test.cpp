// The designer's prints on a test printer, reached from the 印刷 command: the test page
// of every page kind with sample data, envelopes at their size on A4 or on a user paper,
// the address seals with captions, and the failures of the printer and the layout.
#include <cmath>

#include "formaterfixture.h"
#include "printjobs.h"
#include "lytprnrender.h"
#include "printdlgs.h"
#include "printids.h"
#include "tirnel3/format.h"
#include "tirnel3/settings_print.h"
#include "plat/testprinters.h"
#include "plat/dialogdriver.h"

CFormaterApp theApp;

namespace {

using plat::test::PressButton;
using plat::test::SetCheck;

constexpr const char* kCannotPrint =
    "印刷できません。ﾌﾟﾘﾝﾀが正しく接続されているか、基本設定でのﾌﾟﾘﾝﾀの構成が正しいかを確認してください。";

// A4 at 600 dpi, fixed whatever the paper, with its printable margin.
constexpr int kW = 4960, kH = 7016, kOffX = 120, kOffY = 80;

LytContent Content(const char* key, const char* text, double x = 10, double y = 10, double w = 30, double h = 4,
                   int option = 0) {
  LytContent c;
  c.key = key;
  c.text = text;
  c.x = x;
  c.y = y;
  c.width = w;
  c.height = h;
  c.option = option;
  c.fontName = "ＭＳ ゴシック";
  return c;
}

struct Box {
  int left, top, right, bottom;
  bool operator==(const Box&) const = default;
};
// Where a content spanning the whole paper (0..100 percent) lands: the paper less 30
// units each side, from the renderer's rectangle (each value + 0.444), moved by (dx, dy).
Box WholePaperBox(int dx, int dy, int paperW, int paperH) {
  return Box{(int)(dx + 30.444), (int)(dy + 30.444), (int)(dx + paperW + 0.444 - 30), (int)(dy + paperH + 0.444 - 30)};
}

std::ostream& operator<<(std::ostream& o, const Box& b) {
  return o << "(" << b.left << "," << b.top << "," << b.right << "," << b.bottom << ")";
}

class PrintTest : public FormaterWindowTest {
 protected:
  void SetUp() override {
    FormaterWindowTest::SetUp();
    Printer(plat::test::TestPrinterSpec());
  }
  void TearDown() override {
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    FormaterWindowTest::TearDown();
  }
  void Printer(plat::test::TestPrinterSpec spec) {
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    spec.physicalWidth = kW;
    spec.physicalHeight = kH;
    spec.offsetX = kOffX;
    spec.offsetY = kOffY;
    plat::test::AddTestPrinter(spec);
    SetPrnDrvIni(1, "TESTPRN,winspool,TEST:");
    SetStdPrnIni(1, 1);
  }
  void StoreContents(const EditTarget& t, const std::vector<LytContent>& list) {
    auto m = std::make_unique<LayoutModel>();
    m->count = (int)list.size();
    for (size_t i = 0; i < list.size(); ++i) m->contents[i] = list[i];
    ASSERT_EQ(m->Save(kLayouts, ToLayoutKey(t), 0), 1);
  }
  // The 印刷 command with the test-print dialog answered: B5 when asked, then 了解.
  void PrintFromMenu(bool b5 = false, int userSize = -1) {
    driver_->On(IDD_LAYOUT_PRN, [=](CDialog& d) {
      if (b5) SetCheck(d, IDC_PRN_A4, 0), SetCheck(d, IDC_PRN_B5, 1);
      if (userSize >= 0) dynamic_cast<CLayoutPrnDlg&>(d).userSizeOk = userSize;
      PressButton(d, IDOK);
    });
    Menu(ID_PRINT);
  }
  // The outline of the one RECT content: its corners from the line calls.
  static Box Outline(const plat::test::TestPrintJob& job) {
    Box b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (const auto& c : job.calls)
      if ((c.name == "MoveToEx" || c.name == "LineTo") && c.args.size() >= 2) {
        b.left = std::min(b.left, (int)c.args[0]);
        b.right = std::max(b.right, (int)c.args[0]);
        b.top = std::min(b.top, (int)c.args[1]);
        b.bottom = std::max(b.bottom, (int)c.args[1]);
      }
    return b;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
  void KagamiTarget() {
    T().orientCmd = ID_ORIENT_YOKO;
    T().pageCmd = ID_PAGE_KAGAMI;
    T().docRadio = IDC_DOC_MITSU;
    T().typeRadio = IDC_RADIO_1105;
  }
};

// The standard printer is asked after the window is up, but its printable area is known
// by the time the group dialog of the start-up opens, before anything stands on paper.
TEST_F(PrintTest, PrintableAreaIsKnownWhenTheGroupIsChosen) {
  int seen[6] = {}, ok = -1;
  driver_->On(IDD_GROUP_SETTEI, [&](CDialog& d) {
    CFormaterView* view = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd)->View();
    ok = view->m_printAreaOk;
    std::copy(view->m_printArea[0], view->m_printArea[0] + 6, seen);
    PressButton(d, IDCANCEL);
  });
  Open();
  EXPECT_EQ(startDialogs_, std::vector<int>{IDD_GROUP_SETTEI});
  EXPECT_EQ(ok, 1);
  // Portrait: the test printer's page and margins as set up above.
  EXPECT_EQ(seen[0], kW);
  EXPECT_EQ(seen[1], kH);
  EXPECT_EQ(seen[4], kOffX);
  EXPECT_EQ(seen[5], kOffY);
}

TEST_F(PrintTest, PagePrintDrawsEveryKeyWithSampleDataOnTheChosenPaper) {
  Open();
  KagamiTarget();
  char packed[400];
  Make3text(packed, "見積用", "請求用", "納品用");
  char packed2[400];
  Make2text(packed2, "税込", "税抜");
  StoreContents(T(), {Content("@KINGAKU1", "1234"), Content("STATIC3", packed), Content("STATICTAX", packed2),
                      Content("@ADD2", "自社住所", 10, 20, 30, 4, 3), Content("@MAIL", "〒"),
                      Content("@DATE", ""), Content("@TORIHIKISAKI", ""), Content("@KOUJIMEI", ""),
                      Content("@MEMO", "メモ"), Content("@ADD3", "住所3"), Content("STATIC", "固定"),
                      Content("RECT", "", 0, 0, 100, 100)});
  PrintFromMenu(/*b5=*/true);
  EXPECT_TRUE(boxes_->boxes().empty()) << BoxTexts()[0];
  const auto jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].docName, "レイアウト 見積A横1.lyt1");   // named after the layout printed
  EXPECT_EQ(jobs[0].devmode.dmPaperSize, 13);
  EXPECT_EQ(jobs[0].devmode.dmOrientation, 2) << "横";
  EXPECT_EQ(jobs[0].pages, 1);
  const auto texts = PrintedTexts(jobs[0]);
  for (const char* want : {"1,234", "見積用", "税込", "自社住所", "〒", "9999年99月99日", "取引先", "工事名", "固定"})
    EXPECT_TRUE(Has(texts, want)) << want;
  for (const char* not_ : {"メモ", "住所3", "請求用", "税抜"}) EXPECT_FALSE(Has(texts, not_)) << not_;
  // Offset modes 1 (none) by default; the landscape paper is the page swapped.
  EXPECT_EQ(Outline(jobs[0]), WholePaperBox(0, 0, kH, kW));

  // The three-part text follows the document kind.
  const std::pair<int, const char*> kinds[] = {{IDC_DOC_SEIKYUU, "請求用"}, {IDC_DOC_NOUHIN, "納品用"}};
  for (const auto& [radio, want] : kinds) {
    T().docRadio = radio;
    StoreContents(T(), {Content("STATIC3", packed)});
    plat::test::ClearTestPrintJobs();
    PrintFromMenu();
    ASSERT_EQ(plat::test::TestPrintJobs().size(), 1u);
    EXPECT_EQ(PrintedTexts(plat::test::TestPrintJobs()[0]), std::vector<std::string>{want});
  }
}

TEST_F(PrintTest, OffsetModesMoveThePageByThePrintersMargin) {
  Open();
  KagamiTarget();
  T().orientCmd = ID_ORIENT_TATE;
  StoreContents(T(), {Content("RECT", "", 0, 0, 100, 100)});
  struct Case {
    int modeX, modeY, dx, dy;
  } cases[] = {{1, 1, 0, 0}, {2, 2, kOffX, kOffY}, {3, 3, -kOffX, -kOffY}, {2, 3, kOffX, -kOffY}, {7, 1, 0, 0}};
  for (const Case& c : cases) {
    plat::test::ClearTestPrintJobs();
    SetPrnMergeIni(1, c.modeX, c.modeY, 1);
    PrintFromMenu();
    const auto jobs = plat::test::TestPrintJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].devmode.dmPaperSize, 9);
    EXPECT_EQ(jobs[0].devmode.dmOrientation, 1);
    EXPECT_EQ(Outline(jobs[0]), WholePaperBox(c.dx, c.dy, kW, kH)) << c.modeX << "," << c.modeY;
  }
}

TEST_F(PrintTest, WhatTheTestPrintReads) {
  Open();
  // A postcard's back prints the front layout.
  EditTarget front;
  front.orientCmd = ID_ORIENT_TATE;
  front.pageCmd = ID_PAGE_HAGAKI;
  front.hagakiSide = 1;
  StoreContents(front, {Content("STATIC", "表面")});
  T() = front;
  T().hagakiSide = 0;
  PrintFromMenu();
  auto jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(PrintedTexts(jobs[0]), std::vector<std::string>{"表面"});

  // No target: an empty page.
  plat::test::ClearTestPrintJobs();
  T() = EditTarget();
  PrintFromMenu();
  jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pages, 1);
  EXPECT_TRUE(PrintedTexts(jobs[0]).empty());

  // A damaged layout: the message, nothing printed, the dialog still open.
  KagamiTarget();
  Put(FileOf(T()), "not a layout\r\n");
  plat::test::ClearTestPrintJobs();
  bool stillOpen = false;
  driver_->On(IDD_LAYOUT_PRN, [&](CDialog& d) {
    PressButton(d, IDOK);
    stillOpen = ::IsWindow(d.m_hWnd) != FALSE;
  });
  Menu(ID_PRINT);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"System Err"});
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(plat::test::TestPrintJobs().empty());
}

TEST_F(PrintTest, EnvelopesAtTheirSizeOnA4OrOnAUserPaper) {
  Open();
  T().orientCmd = ID_ORIENT_TATE;
  T().pageCmd = ID_PAGE_FUUTOU;
  T().fuutouKind = 3;  // 長3, 120 x 235 mm, glue flap 26 mm
  T().fuutouSide = 1;
  StoreContents(T(), {Content("RECT", "", 0, 0, 100, 100)});
  // Without user sizes: on A4, the drawing area scaled to the envelope and shifted down
  // by the flap (600 dpi x 260 / 254 = 614 pixels).
  PrintFromMenu(false, 0);
  auto jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].devmode.dmPaperSize, 9);
  EXPECT_EQ(Outline(jobs[0]), WholePaperBox(0, 614, kW * 1200 / 2100, kH * 2350 / 2970));

  // With user sizes: a paper of the envelope's size; the page is the whole paper.
  plat::test::ClearTestPrintJobs();
  PrintFromMenu(false, 1);
  jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].devmode.dmPaperLength, 2350);
  EXPECT_EQ(jobs[0].devmode.dmPaperWidth, 1200);
  EXPECT_EQ(Outline(jobs[0]), WholePaperBox(0, 614, kW, kH));

  // Landscape needs user sizes.
  plat::test::ClearTestPrintJobs();
  T().orientCmd = ID_ORIENT_YOKO;
  PrintFromMenu(false, 0);
  ASSERT_EQ(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[0].caption, "封筒印刷ｴﾗｰ");
  EXPECT_EQ(boxes_->boxes()[1].text, kCannotPrint);
  EXPECT_EQ(boxes_->boxes()[1].caption, "CreateDC ERR");
  EXPECT_TRUE(plat::test::TestPrintJobs().empty());
}

TEST_F(PrintTest, PrinterFailuresStopThePrint) {
  Open();
  KagamiTarget();
  StoreContents(T(), {Content("STATIC", "固定")});
  plat::test::TestPrinterSpec failing;
  failing.failStartDoc = true;
  Printer(failing);
  PrintFromMenu();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"StartDoc ERR", kCannotPrint}));
  for (const auto& j : plat::test::TestPrintJobs()) EXPECT_EQ(j.pages, 0);

  // No settings block for the standard printer.
  boxes_->Clear();
  SetPrnDrvIni(1, "NOSUCH,winspool,TEST:");
  PrintFromMenu();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"プリンタードライバーが正しくインストールされていません。", kCannotPrint}));
  EXPECT_EQ(boxes_->boxes()[0].caption, "印刷ﾍﾟｰｼﾞ");
}

// ---- Address seals --------------------------------------------------------------------------------

class SealPrintTest : public PrintTest {
 protected:
  void Seals(int sheet, std::function<void(CDialog&)> tick) {
    SetAdressSheetIni(sheet);
    driver_->On(sheet == 2 ? IDD_ADRESS_PRN12 : IDD_ADRESS_PRN14, [=](CDialog& d) {
      tick(d);
      PressButton(d, IDOK);
    });
    plat::test::ClearTestPrintJobs();
    Menu(ID_PRINT);
  }
  // The top-left corners of the drawn captions.
  static std::vector<std::pair<int, int>> Corners(const plat::test::TestPrintJob& job) {
    std::vector<std::pair<int, int>> v;
    for (const auto& c : job.calls)
      if ((c.name == "MoveToEx") && c.args.size() >= 2) v.emplace_back((int)c.args[0], (int)c.args[1]);
    return v;
  }
  void SetUpSeal() {
    Open();
    Target(ID_PAGE_ADRESS);
    StoreContents(T(), {Content("RECT", "", 0, 0, 100, 100), Content("@TORIHIKISAKI", "")});
  }
};

TEST_F(SealPrintTest, FourteenLabelsLeftColumnAndOneRightLabel) {
  SetUpSeal();
  // 属性1: label 830 x 360, columns at 210 and 1060, first row at 250 (0.1 mm of A4).
  Seals(1, [](CDialog& d) { PressButton(d, IDC_SEAL_LEFT_ALL); });
  auto jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].devmode.dmPaperSize, 9);
  std::vector<std::pair<int, int>> want;
  for (int r = 0; r < 7; ++r) want.emplace_back((int)(kW * 210 / 2100 + 30.444), (int)((360 * r + 250) * kH / 2970 + 30.444));
  EXPECT_EQ(Corners(jobs[0]), want);
  EXPECT_EQ(PrintedTexts(jobs[0]), std::vector<std::string>(7, "取引先"));

  // Right column, third row only.
  Seals(1, [](CDialog& d) { SetCheck(d, 1044, 1); });
  jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(Corners(jobs[0]), (std::vector<std::pair<int, int>>{
                                  {(int)(kW * 1060 / 2100 + 30.444), (int)((360 * 2 + 250) * kH / 2970 + 30.444)}}));
  // The label is the paper of the layout: 830 x 360 of the page.
  const Box b = Outline(jobs[0]);
  EXPECT_EQ(b.right - b.left, (int)(kW * 1060 / 2100 + kW * 830 / 2100 + 0.444 - 30) - (int)(kW * 1060 / 2100 + 30.444));

  // None ticked: an empty page.
  Seals(1, [](CDialog&) {});
  jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pages, 1);
  EXPECT_TRUE(Corners(jobs[0]).empty());
}

TEST_F(SealPrintTest, TwelveLabelsWithBothColumnsAndAFailedStart) {
  SetUpSeal();
  // 属性2: 840 x 420, columns at 200 and 1060, first row at 230.
  Seals(2, [](CDialog& d) {
    PressButton(d, IDC_SEAL_RIGHT_ALL);
    PressButton(d, IDC_SEAL_LEFT_ALL);
  });
  auto jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  std::vector<std::pair<int, int>> want;
  for (int x : {200, 1060})
    for (int r = 0; r < 6; ++r) want.emplace_back((int)(kW * x / 2100 + 30.444), (int)((420 * r + 230) * kH / 2970 + 30.444));
  EXPECT_EQ(Corners(jobs[0]), want);

  plat::test::TestPrinterSpec failing;
  failing.failStartDoc = true;
  Printer(failing);
  Seals(2, [](CDialog& d) { PressButton(d, IDC_SEAL_LEFT_ALL); });
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"StartDoc ERR"});
  for (const auto& j : plat::test::TestPrintJobs()) EXPECT_EQ(j.pages, 0);
}

// ---- Captions ------------------------------------------------------------------------------------

TEST(CaptionsTest, EveryKeyDrawsItsCaptionOrNothing) {
  struct Case {
    const char* key;
    const char* text;
    int option;
    std::vector<std::string> want;
  } cases[] = {
      {"@TORIHIKISAKI", "", 0, {"取引先"}}, {"@BUSHO", "", 0, {"部署"}},       {"@DATE", "", 0, {"日付"}},
      {"@NO", "", 0, {"Ｎｏ"}},             {"@PAGE", "", 0, {"ﾍﾟｰｼﾞ"}},      {"@KINGAKU", "9", 1, {"金額"}},
      {"@KOUJIMEI", "", 1, {"工事名"}},     {"@KENMEI", "", 1, {"件名"}},      {"@BIKOU", "", 1, {"備考"}},
      {"@SHEET", "", 0, {}},                {"@MAIL", "x", 0, {"郵便番号"}},   {"@ADD1", "", 0, {"住所"}},
      {"@ADD2", "", 0, {"住所"}},           {"@FOOTER", "", 0, {"フッター"}},  {"@TELFAX", "", 1, {"FAX"}},
      {"@TELFAX", "", 0, {"電話"}},         {"STATIC", "固定", 0, {"固定"}},   {"@KINGAKU1", "1234", 0, {}},
      {"@KINGAKU2", "1234", 0, {}},         {"@TAX", "1234", 0, {}},           {"@MEMO", "m", 0, {}},
  };
  // Amount-like fields show their caption when their option asks for one.
  HDC hdc = plat::CreateRecordingDC(kW, kH, 600, true);
  CDC dc;
  dc.Attach(hdc);
  for (const Case& c : cases) {
    CLytPrnRender r;
    r.contents[0] = Content(c.key, c.text, 10, 10, 40, 5, c.option);
    r.contentCount = 1;
    const RECT page{0, 0, kW, kH};
    double rect[4];
    RectToDblRect(&page, rect);
    r.SetDrawMode(2);
    r.SetPaperRect(rect, 1, nullptr, nullptr);
    plat::ClearRecordedCalls(hdc);
    r.DrawCaptions(&dc, 0, 0);
    std::vector<std::string> texts;
    for (const auto& call : plat::RecordedCalls(hdc))
      if ((call.name == "DrawText" || call.name == "TextOut") && !call.text.empty()) texts.push_back(call.text);
    EXPECT_EQ(texts, c.want) << c.key;
  }
  DeleteDC(dc.Detach());
}

}  // namespace
