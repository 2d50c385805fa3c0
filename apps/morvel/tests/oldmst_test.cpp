// Material masters through each old-master reader, from lines the generator writes in the
// readers' columns: the record each reader's texts fill, read back from the current line.
#include <gtest/gtest.h>

#include <cstring>

#include "convoldmst.h"
#include "convsteps.h"
#include "convver2.h"
#include "convver345.h"
#include "convver6.h"
#include "morvelfixture.h"
#include "tirnel3/master.h"
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"

using morveltest::MorvelTest;

namespace {

// Takes old material masters through the converter's own steps and checks the lines that reach the
// target. The pattern is an old installation at D:\OLD\, a run with staging begun, a reader loaded
// for it, the masters converted and the run committed, and only then the target files read and cut
// into fields. One test goes through the complete version conversions instead, and another stops
// at the loading of the reader.
class OldMstTest : public MorvelTest {
 protected:
  // Uses EXPECT since an ASSERT cannot leave a function that returns a value: a staging that fails
  // to begin marks the test failed, but the run is still handed back. The caller must Commit
  // before it looks at the target.
  std::unique_ptr<ConvRun> Run() {
    auto run = NewRun();
    EXPECT_TRUE(run->BeginStaging());
    return run;
  }
  // The fields of a current item line as tirnel3 cuts them.
  struct Item {
    // The fields are declared in the order SetMst3Data takes them, the labour rates as four rows
    // of 30 bytes, so the call in Cut can be checked against this list.
    char code[100], letter[100], letter2[100], group[100], kind[100], no[100], name[100], sub[100], spec[100],
        unit[100], sale1[100], sale2[100], sale3[100], cost1[100], cost2[100], cost3[100], labor[4][30],
        labor2[100];
  };
  // The record starts zeroed, so a field the cutter left alone would read as an empty string and
  // not as the "0" the tests expect for a lacking value. The line comes without its line end.
  static Item Cut(const std::string& line) {
    Item i{};
    SetMst3Data(line.c_str(), i.code, i.letter, i.letter2, i.group, i.kind, i.no, i.name, i.sub, i.spec, i.unit,
                i.sale1, i.sale2, i.sale3, i.cost1, i.cost2, i.cost3, i.labor, i.labor2);
    return i;
  }
};

// The first item gives each price and labour rate a number of its own, so a reader that took the
// wrong column would show: sale2 is 600 through V500, but 500, the value of sale1, through V400.
// The second item stops short at its prices.
const char* kItems = R"(
  "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 0, "plain": false,
    "items": {"1/1/zai001-3.mst": [
      {"cad": "123450000077", "class": "K", "flag": "F", "group": 1, "kind": 2, "item": 3,
       "name": "銅管", "sub": "記号", "spec": "20A", "unit": "ｍ", "sale1": 500, "sale2": 600, "sale3": 700,
       "cost1": 300, "cost2": 200, "cost3": 100, "labor11": 1000, "labor12": 1500, "labor13": 250,
       "labor14": 125, "labor2": 2000},
      {"cad": "000010000002", "group": 1, "kind": 2, "item": 4, "name": "短い行", "cut": "sale1"}]}})";

TEST_F(OldMstTest, EachReaderFillsTheItemRecordItsWay) {
  MakeOld(kItems);
  struct Case {
    OldMstReader reader;
    const char *letter, *letter2, *sale2, *sale3, *labor12, *labor13, *labor2;
  } cases[] = {
      {OldMstReader::V500, "K", "F", "600", "700", "1500", "250", "2000"},
      // One sale price stored three times.
      {OldMstReader::V400, "K", "F", "500", "500", "1500", "250", "2000"},
      // No letters, one sale price, only the first two labour rates.
      {OldMstReader::V300, " ", " ", "500", "500", "1500", "0", "0"},
  };
  // Every pass converts the same source over the target the pass before it left. Neighbouring rows
  // differ in at least one expected field, so a file left over from the previous reader would not
  // pass for this one's.
  for (const Case& c : cases) {
    OldMstLibrary reader(c.reader);
    auto run = Run();
    ASSERT_TRUE(LoadOldReader(*run, reader));
    ASSERT_TRUE(ConvOldMasters(*run, reader, "C:\\NEW\\MASTER\\電気\\1\\", "D:\\OLD\\MASTER\\電気\\1\\"));
    ASSERT_TRUE(run->Commit());
    const std::string text = Get("C:\\NEW\\MASTER\\電気\\1\\zai001-3.mst");
    // The first line is the full item; the short one starts two bytes after this position, past
    // the CR and LF.
    const size_t end = text.find("\r\n");
    ASSERT_NE(end, std::string::npos) << OldMstReaderFile(c.reader);
    const Item i = Cut(text.substr(0, end));
    const char* r = OldMstReaderFile(c.reader);
    EXPECT_STREQ(i.code, "123450000077") << r;
    EXPECT_STREQ(i.letter, c.letter) << r;
    EXPECT_STREQ(i.letter2, c.letter2) << r;
    EXPECT_STREQ(i.group, "1") << r;
    EXPECT_STREQ(i.kind, "2") << r;
    EXPECT_STREQ(i.no, "3") << r;
    EXPECT_STREQ(i.name, "銅管") << r;
    EXPECT_STREQ(i.unit, "ｍ") << r;
    EXPECT_STREQ(i.sale1, "500") << r;
    EXPECT_STREQ(i.sale2, c.sale2) << r;
    EXPECT_STREQ(i.sale3, c.sale3) << r;
    EXPECT_STREQ(i.cost1, "300") << r;
    EXPECT_STREQ(i.cost3, "100") << r;
    // 歩掛 "1000" is 1.0 in the record and 1000 thousandths in the line again.
    EXPECT_STREQ(i.labor[0], "1000") << r;
    EXPECT_STREQ(i.labor[1], c.labor12) << r;
    EXPECT_STREQ(i.labor[2], c.labor13) << r;
    EXPECT_STREQ(i.labor2, c.labor2) << r;
    // The short line: what it lacks is 0.
    const Item s = Cut(text.substr(end + 2, text.find("\r\n", end + 2) - end - 2));
    EXPECT_STREQ(s.name, "短い行") << r;
    EXPECT_STREQ(s.sale1, "0") << r;
    EXPECT_STREQ(s.labor[0], "0") << r;
  }
}

// Decides by the presence of a master file in the source sub-folder, not by the folder's presence:
// three of the cases must leave the target as it was and one must replace it.
TEST_F(OldMstTest, ASubFolderWithoutMastersKeepsTheTargetsAndOneWithSomeReplacesThem) {
  const std::string target = "C:\\NEW\\MASTER\\電気\\1\\", source = "D:\\OLD\\MASTER\\電気\\1\\";
  struct Case {
    const char* what;
    bool folder;             // the source sub-folder is there
    const char* sourceFile;  // one master in it, or none
    bool kept;
  } const cases[] = {
      {"no source folder", false, nullptr, true},
      {"an empty source folder", true, nullptr, true},
      {"only another file", true, "readme.txt", true},
      // A source with one item master is a source with masters: the groups and kinds it
      // lacks are emptied, the items it lacks are gone.
      {"one item master", true, "zai001-3.mst", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old installation goes before each case, or the readme.txt of the third would still be
    // there in the fourth.
    plat::RemoveTree("D:\\OLD\\");
    if (c.folder) plat::MakeDirs(source);
    // The file is written empty: its name alone makes the source one with masters.
    if (c.sourceFile) Put(source + c.sourceFile, "");
    Put(target + "zairyou1.mst", "groups\r\n");
    Put(target + "zairyou2.mst", "kinds\r\n");
    Put(target + "zai004-3.mst", "items\r\n");
    // Taken after the three target files are written anew, so each case compares with its own
    // starting state.
    const morveltest::Tree before = Snapshot(target);
    OldMstLibrary reader(OldMstReader::V500);
    auto run = Run();
    ASSERT_TRUE(LoadOldReader(*run, reader));
    ASSERT_TRUE(ConvOldMasters(*run, reader, target, source));
    ASSERT_TRUE(run->Commit());
    if (c.kept) {
      EXPECT_EQ(Snapshot(target), before);
    } else {
      EXPECT_EQ(plat::FileSize(target + "zairyou1.mst"), 0);
      EXPECT_EQ(plat::FileSize(target + "zairyou2.mst"), 0);
      EXPECT_FALSE(Has(target + "zai004-3.mst"));
      // The source's master arrives although it holds no line.
      EXPECT_TRUE(Has(target + "zai001-3.mst"));
    }
  }
}

TEST_F(OldMstTest, ARunFromAnInstallationWithoutMastersKeepsEveryTargetMaster) {
  const char* const trades[] = {"電気", "水道", "設備", "建築"};
  struct Case {
    int version;
    int (*convert)(HWND, const ConvStatus&, const std::string&, const std::string&, ConvReport*);
    // Four trades with four sub-folders each give 16 notes; the four trade folders bring version 2
    // to 20.
    size_t notes;  // the target folders that held masters: 16 sub-folders, and for version 2 the trade folders
  } const cases[] = {{2, ConvertVer2, 20}, {3, ConvertVer3, 16}, {4, ConvertVer4, 16},
                     {5, ConvertVer5, 16}, {6, ConvertVer6, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    plat::RemoveTree("D:\\OLD\\");
    // No further keys are passed, so the description names no masters for the installation.
    MakeOld("", c.version);
    for (const char* t : trades) {
      const std::string trade = std::string("C:\\NEW\\MASTER\\") + t + "\\";
      for (const char* name : {"kouji1.mst", "keihi.mst", "tanni.mst"}) Put(trade + name, std::string(t) + name + "\r\n");
      for (int j = 1; j <= 4; ++j) {
        const std::string sub = trade + std::to_string(j) + "\\";
        Put(sub + "zairyou1.mst", "1,配管," + std::to_string(j) + "\r\n");
        Put(sub + "zairyou2.mst", "1,1,鋼管\r\n");
        Put(sub + "zai001-3.mst", std::string(t) + " 銅管 500\r\n");
        Put(sub + "zai017-3.mst", "継手 120\r\n");
      }
    }
    // Only the masters are compared, as the whole conversion run below may change other parts of
    // the target.
    const morveltest::Tree before = Snapshot("C:\\NEW\\MASTER\\");
    ConvReport report;
    ASSERT_EQ(c.convert(nullptr, nullptr, kTarget, kSource, &report), 1);
    EXPECT_TRUE(Snapshot("C:\\NEW\\MASTER\\") == before);
    EXPECT_TRUE(report.failures.empty());
    ASSERT_EQ(report.notes.size(), c.notes);
    // The first note must name the first trade's first sub-folder, for version 2 as well.
    EXPECT_NE(report.notes[0].find("C:\\NEW\\MASTER\\電気\\1\\"), std::string::npos) << report.notes[0];
    EXPECT_NE(report.notes[0].find("変換先のマスタをそのまま残しました"), std::string::npos) << report.notes[0];
  }
}

TEST_F(OldMstTest, GroupsAndKindsThroughTheReaders) {
  MakeOld(R"("masters": {"trades": [1], "subs": [1], "groups": 2, "kinds": 1, "lines": 1, "plain": false})");
  for (OldMstReader which : {OldMstReader::V500, OldMstReader::V300}) {
    OldMstLibrary reader(which);
    auto run = Run();
    ASSERT_TRUE(LoadOldReader(*run, reader));
    // The folder pairs come from ConvertTradeMasters, target before source; the lambda only adds
    // the reader to them.
    ASSERT_TRUE(ConvertTradeMasters(*run, [&](ConvRun& r, const std::string& t, const std::string& s) {
      return ConvOldMasters(r, reader, t, s);
    }));
    ASSERT_TRUE(run->Commit());
    const std::string groups = Get("C:\\NEW\\MASTER\\電気\\1\\zairyou1.mst");
    char code[100], name[100], no[100];
    // The description asks for two groups, so the text after the first line end starts with group
    // 2.
    SetMst1Data(groups.substr(groups.find("\r\n") + 2).c_str(), code, name, no);
    EXPECT_STREQ(code, "2");
    EXPECT_STREQ(name, "材料2");
    EXPECT_STREQ(no, "2");
    const std::string kinds = Get("C:\\NEW\\MASTER\\電気\\1\\zairyou2.mst");
    char k[11][100];
    SetMst2Data(kinds.c_str(), k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8], k[9], k[10]);
    const char* expected[11] = {"1", "1", "種類1", "10", "1", "2", "3", "4", "100", "110", "120"};
    for (int i = 0; i < 11; ++i) EXPECT_STREQ(k[i], expected[i]) << i;
    EXPECT_TRUE(Has("C:\\NEW\\MASTER\\電気\\1\\zai002-3.mst"));
  }
}

TEST_F(OldMstTest, AMissingReaderRefusesBeforeAnythingChanges) {
  MakeOld(kItems);
  Put("C:\\NEW\\MASTER\\電気\\1\\zai001-3.mst", "target\r\n");
  // Covers the whole target and not just its masters, since a refusal may leave no trace anywhere
  // in it.
  const morveltest::Tree before = Snapshot(kTarget);
  OldMstLibrary reader(OldMstReader::V500);
  // Built directly and not through Run, so no staging has begun when the reader is looked for.
  ConvRun run(nullptr, nullptr, kTarget, kSource);
  bool loaded;
  {
    // The other library folder holds only inside this block, which is why the result is kept in a
    // variable declared outside it.
    plat::test::LibraryFolderAs none(Host("C:\\"));  // no reader there
    loaded = LoadOldReader(run, reader);
  }
  EXPECT_FALSE(loaded);
  // An ASSERT, because the next checks index the first box and there must be one.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "dralin500.dllが見つかりません。旧マスタを変換できません。");
  EXPECT_EQ(boxes.boxes()[0].caption, "エラー");
  EXPECT_EQ(Snapshot(kTarget), before);
}

}  // namespace
