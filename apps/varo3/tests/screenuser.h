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
#include "uldratest/xdotest.h"

// The user at the screen: a timer on the window thread sees which window has the keyboard
// and answers it with the X server's mouse and keys: xdotool runs, one command after the
// other, without being waited for, so that what it sends arrives while the dialog's own
// loop runs. What to do is asked of `answer` with the window's title and how often that
// window has come up, again after its commands have run; no command waits, and a click
// (ClickAt) is given once the X server shows the arrow where it goes, seen tick by tick.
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
      HWND active = ::GetActiveWindow();
      char text[200] = {};
      if (active) ::GetWindowText(active, text, sizeof text);
      if (!stuck_) ADD_FAILURE() << "the user's road did not end; waiting at '" << text << "'";
      stuck_ = true;
      if (active) ::PostMessage(active, WM_COMMAND, IDCANCEL, 0);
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
    HWND active = ::GetActiveWindow();
    char text[200] = {};
    if (active) ::GetWindowText(active, text, sizeof text);
    const std::string title = text;
    if (active != last_) {
      last_ = active;
      if (active) ++visits_[title];
      acted_ = false;
    }
    if (!active || acted_) return;
    queue_ = answer_(title, visits_[title], active);
    acted_ = !queue_.empty();
  }
  static inline ScreenUser* current_ = nullptr;
  plat::test::ProgramOwner& programs_;
  HWND timerWindow_;
  Answer answer_;
  std::map<std::string, int> visits_;
  Commands queue_;
  HWND last_ = nullptr;
  bool acted_ = false;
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
