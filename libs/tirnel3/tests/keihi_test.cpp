// The expense master keihi.mst of a trade folder.
#include "tirnel3/keihi.h"

#include <string>
#include <vector>

#include "data_fixture.h"

namespace {

// Fixture for the expense master of trade 1. The tests put exact bytes in the file, call the
// library, and compare the return value and the bytes left behind, so a change in field order,
// rounding or line ends shows up here.
class KeihiTest : public DataTest {
 protected:
  const std::string kFile = std::string(kTrade) + "keihi.mst";

  // One result of GetKeihiMst as parallel arrays: names[i], rates[i] and v[j][i] belong to entry
  // i, where j is the position of the integer on the line.
  struct Read {
    int n = 0;
    char names[KEIHI_MAX][KEIHI_NAME] = {};
    double rates[KEIHI_MAX] = {};
    int v[7][KEIHI_MAX] = {};
  };
  Read Class(int key) {
    Read r;
    // Preset to -1 so that an integer the reader left alone can be told from one it read as 0.
    for (auto& row : r.v)
      for (int& x : row) x = -1;
    r.n = GetKeihiMst(r.names, r.rates, r.v[0], r.v[1], r.v[2], r.v[3], r.v[4], r.v[5], r.v[6], key, 1);
    return r;
  }
};

TEST_F(KeihiTest, ReadsAClass) {
  // The class 2 line lies between class 1 lines and is skipped, so 運搬費 is entry 2 although it is
  // the fourth line.
  Put(kFile, Crlf({"1,現場管理費,10,1,0,1,0,0,0,0", "2,諸経費,5,0,0,0,0,0,0,0", "1,,8",
                   "1,運搬費,3,1,1,1,1,1,1"}));
  const Read r = Class('1');
  ASSERT_EQ(r.n, 3);
  EXPECT_STREQ(r.names[0], "現場管理費");
  EXPECT_DOUBLE_EQ(r.rates[0], 10);
  EXPECT_EQ(r.v[0][0], 1);
  EXPECT_EQ(r.v[2][0], 1);
  EXPECT_STREQ(r.names[1], "");   // a single-value entry: the rate only
  EXPECT_DOUBLE_EQ(r.rates[1], 8);
  EXPECT_EQ(r.v[0][1], -1);
  EXPECT_EQ(r.v[5][2], 1);
  EXPECT_EQ(r.v[6][2], 0);        // a missing seventh integer reads 0
  EXPECT_EQ(Class('3').n, 0);
}

TEST_F(KeihiTest, SeveralClassesFromOneReading) {
  Put(kFile, Crlf({"1,現場管理費,10,1,0,1,0,0,0,0", "2,諸経費,5,0,2,0,0,0,0,7", "1,,8", "3,x,1"}));
  // The keys are out of file order on purpose: c[i] answers keys[i], so c[0] is class 2. No line
  // has class '4'.
  const int keys[3] = {'2', '1', '4'};
  KeihiClass c[3];
  for (auto& k : c) k.v[0][1] = -1;
  ASSERT_EQ(1, GetKeihiMstClasses(keys, 3, c, 1));
  ASSERT_EQ(c[0].count, 1);
  EXPECT_STREQ(c[0].names[0], "諸経費");
  EXPECT_DOUBLE_EQ(c[0].rates[0], 5);
  EXPECT_EQ(c[0].v[1][0], 2);
  EXPECT_EQ(c[0].v[6][0], 7);
  ASSERT_EQ(c[1].count, 2);
  EXPECT_STREQ(c[1].names[0], "現場管理費");
  EXPECT_EQ(c[1].v[2][0], 1);
  EXPECT_STREQ(c[1].names[1], "");  // a single-value entry leaves the integers as they were
  EXPECT_DOUBLE_EQ(c[1].rates[1], 8);
  EXPECT_EQ(c[1].v[0][1], -1);
  EXPECT_EQ(c[2].count, 0);
  // No file: every class empty.
  ASSERT_TRUE(DeleteFile(kFile.c_str()));
  // c still holds the counts 1 and 2 of the call before, so the zero sum below proves that a
  // failed reading resets them.
  EXPECT_EQ(0, GetKeihiMstClasses(keys, 3, c, 1));
  EXPECT_EQ(c[0].count + c[1].count + c[2].count, 0);
}

TEST_F(KeihiTest, AtMostTwentyOfAClass) {
  std::string s;
  // Five lines more than the reader returns for one class.
  for (int i = 0; i < 25; ++i) s += "2,e" + std::to_string(i) + ",1,0,0,0,0,0,0,0\r\n";
  Put(kFile, s);
  EXPECT_EQ(Class('2').n, 20);
}

TEST_F(KeihiTest, AddsAtTheEndOfTheFile) {
  // No file exists yet, so this add creates it. The rate is written in whole units: 12.6 becomes
  // 13.
  EXPECT_EQ(AddKeihiMst("運搬費", 12.6, 1, 2, 3, 4, 5, 6, 7, '1', 1), 0);
  // A line of another class now ends the file; the next add must land after it, not beside the
  // earlier class 1 line.
  Put(kFile, Get(kFile) + "2,x,1,0,0,0,0,0,0,0\r\n");
  EXPECT_EQ(AddKeihiMst("b", 5, 0, 0, 0, 0, 0, 0, 0, '1', 1), 0);
  EXPECT_EQ(Get(kFile), Crlf({"1,運搬費,13,1,2,3,4,5,6,7", "2,x,1,0,0,0,0,0,0,0", "1,b,5,0,0,0,0,0,0,0"}));
}

TEST_F(KeihiTest, UpdatesByIndexInPlace) {
  Put(kFile, Crlf({"1,a,1,0,0,0,0,0,0,0", "2,x,1,0,0,0,0,0,0,0", "1,b,2,0,0,0,0,0,0,0", "1,c,3,0,0,0,0,0,0,0"}));
  // The last 1 before the class is the index, counted from 0 within the class: b is index 1
  // although it is the third line.
  EXPECT_EQ(UpdateKeihiMst_2("B", 20, 1, 1, 1, 1, 1, 1, 1, 1, '1', 1), 1);
  EXPECT_EQ(Get(kFile), Crlf({"1,a,1,0,0,0,0,0,0,0", "2,x,1,0,0,0,0,0,0,0", "1,B,20,1,1,1,1,1,1,1",
                              "1,c,3,0,0,0,0,0,0,0"}));
  const std::string before = Get(kFile);
  // Class 1 has indexes 0 to 2, so 3 matches nothing: the result is 0 and the bytes stay.
  EXPECT_EQ(UpdateKeihiMst_2("D", 1, 0, 0, 0, 0, 0, 0, 0, 3, '1', 1), 0);
  EXPECT_EQ(Get(kFile), before);
}

TEST_F(KeihiTest, UpdateOneWritesSixIntegersOverTheWholeClass) {
  Put(kFile, Crlf({"3,a,1,0,0,0,0,0,0,0", "2,x,1,0,0,0,0,0,0,0", "3,b,2,0,0,0,0,0,0,0"}));
  // Both class 3 lines become the same line, and the seventh integer is dropped from them. The
  // result is 0 although lines changed.
  EXPECT_EQ(UpdateKeihiMst_1("s", 7, 1, 0, 1, 0, 1, 0, '3', 1), 0);
  EXPECT_EQ(Get(kFile), Crlf({"3,s,7,1,0,1,0,1,0", "2,x,1,0,0,0,0,0,0,0", "3,s,7,1,0,1,0,1,0"}));
  // A class with no line yet gets one at the end of the file.
  EXPECT_EQ(UpdateKeihiMst_1("t", 9, 0, 0, 0, 0, 0, 0, '4', 1), 0);
  EXPECT_EQ(Get(kFile).substr(Get(kFile).size() - 19), "4,t,9,0,0,0,0,0,0\r\n");
  EXPECT_EQ(Class('3').v[6][0], 0);
}

TEST_F(KeihiTest, DeletesTheFirstEqualEntry) {
  Put(kFile, Crlf({"1,a,13,1,0,0,0,0,0,0", "1,a,13,1,0,0,0,0,0,0", "2,a,13,1,0,0,0,0,0,0"}));
  EXPECT_EQ(DelKeihiMst("a", 13, 1, 0, 0, 0, 0, 0, 0, '1', 1), 0);
  EXPECT_EQ(Get(kFile), Crlf({"1,a,13,1,0,0,0,0,0,0", "2,a,13,1,0,0,0,0,0,0"}));
  // The rate is compared unrounded, though AddKeihiMst rounds what it writes. An entry added with
  // 12.6 is therefore found by 13, the rate as read back.
  EXPECT_EQ(DelKeihiMst("a", 12.6, 1, 0, 0, 0, 0, 0, 0, '1', 1), 0);  // 12.6 is not 13
  EXPECT_EQ(Get(kFile), Crlf({"1,a,13,1,0,0,0,0,0,0", "2,a,13,1,0,0,0,0,0,0"}));
}

TEST_F(KeihiTest, ReplacesAWholeClass) {
  Put(kFile, Crlf({"5,a,1,0,0,0,0,0,0,0", "2,x,1,0,0,0,0,0,0,0", "5,b,2,0,0,0,0,0,0,0"}));
  EXPECT_EQ(DelAllKeihiMst('5', 1), 1);
  const char* names[] = {"b", "a"};
  const double rates[] = {2, 1};
  const int z[] = {0, 0}, one[] = {1, 1};
  // The new lines go to the end in array order, b before a, whatever order the class had before.
  EXPECT_EQ(AddAllKeihiMst(names, rates, one, z, z, z, z, z, z, '5', 1, 2), 1);
  EXPECT_EQ(Get(kFile), Crlf({"2,x,1,0,0,0,0,0,0,0", "5,b,2,1,0,0,0,0,0,0", "5,a,1,1,0,0,0,0,0,0"}));
  // No file yet in another trade: created.
  EXPECT_EQ(AddAllKeihiMst(names, rates, one, z, z, z, z, z, z, '5', 2, 1), 1);
  EXPECT_EQ(Get("C:\\ULDRA\\MASTER\\水道\\keihi.mst"), "5,b,2,1,0,0,0,0,0,0\r\n");
}

TEST_F(KeihiTest, ReplacingInAMissingFileCreatesTheEmptyMaster) {
  ASSERT_FALSE(Has(kFile));
  // The result 0 says that no entry was replaced, yet the call still leaves an empty file behind.
  EXPECT_EQ(UpdateKeihiMst_2("A", 10, 0, 0, 0, 0, 0, 0, 0, 0, '1', 1), 0);
  EXPECT_TRUE(Has(kFile));
  EXPECT_EQ(Get(kFile), "");
}

}  // namespace
