// Fixture of the data-file tests: a private installation whose start folder is
// C:\ULDRA\start (pirsel1.ini naming the system folder C:\ULDRA\) with the master folders
// of the four trades and the single-sheet data folder. Literals are Shift-JIS at run time.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"

class DataTest : public tirnel3::test::InstallationTest {
 protected:
  // Master set 0 (user master) of trade 1 and its trade folder.
  static constexpr const char* kMst = "C:\\ULDRA\\MASTER\\電気\\1\\";
  static constexpr const char* kTrade = "C:\\ULDRA\\MASTER\\電気\\";

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallationTest::SetUp());
    for (const char* t : {"電気", "水道", "設備", "建築"})
      for (int s = 1; s <= 4; ++s) plat::MakeDirs(std::string("C:\\ULDRA\\MASTER\\") + t + "\\" + std::to_string(s));
    plat::MakeDirs("C:\\ULDRA\\DATA\\単票");
    boxes_ = std::make_unique<plat::MessageBoxScript>();
  }
  void TearDown() override {
    boxes_.reset();
    InstallationTest::TearDown();
  }

  plat::MessageBoxScript& Boxes() { return *boxes_; }

  // Lines joined with CR LF, as the text files hold them on disk.
  static std::string Crlf(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
  }

 private:
  std::unique_ptr<plat::MessageBoxScript> boxes_;
};
