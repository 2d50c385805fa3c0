// The font a window shows its text in (edit controls, buttons, lists): a font of the
// drawing layer, as WM_SETFONT sets it on Windows.
#pragma once
#include "plat/wintypes.h"

typedef struct PlatFont* HFONT;

namespace plat {
// False when the window or the font is not there.
bool SetWindowFont(HWND hwnd, HFONT font);
}  // namespace plat
