// Fixture of the settings tests: a private installation whose start folder is
// C:\ULDRA\start (pirsel1.ini and fuutou.ini there, neither written beforehand) and whose
// system folder is "C:\ULDRA\" (layout.ini in its LAYOUT folder). Literals of the tests are
// Shift-JIS at run time.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "plat/files.h"
#include "plat/paths.h"
#include "tirnel3/settings.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"

class SettingsTest : public tirnel3::test::InstallationTest {
 protected:
  static constexpr const char* kFuutou = "C:\\ULDRA\\start\\fuutou.ini";
  static constexpr const char* kLayout = "C:\\ULDRA\\LAYOUT\\layout.ini";

  SettingsTest() : InstallationTest(nullptr) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallationTest::SetUp());
    plat::MakeDirs("C:\\ULDRA\\LAYOUT");
  }

  void PutIni(const std::string& bytes) { Put(kIni, bytes); }
  std::string Ini() { return Get(kIni); }
  void RemoveIni() { DeleteFile(kIni); }

  // A one-key file in the CR LF form of a private profile.
  static std::string OneKey(const std::string& section, const std::string& key,
                            const std::string& value) {
    return "[" + section + "]\r\n" + key + "=" + value + "\r\n";
  }
};
