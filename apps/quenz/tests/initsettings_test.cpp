// The values of the sheet 動作環境 read from and written to pirsel1.ini, and the folder tree
// of the system folder, without windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "initsettings.h"
#include "plat/faultinject.h"
#include "plat/msgbox.h"
#include "plat/gdi.h"
#include "plat/profile.h"
#include "tirnel3/password.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"
#include "plat/testprinters.h"

namespace {

// Fixture that runs the load and save functions against an installation prepared by the base
// class. A test loads an InitSettingsValues, changes some fields, saves it and then reads the ini
// file back by key, by line or as a whole. Message boxes land in a script, so their texts can be
// checked without a user.
class InitSettingsModel : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    SetSystemDrv("C:\\EST\\");
    boxes_ = std::make_unique<plat::MessageBoxScript>();
  }
  void TearDown() override {
    boxes_.reset();
    plat::test::RemoveTestPrinters();
    SetSystemDrv("");
    InstallationTest::TearDown();
  }
  std::string Key(const char* section, const char* key) {
    char buf[256] = {};
    GetPrivateProfileString(section, key, "<none>", buf, sizeof buf, kIni);
    return buf;
  }
  // The lines of pirsel1.ini.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    const std::string s = Get(kIni);
    size_t from = 0;
    // A line counts once its CR LF is found, and the search goes on two characters later. Text
    // after the last CR LF is left out: "a\r\nb" gives just "a".
    for (size_t at; (at = s.find("\r\n", from)) != std::string::npos; from = at + 2) out.push_back(s.substr(from, at - from));
    return out;
  }
  std::unique_ptr<plat::MessageBoxScript> boxes_;
};

TEST_F(InitSettingsModel, SystemFolderGivesTheNineTextsAndTheTree) {
  // With drive "C:" and no folder the root is "C:", so DATA becomes "C:DATA\", a path relative to
  // the current folder of the drive, and is refused. The last two rows differ in the final
  // backslash, which is added when it is missing.
  struct Case {
    const char* drive;
    const char* folder;
    const char* data;      // [DIR] DATA written
    const char* pirsel;    // [DIR] PIRSEL written
    bool tree;
    const char* box;       // the one message, "" none
    const char* caption;
  } cases[] = {
      {"C:", "", "C:DATA\\", "C:", false, "見積データ動作環境は絶対パスで指定して下さい", "quenz"},
      {"", "\\EST\\", "\\EST\\DATA\\", "\\EST\\", false, "動作環境のﾄﾞﾗｲﾌﾞが設定されていません", "初期設定"},
      {"C:", "\\EST\\", "C:\\EST\\DATA\\", "C:\\EST\\", true, "", ""},
      {"C:", "\\EST", "C:\\EST\\DATA\\", "C:\\EST\\", true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.drive) + c.folder);
    boxes_->Clear();
    InitSettingsValues v;
    LoadInitSettings(&v);
    v.sysDrive = c.drive;
    v.sysPath = c.folder;
    v.gengou = "令和";
    const InitSaveResult r = SaveInitSettings(v);
    EXPECT_EQ(r.treeMade, c.tree);
    EXPECT_TRUE(r.written) << "the settings are written whatever the tree gave";
    EXPECT_EQ(Key("DIR", "DATA"), c.data);
    EXPECT_EQ(Key("DIR", "PIRSEL"), c.pirsel);
    EXPECT_EQ(Key("SYSTEM", "GENGOU"), "令和");
    if (*c.box) {
      ASSERT_EQ(boxes_->boxes().size(), 1u);
      EXPECT_EQ(boxes_->boxes()[0].text, c.box);
      EXPECT_EQ(boxes_->boxes()[0].caption, c.caption);
    } else {
      EXPECT_TRUE(boxes_->boxes().empty());
    }
  }
  const char* kFolders[] = {"DATA", "DATA\\見積", "DATA\\請求", "DATA\\単票", "MASTER\\電気\\1", "MASTER\\建築\\4",
                            "MASTER\\水道\\3", "WORK", "BMP", "WAV", "LAYOUT", "LOGO"};
  for (const char* f : kFolders) EXPECT_TRUE(Has(std::string("C:\\EST\\") + f)) << f;
  EXPECT_EQ(Key("DIR", "MAIL"), "C:\\EST\\MAIL\\");
  EXPECT_FALSE(Has("C:\\EST\\MAIL")) << "MAIL is named, not made";
}

TEST_F(InitSettingsModel, UnchangedValuesLeaveAsTheyCame) {
  char hash[PASSWORD_HASH_TEXT_SIZE] = {};
  ASSERT_EQ(MakePasswordHashText("abc", hash, sizeof hash), 1);
  // The fifth number of MODE is 3, one above the highest rounding code, and DRV holds one "(null)"
  // instead of three parts. Both are stored in their normal form by the save, while the other
  // values checked below must return as they are.
  Put(kIni, std::string("[DIR]\r\nPIRSEL=C:\\EST\\\r\n[SYSTEM]\r\nﾊﾞｯｸｱｯﾌﾟINFO=Q:,2001,1,30,1\r\nﾊﾟｽﾜｰﾄﾞ=1,") + hash +
                "\r\nDESIGNER=0\r\nVESKO=C:\\CAD\\\r\n形式ﾒﾓ=1\r\n[TAX]\r\nFORM=7\r\nMODE=1,0,1,0,3,2,3\r\n"
                "[PRINTER1]\r\nDRV=(null)\r\n");
  InitSettingsValues v;
  LoadInitSettings(&v);
  EXPECT_EQ(v.cad, 0);
  EXPECT_EQ(v.vesko[0], "") << "the CAD folders are not read without the CAD link";
  EXPECT_EQ(v.taxMode[4], 0) << "a tax rounding above 2 reads as 0";
  EXPECT_EQ(v.sysDrive, "C:");
  EXPECT_EQ(v.sysPath, "\\EST\\");
  // A folder set in memory while the CAD link is off must not reach the file: VESKO keeps its old
  // text and VESKO2 is not even created.
  v.vesko[0] = "C:\\OTHER\\";
  ASSERT_TRUE(SaveInitSettings(v).written);
  EXPECT_EQ(Key("SYSTEM", "ﾊﾞｯｸｱｯﾌﾟINFO"), "Q:,2001,1,30,1");
  EXPECT_EQ(Key("SYSTEM", "ﾊﾟｽﾜｰﾄﾞ"), std::string("1,") + hash);
  EXPECT_EQ(Key("SYSTEM", "VESKO"), "C:\\CAD\\");
  EXPECT_EQ(Key("SYSTEM", "VESKO2"), "<none>");
  EXPECT_EQ(Key("SYSTEM", "形式ﾒﾓ"), "1");
  EXPECT_EQ(Key("TAX", "FORM"), "7");
  EXPECT_EQ(Key("TAX", "MODE"), "1,0,1,0,0,2,3");
  EXPECT_EQ(Key("PRINTER1", "DRV"), "(null),(null),(null)");
  EXPECT_EQ(Key("PRINTER10", "DRV"), "(null),(null),(null)");
  EXPECT_EQ(Key("PRINTER1", "MERGETATEX"), "1");
  EXPECT_EQ(Key("PRINTER1", "STDPRN"), "0");

  // With the CAD link the three folders go both ways.
  WritePrivateProfileString("SYSTEM", "DESIGNER", "1", kIni);
  LoadInitSettings(&v);
  EXPECT_EQ(v.vesko[0], "C:\\CAD\\");
  v.vesko[2] = "C:\\IN\\";
  ASSERT_TRUE(SaveInitSettings(v).written);
  EXPECT_EQ(Key("SYSTEM", "VESKO3"), "C:\\IN\\");
  // With the link on, an empty folder is written as an empty value, where the save without it left
  // no key.
  EXPECT_EQ(Key("SYSTEM", "VESKO2"), "");
}

TEST_F(InitSettingsModel, AClearPasswordLeavesAsItsHash) {
  Put(kIni, "[DIR]\r\nPIRSEL=C:\\EST\\\r\n[SYSTEM]\r\nﾊﾟｽﾜｰﾄﾞ=1,secret\r\n");
  InitSettingsValues v;
  LoadInitSettings(&v);
  ASSERT_TRUE(SaveInitSettings(v).written);
  const std::string stored = Key("SYSTEM", "ﾊﾟｽﾜｰﾄﾞ");
  ASSERT_EQ(stored.substr(0, 2), "1,");
  // What follows "1," has to be a hash, and the old clear text has to match it.
  EXPECT_EQ(IsPasswordHashText(stored.substr(2).c_str()), 1);
  EXPECT_EQ(CheckPasswordText(stored.substr(2).c_str(), "secret"), 1);
  // The whole file is searched, not just the key, so a clear copy left in another place fails the
  // test too.
  EXPECT_EQ(Get(kIni).find("secret"), std::string::npos);
}

TEST_F(InitSettingsModel, OneGlueFlapChangedChangesOneLine) {
  InitSettingsValues v;
  LoadInitSettings(&v);
  EXPECT_EQ(v.norisiro[0], 380);   // 角0
  EXPECT_EQ(v.norisiro[2], 420);   // 角2
  EXPECT_EQ(v.norisiro[12], 260);  // 長40
  // The first save brings the file to the form that a save gives it. Without it, keys written for
  // the first time could show up as changes beside the one under test.
  ASSERT_TRUE(SaveInitSettings(v).written);
  const std::vector<std::string> before = Lines();
  v.norisiro[12] = 275;
  ASSERT_TRUE(SaveInitSettings(v).written);
  const std::vector<std::string> after = Lines();
  ASSERT_EQ(before.size(), after.size());
  std::vector<std::string> changed;
  for (size_t i = 0; i < after.size(); ++i)
    if (before[i] != after[i]) changed.push_back(after[i]);
  EXPECT_EQ(changed, std::vector<std::string>{"長40=275"});
  LoadInitSettings(&v);
  EXPECT_EQ(v.norisiro[12], 275);
  EXPECT_EQ(v.norisiro[13], 260) << "長4 keeps its own width";
}

TEST_F(InitSettingsModel, PrinterSlotsAreRebuiltFromTheDeviceList) {
  plat::test::TestPrinterSpec spec;
  spec.name = "LBP1";
  plat::test::AddTestPrinter(spec);
  InitSettingsValues v;
  LoadInitSettings(&v);
  // Slots count from 0 in memory and from 1 in the file, so prnName[0] becomes PRINTER1. Driver
  // and port come from the device list; "GONE" is not in it and keeps its name with "(null)" for
  // both.
  v.prnName[0] = "LBP1";
  v.prnName[1] = "GONE";
  v.stdPrn[1] = 1;
  v.tateX[0] = 2;
  v.yokoY[0] = 3;
  ASSERT_TRUE(SaveInitSettings(v).written);
  EXPECT_EQ(Key("PRINTER1", "DRV"), "LBP1,winspool,TEST:");
  EXPECT_EQ(Key("PRINTER2", "DRV"), "GONE,(null),(null)");
  EXPECT_EQ(Key("PRINTER2", "STDPRN"), "1");
  EXPECT_EQ(Key("PRINTER1", "MERGETATEX"), "2");
  EXPECT_EQ(Key("PRINTER1", "MERGEYOKOY"), "3");
  EXPECT_EQ(Key("PRINTER3", "DRV"), "(null),(null),(null)");
}

TEST_F(InitSettingsModel, AFailedRewriteIsReportedAndLeavesTheFileWhole) {
  InitSettingsValues v;
  LoadInitSettings(&v);
  ASSERT_TRUE(SaveInitSettings(v).written);
  const std::string before = Get(kIni);
  v.gengou = "令和";
  v.norisiro[0] = 111;
  InitSaveResult r;
  {
    // The fault hits the first rename and lasts until the end of this block, so the file is read
    // again without it.
    plat::test::FileFault fault(plat::test::FileStep::Rename, 1);
    r = SaveInitSettings(v);
    EXPECT_TRUE(fault.Fired());
  }
  EXPECT_TRUE(r.treeMade);
  EXPECT_FALSE(r.written);
  EXPECT_EQ(Get(kIni), before);
}

TEST_F(InitSettingsModel, FolderTreeRefusesEachTextWithItsMessage) {
  const char* kWhat[7] = {"見積データ", "見積マスタ", "作業データ", "シンボル", "サウンド", "レイアウト", "ロゴ"};
  for (int i = 0; i < 7; ++i) {
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(std::to_string(i) + "/" + std::to_string(kind));
      // Each combination has a root of its own, such as "\T21\" for i = 2 and kind = 1, so folders
      // made in one round cannot help the next.
      const std::string root = "\\T" + std::to_string(i) + std::to_string(kind) + "\\";
      std::string paths[INIT_PATH_COUNT];
      BuildSystemPaths("C:", root, paths);
      std::string expect;
      if (kind == 0) {
        paths[i] = "C:REL\\";
        expect = std::string(kWhat[i]) + "動作環境は絶対パスで指定して下さい";
      } else if (kind == 1) {
        paths[i] = "R:\\NOWHERE\\";   // a drive the table does not map
        expect = std::string(kWhat[i]) + "動作環境の作成ができませんでした";
      } else {
        Put("C:" + root + "BLOCK", "x");      // a file where the folder should be
        paths[i] = "C:" + root + "BLOCK\\";
        expect = std::string(kWhat[i]) + "動作環境の作成ができませんでした";
      }
      boxes_->Clear();
      // Just one path is spoiled per round, so the message must name that folder. This needs the
      // first seven entries of paths to be in the order of kWhat.
      EXPECT_EQ(MakeSystemFolderTree(paths), 0);
      ASSERT_EQ(boxes_->boxes().size(), 1u);
      EXPECT_EQ(boxes_->boxes()[0].text, expect);
      EXPECT_EQ(boxes_->boxes()[0].caption, "quenz");
    }
  }
  // Sub-folders that cannot be made are left to the programs.
  std::string paths[INIT_PATH_COUNT];
  BuildSystemPaths("C:", "\\S", paths);
  // A file takes the place of the sub-folder 見積. The call still returns 1 without a box and goes
  // on to its neighbour 請求.
  Put("C:\\S\\DATA\\見積", "file");
  boxes_->Clear();
  EXPECT_EQ(MakeSystemFolderTree(paths), 1);
  EXPECT_TRUE(boxes_->boxes().empty());
  EXPECT_TRUE(Has("C:\\S\\DATA\\請求"));
  EXPECT_FALSE(Has("C:\\S\\MAIL"));
}

}  // namespace
