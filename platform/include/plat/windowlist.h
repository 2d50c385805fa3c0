// The top-level windows of the user's running programs, as FindWindow looks through them.
#pragma once
#include <string>
#include <vector>

#include "plat/wintypes.h"

namespace plat {

struct TopLevelWindow {
  HWND hwnd = nullptr;  // posts and sends reach the window, whatever its title becomes
  long pid = 0;         // the program's process
  std::string title;    // Shift-JIS, as the window had it when listed (may be empty)
};

// Every live top-level window with an entry in the registry, this program's own first. A
// program that changes its title is still reached through the handle listed before.
std::vector<TopLevelWindow> ListTopLevelWindows();

}  // namespace plat

namespace plat::test {
// Kills the program (SIGKILL) right after the nth file that its look-ups of windows
// (FindWindow, ListTopLevelWindows) remove of what programs that are gone left behind. For a
// program a test starts only. 0 turns it off.
void KillWindowLookupAt(int removal);
}  // namespace plat::test
