// The numbered button of one drawing slot in the drawing choices: raised while not chosen,
// sunken when chosen, yellow when the slot holds a drawing, "No. n" at its right.
#pragma once
#include "plat/wintypes.h"

typedef struct PlatDC* HDC;

void DrawDrawingSlotButton(HDC dc, const RECT& r, int slot, bool chosen, bool exists);
