#include "formini.h"

#include <cstring>
#include <string>
#include <cstdlib>

#include "plat/paths.h"
#include "plat/profile.h"

namespace {

std::string& StartDir() {
  static std::string dir;
  return dir;
}

std::string FormIniPath() { return StartDir() + "form.ini"; }

}  // namespace

void SaveStartDir() {
  // The folder is kept whole, however long: a cut folder would name another file.
  char* cwd = _getcwd(nullptr, 0);
  std::string dir = cwd ? cwd : "";
  free(cwd);
  // At a drive's root the folder ends with its backslash already.
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  StartDir() = dir;
}

const char* GetStartDir() { return StartDir().c_str(); }

int GetFormIniFileLength() { return (int)FormIniPath().size(); }

char* GetFormIniFile(char* buf) {
  const std::string path = FormIniPath();
  std::memcpy(buf, path.c_str(), path.size() + 1);
  return buf;
}

char* GetLogoEditIni(char* buf) {
  GetPrivateProfileString("HISTORY", "LOGOEDIT", "Pbrush.exe", buf, 100, FormIniPath().c_str());
  return buf;
}

bool SetLogoEditIni(const char* command) {
  return WritePrivateProfileString("HISTORY", "LOGOEDIT", command, FormIniPath().c_str()) != FALSE;
}
