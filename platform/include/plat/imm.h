// The input method of a window (Japanese input on or off, the text being composed), with
// the Windows names. The open state set on a window holds for it and the windows inside
// it (a dialog and its edits share one state) until one of them is set on its own. Off
// takes the window system's input method away from the focused control, so its keys come
// in directly; on lets the input method compose. A window whose state nobody set lets it
// compose and reads back closed. The user's own half-width/full-width key turns the
// focused control's state over and is told like a change by the program
// (WM_IME_NOTIFY, plat/imenotify.h). Without an input method the state is still kept and
// read back.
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
