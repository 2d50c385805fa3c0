// The steps every converter shares, each on a run over the fixture's target: year letters
// of old stems, the empty file set of an estimate, sheet blocks, company information and
// the envelope layouts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "convoldrec.h"
#include "convrun.h"
#include "convsteps.h"
#include "gavrin3/sheetrec.h"
#include "morvelfixture.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "tirnel3/datalock.h"
#include "uldratest/testsupport.h"

using morveltest::MorvelTest;

namespace {

class StepsTest : public MorvelTest {
 protected:
  // A run whose source is D:\OLD\ and whose target holders are staged.
  std::unique_ptr<ConvRun> Run() {
    auto run = NewRun();
    EXPECT_TRUE(EmptyTargetHolders(*run));
    return run;
  }
};

TEST(StemYears, YearLettersAndRedatedStems) {
  struct Case {
    const char* stem;
    int year;
    const char* redated;
    const char* lowered;
  } cases[] = {
      {"a001", 97, "97001", "a001"}, {"b5", 98, "985", "b5"},       {"c12", 99, "9912", "c12"},
      {"d7", 0, "007", "d7"},        {"e7", 1, "017", "e7"},        {"z9", 22, "229", "z9"},
      {"B5", 98, "985", "b5"},       {"Dx", 0, "00x", "dx"},        {"aBc", 97, "97Bc", "abc"},
      {"", 0, "00", ""},
  };
  for (const Case& c : cases) {
    std::string stem = c.stem;
    EXPECT_EQ(StemCharToYear(stem), c.year) << c.stem;
    EXPECT_EQ(stem, c.lowered) << c.stem;
    EXPECT_EQ(RedateStem(c.stem), c.redated) << c.stem;
  }
  EXPECT_TRUE(StemFitsRecord(RedateStem("a0000001")));
  EXPECT_FALSE(StemFitsRecord(RedateStem("a00000001")));
}

TEST_F(StepsTest, EmptyFileSetsByKindReplaceTheHolders) {
  Put("C:\\NEW\\DATA\\見積\\old.atr", "old");
  Put("C:\\NEW\\DATA\\stray.dat", "x");
  auto run = Run();
  ASSERT_TRUE(MakeEmptyMituFiles(*run, 0, "m1"));
  ASSERT_TRUE(MakeEmptyMituFiles(*run, 1, "s1"));
  ASSERT_TRUE(MakeEmptyMituFiles(*run, 3, "t1"));
  ASSERT_TRUE(MakeEmptyMituFiles(*run, 7, "x1"));
  // Nothing of the target changes before the swap.
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\old.atr"));
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\見積\\m1.atr"));
  ASSERT_TRUE(run->Commit());
  const char* six[] = {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"};
  for (const char* ext : six) {
    EXPECT_EQ(plat::FileSize(std::string("C:\\NEW\\DATA\\見積\\m1") + ext), 0) << ext;
    EXPECT_EQ(plat::FileSize(std::string("C:\\NEW\\DATA\\請求\\s1") + ext), 0) << ext;
    EXPECT_EQ(plat::FileSize(std::string("C:\\NEW\\DATA\\x1") + ext), 0) << ext;
  }
  EXPECT_EQ(plat::FileSize("C:\\NEW\\DATA\\単票\\t1.atr"), 0);
  EXPECT_EQ(plat::FileSize("C:\\NEW\\DATA\\単票\\t1.dt1"), 0);
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\単票\\t1.dt2"));
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\見積\\old.atr"));
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\stray.dat"));
  EXPECT_FALSE(Has(Staging()));
}

// The run replaces the target's data under the target's data locks: while another program
// holds one it waits with nothing staged, holds both until its swap stands, and the lock
// files stay the very files the other programs hold (the ledgers' in a holder the run
// empties).
TEST_F(StepsTest, TheSwapRunsUnderTheTargetsDataLocksAndKeepsTheLockFiles) {
  const std::vector<std::string> locks = {"C:\\NEW\\data\\stems.lck", "C:\\NEW\\DATA\\単票\\daichou.lck"};
  auto inode = [&](const std::string& path) {
    struct stat st {};
    return stat(plat::HostPath(path).c_str(), &st) == 0 ? st.st_ino : 0;
  };
  for (const std::string& lock : locks) {
    SCOPED_TRACE(lock);
    for (const std::string& l : locks) Put(l, "held by another program");
    const ino_t stems = inode(locks[0]), ledgers = inode(locks[1]);
    Put("C:\\NEW\\DATA\\単票\\old.dt1", "old sheet");
    plat::test::LockHeldElsewhere other(plat::HostPath(lock));
    ASSERT_TRUE(other.held());
    int waits = 0;
    bool nothingStaged = false;
    SetDataLockWaitHook([&](const std::string&) {
      ++waits;
      nothingStaged = !Has(Staging());
      other.Release();
    });
    auto run = Run();
    SetDataLockWaitHook(nullptr);
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(nothingStaged);
    ASSERT_TRUE(MakeEmptyMituFiles(*run, 3, "t1"));
    for (const std::string& l : locks) {
      plat::test::LockHeldElsewhere probe(plat::HostPath(l));
      EXPECT_FALSE(probe.held()) << l;
    }
    ASSERT_TRUE(run->Commit());
    EXPECT_EQ(plat::FileSize("C:\\NEW\\DATA\\単票\\t1.atr"), 0);
    EXPECT_FALSE(Has("C:\\NEW\\DATA\\単票\\old.dt1"));
    EXPECT_EQ(inode(locks[0]), stems);
    EXPECT_EQ(inode(locks[1]), ledgers);
    for (const std::string& l : locks) {
      EXPECT_EQ(Get(l), "held by another program") << l;
      plat::test::LockHeldElsewhere after(plat::HostPath(l));
      EXPECT_TRUE(after.held()) << l;
    }
  }
}

// The converter's wait for the target's stem lock, which another program holds, says so in the
// suite's one lock wording and names the lock file as the disk spells it (the target's data
// folder is DATA, the lock file's holders name it by "data").
TEST_F(StepsTest, TheWaitForTheTargetsLockNamesItAsTheDiskSpellsIt) {
  Put("C:\\NEW\\data\\stems.lck", "");
  plat::test::LockHeldElsewhere other(plat::HostPath("C:\\NEW\\data\\stems.lck"));
  ASSERT_TRUE(other.held());
  boxes.Clear();
  boxes.Answer(IDCANCEL);  // the user does not wait
  auto run = NewRun();
  EXPECT_FALSE(EmptyTargetHolders(*run));
  ASSERT_FALSE(boxes.boxes().empty());
  const std::string& text = boxes.boxes()[0].text;
  EXPECT_EQ(text.rfind("他のプログラムが得意先・見積のファイルを変更しています。", 0), 0u) << text;
  EXPECT_NE(text.find("(C:\\NEW\\DATA\\stems.lck)"), std::string::npos) << text;
}

TEST_F(StepsTest, SheetBlocksLandAtTheirOffsets) {
  std::vector<char> a(kSheetBlockSize, 'a'), b(kSheetBlockSize, 'b');
  auto run = Run();
  // A new file gets block 5 after a hole; an existing one keeps its other blocks.
  ASSERT_TRUE(WriteSheetBlock(*run, "見積\\n.dt2", *reinterpret_cast<const SheetBlock*>(a.data()), 5));
  ASSERT_TRUE(MakeEmptyMituFiles(*run, 0, "e"));
  ASSERT_TRUE(WriteSheetBlock(*run, "見積\\e.dt2", *reinterpret_cast<const SheetBlock*>(a.data()), 0));
  ASSERT_TRUE(WriteSheetBlock(*run, "見積\\e.dt2", *reinterpret_cast<const SheetBlock*>(b.data()), 99));
  ASSERT_TRUE(WriteSheetBlock(*run, "見積\\e.dt2", *reinterpret_cast<const SheetBlock*>(b.data()), 0));
  // Mostly empty blocks: written past the end they leave their pages of zeros out and still
  // read back whole, up to a last page of zeros; written over a block that held data, the
  // zeros replace it.
  std::vector<char> sparse(kSheetBlockSize, '\0');
  sparse[0] = 's';
  sparse[50000] = 't';
  sparse[50001] = 'u';
  const std::string s(sparse.data(), sparse.size());
  ASSERT_TRUE(WriteSheetBlock(*run, "見積\\z.dt2", *reinterpret_cast<const SheetBlock*>(a.data()), 0));
  ASSERT_TRUE(WriteSheetBlock(*run, "見積\\z.dt2", *reinterpret_cast<const SheetBlock*>(a.data()), 1));
  ASSERT_TRUE(WriteSheetBlock(*run, "見積\\z.dt2", *reinterpret_cast<const SheetBlock*>(sparse.data()), 1));
  ASSERT_TRUE(WriteSheetBlock(*run, "見積\\z.dt2", *reinterpret_cast<const SheetBlock*>(sparse.data()), 2));
  ASSERT_TRUE(run->Commit());
  const std::string z = Get("C:\\NEW\\DATA\\見積\\z.dt2");
  ASSERT_EQ(z.size(), 3u * kSheetBlockSize);
  EXPECT_EQ(z.substr(0, kSheetBlockSize), std::string(kSheetBlockSize, 'a'));
  EXPECT_TRUE(z.substr(kSheetBlockSize, kSheetBlockSize) == s);
  EXPECT_TRUE(z.substr(2u * kSheetBlockSize) == s);
  const std::string n = Get("C:\\NEW\\DATA\\見積\\n.dt2");
  ASSERT_EQ(n.size(), 6u * kSheetBlockSize);
  EXPECT_EQ(n.find_first_not_of('\0'), 5u * kSheetBlockSize);
  const std::string e = Get("C:\\NEW\\DATA\\見積\\e.dt2");
  ASSERT_EQ(e.size(), 100u * kSheetBlockSize);
  EXPECT_EQ(e.substr(0, kSheetBlockSize), std::string(kSheetBlockSize, 'b'));
  EXPECT_EQ(e.substr(99u * kSheetBlockSize), std::string(kSheetBlockSize, 'b'));
  EXPECT_EQ(e.substr(kSheetBlockSize, kSheetBlockSize), std::string(kSheetBlockSize, '\0'));

  // A sheet file that is there and fails to open stops the run; it is not made anew empty.
  auto second = Run();
  ASSERT_TRUE(WriteSheetBlock(*second, "見積\\f.dt2", *reinterpret_cast<const SheetBlock*>(a.data()), 1));
  {
    plat::test::FileFault fault(plat::test::FileStep::Open, 1);
    EXPECT_FALSE(WriteSheetBlock(*second, "見積\\f.dt2", *reinterpret_cast<const SheetBlock*>(b.data()), 0));
  }
  EXPECT_TRUE(second->stopped());
  EXPECT_EQ(Get(second->Out("C:\\NEW\\DATA\\見積\\f.dt2")).size(), 2u * kSheetBlockSize);
}

// The run opens the files of its staged holders by the spelling it first gave each name
// there; a name written again in another case is still the same file, as on the target.
TEST_F(StepsTest, NamesInAStagedHolderMeetWithoutRegardToCase) {
  Put("D:\\OLD\\dr.rzf", "drawing");
  std::vector<char> a(kSheetBlockSize, 'a');
  auto run = Run();
  ASSERT_TRUE(MakeEmptyMituFiles(*run, 0, "Ab"));
  ASSERT_TRUE(WriteSheetBlock(*run, "見積\\AB.DT2", *reinterpret_cast<const SheetBlock*>(a.data()), 1));
  ASSERT_TRUE(WriteTarget(*run, "C:\\NEW\\DATA\\見積\\ab.atr", "atr", 3));
  ASSERT_TRUE(run->Copy("D:\\OLD\\dr.rzf", "C:\\NEW\\DATA\\見積\\Cd.rzf"));
  ASSERT_TRUE(WriteTarget(*run, "C:\\NEW\\DATA\\見積\\CD.RZF", "new", 3));
  ASSERT_TRUE(WriteTarget(*run, "C:\\NEW\\DATA\\請求\\AB.ATR", "other holder", 12));
  ASSERT_TRUE(run->Commit());

  std::vector<std::string> names;
  for (const plat::FileInfo& f : plat::ListFiles("C:\\NEW\\DATA\\見積\\*")) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Ab.atr", "Ab.dt1", "Ab.dt2", "Ab.dt3", "Ab.loc1", "Ab.loc2", "Cd.rzf"}));
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\Ab.atr"), "atr");
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\Ab.dt2"), std::string(kSheetBlockSize, '\0') + std::string(a.data(), a.size()));
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\Cd.rzf"), "new");
  EXPECT_EQ(Get("C:\\NEW\\DATA\\請求\\AB.ATR"), "other holder");
}

TEST_F(StepsTest, SourceReadsTellMissingFromUnreadable) {
  using plat::test::FileStep;
  Put("D:\\OLD\\DATA\\short.dat", "abc");
  Put("D:\\OLD\\DATA\\long.dat", std::string(300000, 'x'));
  plat::MakeDirs("D:\\OLD\\DATA\\folder.dat\\");
  struct Case {
    const char* path;
    int fault;  // 0 none, 1 the open refused, 2 the second read fails
    OldRead want;
    size_t got;
  } const cases[] = {
      {"D:\\OLD\\DATA\\none.dat", 0, OldRead::Missing, 0},
      {"D:\\OLD\\DATA\\nofolder\\none.dat", 0, OldRead::Missing, 0},
      {"D:\\OLD\\DATA\\short.dat", 0, OldRead::Done, 3},  // the rest stays zero
      {"D:\\OLD\\DATA\\folder.dat", 0, OldRead::Unreadable, 0},
      {"D:\\OLD\\DATA\\short.dat", 1, OldRead::Unreadable, 0},
      {"D:\\OLD\\DATA\\long.dat", 2, OldRead::Unreadable, 0},  // nothing of it kept
  };
  auto run = Run();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.fault));
    std::vector<char> buf(200000, '?');
    size_t got = 99;
    OldRead how;
    {
      std::unique_ptr<plat::test::UnreadableFile> refused;
      std::unique_ptr<plat::test::FileFault> fault;
      if (c.fault == 1) refused = std::make_unique<plat::test::UnreadableFile>(Host(c.path));
      if (c.fault == 2) fault = std::make_unique<plat::test::FileFault>(FileStep::Read, 2);
      how = CountUnreadable(*run, c.path, ReadOldFile(*run, c.path, buf.data(), buf.size(), 0, &got));
      if (fault) {
        EXPECT_TRUE(fault->Fired());
      }
    }
    EXPECT_EQ(how, c.want);
    EXPECT_EQ(got, c.got);
    EXPECT_EQ(std::string(buf.data(), c.got), c.got ? "abc" : "");
    EXPECT_EQ(buf.size() - c.got, (size_t)std::count(buf.begin() + (long)c.got, buf.end(), '\0'));
  }
  // Each unreadable file is on the list once, however often it was met.
  char one;
  ASSERT_EQ(CountUnreadable(*run, "D:\\OLD\\DATA\\folder.dat", ReadOldFile(*run, "D:\\OLD\\DATA\\folder.dat", &one, 1)),
            OldRead::Unreadable);
  const std::vector<std::string> listed = {"D:\\OLD\\DATA\\folder.dat (読めません)", "D:\\OLD\\DATA\\short.dat (読めません)",
                                           "D:\\OLD\\DATA\\long.dat (読めません)"};
  EXPECT_EQ(run->failures(), listed);
  EXPECT_FALSE(run->stopped());
}

TEST_F(StepsTest, ACopyThatCannotReadItsSourceSaysSoAndLeavesTheTargetAsItWas) {
  using plat::test::FileStep;
  const std::string big(200000, 'n');  // read in more than one piece
  Put("D:\\OLD\\LAYOUT\\a.lyt", big);
  Put("C:\\NEW\\LAYOUT\\a.lyt", "old");
  struct Case {
    int fault;  // 1 the open refused, 2 the second read fails, 3 the first write fails
    const char* stop;
  } const cases[] = {
      {1, ""},  // counted and passed over
      {2, "[D:\\OLD\\LAYOUT\\a.lyt]を読めません。"},
      {3, "[C:\\NEW\\LAYOUT\\a.lyt]を書けません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    boxes.Clear();
    ConvReport report;
    ConvRun run(nullptr, nullptr, kTarget, kSource, &report);
    run.f = NewRun()->f;
    ASSERT_TRUE(run.BeginStaging());
    // Staged before the fault, so that the copy's own steps are the ones counted.
    if (*c.stop) {
      ASSERT_FALSE(run.Out("C:\\NEW\\LAYOUT\\a.lyt").empty());
    }
    bool copied;
    {
      std::unique_ptr<plat::test::UnreadableFile> refused;
      std::unique_ptr<plat::test::FileFault> fault;
      if (c.fault == 1) refused = std::make_unique<plat::test::UnreadableFile>(Host("D:\\OLD\\LAYOUT\\a.lyt"));
      if (c.fault == 2) fault = std::make_unique<plat::test::FileFault>(FileStep::Read, 2);
      if (c.fault == 3) fault = std::make_unique<plat::test::FileFault>(FileStep::Write, 1);
      copied = run.Copy("D:\\OLD\\LAYOUT\\a.lyt", "C:\\NEW\\LAYOUT\\a.lyt") &&
               run.Copy("D:\\OLD\\LAYOUT\\a.lyt", "C:\\NEW\\LAYOUT\\b.lyt");
      if (fault) {
        EXPECT_TRUE(fault->Fired());
      }
    }
    EXPECT_EQ(copied, !*c.stop);
    EXPECT_EQ(run.stopReason(), c.stop);
    if (copied) {
      ASSERT_TRUE(run.Commit());
    }
    EXPECT_EQ(run.Finish(), copied ? 1 : 0);
    if (copied) {
      EXPECT_EQ(report.failures, std::vector<std::string>{"D:\\OLD\\LAYOUT\\a.lyt (読めません)"});
      EXPECT_FALSE(Has("C:\\NEW\\LAYOUT\\b.lyt"));
    } else {
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_EQ(boxes.boxes()[0].text, std::string("変換できませんでした。変換先のデータは変換前のままです。\n") + c.stop);
    }
    EXPECT_EQ(Get("C:\\NEW\\LAYOUT\\a.lyt"), "old");
    EXPECT_EQ(Get("D:\\OLD\\LAYOUT\\a.lyt"), big);
    EXPECT_FALSE(Has(Staging()));
  }
}

TEST_F(StepsTest, CompanyInformationReplacedLineByLineWithDefaultsForMissingKeys) {
  Put("D:\\OLD\\pirsel1.ini",
      "[自社情報]\r\n1=新会社\r\n属性2=1,2,3,4,5,1,7,x\r\n[自社情報2]\r\n0=二組目\r\n"
      "[ﾌｯﾀｰ情報]\r\n属性=9,8,7,6,5,4,3,顔\r\n");
  ASSERT_TRUE(CopyJishaInfo("C:\\NEW\\pirsel1.ini", "D:\\OLD\\pirsel1.ini"));
  const char* ini = "C:\\NEW\\pirsel1.ini";
  char buf[100];
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"自社情報", "0", ""},           // the target's line is replaced by the default
      {"自社情報", "1", "新会社"},     {"自社情報", "5", ""},
      {"自社情報2", "0", "二組目"},    {"自社情報", "属性0", "0,0,0,0,0,0,0,"},
      {"自社情報", "属性2", "1,2,3,4,5,1,7,ＭＳ 明朝"}, {"ﾌｯﾀｰ情報", "属性", "9,8,7,6,5,4,3,顔"},
      {"TAX", "RITU", "10"},
  };
  for (const Case& c : cases) {
    GetPrivateProfileString(c.section, c.key, "?", buf, sizeof buf, ini);
    EXPECT_STREQ(buf, c.value) << c.section << " " << c.key;
  }
}

TEST_F(StepsTest, EnvelopeLayoutsComeOnlyWithANamedGroup) {
  Put("D:\\OLD\\LAYOUT\\封筒長3.lyt", "env");
  Put("D:\\OLD\\LAYOUT\\封筒角2.lyt1", "env2");
  for (int named = 0; named < 2; ++named) {
    std::string ini = "[ｸﾞﾙｰﾌﾟ]\r\n";
    for (int i = 1; i <= 10; ++i) ini += std::to_string(i) + "=" + (named && i == 4 ? "本社" : "") + "\r\n";
    Put("D:\\OLD\\LAYOUT\\layout.ini", ini);
    auto run = Run();
    ASSERT_TRUE(CopyFuutouLayouts(*run));
    ASSERT_TRUE(run->Commit());
    EXPECT_EQ(Has("C:\\NEW\\LAYOUT\\封筒長3.lyt"), named == 1);
    EXPECT_EQ(Has("C:\\NEW\\LAYOUT\\封筒角2.lyt1"), named == 1);
  }
}

TEST(PlainNames, SeparatorsDrivesAndQuotesAreRefused) {
  struct Case {
    const char* name;
    bool plain;
  } cases[] = {{"a001.atr", true}, {"表.lyt", true},  // 表 ends with the byte 0x5C
               {"..", false},      {"a\\b", false},   {"c:x", false},
               {"a\"b", false},    {"", false},       {"a/b", false}};
  for (const Case& c : cases) EXPECT_EQ(IsPlainName(c.name), c.plain) << c.name;
}

}  // namespace
