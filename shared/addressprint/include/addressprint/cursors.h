// The preview's cursors as drawn pictures, for a program's resource table: 163 the
// grabbing hand (dragging), 162 the open hand (enlarged, ready to drag), 180 the magnifier
// (the next click enlarges).
#pragma once
#include "plat/cursor.h"

namespace addressprint {

extern const plat::CursorArt kGrabCursorArt;
extern const plat::CursorArt kOpenHandCursorArt;
extern const plat::CursorArt kLoupeCursorArt;

}  // namespace addressprint
