// Test support of the window layer: reaching commands as the user does.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plat/uiseams.h"
#include "plat/wintypes.h"

class CToolBar;

namespace plat::test {

// Every command id of the registered menus (bars and pop-ups) and toolbars, each once, in
// the order the tables give them; separators and pop-up titles are left out.
std::vector<UINT> ResourceCommandIds();

// Clicks the button of command `id` as the user does (the command goes to the frame as a
// posted WM_COMMAND); false when the bar has no such button or it is disabled.
bool ClickToolbarButton(CToolBar& bar, UINT id);

// Types one key where the window system delivers the keyboard: to an open pop-up (a combo
// box's list), else to the widget that has the focus (press and release, with `text` as the typed characters, UTF-8). Returns the
// window it reached, nullptr when no window has the focus.
HWND TypeKey(int virtualKey, const char* text = "");

// Returns once the window manager has dealt with every window shown before the call: a
// small window is shown without activation and waited for (up to ms) until it is up.
// False when it never came up.
bool SyncWithWindowManager(int ms = 20000);

// The window system's id of a top-level window (an X window id under xcb), 0 when none.
unsigned long NativeWindowId(HWND hwnd);

// Hands the program, now, the message by which the window system's toolkit asked the
// window manager to activate hwnd's top-level window, as the X server gives it back to the
// program as well: late, as it comes for a dialog closed before the window manager had
// mapped it. Returns once the server has delivered it; false where there is no X server.
bool DeliverActivationRequestBack(HWND hwnd);

// True while the wait cursor is shown over the program's windows (CWaitCursor,
// BeginWaitCursor).
bool WaitCursorShown();

// The serial number of the cursor the X server shows now, where the pointer is: the same
// number while the same cursor is shown, another once a program changes it (the wait
// cursor of long work, over any program's windows). Asked over a connection of its own,
// so any thread may ask, also while the program's thread is busy. 0 where there is no X
// server or it cannot say.
unsigned long ServerCursorSerial();
// Whether the cursor the X server shows now, where the pointer is, is a pointer that points
// with its tip (the arrow a program shows when it waits for the user), not one that marks
// its middle (the wait cursor). False where there is no X server or it cannot say.
bool ServerCursorPointsWithItsTip();

// Runs f on the window thread once that thread takes its events (a loop that waits for
// the user) and waits for it up to ms; false when it did not run within that time (f may
// still run later: what it uses must outlive the wait). Called on the window thread, f
// runs at once.
bool RunOnWindowThread(const std::function<void()>& f, int ms = 60000);


// A message box of the program is open; on the screen and with the keyboard.
bool MessageBoxOpen();
bool MessageBoxHasKeyboard();
// The title (Shift-JIS) of the program's message box that is on the screen and has the
// keyboard, "" when there is none.
std::string MessageBoxWithKeyboardTitle();
// Ends the program's open message box as its cancel would (a test that gives up on it);
// false when none is open.
bool CancelMessageBox();

// The platform the windows run on: "offscreen" headless, "xcb" on an X server.
const char* WindowPlatform();

}  // namespace plat::test
