// Settings files named with "%EXE_DIR%" (the running program's folder) or
// "%USER_LOCAL_APPDATA%" (a per-user copy of the shipped file, refreshed when the
// shipped one is newer). Bound to the CAD window, the whole request goes to the CAD.
#include "profile.h"

#include <cmath>
#include <cstring>
#include <string>

#include "binding.h"
#include "plat/addrhandle.h"
#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/profile.h"

namespace halvo {
namespace {
const char kExeDir[] = "%EXE_DIR%";
const char kUserLocal[] = "%USER_LOCAL_APPDATA%";

std::string& ProductName() {
  static std::string name;
  return name;
}

// Removes every occurrence of what; true when there was one.
bool RemoveAll(std::string& s, const char* what) {
  const size_t n = std::strlen(what);
  bool any = false;
  for (size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, n), any = true;
  return any;
}
void ReplaceAll(std::string& s, const char* what, const char* with) {
  const size_t n = std::strlen(what), m = std::strlen(with);
  for (size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += m) s.replace(at, n, with);
}
}  // namespace

std::string CombinePath(const std::string& dir, std::string file) {
  if (file.size() >= 2 && file[1] == ':') return file;  // already a full path
  // A name that starts with a separator is taken as lying inside dir, never at the root of
  // dir's drive: the placeholder stood for the folder itself.
  while (!file.empty() && file[0] == '\\') file.erase(0, 1);
  if (dir.empty()) return file;
  if (file.empty()) return dir;
  return dir.back() == '\\' ? dir + file : dir + "\\" + file;
}

std::string ProgramFolder() {
  char path[1024] = {};
  GetModuleFileName(nullptr, path, sizeof path);
  std::string p = path;
  const size_t cut = p.find_last_of('\\');
  return cut == std::string::npos ? std::string() : p.substr(0, cut);
}

std::string PerUserFolder() {
  return CombinePath(CombinePath(plat::LocalAppDataFolder(), "Fenwo"), ProductName());
}

double VariantDays(const FILETIME& utc) {
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return 0;
  // Days since 1899-12-30 with the time of day as a fraction, whole seconds kept.
  auto days = [](int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;  // days since 1970-01-01
  };
  const double day = days(st.wYear, st.wMonth, st.wDay) + 25569.0;
  return day + (st.wHour * 3600 + st.wMinute * 60 + st.wSecond) / 86400.0;
}

namespace {
// Last-write time of a file that can be opened for reading; false otherwise.
bool LastWrite(const std::string& path, double* days) {
  FILE* f = plat::fopen(path.c_str(), "rb");
  if (!f) return false;
  fclose(f);
  WIN32_FIND_DATA data;
  HFIND h = FindFirstFile(path.c_str(), &data);
  if (h == INVALID_HFIND) return false;
  FindClose(h);
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  *days = VariantDays(data.ftLastWriteTime);
  return true;
}

std::string WithBakExtension(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".bak";
  return path.substr(0, dot) + ".bak";
}

std::string ParentOf(const std::string& path) {
  const size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}
}  // namespace

void CopyWhenNeeded(const std::string& shipped, const std::string& perUser) {
  double s = 0, u = 0;
  if (!LastWrite(shipped, &s)) return;
  if (!LastWrite(perUser, &u)) {
    CopyFile(shipped.c_str(), perUser.c_str(), TRUE);
    return;
  }
  if (std::fabs(s - u) < 1e-8 || u > s) return;
  // The user's copy is kept as ".bak" first; the copy over it replaces it only when
  // complete, so a failed copy leaves the old per-user file whole.
  CopyFile(perUser.c_str(), WithBakExtension(perUser).c_str(), FALSE);
  CopyFile(shipped.c_str(), perUser.c_str(), FALSE);
}

std::string ResolveSettingsFile(const char* name) {
  std::string n = name ? name : "";
  if (n.find(kUserLocal) != std::string::npos && !ProductName().empty()) {
    const std::string folder = PerUserFolder();
    plat::MakeDirs(folder);  // a failure is not reported
    std::string rest = n;
    RemoveAll(rest, kUserLocal);
    const std::string perUser = CombinePath(folder, rest);
    std::string shipped = n;
    ReplaceAll(shipped, kUserLocal, kExeDir);
    RemoveAll(shipped, kExeDir);
    shipped = CombinePath(ProgramFolder(), shipped);
    plat::MakeDirs(ParentOf(perUser));
    if (plat::FileExists(shipped)) CopyWhenNeeded(shipped, perUser);
    // Without a shipped file the per-user file is still used, so that a setting can be
    // written and read back.
    return perUser;
  }
  const bool removed = RemoveAll(n, kUserLocal) | RemoveAll(n, kExeDir);
  return removed ? CombinePath(ProgramFolder(), n) : n;
}

}  // namespace halvo

using namespace halvo;

void QvCadApi_SetAppProductName(const char* name) { ProductName() = name ? name : ""; }

uint32_t QvCadApi_GetPrivateProfileString(const char* section, const char* key, const char* def, char* out,
                                          uint32_t size, const char* file) {
  if (S().cad) {
    Held h;
    VoProfileRequest r{};
    r.w[0] = h(section), r.w[1] = h(key), r.w[2] = h(def), r.w[3] = h(out), r.w[4] = h(file);
    r.w[10] = (int32_t)size;
    if (Send(33776, 0, Addr(&r)) != 0) {
      if (!out || size == 0) return 0;
      return (uint32_t)strnlen(out, size);
    }
    if (out && size > 0) plat::SjisCopyCut(out, def ? def : "", size);
    return 0;
  }
  const std::string path = ResolveSettingsFile(file);
  return GetPrivateProfileString(section, key, def, out, size, path.c_str());
}

int32_t QvCadApi_WritePrivateProfileString(const char* section, const char* key, const char* value,
                                           const char* file) {
  if (S().cad) {
    Held h;
    VoProfileRequest r{};
    r.w[0] = h(section), r.w[1] = h(key), r.w[2] = h(value), r.w[3] = h(file);
    return Send32(33777, 0, Addr(&r));
  }
  const std::string path = ResolveSettingsFile(file);
  return WritePrivateProfileString(section, key, value, path.c_str());
}
