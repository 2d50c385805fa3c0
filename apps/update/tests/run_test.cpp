// The update run over fixture installations: recognising the installation and its kind,
// staging and swapping in the archives and files, the settings written afterwards, the
// refusals that leave the installation as it was, and the master fix-ups.
#include "plat/faultinject.h"
#include "plat/stagedreplace.h"
#include "updatefixture.h"

namespace {

const char kDone[] = "システムは正常に更新されました。";
const char kWrongFolder[] = "ｲﾝｽﾄｰﾙ先ﾌｫﾙﾀﾞが正しくないと思われます。";
const char kNotThisVersion[] = "このバージョンへの更新はできません。";

class UpdateRunTest : public UpdateFixture {};

TEST_F(UpdateRunTest, StandardUpdateIntoAPreparedInstallation) {
  Install();
  StandardUpdate({{21, "9.1S"}, {20, "2"}});
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{kDone});
  EXPECT_EQ(run_.destination, "C:\\ULDRA\\start\\") << "the backslash stays appended";
  EXPECT_EQ(run_.productKind, 1);
  EXPECT_EQ(Get("C:\\ULDRA\\start\\start"), "new start START1");
  EXPECT_EQ(Get("C:\\ULDRA\\start\\readme.txt"), "notes");
  EXPECT_EQ(Get("C:\\ULDRA\\start\\bmp\\NEW.BMP"), "new picture");
  EXPECT_EQ(Ini("Version"), "9.1S");
  EXPECT_EQ(Ini("GENGOU"), "令和");
  EXPECT_EQ(Ini("TITLE"), "積算 9.1S");
  EXPECT_EQ(Ini("種別水道"), "1");
  EXPECT_EQ(Ini("種別電気"), "");
  EXPECT_FALSE(Has("C:\\ULDRA\\start\\~update")) << "the staging folder is gone";
}

TEST_F(UpdateRunTest, RecognisingTheInstallation) {
  struct Case {
    const char* name;
    const char* ini;
    const char* text;
    bool menu, formater, bmp;
    const char* line19;
    const char* dest;
    int result;
    const char* message;
    int kind;
  } cases[] = {
      {"pirsel1 with menu", "pirsel1.ini", "[SYSTEM]\r\nTITLE=積算\r\n", true, false, true, "pirsel1.ini", kDest, 1, kDone, 1},
      {"pirsel1 without menu, with formater", "pirsel1.ini", "[SYSTEM]\r\nTITLE=積算\r\n", false, true, true, "pirsel1.ini",
       kDest, 1, kDone, 1},
      {"pirsel1 without markers", "pirsel1.ini", "[SYSTEM]\r\nTITLE=積算\r\n", false, false, true, "pirsel1.ini", kDest, 0,
       kNotThisVersion, -1},
      {"no pictures", "pirsel1.ini", "[SYSTEM]\r\nTITLE=積算\r\n", true, true, false, "pirsel1.ini", kDest, 0,
       kNotThisVersion, -1},
      {"ombrik1 by NULL", "ombrik1.ini", "[SYSTEM]\r\nTITLE=積算\r\n", true, false, true, "NULL", kDest, 1, kDone, 1},
      {"numbrel1 maker 1", "numbrel1.ini", "[SYSTEM]\r\nMAKER=1\r\n", false, true, true, "NULL", kDest, 1, kDone, 0},
      {"numbrel1 maker 2", "numbrel1.ini", "[SYSTEM]\r\nMAKER=2\r\n", false, true, true, "NULL", kDest, 1, kDone, 99},
      {"numbrel1 without menu or formater", "numbrel1.ini", "[SYSTEM]\r\nMAKER=1\r\n", false, false, true, "NULL",
       kDest, 1, kDone, 0},
      {"numbrel1 without pictures", "numbrel1.ini", "[SYSTEM]\r\nMAKER=1\r\n", false, true, false, "NULL", kDest, 0,
       kNotThisVersion, -1},
      {"no keyword in the title", "pirsel1.ini", "[SYSTEM]\r\nTITLE=別製品\r\n", true, false, true, "pirsel1.ini", kDest,
       0, kNotThisVersion, -1},
      {"wrong folder", "pirsel1.ini", "[SYSTEM]\r\nTITLE=積算\r\n", true, false, true, "pirsel1.ini", "C:\\ULDRA", 0,
       kWrongFolder, -1},
      {"line 19 with a folder", "pirsel1.ini", "[SYSTEM]\r\nTITLE=積算\r\n", true, false, true, "..\\start\\pirsel1.ini",
       kDest, 0, kWrongFolder, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Install(c.ini, c.text, c.menu, c.formater, c.bmp);
    // Every keyword line set: an empty one is found in any title.
    std::map<int, std::string> fixed = {{19, c.line19}, {28, "積算"}};
    for (int n = 29; n <= 42; ++n) fixed[n] = "製品" + std::to_string(n);
    StandardUpdate(fixed);
    EXPECT_EQ(Run(c.dest), c.result);
    EXPECT_EQ(Texts(), std::vector<std::string>{c.message});
    if (c.result == 1) EXPECT_EQ(run_.productKind, c.kind);
    if (c.result == 0) EXPECT_EQ(Get("C:\\ULDRA\\start\\start"), "old start");
  }
}

TEST_F(UpdateRunTest, DriveLetterAloneBecomesTheDriveRoot) {
  plat::SetDrive('F', suite_->root() + "/F");
  Put("F:\\pirsel1.ini", "[SYSTEM]\r\nTITLE=積算\r\n");
  Put("F:\\zb2menu.ini", "");
  Put("F:\\BMP\\LAYER2L.BMP", "BM");
  StandardUpdate();
  ASSERT_EQ(Run("F"), 1);
  EXPECT_EQ(run_.destination, "F:\\");
  EXPECT_EQ(Get("F:\\start"), "new start START1");
}

TEST_F(UpdateRunTest, StartArchiveByKindAndTheVersion) {
  struct Case {
    const char* text;
    const char* ini;
    const char* keyword3;
    const char* extracted;
    const char* version;
  } cases[] = {
      {"[SYSTEM]\r\nTITLE=設備 8.0S\r\n", "pirsel1.ini", "設備", "new start START3", "9.1S"},
      {"[SYSTEM]\r\nMAKER=5\r\n", "numbrel1.ini", "設備", "new start START99", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extracted);
    TearDown();
    SetUp();
    Install(c.ini, c.text, true, true);
    StandardUpdate({{19, c.ini}, {21, "9.1S"}, {28, "電気"}, {29, "水道"}, {30, c.keyword3}});
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(Get("C:\\ULDRA\\start\\start"), c.extracted);
    EXPECT_EQ(Ini("Version", std::string("C:\\ULDRA\\start\\") + c.ini), c.version);
  }
}

TEST_F(UpdateRunTest, TitleReplacementAndTrades) {
  struct Case {
    const char* line20;
    const char* key;
  } cases[] = {{"1", "種別電気"}, {"2", "種別水道"}, {"3", "種別設備"}, {"4", "種別建築"}, {"", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line20);
    TearDown();
    SetUp();
    Install("pirsel1.ini", "[SYSTEM]\r\nTITLE=積算8.0S/8.0S版\r\n");
    StandardUpdate({{20, c.line20}, {21, "10.2X"}});
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(Ini("TITLE"), "積算10.2X/10.2X版") << "both replaced; TITLE grew by two";
    for (const char* k : {"種別電気", "種別水道", "種別設備", "種別建築"})
      EXPECT_EQ(Ini(k), c.key && std::string(k) == c.key ? "1" : "") << k;
  }
}

TEST_F(UpdateRunTest, RefusedLinesAndMembersLeaveTheInstallationAsItWas) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string message;
  } cases[] = {
      {"target ..\\", {"1,1,START,", "1,0,NEW.BMP,..\\"}, "info.txtの44行目が正しくありません。"},
      {"short line", {"1,1,START,", "1,0"}, "info.txtの44行目が正しくありません。"},
      {"member ..\\x", {"1,0,NEW.BMP,bmp\\", "1,1,EVIL,"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Install();
    StandardUpdate();
    Put(std::string(kSrc) + "EVIL.lzh", Archive({{"good.txt", "fine"}, {"..\\x", "outside"}}));
    Info({{19, "pirsel1.ini"}, {28, "積算"}}, c.lines);
    const auto before = Tree("C:\\ULDRA");
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(boxes_->boxes()[0].text, c.message);
      EXPECT_EQ(boxes_->boxes()[0].caption, "更新エラー");
    } else {
      EXPECT_EQ(boxes_->boxes()[0].caption, "確認") << "the archiver's message";
    }
    EXPECT_EQ(Tree("C:\\ULDRA"), before);
    EXPECT_FALSE(Has("C:\\ULDRA\\x"));
    EXPECT_FALSE(Has("C:\\ULDRA\\start\\~update"));
  }
}

TEST_F(UpdateRunTest, SecondDiskOnARemovableDriveWrongDiskThenCancel) {
  plat::SetDrive('A', suite_->root() + "/A", true);
  plat::MakeDirs("A:\\");
  source_ = "A:";
  Install();
  Put("A:\\START1.lzh", Archive({{"start", "new start"}}));
  std::string info;
  for (int n = 1; n <= 42; ++n) info += (n == 19 ? "pirsel1.ini" : n == 28 ? "積算" : "") + std::string("\r\n");
  info += "1,1,START,\r\n2,1,DISK2,\r\n";
  Put("A:\\info.txt", info);
  const auto before = Tree("C:\\ULDRA");
  boxes_->Answer(IDOK);      // the first disk is still in: asked again
  boxes_->Answer(IDCANCEL);
  info_ = UpdateInfo();
  ReadInfoTxt("A:", info_);
  run_ = UpdateRun();
  run_.source = "A:";
  run_.destination = kDest;
  run_.info = &info_;
  EXPECT_EQ(RunUpdate(run_), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"2 枚目のｱｯﾌﾟﾃﾞｲﾄFDをｾｯﾄしてください。",
                                              "2 枚目のｱｯﾌﾟﾃﾞｲﾄFDをｾｯﾄしてください。", "ｱｯﾌﾟﾃﾞｲﾄを取消しました。"}));
  EXPECT_EQ(boxes_->boxes()[0].type & MB_TYPEMASK, (UINT)MB_OKCANCEL);
  EXPECT_EQ(Tree("C:\\ULDRA"), before) << "the first archive was staged only";
  EXPECT_FALSE(Has("C:\\ULDRA\\start\\~update"));
}

TEST_F(UpdateRunTest, PlainFileFromReadOnlyMediaBecomesWritable) {
  Install();
  StandardUpdate();
  ASSERT_TRUE(SetFileAttributes("E:\\UPD\\NEW.BMP", FILE_ATTRIBUTE_READONLY));
  const time_t sourceTime = plat::ListFiles("E:\\UPD\\NEW.BMP")[0].mtime;
  ASSERT_EQ(Run(), 1);
  const DWORD attrs = GetFileAttributes("C:\\ULDRA\\start\\bmp\\NEW.BMP");
  ASSERT_NE(attrs, INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(attrs & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(plat::ListFiles("C:\\ULDRA\\start\\bmp\\NEW.BMP")[0].mtime, sourceTime);
}

// Stopped at any rename of the swap, the installation holds every old file or every new one.
TEST_F(UpdateRunTest, FailedRenameOfTheSwapLeavesOldOrNew) {
  Install();
  StandardUpdate();
  const auto old = Tree("C:\\ULDRA\\start");
  ASSERT_EQ(Run(), 1);
  const auto updated = Tree("C:\\ULDRA\\start");
  int renames = 0;
  {
    TearDown();
    SetUp();
    Install();
    StandardUpdate();
    plat::test::FileFault count;
    Run();
    renames = count.Count(plat::test::FileStep::Rename);
  }
  ASSERT_GT(renames, 3);
  for (int n = 1; n <= renames; ++n) {
    SCOPED_TRACE(n);
    TearDown();
    SetUp();
    Install();
    StandardUpdate();
    {
      plat::test::FileFault fault(plat::test::FileStep::Rename, n);
      Run();
    }
    auto now = Tree("C:\\ULDRA\\start");
    // The settings file changes after the swap; compare the files the swap moves.
    for (auto* t : {&now}) t->erase("pirsel1.ini");
    auto o = old, u = updated;
    o.erase("pirsel1.ini");
    u.erase("pirsel1.ini");
    EXPECT_TRUE(now == o || now == u);
    EXPECT_FALSE(Has("C:\\ULDRA\\start\\~update"));
  }
}

TEST_F(UpdateRunTest, MasterFixUps) {
  const std::string head = "400400000107";
  auto line = [&](const std::string& code, size_t len, char type) {
    std::string l = code + std::string(len - code.size(), 'x');
    l[13] = type;
    l[66] = '#';
    return l;
  };
  const std::string l186 = line(head, 186, 'C'), l185 = line(head, 185, 'A'), l111 = line("400400000111", 190, 'B');
  const std::string other = line("400401000107", 186, 'C');
  auto cut66 = [](std::string l) { return l.erase(66, 1); };
  auto z13 = [](std::string l) { return l[13] = 'Z', l; };
  auto setup = [&] {
    Install();
    Put("C:\\ULDRA\\start\\ombrik1.ini", "[DIR]\r\nMASTER=C:\\ULDRA\\master\\電気\\\r\n");
    Put("C:\\ULDRA\\master\\電気\\1\\zai001-3.mst", l186 + "\r\n" + l185 + "\r\n" + other + "\r\n");
    Put("C:\\ULDRA\\master\\電気\\21\\zai002-3.mst", l111 + "\r\n");
    Put("C:\\ULDRA\\master\\電気\\1\\zairyou1.mst", l186 + "\r\n");
    StandardUpdate({{18, "1"}});
  };
  setup();
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{kDone});
  EXPECT_EQ(cut66(l186).size(), 185u);
  EXPECT_EQ(Get("C:\\ULDRA\\master\\電気\\1\\zai001-3.mst"), cut66(l186) + "\r\n" + z13(l185) + "\r\n" + other + "\r\n");
  EXPECT_EQ(Get("C:\\ULDRA\\master\\電気\\21\\zai002-3.mst"), z13(cut66(l111)) + "\r\n");
  EXPECT_EQ(Get("C:\\ULDRA\\master\\電気\\1\\zairyou1.mst"), l186 + "\r\n") << "only zai???-3.mst";
  EXPECT_FALSE(Has("C:\\ULDRA\\master\\電気\\1\\temp.mst"));

  // The rename of the first temp.mst fails: the size fix fails, the master is as it was;
  // the type fix still runs.
  // Renames before the fix-ups: those of a run without masters to fix.
  int swapRenames = 0;
  {
    TearDown();
    SetUp();
    Install();
    StandardUpdate({{18, "0"}});
    plat::test::FileFault count;
    Run();
    swapRenames = count.Count(plat::test::FileStep::Rename);
  }
  TearDown();
  SetUp();
  setup();
  {
    plat::test::FileFault fault(plat::test::FileStep::Rename, swapRenames + 1);
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(fault.Fired());
  }
  EXPECT_EQ(Texts(), (std::vector<std::string>{"材料ｻｲｽﾞ変換が正常に更新されませんでした。", kDone}));
  EXPECT_EQ(Get("C:\\ULDRA\\master\\電気\\1\\zai001-3.mst"), l186 + "\r\n" + z13(l185) + "\r\n" + other + "\r\n")
      << "the size fix left the file; the type fix treated it";
  EXPECT_FALSE(Has("C:\\ULDRA\\master\\電気\\1\\temp.mst"));
}

TEST_F(UpdateRunTest, BlankLinesAfterTheArchivesAreSkippedAndAHundredAndOneRefuseTheWholeUpdate) {
  struct Case {
    int files;
    std::vector<std::string> tail;  // lines after the archive lines
    bool installs;
  } const cases[] = {
      {2, {"", "", "   ", "\t"}, true},
      {100, {"", ""}, true},
      {101, {}, false},
      {101, {"", ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.files) + " files, " + std::to_string(c.tail.size()) + " blank lines");
    TearDown();
    SetUp();
    Install();
    std::vector<std::string> lines;
    for (int i = 0; i < c.files; ++i) {
      Put(std::string(kSrc) + "F" + std::to_string(i) + ".TXT", std::to_string(i));
      lines.push_back("1,0,F" + std::to_string(i) + ".TXT,");
    }
    lines.insert(lines.end(), c.tail.begin(), c.tail.end());
    Info({{19, "pirsel1.ini"}, {28, "積算"}}, lines);
    const auto before = Tree("C:\\ULDRA");
    ASSERT_EQ(Run(), 1);
    const std::string last = "C:\\ULDRA\\start\\F" + std::to_string(c.files - 1) + ".TXT";
    if (c.installs) {
      EXPECT_EQ(Texts(), std::vector<std::string>{kDone});
      EXPECT_EQ(Get(last), std::to_string(c.files - 1));
    } else {
      ASSERT_EQ(boxes_->boxes().size(), 1u);
      EXPECT_EQ(boxes_->boxes()[0].text, "info.txtの更新ファイルが100件を超えています。更新できません。");
      EXPECT_EQ(boxes_->boxes()[0].caption, "更新エラー");
      EXPECT_EQ(Tree("C:\\ULDRA"), before);
      EXPECT_FALSE(Has("C:\\ULDRA\\start\\~update"));
    }
  }
}

// The repository's sample update into an installation laid out as ./run prepares it (no
// TITLE in the settings file: the empty second keyword line makes it kind 2).
TEST_F(UpdateRunTest, SampleUpdateIntoARunInstallation) {
  Install("pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\ULDRA\\\r\n[SYSTEM]\r\nGENGOU=令和\r\n");
  Put("C:\\ULDRA\\BMP\\LAYER2L.BMP", "");
  const std::string sample = std::string(ULDRA_SOURCE_DIR) + "/data/update-sample/";
  for (const char* f : {"info.txt", "START0.lzh", "START1.lzh", "START2.lzh", "START99.lzh", "SAMPLE.lzh", "NOTES.TXT",
                        "MAIN.BMP", "START.BMP", "DEST.BMP", "CONF.BMP"}) {
    std::string bytes;
    ASSERT_TRUE(plat::ReadWholeFile(plat::SuitePath(sample + f), bytes)) << f;
    Put(std::string(kSrc) + f, bytes);
  }
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{kDone});
  EXPECT_EQ(run_.productKind, 2);
  EXPECT_EQ(Get("C:\\ULDRA\\start\\UPDATE.TXT"), "9.1S update, product kind 2\r\n");
  EXPECT_TRUE(Has("C:\\ULDRA\\start\\bmp\\update1.bmp"));
  EXPECT_TRUE(Has("C:\\ULDRA\\start\\doc\\NOTES.TXT"));
  EXPECT_EQ(Ini("Version"), "9.1S");
  EXPECT_EQ(Ini("種別電気"), "1");
  EXPECT_EQ(Get("C:\\ULDRA\\start\\start"), "old start") << "the sample leaves the programs alone";
}

TEST(UpdateTextTest, ReplaceAllTextGoesOnAfterTheInsertedText) {
  EXPECT_EQ(ReplaceAllText("8.0S 8.0S", "8.0S", "8.0S8.0S"), "8.0S8.0S 8.0S8.0S");
  EXPECT_EQ(ReplaceAllText("abc", "", "x"), "abc");
  EXPECT_EQ(ZaiTypeLine("0123456789012C"), "0123456789012C");
  EXPECT_EQ(ZaiTypeLine("short"), "short");
}

}  // namespace
