// Waiting for something outside the program (another program's end) with the windows kept
// painted.
#pragma once
#include "plat/wintypes.h"

namespace plat {
// Delivers the pending paint events once; input, posted messages and the program's timers
// stay queued for later.
void ProcessPaintEvents();
// For a window just shown before the thread goes to long work: delivers paint events until
// the window system shows the window (the window manager has mapped it) and its contents
// are drawn there, at most ms milliseconds. Input stays queued. False when it did not
// come up in time.
bool PaintWhenShown(HWND hwnd, int ms);
}  // namespace plat
