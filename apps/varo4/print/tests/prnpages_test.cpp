// Statements in the print dialog: the preview built from an estimate's print copy with the
// layouts of a new installation, pages drawn with their keys, paging, 白紙, the print
// command (refused until the print jobs come) for one estimate and for a batch, and the
// portrait refusal. Pictures of the 鏡, 項目 and 明細 pages go to the run's output folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "gavrin3/gavrin3.h"
#include "mituprndlg.h"
#include "plat/dc.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/paths.h"
#include "plat/testsupport.h"
#include "plat/window.h"
#include "prndata_fixture.h"
#include "prnids.h"
#include "prnres.h"
#include "tirnel3/settings_print.h"

using plat::test::PressButton;
using plat::test::SetCheck;

namespace {

class PrnPagesDlgTest : public PrnDataTest {
 protected:
  void SetUp() override {
    PrnDataTest::SetUp();
    RegisterVaro4PrintResources();
    Varo4StartParam.runMode = 1;
    mymkdir((const char*)GetDataDrv(1));
    SetInitLayoutGroupIni(1, 1);
    std::filesystem::copy(std::string(ULDRA_SOURCE_DIR) + "/data/install/LAYOUT", plat::HostPath("C:\\LAYOUT"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    driver = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    driver.reset();
    PrnDataTest::TearDown();
  }
  // Two work items with materials enough for more than one page, a sub-item, and a tax row.
  void Estimate(const char* stem) {
    NewEstimate(stem);
    auto l1 = Blank();
    l1->rows[0] = PItem(21, "空調設備工事", 0, 1, "一式");
    l1->rows[1] = PItem(21, "給排水設備工事", 1, 1, "一式");
    l1->rows[2] = PKind(25, "消費税");
    l1->rows[2].flags = kRowVertical;
    l1->rows[2].taxRate = 10;
    l1->rows[2].amount = 61100;
    l1->rows[0].amount = 511000;
    l1->rows[1].amount = 100000;
    // Enough rows for the summary to go on to 項目 pages.
    for (int i = 3; i < 40; ++i) l1->rows[i] = PMat(("直接材料" + std::to_string(i)).c_str(), 1, 100);
    Write(1, 0, l1.get(), stem);
    auto a = Blank();
    a->rows[0] = PItem(31, "ダクト工事", 0, 1, "本社");
    for (int i = 1; i < 12; ++i) a->rows[i] = PMat(("配管材料" + std::to_string(i)).c_str(), i, 1000);
    Write(2, 0, a.get(), stem);
    auto b = Blank();
    b->rows[0] = PMat("給水管", 10, 10000);
    Write(2, 1, b.get(), stem);
    auto c = Blank();
    c->rows[0] = PMat("スパイラルダクト", 20, 2500);
    c->rows[1] = PMat("吹出口", 5, 8000);
    Write(3, 0, c.get(), stem);
    MarkSlots({0, 1}, {0}, stem);
  }
  MituPrnInput Input(std::initializer_list<const char*> stems) {
    MituPrnInput in;
    in.copyFolder = copies;
    in.batch = 1;
    int n = 0;
    for (const char* stem : stems) {
      MituPrnEntry e;
      e.stem = stem;
      e.torihikisaki = std::string("山田設備工業") + std::to_string(++n);
      e.kenmei = "第1期";
      e.koujimei = "本社ビル空調設備工事";
      e.mituNo = "M-10" + std::to_string(n);
      e.makeDate = "2024/06/15";
      in.entries.push_back(e);
    }
    return in;
  }
  void Run(const MituPrnInput& in, const std::function<void(CMituPrnDlg&)>& action) {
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
  // The texts a page draws, on a recording device of the pane's size.
  static std::string PageTexts(CMituPrnDlg& d) {
    RECT c;
    d.m_Preview->GetClientRect(&c);
    HDC dc = plat::CreateRecordingDC(c.right, c.bottom);
    d.DrawPage(1, CDC::FromHandle(dc), 0, 0, 1.0, 4);
    std::string all;
    for (const plat::GdiCall& call : plat::RecordedCalls(dc))
      if (!call.text.empty()) all += call.text + "|";
    DeleteDC(dc);
    return all;
  }
  static void Shot(CMituPrnDlg& d, const std::string& name) {
    plat::PumpMessages(50);
    plat::test::SaveWindowPng(d.m_Preview->m_hWnd, plat::test::RunOutputFolder("varo4print") + "/" + name + ".png");
  }
  std::unique_ptr<plat::test::DialogDriver> driver;
};

TEST_F(PrnPagesDlgTest, StatementPagesArePreviewedAndPaged) {
  Estimate("E1");
  int pages = 0;
  std::string texts[3];
  int codes[3] = {};
  Run(Input({"E1"}), [&](CMituPrnDlg& d) {
    d.MoveWindow(0, 0, 1400, 1000);   // a screen's size, for the pictures
    plat::PumpMessages();
    pages = d.m_PageCount;
    ASSERT_GE(pages, 3);
    for (int p = 1; p <= pages; ++p) {
      EXPECT_EQ(p, d.m_CurPage);
      const int code = d.GetPageCode(p);
      if (code >= 2 && code <= 4 && codes[code - 2] == 0) {
        codes[code - 2] = p;
        texts[code - 2] = PageTexts(d);
        Shot(d, code == 2 ? "page-kagami" : code == 3 ? "page-koumoku" : "page-meisai");
      }
      PressButton(d, IDC_MP_NEXT);
    }
    EXPECT_EQ(pages, d.m_CurPage);   // 次へ on the last page changes nothing
    SetCheck(d, IDC_MP_HAKUSHI, true);
    PressButton(d, IDC_MP_PREV);
    EXPECT_EQ(pages, d.m_CurPage);   // nor does paging while 白紙 is checked
    SetCheck(d, IDC_MP_HAKUSHI, false);
    for (int i = 0; i < pages + 2; ++i) PressButton(d, IDC_MP_PREV);
    EXPECT_EQ(1, d.m_CurPage);
  });
  EXPECT_EQ(1, codes[0]);
  EXPECT_EQ(2, codes[1]);
  EXPECT_GT(codes[2], 2);
  EXPECT_NE(std::string::npos, texts[1].find("直接材料39")) << texts[1];
  EXPECT_NE(std::string::npos, texts[0].find("空調設備工事")) << texts[0];
  EXPECT_NE(std::string::npos, texts[0].find("山田設備工業1")) << texts[0];
  EXPECT_NE(std::string::npos, texts[2].find("配管材料11")) << texts[2];
  EXPECT_TRUE(boxes->boxes().empty());
}

TEST_F(PrnPagesDlgTest, PrintIsRefusedForOneAndForEveryEstimateOfABatch) {
  Estimate("E1");
  Estimate("E2");
  Estimate("E3");
  std::string customer;
  Run(Input({"E1"}), [&](CMituPrnDlg& d) { PressButton(d, IDC_MP_PRINT); });
  ASSERT_EQ(1u, boxes->boxes().size());
  EXPECT_EQ("この機能は使用できません。", boxes->boxes()[0].text);
  EXPECT_EQ("確認", boxes->boxes()[0].caption);
  boxes->Clear();
  Varo4StartParam.runMode = 2;
  int rebuilt = 0;
  Run(Input({"E1", "E2", "E3"}), [&](CMituPrnDlg& d) {
    const int before = d.m_PreviewRebuilds;
    PressButton(d, IDC_MP_PRINT);
    rebuilt = d.m_PreviewRebuilds - before;
    char buf[128] = {};
    d.GetDlgItemText(IDC_MP_TORIHIKI, buf, sizeof buf);
    customer = buf;
  });
  EXPECT_EQ(3u, boxes->boxes().size());
  EXPECT_EQ(3, rebuilt);
  EXPECT_EQ("山田設備工業3", customer);
}

TEST_F(PrnPagesDlgTest, PortraitRefusedForLabelsAndMissingLayoutsTold) {
  Estimate("E1");
  Run(Input({"E1"}), [&](CMituPrnDlg& d) {
    SetCheck(d, 5005, false);
    SetCheck(d, 5010, true);
    PressButton(d, 5234);
    plat::PumpMessages();
    EXPECT_EQ(1, d.IsDlgButtonChecked(5236));
    EXPECT_EQ(0, d.IsDlgButtonChecked(5234));
  });
  bool refused = false;
  for (const auto& b : boxes->boxes()) refused |= b.text == "選択されている印刷物の縦印刷はできません。";
  EXPECT_TRUE(refused);
  // Without layouts the statement is not built and the preview tells it.
  std::filesystem::remove_all(plat::HostPath("C:\\LAYOUT"));
  boxes->Clear();
  Run(Input({"E1"}), [&](CMituPrnDlg& d) {
    SetCheck(d, 5010, false);   // the last kind was stored when the dialog closed
    SetCheck(d, 5005, true);
    PressButton(d, 5005);
    plat::PumpMessages();
  });
  bool told = false;
  for (const auto& b : boxes->boxes()) told |= b.text == "鏡形式ファイルがありません。" && b.caption == "形式";
  EXPECT_TRUE(told);
}

}  // namespace
