// Test support for programs typed into through a real input method (scripts/with-ime).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "plat/imm.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "uldratest/xdotest.h"

namespace plat::test {

// True when the test runs under the input method. The input method's Qt module finds its
// bus through a file under XDG_CONFIG_HOME, which a TempSuite moves into its own folder:
// the bus folder the run set up is linked there, so that the program (whose window layer
// starts after the suite) reaches the input method.
inline bool UnderInputMethod() {
  namespace fs = std::filesystem;
  const char* ime = std::getenv("ULDRA_IME");
  const char* run = std::getenv("ULDRA_IME_CONFIG");
  const char* now = std::getenv("XDG_CONFIG_HOME");
  if (!ime || !*ime) return false;
  if (run && now && fs::path(run) != fs::path(now)) {
    std::error_code ec;
    const fs::path link = fs::path(now) / "ibus";
    if (!fs::exists(fs::symlink_status(link, ec))) {
      fs::create_directories(now, ec);
      fs::create_directory_symlink(fs::path(run) / "ibus", link, ec);
    }
  }
  return true;
}

// Waits until the input method composes in the edit that has the keyboard: the input method
// learns the focus through its bus, later than the program, and its module connects to the
// bus only some time after the program started. A probe key is typed until it shows as a
// composition, and is then taken back; a probe that went in directly is typed again, and
// one that got lost after a click into the edit. True when the edit composes, with its text and composition empty again.
inline bool WaitComposing(HWND edit, XdoTool& xdo, int tries = 20) {
  auto pumped = [](const std::function<bool()>& done, int ms) {
    return WaitUntil([&] {
      plat::PumpMessages(10);
      return done();
    }, ms);
  };
  auto composed = [&] { return ImmGetCompositionString(ImmGetContext(edit), GCS_COMPSTR, nullptr, 0); };
  auto empty = [&] { return ::GetWindowTextLength(edit) == 0 && composed() == 0; };
  for (int i = 0; i < tries; ++i) {
    if (!pumped(empty, 5000)) return false;
    if (!xdo.Key("a")) return false;
    pumped([&] { return composed() > 0 || ::GetWindowTextLength(edit) > 0; }, 3000);
    const bool composing = composed() > 0;
    if (composing || ::GetWindowTextLength(edit) > 0) xdo.Key("BackSpace");
    if (composing) return pumped(empty, 5000);
    if (::GetWindowTextLength(edit) > 0) continue;
    // The key went nowhere: the window manager has not given the window the keyboard
    // yet. A click into the edit gives it, as it does for the user.
    RECT r{};
    ::GetWindowRect(edit, &r);
    xdo.Run({"mousemove", "--sync", std::to_string((r.left + r.right) / 2), std::to_string((r.top + r.bottom) / 2)});
    xdo.Run({"click", "1"});
  }
  return false;
}

}  // namespace plat::test
