// A command plug-in for the tests of the CAD stand-in: draws three short lines in the middle
// of the paper and one long line far beyond it, lets the user choose elements with the
// selection box, and writes the handles drawn and chosen beside the CAD's settings.
#include <cstdio>
#include <string>

#include "halvoapi/halvoapi.h"
#include "cadmain/cadprotocol.h"
#include "halvoapi/ui.h"
#include "plat/addrhandle.h"
#include "plat/window.h"

extern "C" __attribute__((visibility("default"))) int CadCmdMain(HWND cadMain, const int32_t* systemBlock30,
                                                                 const char*) {
  VoSetPara2(cadMain, systemBlock30);
  Volib_SetTheConfigDataPtr(plat::ResolveAddress((uint32_t)SendMessage(cadMain, 2625, kCadConfigBlockColours, 0)));
  Volib_InitCadApi(0);
  std::string drawn, chosen;
  char buf[32];
  for (int i = 0; i < 3; ++i) {
    const int32_t e = VoAPD_LINE({-20.0 + 20 * i, -10, 0}, {-10.0 + 20 * i, 10, 0});
    std::snprintf(buf, sizeof buf, "%s%d", drawn.empty() ? "" : ",", e);
    drawn += buf;
  }
  VoAPD_LINE({-5000, 0, 0}, {5000, 0, 0});
  // Written before the box opens: a test waits for it before it clicks.
  QvCadApi_WritePrivateProfileString("SELECT", "DRAWN", drawn.c_str(), "%EXE_DIR%SETTEI\\chosen.ini");
  const int32_t set = VoSEL_PBOX(0xB, 0x7FFFFFFF, -1, -1, 0xFFFFFE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (int32_t e = set ? VoGET_MARKINDEX(set, 0) : 0; e; e = VoGET_MARKINDEX(set, e)) {
    std::snprintf(buf, sizeof buf, "%s%d", chosen.empty() ? "" : ",", e);
    chosen += buf;
  }
  if (set) VoMARK_FREE(set);
  QvCadApi_WritePrivateProfileString("SELECT", "CHOSEN", chosen.c_str(), "%EXE_DIR%SETTEI\\chosen.ini");
  return 1;
}
