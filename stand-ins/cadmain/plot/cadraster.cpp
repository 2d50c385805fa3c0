// The stand-in's raster library: TiffMakeDataForKnl has the CAD render the paper of its
// current drawing into the raster descriptor's bits (the stand-in's message 2992).
#include "halvoapi/records.h"
#include "plat/window.h"

extern "C" __attribute__((visibility("default"))) int32_t TiffMakeDataForKnl(HWND cadMain, int64_t* work) {
  (void)work;
  if (!cadMain) return 0;
  return SendMessage(cadMain, kVoRasterRender, 0, 0) == 1 ? 1 : 0;
}
