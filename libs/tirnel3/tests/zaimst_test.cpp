// Readers, writers and copies of the material master files of one set.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data_fixture.h"
#include "plat/faultinject.h"
#include "tirnel3/master.h"

namespace {

// Widths are counted in bytes, as the columns of the files are. The text must not be longer than
// the width: the difference is unsigned and would wrap to a huge count.
std::string Pad(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }

// 67 bytes without the line end: code 4, name 60, file number 3. A file number above 999 therefore
// has no line.
std::string GroupLine(int code, const std::string& name, int fileNo) {
  return Pad(std::to_string(code), 4) + Pad(name, 60) + Pad(std::to_string(fileNo), 3);
}
// 108 bytes: group 4, kind 4, name 60 and eight fields of 5. The last three are markupRates[0] to
// [2], which is why tests that compare a written record with this line set them to 100.
std::string KindLine(int group, int kind, const std::string& name) {
  return Pad(std::to_string(group), 4) + Pad(std::to_string(kind), 4) + Pad(name, 60) +
         Pad("0", 5) + Pad("0", 5) + Pad("0", 5) + Pad("0", 5) + Pad("0", 5) + Pad("100", 5) +
         Pad("100", 5) + Pad("100", 5);
}
// The group code starts at byte 15, after 12 bytes of cad, two blanks and the link. The kind
// follows at 19, the number at 23 and the name at 27; the substr checks further down rely on these
// offsets. The 75 blanks after the name stand for two text fields of 15 and 60 bytes.
std::string ItemLine(int group, int kind, int no, const std::string& name, char link = ' ',
                     const std::string& cad = "000000000000") {
  std::string l = cad + " " + " " + std::string(1, link) + Pad(std::to_string(group), 4) +
                  Pad(std::to_string(kind), 4) + Pad(std::to_string(no), 4) + Pad(name, 60) +
                  std::string(15 + 60, ' ') + Pad("m", 8) + Pad("100", 10) + Pad("0", 10) +
                  Pad("0", 10) + Pad("80", 10) + Pad("0", 8) + Pad("0", 8);
  for (int i = 0; i < 5; ++i) l += Pad("0", 5);
  return l;
}

// Each test puts whole files in place, calls one reader, writer or copy, and compares the
// resulting lines byte for byte. Most calls end in 1, 0, the numbers that select the set in kMst.
class ZaiMstTest : public DataTest {
 protected:
  std::string File(const char* name) { return std::string(kMst) + name; }
  // The number is padded to three digits: 3 gives zai003-3.mst.
  std::string Item(int fileNo) {
    char name[32];
    std::snprintf(name, sizeof name, "zai%03d-3.mst", fileNo);
    return File(name);
  }
  // Splits a file into lines without their CR LF; an empty file gives no lines. An unfinished last
  // line fails the test, so comparing with Lines also checks the line ends.
  std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    const std::string s = Get(path);
    size_t pos = 0;
    while (pos < s.size()) {
      const size_t e = s.find("\r\n", pos);
      EXPECT_NE(e, std::string::npos) << "every line ends CR LF";
      // The check above does not stop the function. Going on from npos would wrap pos round to 1
      // and read the file again.
      if (e == std::string::npos) break;
      out.push_back(s.substr(pos, e - pos));
      pos = e + 2;
    }
    return out;
  }
};

using V = std::vector<std::string>;

// ---- Readers -------------------------------------------------------------------------------

TEST_F(ZaiMstTest, ReadsGroups) {
  Put(File("zairyou1.mst"), Crlf({GroupLine(1, "電線", 1), "", GroupLine(20, "照明器具", 7)}));
  std::vector<ZaiGroupRec> g(kZaiGroupMax);
  ASSERT_EQ(GetZaiMst1(g.data(), 1, 0), 3);
  EXPECT_EQ(g[0].groupCode, 1);
  EXPECT_STREQ(g[0].name, "電線");
  EXPECT_EQ(g[1].groupCode, 0);  // a blank line is a group too
  EXPECT_EQ(g[1].fileNo, 0);
  EXPECT_EQ(g[2].fileNo, 7);
  // The same file, found by its folder instead of by the numbers of the set.
  EXPECT_EQ(GetZaiMst1_1(g.data(), kMst), 3);
  EXPECT_EQ(GetZaiMst1(g.data(), 2, 0), 0);  // no file: no message
  EXPECT_TRUE(Boxes().boxes().empty());
}

// One line more than the limit: the first 500 are returned and the message is shown once.
TEST_F(ZaiMstTest, GroupLimitMessage) {
  std::string s;
  for (int i = 1; i <= 501; ++i) s += GroupLine(i, "g", i) + "\r\n";
  Put(File("zairyou1.mst"), s);
  std::vector<ZaiGroupRec> g(kZaiGroupMax);
  EXPECT_EQ(GetZaiMst1(g.data(), 1, 0), 500);
  ASSERT_EQ(Boxes().boxes().size(), 1u);
  EXPECT_EQ(Boxes().boxes()[0].text, "工事材料が500件を超えています。");
  EXPECT_EQ(Boxes().boxes()[0].caption, "工事材料ｴﾗｰ");
}

TEST_F(ZaiMstTest, ReadsWorkKinds) {
  Put(File("zairyou2.mst"), Crlf({KindLine(1, 1, "幹線"), KindLine(2, 1, "配管"), KindLine(1, 2, "分岐")}));
  std::vector<ZaiKindRec> k(kZaiKindMax);
  // Only the lines of group 1 are returned, in file order; the line of group 2 between them is
  // skipped.
  ASSERT_EQ(GetZaiMst2_1(k.data(), 1, nullptr, 1, 0), 2);
  EXPECT_STREQ(k[0].name, "幹線");
  EXPECT_STREQ(k[1].name, "分岐");
  EXPECT_EQ(k[1].markupRates[2], 100);
  // A group of -1 takes the lines of all groups.
  EXPECT_EQ(GetZaiMst2_1(k.data(), -1, nullptr, 1, 0), 3);
  // When a folder is given, the set numbers play no part: 9, 9 still reads the file in kMst.
  EXPECT_EQ(GetZaiMst2_1(k.data(), -1, kMst, 9, 9), 3);
  // A missing file answers -1 here, unlike the group reader, which answers 0.
  EXPECT_EQ(GetZaiMst2_1(k.data(), 1, nullptr, 2, 0), -1);
  ZaiKindRec one;
  EXPECT_EQ(GetZaiMst2_2(&one, 2, 1, nullptr, 1, 0), 1);
  EXPECT_STREQ(one.name, "配管");
  // 0 means that the file was read but has no such kind in the group.
  EXPECT_EQ(GetZaiMst2_2(&one, 2, 5, nullptr, 1, 0), 0);
}

TEST_F(ZaiMstTest, WorkKindLimitCountsAllGroups) {
  std::string s;
  // Even values of i go to group 1, odd ones to group 2: of 0 to 150, 76 are even.
  for (int i = 0; i < 151; ++i) s += KindLine(1 + i % 2, i, "k") + "\r\n";
  Put(File("zairyou2.mst"), s);
  std::vector<ZaiKindRec> k(kZaiKindMax);
  EXPECT_EQ(GetZaiMst2_1(k.data(), -1, nullptr, 1, 0), 150);
  ASSERT_EQ(Boxes().boxes().size(), 1u);
  EXPECT_EQ(Boxes().boxes()[0].text, "工事種類が150件を超えています。");
  EXPECT_EQ(Boxes().boxes()[0].caption, "工事種類ｴﾗｰ");
  Boxes().Clear();
  // The same file of 151 lines gives no message when one group is asked for, since its 76 records
  // stay below the limit.
  EXPECT_EQ(GetZaiMst2_1(k.data(), 1, nullptr, 1, 0), 76);
  EXPECT_TRUE(Boxes().boxes().empty());
}

TEST_F(ZaiMstTest, ReadsMaterials) {
  Put(Item(3), Crlf({ItemLine(1, 1, 1, "a"), ItemLine(1, 2, 2, "b"), ItemLine(5, 1, 3, "c"),
                     ItemLine(1, 1, 4, "d")}));
  std::vector<ZaiItemRec> items(kZaiItemMax);
  ASSERT_EQ(GetZaiMst3(items.data(), 3, 1, 1, nullptr, 1, 0), 2);
  EXPECT_STREQ(items[0].name, "a");
  EXPECT_STREQ(items[1].name, "d");
  // These two checks tie the columns to the record: the first price field of the line is
  // salePrices[0], the fourth costPrices[0].
  EXPECT_DOUBLE_EQ(items[0].salePrices[0], 100);
  EXPECT_DOUBLE_EQ(items[0].costPrices[0], 80);
  EXPECT_EQ(GetZaiMst3(items.data(), 3, -1, 1, nullptr, 1, 0), 3);
  // A missing item file is created empty.
  EXPECT_EQ(GetZaiMst3(items.data(), 9, 1, 1, nullptr, 1, 0), 0);
  EXPECT_TRUE(Has(Item(9)));
  // A folder given as text reads zairyou3.mst there.
  Put("D:\\BK\\zairyou3.mst", Crlf({ItemLine(1, 1, 1, "x")}));
  EXPECT_EQ(GetZaiMst3(items.data(), 3, 1, 1, "D:\\BK\\", 1, 0), 1);
  EXPECT_STREQ(items[0].name, "x");
}

// Materials stop at 300 without a message, unlike groups and work kinds, so a caller can't tell
// from the boxes that lines were left out.
TEST_F(ZaiMstTest, MaterialLimit) {
  std::string s;
  for (int i = 1; i <= 305; ++i) s += ItemLine(1, 1, i, "m") + "\r\n";
  Put(Item(1), s);
  std::vector<ZaiItemRec> items(kZaiItemMax);
  EXPECT_EQ(GetZaiMst3(items.data(), 1, 1, 1, nullptr, 1, 0), 300);
  EXPECT_TRUE(Boxes().boxes().empty());
}

// ---- Writers -------------------------------------------------------------------------------

TEST_F(ZaiMstTest, RewritesGroups) {
  std::vector<ZaiGroupRec> g(2);
  g[0] = {1, "電線", 1};
  g[1] = {2, "配管", 2};
  EXPECT_EQ(UpdateZaiMst1(g.data(), 2, 1, 0), 1);
  EXPECT_EQ(Lines(File("zairyou1.mst")), (V{GroupLine(1, "電線", 1), GroupLine(2, "配管", 2)}));
  // A count of 0 is a valid rewrite: it empties the master and still answers 1.
  EXPECT_EQ(UpdateZaiMst1(g.data(), 0, 1, 0), 1);
  EXPECT_EQ(Get(File("zairyou1.mst")), "");
}

TEST_F(ZaiMstTest, ARecordWithoutALineIsNeverWritten) {
  const std::string groups = Crlf({GroupLine(1, "a", 1)});
  const std::string kinds = Crlf({KindLine(1, 1, "a")});
  Put(File("zairyou1.mst"), groups);
  Put(File("zairyou2.mst"), kinds);
  std::vector<ZaiGroupRec> g(2);
  g[0] = {2, "b", 2};
  g[1] = {3, "c", 1000};  // a file number of four digits
  // The first record would fit, but one bad record refuses the whole rewrite, so the file is never
  // left half new.
  EXPECT_EQ(UpdateZaiMst1(g.data(), 2, 1, 0), 0);
  EXPECT_EQ(Get(File("zairyou1.mst")), groups);
  ZaiKindRec k{};
  k.kindCode = 2;
  // Six digits for a field of five columns.
  k.markupRates[0] = 123456;
  EXPECT_EQ(UpdateZaiMst2_1(&k, 1, 1, 1, 0), 0);
  EXPECT_EQ(UpdateZaiMst2_2(&k, 1, 1, 1, 1, 0), 0);
  EXPECT_EQ(Get(File("zairyou2.mst")), kinds);
  // An item (a price too wide, or no number at all): error code 3, the answer is 0 and the
  // file keeps the material it had, also when the record is one of several or the one
  // replaced in place.
  const std::string before = Crlf({ItemLine(1, 1, 1, "a"), ItemLine(1, 1, 2, "b")});
  // A number far wider than its ten columns, a value that is not a number, and infinity.
  const double bad[] = {1e99, std::nan(""), HUGE_VAL};
  for (double v : bad) {
    SCOPED_TRACE(v);
    // File and boxes are set afresh in each round, so that one value's result can't hide
    // another's.
    Put(Item(2), before);
    Boxes().Clear();
    ZaiItemRec items[2] = {};
    items[0].itemNo = 1;
    items[0].salePrices[0] = v;
    items[1].itemNo = 2;
    EXPECT_EQ(UpdateZaiMst3(items, 2, 1, 1, 2, 1, 0), 0);
    ASSERT_EQ(Boxes().boxes().size(), 1u);
    EXPECT_EQ(Boxes().boxes()[0].text, "材料名称ﾏｽﾀ更新内部ｴﾗｰ　ｴﾗｰｺｰﾄﾞ 3");
    // Here 1 is the number of the material to replace, so the record with the bad price is the one
    // picked.
    EXPECT_EQ(UpdateZaiMst3_2(items, 2, 1, 1, 1, 2, 1, 0), 0);
    EXPECT_EQ(Get(Item(2)), before);
  }
}

TEST_F(ZaiMstTest, ReplacesAGroupsWorkKindsAtTheEnd) {
  Put(File("zairyou2.mst"), Crlf({KindLine(1, 1, "a"), KindLine(2, 1, "b"), KindLine(1, 2, "c"),
                                  KindLine(3, 1, "d")}));
  ZaiKindRec k{};
  k.kindCode = 9;
  std::strcpy(k.name, "new");
  k.markupRates[0] = k.markupRates[1] = k.markupRates[2] = 100;
  // All lines of group 1 go, the other groups keep their order and the new line comes last. The
  // group code is taken from the argument; the record itself carries none.
  EXPECT_EQ(UpdateZaiMst2_1(&k, 1, 1, 1, 0), 1);
  EXPECT_EQ(Lines(File("zairyou2.mst")),
            (V{KindLine(2, 1, "b"), KindLine(3, 1, "d"), KindLine(1, 9, "new")}));
  // With a count of 0 no record is read, so the pointer may be null: the call only removes the
  // group's lines.
  EXPECT_EQ(UpdateZaiMst2_1(nullptr, 2, 0, 1, 0), 1);
  EXPECT_EQ(Lines(File("zairyou2.mst")), (V{KindLine(3, 1, "d"), KindLine(1, 9, "new")}));
  // No file: created.
  EXPECT_EQ(UpdateZaiMst2_2(&k, 4, 9, 1, 2, 0), 1);
  // The set numbers 2, 0 lead to this folder: the second number counts from 0, the folder names
  // from 1.
  EXPECT_EQ(Lines("C:\\ULDRA\\MASTER\\水道\\1\\zairyou2.mst"), V{KindLine(4, 9, "new")});
}

TEST_F(ZaiMstTest, ReplacesAndRemovesOneWorkKind) {
  Put(File("zairyou2.mst"), Crlf({KindLine(1, 1, "a"), KindLine(1, 2, "b"), KindLine(2, 2, "c")}));
  ZaiKindRec k{};
  k.kindCode = 2;
  std::strcpy(k.name, "B");
  k.markupRates[0] = k.markupRates[1] = k.markupRates[2] = 100;
  // Even a single replaced kind moves to the end of the file; its old line is dropped from its
  // place.
  EXPECT_EQ(UpdateZaiMst2_2(&k, 1, 2, 1, 1, 0), 1);
  EXPECT_EQ(Lines(File("zairyou2.mst")), (V{KindLine(1, 1, "a"), KindLine(2, 2, "c"), KindLine(1, 2, "B")}));
  EXPECT_EQ(DelZaiMst2_2(2, 2, 1, 0), 1);
  EXPECT_EQ(Lines(File("zairyou2.mst")), (V{KindLine(1, 1, "a"), KindLine(1, 2, "B")}));
  // Removing the last lines leaves the master without content; the call still succeeds.
  EXPECT_EQ(DelZaiMst2_1(1, 1, 0), 1);
  EXPECT_EQ(Get(File("zairyou2.mst")), "");
  EXPECT_EQ(DelZaiMst2_1(1, 3, 0), 1);  // no file: nothing to do, nothing made
  EXPECT_FALSE(Has("C:\\ULDRA\\MASTER\\設備\\1\\zairyou2.mst"));
}

// Each copy is put directly below its source line rather than at the end, so the new group's lines
// end up spread over the file.
TEST_F(ZaiMstTest, CopiesWorkKindsAfterTheirLines) {
  Put(File("zairyou2.mst"), Crlf({KindLine(1, 1, "a"), KindLine(2, 1, "b"), KindLine(1, 2, "c")}));
  EXPECT_EQ(CopyZaiMst2_1(1, 7, 1, 0), 1);
  EXPECT_EQ(Lines(File("zairyou2.mst")), (V{KindLine(1, 1, "a"), KindLine(7, 1, "a"), KindLine(2, 1, "b"),
                                             KindLine(1, 2, "c"), KindLine(7, 2, "c")}));
}

// A code is measured by its written width: 12345 has five digits, and -1000 has five characters
// with its sign. Both copies answer 0 and show one message, each with its own error code.
TEST_F(ZaiMstTest, AGroupCodeWiderThanFourColumnsIsRefusedAloud) {
  const std::string kinds = Crlf({KindLine(1, 1, "a"), KindLine(2, 1, "b")});
  const std::string other = "C:\\ULDRA\\MASTER\\電気\\2\\zairyou2.mst";
  const std::string otherKinds = Crlf({KindLine(9, 9, "z")});
  Put(File("zairyou2.mst"), kinds);
  Put(other, otherKinds);
  struct Case {
    const char* what;
    std::function<int()> copy;
    const char* message;
  };
  const Case cases[] = {
      {"within the set", [] { return CopyZaiMst2_1(1, 12345, 1, 0); }, "材料名称ﾏｽﾀ更新内部ｴﾗｰ　ｴﾗｰｺｰﾄﾞ 4"},
      {"between sets", [] { return CopyZaiMst2_2(1, 1, -1000, 1, 0, 1); }, "材料名称ﾏｽﾀ更新内部ｴﾗｰ　ｴﾗｰｺｰﾄﾞ 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.copy(), 0);
    ASSERT_EQ(Boxes().boxes().size(), 1u);
    EXPECT_EQ(Boxes().boxes()[0].text, c.message);
    EXPECT_EQ(Boxes().boxes()[0].caption, "ｴﾗｰ");
    Boxes().Clear();
    // Both files are compared in both cases, so a write to the wrong one would show as well.
    EXPECT_EQ(Get(File("zairyou2.mst")), kinds);
    EXPECT_EQ(Get(other), otherKinds);
  }
}

TEST_F(ZaiMstTest, CopiesWorkKindsBetweenFolders) {
  Put(File("zairyou2.mst"), Crlf({KindLine(1, 1, "a"), KindLine(2, 1, "b")}));
  const std::string other = "C:\\ULDRA\\MASTER\\電気\\2\\zairyou2.mst";
  // The copy between sets does not create its destination; it answers 0 until the file exists.
  EXPECT_EQ(CopyZaiMst2_2(1, 1, 5, 1, 0, 1), 0);  // the destination file is missing
  Put(other, Crlf({KindLine(9, 9, "z")}));
  // The copied line is added after what the destination already holds, with group 5 in place of 1
  // and its kind unchanged.
  EXPECT_EQ(CopyZaiMst2_2(1, 1, 5, 1, 0, 1), 1);
  EXPECT_EQ(Lines(other), (V{KindLine(9, 9, "z"), KindLine(5, 1, "a")}));
}

TEST_F(ZaiMstTest, ReplacesMaterialsOfASelection) {
  Put(Item(2), Crlf({ItemLine(1, 1, 1, "a"), ItemLine(1, 2, 1, "b"), ItemLine(1, 1, 2, "c")}));
  std::vector<ZaiItemRec> items(2);
  // Zeroed records have empty texts and prices of 0, so the long subText set below is the only
  // thing that can be refused.
  std::memset(items.data(), 0, sizeof(ZaiItemRec) * 2);
  items[0].itemNo = 5;
  std::strcpy(items[0].name, "n1");
  items[1].itemNo = 6;
  // The field has 15 columns and this text 16 characters.
  std::strcpy(items[1].subText, "1234567890123456");  // one byte too long
  EXPECT_EQ(UpdateZaiMst3(items.data(), 2, 1, 1, 2, 1, 0), 0);
  ASSERT_EQ(Boxes().boxes().size(), 1u);
  EXPECT_EQ(Boxes().boxes()[0].text, "材料名称ﾏｽﾀ更新内部ｴﾗｰ　ｴﾗｰｺｰﾄﾞ 3");
  EXPECT_EQ(Boxes().boxes()[0].caption, "ｴﾗｰ");
  EXPECT_EQ(Get(Item(2)), Crlf({ItemLine(1, 1, 1, "a"), ItemLine(1, 2, 1, "b"), ItemLine(1, 1, 2, "c")}));
  // With a count of 1 the record that was refused is left out, and the same call goes through.
  EXPECT_EQ(UpdateZaiMst3(items.data(), 2, 1, 1, 1, 1, 0), 1);
  const V lines = Lines(Item(2));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], ItemLine(1, 2, 1, "b"));
  ZaiItemRec back;
  // The new line is read back instead of being compared with ItemLine, whose unit and prices
  // differ from those of a zeroed record.
  ExtractToMst3(lines[1].c_str(), &back);
  EXPECT_EQ(back.itemNo, 5);
  EXPECT_STREQ(back.name, "n1");
  // Group and kind in the line come from the arguments.
  EXPECT_EQ(lines[1].substr(15, 8), "1   1   ");
}

TEST_F(ZaiMstTest, ReplacesOneMaterialInPlace) {
  Put(Item(2), Crlf({ItemLine(1, 1, 1, "a"), ItemLine(1, 1, 2, "b"), ItemLine(1, 1, 3, "c")}));
  ZaiItemRec items[2] = {};
  items[0].itemNo = 9;
  std::strcpy(items[0].name, "other");
  items[1].itemNo = 2;
  std::strcpy(items[1].name, "B");
  // The records are searched for number 2, which is the second one; number 9 is passed over and
  // not written. Unlike a replaced work kind, the line keeps its place.
  EXPECT_EQ(UpdateZaiMst3_2(items, 2, 1, 1, 2, 2, 1, 0), 1);
  const V lines = Lines(Item(2));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], ItemLine(1, 1, 1, "a"));
  EXPECT_EQ(lines[1].substr(23, 6), "2   B ");
  EXPECT_EQ(lines[2], ItemLine(1, 1, 3, "c"));
  // With -1 as the fourth argument the item file itself is gone afterwards, and the answer is
  // still 1.
  EXPECT_EQ(UpdateZaiMst3_2(items, 2, 1, -1, 2, 2, 1, 0), 1);
  EXPECT_FALSE(Has(Item(2)));
}

TEST_F(ZaiMstTest, RemovesMaterials) {
  Put(Item(4), Crlf({ItemLine(1, 1, 1, "a"), ItemLine(1, 2, 1, "b"), ItemLine(1, 1, 2, "c")}));
  // Removes number 2 only; the other material of the same group and kind stays for the next call
  // to remove.
  EXPECT_EQ(DelZaiMst3_2(4, 1, 1, 2, 1, 0), 1);
  EXPECT_EQ(Lines(Item(4)), (V{ItemLine(1, 1, 1, "a"), ItemLine(1, 2, 1, "b")}));
  EXPECT_EQ(DelZaiMst3_1(4, 1, 1, 1, 0), 1);
  EXPECT_EQ(Lines(Item(4)), V{ItemLine(1, 2, 1, "b")});
  EXPECT_EQ(DelZaiMst3_1(4, 77, -1, 1, 0), 1);  // whatever the group: the whole file
  EXPECT_FALSE(Has(Item(4)));
}

// Two groups may share one item file. All kinds of group 1 go, here 1 and 3, and the lines of
// group 2 stay, which removing the whole file would not allow.
TEST_F(ZaiMstTest, RemovesOneGroupFromASharedItemFile) {
  Put(Item(4), Crlf({ItemLine(1, 1, 1, "a"), ItemLine(2, 1, 1, "b"), ItemLine(1, 3, 2, "c"), ItemLine(2, 5, 1, "d")}));
  EXPECT_EQ(DelZaiMst3Group(4, 1, 1, 0), 1);
  EXPECT_EQ(Lines(Item(4)), (V{ItemLine(2, 1, 1, "b"), ItemLine(2, 5, 1, "d")}));
  EXPECT_EQ(DelZaiMst3Group(9, 1, 1, 0), 1) << "no file: nothing to remove";
  EXPECT_FALSE(Has(Item(9)));
}

TEST_F(ZaiMstTest, CopiesMaterialsWithinAFile) {
  // The first line carries a link and a cad value to show that lines which are not copied pass
  // through the rewrite unchanged.
  Put(Item(1), Crlf({ItemLine(1, 1, 1, "a", 'Z', "000120000034"), ItemLine(2, 1, 1, "b"),
                     ItemLine(1, 2, 1, "c")}));
  EXPECT_EQ(CopyZaiMst3_1(1, 1, 2, 8, 1, 0), 1);  // kind 2 of group 1 under kind 8
  EXPECT_EQ(Lines(Item(1)), (V{ItemLine(1, 1, 1, "a", 'Z', "000120000034"), ItemLine(2, 1, 1, "b"),
                               ItemLine(1, 2, 1, "c"), ItemLine(1, 8, 1, "c")}));
  // The third argument decides what the fourth means: with a kind given it is the new kind, with
  // -1 it is the new group.
  EXPECT_EQ(CopyZaiMst3_1(1, 2, -1, 6, 1, 0), 1);  // group 2 under group 6
  const V lines = Lines(Item(1));
  ASSERT_EQ(lines.size(), 5u);
  // The copy stands directly below its source, the second line, so the lines after it move down by
  // one.
  EXPECT_EQ(lines[2], ItemLine(6, 1, 1, "b"));
}

TEST_F(ZaiMstTest, CodesThatDoNotFitAreRefused) {
  const std::string before = Crlf({ItemLine(1, 1, 1, "a"), ItemLine(1, 1, 2, "b")});
  Put(Item(1), before);
  // The answer is 1 although nothing was copied; only the boxes tell. There are two because each
  // of the two matching lines is refused by itself.
  EXPECT_EQ(CopyZaiMst3_1(1, 1, -1, 12345, 1, 0), 1);
  ASSERT_EQ(Boxes().boxes().size(), 2u);
  EXPECT_EQ(Boxes().boxes()[0].text, "材料名称ﾏｽﾀ更新内部ｴﾗｰ　ｴﾗｰｺｰﾄﾞ 4");
  Boxes().Clear();
  // The same code given as a kind instead of a group: the error code is 5 and no longer 4.
  EXPECT_EQ(CopyZaiMst3_1(1, 1, 1, 12345, 1, 0), 1);
  ASSERT_EQ(Boxes().boxes().size(), 2u);
  EXPECT_EQ(Boxes().boxes()[1].text, "材料名称ﾏｽﾀ更新内部ｴﾗｰ　ｴﾗｰｺｰﾄﾞ 5");
  EXPECT_EQ(Get(Item(1)), before);
  Boxes().Clear();
  // Between files a group code that is too wide gives error code 1, and a kind code, as in the
  // next call, 2.
  EXPECT_EQ(CopyZaiMst3_3(1, 0, 2, 10000, 1, 1, 0, 1, 1, -1), 1);
  EXPECT_EQ(Boxes().boxes().size(), 2u);
  EXPECT_EQ(Boxes().boxes()[0].text, "材料名称ﾏｽﾀ更新内部ｴﾗｰ　ｴﾗｰｺｰﾄﾞ 1");
  Boxes().Clear();
  EXPECT_EQ(CopyZaiMst3_3(1, 0, 2, 1, 10000, 1, 0, 1, 1, 1), 1);
  EXPECT_EQ(Boxes().boxes()[0].text, "材料名称ﾏｽﾀ更新内部ｴﾗｰ　ｴﾗｰｺｰﾄﾞ 2");
  EXPECT_EQ(Get(Item(2)), "");
}

TEST_F(ZaiMstTest, CopiesMaterialsBetweenFiles) {
  Put(Item(1), Crlf({ItemLine(1, 1, 1, "a"), ItemLine(1, 2, 2, "b"), ItemLine(3, 1, 3, "c")}));
  Put(Item(2), Crlf({ItemLine(9, 9, 1, "z")}));
  // With -1 for the new kind the lines keep their kinds, 1 and 2, and only the group changes to 4.
  // The line of group 3 is not part of the copy.
  EXPECT_EQ(CopyZaiMst3_3(1, 0, 2, 4, -1, 1, 0, 1, 1, -1), 1);
  EXPECT_EQ(Lines(Item(2)), (V{ItemLine(9, 9, 1, "z"), ItemLine(4, 1, 1, "a"), ItemLine(4, 2, 2, "b")}));
  // The destination comes first: file 2, group 5, kind 6. Then comes the source: file 1, group 1,
  // kind 2, which is the material "b".
  EXPECT_EQ(CopyZaiMst3_4(CString(kMst), 2, 5, 6, CString("C:\\ULDRA\\MASTER\\電気\\1\\"), 1, 1, 2), 1);
  EXPECT_EQ(Lines(Item(2)).back(), ItemLine(5, 6, 2, "b"));
  // From a backup's zairyou3.mst.
  Put("D:\\BK\\zairyou3.mst", Crlf({ItemLine(1, 1, 1, "q")}));
  // A source file number of -1 selects zairyou3.mst in the source folder. The destination, file 3,
  // does not exist before and is created.
  EXPECT_EQ(CopyZaiMst3_4(CString(kMst), 3, 2, 2, CString("D:\\BK\\"), -1, 1, 1), 1);
  EXPECT_EQ(Lines(Item(3)), V{ItemLine(2, 2, 1, "q")});
}

TEST_F(ZaiMstTest, ReplacesAnItemFileWithANewGroupCode) {
  Put(Item(1), Crlf({ItemLine(1, 1, 1, "a"), ItemLine(1, 2, 2, "b")}));
  Put(Item(2), Crlf({ItemLine(9, 9, 1, "z")}));
  // Unlike the copies that append, this one drops the destination's old content, so "z" is gone.
  // Each line gets the new group code and keeps its kind.
  EXPECT_EQ(CopyZaiMst3_2(2, 1, 12, 1, 0), 1);
  EXPECT_EQ(Lines(Item(2)), (V{ItemLine(12, 1, 1, "a"), ItemLine(12, 2, 2, "b")}));
  EXPECT_EQ(CopyZaiMst3_2(3, 1, 123456, 1, 0), 1);  // cut to four columns
  EXPECT_EQ(Lines(Item(3))[0].substr(15, 4), "1234");
}

// The unfinished line must get its CR LF in the rewrite, or the new record would run on in the
// same line.
TEST_F(ZaiMstTest, ALastLineWithoutLineFeedIsKept) {
  Put(File("zairyou2.mst"), KindLine(1, 1, "a") + "\r\n" + KindLine(2, 1, "b"));
  ZaiKindRec k{};
  k.kindCode = 3;
  std::strcpy(k.name, "c");
  k.markupRates[0] = k.markupRates[1] = k.markupRates[2] = 100;
  EXPECT_EQ(UpdateZaiMst2_1(&k, 3, 1, 1, 0), 1);
  EXPECT_EQ(Lines(File("zairyou2.mst")), (V{KindLine(1, 1, "a"), KindLine(2, 1, "b"), KindLine(3, 3, "c")}));
}

TEST_F(ZaiMstTest, AFailedRewriteLeavesTheMaster) {
  const std::string before = Crlf({KindLine(1, 1, "a")});
  Put(File("zairyou2.mst"), before);
  // The new master cannot take the old one's place (every other step: failpaths_test).
  {
    // The fault lasts until the closing brace, so the file is read back below without it.
    plat::test::FileFault fault(plat::test::FileStep::Rename, 1, EACCES);
    EXPECT_EQ(DelZaiMst2_1(1, 1, 0), 0);
    // Shows that the 0 came from the failed rename and not from an earlier step.
    EXPECT_TRUE(fault.Fired());
  }
  EXPECT_EQ(Get(File("zairyou2.mst")), before);
}

// ---- Small functions ------------------------------------------------------------------------

TEST_F(ZaiMstTest, SmallFunctions) {
  EXPECT_EQ(IsZaiMstExzist(1, 0), 0);
  EXPECT_EQ(MakeZaiMstTemp(1, 0), 1);
  EXPECT_EQ(IsZaiMstExzist(1, 0), 1);
  EXPECT_EQ(Get(File("zairyou1.mst")), "");

  std::vector<ZaiItemRec> items(kZaiItemMax);
  std::memset(items.data(), 0, sizeof(ZaiItemRec) * items.size());
  EXPECT_EQ(GetEndLineMst3(items.data()), 0);
  std::strcpy(items[0].name, "a");
  std::strcpy(items[4].name, "e");
  // The result is the position after the last named record, 4 + 1, so the empty records between
  // count too. Two names alone would give 2.
  EXPECT_EQ(GetEndLineMst3(items.data()), 5);
  EXPECT_EQ(GetMst3Cnt(items.data()), 5);

  items[0].itemNo = 1;
  items[1].itemNo = 2;
  items[2].itemNo = 4;
  // The lowest number not in use: 1, 2 and 4 are taken, so 3. With no records to look at it is 1.
  EXPECT_EQ(WhatIsMst3Code(items.data(), 3), 3);
  EXPECT_EQ(WhatIsMst3Code(items.data(), 0), 1);

  const char list[3][30] = {"alpha", "beta", "gamma"};
  EXPECT_EQ(IsZaiCopyed(list, "beta", 3), 1);
  // Only the first two names are searched, and "gamma" is the third.
  EXPECT_EQ(IsZaiCopyed(list, "gamma", 2), 0);
}

}  // namespace
