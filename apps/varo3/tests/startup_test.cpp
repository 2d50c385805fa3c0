// varo3's start apart from its windows: the execution type and what is reopened, the
// param.txt lines for varo4 and its start, and the way back to the launcher.
#include <cstdlib>
#include <cstring>

#include "cabinet/identity.h"
#include "cabinetfixture.h"
#include "leftovers.h"
#include "uldratest/testsupport.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "varo3ini.h"
#include "varo3start.h"
#include "yeardelete.h"

using namespace cabinet;

class Varo3StartTest : public CabinetFixture {
 protected:
  void SetUp() override {
    CabinetFixture::SetUp();
    SetVaro3IniFolder(kStart);
    record_ = Host("C:\\record.txt");
    setenv("ULDRA_CHILD_RECORD", record_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ULDRA_CHILD_RECORD");
    unsetenv("ULDRA_CHILD_READ");
    CabinetFixture::TearDown();
  }
  std::string ParamPath() { return std::string(GetWorkDrv().c_str()) + "param.txt"; }
  void WriteParam(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    Put(ParamPath(), text);
  }
  std::vector<std::string> ParamLines() {
    char block[PARAM_LINES][PARAM_SLOT];
    ParamFileRead(block);
    return std::vector<std::string>(block, block + PARAM_LINES);
  }
  // Year 6, group slot 1 (number 2), customer number 1 in slot 3 with one estimate.
  void MakeCabinet(int reflect) {
    OpenYear(6);
    AddGroup("a");
    int g = AddGroup("b");
    AddCustomer(g, 3, "取引先", reflect);
    S().tan.rec[3].bukake1 = 80;
    S().tan.rec[3].bukake2 = 120;
    cabinet::PutText(S().tan.rec[3].busho, "工事部");
    SaveTanRecord(6, g, 3);
    OpenCustomer(g, 3);
    AddEstimate("工事名");
  }
  std::string record_;
};

TEST_F(Varo3StartTest, BackFromVaro4ToTheLedgerReopensTheCustomer) {
  MakeCabinet(1);
  for (int reflect : {1, 0}) {
    ResetCabinet();
    LoadGrpTable(6);
    LoadTanTable(6, 1);
    S().tan.rec[3].reflect = (uint8_t)reflect;
    ASSERT_EQ(SaveTanRecord(6, 1, 3), 1);
    WriteLastYearV3(6);
    WriteLastGroupV3(1);
    WriteLastTanV3(3);
    std::vector<std::string> lines = {"21", "", "", "", "", "", "", "", ""};
    for (const char* a : {"1000001", "東京都", "千代田区", "丸の内", "1-1", "ビル", "03-1", "03-2"}) lines.push_back(a);
    WriteParam(lines);
    ResetCabinet();
    Varo3Start st = Varo3OnCreate();
    EXPECT_EQ(st.result, 0);
    EXPECT_EQ(st.screenKind, 1);
    EXPECT_EQ(st.reopenMode, 2);
    EXPECT_EQ(ParamLines()[0], "1");
    EXPECT_EQ(S().yearIndex, 6);
    EXPECT_EQ(S().grpSlot, 1);
    EXPECT_EQ(S().tanSlot, 3);
    EXPECT_EQ(S().lastGroup[6], 1);
    EXPECT_EQ(FieldText(S().grp.rec[1].name), "b");
    EXPECT_EQ(st.ledger.drawerStem, "030201");
    EXPECT_EQ(st.ledger.name, "取引先");
    EXPECT_EQ(st.ledger.busho, "工事部");
    EXPECT_EQ(st.ledger.address[1], "東京都");
    EXPECT_EQ(st.ledger.address[7], "03-2");
    EXPECT_EQ(st.ledger.mituAddress[2], reflect ? "千代田区" : "");
    EXPECT_EQ(st.ledger.mituName, reflect ? "取引先" : "");
    EXPECT_EQ(st.face, "ＭＳ ゴシック");
  }
}

// The start removes what a move of the last run left at an old stem, and the list goes.
TEST_F(Varo3StartTest, TheStartRemovesWhatAMoveLeftBehind) {
  MakeCabinet(0);
  const std::string old = DataFolder(1) + "030201021";
  Put(old + ".atr", "old");
  Put(old + ".dt1", "old");
  ASSERT_TRUE(plat::WriteWholeFile(LeftoverListFile(), "E1 030201021\r\n"));
  WriteParam({"1"});
  ResetCabinet();
  EXPECT_EQ(Varo3OnCreate().result, 0);
  EXPECT_FALSE(plat::FileExists(old + ".atr"));
  EXPECT_FALSE(plat::FileExists(old + ".dt1"));
  EXPECT_FALSE(plat::FileExists(LeftoverListFile()));
}

TEST_F(Varo3StartTest, ExecutionTypesAndTheirScreens) {
  struct Case {
    const char* type;
    const char* after;
    int screen, mode;
  } cases[] = {{"12", "2", 2, 1}, {"11", "1", 1, 1}, {"22", "2", 2, 2}, {"1", "1", 1, 0}, {"9", "9", 9, 0}};
  WriteLastYearV3(6);
  for (const Case& c : cases) {
    WriteParam({c.type, "keep"});
    ResetCabinet();
    Varo3Start st = Varo3OnCreate();
    EXPECT_EQ(st.screenKind, c.screen) << c.type;
    EXPECT_EQ(st.reopenMode, c.mode) << c.type;
    EXPECT_EQ(ParamLines()[0], c.after) << c.type;
    EXPECT_EQ(ParamLines()[1], "keep") << c.type;
    EXPECT_EQ(S().yearIndex, c.mode ? 6 : -1) << c.type << ": no group reopened from the launcher";
  }
  struct Kind {
    int screen, kind;
  } kinds[] = {{1, 1}, {3, 1}, {8, 1}, {2, 2}, {4, 2}, {9, 2}};
  for (const Kind& k : kinds) EXPECT_EQ(SetDataKindOf(k.screen), k.kind) << k.screen;
  EXPECT_EQ(SetDataKindOf(5), 2) << "unchanged";
}

TEST_F(Varo3StartTest, Varo4GetsTheSelectedEstimateInParamLines2To18) {
  MakeCabinet(0);
  HikRecord& r = S().hik.rec[0];
  PutField(r.cust.yubin, "1234567890");  // fills the field
  PutText(r.cust.name, "顧客名");
  PutText(r.kenmei, "件名");
  PutText(r.date, "2024/ 1/ 5");
  PutField(r.cust.ken, "神奈川県");
  r.kind = (uint8_t)MakeKindByte(3, 5);
  ASSERT_EQ(WriteHikTable(6, 1, 3), 1);
  S().hikSlot = 0;
  WriteParam({"1", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "line 19", "line 20"});
  ASSERT_EQ(WriteVaro4Param(), 1);
  std::vector<std::string> l = ParamLines();
  EXPECT_EQ(l[0], "1");
  EXPECT_EQ(l[1], "1,80,120");
  EXPECT_EQ(l[2], "0,0302,030201,030201011");
  EXPECT_EQ(l[3], "M-工事名");
  EXPECT_EQ(l[4], "2024/ 1/ 5");
  EXPECT_EQ(l[5], "顧客名");
  EXPECT_EQ(l[7], "工事名");
  EXPECT_EQ(l[8], "件名");
  EXPECT_EQ(l[9], "1234567890");
  EXPECT_EQ(l[10], "神奈川県");
  EXPECT_EQ(l[17], "3,5");
  EXPECT_EQ(l[18], cabinet::HandedHikText(S().hik.rec[0])) << "the record's identity, by which varo4 knows it";
  EXPECT_EQ(l[18].substr(0, l[18].find(',') + 4), std::to_string(cabinet::HikMark(S().hik.rec[0])) + ",53,")
      << "its mark and kind first";
  EXPECT_NE(cabinet::HikMark(S().hik.rec[0]), 0) << "a new estimate has its mark";
  EXPECT_EQ(l[19], "line 20");

  // The hand-off starts varo4 from its sibling folder.
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\varo4\\varo4"));
  setenv("ULDRA_CHILD_READ", ParamPath().c_str(), 1);
  Varo3Program().quitSound = 1;
  ASSERT_EQ(HandOffToVaro4(), 1);
  auto rec = plat::test::WaitForChildRecord(record_);
  EXPECT_EQ(rec["argc"], "0");
  EXPECT_EQ(rec["read"], "1");
  EXPECT_EQ(Varo3Program().quitSound, 0);
}

// An estimate without a mark (older data) whose texts fill their fields or hold line ends:
// every later line of the parameters keeps its number, and the identity line tells varo4
// the record by its texts whole.
TEST_F(Varo3StartTest, TextsFillingTheirFieldsOrHoldingLineEndsReachVaro4Whole) {
  MakeCabinet(0);
  HikRecord& r = S().hik.rec[0];
  cabinet::SetHikMark(r, 0);
  PutField(r.mituNo, std::string(20, '9'));
  PutField(r.kouji, "一期\r\n二期" + std::string(90, 'x'));
  PutText(r.kenmei, "件\n名");
  PutField(r.date, "2024/ 1/ 5\n");
  PutText(r.cust.shi, "市\n区");
  ASSERT_EQ(WriteHikTable(6, 1, 3), 1);
  S().hikSlot = 0;
  WriteParam({"1"});
  ASSERT_EQ(WriteVaro4Param(), 1);
  const std::vector<std::string> l = ParamLines();
  EXPECT_EQ(l[3], std::string(20, '9'));
  EXPECT_EQ(l[4], "2024/ 1/ 5 ");
  EXPECT_EQ(l[7], "一期  二期" + std::string(90, 'x'));
  EXPECT_EQ(l[8], "件 名");
  EXPECT_EQ(l[11], "市 区");
  EXPECT_EQ(l[19], "") << "no line moved down";
  cabinet::HandedHik handed;
  ASSERT_TRUE(cabinet::ReadHandedHikText(l[18], &handed)) << l[18];
  EXPECT_TRUE(cabinet::IsHandedHikRecord(r, FieldText(r.stem), handed));
  HikRecord blanked = r;
  PutField(blanked.kouji, l[7]);
  EXPECT_FALSE(cabinet::IsHandedHikRecord(blanked, FieldText(r.stem), handed)) << "the texts are read whole";
}

// The ledger window showed an estimate that another cabinet deleted, or deleted and made
// anew under its number: varo4 is not started on the record now in its place, and the
// user is told which estimate went. A header changed elsewhere is still the estimate, and
// varo4 gets it as the drawer holds it now.
TEST_F(Varo3StartTest, HandOffFindsTheEstimateAsTheWindowShowedIt) {
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\varo4\\varo4"));
  MakeCabinet(0);
  S().hikSlot = 0;
  // An estimate of an earlier version, made before records carried marks.
  cabinet::SetHikMark(S().hik.rec[0], 0);
  ASSERT_EQ(WriteHikBlock(HikFilePathOfStem("030201", 1).c_str(), S().hik), 1);
  const HikRecord shown = S().hik.rec[0];
  const HikBlock before = S().hik;
  for (const char* change : {"deleted", "replaced", "marked", "year deleted"}) {
    SCOPED_TRACE(change);
    S().hik = before;
    // The other cabinet's change, in the drawer file only: the window still shows the old.
    HikBlock file = before;
    if (std::string(change) == "year deleted") {
      ASSERT_EQ(DeleteYearFiles(6), 1);   // as the other cabinet's 年削除 does
    } else if (std::string(change) == "deleted") {
      file.rec[0] = HikRecord{};
    } else if (std::string(change) == "replaced") {
      PutText(file.rec[0].mituNo, "M-新");
      PutText(file.rec[0].kouji, "新しい工事");
    } else {
      file.rec[0].reserved558[0] = 0x42;   // varo4 opened it meanwhile and gave it its mark
    }
    if (std::string(change) != "year deleted")
      ASSERT_EQ(WriteHikBlock(HikFilePathOfStem("030201", 1).c_str(), file), 1);
    S().hik.rec[0] = shown;
    WriteParam({"1"});
    boxes_.Clear();
    const int handed = HandOffToVaro4();
    if (std::string(change) == "marked") {
      EXPECT_EQ(handed, 1);
      EXPECT_EQ(ParamLines()[18], cabinet::HandedHikText(file.rec[0]));
      EXPECT_EQ(ParamLines()[18].substr(0, 5), "66,0,");
      plat::test::WaitForChildRecord(record_);
      continue;
    }
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(ParamLines()[2], "") << "no start parameters written";
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_NE(boxes_.boxes()[0].text.find(std::string(change) == "year deleted" ? "2003年の見積と請求は他で年削除" : "削除"),
              std::string::npos)
        << boxes_.boxes()[0].text;
  }
}

// A used record without a stem (older data may hold one) names no estimate files: the
// hand-off says so with the customer and the number and starts nothing.
TEST_F(Varo3StartTest, HandOffRefusesARecordWithoutAName) {
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\varo4\\varo4"));
  MakeCabinet(0);
  S().hikSlot = 0;
  std::memset(S().hik.rec[0].stem, 0, sizeof S().hik.rec[0].stem);
  ASSERT_EQ(WriteHikBlock(HikFilePathOfStem("030201", 1).c_str(), S().hik), 1);
  WriteParam({"1"});
  boxes_.Clear();
  EXPECT_EQ(HandOffToVaro4(), 0);
  EXPECT_EQ(ParamLines()[2], "") << "no start parameters written";
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  const std::string said = boxes_.boxes()[0].text;
  EXPECT_EQ(said.rfind("取引先 の見積 No." + std::to_string(S().hik.rec[0].mituIdx), 0), 0u) << said;
  EXPECT_NE(said.find("「工事名」は見積ファイルの名前がないため、開けません。"), std::string::npos) << said;
}

class Varo3NoEnvironmentTest : public Varo3StartTest {
 protected:
  void SetUp() override {
    Varo3StartTest::SetUp();
    DeleteFile(kIni);
  }
};

TEST_F(Varo3NoEnvironmentTest, UnsetEnvironmentGoesBackToTheLauncher) {
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\start\\start"));
  Varo3Program().quitSound = 1;
  Varo3Start st = Varo3OnCreate();
  EXPECT_EQ(st.result, -1);
  auto rec = plat::test::WaitForChildRecord(record_);
  EXPECT_EQ(rec["argc"], "1");
  EXPECT_EQ(rec["argv1"], "1");
  EXPECT_EQ(Get(std::string(GetWorkDrv().c_str()) + "log.txt"), "END:NOTHING:\r\n");
  EXPECT_EQ(Varo3Program().quitSound, 0);
  bool told = false;
  for (const auto& b : boxes_.boxes()) told = told || b.text == "環境ファイルが読めません";
  EXPECT_TRUE(told);
}
