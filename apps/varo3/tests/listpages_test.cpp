// The two list pages and the construction-item page on the recording device: boxes,
// rules, titles, dates, running numbers, page numbers and the size of large amounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "koujilistdlg.h"
#include "listpages.h"
#include "plat/dc.h"
#include "plat/gdi.h"
#include "tirnel3/testing/installation.h"

namespace {

class ListPagesTest : public tirnel3::test::InstallationTest {
 protected:
  void TearDown() override {
    for (HDC dc : dcs_) DeleteDC(dc);
    InstallationTest::TearDown();
  }
  HDC Dc(int w, int h) {
    HDC dc = plat::CreateRecordingDC(w, h);
    dcs_.push_back(dc);
    return dc;
  }
  static std::vector<std::string> Texts(HDC dc) {
    std::vector<std::string> out;
    for (const plat::GdiCall& c : plat::RecordedCalls(dc))
      if (!c.text.empty()) out.push_back(c.text);
    return out;
  }
  static const plat::GdiCall* TextCall(HDC dc, const std::string& text) {
    for (const plat::GdiCall& c : plat::RecordedCalls(dc))
      if (c.text == text) return &c;
    return nullptr;
  }
  static int Lines(HDC dc) { return (int)plat::RecordedCalls(dc, "LineTo").size(); }
  std::vector<HDC> dcs_;
};

std::string crt_page(int n) { return (n < 10 ? "- " : "-") + std::to_string(n) + "-"; }

MituListRow Mitu(int n, double amount) {
  MituListRow r;
  r.mituNo = "M-" + std::to_string(n);
  r.name = "山田設備";
  r.kouji = "工事" + std::to_string(n);
  r.kenmei = "件名";
  r.date = "2026/ 1/ 5";
  r.kingaku = amount;
  r.roumu1 = 1000;
  r.roumu2 = 2000;
  r.prnDate = "-";
  r.payDate = "2026/ 2/ 1";
  return r;
}

// Pages are drawn on a 4000 x 1000 recording device at (0, 0): one device unit is 1/4000
// of the width and 1/1000 of the height, so boxes read as the page fractions.
TEST_F(ListPagesTest, EstimatePageBoxesRulesAndAmountSizes) {
  struct Case {
    int rows, page, dataKind, roumu2Off, lastPage;
    const char* title;
    const char* firstRowNo;  // nullptr: no row on the page
  };
  const Case cases[] = {
      {0, 0, 1, 0, 0, "  2026年 見積先一覧", nullptr},
      {27, 0, 1, 0, 0, "  2026年 見積先一覧", "M-1"},
      {28, 1, 2, 0, 1, "  2026年 請求先一覧", "M-28"},
      {28, 0, 1, 1, 1, "  2026年 見積先一覧", "M-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, page " << c.page << ", kind " << c.dataKind);
    CMituListPage p;
    p.m_Year = 2026;
    p.m_Today[0] = "2026"; p.m_Today[1] = " 1"; p.m_Today[2] = " 5";
    p.m_DataKind = c.dataKind;
    p.m_Roumu2Off = c.roumu2Off;
    for (int i = 1; i <= c.rows; ++i) p.m_Rows.push_back(Mitu(i, i == 1 ? 12345678 : 10000000));
    EXPECT_EQ(c.lastPage, p.GetLastPage());
    p.m_Page = c.page;
    HDC dc = Dc(4000, 1000);
    p.DrawPage(CDC::FromHandle(dc), 0, 0, RECT{0, 0, 4000, 1000}, POINT{0, 0}, 1);
    const std::vector<std::string> texts = Texts(dc);
    ASSERT_GE(texts.size(), 2u);
    // Title then date, boxes x 0.07 and 0.8 of the width, y 0.08-0.105, font 25 high.
    EXPECT_EQ(c.title, texts[0]);
    EXPECT_EQ("2026年 1月 5日", texts[1]);
    const plat::GdiCall* title = TextCall(dc, c.title);
    EXPECT_EQ((std::vector<long>{280, 80, 4280, 105}), std::vector<long>(title->args.begin(), title->args.begin() + 4));
    EXPECT_EQ(25, title->font.lfHeight);
    // 29 rules across, one at every column edge down.
    const int columns = c.roumu2Off ? 9 : 10;
    EXPECT_EQ(29 + columns + 1, Lines(dc));
    EXPECT_EQ(c.dataKind == 2, TextCall(dc, "請求No") != nullptr);
    EXPECT_EQ(c.roumu2Off == 0, TextCall(dc, "労務費2") != nullptr);
    const int rowsDrawn = c.rows == 0 ? 0 : c.rows - c.page * 27 < 27 ? c.rows - c.page * 27 : 27;
    EXPECT_EQ(2u + columns + rowsDrawn * columns + 1, texts.size());
    EXPECT_EQ(crt_page(c.page + 1), texts.back());
    if (c.firstRowNo) {
      // Row 1 lies at y 0.143-0.171; the number is right-aligned 1 unit inside.
      const plat::GdiCall* no = TextCall(dc, c.firstRowNo);
      ASSERT_NE(nullptr, no);
      EXPECT_EQ((std::vector<long>{160, 143, 379, 171}), std::vector<long>(no->args.begin(), no->args.begin() + 4));
    }
    if (c.rows >= 2 && c.page == 0) {
      // 12,345,678 in the three-money-column form at size 4 (0.028 x 1000 x 4 / 10 = 11),
      // 10,000,000 at size 6 (16); in the two-column form always 6, in the wide column.
      const plat::GdiCall* big = TextCall(dc, "12,345,678");
      ASSERT_NE(nullptr, big);
      EXPECT_EQ(c.roumu2Off ? 16 : 11, big->font.lfHeight);
      EXPECT_EQ(c.roumu2Off ? 3372 : 3604, big->args[0]);
      EXPECT_EQ(3835, big->args[2]);
      const plat::GdiCall* ten = TextCall(dc, "10,000,000");
      ASSERT_NE(nullptr, ten);
      EXPECT_EQ(16, ten->font.lfHeight);
    }
  }
}

TEST_F(ListPagesTest, CustomerPageTwoKeepsItsRunningNumbers) {
  CTorihikiListPage p;
  p.m_Year = 2026;
  p.m_Today[0] = "2026"; p.m_Today[1] = "12"; p.m_Today[2] = "14";
  for (int i = 1; i <= 15; ++i) {
    TorihikiListRow r;
    r.name = "取引先" + std::to_string(i);
    r.bukake1 = 80;
    r.bukake2 = 100;
    r.yubin = "100-0001";
    p.m_Rows.push_back(r);
  }
  EXPECT_EQ(1, p.GetLastPage());
  p.m_Rows.pop_back();
  EXPECT_EQ(0, p.GetLastPage()) << "14 customers fill one page";
  p.m_Rows.push_back(p.m_Rows.back());
  p.m_Rows.back().name = "取引先15";
  p.m_Page = 1;
  HDC dc = Dc(4000, 1000);
  p.DrawPage(CDC::FromHandle(dc), 0, 0, RECT{0, 0, 4000, 1000}, POINT{0, 0}, 1);
  const std::vector<std::string> texts = Texts(dc);
  EXPECT_EQ("  2026年 取引先一覧", texts[0]);
  EXPECT_EQ("2026年12月14日", texts[1]);
  // Twelve header cells, then the running numbers 15 to 28 although one customer is left.
  for (int k = 1; k <= 14; ++k) EXPECT_EQ(std::to_string(14 + k), texts[(size_t)(1 + 12 + k)]);
  const plat::GdiCall* first = TextCall(dc, "15");
  EXPECT_EQ((std::vector<long>{280, 165, 400, 215}), std::vector<long>(first->args.begin(), first->args.begin() + 4));
  // Its one customer on the first place: name (4 units in), 歩掛 with "%".
  const plat::GdiCall* name = TextCall(dc, "取引先15");
  ASSERT_NE(nullptr, name);
  EXPECT_EQ((std::vector<long>{404, 165, 1520, 190}), std::vector<long>(name->args.begin(), name->args.begin() + 4));
  EXPECT_NE(nullptr, TextCall(dc, "80%"));
  EXPECT_NE(nullptr, TextCall(dc, "100%"));
  EXPECT_EQ(nullptr, TextCall(dc, "取引先14"));
  EXPECT_EQ("- 2-", texts.back());
  // 15 x 2 rules across and the closing one; 8 + 8 edges on each of the 15 places.
  EXPECT_EQ(31 + 15 * 16, Lines(dc));
}

TEST_F(ListPagesTest, ZoomTwoDoublesThePageAndScrolls) {
  CMituListPage p;
  p.m_Year = 2026;
  p.m_Today[0] = "2026"; p.m_Today[1] = " 1"; p.m_Today[2] = " 5";
  HDC dc = Dc(1000, 1000);
  p.DrawPage(CDC::FromHandle(dc), 0, 0, RECT{10, 20, 1010, 1020}, POINT{100, 50}, 2);
  // x: 10 + 2 x 1000 x 0.07 - 100 = 50; y: 20 + 2 x 1000 x 0.08 - 50 = 130.
  const plat::GdiCall* title = TextCall(dc, "  2026年 見積先一覧");
  ASSERT_NE(nullptr, title);
  EXPECT_EQ((std::vector<long>{50, 130, 2050, 180}), std::vector<long>(title->args.begin(), title->args.begin() + 4));
  EXPECT_EQ(50, title->font.lfHeight);
}

}  // namespace
