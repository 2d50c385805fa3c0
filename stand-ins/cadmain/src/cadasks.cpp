// The installed stand-in: nothing is asked of it but what its user does.
#include "cadasks.h"

namespace cadasks {
int CloseAfterMs() { return 0; }
void PictureAsItCloses(HWND) {}
std::string SaveDrawingAs() { return {}; }
int CrashInDrawing() { return 0; }
int PanelLayout() { return -1; }
}  // namespace cadasks
