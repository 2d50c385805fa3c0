// What a test may ask of the CAD stand-in while it runs: to close by itself, to leave a
// picture of its window, to save what the commands drew, to leave a crash behind, the
// panel's units. The installed stand-in is asked none of it (cadasks.cpp); the tests'
// own build of it (tests/testlib/cad/main) answers from the test support.
#pragma once
#include <string>

#include "plat/wintypes.h"

namespace cadasks {
// Milliseconds after which the window closes by itself; 0: it stays until it is closed.
int CloseAfterMs();
// Leaves a picture of the window as it closes, where one is asked for.
void PictureAsItCloses(HWND window);
// Suite path the drawing the commands worked on is saved to as it closes; empty: none.
std::string SaveDrawingAs();
// The drawing (1 for the first) while whose editing the program leaves as after a crash;
// 0: it leaves as it should.
int CrashInDrawing();
// The command panel's units (1: pixels, 0: grid); -1: as the panel has them.
int PanelLayout();
}  // namespace cadasks
