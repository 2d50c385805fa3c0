// Fixture of the sheet-library tests: a private installation whose start folder
// C:\ULDRA\start holds the suite settings file (written only by the tests), a folder
// for estimates, a message-box recorder, and helpers that build rows by hand.
// Literals are Shift-JIS at run time.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "gavrin3/gavrin3.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "uldratest/testsupport.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"

class GavrinTest : public tirnel3::test::InstallationTest {
 protected:
  static constexpr const char* kData = "C:\\ULDRA\\data";
  static constexpr const char* kStem = "C:\\ULDRA\\data\\A0001";

  GavrinTest() : InstallationTest(nullptr) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallationTest::SetUp());
    plat::MakeDirs(kData);
    boxes_ = std::make_unique<plat::MessageBoxScript>();
  }
  void TearDown() override {
    boxes_.reset();
    InstallationTest::TearDown();
  }

  // One key of pirsel1.ini.
  void Setting(const char* section, const char* key, const char* value) {
    WritePrivateProfileString(section, key, value, IniFilePath().c_str());
  }

  const std::vector<plat::MessageBoxRecord>& boxes() { return boxes_->boxes(); }
  void ClearBoxes() { boxes_->Clear(); }
  void AnswerBox(int button) { boxes_->Answer(button); }

  static std::unique_ptr<SheetBlock> NewSheet() { return std::make_unique<SheetBlock>(); }

  // A row of the given kind and flags with an amount and a cost.
  static SheetRow& Put(SheetBlock& s, int i, int kind, uint16_t flags = 0, double amount = 0, double cost = 0) {
    SheetRow& r = s.rows[i];
    std::memset(&r, 0, sizeof r);
    r.kind = (uint16_t)kind;
    r.flags = flags;
    r.amount = amount;
    r.costAmount = cost;
    return r;
  }
  // A material row (kind 1) that counts everywhere.
  static SheetRow& Material(SheetBlock& s, int i, double amount, double cost = 0) {
    return Put(s, i, 1, kRowVertical | kRowHorizontal | kRowExpense | kRowTax, amount, cost);
  }

 private:
  std::unique_ptr<plat::MessageBoxScript> boxes_;
};
