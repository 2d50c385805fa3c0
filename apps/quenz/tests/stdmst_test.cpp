// 標準ﾏｽﾀ (command 492, dialog 153) from the menu: installs from a medium the test builds
// with the suite's archiver below the start folder, and one from the medium the build
// generates, reached through the folder browser.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include <cstring>

#include "folderref/folderrefdlg.h"
#include "folderref/testing/cases.h"
#include "loadids.h"
#include "plat/controls.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/stagedreplace.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "mstlines.h"
#include "quenzfixture.h"
#include "stdmstinstall.h"
#include "tirnel3/master.h"
#include "tirnel3/settings_general.h"
#include "unlha32/unlha32.h"

CQuenzApp theApp;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

const char* const kTradeFolders[] = {"電気", "水道", "設備", "建築"};

std::string ItemLine(int group, int kind, int no, const char* name, int cad1, int cad2) {
  ZaiItemRec r{};
  r.cadCode1 = cad1;
  r.cadCode2 = cad2;
  r.itemNo = no;
  r.classLetter = ' ';
  r.linkLetter = ' ';
  std::strcpy(r.name, name);
  std::strcpy(r.unit, "m");
  r.salePrices[0] = 1200;
  char out[400] = {};
  return FormatMst3(out, &r, group, kind);
}

// The standard set of a medium: one construction material, one type, one name with a
// CAD code.
Files StandardSet(const char* name) {
  return {{"zairyou1.mst", GroupLine(1, "幹線", 1)},
          {"zairyou2.mst", KindLine(1, 1, "ケーブル")},
          {"zai001-3.mst", ItemLine(1, 1, 1, name, 123, 45)}};
}

class StdMstRead : public QuenzWindow {
 protected:
  void SetUp() override {
    QuenzWindow::SetUp();
    QuenzArchiverCalls().modeSwitchB = [this](int mode) {
      modes_.push_back(mode);
      return ArcModeSwitchB(mode);
    };
    QuenzArchiverCalls().command = [this](HWND owner, const char* line, char* out, DWORD size) {
      lines_.push_back(line);
      return ArcCommand(owner, line, out, size);
    };
  }
  void TearDown() override {
    QuenzArchiverCalls() = QuenzArchiver{};
    QuenzWindow::TearDown();
  }
  // An archive of files at a suite path, made by the suite's archiver.
  void MakeArchive(const std::string& archive, const Files& files) { ASSERT_EQ(MakeTestArchive(archive, files), ""); }
  // The whole medium below the start folder.
  void MakeMedium(const std::string& base = std::string(kStart) + "\\") {
    for (int t = 1; t <= 4; ++t) {
      MakeArchive(base + "ﾏｽﾀ\\MASTER2" + std::to_string(t) + ".LZH", StandardSet(kTradeFolders[t - 1]));
      MakeArchive(base + "ﾏｽﾀ\\SONOTA" + std::to_string(t) + ".LZH",
                  {{"kouji1.mst", "new kouji1\r\n"}, {"tanni.mst", "m\r\n"}, {"color.mst", "1\r\n"}});
    }
    MakeArchive(base + "ﾏｽﾀ\\BMP.LZH", {{"new.bmp", "BMnew"}});
    MakeArchive(base + "郵便番号\\mail.lzh", {{"mail.csv", "1000001\r\n"}});
    for (int n = 1; n <= 3; ++n)
      MakeArchive(base + "形式\\layout" + std::to_string(n) + ".lzh", {{"set" + std::to_string(n) + ".lyt", "L"}});
    MakeArchive(base + "音声\\wave.lzh", {{"new.wav", "RIFFnew"}});
  }
  // What an installation holds before: old files each step replaces and one it keeps.
  void OldInstallation() {
    for (int t = 1; t <= 4; ++t) {
      const std::string trade = std::string(kSys) + "MASTER\\" + kTradeFolders[t - 1] + "\\";
      for (int s : {1, 2}) {
        Put(trade + std::to_string(s) + "\\zai009-3.mst", "old names");
        Put(trade + std::to_string(s) + "\\zairyou1.mst", GroupLine(9, "旧", 9));
      }
      Put(trade + "kouji1.mst", "old kouji1\r\n");
      Put(trade + "keihi.mst", "old keihi\r\n");
      Put(trade + "memo.txt", "kept");
    }
    for (const char* f : {"BMP\\old.bmp", "MAIL\\old.csv", "LAYOUT\\old.lyt", "WAV\\old.wav"})
      Put(std::string(kSys) + f, "old");
  }
  // Runs 492 with the boxes ticked, trade radio, layout radio and two answers.
  void Run(std::vector<int> ticks, int trade = IDC_TRADE_DENKI, int layout = IDC_SM_LAYOUT1,
           std::vector<int> answers = {IDYES, IDYES}) {
    for (int a : answers) boxes_->Answer(a);
    driver_->On(IDD_STDMSTREAD, [=, this](CDialog& d) {
      for (int id : ticks) plat::test::SetCheck(d, id, 1);
      d.CheckRadioButton(IDC_TRADE_DENKI, IDC_TRADE_KENCHIKU, trade);
      d.CheckRadioButton(IDC_SM_LAYOUT1, IDC_SM_LAYOUT3, layout);
      plat::test::PressButton(d, IDOK);
    });
    const size_t unanswered = driver_->unanswered().size();
    Cmd(ID_STDMST);
    // A dialog still open after its actions is cancelled by the driver and recorded.
    stayedOpen_ = driver_->unanswered().size() > unanswered;
  }
  std::string Trade(int t) { return std::string(kSys) + "MASTER\\" + kTradeFolders[t - 1] + "\\"; }
  std::vector<std::string> Texts() {
    std::vector<std::string> v;
    for (const auto& b : boxes_->boxes()) v.push_back(b.text);
    return v;
  }

  std::vector<std::string> lines_;
  std::vector<int> modes_;
  bool stayedOpen_ = false;
};

TEST_F(StdMstRead, EveryStepFromTheMenuReplacesWhatItsArchiveHolds) {
  Settings("[SYSTEM]\r\n種別水道=1\r\n");
  Open();
  OldInstallation();
  MakeMedium();
  Run({IDC_SM_ZAI, IDC_SM_USERSIDE, IDC_SM_OTHER, IDC_SM_SYMBOL, IDC_SM_MAIL, IDC_SM_LAYOUT}, IDC_TRADE_SUIDOU,
      IDC_SM_LAYOUT2);
  EXPECT_FALSE(stayedOpen_);
  // 1130 warned when ticked, then the two questions; nothing else.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "既存ﾕｰｻﾞ材料は標準材料に置き換わります。",
                         "すでに設定されている、印刷ﾚｲｱｳﾄ、材料ﾃﾞｰﾀは、ｲﾝｽﾄｰﾙ時のものに置き換わります。",
                         "本当によろしいですか。"}));
  const std::string t = Trade(2);
  for (const char* side : {"1\\", "2\\"}) {
    EXPECT_EQ(Get(t + side + "zairyou1.mst"), GroupLine(1, "幹線", 1)) << side;
    EXPECT_FALSE(Has(t + side + "zai009-3.mst")) << side;
    EXPECT_TRUE(Has(t + side + "zai001-3.mst")) << side;
  }
  EXPECT_EQ(Get(t + "kouji1.mst"), "new kouji1\r\n");
  EXPECT_FALSE(Has(t + "keihi.mst"));   // one of the eight, not in the archive
  EXPECT_EQ(Get(t + "memo.txt"), "kept");
  EXPECT_EQ(Get(Trade(1) + "kouji1.mst"), "old kouji1\r\n");   // another trade untouched
  EXPECT_EQ(Get(Trade(1) + "2\\zai009-3.mst"), "old names");
  EXPECT_TRUE(Has(std::string(kSys) + "BMP\\new.bmp"));
  EXPECT_FALSE(Has(std::string(kSys) + "BMP\\old.bmp"));
  EXPECT_TRUE(Has(std::string(kSys) + "MAIL\\mail.csv"));
  EXPECT_TRUE(Has(std::string(kSys) + "LAYOUT\\set2.lyt"));
  EXPECT_FALSE(Has(std::string(kSys) + "LAYOUT\\old.lyt"));
  EXPECT_TRUE(Has(std::string(kSys) + "WAV\\new.wav"));
  EXPECT_FALSE(Has(plat::StagingFolderFor(std::string(kSys) + "MASTER\\水道")));
  // Both CAD-code tables in the start folder, each from the standard set.
  const std::string cad2 = Get(std::string(kStart) + "\\cad2_2.tbl"), cad1 = Get(std::string(kStart) + "\\cad2_1.tbl");
  EXPECT_NE(cad2.find("001230000045"), std::string::npos) << cad2;
  EXPECT_EQ(cad1, cad2);
  // The six command lines: two blanks in the first four (both material sides), one after.
  const std::string m = "C:\\ULDRA\\start\\";
  // Each extracts into the user's own staging folder of its target, in the work folder.
  auto into = [](const char* target) { return "\"" + plat::StagingFolderFor(target) + "\""; };
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        "x -cm \"" + m + "ﾏｽﾀ\\MASTER22.LZH\"  " + into("C:\\ULDRA\\MASTER\\水道\\2"),
                        "x -cm \"" + m + "ﾏｽﾀ\\MASTER22.LZH\"  " + into("C:\\ULDRA\\MASTER\\水道\\1"),
                        "x -cm \"" + m + "ﾏｽﾀ\\SONOTA2.LZH\"  " + into("C:\\ULDRA\\MASTER\\水道"),
                        "x -cm \"" + m + "ﾏｽﾀ\\BMP.LZH\"  " + into("C:\\ULDRA\\BMP"),
                        "x -cm \"" + m + "郵便番号\\mail.lzh\" " + into("C:\\ULDRA\\MAIL"),
                        "x -cm \"" + m + "形式\\layout2.lzh\" " + into("C:\\ULDRA\\LAYOUT"),
                        "x -cm \"" + m + "音声\\wave.lzh\" " + into("C:\\ULDRA\\WAV")}));
  for (const char* t : {"C:\\ULDRA\\MASTER\\水道", "C:\\ULDRA\\BMP"})
    EXPECT_NE(plat::StagingFolderFor(t).find("\\WORK\\STAGE-"), std::string::npos) << plat::StagingFolderFor(t);
  EXPECT_EQ(modes_, std::vector<int>(7, 1));
  // The materials as the estimating program reads them.
  std::vector<ZaiGroupRec> groups(kZaiGroupMax);
  ASSERT_EQ(GetZaiMst1(groups.data(), 2, 0), 1);
  EXPECT_STREQ(groups[0].name, "幹線");
  std::vector<ZaiItemRec> items(kZaiItemMax);
  ASSERT_EQ(GetZaiMst3(items.data(), 1, 1, 1, nullptr, 2, 1), 1);
  EXPECT_STREQ(items[0].name, "水道");
}

TEST_F(StdMstRead, QuestionsDisabledTradesAndUntickedBoxes) {
  Settings("[SYSTEM]\r\n種別電気=1\r\n種別水道=0\r\n");
  Open();
  OldInstallation();
  MakeMedium();
  const std::string sounds = std::string(kSys) + "WAV\\";
  struct Case {
    const char* what;
    std::vector<int> ticks;
    int trade;
    std::vector<int> answers;
    bool open;
    std::vector<std::string> boxes;   // after the questions
    bool soundsNew;
  } cases[] = {
      {"first question No", {IDC_SM_OTHER}, IDC_TRADE_DENKI, {IDNO}, true, {}, false},
      {"second question No", {IDC_SM_OTHER}, IDC_TRADE_DENKI, {IDYES, IDNO}, true, {}, false},
      {"disabled trade", {IDC_SM_ZAI, IDC_SM_OTHER}, IDC_TRADE_SUIDOU, {IDYES, IDYES}, true,
       {"本ｼｽﾃﾑでは、材料の読み込みはできません。"}, false},
      {"user side without the standard side", {IDC_SM_USERSIDE}, IDC_TRADE_DENKI, {IDOK, IDYES, IDYES}, false, {}, true},
      {"nothing ticked", {}, IDC_TRADE_DENKI, {IDYES, IDYES}, false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::RemoveTree(sounds);
    Put(sounds + "old.wav", "old");
    boxes_->Clear();
    lines_.clear();
    stayedOpen_ = false;
    Run(c.ticks, c.trade, IDC_SM_LAYOUT1, c.answers);
    EXPECT_EQ(stayedOpen_, c.open);
    std::vector<std::string> after;
    for (const auto& b : boxes_->boxes())
      if (b.caption != "確認") after.push_back(b.text);
    EXPECT_EQ(after, c.boxes);
    if (!c.boxes.empty()) EXPECT_EQ(boxes_->boxes().back().caption, "読み込みｴﾗｰ");
    EXPECT_EQ(Has(sounds + "new.wav"), c.soundsNew);
    EXPECT_EQ(Has(sounds + "old.wav"), !c.soundsNew);
    EXPECT_EQ(lines_.size(), c.soundsNew ? 1u : 0u);
    for (int t = 1; t <= 4; ++t) {
      EXPECT_EQ(Get(Trade(t) + "kouji1.mst"), "old kouji1\r\n");
      EXPECT_TRUE(Has(Trade(t) + "1\\zai009-3.mst"));
    }
  }
}

TEST_F(StdMstRead, MissingAndDamagedArchivesLeaveTheirTargets) {
  Settings("[SYSTEM]\r\n種別電気=1\r\nﾃﾞｼﾞﾀｲｻﾞMST=1\r\n");
  Open();
  OldInstallation();
  Put(std::string(kStart) + "\\pavrel1_1.tbl", "panel");
  // Each folder exists, each archive is missing; MASTER21.LZH is damaged.
  for (const char* f : {"ﾏｽﾀ", "郵便番号", "形式", "音声"}) plat::MakeDirs(std::string(kStart) + "\\" + f);
  Put(std::string(kStart) + "\\ﾏｽﾀ\\MASTER21.LZH", std::string(300, 'x'));
  const std::string before = Get(Trade(1) + "2\\zairyou1.mst");
  Run({IDC_SM_ZAI, IDC_SM_USERSIDE, IDC_SM_OTHER, IDC_SM_SYMBOL, IDC_SM_MAIL, IDC_SM_LAYOUT}, IDC_TRADE_DENKI,
      IDC_SM_LAYOUT3, {IDOK, IDYES, IDYES});
  EXPECT_FALSE(stayedOpen_);
  const auto& b = boxes_->boxes();
  ASSERT_EQ(b.size(), 10u);
  const std::string title = plat::ProgramTitle(), m = "C:\\ULDRA\\start\\ﾏｽﾀ\\";
  // Both material sides report the archiver's text under the program's title.
  EXPECT_EQ(b[3].caption, title);
  EXPECT_FALSE(b[3].text.empty());
  EXPECT_EQ(b[4].caption, title);
  const std::pair<std::string, std::string> rest[] = {
      {"[" + m + "SONOTA1.LZH]ファイルがありません。", title},
      {"[" + m + "BMP.LZH]ファイルがありません。", title},
      {"郵便番号ﾌｧｲﾙがありません。", "ｴﾗｰ"},
      {"形式ﾌｧｲﾙがありません。", "ｴﾗｰ"},
      {"音声ﾌｧｲﾙがありません。", "ｴﾗｰ"}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(b[5 + i].text, rest[i].first);
    EXPECT_EQ(b[5 + i].caption, rest[i].second);
    EXPECT_EQ(b[5 + i].type & MB_ICONMASK, i >= 2 ? (UINT)MB_ICONWARNING : 0u);
  }
  // Nothing changed: the damaged archive left the material masters, no table was built
  // and the panel setting stayed.
  EXPECT_EQ(Get(Trade(1) + "2\\zairyou1.mst"), before);
  EXPECT_TRUE(Has(Trade(1) + "2\\zai009-3.mst"));
  EXPECT_TRUE(Has(Trade(1) + "1\\zai009-3.mst"));
  EXPECT_FALSE(Has(std::string(kStart) + "\\cad1_2.tbl"));
  EXPECT_EQ(GetDegiMstIni(), 1);
  EXPECT_TRUE(Has(std::string(kStart) + "\\pavrel1_1.tbl"));
  for (const char* f : {"BMP\\old.bmp", "MAIL\\old.csv", "LAYOUT\\old.lyt", "WAV\\old.wav"})
    EXPECT_TRUE(Has(std::string(kSys) + f)) << f;
  EXPECT_EQ(lines_.size(), 2u);   // only the damaged archive reached the archiver
}

TEST_F(StdMstRead, TheElectricalStandardSideRetiresThePanelTablesOnce) {
  Settings("[SYSTEM]\r\n種別電気=1\r\n種別水道=1\r\nﾃﾞｼﾞﾀｲｻﾞMST=1\r\n");
  Open();
  MakeMedium();
  const std::string p1 = std::string(kStart) + "\\pavrel1_1.tbl", p2 = std::string(kStart) + "\\pavrel1_2.tbl";
  // Water never touches them.
  Put(p1, "panel");
  Put(p2, "panel");
  Run({IDC_SM_ZAI}, IDC_TRADE_SUIDOU);
  EXPECT_EQ(GetDegiMstIni(), 1);
  EXPECT_TRUE(Has(p1) && Has(p2));
  // The user side of electrical neither.
  InstallZaiMstFrom(nullptr, std::string(kStart) + "\\ﾏｽﾀ\\", 1, 0);
  EXPECT_EQ(GetDegiMstIni(), 1);
  Run({IDC_SM_ZAI}, IDC_TRADE_DENKI);
  EXPECT_EQ(GetDegiMstIni(), 2);
  EXPECT_FALSE(Has(p1) || Has(p2));
  // A second install: the setting is 2 by then, so new panel tables stay.
  Put(p1, "panel");
  Run({IDC_SM_ZAI}, IDC_TRADE_DENKI);
  EXPECT_EQ(GetDegiMstIni(), 2);
  EXPECT_TRUE(Has(p1));
}

TEST_F(StdMstRead, TheBrowserOpensOnceOnTheMediumWhenItIsElsewhere) {
  Settings("[SYSTEM]\r\n種別電気=1\r\n");
  Open();
  OldInstallation();
  // The generated medium as drive Q:, not below the current folder.
  ASSERT_NO_FATAL_FAILURE(MapBuildMediumAsQ());
  ASSERT_TRUE(plat::IsDirectory("Q:\\ﾏｽﾀ"));
  // First run: the browser, opened on the medium, is cancelled; it does not open again
  // and every step reports its archive missing below the current folder.
  auto browsers = [this] {
    return std::count(driver_->opened().begin(), driver_->opened().end(), (int)IDD_FOLDERREF);
  };
  std::string openedOn, driveField, driveChosen;
  driver_->On(IDD_FOLDERREF, [&](CDialog& d) {
    openedOn = dynamic_cast<CFolderRefDlg&>(d).m_strFolder;
    driveField = folderref_testing::Edit(d, IDC_FR_DRIVE);
    driveChosen = folderref_testing::ChosenDrive(d);
  });
  Run({IDC_SM_ZAI, IDC_SM_USERSIDE, IDC_SM_OTHER, IDC_SM_SYMBOL, IDC_SM_MAIL, IDC_SM_LAYOUT}, IDC_TRADE_DENKI,
      IDC_SM_LAYOUT1, {IDOK, IDYES, IDYES});
  EXPECT_EQ(browsers(), 1);
  EXPECT_EQ(openedOn, "Q:\\");
  // The drive list shows the medium's drive as chosen, as the drive field does.
  EXPECT_EQ(driveField, "Q:");
  EXPECT_EQ(driveChosen, "[-q-]");
  const std::string m = "C:\\ULDRA\\start\\ﾏｽﾀ\\";
  std::vector<std::string> texts;
  for (size_t i = 3; i < boxes_->boxes().size(); ++i) texts.push_back(boxes_->boxes()[i].text);
  EXPECT_EQ(texts, (std::vector<std::string>{"[" + m + "MASTER21.LZH]ファイルがありません。",
                                             "[" + m + "MASTER21.LZH]ファイルがありません。",
                                             "[" + m + "SONOTA1.LZH]ファイルがありません。",
                                             "[" + m + "BMP.LZH]ファイルがありません。", "郵便番号ﾌｧｲﾙがありません。",
                                             "形式ﾌｧｲﾙがありません。", "音声ﾌｧｲﾙがありません。"}));
  EXPECT_TRUE(lines_.empty());
  // Then the user browses once, to the medium's folder of the first step or to the
  // medium itself: every step reads from the medium, for every trade.
  struct Case {
    const char* chosen;
    int trade, tradeNo;
  } cases[] = {{"Q:\\ﾏｽﾀ\\", IDC_TRADE_DENKI, 1}, {"Q:\\", IDC_TRADE_KENCHIKU, 4}};
  for (const Case& c : cases) {
    OldInstallation();
    Settings(std::string("[SYSTEM]\r\n種別電気=1\r\n種別建築=1\r\n"));
    boxes_->Clear();
    const auto before = browsers();
    driver_->On(IDD_FOLDERREF, [c](CDialog& d) {
      auto& f = dynamic_cast<CFolderRefDlg&>(d);
      f.m_strFolder = c.chosen;
      f.EndDialog(IDOK);
    });
    Run({IDC_SM_ZAI, IDC_SM_OTHER, IDC_SM_SYMBOL, IDC_SM_MAIL, IDC_SM_LAYOUT}, c.trade);
    EXPECT_EQ(browsers() - before, 1) << c.chosen;
    EXPECT_EQ(boxes_->boxes().size(), 2u) << boxes_->boxes().back().text;
    const std::string trade = Trade(c.tradeNo);
    EXPECT_FALSE(Has(trade + "2\\zai009-3.mst")) << c.chosen;
    EXPECT_TRUE(Has(trade + "2\\zairyou1.mst"));
    EXPECT_TRUE(Has(trade + "kouji1.mst"));
    EXPECT_NE(Get(trade + "kouji1.mst"), "old kouji1\r\n");
    EXPECT_FALSE(Has(std::string(kSys) + "WAV\\old.wav"));
    EXPECT_FALSE(Has(std::string(kSys) + "MAIL\\old.csv"));
    EXPECT_FALSE(Has(std::string(kSys) + "BMP\\old.bmp"));
    EXPECT_FALSE(plat::ListFiles(std::string(kSys) + "WAV\\*.wav").empty());
    EXPECT_FALSE(plat::ListFiles(std::string(kSys) + "LAYOUT\\*.lyt*").empty());
    // The estimating program finds the standard materials of the data folder.
    std::vector<ZaiGroupRec> groups(kZaiGroupMax);
    EXPECT_GT(GetZaiMst1(groups.data(), c.tradeNo, 1), 0);
    // The current folder is the start folder again.
    char cwd[1024] = {};
    _getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(cwd, kStart);
  }
  EXPECT_TRUE(Has(std::string(kStart) + "\\cad1_2.tbl"));
}

// A failure at any file step of an install leaves the target as it was or installed
// whole, never a mixture, and a failure is reported.
TEST_F(StdMstRead, AFailingFileStepLeavesTheTargetWholeOldOrWholeNew) {
  Settings("[SYSTEM]\r\n種別電気=1\r\n");
  Open();
  MakeMedium();
  const std::string src = std::string(kStart) + "\\ﾏｽﾀ\\", t = Trade(1);
  auto reset = [&] {
    plat::RemoveTree(t);
    Put(t + "kouji1.mst", "old kouji1\r\n");
    Put(t + "keihi.mst", "old keihi\r\n");
  };
  reset();
  const auto steps = plat::test::FileStepsOf([&] { InstallOtherMstFrom(nullptr, src, 1); });
  ASSERT_FALSE(steps.empty());
  for (const auto& [step, n] : steps) {
    SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
    reset();
    boxes_->Clear();
    bool ok;
    {
      plat::test::FileFault fault(step, n);
      ok = InstallOtherMstFrom(nullptr, src, 1);
    }
    const bool oldState = Get(t + "kouji1.mst") == "old kouji1\r\n" && Has(t + "keihi.mst") && !Has(t + "tanni.mst");
    const bool newState = Get(t + "kouji1.mst") == "new kouji1\r\n" && !Has(t + "keihi.mst") && Has(t + "tanni.mst") &&
                          Has(t + "color.mst");
    EXPECT_TRUE(ok ? newState : oldState);
    EXPECT_EQ(ok, boxes_->boxes().empty());
  }
}

}  // namespace
