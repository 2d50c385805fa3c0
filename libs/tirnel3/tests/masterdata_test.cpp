// The master sets a new installation starts with (data/install/MASTER of the source
// tree): every trade and set reads through the library, and every line rewrites to the
// same bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plat/crt.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "tirnel3/keihi.h"
#include "tirnel3/master.h"
#include "tirnel3/smallmst.h"
#include "tirnel3/startup.h"

namespace {

// Host folder of data/install in the source tree.
std::string InstallFolder() { return std::string(ULDRA_SOURCE_DIR) + "/data/install"; }

// Points the library at the install data through drive E: and collects message boxes for the tests
// to inspect. The drive maps to the real source tree, not to a copy, so a test that called a
// writing function here would change the shipped masters.
class MasterDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite_ = std::make_unique<plat::test::TempSuite>();
    plat::SetDrive('E', InstallFolder());  // read only: nothing here writes
    SetSystemDrv("E:\\");
  }
  // Ends the temporary suite here, before the members are destroyed; by member order alone boxes_
  // would go first.
  void TearDown() override { suite_.reset(); }
  std::unique_ptr<plat::test::TempSuite> suite_;
  plat::MessageBoxScript boxes_;
};

// Lines of a text file without their CR LF.
std::vector<std::string> Lines(const std::string& path) {
  std::string bytes;
  // Does not stop the test: an unreadable file is reported, then gives an empty list, and the
  // callers' loops run zero times.
  EXPECT_TRUE(plat::ReadWholeFile(path, bytes)) << path;
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t e = bytes.find("\r\n", pos);
    // Text after the last CR LF is dropped: "a\r\nb" gives just "a".
    if (e == std::string::npos) break;
    out.push_back(bytes.substr(pos, e - pos));
    pos = e + 2;
  }
  return out;
}

TEST_F(MasterDataTest, EveryTradeAndSetReadsAndRewritesExactly) {
  for (int trade = 1; trade <= 4; ++trade) {
    for (int set = 0; set <= 1; ++set) {
      SCOPED_TRACE(crt_format("trade %d set %d", trade, set));
      const std::string folder = (const char*)GetMstDrv(trade, set);
      // The readers get no buffer size, so the vectors must hold the library's maximum. The same
      // goes for the kinds and items below.
      std::vector<ZaiGroupRec> groups(kZaiGroupMax);
      const int ng = GetZaiMst1(groups.data(), trade, set);
      // An assertion that stops the test, because ng bounds the loops over groups here and further
      // down.
      ASSERT_EQ(ng, 3);
      int items = 0;
      for (int g = 0; g < ng; ++g) {
        ZaiGroupRec& group = groups[(size_t)g];
        EXPECT_GT(std::string(group.name).size(), 0u);
        std::vector<ZaiKindRec> kinds(kZaiKindMax);
        const int nk = GetZaiMst2_1(kinds.data(), group.groupCode, nullptr, trade, set);
        ASSERT_GT(nk, 0);
        for (int k = 0; k < nk; ++k) {
          std::vector<ZaiItemRec> recs(kZaiItemMax);
          // The group's file number selects the item file, zai%03d-3.mst; the group and kind codes
          // select the lines within it.
          const int ni = GetZaiMst3(recs.data(), group.fileNo, group.groupCode,
                                    kinds[(size_t)k].kindCode, nullptr, trade, set);
          EXPECT_GT(ni, 0);
          for (int i = 0; i < ni; ++i) {
            EXPECT_GT(recs[(size_t)i].salePrices[0], 0);
            EXPECT_GT(std::string(recs[(size_t)i].unit).size(), 0u);
          }
          items += ni;
        }
      }
      // Three groups with at least one kind and one item each would give 3, so this asks for more
      // than the checks above already ensure.
      EXPECT_GE(items, 6);

      // Records format back to the very lines of the files.
      char out[512];
      for (const std::string& line : Lines(folder + "zairyou1.mst")) {
        ZaiGroupRec r;
        ExtractToMst1(line.c_str(), &r);
        // The formatter ends a line with a bare "\n" while the file has CR LF, which Lines has
        // taken off; hence the "\n" added for the comparison.
        EXPECT_EQ(std::string(FormatMst1(out, &r)), line + "\n");
      }
      for (const std::string& line : Lines(folder + "zairyou2.mst")) {
        ZaiKindRec r;
        ExtractToMst2(line.c_str(), &r);
        // A kind record does not carry its group code, so the code is taken from the first four
        // columns of the line and handed back to the formatter.
        EXPECT_EQ(std::string(FormatMst2(out, &r, crt_atoi(line.substr(0, 4).c_str()))), line + "\n");
      }
      for (int g = 0; g < ng; ++g) {
        for (const std::string& line : Lines(folder + crt_format("zai%03d-3.mst", (int)groups[(size_t)g].fileNo))) {
          ZaiItemRec r;
          ExtractToMst3(line.c_str(), &r);
          // The same holds for items: the group code is at columns 15 to 18 and the kind code at
          // 19 to 22, counted from 0, behind the 13 columns of the drawing code and two letters.
          EXPECT_EQ(std::string(FormatMst3(out, &r, crt_atoi(line.substr(15, 4).c_str()),
                                           crt_atoi(line.substr(19, 4).c_str()))),
                    line + "\n");
        }
      }
    }
  }
  // Catches what the comparisons might not, such as the box MakeRzfCode shows for a code with too
  // many digits.
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(MasterDataTest, SmallMastersOfEveryTrade) {
  for (int trade = 1; trade <= 4; ++trade) {
    SCOPED_TRACE(trade);
    char units[TANNI_MAX][TANNI_SLOT];
    // Mostly lower bounds, so units, works and remarks can be added to the data without touching
    // this test. The supply list below must have exactly four entries.
    EXPECT_GE(GetTanniMst(units, trade), 5);
    char kouji[KOUJI_MAX][KOUJI_SLOT];
    EXPECT_GE(GetKoujiMst(1, kouji, trade), 3);
    EXPECT_GE(GetKoujiMst(2, kouji, trade), 3);
    char hokyu[HOKYU_MAX][HOKYU_SLOT];
    EXPECT_EQ(GetHokyuMst(hokyu, trade), 4);
    EXPECT_STREQ(hokyu[0], "支持材");
    char remarks[BIKOU_MAX][BIKOU_SLOT];
    int numbers[BIKOU_MAX];
    EXPECT_GE(GetBikouMst(remarks, numbers, trade), 3);
    char names[KEIHI_MAX][KEIHI_NAME];
    double rates[KEIHI_MAX];
    int v[7][KEIHI_MAX];
    // The single-line classes hold one line each, and every expense line has a name: a
    // nameless line would be inserted into a sheet as a nameless row.
    EXPECT_EQ(GetKeihiMst(names, rates, v[0], v[1], v[2], v[3], v[4], v[5], v[6], '1', trade), 1);
    EXPECT_STREQ(names[0], "現場管理費");
    EXPECT_EQ(GetKeihiMst(names, rates, v[0], v[1], v[2], v[3], v[4], v[5], v[6], '4', trade), 1);
    EXPECT_STREQ(names[0], "一般管理費");
    EXPECT_DOUBLE_EQ(rates[0], 8);
    // The class is passed as a character, '1' to '5', not as a number.
    for (char key = '1'; key <= '5'; ++key) {
      const int n = GetKeihiMst(names, rates, v[0], v[1], v[2], v[3], v[4], v[5], v[6], key, trade);
      // The arrays are reused from class to class, so only the first n names belong to this
      // reading.
      for (int i = 0; i < n; ++i) EXPECT_NE(names[i][0], 0) << "trade " << trade << " class " << key << " line " << i;
    }
  }
}

}  // namespace
