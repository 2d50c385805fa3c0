/*
 * Gathers the launcher's start values and keeps the resolution notice's flag in start.ini.
 * ReadStartSettings only returns a fresh value: it must be assigned to TheStartSettings before
 * other code can see it.
 */
#include "startsettings.h"

#include "plat/crt.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"

int ParseStartNumber(const char* cmdLine) {
  if (!cmdLine) return 0;
  const char* p = cmdLine;
  while (*p == ' ' || *p == '\t') ++p;
  // A sign is not accepted: "-5" gives 0.
  if (*p < '0' || *p > '9') return 0;
  return crt_atoi(p);
}

StartSettings ReadStartSettings(const char* cmdLine) {
  StartSettings s;
  s.startNumber = ParseStartNumber(cmdLine);
  s.edition = GetProdactIni();
  s.cadFlag = GetCadIni();
  s.helpFlag = GetHelpIni();
  s.powerOffFlag = GetPowerOffIni();
  return s;
}

StartSettings& TheStartSettings() {
  static StartSettings settings;
  return settings;
}

int DigitizerFlag() {
  const int model = GetDegitizerIni();
  return model == 1 || model == 629 ? 1 : 0;
}

std::string StartIniPath() {
  char cwd[1024] = {};
  if (!_getcwd(cwd, sizeof cwd)) return "start.ini";
  // The Windows profile functions seek a bare file name in the Windows folder, hence the full
  // path. A drive root such as "D:\" already ends in a backslash and gets no second one.
  std::string path = cwd;
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + "start.ini";
}

int GetKaizoudoIni() {
  return (int)GetPrivateProfileInt("HISTORY", "解像度表示", 1, StartIniPath().c_str());
}

void SetKaizoudoIni(int value) {
  WritePrivateProfileString("HISTORY", "解像度表示", crt_format("%d", value).c_str(),
                            StartIniPath().c_str());
}

bool ResolutionNoticeDue(int horizontalPixels) {
  return GetKaizoudoIni() == 1 && horizontalPixels < 1000;
}
