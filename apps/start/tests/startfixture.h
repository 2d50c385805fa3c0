// A private installation for the launcher's tests: system folder C:\ULDRA\, the
// launcher's folder C:\ULDRA\start as the current folder and settings folder, and the
// recording child program installed under any program name.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"

class StartFixture : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    suite_ = &suite();
    record_ = suite_->host("C:\\record.txt");
    setenv("ULDRA_CHILD_RECORD", record_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ULDRA_CHILD_RECORD");
    unsetenv("ULDRA_CHILD_READ");
    suite_ = nullptr;
    InstallationTest::TearDown();
  }
  // pirsel1.ini with the system folder and further lines (CR LF, Shift-JIS).
  void WriteSettings(const std::string& more) {
    Put(kIni, std::string(kNamesSystem) + more);
    char buf[256] = {};
    SetSystemDrv(GetPathIni(buf));
  }
  // The recording child program as suite path `path` (e.g. "C:\ULDRA\varo3\varo3").
  void InstallKid(const std::string& path) { plat::test::InstallChildProgram(suite_->host(path)); }
  // Waits for the child's record and reads its key=value lines; empty when none came.
  std::map<std::string, std::string> WaitForRecord(int ms = 60000) {
    return plat::test::WaitForChildRecord(record_, ms);
  }
  bool RecordExists() const { return suite_->Exists("C:\\record.txt"); }
  // Programs started so far by the test (a start that did not happen shows at once).
  size_t StartedCount() const { return programs_.Started().size(); }
  void ClearRecord() { DeleteFile("C:\\record.txt"); }

  // A test of the installed programs on the screen: the suite's folder into suiteDir_, or the
  // test skipped without a window manager, without the X tools it names, or without a suite.
  void NeedTheScreen(bool toolsThere, const char* tools) {
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!toolsThere) GTEST_SKIP() << tools;
    const char* dir = std::getenv("ULDRA_SUITE_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
    suiteDir_ = dir;
  }

  plat::test::ProgramOwner programs_;
  std::string suiteDir_;
  plat::test::TempSuite* suite_ = nullptr;
  std::string record_;
};
