// Cursors: the system cursors and the calling program's cursor resources by id.
#pragma once
#include "plat/messages.h"
#include "plat/wintypes.h"

typedef struct PlatCursor* HCURSOR;
typedef HCURSOR HICON;

// System cursor ids (LoadCursor with a null instance).
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

// instance nullptr: a system cursor by IDC_ id. Otherwise a cursor resource of the
// program (the instance is not looked at: one program, one resource set). A resource id
// that the program does not have gives nullptr.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR LoadCursor(HINSTANCE instance, int id);
// Makes cursor the current one (the window under the mouse or holding the capture
// shows it) and returns the previous one. nullptr hides nothing: it keeps the arrow.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
BOOL DestroyCursor(HCURSOR cursor);

namespace plat {
// A cursor resource given as rows of text: 'X' black, '.' white, anything else clear;
// all rows of equal length (16 or 32).
struct CursorArt {
  int hotX;
  int hotY;
  const char* const* rows;
  int rowCount;
};
}  // namespace plat
