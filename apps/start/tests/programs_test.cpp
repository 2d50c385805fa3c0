// Program starts with their execution types and hand-over, the already-running checks,
// the CAD start with its hand-shake file, the CAD menu files and closing the companions.
#include <cstring>
#include <set>
#include <vector>

#include "startdesk.h"
#include "startfixture.h"
#include "startids.h"
#include "startprograms.h"
#include "plat/profile.h"
#include "tirnel3/param.h"
#include "tirnel3/settings.h"

namespace {

class FakeDesk : public StartDesk {
 public:
  bool WindowExists(const char* title) override { return open.count(title) != 0; }
  bool WindowWithPrefixExists(const char* prefix) override {
    for (const std::string& t : open)
      if (t.compare(0, strlen(prefix), prefix) == 0) return true;
    return false;
  }
  void CloseWindow(const char* title) override {
    // erase returns 0 for a title that is not open, so closed lists only windows that really were
    // there.
    if (open.erase(title)) closed.push_back(title);
  }
  void MoveLauncherBehind() override { ++behind; }
  void EndLauncher() override { ++ended; }
  std::set<std::string> open;
  std::vector<std::string> closed;
  int behind = 0, ended = 0;
};

}  // namespace

class StartProgramsTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    param_ = std::string(GetWorkDrv().c_str()) + "param.txt";
    // Names the file whose first line the child puts in its record under "read"; here that is the
    // execution type handed over in param.txt.
    setenv("ULDRA_CHILD_READ", param_.c_str(), 1);
  }
  std::string param_;
  plat::MessageBoxScript boxes_;
  FakeDesk desk_;
};

TEST_F(StartProgramsTest, CabinetStartsWithItsExecutionTypeAndHandsOver) {
  InstallKid("C:\\ULDRA\\varo3\\varo3");
  struct Case {
    unsigned id;
    const char* type;
  } cases[] = {{ID_MITSUMORI, "1"}, {ID_SEIKYUU, "2"}, {ID_PRINT_MITSU, "8"}, {ID_PRINT_SEIKYUU, "9"}};
  int ended = 0;
  for (const Case& c : cases) {
    // Without this, WaitForRecord could return the record of the previous case.
    ClearRecord();
    ASSERT_TRUE(RunStartCommand(c.id, desk_));
    auto rec = WaitForRecord();
    EXPECT_EQ(rec["argc"], "0") << c.id;
    EXPECT_EQ(rec["read"], c.type) << "param.txt line 1 for " << c.id;
    EXPECT_EQ(rec["cwd"], "C:\\ULDRA\\start");
    EXPECT_EQ(desk_.ended, ++ended);
  }
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(StartProgramsTest, MissingProgramShowsTheMessageAndTheLauncherStays) {
  // The command counts as handled even though the program is missing; the failure shows only in
  // the message and in the launcher not being ended.
  ASSERT_TRUE(RunStartCommand(ID_SEIKYUU, desk_));
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "ファイルが見つかりませんでした。");
  EXPECT_EQ(boxes_.boxes()[0].caption, "エラー");
  EXPECT_EQ(desk_.ended, 0);
  EXPECT_STREQ(GetExecType(), "2") << "the type stays written";
}

TEST_F(StartProgramsTest, RunningProgramIsNotStartedAgain) {
  InstallKid("C:\\ULDRA\\varo5\\varo5");
  InstallKid("C:\\ULDRA\\quenz\\quenz");
  InstallKid("C:\\ULDRA\\formater\\formater");
  struct Case {
    unsigned id;
    const char* title;
  } cases[] = {{ID_TANPYOU, "見積書作成「取引先選択」"}, {ID_KIHON, "基本構成設定"},
               {ID_KEISIKI, "形式編集　[標準:縦-表紙］"}};
  for (const Case& c : cases) {
    // A fresh desk sets the counters back to 0, so behind and ended below belong to this case
    // alone.
    desk_ = FakeDesk();
    desk_.open.insert(c.title);
    ClearRecord();
    const size_t before = StartedCount();
    RunStartCommand(c.id, desk_);
    EXPECT_EQ(desk_.behind, 1) << c.title;
    EXPECT_EQ(desk_.ended, 0);
    EXPECT_EQ(StartedCount(), before) << "started although running: " << c.title;

    // The same command with the window gone must now start the program and end the launcher, which
    // shows that the open window alone held it back.
    desk_.open.clear();
    RunStartCommand(c.id, desk_);
    auto rec = WaitForRecord();
    EXPECT_FALSE(rec.empty()) << c.title;
    EXPECT_EQ(desk_.ended, 1);
  }
}

TEST_F(StartProgramsTest, SingleSheetLedgerGetsType1AndSettingsProgramNone) {
  InstallKid("C:\\ULDRA\\varo5\\varo5");
  InstallKid("C:\\ULDRA\\quenz\\quenz");
  // A type that neither program uses is set beforehand: the ledger must replace 9 with 1, while
  // the settings program must leave 7 as it is.
  SetExecType(9);
  RunStartCommand(ID_TANPYOU, desk_);
  EXPECT_EQ(WaitForRecord()["read"], "1");
  ClearRecord();
  SetExecType(7);
  RunStartCommand(ID_KIHON, desk_);
  EXPECT_EQ(WaitForRecord()["read"], "7");
}

TEST_F(StartProgramsTest, ClockStartsOnceAndTheLauncherStays) {
  InstallKid("C:\\ULDRA\\samvet\\samvet");
  RunStartCommand(ID_CLOCK, desk_);
  EXPECT_FALSE(WaitForRecord().empty());
  EXPECT_EQ(desk_.ended, 0);
  ClearRecord();
  desk_.open.insert("時計");
  // Counting starts shows at once that none was made, where waiting for a record that never comes
  // would have to run out its time.
  const size_t before = StartedCount();
  RunStartCommand(ID_CLOCK, desk_);
  EXPECT_EQ(StartedCount(), before);
}

TEST_F(StartProgramsTest, CloseCompanionsClosesTheClockAndForgetsThePlayer) {
  desk_.open.insert("時計");
  desk_.open.insert("基本構成設定");
  HWND player = nullptr;
  CloseCompanions(desk_, player);  // a null player is accepted
  EXPECT_EQ(desk_.closed, std::vector<std::string>{"時計"});
  EXPECT_EQ(player, nullptr);
}

TEST_F(StartProgramsTest, HandedOverWindowIsClosed) {
  const std::string log = std::string(GetWorkDrv().c_str()) + "log.txt";
  // TITLE and an empty title are open as well, so a line taken apart wrongly would close one of
  // them and be noticed.
  desk_.open = {"基本構成設定", "時計", "TITLE", ""};
  CloseHandedOverWindow(desk_);  // no log yet
  // None of these may close a window: another first word, no separator, an empty name, and TITLE
  // in second place although 時計 is open.
  for (const char* line : {"END:NOTHING:\r\n", "TITLE\r\n", "TITLE::\r\n", "時計:TITLE:\r\n"}) {
    suite_->Write(log, line);
    CloseHandedOverWindow(desk_);
    EXPECT_TRUE(desk_.closed.empty()) << line;
  }
  // The first field must be TITLE and the second names the window to close.
  suite_->Write(log, "TITLE:基本構成設定:\r\n");
  CloseHandedOverWindow(desk_);
  EXPECT_EQ(desk_.closed, std::vector<std::string>{"基本構成設定"});
}

TEST_F(StartProgramsTest, ManualAndBuildNumber) {
  OpenManual(true);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "ﾋﾞﾙﾄﾞ番号");
  EXPECT_EQ(boxes_.boxes()[0].text, StartBuildNumber());
  boxes_.Clear();
  OpenManual(false);  // no start.pdf in the current folder
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "ファイルが見つかりませんでした。");
  EXPECT_EQ(boxes_.boxes()[0].caption, "エラー");
}

class StartCadTest : public StartProgramsTest {
 protected:
  void SetUp() override {
    StartProgramsTest::SetUp();
    // The CAD folder is read from this setting, so it must be written before any CAD call.
    WriteSettings("[SYSTEM]\r\nVESKO=C:\\CAD\\\r\n");
    ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\SETTEI"));
    ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\config"));
  }
  // A CAD program that records its start, including the hand-shake file's first line.
  void InstallCad() {
    InstallKid("C:\\CAD\\main");
    // Replaces the param.txt path set by the base SetUp, so "read" now holds the hand-shake file's
    // first line.
    setenv("ULDRA_CHILD_READ", "C:\\CAD\\SETTEI\\to_cad.atr", 1);
  }
};

TEST_F(StartCadTest, NoCommandFileNoStart) {
  // The program itself is installed, so the missing CadAppCmd.def alone must stop the start.
  InstallCad();
  RunCadProgram();
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "図面ｼｽﾃﾑがﾏｯﾁしていません。");
  EXPECT_EQ(boxes_.boxes()[0].caption, "図面編集");
  EXPECT_FALSE(RecordExists());
}

TEST_F(StartCadTest, HandShakeFileDuringTheStartAndDeletedAfter) {
  InstallCad();
  suite_->Write("C:\\CAD\\CadAppCmd.def", "CAD\r\n");
  const DWORD t0 = GetTickCount();
  RunCadProgram();
  EXPECT_LT(GetTickCount() - t0, 5000u) << "a CAD that ends at once is not waited for";
  auto rec = WaitForRecord();
  // The child could read 10 only if the file was there while it ran; the check below shows that it
  // is deleted afterwards.
  EXPECT_EQ(rec["read"], "10");
  EXPECT_EQ(rec["argc"], "0");
  EXPECT_FALSE(suite_->Exists("C:\\CAD\\SETTEI\\to_cad.atr"));
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(StartCadTest, WaitIsLimited) {
  suite_->Write("C:\\CAD\\CadAppCmd.def", "CAD\r\n");
  // A CAD that keeps running: the launcher waits its limit, then deletes the file.
  suite_->Write("C:\\CAD\\main", "#!/bin/sh\nsleep 5\n");
  ASSERT_EQ(0, system(("chmod +x '" + suite_->host("C:\\CAD\\main") + "'").c_str()));
  const DWORD t0 = GetTickCount();
  RunCadProgram(400);
  const DWORD took = GetTickCount() - t0;
  // Each tick-count read truncates to the millisecond, so two reads can show
  // up to two less than the time that really passed.
  EXPECT_GE(took, 398u);
  EXPECT_LT(took, 3000u);
  EXPECT_FALSE(suite_->Exists("C:\\CAD\\SETTEI\\to_cad.atr"));
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(StartCadTest, MissingCadProgram) {
  suite_->Write("C:\\CAD\\CadAppCmd.def", "CAD\r\n");
  RunCadProgram();
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "図面ｼｽﾃﾑがありません。");
  // The hand-shake file must not stay behind when the start fails either.
  EXPECT_FALSE(suite_->Exists("C:\\CAD\\SETTEI\\to_cad.atr"));
}

TEST_F(StartCadTest, MenuFilesPutBackUntilACopyIsMissing) {
  suite_->Write("C:\\ULDRA\\start\\recv2menu.ini", "menu");
  suite_->Write("C:\\ULDRA\\start\\recv2tool.ini", "tool");
  // recv2tmenu.ini is missing. The menu file is put back first, then the run stops at the gap, so
  // tool.ini is not copied although its source exists.
  RestoreCadMenu();
  EXPECT_EQ(suite_->Read("C:\\CAD\\config\\menu.ini"), "menu");
  EXPECT_FALSE(suite_->Exists("C:\\CAD\\config\\tmenu.ini"));
  EXPECT_FALSE(suite_->Exists("C:\\CAD\\config\\tool.ini"));
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "recv2tmenu.iniﾌｧｲﾙがありません。");
  EXPECT_EQ(boxes_.boxes()[0].caption, "Zelvo");
  char mode[8] = {};
  GetPrivateProfileString("SYSTEM", "CADMODE", "", mode, sizeof mode, "cadmode.ini");
  EXPECT_STREQ(mode, "0");

  boxes_.Clear();
  // With the third copy present the same call runs to its end and reports success.
  suite_->Write("C:\\ULDRA\\start\\recv2tmenu.ini", "tmenu");
  RestoreCadMenu();
  EXPECT_EQ(suite_->Read("C:\\CAD\\config\\tool.ini"), "tool");
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Zelvoﾒﾆｭを戻しました。");
}

TEST_F(StartCadTest, MenuTargetFolderMissing) {
  // The source file is there, so the message must come from the missing target folder.
  plat::RemoveTree("C:\\CAD\\config");
  suite_->Write("C:\\ULDRA\\start\\recv2menu.ini", "menu");
  RestoreCadMenu();
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "基本構成の初期設定（図面ｼｽﾃﾑ環境）のﾊﾟｽが設定されていません.。");
}
