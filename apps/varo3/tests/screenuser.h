// The user at the screen for the tests under a window manager: keys and clicks sent through
// the X server while the program's own dialog loops run.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "uldratest/testsupport.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"

// The user at the screen: a timer on the window thread sees which window has the keyboard
// (a dialog, or one of the program's message boxes) and answers it with the X server's
// mouse and keys: xdotool runs, one command after the other, without being waited for, so
// that what it sends arrives while the dialog's own loop runs. What to do is asked of
// `answer` with the window's title, how often that window has come up and the dialog (null
// for a message box), once when it comes up and again after its commands have run; no
// command waits, and a click (ClickAt) is given once the X server shows the arrow where it
// goes, seen tick by tick. Between those the user only watches the program's own windows:
// the window system is asked nothing.
class ScreenUser {
 public:
  using Commands = std::vector<std::vector<std::string>>;
  using Answer = std::function<Commands(const std::string& title, int visit, HWND window)>;
  ScreenUser(plat::test::ProgramOwner& programs, HWND timerWindow, Answer answer)
      : programs_(programs), timerWindow_(timerWindow), answer_(std::move(answer)) {
    current_ = this;
    ::SetTimer(timerWindow_, kTimer, 50, &ScreenUser::Tick);
  }
  ~ScreenUser() {
    ::KillTimer(timerWindow_, kTimer);
    current_ = nullptr;
    // The command that runs is let end: a key it pressed and was ended before letting go
    // would stay down at the X server, its repeats taken by the windows of the tests after
    // (and a press of the same key there taken for one more repeat).
    if (busy_ > 0) programs_.WaitForExit(busy_, 30000);
  }
  int Visits(const std::string& title) const {
    auto it = visits_.find(title);
    return it == visits_.end() ? 0 : it->second;
  }
  // A click in the middle of a dialog's control, given as a user gives it: the pointer
  // moved there, and the click once the arrow shows there (the dialog waits for the user).
  static std::vector<std::string> ClickAt(HWND dialog, int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    char control[100] = {}, title[100] = {};
    ::GetWindowText(::GetDlgItem(dialog, id), control, sizeof control);
    ::GetWindowText(dialog, title, sizeof title);
    const std::string what = (*control ? std::string(control) : "control " + std::to_string(id)) + " of " + title;
    return {kOnceIdle, what, std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2)};
  }
  // The user's wait, with the pointer where it is, until the arrow shows there (what names
  // the place): the commands after it come once the program waits for the user.
  static std::vector<std::string> OnceIdle(const std::string& what) { return {kOnceIdle, what}; }

 private:
  static constexpr uintptr_t kTimer = 0x5151;
  static constexpr DWORD kRoadMsAtMost = 150000;
  // The first word of a wait for the arrow (OnceIdle): what it names, and for a click once
  // the arrow shows (ClickAt) the place x, y.
  static constexpr const char* kOnceIdle = "(once idle)";
  static void Tick(HWND, UINT, uintptr_t, DWORD) {
    if (current_) current_->Step();
  }
  void Step() {
    // A road that never ends (a click or key that went astray) is ended here, saying where
    // it waited, rather than left to hang the test: each window is left with 取消.
    if (GetTickCount() - since_ > kRoadMsAtMost) {
      HWND active = nullptr;
      const std::string text = WithKeyboard(&active);
      if (!stuck_) ADD_FAILURE() << "the user's road did not end; waiting at '" << text << "'";
      stuck_ = true;
      if (!active) plat::test::CancelMessageBox();
      else ::PostMessage(active, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    if (busy_ > 0) {
      if (programs_.WaitForExit(busy_, 0) == -1) return;
      busy_ = 0;
    }
    static const std::string tool = plat::test::FindOnPath("xdotool");
    // The pointer is on the place of a click: one look at the cursor each tick, the click
    // once the arrow has stayed.
    if (idle_) {
      if (!idle_->watch.Over()) return;
      idle_->watch.Say(idle_->what.c_str());
      if (!idle_->watch.idle()) ADD_FAILURE() << "the program stayed busy under " << idle_->what;
      const bool click = idle_->click;
      idle_.reset();
      if (click) busy_ = programs_.Start({tool, "click", "1"});
      if (queue_.empty()) acted_ = false;
      return;
    }
    if (!queue_.empty()) {
      std::vector<std::string> args = queue_.front();
      queue_.erase(queue_.begin());
      if (args.size() >= 2 && args[0] == kOnceIdle) {
        const bool click = args.size() == 4;
        idle_ = std::make_unique<Idle>(Idle{args[1], click, {}});
        if (click) busy_ = programs_.Start({tool, "mousemove", args[2], args[3]});
        return;
      }
      args.insert(args.begin(), tool);
      busy_ = programs_.Start(args);
      // Once the last has run, the window is asked again.
      if (queue_.empty()) acted_ = false;
      return;
    }
    HWND active = nullptr;
    const std::string title = WithKeyboard(&active);
    if (active != last_ || title != lastTitle_) {
      last_ = active;
      lastTitle_ = title;
      if (!title.empty() || active) ++visits_[title];
      acted_ = false;
    }
    if ((!active && title.empty()) || acted_) return;
    queue_ = answer_(title, visits_[title], active);
    // An answer of nothing is not asked again until another window comes up.
    acted_ = true;
  }
  // The title of what has the keyboard: the program's message box (*dialog null), else its
  // active window (*dialog); "" with a null *dialog when neither.
  static std::string WithKeyboard(HWND* dialog) {
    *dialog = nullptr;
    std::string box = plat::test::MessageBoxWithKeyboardTitle();
    if (!box.empty()) return box;
    *dialog = ::GetActiveWindow();
    char text[200] = {};
    if (*dialog) ::GetWindowText(*dialog, text, sizeof text);
    return text;
  }
  static inline ScreenUser* current_ = nullptr;
  plat::test::ProgramOwner& programs_;
  HWND timerWindow_;
  Answer answer_;
  std::map<std::string, int> visits_;
  Commands queue_;
  HWND last_ = nullptr;
  std::string lastTitle_;
  bool acted_ = false;   // asked about the window that has the keyboard, or its commands run
  int busy_ = 0;
  const DWORD since_ = GetTickCount();
  bool stuck_ = false;
  struct Idle {
    std::string what;
    bool click;   // the click at the place once the arrow shows
    plat::test::ArrowWatch watch;
  };
  std::unique_ptr<Idle> idle_;
};
