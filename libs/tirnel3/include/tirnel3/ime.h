// Input method, status file and pop-up menus: window-level services of the programs.
#pragma once
#include "plat/wnd.h"

// Sets the open state of the window's input method (1 on, 0 off); the release result.
int IMEopen(HWND window, int open);
// The open state of the window's input method (non-zero when open).
int IMEstate(HWND window);
// The text being composed in the window (not yet committed): at most size bytes, no
// terminator. Returns buf.
char* IMEgetstring(HWND window, char* buf, int size);

// The status file "log.txt" in the work folder: one line "key:value:".
bool OmbrikLog(const char* key, const char* value);
// value (at least 250 bytes) gets the first line's value when its key is key.
bool GetOmbrikLog(const char* key, char* value);

// Shows the first sub-menu of the program's menu resource menuId (low 16 bits) as a
// pop-up menu at the screen point (x, y); its commands go to owner.
void PopUpMenu(int x, int y, CWnd* owner, int menuId);
