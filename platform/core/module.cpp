// Modules by address, through the dynamic loader.
#include "plat/module.h"

#include <dlfcn.h>
#include <link.h>
#include <climits>
#include <cstdlib>
#include <unistd.h>

#include "plat/cp932.h"
#include "plat/paths.h"

namespace plat {

namespace {
// Host path of the module holding address: the loader's name for a library, the
// program's own file for the program (the loader names that one by its empty name).
std::string HostModuleFile(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (!dladdr1(address, &info, (void**)&map, RTLD_DL_LINKMAP)) return std::string();
  std::string name = map && map->l_name ? map->l_name : "";
  if (name.empty()) {
    char exe[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", exe, PATH_MAX);
    if (n <= 0) return std::string();
    return std::string(exe, (size_t)n);
  }
  if (name[0] == '/') return name;
  // Loaded by a relative path: relative to the folder the process was in then, which
  // is taken to be the current one.
  char cwd[PATH_MAX + 1];
  if (!getcwd(cwd, sizeof cwd)) return std::string();
  return std::string(cwd) + "/" + name;
}
}  // namespace

std::string ModuleFileOf(const void* address) {
  std::string host = HostModuleFile(address);
  if (host.empty()) return std::string();
  std::string suite = SuitePath(host);
  if (suite.empty()) {
    std::string s = Utf8ToSjis(host);
    for (char& c : s)
      if (c == '/') c = '\\';
    suite = "Z:" + s;
  }
  return suite;
}

const void* ModuleBaseOf(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info)) return nullptr;
  return info.dli_fbase;
}

}  // namespace plat
