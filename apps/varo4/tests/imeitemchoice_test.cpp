// The installed varo4 typed into through a real input method (ibus with Mozc, on a private X
// server under openbox, as an unprivileged user: scripts/with-ime; elsewhere skipped), started
// as the cabinet starts it, clicks and keys through xdotool at a typist's pace. The user
// opens the item choice with the sheet's 項目選択 button, closes it with Alt+F4 and types a
// word into the cell under it, committed with Return: typed while varo4 works (held still from
// before Alt+F4 until after Return, all of it read in one pass) the word composes in the cell
// as it does typed at the idle program, and 保存 writes it.
#include <signal.h>

#include <string>

#include "plat/cp932.h"
#include "typedvaro4.h"
#include "uldratest/imetest.h"
#include "uldratest/pacedtyping.h"

CVaro4App theApp;

namespace {

class ImeItemChoice : public TypedVaro4 {
 protected:
  void SetUp() override {
    if (!plat::test::UnderInputMethod()) GTEST_SKIP() << "no input method here: run through scripts/with-ime";
    TypedVaro4::SetUp();
  }

  // Where 編集 and the 項目選択 button are, from the corner of the inside of the estimate's
  // window, measured on the estimate opened here as the program opens it.
  void MeasureScreen() {
    plat::test::DialogDriver driver;
    plat::test::ServerWindow server;
    ASSERT_NO_FATAL_FAILURE(MeasureEditMenu(driver, &server));
    ASSERT_NE(view_->m_pKoumokuSelBtn, nullptr);
    RECT r{};
    ::GetWindowRect(view_->m_pKoumokuSelBtn->m_hWnd, &r);
    buttonX_ = (r.left + r.right) / 2 - (server.outside.left + server.left);
    buttonY_ = (r.top + r.bottom) / 2 - (server.outside.top + server.top);
    CloseWindow();
    view_ = nullptr;
  }

  // 名称 of row 0 as saved.
  std::string SavedName() {
    auto s = Blank();
    if (ReadSheet1(nullptr, stem.c_str(), s.get()) != 1) return "(unreadable)";
    return s->rows[0].name;
  }

  // varo4 started afresh on the estimate (照明器具 in 名称 of row 0, the cell on it), the item
  // choice opened by a click on 項目選択, closed with Alt+F4 once the user has seen it, the
  // word typed and committed with Return, then 編集 > 保存: 名称 of row 0 as saved, or what
  // went wrong (in parentheses).
  std::string CloseTypeAndSave(Pace pace, const char* romaji) {
    int pid = 0;
    const unsigned long frame = StartAtAllItems(&pid);
    if (!frame) return "(no estimate's window)";
    if (!xdo_.ClickWhenIdle(frame, buttonX_, buttonY_, "項目選択")) return "(項目選択 not clicked)";
    const unsigned long choice = xdo_.WaitShown(kItemChoiceTitle, 60000);
    if (!choice) return "(no item choice)";
    // The user has seen it: it has the keyboard and the program waits. The pointer stays on
    // the button, over the sheet, as the user leaves it.
    if (!plat::test::WaitUntil([&] { return xdo_.Focused() == choice; }, 30000)) return "(the item choice has no keyboard)";
    if (!xdo_.WaitForArrowAt(frame, buttonX_, buttonY_, kItemChoiceTitle)) return "(the item choice not idle)";
    std::vector<std::string> keys{"key", "--delay", "150", "alt+F4"};
    for (const char* c = romaji; *c; ++c) keys.push_back(std::string(1, *c));
    keys.push_back("Return");
    if (pace == Pace::Busy) kill(pid, SIGSTOP);
    const bool typed = xdo_.Run(keys);
    if (pace == Pace::Busy) kill(pid, SIGCONT);
    if (!typed) return "(not typed)";
    if (!plat::test::WaitUntil([&] { return xdo_.Shown(kItemChoiceTitle).empty(); }, 60000))
      return "(the item choice stayed)";
    if (const std::string wrong = ChooseFromEditMenu(pid, frame, 2); !wrong.empty()) return wrong;
    if (!xdo_.WaitShown("varo4", 60000)) return "(保存しました。 did not come)";
    const std::string name = SavedName();
    programs_.EndAll(false);
    return name;
  }

  int buttonX_ = 0, buttonY_ = 0;
};

// The cell had 照明器具 chosen, as the start leaves it: the word typed replaces it.
TEST_F(ImeItemChoice, AWordTypedAfterAltF4OnTheChoiceTheButtonOpenedComposesInTheCell) {
  ASSERT_NO_FATAL_FAILURE(MeasureScreen());
  for (const Pace pace : {Pace::Idle, Pace::Busy, Pace::Busy})
    EXPECT_EQ(plat::SjisToUtf8(CloseTypeAndSave(pace, "mu")), plat::SjisToUtf8("む"))
        << (pace == Pace::Idle ? "idle" : "busy from before Alt+F4 until after Return");
}

}  // namespace
