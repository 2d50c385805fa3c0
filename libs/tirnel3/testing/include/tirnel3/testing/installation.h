// Test fixture of a private installation laid out as the suite expects it: a temporary
// folder (plat::test::TempSuite) whose start folder C:\ULDRA\start is the current folder
// and the start folder SetCwd keeps. With settings text, that text is written as the
// start folder's pirsel1.ini and the system folder becomes the one pirsel1.ini names
// (GetPathIni); with none, no pirsel1.ini is written and the system folder is C:\ULDRA\.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "uldratest/testsupport.h"

namespace tirnel3::test {

class InstallationTest : public ::testing::Test {
 protected:
  static constexpr const char* kStart = "C:\\ULDRA\\start";
  static constexpr const char* kIni = "C:\\ULDRA\\start\\pirsel1.ini";
  static constexpr const char* kSys = "C:\\ULDRA\\";
  // pirsel1.ini that names C:\ULDRA\ as the system folder.
  static constexpr const char* kNamesSystem = "[DIR]\r\nPIRSEL=C:\\ULDRA\\\r\n";

  explicit InstallationTest(const char* settings = kNamesSystem);
  ~InstallationTest() override;
  void SetUp() override;
  void TearDown() override;

  // Whole files by suite path (binary).
  void Put(const std::string& path, const std::string& bytes) { suite_->Write(path, bytes); }
  std::string Get(const std::string& path) { return suite_->Read(path); }
  bool Has(const std::string& path) { return suite_->Exists(path); }
  std::string Host(const std::string& path) { return suite_->host(path); }
  plat::test::TempSuite& suite() { return *suite_; }

 private:
  const char* settings_;
  std::unique_ptr<plat::test::TempSuite> suite_;
};

}  // namespace tirnel3::test
