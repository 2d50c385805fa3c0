// A command plug-in for the tests of the CAD stand-in: draws a rectangle of four lines and
// a text, groups them, copies the group with one line replaced, plots the drawing, shows a
// temporary line over the view and ends.
#include "halvoapi/halvoapi.h"

extern "C" __attribute__((visibility("default"))) int CadCmdMain(HWND cadMain, const int32_t* systemBlock30,
                                                                 const char*) {
  VoSetPara2(cadMain, systemBlock30);
  const VoPoint3 c[4] = {{-100, 60, 0}, {100, 60, 0}, {100, -60, 0}, {-100, -60, 0}};
  const int32_t mark = VoMARK_MAKE();
  int32_t first = 0;
  for (int i = 0; i < 4; ++i) {
    const int32_t line = VoAPD_LINE(c[i], c[(i + 1) % 4]);
    if (i == 0) first = line;
    VoSET_MARKINDEX(mark, line);
  }
  VoSET_MARKINDEX(mark, VoAPD_CHAR({-80, 0, 0}, 0, 0, 0.0, 0.0, 12.0, 1.0, 0, 0, 0, 0));
  const int32_t group = VoMAKE_GRP(mark);
  VoMARK_FREE(mark);
  // The copy: the top line becomes a diagonal.
  VoElement diagonal{};
  VoGET_ELEMENT(first, 0, &diagonal);
  const double y2 = -60;
  __builtin_memcpy(diagonal.b + 65, &y2, 8);
  RzLibCopyMyGroup(group, first, &diagonal);
  VoPrint(0, 0, 0, {0, 0, 0}, {-150, 100, 150, -100}, 0.5);
  // The other diagonal as a temporary element: shown in colour 2, not in the drawing.
  RzTempDBCreate();
  VoElement temp{};
  const uint16_t kind = 1;
  const int16_t colour = 2;
  const double ends[4] = {-100, -60, 100, 60};
  __builtin_memcpy(temp.b, &kind, 2);
  __builtin_memcpy(temp.b + 11, &colour, 2);
  __builtin_memcpy(temp.b + 33, &ends[0], 16);
  __builtin_memcpy(temp.b + 57, &ends[2], 16);
  RzTempAddElement(&temp);
  RzTempDisplay();
  VoDSP_MSG("作図しました");
  return 1;
}
