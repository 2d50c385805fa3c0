// What a painted window shows, for tests of programs' painting.
#pragma once
#include <string>

#include "plat/paint.h"

namespace plat::test {
// The colour at a client point (after its pending paint); 0xFFFFFFFF outside the window
// or for no window.
COLORREF WindowPixel(HWND hwnd, int x, int y);
// The whole window as a PNG (host path); false when there is no window or it could not be
// written.
bool SaveWindowPng(HWND hwnd, const std::string& hostPath);
}  // namespace plat::test
