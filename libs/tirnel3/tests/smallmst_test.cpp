// Units, construction item names, support-material names and remarks of a trade.
#include "tirnel3/smallmst.h"

#include <cstring>
#include <string>

#include "data_fixture.h"

namespace {

// Checks the small line-based master files of a trade by planting exact bytes, reading them into
// fixed-size slots and comparing the bytes that the update functions write back. The readers
// return the number of entries stored, and the writers replace the whole file with the given count
// of entries. Trade 1 goes with the folder in kTrade.
class SmallMstTest : public DataTest {
 protected:
  std::string File(const char* name) { return std::string(kTrade) + name; }
};

TEST_F(SmallMstTest, Units) {
  std::string s;
  for (int i = 0; i < 120; ++i) s += "u" + std::to_string(i) + "\r\n";
  Put(File("tanni.mst"), s);
  char units[TANNI_MAX][TANNI_SLOT];
  // Of the 120 lines only the first 100 are taken, so u99 is the last one.
  EXPECT_EQ(GetTanniMst(units, 1), 100);
  EXPECT_STREQ(units[99], "u99");
  EXPECT_EQ(GetTanniMst(units, 2), 0);

  std::strcpy(units[0], "ｍ");
  std::strcpy(units[1], "個");
  std::strcpy(units[2], "");
  EXPECT_EQ(UpdateTanniMst(units, 3, 1), 1);
  // An empty name keeps its own line, so the entries after it would not move up.
  EXPECT_EQ(Get(File("tanni.mst")), "ｍ\r\n個\r\n\r\n");
  EXPECT_EQ(GetTanniMst(units, 1), 3);
  EXPECT_STREQ(units[2], "");
  // A count of zero empties the file but does not delete it.
  EXPECT_EQ(UpdateTanniMst(units, 0, 1), 1);
  EXPECT_TRUE(Has(File("tanni.mst")));
  EXPECT_EQ(Get(File("tanni.mst")), "");
}

TEST_F(SmallMstTest, LongLinesAreReadInPieces) {
  Put(File("tanni.mst"), std::string(70, 'a') + "\r\nb\r\n");
  char units[TANNI_MAX][TANNI_SLOT];
  ASSERT_EQ(GetTanniMst(units, 1), 3);
  // A slot takes 59 bytes and a terminator, so 70 letters fill two entries, 59 and 11, and b
  // becomes the third.
  EXPECT_EQ(std::string(units[0]), std::string(59, 'a'));
  EXPECT_EQ(std::string(units[1]), std::string(11, 'a'));
  EXPECT_STREQ(units[2], "b");
}

TEST_F(SmallMstTest, ConstructionItemLists) {
  Put(File("kouji1.mst"), "幹線工事\r\n");
  Put(File("kouji2.mst"), "照明器具工事\r\n");
  char names[KOUJI_MAX][KOUJI_SLOT];
  ASSERT_EQ(GetKoujiMst(1, names, 1), 1);
  EXPECT_STREQ(names[0], "幹線工事");
  // Kinds 2 and 3 share kouji2.mst: 3 reads it here and 2 writes it below.
  ASSERT_EQ(GetKoujiMst(3, names, 1), 1);
  EXPECT_STREQ(names[0], "照明器具工事");
  // A 61-byte piece never overflows its 61-byte slot; the line feed after it is read as
  // the next (empty) line, as a 61-byte line buffer reads it.
  Put(File("kouji1.mst"), std::string(61, 'k') + "\r\n");
  ASSERT_EQ(GetKoujiMst(1, names, 1), 2);
  // The 61st letter is dropped, not carried into the next entry as with units.
  EXPECT_EQ(std::string(names[0]), std::string(60, 'k'));
  EXPECT_STREQ(names[1], "");
  std::strcpy(names[0], "a");
  std::strcpy(names[1], "b");
  EXPECT_EQ(UpdateKoujiMst(2, names, 2, 1), 1);
  EXPECT_EQ(Get(File("kouji2.mst")), "a\r\nb\r\n");
}

TEST_F(SmallMstTest, SupportMaterials) {
  Put(File("hokyu.mst"), "支持材\r\n付属品\r\n雑材料\r\n消耗品\r\n予備\r\n");
  char names[8][HOKYU_SLOT];
  // The fifth line is left out although the array has eight slots.
  ASSERT_EQ(GetHokyuMst(names, 1), 4);
  EXPECT_STREQ(names[3], "消耗品");
  EXPECT_EQ(UpdateHokyuMst(names, 2, 1), 1);
  EXPECT_EQ(Get(File("hokyu.mst")), "支持材\r\n付属品\r\n");
}

TEST_F(SmallMstTest, Remarks) {
  char remarks[BIKOU_MAX][BIKOU_SLOT];
  int numbers[BIKOU_MAX];
  std::memset(remarks, 'x', sizeof remarks);
  std::memset(numbers, 0x7f, sizeof numbers);
  // Nothing is read, yet texts and numbers must be cleared up to the last checked entry, 299.
  EXPECT_EQ(GetBikouMst(remarks, numbers, 1), 0);
  EXPECT_STREQ(remarks[299], "");
  EXPECT_EQ(numbers[299], 0);

  Put(File("bikou.mst"), "別途工事\t3\r\n支給品\r\n\t7\r\n");
  // A line without a tab gets number 0, and a line with an empty text still counts.
  ASSERT_EQ(GetBikouMst(remarks, numbers, 1), 3);
  EXPECT_STREQ(remarks[0], "別途工事");
  EXPECT_EQ(numbers[0], 3);
  EXPECT_STREQ(remarks[1], "支給品");
  EXPECT_EQ(numbers[1], 0);
  EXPECT_STREQ(remarks[2], "");
  EXPECT_EQ(numbers[2], 7);
  EXPECT_EQ(UpdateBikouMst(remarks, numbers, 2, 1), 1);
  // The number 0 is written out, so a line read without a tab gains one.
  EXPECT_EQ(Get(File("bikou.mst")), "別途工事\t3\r\n支給品\t0\r\n");
}

}  // namespace
