// What a test gives the window layer in place of the user, the input method or the clock.
// The programs pay one relaxed load of an empty hook (plat/hooks.h) where a test reaches
// their flow; the rest acts from the test's side only.
#pragma once
#include <cstdint>
#include <functional>

#include "plat/wintypes.h"

namespace plat::test {

// Called with each modal dialog shown: once just after it was shown,
// before the program drew it or took any input (drawn false), and once as it begins to take
// input (drawn true). A test gives there what the user does around the dialog's coming up.
// An empty hook removes it.
void SetModalShownHook(std::function<void(HWND, bool drawn)> hook);

// Questions (boxes that take no hasty click) drawn from now on are taken as drawn `ms`
// earlier, on the program's clock and on the X server's, as if left up that long; 0 ends it.
void TakeQuestionsAsDrawnEarlier(int64_t ms);

// A left mouse button event from the window system at client point (x, y) of a window,
// stamped with a time in milliseconds, as the user's mouse delivers it: kind 0 press,
// 1 the double click that follows a second press, 2 release.
void SendMouseButton(void* hwnd, int kind, int x, int y, unsigned long timeMs);

// Sets the text being composed in a window (Shift-JIS), as an input method would.
void SetComposition(HWND hwnd, const char* sjis);

}  // namespace plat::test
