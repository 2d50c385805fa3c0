// DoEvent: one waiting message, with the dialog's keyboard first.
#include "tirnel3/doevent.h"

int DoEvent(HWND dialog) {
  MSG msg;
  if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return 0;
  if (msg.message == WM_QUIT) {
    // The quit request stays for the message loop.
    PostQuitMessage((int)msg.wParam);
    return 0;
  }
  if (dialog && IsDialogMessage(dialog, &msg)) return 1;
  TranslateMessage(&msg);
  return (int)DispatchMessage(&msg);
}
