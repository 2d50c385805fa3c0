// A copy of the built library in a suite folder of its own, loaded from there, so that it
// starts with that folder's settings.
#pragma once
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "uldratest/testsupport.h"

namespace qtest {

inline std::string BuiltLibrary() {
  const char* dir = std::getenv("ULDRA_SUITE_DIR");
  return std::string(dir ? dir : ".") + "/lib/libHalvoApiDb.so";
}

// The library as C:\<folder>\libHalvoApiDb.so of suite.
struct LoadedCopy {
  void* so = nullptr;
  LoadedCopy(const plat::test::TempSuite& suite, const std::string& folder) {
    std::string host = suite.host("C:\\" + folder + "\\libHalvoApiDb.so");
    std::filesystem::create_directories(std::filesystem::path(host).parent_path());
    std::filesystem::copy_file(BuiltLibrary(), host, std::filesystem::copy_options::overwrite_existing);
    // The copy does not lie beside the suite's libraries: it finds the window layer among
    // those loaded, whether or not this test program uses it itself.
    static void* const windows = dlopen("libplat_gui.so", RTLD_NOW | RTLD_GLOBAL);
    (void)windows;
    so = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  ~LoadedCopy() { Unload(); }
  void Unload() {
    if (so) dlclose(so);
    so = nullptr;
  }
  template <class F>
  F* Fn(const char* name) {
    return (F*)dlsym(so, name);
  }
};

}  // namespace qtest
