// Modules by address: the program and a shared library name their own files.
#include <gtest/gtest.h>

#include <string>

#include "plat/atoms.h"
#include "plat/module.h"
#include "plat/paths.h"

namespace {
int g_inProgram;

TEST(Module, TheProgramAndALibraryNameTheirFiles) {
  char exe[4096];
  ASSERT_GT(GetModuleFileName(nullptr, exe, sizeof exe), 0u);
  EXPECT_EQ(plat::ModuleFileOf(&g_inProgram), exe);

  // A function of the platform library lies in libplat_core.so, beside the program's
  // other libraries, in a suite path with backslashes.
  std::string lib = plat::ModuleFileOf((const void*)&GlobalAddAtom);
  ASSERT_GE(lib.size(), 18u);
  EXPECT_EQ(lib.substr(lib.size() - 16), "\\libplat_core.so");
  EXPECT_EQ(lib.find('/'), std::string::npos);
  EXPECT_EQ(lib[1], ':');
  EXPECT_FALSE(plat::HostPath(lib).empty());

  EXPECT_EQ(plat::ModuleBaseOf((const void*)&GlobalAddAtom), plat::ModuleBaseOf((const void*)&GlobalFindAtom));
  EXPECT_NE(plat::ModuleBaseOf((const void*)&GlobalAddAtom), plat::ModuleBaseOf(&g_inProgram));
}

TEST(Module, AnAddressOutsideEveryModuleHasNone) {
  int onStack = 0;
  EXPECT_EQ(plat::ModuleFileOf(&onStack), "");
  EXPECT_EQ(plat::ModuleBaseOf(&onStack), nullptr);
  EXPECT_EQ(plat::ModuleFileOf(nullptr), "");
}

}  // namespace
