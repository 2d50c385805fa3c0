// Drawing files drawn into a device context.
#include "ostrel3/rzfdraw.h"

int DrawRzfFile(HDC, const RECT*, const char* path, int, int, int) { return path && *path ? 0 : 0; }
int DrawRzfPreview(HDC dc, const char* path, const RECT* rect, int colorMode) {
  return DrawRzfFile(dc, rect, path, colorMode, 2, 0);
}
int MyFQorvDeleteDB() { return 1; }
