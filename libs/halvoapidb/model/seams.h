// What the library needs of the window and drawing layers and of the loader, in one
// narrow place: the log viewer's window (window layer), bitmaps and the font list
// (drawing layer), and the library's own file name.
#pragma once
#include <string>

#include "plat/wintypes.h"

namespace qorv {

struct Library;

// The module handle and the suite path of the library's own file.
void* ModuleHandle();
std::string ModuleFileName();

// Log viewer: the top-level window titled "QORV_LOGVIEWER" (in any program of the user)
// and the registered message "RzVoLogMsg"; a line travels as a global atom in the
// message's second parameter, and the viewer deletes the atom. Without a viewer the
// library logs nothing (it works the same without one).
unsigned RegisterLogMessage();
HWND FindLogViewerWindow();
bool IsLogViewerAlive(HWND w);
int PostLogLine(HWND w, unsigned message, const char* line);

// Last backslash of a Shift-JIS path (a 0x5C trail byte does not count); npos if none.
size_t LastBackslash(const std::string& s);

}  // namespace qorv
