/*
 * Keeps the folder of the two ini files and gives the accessors short calls for the HISTORY
 * section. SetIniFolder stores the current directory in g_folder and must run before any read or
 * write, as Varo4File and AddPrnFile put their paths together from it at each call. The Hist
 * helpers add file and section and leave the work to tirnel3::ini.
 */
#include "varo4ini_io.h"

#include <cstring>

#include "plat/paths.h"
#include "tirnel3/settings_io.h"
#include "varo4ini.h"

namespace ini = tirnel3::ini;

namespace {
// The folder is taken once; it is kept whole (no fixed buffer), so a deep start folder
// still finds its files.
std::string g_folder;
const char kHistory[] = "HISTORY";
}  // namespace

void SetIniFolder() {
  char buf[1024] = {};
  DWORD n = GetCurrentDirectory(sizeof buf, buf);
  std::string folder;
  if (n > 0 && n < sizeof buf) {
    folder = buf;
  } else if (n >= sizeof buf) {
    // For a buffer that is too small, n is the size needed, not the length copied.
    std::vector<char> big(n + 1);
    GetCurrentDirectory(n + 1, big.data());
    folder = big.data();
  }
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  g_folder = folder;
}

namespace {
// A path that does not fit gives an empty string, never a cut one. The terminator counts: 20
// characters need a size of 21.
char* PathOut(char* buf, size_t size, const std::string& p) {
  if (size == 0) return buf;
  if (p.size() < size) {
    std::memcpy(buf, p.c_str(), p.size() + 1);
  } else {
    buf[0] = 0;
  }
  return buf;
}
}  // namespace

char* GetVaro4IniPath(char* buf, size_t size) {
  return PathOut(buf, size, varo4ini::Varo4File());
}

char* GetAddPrnIniPath(char* buf, size_t size) {
  return PathOut(buf, size, varo4ini::AddPrnFile());
}

namespace varo4ini {

std::string Varo4File() { return g_folder + "varo4.ini"; }
std::string AddPrnFile() { return g_folder + "addprn.ini"; }

std::string HistText(const char* key, const char* def, int buf) {
  return ini::ReadText(Varo4File(), kHistory, key, def, buf);
}

int HistInt(const char* key, const char* def, int buf) {
  return ini::ReadInt(Varo4File(), kHistory, key, def, buf);
}

std::vector<std::string> HistList(const char* key, const char* def, int buf, size_t fields) {
  return ini::SplitList(HistText(key, def, buf), fields);
}

void HistSetText(const char* key, const char* value) {
  ini::WriteText(Varo4File(), kHistory, key, value);
}

void HistSetInt(const char* key, int value) { ini::WriteInt(Varo4File(), kHistory, key, value); }

void PutInt(int* out, const std::vector<std::string>& f, size_t i) {
  if (out) *out = ini::FieldInt(f, i);
}

}  // namespace varo4ini
