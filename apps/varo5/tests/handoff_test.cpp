// The two ways out of VARO5 with the recording child program in place of varo4 and the
// launcher: the hand-off of an entry through param.txt, and ｽﾀｰﾄ画面.
#include <cstdlib>

#include "uldratest/testsupport.h"
#include "tirnel3/param.h"
#include "varo5start.h"
#include "varo5winfixture.h"

// Drives the ledger screen with clicks and menu commands and checks the traces it leaves:
// param.txt, log.txt, the stored ledger index, the message boxes and the record written by the
// child program. Tests that use the screen write the ledger files and the index first, because
// Open works from what is already stored. The child program has to be installed at the path of the
// program to be started before the step that starts it.
CVaro5App theApp;

namespace {

class HandOffTest : public Varo5WindowTest {
 protected:
  void SetUp() override {
    Varo5WindowTest::SetUp();
    record_ = Host("C:\\record.txt");
    // A started child inherits this variable. TearDown removes it again, so a later test's child
    // is not pointed at this record.
    setenv("ULDRA_CHILD_RECORD", record_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ULDRA_CHILD_RECORD");
    Varo5WindowTest::TearDown();
  }
  std::string ParamPath() { return std::string(GetWorkDrv().c_str()) + "param.txt"; }
  // Each row of the block becomes one string that ends at its first NUL, so index n is line n + 1
  // of param.txt.
  std::vector<std::string> ParamLines() {
    char block[PARAM_LINES][PARAM_SLOT];
    ParamFileRead(block);
    return std::vector<std::string>(block, block + PARAM_LINES);
  }
  // Ledger id 12 in slot 2 (estimates) with entry id 15 at place 7.
  void MakeLedger12() {
    std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
    l[0] = Ledger(1, 1, "一");
    l[1] = Ledger(2, 1, "二");
    l[2] = Ledger(12, 2, "十二");
    WriteLedgers(l);
    std::vector<TanpEntryRecord> e(TANP_ENTRIES);
    // Places 0 to 7 get ids 8 to 15, so place and id differ everywhere and mixing them up shows in
    // the results.
    for (int i = 0; i < 8; ++i) e[(size_t)i] = Entry(12, i + 8, 2, "工事", false);
    TanpEntryRecord& r = e[7];
    PutText(r.number, "M-77");
    PutText(r.date, "2026/12/ 1");
    PutText(r.customer, "取引先様");
    PutText(r.department, "設備部");
    PutText(r.kouji, "空調工事");
    PutText(r.kenmei, "本館三階");
    WriteEntryFile(12, e);
    SetDaichouV5(2);
  }
  std::string record_;
};

TEST_F(HandOffTest, AnEntryGoesToVaro4ThroughParamTxt) {
  MakeLedger12();
  std::string text;
  for (int i = 1; i <= 20; ++i) text += "line " + std::to_string(i) + "\r\n";
  Put(ParamPath(), text);
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\varo4\\varo4"));
  Open();
  ASSERT_EQ(Varo5().currentLedger, 2);
  ::SendMessage(screen_->m_entryBar.m_hWnd, WM_NULL, 0, 0);
  // With the list scrolled to 4, the row clicked as 3 is place 4 + 3 = 7.
  screen_->ScrollEntries(SB_THUMBPOSITION, 4);
  ClickEntry(3);  // place 7
  auto rec = plat::test::WaitForChildRecord(record_);
  EXPECT_EQ(rec["argc"], "0");
  const auto lines = ParamLines();
  EXPECT_EQ(lines[0], "3");
  EXPECT_EQ(lines[1], "1,100,100");
  // The place comes first, then the ledger's file name and the entry's stem, which is ledger id 12
  // and entry id 15 in three digits each. The text "(null)" is expected literally.
  EXPECT_EQ(lines[2], "7,(null),ta012,ta012015");
  EXPECT_EQ(lines[3], "M-77");
  EXPECT_EQ(lines[4], "2026/12/ 1");
  EXPECT_EQ(lines[5], "取引先様");
  EXPECT_EQ(lines[6], "設備部");
  EXPECT_EQ(lines[7], "空調工事");
  EXPECT_EQ(lines[8], "本館三階");
  for (int i = 9; i < 18; ++i) EXPECT_EQ(lines[(size_t)i], "line " + std::to_string(i + 1));
  // The entry's mark and kind, by which varo4 tells it from an entry made in its place.
  EXPECT_EQ(lines[18], std::to_string(0x4500000000ull + 12015) + ",2");
  EXPECT_EQ(lines[19], "line 20");
  EXPECT_EQ(GetDaichouV5(), 2);
  EXPECT_EQ(Varo5Program().quitSound, 0) << "the sound program keeps running";
  // The window goes away only as messages are handled, so the wait has to pump them itself.
  EXPECT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(10);
    return !IsWindow(frameHwnd_);
  }));
}

// The screen showed an entry that another VARO5 deleted, or deleted and made anew under
// its id (a new mark): varo4 is not started, param.txt stays, and the entry is named.
class EntryWentTest : public HandOffTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EntryWentTest, IsNotHandedOver) {
  const bool replaced = GetParam();
  MakeLedger12();
  Put(ParamPath(), "kept\r\n");
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\varo4\\varo4"));
  Open();
  // The file is changed after Open, so the screen still shows the entry as it was before.
  std::vector<TanpEntryRecord> e = ReadEntryFile(12);
  if (replaced)
    SetTanpEntryMark(e[7], 0x51);
  else
    e[7] = TanpEntryRecord{};
  WriteEntryFile(12, e);
  boxes_->Clear();
  ::SendMessage(screen_->m_entryBar.m_hWnd, WM_NULL, 0, 0);
  screen_->ScrollEntries(SB_THUMBPOSITION, 4);
  ClickEntry(3);  // place 7
  EXPECT_EQ(Get(ParamPath()), "kept\r\n");
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_NE(LastText().find("M-77"), std::string::npos) << LastText();
  EXPECT_TRUE(IsWindow(frameHwnd_)) << "the ledger screen stays";
  EXPECT_TRUE(plat::test::WaitForChildRecord(record_, 300).empty()) << "varo4 is not started";
}
INSTANTIATE_TEST_SUITE_P(DeletedOrReplaced, EntryWentTest, ::testing::Bool());

TEST_F(HandOffTest, StartScreenAfterCancelGoesToTheLauncher) {
  MakeLedger12();
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\start\\start"));
  Open();
  Menu(ID_V5_COPYUP);
  ClickEntry(0);
  ASSERT_EQ(screen_->m_mode, 3);
  Menu(ID_V5_START);
  EXPECT_TRUE(Said("複写中です。(取消を選択)"));
  EXPECT_TRUE(IsWindow(frameHwnd_));
  Menu(ID_V5_CANCEL);
  // Set to 1 beforehand, so that the 0 checked at the end proves the start command cleared it.
  Varo5Program().quitSound = 1;
  Menu(ID_V5_START);
  auto rec = plat::test::WaitForChildRecord(record_);
  EXPECT_EQ(rec["argc"], "1");
  EXPECT_EQ(rec["argv1"], "1");
  EXPECT_EQ(Get(std::string(GetWorkDrv().c_str()) + "log.txt").find("END:NOTHING:"), 0u);
  // Unlike the hand-off of an entry, which keeps index 2, this way out leaves no ledger stored.
  EXPECT_EQ(GetDaichouV5(), -1);
  EXPECT_EQ(Varo5Program().quitSound, 0);
}

TEST_F(HandOffTest, AnIndexOutsideTheShelfOpensNoLedger) {
  MakeLedger12();
  // 150 lies past the last slot and -5 before the first. 3 is a real slot but an empty one, since
  // only slots 0 to 2 are filled.
  for (int stored : {150, -5, 3}) {
    SetDaichouV5(stored);
    Open();
    EXPECT_EQ(Varo5().currentLedger, -1) << stored;
    EXPECT_EQ(EntryAt(0).kind, 0);
    ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    plat::PumpMessages(20);
  }
}

TEST_F(HandOffTest, WithoutTheSystemFolderNothingStarts) {
  DeleteFile(kIni);
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\start\\start"));
  ASSERT_EQ(Varo5EnvironmentReady(), 0);
  EXPECT_TRUE(Said("環境ファイルが読めません"));
  EXPECT_TRUE(plat::test::WaitForChildRecord(record_, 300).empty()) << "the launcher is not started";
}

}  // namespace
