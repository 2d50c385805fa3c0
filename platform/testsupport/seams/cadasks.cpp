// What a test asks of the CAD stand-in built for tests (tests/testlib/cad/main), in the
// environment of the stand-in it starts: $ULDRA_CAD_CLOSE_MS (milliseconds until it closes
// by itself), $ULDRA_CAD_SHOT (host file of a picture of its window as it closes),
// $ULDRA_CAD_SAVE (suite path the commands' drawing is saved to as it closes),
// $ULDRA_CAD_CRASH (n: it leaves as after a crash while editing its n-th drawing) and
// $ULDRA_CAD_LAYOUT (the panel's units, 1 pixels, 0 grid).
#include <cstdlib>

#include "cadasks.h"
#include "plat/windowpictures.h"

namespace {
const char* Setting(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}
}  // namespace

namespace cadasks {
int CloseAfterMs() {
  const char* ms = Setting("ULDRA_CAD_CLOSE_MS");
  return ms && std::atoi(ms) > 0 ? std::atoi(ms) : 0;
}
void PictureAsItCloses(HWND window) {
  if (const char* shot = Setting("ULDRA_CAD_SHOT")) plat::test::SaveWindowPng(window, shot);
}
std::string SaveDrawingAs() {
  const char* save = Setting("ULDRA_CAD_SAVE");
  return save ? save : "";
}
int CrashInDrawing() {
  const char* crash = Setting("ULDRA_CAD_CRASH");
  return crash && std::atoi(crash) > 0 ? std::atoi(crash) : 0;
}
int PanelLayout() {
  const char* layout = Setting("ULDRA_CAD_LAYOUT");
  return layout ? std::atoi(layout) : -1;
}
}  // namespace cadasks
