// Prefecture files read as the address dialogs read them, and the look-ups over them.
#include <gtest/gtest.h>

#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "postal/postal.h"

namespace {

using postal::YuubinEntry;

TEST(PostalFile, FieldsMakeEntries) {
  plat::test::TempSuite suite;
  std::string longLine;
  for (int i = 0; i < 80; ++i) longLine += "1000001,ﾁﾖﾀﾞｸ,ﾁﾖﾀﾞ,千代田区,千代田,";  // 40 bytes an entry
  suite.Write("C:\\ULDRA\\MAIL\\東京都.csv",
              "1000001,ﾄｳｷｮｳﾄ,ﾁﾖﾀﾞｸ,千代田区,千代田\r\n"
              "600000,,x,,札幌市中央区,以下に掲載がない場合\r\n"  // runs of commas are one separator
              "1000005,a,b,千代田区,丸の内,1000006,c,d,千代田区,有楽町\r\n"
              "1000011,e,f,千代田区\r\n"
              "表,ソ\r\n" +
                  longLine + "\r\n");
  std::vector<YuubinEntry> e = postal::LoadPrefecture(postal::PrefectureFile("C:\\ULDRA\\", "東京都"));
  ASSERT_GE(e.size(), 6u);
  EXPECT_EQ(e[0].code, "1000001");
  EXPECT_EQ(e[0].city, "千代田区");
  EXPECT_EQ(e[0].town, "千代田");
  EXPECT_EQ(e[1].col3, "札幌市中央区");  // the skipped empty field shifts the rest by one
  EXPECT_EQ(e[1].city, "以下に掲載がない場合");
  EXPECT_EQ(e[3].town, "有楽町");
  EXPECT_EQ(e[4].city, "千代田区");
  EXPECT_EQ(e[4].town, "");  // a short group: missing fields are empty
  EXPECT_EQ(e[5].code, "表");  // 0x5C trail bytes are no commas
  EXPECT_EQ(e[5].col2, "ソ");
  // A 3,200-byte line is read as lines of at most 999 bytes: no entry crosses a cut
  // into garbage beyond its five fields.
  size_t fromLong = e.size() - 6;
  EXPECT_GE(fromLong, 78u);
  for (size_t i = 6; i < e.size(); ++i) EXPECT_LE(e[i].town.size(), 40u);
  EXPECT_TRUE(postal::LoadPrefecture("C:\\ULDRA\\MAIL\\none.csv").empty());
}

TEST(PostalLookup, ListsSearchesAndCodes) {
  const std::vector<YuubinEntry> e = {
      {"1000001", "", "", "千代田区", "千代田"},
      {"1000005", "", "", "千代田区", "丸の内"},
      {"1040061", "", "", "中央区", "銀座"},
      {"1000000", "", "", "千代田区", postal::kGeneralTown},
      {"1000005", "", "", "千代田区", "丸の内"},
      {"600000", "", "", "中央区", "丸の内"},
  };
  EXPECT_EQ(postal::Cities(e), (std::vector<std::string>{"千代田区", "中央区"}));
  EXPECT_EQ(postal::TownsOf(e, "千代田区"), (std::vector<std::string>{"千代田", "丸の内", postal::kGeneralTown, "丸の内"}));
  EXPECT_EQ(postal::CodeOf(e, "千代田区", "千代田"), "100-0001");
  EXPECT_EQ(postal::CodeOf(e, "中央区", "丸の内"), "060-0000");
  EXPECT_EQ(postal::CodeOf(e, "千代田区", postal::kGeneralTown), "100-0000");
  EXPECT_EQ(postal::CodeOf(e, "千代田区", ""), "");
  EXPECT_EQ(postal::FindCityPrefixOf(e, "中央区銀座4丁目"), 2);
  EXPECT_EQ(postal::FindCityStartingWith(e, "中"), 2);
  EXPECT_EQ(postal::FindCityStartingWith(e, "港"), -1);
  EXPECT_EQ(postal::FindTownPrefixOf(e, "丸の内1丁目"), 1);
  EXPECT_EQ(postal::FindTownStartingWith(e, "中央区", "丸"), 5);
  EXPECT_EQ(postal::FindTownStartingWith(e, "", "丸"), 1);
  const auto& pref = postal::PrefectureNames();
  ASSERT_EQ(pref.size(), 47u);
  EXPECT_EQ(pref[12], "東京都");
  EXPECT_EQ(postal::FirstNamePrefixOf(pref, "東京都千代田区"), 12);
  EXPECT_EQ(postal::FirstNamePrefixOf(pref, ""), -1);
  EXPECT_EQ(postal::FirstNameStartingWith(postal::Cities(e), "千代"), 0);
}

TEST(PostalLookup, ShippedSampleReads) {
  plat::test::TempSuite suite;
  plat::SetDrive('S', std::string(ULDRA_SOURCE_DIR) + "/data/install");
  auto e = postal::LoadPrefecture(postal::PrefectureFile("S:\\", "東京都"));
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(postal::CodeOf(e, "千代田区", "千代田"), "100-0001");
  EXPECT_EQ(postal::CodeOf(e, "千代田区", postal::kGeneralTown), "100-0000");
}

}  // namespace
