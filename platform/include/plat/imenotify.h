// Input-method notifications: a window whose input-method open state changes receives
// WM_IME_NOTIFY with wParam IMN_SETOPENSTATUS (sent, on the window thread), as on Windows.
#pragma once
#include "plat/wintypes.h"

enum : UINT { WM_IME_NOTIFY = 0x0282 };
enum : WPARAM { IMN_SETOPENSTATUS = 0x0008 };

namespace plat {
// Sends WM_IME_NOTIFY (IMN_SETOPENSTATUS) to hwnd. The window layer calls it when
// ImmSetOpenStatus changes a window's state, and to the focused control when the user
// switches the input method with the half-width/full-width key.
void NotifyImeOpenStatus(HWND hwnd);
}  // namespace plat
