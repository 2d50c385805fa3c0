// Keys typed into the installed varo4's sheet at a user's pace (scripts/with-wm; headless
// the tests are skipped): started afresh on the estimate as the cabinet starts it, the keys
// typed from 名称 of row 0 at the idle program (the control), as the estimate's window comes
// (right behind the key that answers the item choice), or while varo4 works (held still until
// every key is typed, all of it read in one pass); then a command of 編集, chosen once the
// keys are handled.
#pragma once
#include <signal.h>

#include <optional>
#include <string>
#include <vector>

#include "installedvaro4.h"
#include "uldratest/pacedtyping.h"
#include "uldratest/xservertest.h"
#include "plat/dialogdriver.h"

using plat::test::Pace;

struct TypedKeys {
  const char* what;
  std::vector<std::string> keys;   // xdotool key names
  bool numLock;                    // typed with NumLock on (else off)
  std::string wanted;              // what the case must give, from a hand computation
};

class TypedVaro4 : public InstalledVaro4 {
 protected:
  void SetUp() override {
    InstalledVaro4::SetUp();
    if (!IsSkipped() && !x_.available()) GTEST_SKIP() << "no X server with the test extension";
  }
  void TearDown() override {
    InstalledVaro4::TearDown();
    numLock_.reset();
  }

  // Where 編集 of the menu bar is, from the corner of the inside of the estimate's window,
  // and how many rows the sheet shows: measured on the estimate opened here as the program
  // opens it, on this screen under this window manager. The window stays open for the test
  // to measure more; *server is where the X server has it.
  void MeasureEditMenu(plat::test::DialogDriver& driver, plat::test::ServerWindow* server) {
    WriteOneMaterial();
    ASSERT_NO_FATAL_FAILURE(OpenFrame(driver));
    WaitLoaded();
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    *server = plat::test::SettledOnTheServer(plat::test::NativeWindowId(frameHwnd_));
    plat::PumpMessages(50);
    RECT r{};
    ASSERT_TRUE(MenuBarItemOf(kSaveCommand, &r));
    editMenuX_ = (r.left + r.right) / 2 - (server->outside.left + server->left);
    editMenuY_ = (r.top + r.bottom) / 2 - (server->outside.top + server->top);
    // The keys begin at 名称 of row 0.
    ASSERT_EQ(view_->m_curCell.col, 1);
    ASSERT_EQ(view_->m_curCell.row, 0);
    visibleRows_ = view_->GetVisibleRows();
  }

  // varo4 started afresh on the estimate (1 x 1,500 in row 0), the keys typed at the pace:
  // "" when they were, else what went wrong; *pid and *frame are the program's. env and
  // settings as StartAsTheCabinet takes them.
  // With clickEdit, busy, 編集 of the menu bar is clicked right behind the last key while varo4
  // is still held.
  std::string TypeAtPace(const TypedKeys& c, Pace pace, int delayMs, int* pid, unsigned long* frame,
                         const std::vector<std::string>& env = {}, const std::string& settings = "",
                         bool clickEdit = false) {
    WriteOneMaterial();
    if (!numLock_.emplace(c.numLock).set()) return "(NumLock)";
    *pid = StartAsTheCabinet(env, settings);
    if (*pid <= 0 || !xdo_.WaitShown(kItemChoiceTitle, 60000) || !xdo_.Activate(kItemChoiceTitle))
      return "(no item choice)";
    std::vector<std::string> keys{"key", "--delay", std::to_string(delayMs)};
    if (pace == Pace::AsItComes) keys.push_back("Escape");   // 全項目へ, the keys right behind
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    if (pace == Pace::AsItComes) {
      // The window manager held still from before the Escape until after the last key (a busy
      // machine), the arrow resting on the title bar of the estimate's window, where no window
      // of the program lies: only the program can hand the keyboard on as the item choice goes.
      if (heldManager_ && !xdo_.Run({"mousemove", "640", "2"})) return "(the arrow not moved)";
      if (heldManager_) kill(heldManager_, SIGSTOP);
      const bool typed = xdo_.Run(keys);
      if (heldManager_) kill(heldManager_, SIGCONT);
      if (!typed) return "(not typed)";
    } else if (!xdo_.Key("Escape")) {
      return "(no Escape)";
    }
    *frame = xdo_.WaitShown(kEstimateTitle, 60000);
    if (!*frame) return "(no window)";
    if (pace == Pace::AsItComes) return "";
    if (!xdo_.Activate(kEstimateTitle) || !xdo_.WaitForArrowAt(*frame, editMenuX_, editMenuY_, "the estimate's window"))
      return "(not idle)";
    if (pace == Pace::Idle) return xdo_.Run(keys) ? "" : "(not typed)";
    // Held still from before the first key until after the last.
    shownBeforeClick_ = xdo_.ShownOf(*pid).size();
    kill(*pid, SIGSTOP);
    const bool typed = xdo_.Run(keys) && (!clickEdit || xdo_.ClickAt(*frame, editMenuX_, editMenuY_));
    kill(*pid, SIGCONT);
    return typed ? "" : "(not typed)";
  }

  // 編集's menu, clicked while varo4 was held, once it shows: its entry `ups` up from its top
  // chosen by keys, as in ChooseFromEditMenu.
  std::string ChooseFromOpenedEditMenu(int pid, int ups) {
    if (!plat::test::WaitUntil([&] { return xdo_.ShownOf(pid).size() > shownBeforeClick_; }, 30000))
      return "(編集 did not open)";
    std::vector<std::string> keys{"key", "--delay", "80"};
    keys.insert(keys.end(), (size_t)ups, "Up");
    keys.push_back("Return");
    return xdo_.Run(keys) ? "" : "(the entry of 編集 not chosen)";
  }

  // 編集 clicked once the keys are handled, then its entry `ups` up from its top (the last
  // is 1 up), chosen by keys: "" when chosen, else what went wrong.
  std::string ChooseFromEditMenu(int pid, unsigned long frame, int ups) {
    const size_t before = xdo_.ShownOf(pid).size();
    if (!xdo_.ClickWhenIdle(frame, editMenuX_, editMenuY_, "編集")) return "(編集 not clicked)";
    if (!plat::test::WaitUntil([&] { return xdo_.ShownOf(pid).size() > before; }, 30000)) return "(編集 did not open)";
    std::vector<std::string> keys{"key", "--delay", "80"};
    keys.insert(keys.end(), (size_t)ups, "Up");
    keys.push_back("Return");
    return xdo_.Run(keys) ? "" : "(the entry of 編集 not chosen)";
  }

  static constexpr UINT kSaveCommand = 32868;   // 編集 > 保存
  plat::test::XServer x_;
  std::optional<plat::test::NumLockWhileAlive> numLock_;
  int editMenuX_ = 0, editMenuY_ = 0;
  int visibleRows_ = 0;   // rows of the sheet on the screen
  size_t shownBeforeClick_ = 0;   // the program's windows on the screen as it was held
  pid_t heldManager_ = 0;         // the window manager, held still while keys are typed as the window comes
};
