// The installed varo4 as the user meets it: started as the cabinet starts it on a private X
// server under a window manager (scripts/with-wm; headless it is skipped), clicks and keys
// through xdotool at a typist's pace. Text typed into a cell and not yet left is what 保存,
// 印刷, 工事項目 and the window's close write; one click on 全項目へ of the item choice
// that opens with the estimate is taken. An estimate whose record has no sheet yet opens as a
// new one does.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <cstring>
#include <string>
#include <vector>

#include "installedvaro4.h"
#include "plat/files.h"
#include "plat/dialogdriver.h"
#include "uldratest/xservertest.h"
#include "varo4ids.h"

CVaro4App theApp;

namespace {

constexpr const char* kTitle = kEstimateTitle;
constexpr const char* kItemChoice = kItemChoiceTitle;
constexpr UINT kSave = 32868;

struct Point {
  int x = 0, y = 0;
};

class TypedCell : public InstalledVaro4 {
 protected:
  // Where the installed varo4 has what the tests click, from the corner of the inside of its
  // window (or of the item choice): measured on the estimate opened here, on this screen under
  // this window manager, as the program opens it. The cells are checked against the view's
  // own hit test.
  void MeasureScreen() {
    WriteOneMaterial();
    // The item choice the start opens: where its 全項目へ is, then pressed.
    plat::test::DialogDriver driver;
    auto measure = [&](CDialog& d) {
      RECT b{};
      ::GetWindowRect(d.GetDlgItem(IDCANCEL)->m_hWnd, &b);
      POINT o{0, 0};
      ::ClientToScreen(d.m_hWnd, &o);
      allItems_ = {(b.left + b.right) / 2 - o.x, (b.top + b.bottom) / 2 - o.y};
      plat::test::PressButton(d, IDCANCEL);
    };
    driver.On(131, measure);
    driver.On(11043, measure);
    ASSERT_NO_FATAL_FAILURE(OpenFrameWith(driver));
    WaitLoaded();
    ASSERT_EQ(view_->GetDocument()->m_level, 1);
    ASSERT_GT(allItems_.x, 0);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    const plat::test::ServerWindow server = plat::test::SettledOnTheServer(plat::test::NativeWindowId(frameHwnd_));
    const int insideX = server.outside.left + server.left, insideY = server.outside.top + server.top;
    plat::PumpMessages(50);
    auto inside = [&](POINT p) { return Point{p.x - insideX, p.y - insideY}; };
    auto centre = [](RECT r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    // Cells of the view: 名称 of row 1 and 拾数 of row 0.
    const int* e = view_->CurEdges();
    const int h = view_->m_rowH;
    ASSERT_GT(h, 0);
    auto cell = [&](int col, int row, Point* at) {
      const CPoint c((e[col] + e[col + 1]) / 2, (row + 3) * h + h / 2);
      SheetCellPos hit;
      ASSERT_TRUE(view_->HitTestCell(c, &hit) && hit.row == row && hit.col == col) << "column " << col << " row " << row;
      POINT p{c.x, c.y};
      ::ClientToScreen(view_->m_hWnd, &p);
      *at = inside(p);
    };
    cell(1, 1, &name1_);
    cell(3, 0, &qty0_);
    ASSERT_EQ(view_->GetColumnKind(0, SheetCellPos{3, 0}), 3);
    // 編集 of the menu bar, 印刷 of the tool bar, 工事項目 of the side panel.
    RECT r{};
    ASSERT_TRUE(MenuBarItemOf(kSave, &r));
    editMenu_ = inside(centre(r));
    CToolBar& tools = frame_->m_wndToolBar;
    tools.GetItemRect(tools.CommandToIndex(ID_CMD_PRINT), &r);
    POINT p = centre(r);
    ::ClientToScreen(tools.m_hWnd, &p);
    printButton_ = inside(p);
    ASSERT_NE(view_->m_pKoujiBtn, nullptr);
    ::GetWindowRect(view_->m_pKoujiBtn->m_hWnd, &r);
    koujiButton_ = inside(centre(r));
    CloseWindow();
    view_ = nullptr;
  }

  // varo4 started on the estimate as the cabinet starts it; its process id.
  int Start() {
    WriteOneMaterial();
    return StartAsTheCabinet();
  }

  std::unique_ptr<SheetBlock> SheetOnDisk() {
    auto s = Blank();
    EXPECT_EQ(ReadSheet1(nullptr, stem.c_str(), s.get()), 1);
    return s;
  }

  Point allItems_;     // 全項目へ of the item choice, from the corner of its inside
  Point name1_;        // 名称 of row 1
  Point qty0_;         // 拾数 of row 0
  Point editMenu_;     // 編集 of the menu bar
  Point printButton_;  // 印刷 of the tool bar
  Point koujiButton_;  // 工事項目 of the side panel
};

// What is typed, and where the file must show it.
struct Typing {
  const char* what;
  bool names;   // "zz7 ↓ yy7" into 名称 of rows 1 and 2; else 55 over 拾数 1 of row 0
};
// How the command is given, and the sign that it has read or written the sheet.
enum class Road { Save, Print, Kouji, Close };
struct Case {
  Road road;
  Typing typing;
};

TEST_F(TypedCell, EveryCommandThatWritesTheSheetTakesTheCellBeingTyped) {
  ASSERT_NO_FATAL_FAILURE(MeasureScreen());
  const Typing names{"zz7 ↓ yy7", true}, qty{"55 over 拾数 1", false};
  const Case cases[] = {
      {Road::Save, names}, {Road::Save, qty}, {Road::Print, names}, {Road::Kouji, names}, {Road::Close, names},
  };
  for (const Case& c : cases) {
    static const char* const kRoad[] = {"保存", "印刷", "工事項目", "close"};
    SCOPED_TRACE(std::string(kRoad[(int)c.road]) + ": " + c.typing.what);
    int pid = 0;
    const unsigned long frame = StartAtAllItems(&pid);
    ASSERT_NE(frame, 0u) << plat::test::RegisteredTitles();
    // Typed at the idle program; the cell is not left.
    if (c.typing.names) {
      ASSERT_TRUE(xdo_.ClickWhenIdle(frame, name1_.x, name1_.y, "名称 of row 1"));
      ASSERT_TRUE(xdo_.Type("zz7") && xdo_.Key("Down") && xdo_.Type("yy7"));
    } else {
      ASSERT_TRUE(xdo_.ClickWhenIdle(frame, qty0_.x, qty0_.y, "拾数 of row 0"));
      ASSERT_TRUE(xdo_.Type("55"));
    }
    const char* awaited = nullptr;   // the window that says the command has read the sheet
    switch (c.road) {
      case Road::Save: {
        // 編集, then 保存, the second entry from the end, by keys.
        const size_t before = xdo_.ShownOf(pid).size();
        ASSERT_TRUE(xdo_.ClickWhenIdle(frame, editMenu_.x, editMenu_.y, "編集"));
        ASSERT_TRUE(plat::test::WaitUntil([&] { return xdo_.ShownOf(pid).size() > before; }, 30000)) << "編集 did not open";
        ASSERT_TRUE(xdo_.Run({"key", "--delay", "80", "Up", "Up", "Return"}));
        awaited = "varo4";   // 保存しました。
        break;
      }
      case Road::Print:
        ASSERT_TRUE(xdo_.ClickWhenIdle(frame, printButton_.x, printButton_.y, "印刷"));
        awaited = "印刷";
        break;
      case Road::Kouji:
        ASSERT_TRUE(xdo_.ClickWhenIdle(frame, koujiButton_.x, koujiButton_.y, "工事項目"));
        awaited = "工事項目選択";
        break;
      case Road::Close:
        ASSERT_TRUE(xdo_.Key("alt+F4"));
        break;
    }
    if (awaited) {
      ASSERT_NE(xdo_.WaitShown(awaited, 60000), 0u) << plat::test::RegisteredTitles();
    } else {
      const int status = programs_.WaitForExit(pid, 60000);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    auto s = SheetOnDisk();
    if (c.typing.names) {
      EXPECT_STREQ(s->rows[1].name, "zz7");
      EXPECT_STREQ(s->rows[2].name, "yy7");
    } else {
      EXPECT_EQ(s->rows[0].takeoffQty, 55.0f);
    }
    EXPECT_STREQ(s->rows[0].name, "照明器具");
    programs_.EndAll(HasFailure());
  }
}

// The user sees the item choice drawn and clicks 全項目へ once, 0.3 s later: the click is
// taken. Also on a machine so loaded that varo4 runs a twentieth of the time (held still
// 200 ms, let run 10 ms, until the click is given and 0.7 s after): the box may be drawn long
// before varo4 has gone on from drawing it.
TEST_F(TypedCell, OneClickOnAllItemsAsTheChoiceComesIsTaken) {
  ASSERT_NO_FATAL_FAILURE(MeasureScreen());
  plat::test::XServer x;
  if (!x.available()) GTEST_SKIP() << "no X server with the test extension";
  for (const bool starved : {false, false, true, true, true}) {
    SCOPED_TRACE(starved ? "varo4 starved" : "varo4 as it runs");
    const int pid = Start();
    ASSERT_GT(pid, 0);
    std::atomic<bool> starve{starved}, done{false};
    std::thread starver([&] {
      while (!done) {
        if (starve) kill(pid, SIGSTOP);
        usleep(200000);
        kill(pid, SIGCONT);
        usleep(10000);
      }
    });
    struct Join {
      std::atomic<bool>& done;
      std::thread& t;
      ~Join() {
        done = true;
        t.join();
      }
    } join{done, starver};
    const unsigned long choice = xdo_.WaitShown(kItemChoice, 60000);
    ASSERT_NE(choice, 0u) << plat::test::RegisteredTitles();
    ASSERT_TRUE(plat::test::WaitUntil([&] { return x.Colours(choice) > 2; }, 60000)) << "the box was not drawn";
    usleep(300000);
    int sx = 0, sy = 0;
    ASSERT_TRUE(x.OnScreen(choice, allItems_.x, allItems_.y, &sx, &sy));
    x.Click(sx, sy);
    usleep(700000);
    starve = false;
    EXPECT_TRUE(plat::test::WaitUntil([&] { return xdo_.Shown(kItemChoice).empty(); }, 30000))
        << "the click on 全項目へ was not taken";
    EXPECT_NE(xdo_.WaitShown(kTitle, 30000), 0u);
    programs_.EndAll(HasFailure());
  }
}

// The record the cabinet hands over names its stem, but no sheet of the estimate is on the
// disk (none was made, or they went): varo4 opens it as a new estimate, with its title and the
// item choice, its sheets made where the cabinet makes a new estimate's; a row typed and
// saved is in the file. A record another cabinet made in its place after the hand-over (the
// old one deleted, its number given again) is refused: nothing is made under the stem.
TEST_F(TypedCell, ARecordWithoutSheetsOpensAsANewEstimate) {
  ASSERT_NO_FATAL_FAILURE(MeasureScreen());
  static const char* const kFiles[] = {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"};
  auto removeSheets = [&] {
    for (const char* ext : kFiles) std::remove(suite.host(stem + ext).c_str());
  };
  auto anySheet = [&] {
    std::string found;
    for (const char* ext : kFiles)
      if (plat::FileExists(stem + ext)) found += std::string(" ") + ext;
    return found;
  };
  {
    SCOPED_TRACE("the record handed over");
    removeSheets();
    const int pid = StartAsTheCabinet();
    ASSERT_GT(pid, 0);
    ASSERT_NE(xdo_.WaitShown(kItemChoice, 60000), 0u) << plat::test::RegisteredTitles()
        << (xdo_.Look(plat::test::RunOutputFolder("varo4-nosheet"), "no-choice"), "");
    ASSERT_EQ(anySheet(), " .atr .dt1 .dt2 .dt3 .loc1 .loc2") << "made with the choice";
    ASSERT_TRUE(xdo_.Activate(kItemChoice) && xdo_.Key("Escape"));
    const unsigned long frame = xdo_.WaitShown(kTitle, 60000);
    ASSERT_NE(frame, 0u) << plat::test::RegisteredTitles();
    ASSERT_TRUE(plat::test::WaitUntil([&] { return xdo_.Shown(kItemChoice).empty(); }, 60000));
    ASSERT_TRUE(xdo_.Activate(kTitle));
    ASSERT_TRUE(xdo_.ClickWhenIdle(frame, name1_.x, name1_.y, "名称 of row 1"));
    ASSERT_TRUE(xdo_.Type("zz7"));
    const size_t before = xdo_.ShownOf(pid).size();
    ASSERT_TRUE(xdo_.ClickWhenIdle(frame, editMenu_.x, editMenu_.y, "編集"));
    ASSERT_TRUE(plat::test::WaitUntil([&] { return xdo_.ShownOf(pid).size() > before; }, 30000)) << "編集 did not open";
    ASSERT_TRUE(xdo_.Run({"key", "--delay", "80", "Up", "Up", "Return"}));
    ASSERT_NE(xdo_.WaitShown("varo4", 60000), 0u) << plat::test::RegisteredTitles();   // 保存しました。
    EXPECT_STREQ(SheetOnDisk()->rows[1].name, "zz7");
    programs_.EndAll(HasFailure());
  }
  {
    SCOPED_TRACE("another record made in its place after the hand-over");
    removeSheets();
    HandOverAsTheCabinet(data, 0x4321, 0x1234);
    const std::string drawer = suite.Read(data + "T0001H.hik");
    suite.Write("C:\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\\r\n");
    const int pid = programs_.Start({program_}, {"ULDRA_CWD=C:\\"});
    ASSERT_GT(pid, 0);
    // The box that says why: the estimate is not opened.
    ASSERT_NE(xdo_.WaitShown("varo4", 60000), 0u) << plat::test::RegisteredTitles();
    EXPECT_TRUE(xdo_.Shown(kItemChoice).empty());
    EXPECT_EQ(anySheet(), "");
    EXPECT_EQ(suite.Read(data + "T0001H.hik"), drawer);
    programs_.EndAll(HasFailure());
  }
}

}  // namespace
