// The one-message pump that long loops call to keep windows responsive.
#pragma once
#include "plat/window.h"

// Handles at most one waiting window message of the calling thread: with dialog given,
// a key the dialog's keyboard handling takes (Tab, Enter, Escape) is done there;
// anything else is translated and dispatched. 0 when nothing was waiting, else the
// dispatch result (1 for a message the dialog took).
int DoEvent(HWND dialog);
