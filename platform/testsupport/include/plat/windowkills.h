// Test support: the look-up of windows killed on purpose (through the window list's hook,
// plat/hooks.h; linked only into test programs and test builds).
#pragma once
#include "plat/windowlist.h"

namespace plat::test {
// Kills the program (SIGKILL) right after the nth file that its look-ups of windows
// (FindWindow, ListTopLevelWindows) remove of what programs that are gone left behind. For a
// program a test starts only. 0 turns it off.
void KillWindowLookupAt(int removal);
}  // namespace plat::test
