// The library folder of a test program that names one for a while (LibraryFolderAs): this
// definition of plat::LibraryFolder, in the program itself, comes before the platform's,
// which the installed programs use and which answers the installation's folder alone.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "plat/library.h"
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"

namespace {
std::mutex g_mutex;
std::optional<std::string> g_folder;
}  // namespace

namespace plat {

std::string LibraryFolder() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_folder) return *g_folder;
  }
  // The platform's own, which this one stands before.
  using Fn = std::string (*)();
  static const Fn platforms = [] {
    auto f = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "_ZN4plat13LibraryFolderB5cxx11Ev"));
    if (!f) {
      std::fprintf(stderr, "test support: the platform's LibraryFolder is not found (%s)\n", dlerror());
      std::abort();
    }
    return f;
  }();
  return platforms();
}

}  // namespace plat

namespace plat::test {

LibraryFolderAs::LibraryFolderAs(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_mutex);
  had_ = g_folder.has_value();
  if (had_) saved_ = *g_folder;
  g_folder = folder;
}

LibraryFolderAs::~LibraryFolderAs() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (had_) g_folder = saved_;
  else g_folder.reset();
}

}  // namespace plat::test
