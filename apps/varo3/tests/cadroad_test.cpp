// The drawing road from end to end with the CAD stand-in as the CAD program: a click on
// an estimate with the CAD open kind starts it on the estimate's drawing, it counts the
// tagged figures and lines of the drawing and writes the totals file as it closes, and the
// cabinet shows the totals (126), places them (127) into the level-1 sheet and shows the
// estimate's new amount. Also run on a private X server under a window manager, where the
// CAD program's window shows (scripts/with-wm).
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "gavrin3/calk.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "halvoapidb/qorvtestdrawing.h"
#include "cadmaster.h"
#include "inserthouhoudlg.h"
#include "plat/files.h"
#include "plat/testsupport.h"
#include "shuukeidlg.h"
#include "tirnel3/master.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/zairec.h"
#include "trazel3/trazel3.h"
#include "varo3winfixture.h"
#include "zumendlgs.h"

CVaro3App theApp;

namespace {

using namespace qorv_rec;

std::string CadStandIn() {
  const char* suiteDir = std::getenv("ULDRA_SUITE_DIR");
  return suiteDir ? std::string(suiteDir) + "/cad/main" : plat::test::TestBinFolder() + "/../suite/cad/main";
}

// A drawing at 1:50 holding a cable run of 40 mm and 20 mm (3 m at scale), two boxes
// (figure instances) and an untagged line.
void SaveDrawing(const std::string& path) {
  qorv_rec::TestDrawing d(50);
  ASSERT_TRUE(d.ok());
  d.Figure(5, 1);
  for (int i = 0; i < 2; ++i) ASSERT_NE(d.Instance(40.0 * i, "001230000046,ﾎﾞｯｸｽ,,個"), nullptr);
  d.Line(0, 40, -30, 2, "001230000045,ｹｰﾌﾞﾙ,,m");
  d.Line(40, 60, -30, 2, "001230000045,ｹｰﾌﾞﾙ,,m");
  d.Line(0, 60, -30, 2, nullptr);
  int32_t status = 0;
  ASSERT_EQ(1, QorvSaveFileOfRZX(path.c_str(), d.handle(), &status));
}

class CadRoadTest : public Varo3WindowTest {
 protected:
  void SetUp() override {
    Varo3WindowTest::SetUp();
    if (!std::filesystem::exists(CadStandIn())) GTEST_SKIP() << "the CAD stand-in is not built";
    // The CAD folder with the stand-in as its program, and the files a session swaps.
    ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\SETTEI"));
    Put("C:\\CAD\\CmdPanel.def", "cad panel\r\n");
    Put("C:\\CAD\\CadWindow.mnu", "cad menu\r\n");
    Put(std::string(kStart) + "\\zb2CadWindow.mnu", "our menu\r\n");
    Put(std::string(kStart) + "\\zb2CmdPanel.def", "our panel\r\n");
    ASSERT_EQ(0, symlink(CadStandIn().c_str(), Host("C:\\CAD\\main").c_str()));
    // The stand-in closes by itself once it has shown the drawing for a moment.
    setenv("ULDRA_CAD_CLOSE_MS", "700", 1);
    setenv("ULDRA_CAD_SHOT", (plat::test::RunOutputFolder("varo3-cadroad") + "/cad-session.png").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ULDRA_CAD_CLOSE_MS");
    unsetenv("ULDRA_CAD_SHOT");
    Varo3WindowTest::TearDown();
  }
};

TEST_F(CadRoadTest, TheCadProgramsTotalsGoIntoTheEstimateAndItsAmount) {
  MakeCabinet();
  ASSERT_NO_FATAL_FAILURE(MakeCadPricedMaster());
  Varo3Program().cad = 1;
  Varo3Program().cadNo = 0;
  SetVeskoIni("C:\\CAD\\", 1);
  Open();
  ClickTan(3);
  CDaichouWnd* d = view_->m_daichou.get();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(view_->m_active, 2);
  const std::string base = HikStemPath(0);
  ASSERT_NO_FATAL_FAILURE(SaveDrawing(base + "-1.rzf"));
  ::SendMessage(d->m_hWnd, WM_COMMAND, IDC_DAI_OPEN_CAD, 0);
  ASSERT_EQ(d->GetOpenKind(), 1);

  // 図面編集 on drawing 1: the CAD program runs and closes.
  driver_->On(IDD_ZUMENFILE, [](CDialog& dd) {
    static_cast<CZumenFileDlg&>(dd).OnSlotButton(0, false);
    plat::test::PressButton(dd, 1);
  });
  std::vector<std::string> names;
  std::vector<double> quantities;
  driver_->On(126, [&](CDialog& dd) {
    auto& s = static_cast<CShuukeiInsertDlg&>(dd);
    for (int i = 0; i < s.m_count; ++i) {
      names.push_back(s.m_recs[i].name);
      quantities.push_back(s.m_recs[i].quantity);
    }
    plat::test::PressButton(dd, 1);
  });
  driver_->On(IDD_INSERTHOUHOU, [](CDialog& dd) {
    plat::test::SetCheck(dd, 260, 1);
    plat::test::PressButton(dd, 260);
    dd.CheckRadioButton(1211, 1212, 1211);
    plat::test::SetCheck(dd, 212, 1);
    plat::test::PressButton(dd, 1);
  });
  boxes_->Clear();
  ::SendMessage(d->m_panes[0].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  plat::PumpMessages(30);
  for (const auto& b : boxes_->boxes()) ADD_FAILURE() << "box: " << b.caption << " / " << b.text;

  // What the CAD program counted, in the order it met them: the boxes 2, the cable
  // 40 + 20 mm at 1:50 = 3 m.
  const std::string answer = Get("C:\\CAD\\SETTEI\\from_cad.atr");
  EXPECT_NE(answer.find("arg1=" + base + "-1.rzf\r\n"), std::string::npos) << answer;
  EXPECT_EQ(names, (std::vector<std::string>{"ﾎﾞｯｸｽ", "ｹｰﾌﾞﾙ"}));
  ASSERT_EQ(quantities.size(), 2u);
  EXPECT_DOUBLE_EQ(quantities[0], 2.0);
  EXPECT_DOUBLE_EQ(quantities[1], 3.0);

  // The rows in the level-1 sheet, priced from the master: 2 x 250 and 3 x 1,000.
  auto sheet = std::make_unique<SheetBlock>();
  ASSERT_EQ(1, ReadSheet1(nullptr, base.c_str(), sheet.get()));
  EXPECT_FLOAT_EQ(sheet->rows[0].estimateQty, 2.0f);
  EXPECT_DOUBLE_EQ(sheet->rows[0].unitPrice, 250.0);
  EXPECT_DOUBLE_EQ(sheet->rows[0].amount, 500.0);
  EXPECT_FLOAT_EQ(sheet->rows[1].estimateQty, 3.0f);
  EXPECT_DOUBLE_EQ(sheet->rows[1].unitPrice, 1000.0);
  EXPECT_DOUBLE_EQ(sheet->rows[1].amount, 3000.0);
  // The drawer's amount is the estimate's new total: the two rows, 3,500 yen.
  EXPECT_DOUBLE_EQ(S().hik.rec[0].kingaku, 3500.0);
}

}  // namespace
