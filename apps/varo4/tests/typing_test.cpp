// Keys typed into the installed varo4's sheet as a user types them: started as the cabinet
// starts it on a private X server under a window manager (scripts/with-wm; headless it is
// skipped), keys through xdotool. Each case is typed at the idle program (the control), as the
// estimate's window comes (right behind the key that answers the item choice), and while
// varo4 works (held still until every key is typed, all of it read in one pass) at 60 and at
// 1 ms a key; then 編集 > 保存. The file must hold what the idle program gave, and what a
// hand computation gives.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tirnel3/settings_calc.h"
#include "typedvaro4.h"
#include "varo4ids.h"
#include "plat/dialogdriver.h"

CVaro4App theApp;

namespace {

constexpr int kTypingCases = 4;

class Typing : public TypedVaro4 {
 protected:
  // Where the tests click, measured on the estimate opened here as the program opens it: 編集
  // of the menu bar, 労務費 of the side panel, and 見積 and 設定 of the labour price dialog it
  // opens.
  void MeasureScreen() {
    plat::test::DialogDriver driver;
    plat::test::ServerWindow server;
    ASSERT_NO_FATAL_FAILURE(MeasureEditMenu(driver, &server));
    RECT r{};
    ASSERT_NE(view_->m_pRoumuBtn, nullptr);
    ::GetWindowRect(view_->m_pRoumuBtn->m_hWnd, &r);
    roumuX_ = (r.left + r.right) / 2 - (server.outside.left + server.left);
    roumuY_ = (r.top + r.bottom) / 2 - (server.outside.top + server.top);
    driver.On(106, [&](CDialog& d) {
      RECT b{};
      ::GetWindowRect(d.GetDlgItem(111)->m_hWnd, &b);
      POINT o{0, 0};
      ::ClientToScreen(d.m_hWnd, &o);
      estimateX_ = (b.left + b.right) / 2 - o.x;
      estimateY_ = (b.top + b.bottom) / 2 - o.y;
      ::GetWindowRect(d.GetDlgItem(IDOK)->m_hWnd, &b);
      okX_ = (b.left + b.right) / 2 - o.x;
      okY_ = (b.top + b.bottom) / 2 - o.y;
      plat::test::PressButton(d, IDCANCEL);
    });
    ::SendMessage(view_->m_hWnd, WM_COMMAND, IDC_ROUMU, 0);
    ASSERT_GT(estimateX_, 0) << "the labour price dialog was not measured";
    CloseWindow();
    view_ = nullptr;
  }

  // 名称, 拾数 and 金額 of row 0, then 名称 of rows 1-4, then "row:名称" of each later row
  // that has a name, as saved.
  std::string State() {
    auto s = Blank();
    if (ReadSheet1(nullptr, stem.c_str(), s.get()) != 1) return "(unreadable)";
    char head[160];
    std::snprintf(head, sizeof head, "%s %g %.0f", s->rows[0].name, s->rows[0].takeoffQty, s->rows[0].amount);
    std::string state = head;
    for (int r = 1; r <= 4; ++r) state += std::string("|") + s->rows[r].name;
    for (int r = 5; r < kSheetRows; ++r)
      if (s->rows[r].name[0]) state += "|" + std::to_string(r) + ":" + s->rows[r].name;
    return state;
  }

  // varo4 started afresh on the estimate, the keys typed at the pace, saved by 編集 > 保存
  // (the second entry from its end): the sheet as saved.
  std::string TypeAndSave(const TypedKeys& c, Pace pace, int delayMs) {
    int pid = 0;
    unsigned long frame = 0;
    std::string wrong = TypeAtPace(c, pace, delayMs, &pid, &frame);
    if (wrong.empty()) wrong = ChooseFromEditMenu(pid, frame, 2);
    if (!wrong.empty()) return wrong;
    if (!xdo_.WaitShown("varo4", 60000)) return "(保存しました。 did not come)";
    const std::string state = State();
    programs_.EndAll(false);
    return state;
  }

  // As TypeAndSave, busy, with 編集 clicked right behind the keys while varo4 is still held;
  // 保存 chosen by keys once its menu shows.
  std::string TypeClickEditAndSave(const TypedKeys& c, int delayMs) {
    int pid = 0;
    unsigned long frame = 0;
    std::string wrong = TypeAtPace(c, Pace::Busy, delayMs, &pid, &frame, {}, "", true);
    if (wrong.empty()) wrong = ChooseFromOpenedEditMenu(pid, 2);
    if (!wrong.empty()) return wrong;
    if (!xdo_.WaitShown("varo4", 60000)) return "(保存しました。 did not come)";
    const std::string state = State();
    programs_.EndAll(false);
    return state;
  }

  // varo4 started afresh, at the estimate's window once it waits for the user; its process id.
  int StartIdle(unsigned long* frame) {
    int pid = 0;
    *frame = StartAtAllItems(&pid);
    return *frame && xdo_.WaitForArrowAt(*frame, editMenuX_, editMenuY_, "the estimate's window") ? pid : 0;
  }

  int roumuX_ = 0, roumuY_ = 0;          // 労務費 of the side panel
  int estimateX_ = 0, estimateY_ = 0;    // 見積 of the labour price dialog
  int okX_ = 0, okY_ = 0;                // its 設定
};

// One case of the table below a test of its own, so that ctest can run the table in parts.
class TypingCase : public Typing, public ::testing::WithParamInterface<int> {};

TEST_P(TypingCase, BusyOrAsTheWindowComesTheFileHoldsWhatTheIdleProgramSaves) {
  ASSERT_NO_FATAL_FAILURE(MeasureScreen());
  const TypedKeys cases[] = {
      {"names down the 名称 column",
       {"Down", "a", "2", "Down", "b", "2", "Down", "c", "2", "Down", "d", "2"},
       false,
       "照明器具 1 1500|a2|b2|c2|d2"},
      // Return moves on to 規格, then to 拾数: 55 x 1,500.
      {"拾数 by Return, keypad digits with NumLock on, keypad Enter",
       {"Return", "Return", "KP_5", "KP_5", "KP_Enter"},
       true,
       "照明器具 55 82500||||"},
      {"keypad digits with NumLock on down the 名称 column",
       {"Down", "KP_1", "KP_2", "Down", "KP_3", "KP_0", "Down", "KP_4"},
       true,
       "照明器具 1 1500|12|30|4|"},
      // With NumLock off the keypad's 1-9 are End, ↓, PgDn, ←, →, Home, ↑ and PgUp: in the
      // cell ← and → move the caret, ↓ and ↑ a row, PgDn and PgUp a page of the rows shown
      // less one (the row on the screen stays), Home and End to row 0 and to the last page;
      // each moved-to cell has its text chosen. The keypad's Enter moves on as Return does.
      // By hand: "ab", ← x, ← ← y, → → z gives "yaxzb"; c in row 2; p, then q over it, a
      // page down from row 2; d in row 4, e over c; g over f at the top of the last page;
      // 拾数 7 x 1,500.
      {"keypad keys with NumLock off: moves, not digits; keypad Enter",
       {"KP_Down", "a", "b", "KP_Left", "x", "KP_Left", "KP_Left", "y", "KP_Right", "KP_Right", "z",
        "KP_Down", "c", "KP_Next", "p", "KP_Prior", "KP_Next", "q", "KP_Prior", "KP_Down", "KP_Down", "d",
        "KP_Up", "KP_Up", "e", "KP_Home", "KP_End", "f", "KP_Home", "KP_End", "g", "KP_Home",
        "KP_Enter", "KP_Enter", "7", "KP_Enter"},
       false,
       "照明器具 7 10500|yaxzb|e||d|" + std::to_string(visibleRows_ + 1) + ":q|" +
           std::to_string(kSheetRows + 1 - visibleRows_) + ":g"},
  };
  static_assert(std::size(cases) == kTypingCases);
  const TypedKeys& c = cases[GetParam()];
  plat::test::ExpectEveryPaceAsIdle(
      c.what, c.wanted, [&](const plat::test::PaceRun& run) { return TypeAndSave(c, run.pace, run.delayMs); },
      [&] { programs_.EndAll(HasFailure()); });
}
INSTANTIATE_TEST_SUITE_P(EachCase, TypingCase, ::testing::Range(0, kTypingCases));

// The names typed down the 名称 column right behind the Escape that ends the item choice, the
// window manager held still meanwhile (a busy machine, which gives the keyboard back late):
// the program hands the keyboard to the sheet as the box goes, and no key typed after the
// Escape is lost in between.
TEST_F(Typing, KeysTypedBehindTheEscapeReachTheSheetWhileTheWindowManagerIsHeld) {
  const char* wm = std::getenv("ULDRA_WM_PID");
  if (!wm || !*wm) GTEST_SKIP() << "needs the window manager's process (scripts/with-wm)";
  ASSERT_NO_FATAL_FAILURE(MeasureScreen());
  const TypedKeys c{"names down the 名称 column",
                    {"Down", "a", "2", "Down", "b", "2", "Down", "c", "2", "Down", "d", "2"},
                    false,
                    "照明器具 1 1500|a2|b2|c2|d2"};
  heldManager_ = (pid_t)std::atoi(wm);
  const std::string got = TypeAndSave(c, Pace::AsItComes, 60);
  heldManager_ = 0;
  std::printf("[ typed ] %s, as its window comes, the window manager held: %s\n", c.what, got.c_str());
  std::fflush(stdout);
  EXPECT_EQ(got, c.wanted);
}

// Keys typed while varo4 works and a click on 編集 given right behind them, all read in one
// pass: the menu the click opens stays open for the keys typed once it shows, and 保存 saves
// what the keys typed, as the idle program saves it.
TEST_F(Typing, TheEditMenuClickedBehindKeysWhileVaro4WorksStaysOpenForSave) {
  ASSERT_NO_FATAL_FAILURE(MeasureScreen());
  const TypedKeys c{"names down the 名称 column",
                    {"Down", "a", "2", "Down", "b", "2", "Down", "c", "2", "Down", "d", "2"},
                    false,
                    "照明器具 1 1500|a2|b2|c2|d2"};
  for (int delayMs : {60, 1}) {
    const std::string got = TypeClickEditAndSave(c, delayMs);
    std::printf("[ typed ] %s, busy, 編集 clicked behind, %d ms a key: %s\n", c.what, delayMs, got.c_str());
    std::fflush(stdout);
    EXPECT_EQ(got, c.wanted) << delayMs << " ms a key";
    programs_.EndAll(HasFailure());
  }
}

// The labour price dialog, opened by a click on 労務費, takes a price typed on its keypad or
// as digits anywhere but its two edits: the digits typed right behind the click while varo4
// works (click and keys read in one pass) are its own, also after a Ctrl+A, and as keypad
// digits with NumLock on. 見積 takes the price typed, 設定 keeps it in the settings: on a
// loaded machine the window manager can give the dialog the keyboard only after the click on
// 見積, which then comes behind the digits held for the dialog.
TEST_F(Typing, TheLabourPriceDialogTakesTheDigitsTypedBehindItsClickWhileVaro4Works) {
  ASSERT_NO_FATAL_FAILURE(MeasureScreen());
  const TypedKeys cases[] = {
      {"digits", {"1", "2", "0", "0", "0"}, false, "12000"},
      {"Ctrl+A, then digits", {"ctrl+a", "1", "2", "0", "0", "0"}, false, "12000"},
      {"keypad digits with NumLock on", {"KP_1", "KP_2", "KP_0", "KP_0", "KP_0"}, true, "12000"},
  };
  for (const TypedKeys& c : cases) {
    const std::string what = c.what;
    SCOPED_TRACE(what);
    ASSERT_TRUE(numLock_.emplace(c.numLock).set());
    unsigned long frame = 0;
    const int pid = StartIdle(&frame);
    ASSERT_GT(pid, 0) << plat::test::RegisteredTitles();
    std::vector<std::string> keys{"key", "--delay", "60"};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    ASSERT_TRUE(xdo_.WaitForArrowAt(frame, roumuX_, roumuY_, "労務費"));
    // Held still from before the click until after the last key.
    kill(pid, SIGSTOP);
    const bool typed = xdo_.ClickAt(frame, roumuX_, roumuY_) && xdo_.Run(keys);
    kill(pid, SIGCONT);
    ASSERT_TRUE(typed);
    const unsigned long dialog = xdo_.WaitShown("労務単価の変更", 60000);
    ASSERT_NE(dialog, 0u) << plat::test::RegisteredTitles();
    ASSERT_TRUE(xdo_.WaitDrawn(dialog)) << "the labour price dialog was not drawn";
    ASSERT_TRUE(xdo_.ClickWhenIdle(dialog, estimateX_, estimateY_, "見積 of the labour price dialog"));
    ASSERT_TRUE(xdo_.ClickWhenIdle(dialog, okX_, okY_, "設定 of the labour price dialog"));
    ASSERT_TRUE(plat::test::WaitUntil([&] { return xdo_.Shown("労務単価の変更").empty(); }, 30000))
        << "設定 did not close the dialog";
    ASSERT_TRUE(xdo_.WaitForArrowAt(frame, editMenuX_, editMenuY_, "the estimate's window"));
    // varo4 keeps the price in the settings once 設定's command has run: with
    // 全ての工事項目で設定する ticked (as the dialog starts) it rewrites every sheet first, without
    // the wait cursor, which on a loaded machine takes longer than the arrow's third of a second.
    // The settings, started afresh with no price, are read until they hold one.
    double price = 0;
    plat::test::WaitUntil([&] {
      GetRoumuTankaIni(1, nullptr, nullptr, nullptr, &price, nullptr, nullptr, nullptr, nullptr);
      return price != 0;
    });
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", price);
    std::printf("[ typed ] labour price, %s, busy: %s\n", what.c_str(), text);
    std::fflush(stdout);
    EXPECT_EQ(std::string(text), c.wanted);
    programs_.EndAll(HasFailure());
    SetRoumuTankaIni(1, 1, "労務費", "式", 0, 0, 0, 0, 0);
  }
}

}  // namespace
