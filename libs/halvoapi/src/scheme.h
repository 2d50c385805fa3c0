// The colour scheme and panel type inside the library (the selection dialogs draw with them).
#pragma once
#include <cstdint>

#include "plat/geometry.h"
#include "plat/gdi.h"
#include "plat/wintypes.h"

namespace halvo {
// Loads the scheme when it is not loaded yet.
void Ensure();
// A bevel of |depth| rings on r: raised for a positive depth, sunken for a negative one.
void Bevel(HDC dc, RECT r, int depth);
int32_t PanelType();
}  // namespace halvo
