// A CAD session from a running estimate view, with the CAD stand-in as the CAD program:
// the drawing choice, what the CAD program is given, the menus put back and the totals of
// the drawings landing in the sheet as priced rows.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "halvoapidb/testing/drawing.h"
#include "dlg_rzfselect.h"
#include "estwindow.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "plat/dialogdriver.h"
#include "tirnel3/master.h"
#include "tirnel3/settings_general.h"
#include "uldratest/testbuilds.h"

CVaro4App theApp;

namespace {
using namespace qorv_rec;

// A drawing at 1:1 with one lighting figure of the shipped master's CAD code and 2 m of
// an unregistered cable.
void SaveDrawing(const std::string& path) {
  TestDrawing d(1);
  ASSERT_TRUE(d.ok());
  d.Figure(5, -1);
  ASSERT_NE(d.Instance(0, "001010000001,照明,,台"), nullptr);
  // The line is 2000 long, which at 1:1 comes back as 2 in the unit m.
  d.Line(0, 2000, 0, 0, "999990000001,新ケーブル,2C,m");
  int32_t status = 0;
  ASSERT_EQ(1, QorvSaveFileOfRZX(path.c_str(), d.handle(), &status));
}

class CadSessionWindow : public EstWindow {
 protected:
  void SetUp() override {
    ViewEnv::SetUp();
    // The shipped 電気 user master, whose lighting materials carry CAD codes.
    const std::string mst = (const char*)GetMstDrv(1, 0);
    ASSERT_TRUE(plat::MakeDirs(mst));
    // Mapping S: to the source tree lets the shipped files be listed by drive path; they are
    // copied, so the tests work on their own master.
    plat::SetDrive('S', std::string(ULDRA_SOURCE_DIR) + "/data/install/MASTER");
    for (const plat::FileInfo& f : plat::ListFiles("S:\\電気\\1\\*")) {
      std::string bytes;
      ASSERT_TRUE(plat::ReadWholeFile("S:\\電気\\1\\" + f.name, bytes));
      suite.Write(mst + f.name, bytes);
    }
    // The CAD's own menu and panel differ in text from the estimate program's, so a test can tell
    // which pair is in place.
    suite.Write("C:\\CAD\\CmdPanel.def", "cad panel\r\n");
    suite.Write("C:\\CAD\\CadWindow.mnu", "cad menu\r\n");
    ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\SETTEI"));
    suite.Write("C:\\zb2CadWindow.mnu", "our menu\r\n");
    suite.Write("C:\\zb2CmdPanel.def", "our panel\r\n");
    SetVeskoIni("C:\\CAD\\", 1);
    WritePrivateProfileString("SYSTEM", "種別電気", "1", IniFilePath().c_str());
    const std::string program = plat::test::CadStandIn();
    ASSERT_EQ(0, symlink(program.c_str(), suite.host("C:\\CAD\\main").c_str()));
    setenv("ULDRA_CAD_CLOSE_MS", "300", 1);
    SaveDrawing(stem + "-2.rzf");
    SaveDrawing(stem + "-5.rzf");
  }
  void TearDown() override {
    // The variable belongs to the whole process, so it must not outlive the test.
    unsetenv("ULDRA_CAD_CLOSE_MS");
    EstWindow::TearDown();
  }
  plat::test::ProgramOwner programs_;
};

TEST_F(CadSessionWindow, ChosenDrawingsAreEditedAndTheirTotalsBecomeRows) {
  WriteLevel1(Blank().get());
  Open();
  plat::test::DialogDriver driver;
  driver.On(21002, [](CDialog& dd) {
    auto& d = static_cast<CRzfSelectDlg&>(dd);
    // Slots count from 0 while file names count from 1: slot 1 is "-2.rzf" and slot 4 is "-5.rzf".
    d.OnSlotButton(1, 0);
    d.OnSlotButton(4, 1);
    plat::test::PressButton(d, 1);
  });
  int shown = 0;
  driver.On(126, [&](CDialog& d) {
    char count[16] = {};
    d.GetDlgItemText(185, count, sizeof count);
    EXPECT_STREQ(count, "2");
    shown = 1;
    plat::test::PressButton(d, 1);
  });
  view_->OnCadCommand();
  EXPECT_EQ(shown, 1);

  const std::string answer = suite.Read("C:\\CAD\\SETTEI\\from_cad.atr");
  EXPECT_NE(answer.find("argc=2\r\narg1=" + stem + "-2.rzf\r\narg2=" + stem + "-5.rzf\r\n"), std::string::npos)
      << answer;
  EXPECT_NE(answer.find("code=2\r\nmenu=our menu\r\npanel=our panel\r\n"), std::string::npos) << answer;
  EXPECT_EQ(suite.Read("C:\\CAD\\CadWindow.mnu"), "cad menu\r\n");
  EXPECT_EQ(suite.Read("C:\\CAD\\CmdPanel.def"), "cad panel\r\n");
  EXPECT_FALSE(suite.Exists("C:\\CAD\\SETTEI\\to_cad.atr"));
  EXPECT_EQ(GetHistCadMode(), 0);

  const SheetBlock* s = view_->GetDocument()->m_cur;
  ASSERT_EQ(WhatIsEndOfData(s), 2);
  EXPECT_EQ(s->rows[0].kind, 1);
  EXPECT_EQ(s->rows[0].takeoffQty, 2.0f) << "one figure in each drawing";
  EXPECT_STREQ(s->rows[0].name, "ＬＥＤベースライト") << "the master's material";
  EXPECT_STREQ(s->rows[1].name, "新ケーブル");
  // Two drawings with 2 m of cable each give 4. The code is not in the master, so the row keeps
  // the name written in the drawing.
  EXPECT_EQ(s->rows[1].takeoffQty, 4.0f);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(CadSessionWindow, NoCadProgramAndNoToolPanelAreTold) {
  WriteLevel1(Blank().get());
  Open();
  struct Case {
    bool removeMain, removePanel;
    // The order matters: main stays deleted in the second case, so with both files gone the
    // missing panel is the one reported.
    const char* text;
  } cases[] = {{true, false, "図面ｼｽﾃﾑがありません。"}, {false, true, "図面ｼｽﾃﾑがﾏｯﾁしていません。"}};
  for (const Case& c : cases) {
    if (c.removeMain) DeleteFile("C:\\CAD\\main");
    if (c.removePanel) DeleteFile("C:\\CAD\\CmdPanel.def");
    plat::test::DialogDriver driver;
    driver.On(21002, [](CDialog& dd) {
      static_cast<CRzfSelectDlg&>(dd).OnSlotButton(1, 0);
      plat::test::PressButton(dd, 1);
    });
    boxes.Clear();
    view_->OnCadCommand();
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.text;
    EXPECT_EQ(boxes.boxes()[0].text, c.text);
    EXPECT_EQ(boxes.boxes()[0].caption, "図面編集");
    EXPECT_FALSE(suite.Exists("C:\\CAD\\SETTEI\\to_cad.atr"));
    EXPECT_EQ(GetHistCadMode(), 0);
  }
}

TEST_F(CadSessionWindow, TradeButtonRunsTheTotalsThroughMessage1124) {
  auto l1 = Blank();
  l1->rows[0] = VRow(3, "既存", 1, 100);
  WriteLevel1(l1.get());
  Open();
  plat::test::DialogDriver driver;
  driver.On(21002, [](CDialog& dd) {
    auto& d = static_cast<CRzfSelectDlg&>(dd);
    d.OnSlotButton(4, 0);
    plat::test::PressButton(d, 1062);
  });
  driver.On(126, [](CDialog& d) {
    plat::test::SetCheck(d, 1118, 1);
    plat::test::PressButton(d, 1);
  });
  boxes.Answer(IDYES);
  view_->OnCadCommand();
  const std::string answer = suite.Read("C:\\CAD\\SETTEI\\from_cad.atr");
  EXPECT_NE(answer.find("argc=1\r\narg1=" + stem + "-5.rzf\r\ncode=3\r\nmenu=cad menu\r\n"), std::string::npos)
      << answer;
  EXPECT_FALSE(suite.Exists("C:\\CAD\\CadWindow.tmp")) << "a totals run swaps no menus";
  const SheetBlock* s = view_->GetDocument()->m_cur;
  // One drawing yields two rows, a figure and a cable; had the old row stayed, the end would be 3.
  EXPECT_EQ(WhatIsEndOfData(s), 2) << "the old row was deleted first";
  EXPECT_EQ(s->rows[0].takeoffQty, 1.0f);
}
}  // namespace
