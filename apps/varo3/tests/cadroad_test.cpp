// The drawing road from end to end with the CAD stand-in as the CAD program: a click on
// an estimate with the CAD open kind starts it on the estimate's drawing, it counts the
// tagged figures and lines of the drawing and writes the totals file as it closes, and the
// cabinet shows the totals (126), places them (127) into the level-1 sheet and shows the
// estimate's new amount. Also run on a private X server under a window manager, where the
// CAD program's window shows (scripts/with-wm), and where a user's clicks and held keys
// take the 電気 totals of the drawing dialog through 集計挿入 and 挿入方法.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "gavrin3/calk.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "halvoapidb/testing/drawing.h"
#include "cadmaster.h"
#include "inserthouhoudlg.h"
#include "plat/files.h"
#include "plat/profile.h"
#include "plat/dialogdriver.h"
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "uldratest/xservertest.h"
#include "screenuser.h"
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
    if (!std::filesystem::exists(plat::test::CadStandIn())) GTEST_SKIP() << "the CAD stand-in is not built";
    // The CAD folder with the stand-in as its program, and the files a session swaps.
    ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\SETTEI"));
    Put("C:\\CAD\\CmdPanel.def", "cad panel\r\n");
    Put("C:\\CAD\\CadWindow.mnu", "cad menu\r\n");
    Put(std::string(kStart) + "\\zb2CadWindow.mnu", "our menu\r\n");
    Put(std::string(kStart) + "\\zb2CmdPanel.def", "our panel\r\n");
    ASSERT_EQ(0, symlink(plat::test::CadStandIn().c_str(), Host("C:\\CAD\\main").c_str()));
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

// ---- the same road as a user takes it, under a window manager -----------------------------

class CadRoadByHand : public CadRoadTest {
 protected:
  void SetUp() override {
    CadRoadTest::SetUp();
    if (IsSkipped()) return;
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "needs xdotool";
    // Real dialogs and boxes, answered by the user's keys and clicks.
    driver_.reset();
    boxes_.reset();
    // The CAD program notes each start before it runs.
    starts_ = Host("C:\\CAD\\starts");
    const std::string main = Host("C:\\CAD\\main");
    std::filesystem::remove(main);
    {
      std::ofstream f(main);
      // Under its own name, from which the stand-in takes the CAD folder.
      f << "#!/bin/bash\necho start >> '" << starts_ << "'\nexec -a \"$0\" '" << plat::test::CadStandIn() << "' \"$@\"\n";
    }
    chmod(main.c_str(), 0755);
    MakeCabinet();
    ASSERT_NO_FATAL_FAILURE(MakeCadPricedMaster());
    Varo3Program().cad = 1;
    Varo3Program().cadNo = 0;
    SetVeskoIni("C:\\CAD\\", 1);
    WritePrivateProfileString("SYSTEM", "種別電気", "1", IniFilePath().c_str());
    Open();
    ::ShowWindow(frameHwnd_, SW_SHOW);
    ::SetForegroundWindow(frameHwnd_);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    ClickTan(3);
    ledger_ = view_->m_daichou.get();
    ASSERT_NE(ledger_, nullptr);
    ::SendMessage(ledger_->m_hWnd, WM_COMMAND, IDC_DAI_OPEN_CAD, 0);
    ASSERT_EQ(ledger_->GetOpenKind(), 1);
  }
  int CadStarts() {
    std::ifstream f(starts_);
    int n = 0;
    for (std::string line; std::getline(f, line);) ++n;
    return n;
  }
  // A click of the X server's mouse on the first estimate, once the cabinet shows the arrow
  // there; the drawing session runs inside it, driven by `user`, until the user closes the
  // drawing dialog.
  void ClickFirstEstimate(const ScreenUser::Answer& answer) {
    RECT r{};
    ::GetWindowRect(ledger_->m_panes[0].m_hWnd, &r);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    ASSERT_TRUE(xdo_.WaitForArrowAt(0, x, y, "the first estimate of the ledger", 120000,
                                    [] { plat::PumpMessages(20); }))
        << "the cabinet stayed busy";
    ScreenUser user(programs_, ledger_->m_hWnd, answer);
    ASSERT_TRUE(xdo_.ClickAt(0, x, y));
    const bool closed = plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      char title[100] = {};
      if (HWND active = ::GetActiveWindow()) ::GetWindowText(active, title, sizeof title);
      return user.Visits(kZumenTitle) >= 1 && std::string(title) == "見積一覧";
    }, 120000);
    visits_ = {{kZumenTitle, user.Visits(kZumenTitle)}, {kTotalsTitle, user.Visits(kTotalsTitle)},
               {kInsertTitle, user.Visits(kInsertTitle)}};
    ASSERT_TRUE(closed) << "the drawing session did not end";
  }
  // Drawing 1 chosen, then 電気.
  static ScreenUser::Commands ChooseDrawingOneAndTotal(HWND w) {
    return {ScreenUser::ClickAt(w, IDC_ZF_SLOT1), ScreenUser::ClickAt(w, IDC_ZF_DENKI)};
  }
  // A key held down long enough for the X server to repeat it, as a user's can be.
  static std::vector<std::string> HeldKey(const std::string& key) {
    return {"keydown", key, "sleep", "1.5", "keyup", key};
  }
  int Level1Rows() {
    auto sheet = std::make_unique<SheetBlock>();
    if (ReadSheet1(nullptr, HikStemPath(0).c_str(), sheet.get()) != 1) return -1;
    int n = 0;
    for (const auto& row : sheet->rows) n += row.kind != 0;
    return n;
  }
  static constexpr const char* kZumenTitle = "図面ﾌｧｲﾙの選択";
  static constexpr const char* kTotalsTitle = "集計挿入";
  static constexpr const char* kInsertTitle = "挿入方法";
  std::map<std::string, int> visits_;
  CDaichouWnd* ledger_ = nullptr;
  std::string starts_;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

// One 集計 of drawing 1 from the drawing dialog: the CAD program runs once, 集計挿入 and
// 挿入方法 come up once, and however 挿入方法 is left (了解 with a click or a held Return,
// 取消, a held Escape) it goes and the drawing dialog is back with the keyboard, where 取消
// ends the session. A held key repeats (the X server's own repeat) after the window it
// was pressed in has gone.
TEST_F(CadRoadByHand, OneTotalsRunsTheCadProgramOnceAndInsertsOnce) {
  plat::test::KeysRepeatWhileHeld repeating;   // the held keys repeat
  ASSERT_NO_FATAL_FAILURE(SaveDrawing(HikStemPath(0) + "-1.rzf"));
  struct Case {
    const char* how;
    int rows;   // level-1 rows after it: the two totals, or none
  };
  const Case cases[] = {{"了解", 2}, {"Return", 2}, {"取消", 0}, {"Escape", 0}};
  int rowsBefore = 0, startsBefore = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const std::string how = c.how;
    bool totalled = false, left = false;
    std::map<std::string, int> answered;   // the visit of each window answered last
    ClickFirstEstimate([&](const std::string& title, int visit, HWND w) -> ScreenUser::Commands {
      if (answered[title] == visit) return {};
      answered[title] = visit;
      if (title == kZumenTitle && !totalled) {
        totalled = true;
        return ChooseDrawingOneAndTotal(w);
      }
      // Back from 挿入方法 (not on the way to it, while the CAD program runs).
      if (title == kZumenTitle) {
        if (left) return {ScreenUser::ClickAt(w, IDCANCEL)};
        answered[title] = 0;
        return {};
      }
      if (title == kTotalsTitle) return {ScreenUser::ClickAt(w, visit == 1 ? IDOK : IDCANCEL)};
      if (title == kInsertTitle) {
        left = true;
        if (visit > 1) return {{"key", "Escape"}};
        ScreenUser::Commands a = {ScreenUser::ClickAt(w, 260)};   // 全項目
        if (how == "了解" || how == "取消") a.push_back(ScreenUser::ClickAt(w, how == "了解" ? IDOK : IDCANCEL));
        else a.push_back(HeldKey(how));
        return a;
      }
      return {};
    });
    EXPECT_EQ(CadStarts() - startsBefore, 1) << "CAD program starts";
    EXPECT_EQ(visits_[kTotalsTitle], 1) << "集計挿入 shown";
    EXPECT_EQ(visits_[kInsertTitle], 1) << "挿入方法 shown";
    const int rows = Level1Rows();
    EXPECT_EQ(rows - rowsBefore, c.rows) << "rows inserted";
    rowsBefore = rows;
    startsBefore = CadStarts();
  }
}

// Nothing counted in the drawing: a held Return on "集計する材料はありません。" closes the box
// and the CAD program is not started again.
TEST_F(CadRoadByHand, ReturnOnNothingToTotalStartsNothingMore) {
  plat::test::KeysRepeatWhileHeld repeating;   // the held Return repeats
  {
    qorv_rec::TestDrawing d(50);
    ASSERT_TRUE(d.ok());
    d.Line(0, 60, -30, 2, nullptr);
    int32_t status = 0;
    ASSERT_EQ(1, QorvSaveFileOfRZX((HikStemPath(0) + "-1.rzf").c_str(), d.handle(), &status));
  }
  bool totalled = false;
  ClickFirstEstimate([&](const std::string& title, int, HWND w) -> ScreenUser::Commands {
    if (title == kZumenTitle && !totalled) {
      totalled = true;
      ScreenUser::Commands a = ChooseDrawingOneAndTotal(w);
      // The box, once it is on the screen, has the keyboard and shows the arrow over its face.
      a.push_back({"search", "--sync", "--onlyvisible", "--name", plat::test::ExactTitlePattern("集計"),
                   "windowactivate", "--sync", "mousemove", "--window", "%1", "8", "8"});
      a.push_back(ScreenUser::OnceIdle("the face of the box 集計"));
      a.push_back(HeldKey("Return"));
      a.push_back(ScreenUser::ClickAt(w, IDCANCEL));
      return a;
    }
    return {};
  });
  EXPECT_EQ(CadStarts(), 1) << "CAD program starts";
  EXPECT_EQ(visits_[kTotalsTitle], 0);
  EXPECT_EQ(Level1Rows(), 0);
}

}  // namespace
