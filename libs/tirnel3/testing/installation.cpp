/*
 * Builds a fresh installation before each test and drops it afterwards. The order matters: folder
 * and settings file must exist before the current folder changes, SetCwd records it and GetPathIni
 * looks up the system folder.
 */
#include "tirnel3/testing/installation.h"

#include "plat/files.h"
#include "plat/paths.h"
#include "tirnel3/startup.h"

namespace tirnel3::test {

InstallationTest::InstallationTest(const char* settings) : settings_(settings) {}
InstallationTest::~InstallationTest() = default;

void InstallationTest::SetUp() {
  suite_ = std::make_unique<plat::test::TempSuite>();
  ASSERT_TRUE(plat::MakeDirs(kStart));
  if (settings_) suite_->Write(kIni, settings_);
  ASSERT_EQ(0, _chdir(kStart));
  SetCwd();
  if (settings_) {
    char buf[256] = {};
    SetSystemDrv(GetPathIni(buf));
  } else {
    SetSystemDrv(kSys);
  }
}

void InstallationTest::TearDown() { suite_.reset(); }

}  // namespace tirnel3::test
