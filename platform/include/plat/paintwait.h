// Waiting for something outside the program (another program's end) with the windows kept
// painted.
#pragma once

namespace plat {
// Delivers the pending paint and timer events once; input stays queued for later.
void ProcessPaintEvents();
}  // namespace plat
