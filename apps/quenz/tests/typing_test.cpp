// Lines typed into the installed quenz's 工事項目 list (電気) with Return and the keypad's
// Enter, as a user types them: the program started as the launcher starts it on a private X
// server under a window manager (scripts/with-wm; headless it is skipped), keys through
// xdotool. Each case is typed at the idle program (the control) and while quenz works (held
// still until every key is typed, all of it read in one pass) at 60 and at 1 ms a key; then
// 基本構成 leaves the list, which saves it. The file must hold what the idle program saved,
// and what a hand computation gives.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "listmodel.h"
#include "mstlist.h"
#include "plat/cp932.h"
#include "quenzfixture.h"
#include "tirnel3/master.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "uldratest/xservertest.h"

CQuenzApp theApp;

namespace {

namespace fs = std::filesystem;

constexpr const char* kQuenzTitle = "基本構成設定";
constexpr const char* kList = "a\r\nb\r\nc\r\n";   // the list before each case

struct Point {
  int x = 0, y = 0;
};

struct Case {
  const char* what;
  std::vector<std::string> keys;   // xdotool key names, typed into line 1 of the list
  bool numLock;                    // typed with NumLock on
  const char* wanted;              // the list file after 基本構成, lines joined by '|'
};

class Typing : public QuenzWindow {
 protected:
  void SetUp() override {
    QuenzWindow::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "no xdotool";
    if (!x_.available()) GTEST_SKIP() << "no X server with the test extension";
    const char* dir = std::getenv("ULDRA_SUITE_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
    quenz_ = fs::path(dir) / "quenz/quenz";
    if (!fs::exists(quenz_)) GTEST_SKIP() << "quenz is not built";
    SetQuenzEditorMaker({});
    Settings("[SYSTEM]\r\nKAISOU=2\r\n");
    for (int set = -1; set < 4; ++set) plat::MakeDirs(GetMstDrv(1, set).c_str());
    Put(ListMasterPath(1, 2), kList);
  }
  void TearDown() override {
    programs_.EndAll(HasFailure());
    QuenzWindow::TearDown();
  }

  // The window's inside corner on the screen, as the X server has it.
  static Point Corner(HWND window) {
    const plat::test::ServerWindow s = plat::test::SettledOnTheServer(plat::test::NativeWindowId(window));
    return {(int)s.outside.left + s.left, (int)s.outside.top + s.top};
  }
  // The middle of the bar's item that holds command id, from the corner of the window's inside.
  Point BarItem(UINT id, Point corner) {
    HMENU bar = ::GetMenu(frameHwnd_);
    for (int i = 0; bar && i < ::GetMenuItemCount(bar); ++i)
      if (::GetMenuItemID(bar, i) == id || MenuHas(CMenu::FromHandle(::GetSubMenu(bar, i)), id)) {
        RECT r{};
        if (::GetMenuItemRect(frameHwnd_, bar, (UINT)i, &r))
          return {(int)(r.left + r.right) / 2 - corner.x, (int)(r.top + r.bottom) / 2 - corner.y};
      }
    ADD_FAILURE() << "no bar item holds command " << id;
    return {};
  }
  // Where the tests click, measured on the program's own window opened here, on this
  // screen under this window manager, as the program opens it: 工事項目 of the bar, line 1 of
  // the list, 基本構成 of the list's bar.
  void Measure() {
    Open();
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    const Point corner = Corner(frameHwnd_);
    kouji_ = BarItem(ID_KOUJI1, corner);
    Cmd(ID_KOUJI1);
    CQuenzEditorWnd* list = QuenzOpenEditor();
    ASSERT_NE(list, nullptr);
    plat::PumpMessages(50);
    RECT c{};
    list->GetClientRect(&c);
    const ListGrid g = ListGridOf(c.right, c.bottom);
    POINT p{(g.x1 + g.x2) / 2, g.top + g.h / 2};
    ::ClientToScreen(list->m_hWnd, &p);
    line1_ = {(int)p.x - corner.x, (int)p.y - corner.y};
    leave_ = BarItem(ID_LIST_LEAVE, corner);
    Cmd(ID_LIST_LEAVE);
    CloseFrame();
    ASSERT_EQ(Get(ListMasterPath(1, 2)), kList);
  }

  // The list as saved, its lines joined by '|'.
  std::string Saved() {
    std::string text = Get(ListMasterPath(1, 2)), joined;
    for (size_t at = 0, end; at < text.size(); at = end + 2) {
      end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      joined += (at == 0 ? "" : "|") + text.substr(at, end - at);
    }
    return joined;
  }

  // quenz started afresh, the list opened and its line 1 clicked (or, clickFirst false, only
  // the pointer left there), the keys typed at the pace, 基本構成: the list as saved.
  std::string TypeAndLeave(const Case& c, bool busy, int delayMs, bool clickFirst = true) {
    Put(ListMasterPath(1, 2), kList);
    std::optional<plat::test::NumLockWhileAlive> numLock;
    if (c.numLock && !numLock.emplace(true).set()) return "(NumLock)";
    // A window of this title from before (the one measured here, the quenz ended before) can
    // stay on the X server a moment after it was closed: the window found below must be the
    // one started here, not one that answers no click and takes no key.
    if (!plat::test::WaitUntil([&] {
          plat::PumpMessages(10);
          return xdo_.Shown(kQuenzTitle).empty();
        }, 30000))
      return "(an earlier quenz window still shown)";
    const int pid = programs_.Start({quenz_.string()}, {"ULDRA_CWD=C:\\ULDRA\\start"});
    const unsigned long frame = pid > 0 ? xdo_.WaitShown(kQuenzTitle) : 0;
    if (!frame || !xdo_.Activate(kQuenzTitle)) return "(quenz did not come up)";
    // 工事項目, then its first entry, 電気, by keys.
    const size_t before = xdo_.ShownOf(pid).size();
    if (!xdo_.ClickWhenIdle(frame, kouji_.x, kouji_.y, "工事項目 of the menu bar")) return "(工事項目 not clicked)";
    if (!plat::test::WaitUntil([&] { return xdo_.ShownOf(pid).size() > before; }, 30000)) return "(工事項目 did not open)";
    if (!xdo_.Run({"key", "--delay", "80", "Down", "Return"})) return "(電気 not chosen)";
    if (clickFirst && !xdo_.ClickWhenIdle(frame, line1_.x, line1_.y, "line 1 of the list")) return "(line 1 not clicked)";
    // Once the click has been taken (the list is open).
    if (!xdo_.WaitForArrowAt(frame, line1_.x, line1_.y, "line 1 of the list")) return "(not idle)";
    std::vector<std::string> keys{"key", "--delay", std::to_string(delayMs)};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    bool typed;
    if (busy) {
      // Held still from before the first key until after the last.
      kill(pid, SIGSTOP);
      typed = xdo_.Run(keys);
      kill(pid, SIGCONT);
    } else {
      typed = xdo_.Run(keys);
    }
    if (!typed) return "(not typed)";
    if (!xdo_.ClickWhenIdle(frame, leave_.x, leave_.y, "基本構成 of the list's menu bar")) return "(基本構成 not clicked)";
    // 基本構成 is handled once quenz gets to it, behind the keys typed before it: on a loaded
    // machine (and after a hold) that can be long after the X server shows the arrow cursor,
    // which a program that is only slow never changes. The list is written then; every case
    // changes it.
    plat::test::WaitUntil([&] { return Get(ListMasterPath(1, 2)) != kList; }, 60000);
    const std::string saved = Saved();
    programs_.EndAll(false);
    return saved;
  }

  fs::path quenz_;
  Point kouji_, line1_, leave_;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
  plat::test::XServer x_;
};

TEST_F(Typing, BusyTheListHoldsWhatTheIdleProgramSaves) {
  ASSERT_NO_FATAL_FAILURE(Measure());
  // The click puts the caret after the "a" of line 1; a line reached by a key has its text
  // chosen, and what is typed replaces it.
  const Case cases[] = {
      {"Return three times", {"1", "Return", "2", "Return", "3", "Return", "4"}, false, "a1|2|3|4"},
      {"keypad digits with NumLock on, keypad Enter and Return",
       {"KP_1", "KP_2", "KP_Enter", "KP_3", "Return", "KP_4", "KP_Enter", "KP_5"},
       true,
       "a12|3|4|5"},
  };
  struct Run {
    bool busy;
    int delayMs;
    const char* named;
  };
  const Run runs[] = {{false, 60, "idle"}, {true, 60, "busy, 60 ms a key"}, {true, 1, "busy, 1 ms a key"}};
  for (const Case& c : cases) {
    std::string idle;
    for (const Run& run : runs) {
      const std::string got = TypeAndLeave(c, run.busy, run.delayMs);
      std::printf("[ typed ] %s, %s: \"%s\"\n", c.what, run.named, plat::SjisToUtf8(got).c_str());
      std::fflush(stdout);
      if (!run.busy) idle = got;
      EXPECT_EQ(got, idle) << c.what << ", " << run.named << ": not what the idle program saved";
      EXPECT_EQ(got, c.wanted) << c.what << ", " << run.named;
      programs_.EndAll(HasFailure());
    }
  }
}

// The list opens with line 1 in the cell editor, its text chosen: what the user types without
// a click first replaces it, and Return goes on to line 2, its text chosen too.
TEST_F(Typing, KeysTypedAsTheListOpensGoIntoItsFirstLine) {
  ASSERT_NO_FATAL_FAILURE(Measure());
  const Case c{"no click before the keys", {"x", "y", "Return", "z"}, false, "xy|z|c"};
  const std::string got = TypeAndLeave(c, false, 60, false);
  std::printf("[ typed ] %s: \"%s\"\n", c.what, plat::SjisToUtf8(got).c_str());
  EXPECT_EQ(got, c.wanted) << c.what;
}

}  // namespace
