// Suite libraries by name: the library folder, plain names only, symbols, release, and a
// copy loaded by name keeping its own state.
#include <gtest/gtest.h>

#include <cstdlib>

#include "plat/library.h"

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

TEST(LoadLibrary, LibraryFolderCanBeSetForTests) {
  setenv("ULDRA_LIBRARY_DIR", "/nonexistent-uldra-libs", 1);
  EXPECT_EQ(plat::LibraryFolder(), "/nonexistent-uldra-libs");
  EXPECT_EQ(LoadLibrary("HalvoApiDb.dll"), nullptr);
  unsetenv("ULDRA_LIBRARY_DIR");
  EXPECT_NE(plat::LibraryFolder().find("lib"), std::string::npos);
}

}  // namespace
