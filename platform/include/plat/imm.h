// The input method of a window (Japanese input on or off, the text being composed), with
// the Windows names. The open state is kept per window and tells the window system's
// input method whether the window takes composed input; without an input method the
// state is still kept and read back.
#pragma once
#include "plat/wintypes.h"

typedef struct PlatImc* HIMC;
enum : DWORD { GCS_COMPSTR = 0x0008, GCS_RESULTSTR = 0x0800 };

HIMC ImmGetContext(HWND hwnd);                 // nullptr for no window
BOOL ImmReleaseContext(HWND hwnd, HIMC imc);   // TRUE
BOOL ImmSetOpenStatus(HIMC imc, BOOL open);
BOOL ImmGetOpenStatus(HIMC imc);
// The composition (Shift-JIS bytes, no terminator) into buf; with buf nullptr or len 0
// the bytes it needs. Returns the bytes copied.
LONG ImmGetCompositionString(HIMC imc, DWORD index, void* buf, DWORD len);

namespace plat::test {
// Sets the text being composed in a window, as an input method would.
void SetComposition(HWND hwnd, const char* sjis);
}  // namespace plat::test
