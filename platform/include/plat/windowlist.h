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
