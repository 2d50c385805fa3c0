// A command plug-in for the tests of the CAD stand-in: binds to the CAD window, asks the
// title and the language, writes a log line and a setting beside the CAD's own, and ends.
#include "halvoapi/halvoapi.h"

extern "C" __attribute__((visibility("default"))) int CadCmdMain(HWND cadMain, const int32_t* systemBlock30,
                                                                 const char* arguments) {
  VoSetPara2(cadMain, systemBlock30);
  char title[256];
  VoGetCadTitle(0, title);
  const int language = VoLanguage();
  VoDSP_MSG("テスト命令を実行しました");
  VoLog(1, "title=%s language=%d args=%s value=%.2f", title, language, arguments, 2.675);
  QvCadApi_WritePrivateProfileString("PLUGIN", "TITLE", title, "%EXE_DIR%SETTEI\\plugin.ini");
  return 1;
}
