// Where a tool window (a palette) opens: never over another tool window or over the cell
// the user is typing in. Its own place (the one it remembers) when that is free; else the
// free place nearest to it, beside one of the rectangles it keeps clear of; on the screen.
#pragma once
#include <vector>

#include "plat/window.h"
#include "plat/wintypes.h"

namespace plat {

// The top-left corner for a tool of `size` whose own place is `want`, on `screen`, kept
// clear of `count` rectangles (screen coordinates). When no place on the screen is clear
// of all of them, the place that covers the least of them.
POINT PlaceToolRect(const RECT& screen, SIZE size, POINT want, const RECT* keepClear, int count);

// The same for a window: moved (size kept) when its place covers one of the rectangles.
// A window manager puts a caption above a tool window's client area, which the window's
// rectangle may leave out: a caption's height is counted above the tool and above every
// rectangle it keeps clear of, and the tool is moved by its frame's corner.
inline void PlaceToolWindow(HWND tool, const RECT* keepClear, int count) {
  RECT r{};
  if (!tool || !::GetWindowRect(tool, &r)) return;
  const LONG cap = ::GetSystemMetrics(SM_CYCAPTION) > 0 ? ::GetSystemMetrics(SM_CYCAPTION) : 0;
  std::vector<RECT> keep(keepClear, keepClear + (count > 0 && keepClear ? count : 0));
  for (RECT& k : keep) k.top -= cap;
  const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  const SIZE size{r.right - r.left, r.bottom - r.top + cap};
  const POINT own{r.left, r.top - cap};
  const POINT at = PlaceToolRect(screen, size, own, keep.data(), (int)keep.size());
  if (at.x != own.x || at.y != own.y) ::MoveWindow(tool, at.x, at.y, size.cx, r.bottom - r.top, TRUE);
}

}  // namespace plat
