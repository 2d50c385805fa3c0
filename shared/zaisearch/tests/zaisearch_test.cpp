// The search core: key matching, the line scan with its offsets, the master check and the
// batch result files.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "plat/files.h"
#include "uldratest/testsupport.h"
#include "zaisearch/zaisearch.h"

namespace {
using namespace zaisearch;

// Overlays text at a byte column, widening a short line with blanks first: Pad("ab", 4, "x") gives
// "ab  x". A line already long enough keeps its length.
std::string Pad(std::string line, size_t at, const std::string& text) {
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
  return line;
}
// Left-aligned: Num(12, 4) is "12" and two blanks. The number must fit the width, since the
// padding is an unsigned difference.
std::string Num(int v, int width) {
  std::string s = std::to_string(v);
  return s + std::string(width - s.size(), ' ');
}
// The columns mirror MasterIndex::Load: code at 0, name at 4, file number at 64, which ends the
// line at 67 bytes.
std::string GroupLine(int code, const std::string& name, int fileNo) {
  return Pad(Pad(Pad(std::string(67, ' '), 0, Num(code, 4)), 4, name), 64, Num(fileNo, 3));
}
// Group code at 0 and kind code at 4, where Load reads them; Load keeps the name only as part of
// the whole line.
std::string KindLine(int g, int k, const std::string& name) {
  return Pad(Pad(Pad(std::string(108, ' '), 0, Num(g, 4)), 4, Num(k, 4)), 8, name);
}
// Same columns as ParseItemLine. With the short texts used here a line stays 251 bytes long, which
// the offset checks build on.
std::string ItemLine(int g, int k, int i, const std::string& name, const std::string& spec = "") {
  std::string l(251, ' ');
  l = Pad(l, 15, Num(g, 4));
  l = Pad(l, 19, Num(k, 4));
  l = Pad(l, 23, Num(i, 4));
  l = Pad(l, 27, name);
  l = Pad(l, 102, spec);
  return l;
}

TEST(ZaiSearchKey, WidthCaseBoxesAndBoundaries) {
  struct Case { const char* key; const char* name; const char* spec; int byName, bySpec; bool hit; };
  const Case cases[] = {
      {"ＶＶＦ２", "vvf2.0-2C", "", 1, 1, true},        // full-width key, half-width name
      {"vvf", "ＶＶＦケーブル", "", 1, 1, true},        // and the other way round
      {"ｹｰﾌﾞﾙ", "ＶＶＦケーブル", "", 1, 0, true},      // katakana in either width
      {"2C", "VVF", "2.0-2C", 1, 0, false},             // only the boxes ticked
      {"2C", "VVF", "2.0-2C", 0, 1, true},
      {"VVF", "VVF", "VVF", 0, 0, false},               // both off: nothing
      {"A", "陰極", "", 1, 1, false},                    // 0x41 as a trail byte
      {"A", "陰A", "", 1, 1, true},
  };
  // Only the key is normalized here; name and spec go in raw, because MatchKey folds them itself.
  for (const Case& c : cases)
    EXPECT_EQ(c.hit, MatchKey(NormalizeKey(c.key), c.name, c.spec, c.byName, c.bySpec)) << c.key << " " << c.name;
}

// Gives each test a small master of two groups and three kinds, already loaded. Group 5 has file
// number 12, so mixing up code and number shows at once.
class ZaiSearchFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running on a half-made master.
    ASSERT_TRUE(plat::MakeDirs("C:\\MST"));
    ASSERT_TRUE(plat::MakeDirs("C:\\WORK"));
    suite.Write("C:\\MST\\zairyou1.mst",
                GroupLine(1, "電線", 1) + "\r\n" + GroupLine(5, "器具", 12) + "\r\n");
    suite.Write("C:\\MST\\zairyou2.mst", KindLine(1, 1, "屋内") + "\r\n" + KindLine(1, 2, "屋外") +
                                             "\r\n" + KindLine(5, 3, "照明") + "\r\n");
    ASSERT_TRUE(index.Load("C:\\MST\\"));
  }
  plat::test::TempSuite suite;
  MasterIndex index;
};

// Places are zero-based. Kind places restart in each group, so kind 3 is at 0 in group 5, while
// kind 1 exists only under group 1 and gives -1 there.
TEST_F(ZaiSearchFiles, MasterIndexPlaces) {
  EXPECT_EQ(1, index.GroupLine(5));
  EXPECT_EQ(12, index.FileNo(5));
  EXPECT_EQ("器具", index.GroupName(5));
  EXPECT_EQ(1, index.KindPos(1, 2));
  EXPECT_EQ(0, index.KindPos(5, 3));
  EXPECT_EQ(-1, index.KindPos(5, 1));
  EXPECT_FALSE(index.HasGroup(7));
}

TEST_F(ZaiSearchFiles, ScanSkipsMissingGroupsAndKindsAndGivesLineStarts) {
  // LF and CR LF lines mixed, the last without a line end.
  const std::string a = ItemLine(1, 1, 1, "VVFケーブル"), b = ItemLine(7, 1, 1, "VVF不明群"),
                    c = ItemLine(1, 9, 1, "VVF不明種"), d = ItemLine(1, 2, 4, "VVF屋外");
  // The names of all four lines match the key; b (group 7) and c (kind 9) drop out only through
  // the master check.
  suite.Write("C:\\WORK\\find.mst", a + "\n" + b + "\r\n" + c + "\r\n" + d);
  LineReader r;
  ASSERT_TRUE(r.Open("C:\\WORK\\find.mst"));
  ItemFields hit;
  long at = -1;
  const std::string key = NormalizeKey("vvf");
  ASSERT_TRUE(ScanNext(r, index, key, 1, 1, &hit, &at));
  EXPECT_EQ(0, at);
  EXPECT_EQ("VVFケーブル", hit.name);
  ASSERT_TRUE(ScanNext(r, index, key, 1, 1, &hit, &at));
  // The offset counts each line end as it stands in the file, one byte after a and two after b and
  // c: 252 + 253 + 253 = 758.
  EXPECT_EQ(long(a.size() + 1 + b.size() + 2 + c.size() + 2), at);
  EXPECT_EQ(2, hit.kind);
  EXPECT_EQ(4, hit.item);
  EXPECT_FALSE(ScanNext(r, index, key, 1, 1, &hit, &at));
  // Back to a remembered start: the same match again.
  ASSERT_TRUE(r.Seek(0));
  // The reader had reached the end of the file, so this also shows that Seek makes it readable
  // again.
  ASSERT_TRUE(ScanNext(r, index, key, 1, 1, &hit, &at));
  EXPECT_EQ(1, hit.item);
}

// The kind 1 line is not counted, so item 8 comes after item 2 alone and its place is 1. A missing
// item and a missing file both give -1.
TEST_F(ZaiSearchFiles, ItemPlaceAmongItsGroupAndKind) {
  suite.Write("C:\\MST\\zai012-3.mst", ItemLine(5, 1, 1, "x") + "\r\n" + ItemLine(5, 3, 2, "y") +
                                           "\r\n" + ItemLine(5, 3, 8, "z") + "\r\n");
  EXPECT_EQ(1, ItemPos("C:\\MST\\" + ItemFileName(index.FileNo(5)), 5, 3, 8));
  EXPECT_EQ(-1, ItemPos("C:\\MST\\zai012-3.mst", 5, 3, 9));
  EXPECT_EQ(-1, ItemPos("C:\\MST\\zai099-3.mst", 5, 3, 8));
}

// i1 and i2 share group and kind, and i3 shares the group, so a writer that repeated master lines
// would fail the comparisons.
TEST_F(ZaiSearchFiles, BatchWritesEachGroupAndKindOnceAndItemFilesByFileNumber) {
  const std::string i1 = ItemLine(1, 1, 1, "VVF1"), i2 = ItemLine(1, 1, 2, "VVF2"),
                    i3 = ItemLine(1, 2, 1, "VVF3"), i4 = ItemLine(5, 3, 1, "VVF灯");
  BatchWriter w;
  ASSERT_TRUE(w.Begin("C:\\WORK\\"));
  for (auto& [line, g, k] : {std::tuple{i1, 1, 1}, {i2, 1, 1}, {i3, 1, 2}, {i4, 5, 3}})
    ASSERT_TRUE(w.Write(index, line, g, k));
  ASSERT_TRUE(w.Finish());
  // The expected text is the source masters' lines byte for byte, in the order their codes were
  // first written.
  EXPECT_EQ(GroupLine(1, "電線", 1) + "\r\n" + GroupLine(5, "器具", 12) + "\r\n",
            suite.Read("C:\\WORK\\zairyou1.mst"));
  EXPECT_EQ(KindLine(1, 1, "屋内") + "\r\n" + KindLine(1, 2, "屋外") + "\r\n" + KindLine(5, 3, "照明") + "\r\n",
            suite.Read("C:\\WORK\\zairyou2.mst"));
  EXPECT_EQ(i1 + "\r\n" + i2 + "\r\n" + i3 + "\r\n", suite.Read("C:\\WORK\\zai001-3.mst"));
  EXPECT_EQ(i4 + "\r\n", suite.Read("C:\\WORK\\zai012-3.mst"));
  // Group 5 goes to the file of its number 12, so no file may carry its code.
  EXPECT_FALSE(suite.Exists("C:\\WORK\\zai005-3.mst"));
  // The results read back as a master of their own.
  MasterIndex back;
  // Loading the results shows that the copied lines kept their columns: the file number is still
  // found at byte 64.
  ASSERT_TRUE(back.Load("C:\\WORK\\"));
  EXPECT_EQ(12, back.FileNo(5));
}

}  // namespace
