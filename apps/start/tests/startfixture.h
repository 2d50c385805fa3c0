// A private installation for the launcher's tests: system folder C:\ULDRA\, the
// launcher's folder C:\ULDRA\start as the current folder and settings folder, and the
// recording child program installed under any program name.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "plat/testsupport.h"
#include "tirnel3/startup.h"

class StartFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    suite_ = std::make_unique<plat::test::TempSuite>();
    ASSERT_TRUE(plat::MakeDirs("C:\\ULDRA\\start"));
    ASSERT_EQ(0, _chdir("C:\\ULDRA\\start"));
    SetCwd();
    WriteSettings("");
    record_ = suite_->host("C:\\record.txt");
    setenv("ULDRA_CHILD_RECORD", record_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ULDRA_CHILD_RECORD");
    unsetenv("ULDRA_CHILD_READ");
    suite_.reset();
  }
  // pirsel1.ini with the system folder and further lines (CR LF, Shift-JIS).
  void WriteSettings(const std::string& more) {
    suite_->Write("C:\\ULDRA\\start\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\ULDRA\\\r\n" + more);
    char buf[256] = {};
    SetSystemDrv(GetPathIni(buf));
  }
  // The recording child program as suite path `path` (e.g. "C:\ULDRA\varo3\varo3").
  void InstallKid(const std::string& path) {
    const std::string kid = plat::SuitePath(plat::test::TestBinFolder() + "/uldrakid/uldrakid");
    ASSERT_FALSE(kid.empty());
    const std::string folder = path.substr(0, path.rfind('\\'));
    ASSERT_TRUE(plat::MakeDirs(folder));
    ASSERT_TRUE(CopyFile(kid.c_str(), path.c_str(), FALSE)) << path;
  }
  // Waits for the child's record and reads its key=value lines; empty when none came.
  std::map<std::string, std::string> WaitForRecord(DWORD ms = 10000) {
    const DWORD start = GetTickCount();
    std::map<std::string, std::string> r;
    while (GetTickCount() - start < ms) {
      if (suite_->Exists("C:\\record.txt")) {
        std::string all = suite_->Read("C:\\record.txt");
        size_t at = 0;
        while (at < all.size()) {
          size_t end = all.find('\n', at);
          if (end == std::string::npos) end = all.size();
          std::string line = all.substr(at, end - at);
          size_t eq = line.find('=');
          if (eq != std::string::npos) r[line.substr(0, eq)] = line.substr(eq + 1);
          at = end + 1;
        }
        return r;
      }
      Sleep(10);
    }
    return r;
  }
  bool RecordExists() const { return suite_->Exists("C:\\record.txt"); }
  void ClearRecord() { DeleteFile("C:\\record.txt"); }

  std::unique_ptr<plat::test::TempSuite> suite_;
  std::string record_;
};
