// The stand-in's plot library: StartCmd reads the plot request (plotapi.ini beside this
// library) and prints the drawing's rectangle at the requested scale on one page of the
// suite's PDF printer, drawn by the CAD through its extraction display.
#include <cstdlib>
#include <string>

#include "halvoapi/halvoapi.h"
#include "plat/addrhandle.h"
#include "plat/gdi.h"
#include "plat/module.h"
#include "plat/printers.h"
#include "plat/profile.h"

namespace {
double Key(const std::string& file, const char* key) {
  char text[64];
  GetPrivateProfileString("SYSTEM", key, "0", text, sizeof text, file.c_str());
  return std::atof(text);
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t StartCmd(HWND cadMain, const char* command) {
  (void)command;
  std::string file = plat::ModuleFileOf((const void*)&StartCmd);
  const size_t cut = file.rfind('\\');
  if (cut == std::string::npos) return 0;
  file = file.substr(0, cut + 1) + "plotapi.ini";
  const double left = Key(file, "DRECT_LEFT"), right = Key(file, "DRECT_RIGHT");
  const double top = Key(file, "DRECT_TOP"), bottom = Key(file, "DRECT_BOTTOM");
  double scale = Key(file, "SCALE");
  if (!(scale > 0)) scale = 1.0;
  if (!(right > left) || !(top > bottom)) return 0;
  HDC dc = CreateDC("winspool", "PDF", "PDF:", nullptr);
  if (!dc) return 0;
  DOCINFOA doc{sizeof(DOCINFOA), "plot", nullptr, nullptr, 0};
  int done = 0;
  if (StartDoc(dc, &doc) > 0) {
    if (StartPage(dc) > 0) {
      // The rectangle at the scale: millimetres on paper, from the page's top left.
      const double dpmm = GetDeviceCaps(dc, LOGPIXELSX) / 25.4;
      const int w = (int)((right - left) * scale * dpmm), h = (int)((top - bottom) * scale * dpmm);
      const int maxW = GetDeviceCaps(dc, HORZRES), maxH = GetDeviceCaps(dc, VERTRES);
      VoSetPara2(cadMain, nullptr);
      plat::ScopedAddress dcSlot(dc);
      done = VoEXTRDSP_HDC(dcSlot.slot(), 0, left, top, right, bottom, 0, 0, w < maxW ? w : maxW,
                           h < maxH ? h : maxH);
      EndPage(dc);
    }
    if (EndDoc(dc) <= 0) done = 0;
  }
  DeleteDC(dc);
  return done;
}
