// Colours: the ten screen colours of section COLOR and the user colours of
// estimate sheets (section USERCOLOR) in the suite settings file, and the colour codes
// 1 red, 2 green, 3 blue, 4 yellow, 5 magenta, 6 cyan, 7 black, 8 white.
#pragma once
#include "plat/wintypes.h"

// Loads the screen colour table (10 colours, black until loaded) from COLOR. Returns 0.
int GetColorMst();
// The screen colour of selector 2 to 10; selector 1 and any other value give colour 1.
COLORREF MyGetColor(int selector);
// Loads the user colour table from USERCOLOR (slot 0 the switch, slots 1-7 codes) and
// copies the eight slots to out when it is not null. Returns 0.
int GetUserColorMst(int* out);
// Writes the eight slots of in to USERCOLOR ("%d"); the result of the last write.
int SetUserColorMst(const int* in);
// Selector 0: the switch; 2-7: that slot's code; others: slot 1's code. Not 0 and the
// switch not 1: 7 (black).
int GetUserColorId(int selector);
// The colour of the slot chosen as for GetUserColorId (0 counts as 1). onlyWhenOn 1 and
// the switch not 1: 0 (black). Codes outside 1-8 give red.
COLORREF GetUserColor(int selector, int onlyWhenOn);
// The colour of a code; codes outside 1-8 give black.
COLORREF ColorCodeToRGB(int code);
