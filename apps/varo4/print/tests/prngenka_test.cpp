// The cost statement on a recording device: the page grid's mapping with its rounding and
// scroll positions, the right-aligned inset, the page furniture, the cover's totals, the
// four table layouts with their profit cells and the bottom rows.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
