#include "cupsapi.h"

#include <dlfcn.h>

#include <cstdio>

namespace plat::gdi {

namespace {

CupsApi Load(bool* ok) {
  CupsApi api{};
  *ok = false;
  void* so = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!so) {
    std::fprintf(stderr, "printing: the print system's library is not available (%s)\n", dlerror());
    return api;
  }
  api.getDests2 = reinterpret_cast<decltype(api.getDests2)>(dlsym(so, "cupsGetDests2"));
  api.freeDests = reinterpret_cast<decltype(api.freeDests)>(dlsym(so, "cupsFreeDests"));
  api.printFile = reinterpret_cast<decltype(api.printFile)>(dlsym(so, "cupsPrintFile"));
  // Kept loaded to the end of the process: queue names and jobs may be in use at exit.
  *ok = api.getDests2 && api.freeDests && api.printFile;
  if (!*ok) std::fprintf(stderr, "printing: the print system's library lacks an entry point\n");
  return api;
}

}  // namespace

const CupsApi* Cups() {
  static bool ok = false;
  static const CupsApi api = Load(&ok);
  return ok ? &api : nullptr;
}

}  // namespace plat::gdi
