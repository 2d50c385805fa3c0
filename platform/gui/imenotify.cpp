// The open-status notification of the input method.
#include "plat/imenotify.h"

#include "plat/window.h"

namespace plat {
void NotifyImeOpenStatus(HWND hwnd) {
  if (hwnd && IsWindow(hwnd)) SendMessage(hwnd, WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0);
}
}  // namespace plat
