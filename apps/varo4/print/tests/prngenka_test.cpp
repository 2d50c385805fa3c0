// The cost statement on a recording device: the page grid's mapping with its rounding and
// scroll positions, the right-aligned inset, the page furniture, the cover's totals, the
// four table layouts with their profit cells and the bottom rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mituprndlg.h"
#include "plat/dc.h"
#include "plat/gdi.h"
#include "tirnel3/format.h"
#include "prndata_fixture.h"

namespace {

class PrnGenkaTest : public PrnDataTest {
 protected:
  void SetUp() override {
    PrnDataTest::SetUp();
    dlg = std::make_unique<CMituPrnDlg>();
    SetPage(0, 0, 2570, 1820);
    dlg->m_MituNo[0] = "M-7";
    dlg->m_IsEstimate = 1;
  }
  void TearDown() override {
    dlg.reset();
    PrnDataTest::TearDown();
  }
  void SetPage(int l, int t, int r, int b) {
    dlg->m_PageRect[0] = l;
    dlg->m_PageRect[1] = t;
    dlg->m_PageRect[2] = r;
    dlg->m_PageRect[3] = b;
  }
  // The texts drawn by f, joined by "|".
  template <class F>
  std::string Texts(F f, std::vector<plat::GdiCall>* calls = nullptr) {
    HDC dc = plat::CreateRecordingDC(2600, 1900, 600, true);
    f(CDC::FromHandle(dc));
    std::string all;
    for (const plat::GdiCall& c : plat::RecordedCalls(dc))
      if (!c.text.empty()) all += c.text + "|";
    if (calls) *calls = plat::RecordedCalls(dc);
    DeleteDC(dc);
    return all;
  }
  static bool Has(const std::string& all, const std::string& part) { return all.find(part) != std::string::npos; }
  void Row(int r, std::initializer_list<const char*> slots) {
    int k = 0;
    for (const char* s : slots) dlg->m_GenkaRows[r][k++] = s;
  }
  std::unique_ptr<CMituPrnDlg> dlg;
};

TEST_F(PrnGenkaTest, GridMappingRoundsAndFollowsTheScrollAtScaleTwo) {
  struct Case {
    int page[4];
    FracRect in;
    int x, y;
    double scale;
    RECT want;
  } cases[] = {
      // Each fraction is rounded through text first: 0.0004951 becomes 0.0005 on the left
      // (one unit), stays at the top (zero), and the width 0.4995049 becomes 0.4995.
      {{0, 0, 1000, 1000}, FracRect{0.0004951, 0.25, 0.5, 0.0004951}, 0, 0, 1, {1, 0, 501, 250}},
      // Page origin and offsets are added; scale 1 ignores the scroll positions.
      {{10, 20, 1010, 720}, FracRect{0.5, 0.75, 0.5, 0.25}, 100, 50, 1, {360, 420, 610, 595}},
      // Scale 2 doubles the page and takes the scroll positions (30, 40) off.
      {{10, 20, 1010, 720}, FracRect{0.5, 0.75, 0.5, 0.25}, 100, 50, 2, {580, 730, 1080, 1080}},
  };
  dlg->m_Preview = new CPrnPreviewWnd;
  dlg->m_Preview->m_ScrollX = 30;
  dlg->m_Preview->m_ScrollY = 40;
  for (const Case& c : cases) {
    SetPage(c.page[0], c.page[1], c.page[2], c.page[3]);
    RECT r;
    dlg->MapFracRect(c.in, &r, c.x, c.y, c.scale);
    EXPECT_EQ(c.want.left, r.left);
    EXPECT_EQ(c.want.top, r.top);
    EXPECT_EQ(c.want.right, r.right);
    EXPECT_EQ(c.want.bottom, r.bottom);
  }
}

TEST_F(PrnGenkaTest, RightAlignedTextIsInsetByOneOrFourUnits) {
  FracRect box;
  dlg->SetFracRect(&box, 0.1, 0.2, 0.1, 0.5);
  RECT mapped;
  dlg->MapFracRect(box, &mapped, 0, 0, 1);
  auto rightEdge = [&](int x, int y) {
    std::vector<plat::GdiCall> calls;
    Texts([&](CDC* dc) { dlg->DrawBoxText(dc, "1,234", box, 38, 1, 7, x, y, 1); }, &calls);
    long right = -1;
    for (const auto& c : calls)
      if (!c.text.empty() && c.name == "DrawText" && c.args.size() >= 3) right = c.args[2] - x;
    return right;
  };
  const long atZero = rightEdge(0, 0), offset = rightEdge(7, 0);
  ASSERT_GE(atZero, 0);
  EXPECT_EQ(mapped.right - 1, atZero);
  EXPECT_EQ(mapped.right - 4, offset);
}

TEST_F(PrnGenkaTest, PageNumberAndNumberButNoneOnTheCover) {
  dlg->m_CurPage = 1;
  const std::string cover = Texts([&](CDC* dc) { dlg->DrawGenkaPage(dc, 0, 0, 1); });
  EXPECT_FALSE(Has(cover, "P-")) << cover;
  EXPECT_FALSE(Has(cover, "［原 価 計 算 書］"));
  EXPECT_TRUE(Has(cover, "見積No.M-7"));
  // An empty top group: yen mark and zero, three decimals for the man-hours.
  EXPECT_TRUE(Has(cover, "|\\0|"));
  EXPECT_TRUE(Has(cover, "|0.000|"));
  dlg->m_CurPage = 2;
  dlg->m_IsEstimate = 0;
  const std::string page2 = Texts([&](CDC* dc) { dlg->DrawGenkaPage(dc, 0, 0, 1); });
  EXPECT_TRUE(Has(page2, "P- 2")) << page2;
  EXPECT_TRUE(Has(page2, "［原 価 計 算 書］"));
  EXPECT_TRUE(Has(page2, "請求No.M-7"));
  EXPECT_TRUE(Has(page2, "請求数量"));
}

TEST_F(PrnGenkaTest, EveryLayoutShowsItsProfitCellsAndZeroQuantities) {
  struct Variant {
    int index;
    const char* rateSuffix;
    bool zeroShown;
  } variants[] = {{0, "", false}, {1, "", true}, {2, "％", true}, {3, "％", true}};
  for (const Variant& v : variants) {
    for (auto& row : dlg->m_GenkaRows)
      for (auto& t : row) t.clear();
    Row(0, {"配管", "SGP20A", "0.00", "m", "1000", "40000000", "0.00", "250", "10000000", "1.0", "2.0", "", "", ""});
    Row(1, {"ダクト", "亜鉛", "1.00", "式", "3000000000", "3000000000", "1.00", "1000000000", "1000000000", "", "",
            "", "", ""});
    Row(2, {"保温", "GW", "2.00", "m", "0", "0", "2.00", "5", "500", "", "", "", "", ""});
    Row(3, {"1-空調設備工事", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    dlg->m_CurPage = 3;
    const std::string t = Texts([&](CDC* dc) { dlg->DrawGenkaVariant(dc, v.index, 0, 0, 1); });
    EXPECT_TRUE(Has(t, std::string("|75.00") + v.rateSuffix + "|")) << v.index;
    EXPECT_TRUE(Has(t, std::string("|66.67") + v.rateSuffix + "|")) << v.index;
    EXPECT_TRUE(Has(t, "|2,000,000,000|")) << v.index;
    EXPECT_TRUE(Has(t, "|30,000,000|")) << v.index;
    // The zero quantity as the number format writes it (its zero decimals blanked).
    EXPECT_EQ(v.zeroShown, Has(t, "|" + std::string(KanmaFormat_2("0.00")) + "|")) << v.index;
    // A zero estimate budget has no rate and no amount, whatever its execution budget.
    EXPECT_FALSE(Has(t, "-500")) << v.index;
    EXPECT_TRUE(Has(t, "|1-空調設備工事|")) << v.index;
  }
}

TEST_F(PrnGenkaTest, BottomRowModes) {
  dlg->m_YenMark = 1;
  const std::string totals =
      Texts([&](CDC* dc) { dlg->DrawGenkaFooterVariant(dc, 0, 0, 2500000, 1.5, 0, 0, 0, 1, 1); });
  EXPECT_TRUE(Has(totals, "小　　　　計"));
  EXPECT_TRUE(Has(totals, "|\\0|"));
  EXPECT_TRUE(Has(totals, "|\\2,500,000|"));
  EXPECT_TRUE(Has(totals, "|1.500|"));
  EXPECT_FALSE(Has(totals, ".00|")) << totals;   // no rate with T1 0
  dlg->m_YenMark = 0;
  const std::string old =
      Texts([&](CDC* dc) { dlg->DrawGenkaFooterVariant(dc, 3, 4000000, 1000000, 0, 0, 0, 0, 1, 1); });
  EXPECT_TRUE(Has(old, "|75.00％|")) << old;
  EXPECT_TRUE(Has(old, "|3,000,000|")) << old;
  EXPECT_TRUE(Has(Texts([&](CDC* dc) { dlg->DrawGenkaFooterVariant(dc, 1, 0, 0, 0, 0, 0, 0, 1, 2); }), "次  項  へ"));
  EXPECT_EQ("", Texts([&](CDC* dc) { dlg->DrawGenkaFooterVariant(dc, 1, 0, 0, 0, 0, 0, 0, 1, 3); }));
}

// ---- a whole statement from an estimate -------------------------------------------------------
// The estimate of WriteCostEstimate (prndata_fixture.h), every amount computed by hand there.
class GenkaStatementTest : public PrnGenkaTest {
 protected:
  struct Drawn {
    std::string text;
    double x, y;   // the centre of its box, in grid units
  };
  std::vector<Drawn> Draw() {
    std::vector<plat::GdiCall> calls;
    Texts([&](CDC* dc) { dlg->DrawGenkaPage(dc, 0, 0, 1); }, &calls);
    std::vector<Drawn> out;
    for (const plat::GdiCall& c : calls)
      if (c.name == "DrawText" && !c.text.empty() && c.args.size() >= 4)
        out.push_back({c.text, (c.args[0] + c.args[2]) / 20.0, (c.args[1] + c.args[3]) / 20.0});
    return out;
  }
  // The text drawn in a box of the page grid: of the texts whose centre lies in it, the one
  // nearest its centre ("" when none).
  static std::string In(const std::vector<Drawn>& d, double left, double right, double top, double bottom) {
    std::string found;
    double best = 1e9;
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    for (const Drawn& t : d) {
      if (!(t.x > left && t.x < right && t.y > top && t.y < bottom)) continue;
      const double dist = (t.x - cx) * (t.x - cx) + (t.y - cy) * (t.y - cy);
      if (dist < best) {
        best = dist;
        found = t.text;
      }
    }
    return found;
  }
  // A cell of table row r of the standard layout: part 1 upper, 2 lower, 3 the whole band.
  static std::string Cell(const std::vector<Drawn>& d, int r, double left, double right, int part) {
    const double top = 34 + 10.0 * r;
    if (part == 1) return In(d, left, right, top, top + 5);
    if (part == 2) return In(d, left, right, top + 5, top + 10);
    return In(d, left, right, top, top + 10);
  }
};

TEST_F(GenkaStatementTest, CoverAndTablePagesAddUp) {
  WriteCostEstimate();
  dlg->m_CopyFolder = copies;
  dlg->m_MituCount = 1;
  dlg->m_MituStem[0] = "E1";
  dlg->m_PrnType[1] = 1;   // every group on pages of its own
  dlg->m_YenMark = 1;
  // The texts of the cover as typed in the details dialog, kept in the attribute record.
  const char* typed[6] = {"令和7年4月～6月", "本社ビル", "山田設計", "\\96,800", "事務所", "\\80,000"};
  for (int i = 0; i < 6; ++i) dlg->m_GenkaTexts[i] = typed[i];
  dlg->SaveGenkaTexts();
  for (auto& t : dlg->m_GenkaTexts) t.clear();
  ASSERT_EQ(1, dlg->MakePageTable("E1"));
  EXPECT_EQ(3, dlg->m_PageCount);

  dlg->m_CurPage = 1;
  const auto cover = Draw();
  EXPECT_EQ("\\96,800", In(cover, 48, 92, 92, 99)) << "請負金額";
  EXPECT_EQ("\\80,000", In(cover, 48, 92, 99, 106)) << "直接工事費";
  EXPECT_EQ("\\22,990", In(cover, 126.4, 156, 92, 99)) << "利益額";
  EXPECT_EQ("\\88,000", In(cover, 126.4, 156, 99, 106)) << "見積予算";
  EXPECT_EQ("\\65,010", In(cover, 208, 236, 99, 106)) << "実行予算";
  EXPECT_EQ("3.000", In(cover, 48, 76, 106, 113)) << "延工数1";
  EXPECT_EQ("0.000", In(cover, 126.4, 156, 106, 113)) << "延工数2";
  EXPECT_EQ("本社ビル", In(cover, 126.4, 176, 85, 92));

  // Page 2: the top group. Columns of the standard layout.
  const double name[2] = {10, 70}, qty[2] = {70, 96}, unit[2] = {96, 107}, price[2] = {107, 133},
               budget[2] = {133, 159}, h1[2] = {159, 173.5}, h2[2] = {173.5, 188}, th1[2] = {188, 203},
               th2[2] = {203, 218}, rate[2] = {218, 229.5}, profit[2] = {229.5, 247};
  struct Line {
    const char* name;
    const char* qty[2];
    const char* unit;
    const char* price[2];
    const char* budget[2];
    const char* hours[4];   // 工数1, 工数2, 延工数1, 延工数2
    const char* rate;
    const char* profit;
  };
  auto check = [&](const std::vector<Drawn>& d, int r, const Line& l) {
    EXPECT_EQ(l.name, Cell(d, r, name[0], name[1], 1)) << r;
    EXPECT_EQ(l.qty[0], Cell(d, r, qty[0], qty[1], 1)) << r << " " << l.name;
    EXPECT_EQ(l.qty[1], Cell(d, r, qty[0], qty[1], 2)) << r << " " << l.name;
    EXPECT_EQ(l.unit, Cell(d, r, unit[0], unit[1], 3)) << r << " " << l.name;
    EXPECT_EQ(l.price[0], Cell(d, r, price[0], price[1], 1)) << r << " " << l.name;
    EXPECT_EQ(l.price[1], Cell(d, r, price[0], price[1], 2)) << r << " " << l.name;
    EXPECT_EQ(l.budget[0], Cell(d, r, budget[0], budget[1], 1)) << r << " " << l.name;
    EXPECT_EQ(l.budget[1], Cell(d, r, budget[0], budget[1], 2)) << r << " " << l.name;
    EXPECT_EQ(l.hours[0], Cell(d, r, h1[0], h1[1], 3)) << r << " " << l.name;
    EXPECT_EQ(l.hours[1], Cell(d, r, h2[0], h2[1], 3)) << r << " " << l.name;
    EXPECT_EQ(l.hours[2], Cell(d, r, th1[0], th1[1], 3)) << r << " " << l.name;
    EXPECT_EQ(l.hours[3], Cell(d, r, th2[0], th2[1], 3)) << r << " " << l.name;
    EXPECT_EQ(l.rate, Cell(d, r, rate[0], rate[1], 3)) << r << " " << l.name;
    EXPECT_EQ(l.profit, Cell(d, r, profit[0], profit[1], 3)) << r << " " << l.name;
  };
  // Whole quantities keep their width with blanks for ".00".
  const Line top[] = {
      {"電気設備工事", {"1   ", "1   "}, "式", {"78,000", "57,600"}, {"78,000", "57,600"}, {"", "", "3.000", "0.000"},
       "26.15", "20,400"},
      {"雑材料", {"1   ", "1   "}, "式", {"2,000", "1,500"}, {"2,000", "1,500"}, {"0.000", "0.000", "0.000", "0.000"},
       "25.00", "500"},
      {"消費税", {"", ""}, "", {"", ""}, {"8,000", "5,910"}, {"", "", "", ""}, "26.13", "2,090"},
  };
  dlg->m_CurPage = 2;
  const auto p2 = Draw();
  EXPECT_EQ("TOP", Cell(p2, 0, name[0], name[1], 1));
  for (int i = 0; i < 3; ++i) check(p2, i + 1, top[i]);
  // The group's totals on the bottom row: budgets, man-hours, profit rate and profit.
  auto totals = [&](const std::vector<Drawn>& d, const char* b1, const char* b2, const char* r, const char* p) {
    EXPECT_EQ("小　　　　計", Cell(d, 12, name[0], name[1], 3));
    EXPECT_EQ(b1, Cell(d, 12, budget[0], budget[1], 1));
    EXPECT_EQ(b2, Cell(d, 12, budget[0], budget[1], 2));
    EXPECT_EQ("3.000", Cell(d, 12, th1[0], th1[1], 3));
    EXPECT_EQ("0.000", Cell(d, 12, th2[0], th2[1], 3));
    EXPECT_EQ(r, Cell(d, 12, rate[0], rate[1], 3));
    EXPECT_EQ(p, Cell(d, 12, profit[0], profit[1], 3));
  };
  totals(p2, "\\88,000", "\\65,010", "26.13", "\\22,990");

  // Page 3: the work item's sheet, whose totals are the item row's above.
  const Line item[] = {
      {"ケーブル", {"10   ", "10   "}, "m", {"1,200", "840"}, {"12,000", "8,400"}, {"0.200", "0.000", "2.000", "0.000"},
       "30.00", "3,600"},
      {"配管", {"20   ", "20   "}, "本", {"300", "210"}, {"6,000", "4,200"}, {"0.050", "0.000", "1.000", "0.000"},
       "30.00", "1,800"},
      {"労務費", {"1   ", "1   "}, "人工", {"20,000", "15,000"}, {"60,000", "45,000"}, {"", "", "", ""}, "25.00",
       "15,000"},
  };
  dlg->m_CurPage = 3;
  const auto p3 = Draw();
  EXPECT_EQ("1-電気設備工事", In(p3, 10, 249.5, 34, 44)) << "the group's heading across its row";
  for (int i = 0; i < 3; ++i) check(p3, i + 1, item[i]);
  totals(p3, "\\78,000", "\\57,600", "26.15", "\\20,400");
}

}  // namespace
