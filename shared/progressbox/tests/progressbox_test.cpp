// The progress box as a second program has it (dialog 157, text line 298, bar frame 154)
// driven headless: the line and the bar reached through the program's ids, 中止 asked
// and answered, and the program-wide box pointer with two boxes; under a window manager,
// the box without a title bar, centred on its owner and kept on the screen, and back above
// its owner after a question.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "plat/app.h"
#include "plat/resources.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "plat/dialogdriver.h"
#include "plat/uiseams.h"
#include "plat/windowpictures.h"
#include "uldratest/xdotest.h"
#include "progressbox/longwork.h"
#include "progressbox/progressdlg.h"

namespace {

using plat::DlgItem;
const DlgItem kBox[] = {
    {plat::CTL_STATIC, 298, "", 8, 6, 150, 10, SS_LEFT},
    {plat::CTL_STATIC, 154, nullptr, 8, 22, 148, 10, SS_SUNKEN | SS_WHITERECT},
    {plat::CTL_BUTTON, IDCANCEL, "中止", 57, 38, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
};
// A question whose はい fills most of it, where a stray click lands.
const DlgItem kAsk[] = {
    {plat::CTL_BUTTON, IDOK, "はい", 4, 4, 152, 40, BS_PUSHBUTTON | WS_TABSTOP},
    {plat::CTL_BUTTON, IDCANCEL, "いいえ", 57, 48, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
};
const plat::DialogTemplate kDialogs[] = {
    {157, "", nullptr, 0, 164, 58, WS_POPUP | WS_BORDER | DS_MODALFRAME, kBox, plat::CountOf(kBox)},
    {158, "押下試験", nullptr, 0, 160, 66, WS_POPUP | WS_CAPTION | DS_MODALFRAME, kAsk, plat::CountOf(kAsk)},
};

class ProgressBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static plat::ResourceSet set;
    set.dialogs = kDialogs;
    set.dialogCount = plat::CountOf(kDialogs);
    static bool done = false;
    if (!done) plat::RegisterResources(&set);
    done = true;
  }
  void TearDown() override {
    if (g_pProgressDlg) g_pProgressDlg->DestroyWindow();
  }
  static std::string Text(CWnd& w, int id) {
    char buf[256] = {};
    w.GetDlgItemText(id, buf, sizeof buf);
    return buf;
  }
};

TEST_F(ProgressBoxTest, LineAndBarThroughTheProgramsIds) {
  CProgressDlg* box = new CProgressDlg(nullptr, 157, 298, 154);
  ASSERT_EQ(g_pProgressDlg, box);
  ASSERT_TRUE(::IsWindow(box->m_hWnd));
  ::SendMessage(box->m_hWnd, WM_PROGRESSBOX, 0, (LPARAM) "単価を読んでいます。");
  EXPECT_EQ(Text(*box, 298), "単価を読んでいます。");
  // The percentage goes to the bar frame: blue up to the share, white after it.
  HWND bar = ::GetDlgItem(box->m_hWnd, 154);
  ASSERT_NE(bar, nullptr);
  RECT r{};
  ::GetClientRect(bar, &r);
  plat::PumpMessages(20);
  ::SendMessage(box->m_hWnd, WM_PROGRESSBOX, 0, 0);
  ::SendMessage(box->m_hWnd, WM_PROGRESSBOX, 40, 0);
  const int y = (r.top + r.bottom) / 2;
  EXPECT_EQ(plat::test::WindowPixel(bar, r.left + (r.right - r.left) / 5, y), RGB(0, 0, 255));
  EXPECT_EQ(plat::test::WindowPixel(bar, r.left + (r.right - r.left) * 4 / 5, y), RGB(255, 255, 255));
  box->DestroyWindow();
  EXPECT_EQ(g_pProgressDlg, nullptr);
}

TEST_F(ProgressBoxTest, StopIsAskedAndOnlyYesStops) {
  plat::MessageBoxScript answers;
  CProgressDlg* box = new CProgressDlg(nullptr, 157, 298, 154);
  answers.Answer(IDNO);
  plat::test::PressButton(*box, IDCANCEL);
  EXPECT_EQ(box->m_cancel, 0);
  answers.Answer(IDYES);
  plat::test::PressButton(*box, IDCANCEL);
  EXPECT_EQ(box->m_cancel, 1);
  ASSERT_EQ(answers.boxes().size(), 2u);
  EXPECT_EQ(answers.boxes()[0].text, "中止しますか？");
  EXPECT_EQ(answers.boxes()[0].caption, "警告");
  box->DestroyWindow();
}

// Work whose copy ends in a sync that cannot be stopped and goes on after it: 中止 is
// withheld and the line says so for the sync only; after it 中止 is offered and stops the
// work again. Work that could not be stopped from the start stays so.
TEST_F(ProgressBoxTest, AStepThatCannotBeStoppedWithholdsStopOnlyForItself) {
  plat::MessageBoxScript answers;
  CLongWork::SetBoxDelay(0);
  struct Reset {
    ~Reset() { CLongWork::SetBoxDelay(CLongWork::kDefaultBoxDelay); }
  } reset;
  auto stopEnabled = [] { return ::IsWindowEnabled(::GetDlgItem(g_pProgressDlg->m_hWnd, IDCANCEL)) != FALSE; };
  {
    CLongWork work(nullptr, CLongWork::Box{157, 298, 154}, "ｼｽﾃﾑ復元中", true);
    ASSERT_NE(g_pProgressDlg, nullptr);
    EXPECT_FALSE(work.Step("FDから読んでいます。", 1, 4));
    EXPECT_TRUE(stopEnabled());
    work.Unstoppable("書き込みを仕上げています。（中止できません）");
    EXPECT_FALSE(stopEnabled());
    EXPECT_EQ(Text(*g_pProgressDlg, 298), "書き込みを仕上げています。（中止できません）");
    work.StoppableAgain();
    EXPECT_TRUE(stopEnabled());
    EXPECT_EQ(Text(*g_pProgressDlg, 298), "ｼｽﾃﾑ復元中");
    answers.Answer(IDYES);
    plat::test::PressButton(*g_pProgressDlg, IDCANCEL);
    EXPECT_TRUE(work.Step("復元前のﾃﾞｰﾀを控えています。", 2, 4)) << "中止 after the sync stops the work";
    EXPECT_TRUE(work.Stopped());
  }
  EXPECT_EQ(g_pProgressDlg, nullptr);
  {
    CLongWork work(nullptr, CLongWork::Box{157, 298, 154}, "書込中", false);
    ASSERT_NE(g_pProgressDlg, nullptr);
    work.Unstoppable("仕上げています。");
    work.StoppableAgain();
    EXPECT_FALSE(stopEnabled()) << "work that cannot be stopped never offers 中止";
  }
}

// With the program's own delay, work that ends at once shows no box, and work that has run
// for most of a second has its box at its next step.
TEST_F(ProgressBoxTest, LongWorkHasItsBoxWithinTheFirstSecond) {
  ASSERT_EQ(CLongWork::BoxDelay(), CLongWork::kDefaultBoxDelay);
  {
    CLongWork work(nullptr, CLongWork::Box{157, 298, 154}, "ｼｽﾃﾑ復元中", true);
    EXPECT_FALSE(work.Step("FDから読んでいます。", 1, 2));
  }
  EXPECT_EQ(g_pProgressDlg, nullptr) << "a box for work that ended at once";
  CLongWork work(nullptr, CLongWork::Box{157, 298, 154}, "ｼｽﾃﾑ復元中", true);
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < 900) usleep(10000);
  work.Step("FDから読んでいます。", 1, 2);
  EXPECT_NE(g_pProgressDlg, nullptr) << "no box after " << ::GetTickCount() - start << " ms of work";
}

// A box opened while another is open becomes the program's box; closing the older one
// leaves the newer in place.
TEST_F(ProgressBoxTest, TheLatestBoxIsTheProgramsBox) {
  CProgressDlg* first = new CProgressDlg(nullptr, 157, 298, 154);
  CProgressDlg* second = new CProgressDlg(nullptr, 157, 298, 154);
  EXPECT_EQ(g_pProgressDlg, second);
  ::SendMessage(g_pProgressDlg->m_hWnd, WM_PROGRESSBOX, 0, (LPARAM) "二つ目");
  EXPECT_EQ(Text(*second, 298), "二つ目");
  EXPECT_EQ(Text(*first, 298), "");
  first->DestroyWindow();
  EXPECT_EQ(g_pProgressDlg, second);
  second->DestroyWindow();
  EXPECT_EQ(g_pProgressDlg, nullptr);
}

bool Inside(const RECT& in, const RECT& out) {
  return in.left >= out.left && in.top >= out.top && in.right <= out.right && in.bottom <= out.bottom;
}

// The box has no title bar of its own (only a thin border) and opens centred on its owner;
// an owner that hangs off the screen has the box on the screen.
TEST_F(ProgressBoxTest, UnderAWindowManagerTheBoxIsCentredOnItsOwnerAndOnTheScreen) {
  plat::InitWindowLayer();
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  if (plat::test::FindOnPath("xwininfo").empty()) GTEST_SKIP() << "needs xwininfo";
  const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  struct Case {
    const char* name;
    RECT owner;
    bool offScreen;   // the owner hangs off the screen's bottom right
  } cases[] = {
      {"owner in the middle", {200, 150, 900, 650}, false},
      {"owner off the bottom right", {screen.right - 150, screen.bottom - 80, screen.right + 550, screen.bottom + 420}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, c.owner, nullptr, 0));
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    const plat::test::ServerWindow o = plat::test::SettledOnTheServer(plat::test::NativeWindowId(owner.m_hWnd));
    ASSERT_TRUE(o.viewable);
    CProgressDlg* box = new CProgressDlg(&owner, 157, 298, 154);
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    const plat::test::ServerWindow b = plat::test::SettledOnTheServer(plat::test::NativeWindowId(box->m_hWnd));
    ASSERT_TRUE(b.viewable);
    EXPECT_EQ(b.top, b.bottom) << "no title bar";
    EXPECT_LE(b.top, 2);
    EXPECT_TRUE(Inside(b.outside, screen)) << b.outside.left << "," << b.outside.top << " " << b.outside.right << ","
                                           << b.outside.bottom;
    if (!c.offScreen) {
      EXPECT_TRUE(Inside(b.outside, o.outside));
      EXPECT_LE(std::abs((b.outside.left + b.outside.right) - (o.outside.left + o.outside.right)), 4);
      EXPECT_LE(std::abs((b.outside.top + b.outside.bottom) - (o.outside.top + o.outside.bottom)), 4);
    }
    box->DestroyWindow();
    owner.DestroyWindow();
  }
}

// A question the work asks over its owner gives the activation back to the owner when it
// closes, and the window manager raises the owner: the box comes back above it, active,
// as the work goes on.
TEST_F(ProgressBoxTest, UnderAWindowManagerTheBoxIsBackOnTopAfterAQuestionOverItsOwner) {
  plat::InitWindowLayer();
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo(programs);
  if (!xdo.available() || plat::test::FindOnPath("xprop").empty()) GTEST_SKIP() << "needs xdotool and xprop";
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{200, 150, 900, 650}, nullptr, 0));
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  CLongWork::SetBoxDelay(0);
  struct Reset {
    ~Reset() { CLongWork::SetBoxDelay(CLongWork::kDefaultBoxDelay); }
  } reset;
  CLongWork work(&owner, CLongWork::Box{157, 298, 154}, "ｼｽﾃﾑ保管中", true);
  ASSERT_NE(g_pProgressDlg, nullptr);
  const unsigned long box = plat::test::NativeWindowId(g_pProgressDlg->m_hWnd);
  const unsigned long under = plat::test::NativeWindowId(owner.m_hWnd);
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  // The sign the screen tests wait for before a click: no arrow over the owner while the
  // work runs.
  ASSERT_TRUE(xdo.Run({"mousemove", "--window", std::to_string(under), "20", "20"}));
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    work.Step(nullptr, 0, 1000000);
    return !plat::test::ServerCursorPointsWithItsTip();
  }, 10000)) << "the arrow over the owner while the work runs";
  // The question answered by the user's Escape once it is drawn.
  int answer = 0;
  plat::test::SetModalShownHook([&](HWND dlg, bool drawn) {
    if (!drawn) return;
    answer = programs.Start({plat::test::FindOnPath("xdotool"), "windowactivate", "--sync",
                             std::to_string(plat::test::NativeWindowId(dlg)), "sleep",
                             plat::test::XdoTool::kReactionPause, "key", "--delay", "80", "Escape"});
  });
  CDialog ask(158, &owner);
  EXPECT_EQ(ask.DoModal(), IDCANCEL);
  plat::test::SetModalShownHook(nullptr);
  EXPECT_GT(answer, 0);
  int64_t done = 0;
  const bool onTop = plat::test::WaitUntil([&] {
    work.Step("FDに書き込んでいます。", ++done, 1000000);
    usleep(20000);
    return plat::test::StackedAt(box) > plat::test::StackedAt(under) && plat::test::ManagersActiveWindow() == box;
  }, 10000);
  EXPECT_TRUE(onTop) << "box at " << plat::test::StackedAt(box) << ", owner at " << plat::test::StackedAt(under)
                     << ", active " << plat::test::ManagersActiveWindow() << " (box " << box << ")";
  EXPECT_FALSE(work.Stopped());
}

// The user clicks where the question comes up while it is being mapped, before it is drawn:
// the click answers nothing, and the question waits for what the user gives once it is
// on the screen (Escape, いいえ).
TEST_F(ProgressBoxTest, AClickGivenBeforeTheQuestionWasDrawnDoesNotAnswerIt) {
  plat::InitWindowLayer();
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  plat::test::ProgramOwner programs;
  plat::test::XdoTool xdo(programs);
  if (!xdo.available()) GTEST_SKIP() << "needs xdotool";
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{200, 150, 900, 650}, nullptr, 0));
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  int escape = 0;
  plat::test::SetModalShownHook([&](HWND dlg, bool drawn) {
    const std::string id = std::to_string(plat::test::NativeWindowId(dlg));
    if (!drawn) {
      // Mapped on the server, not yet drawn by the program: a click on はい.
      EXPECT_TRUE(xdo.Run({"search", "--sync", "--onlyvisible", "--name", plat::test::ExactTitlePattern("押下試験"),
                           "mousemove", "--window", id, "60", "30", "click", "1"}));
    } else {
      escape = programs.Start({plat::test::FindOnPath("xdotool"), "windowactivate", "--sync", id, "sleep",
                               plat::test::XdoTool::kReactionPause, "key", "--delay", "80", "Escape"});
    }
  });
  CDialog ask(158, &owner);
  const INT_PTR answer = ask.DoModal();
  plat::test::SetModalShownHook(nullptr);
  EXPECT_GT(escape, 0);
  EXPECT_EQ(answer, IDCANCEL) << "the click from before the question was drawn answered it";
  owner.DestroyWindow();
}

}  // namespace
