// Suite libraries by name: the library folder, plain names only, symbols, release, and a
// copy loaded by name keeping its own state.
#include <gtest/gtest.h>

#include <cstdlib>

#include "plat/library.h"
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"

namespace {

TEST(LoadLibrary, NamesTheSuiteLibrariesOfTheLibraryFolder) {
  for (const char* name : {"HalvoApiDb.dll", "HalvoApiDb.DLL", "HalvoApiDb"}) {
    HMODULE m = LoadLibrary(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_NE(GetProcAddress(m, "QorvCreateDB"), nullptr);
    EXPECT_EQ(GetProcAddress(m, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetLastError(), 127u);
    EXPECT_TRUE(FreeLibrary(m));
  }
  for (const char* name : {"NoSuchLibrary.dll", "..\\lib\\HalvoApiDb.dll", "/usr/lib/libc.so.6", "C:HalvoApiDb.dll", ""})
    EXPECT_EQ(LoadLibrary(name), nullptr) << name;
  EXPECT_FALSE(FreeLibrary(nullptr));
}

// The folder is the installation's whatever the environment says; only a test names
// another, for as long as it asks.
TEST(LoadLibrary, TheLibraryFolderIsTheInstallationsUnlessATestNamesAnother) {
  const std::string installed = plat::LibraryFolder();
  ASSERT_NE(installed.find("lib"), std::string::npos);
  setenv("ULDRA_LIBRARY_DIR", "/nonexistent-uldra-libs", 1);
  EXPECT_EQ(plat::LibraryFolder(), installed);
  HMODULE m = LoadLibrary("HalvoApiDb.dll");
  EXPECT_NE(m, nullptr) << "the environment chose where the suite's libraries come from";
  if (m) FreeLibrary(m);
  unsetenv("ULDRA_LIBRARY_DIR");
  {
    plat::test::LibraryFolderAs none("/nonexistent-uldra-libs");
    EXPECT_EQ(LoadLibrary("HalvoApiDb.dll"), nullptr);
  }
  EXPECT_EQ(plat::LibraryFolder(), installed);
}

}  // namespace
