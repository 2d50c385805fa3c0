// Amounts that the printed pages hide or mark: the material-totals page with 金額無 ticked
// keeps its captions and rules but drops the budgets and the rate; the cost statement's
// cover writes a negative profit with the configured minus mark behind the yen mark.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installlayouts.h"
#include "mituprndlg.h"
#include "plat/dc.h"
#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "prndata_fixture.h"
#include "prnlines.h"
#include "prnids.h"
#include "prnres.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/settings_print.h"

using plat::test::PressButton;
using plat::test::SetCheck;

namespace {

bool Has(const std::string& all, const std::string& part) { return all.find(part) != std::string::npos; }

// The texts drawn by f joined by "|", and the number of lines it ruled.
template <class F>
std::string Texts(F f, int* lines = nullptr) {
  HDC dc = plat::CreateRecordingDC(2600, 1900, 600, true);
  f(CDC::FromHandle(dc));
  std::string all;
  int n = 0;
  for (const plat::GdiCall& c : plat::RecordedCalls(dc)) {
    if (c.name == "LineTo") ++n;
    if (!c.text.empty()) all += c.text + "|";
  }
  DeleteDC(dc);
  if (lines) *lines = n;
  return all;
}

class MatTotalsAmountsTest : public PrnDataTest {
 protected:
  void SetUp() override {
    PrnDataTest::SetUp();
    RegisterVaro4PrintResources();
    Varo4StartParam.runMode = 1;
    mymkdir((const char*)GetDataDrv(1));
    SetInitLayoutGroupIni(1, 1);
    CopyInstallLayouts();
    driver = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    driver.reset();
    PrnDataTest::TearDown();
  }
  static SheetRow Material(const char* name, double qty, double price, double cost) {
    SheetRow r = PMat(name, qty, price);
    r.kind = 1;
    std::strcpy(r.group.name, "電気材");
    std::strcpy(r.workKind.name, "幹線");
    std::strcpy(r.unit, "m");
    r.costAmount = qty * cost;
    return r;
  }
  void Run(const std::function<void(CMituPrnDlg&)>& action) {
    MituPrnInput in;
    in.copyFolder = copies;
    in.batch = 1;
    MituPrnEntry e;
    e.stem = "E1";
    e.torihikisaki = "山田設備工業";
    e.koujimei = "本社ビル電気設備工事";
    e.makeDate = "2024/06/15";
    in.entries.push_back(e);
    driver->On(IDD_MITUPRN, [&](CDialog& d) {
      auto& dlg = static_cast<CMituPrnDlg&>(d);
      plat::PumpMessages();
      action(dlg);
      PressButton(dlg, IDOK);
    });
    CMituPrnDlg dlg;
    dlg.SetInput(in);
    dlg.DoModal();
  }
  std::unique_ptr<plat::test::DialogDriver> driver;
};

TEST_F(MatTotalsAmountsTest, NoAmountLeavesTheAmountColumnsEmptyButRuledAndCaptioned) {
  NewEstimate();
  auto l1 = Blank();
  l1->rows[0] = Material("ケーブル", 10, 1234, 1000);
  l1->rows[1] = Material("電線管", 4, 2500, 2000);
  Write(1, 0, l1.get());
  MarkSlots({}, {});
  std::string shown, hidden;
  int shownLines = 0, hiddenLines = 0;
  Run([&](CMituPrnDlg& d) {
    PressButton(d, 5009);
    plat::PumpMessages();
    ASSERT_GE(d.m_PageCount, 2);   // the group summary, then the group's materials
    // Every page's texts and rules.
    auto pages = [&](int* lines) {
      std::string all;
      *lines = 0;
      for (int p = 1; p <= d.m_PageCount; ++p) {
        d.m_CurPage = p;
        int n = 0;
        all += Texts([&](CDC* dc) { d.DrawMaterialTotalsPage(dc, 0, 0, 1); }, &n) + "#";
        *lines += n;
      }
      return all;
    };
    shown = pages(&shownLines);
    SetCheck(d, IDC_MP_NOKINGAKU, true);
    hidden = pages(&hiddenLines);
    EXPECT_EQ((22 + 6) * d.m_PageCount, hiddenLines);
  });
  // Without the option: both budgets of a row and its rate, and the group's sums.
  const char* const amounts[] = {"|12,340|", "|10,000|", "|8,000|", "|22,340|", "|18,000|"};
  for (const char* a : amounts) EXPECT_TRUE(Has(shown, a)) << a << " in " << shown;
  EXPECT_TRUE(Has(shown, "|19.4|")) << shown;
  // With it: names and quantities stay, the amount columns are empty.
  for (const char* a : amounts) EXPECT_FALSE(Has(hidden, a)) << a << " in " << hidden;
  EXPECT_FALSE(Has(hidden, "|19.4|")) << hidden;
  for (const char* kept : {"| ケーブル|", "|10   m|", "| 電線管|", "|見積予算|", "|実行予算|", "|利益率|", "取引先：山田設備工業"})
    EXPECT_TRUE(Has(hidden, kept)) << kept << " in " << hidden;
  EXPECT_EQ(shownLines, hiddenLines);
}

class GenkaCoverProfitTest : public PrnDataTest {
 protected:
  // One top-group line of the cost statement's page data per budget pair.
  void WritePageData(std::initializer_list<std::pair<const char*, const char*>> budgets) {
    FILE* f = std::fopen(plat::HostPath(CMituPrnData::WorkFile("temp.txt")).c_str(), "wb");
    ASSERT_NE(nullptr, f);
    for (const auto& b : budgets) {
      const char* texts[14] = {"配管", "SGP", "1.00", "m", "", b.first, "", "", b.second, "", "1.5", "", "0.5", ""};
      char buf[kPrnLineMax];
      std::fwrite(buf, 1, FormatPageLine(buf, 2, 1, 1, texts), f);
    }
    std::fclose(f);
  }
};

TEST_F(GenkaCoverProfitTest, NegativeProfitTakesTheMinusMarkAfterTheYenMark) {
  struct Case {
    int mark;
    std::initializer_list<std::pair<const char*, const char*>> budgets;
    const char* profit;
    const char* budget;
    const char* exec;
  } cases[] = {
      {0, {{"1000000", "2500000"}}, "\\-1,500,000", "\\1,000,000", "\\2,500,000"},
      {3, {{"1000000", "2500000"}}, "\\△1,500,000", "\\1,000,000", "\\2,500,000"},
      {4, {{"2000000000", "2250000000"}, {"2000000000", "2250000000"}}, "\\▲500,000,000", "\\4,000,000,000",
       "\\4,500,000,000"},
      {4, {{"2500000", "1000000"}}, "\\1,500,000", "\\2,500,000", "\\1,000,000"},
  };
  for (const Case& c : cases) {
    SetMinusMarkIni(c.mark);
    WritePageData(c.budgets);
    auto dlg = std::make_unique<CMituPrnDlg>();   // takes the minus mark when made
    dlg->m_PageRect[2] = 2570;
    dlg->m_PageRect[3] = 1820;
    dlg->m_CurPage = 1;
    const std::string t = Texts([&](CDC* dc) { dlg->DrawGenkaPage(dc, 0, 0, 1); });
    EXPECT_TRUE(Has(t, std::string("|") + c.profit + "|")) << c.mark << ": " << t;
    EXPECT_TRUE(Has(t, std::string("|") + c.budget + "|")) << c.mark;
    EXPECT_TRUE(Has(t, std::string("|") + c.exec + "|")) << c.mark;
  }
}

// Budgets of 13 digits: the cover's 見積予算, 実行予算 and 利益額, and on the table pages
// of every layout the row's budgets and profit and the group's 小計, each drawn whole on
// one line within its cell. 9,876,543,210,987 - 1,234,567,890,123 = 8,641,975,320,864.
TEST_F(GenkaCoverProfitTest, ThirteenDigitBudgetsAreDrawnWholeOnEveryPage) {
  WritePageData({{"9876543210987", "1234567890123"}});
  const std::vector<std::string> amounts = {"9,876,543,210,987", "1,234,567,890,123", "8,641,975,320,864"};
  for (int variant = 0; variant < 4; ++variant) {
    auto dlg = std::make_unique<CMituPrnDlg>();
    dlg->m_PageRect[2] = 2570;
    dlg->m_PageRect[3] = 1820;
    dlg->m_YenMark = 1;
    dlg->m_PrnType[1] = 1;   // each group's pages end with its 小計
    dlg->m_OldGenkaLayout = variant >= 2 ? 1 : 0;
    dlg->m_GenkaNoKousuu2 = variant % 2;
    for (int page : {1, 2}) {
      if (page == 1 && variant > 0) continue;   // one cover for all layouts
      dlg->m_CurPage = page;
      int whole = 0;
      HDC dc = plat::CreateRecordingDC(2600, 1900, 600, true);
      dlg->DrawGenkaPage(CDC::FromHandle(dc), 0, 0, 1);
      const auto faults = CutAmountTexts(plat::RecordedCalls(dc), amounts, &whole);
      DeleteDC(dc);
      std::string told;
      for (const std::string& f : faults) told += f + "\n";
      EXPECT_TRUE(faults.empty()) << "variant " << variant << " page " << page << ":\n" << told;
      // The cover's three; a row's two budgets and its profit, and the 小計's.
      EXPECT_EQ(page == 1 ? 3 : 6, whole) << "variant " << variant << " page " << page;
    }
  }
}

}  // namespace
