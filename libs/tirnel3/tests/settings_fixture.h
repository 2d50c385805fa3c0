// Fixture of the settings tests: a private installation whose start folder is
// C:\ULDRA\start (pirsel1.ini and fuutou.ini there) and whose system folder is
// "C:\ULDRA\" (layout.ini in its LAYOUT folder). Literals of the tests are Shift-JIS at run time.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plat/files.h"
#include "plat/paths.h"
#include "plat/testsupport.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"

class SettingsTest : public ::testing::Test {
 protected:
  static constexpr const char* kStart = "C:\\ULDRA\\start";
  static constexpr const char* kIni = "C:\\ULDRA\\start\\pirsel1.ini";
  static constexpr const char* kFuutou = "C:\\ULDRA\\start\\fuutou.ini";
  static constexpr const char* kLayout = "C:\\ULDRA\\LAYOUT\\layout.ini";

  void SetUp() override {
    suite_ = std::make_unique<plat::test::TempSuite>();
    plat::MakeDirs("C:\\ULDRA\\start");
    plat::MakeDirs("C:\\ULDRA\\LAYOUT");
    ASSERT_EQ(_chdir(kStart), 0);
    SetCwd();
    SetSystemDrv("C:\\ULDRA\\");
  }
  void TearDown() override { suite_.reset(); }

  // Whole files by suite path.
  void Put(const char* path, const std::string& bytes) { suite_->Write(path, bytes); }
  std::string Get(const char* path) { return suite_->Read(path); }
  bool Has(const char* path) { return suite_->Exists(path); }
  void PutIni(const std::string& bytes) { Put(kIni, bytes); }
  std::string Ini() { return Get(kIni); }
  void RemoveIni() { DeleteFile(kIni); }

  // A one-key file in the CR LF form of a private profile.
  static std::string OneKey(const std::string& section, const std::string& key,
                            const std::string& value) {
    return "[" + section + "]\r\n" + key + "=" + value + "\r\n";
  }

 private:
  std::unique_ptr<plat::test::TempSuite> suite_;
};
