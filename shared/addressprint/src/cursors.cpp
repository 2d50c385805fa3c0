/*
 * Holds three mouse cursors as 16 by 16 character pictures, a closed hand, an open hand and a
 * loupe, and wraps each in a plat::CursorArt for other code to use. The pictures are static, so
 * the pointers in the wrappers stay good for the whole run.
 */
#include "addressprint/cursors.h"

namespace addressprint {

namespace {

const char* const kGrab[] = {
    "................", "................", "................", "................",
    "....XX.XX.XX....", "...X..X..X..XX..", "...X........X.X.", "....X.........X.",
    "...XX.........X.", "..X...........X.", "..X..........X..", "...X.........X..",
    "....X.......X...", ".....X......X...", ".....X......X...", "................"};
const char* const kOpen[] = {
    ".......XX.......", "...XX.X..XXX....", "..X..XX..X..X...", "..X..XX..X..X.X.",
    "...X..X..X..XX.X", "...X..X..X..X..X", ".XX.X.......X..X", "X..XX..........X",
    "X...X.........X.", ".X............X.", "..X...........X.", "..X..........X..",
    "...X.........X..", "....X.......X...", ".....X......X...", "................"};
const char* const kLoupe[] = {
    "....XXXX........", "..XX....XX......", ".X........X.....", ".X...XX...X.....",
    "X....XX....X....", "X..XXXXXX..X....", "X..XXXXXX..X....", "X....XX....X....",
    ".X...XX...X.....", ".X........X.....", "..XX....XXX.....", "....XXXX..XX....",
    "...........XX...", "............XX..", ".............XX.", "..............X."};

}  // namespace

// The pair 8, 8 is the middle of the grid for both hands, while 5, 5 lies on the plus sign inside
// the loupe's ring.
const plat::CursorArt kGrabCursorArt{8, 8, kGrab, 16};
const plat::CursorArt kOpenHandCursorArt{8, 8, kOpen, 16};
const plat::CursorArt kLoupeCursorArt{5, 5, kLoupe, 16};

}  // namespace addressprint
