// The search over the cabinet: matches by text and date, the 50-byte columns, the kind
// searched, and no files made for missing tables.
#include <gtest/gtest.h>

#include "cabinetfixture.h"
#include "cabinetsearch.h"

class Varo3CabinetSearch : public CabinetFixture {
 protected:
  std::string Path() { return std::string(GetWorkDrv().c_str()) + "temp.txt"; }
  void Build() {
    OpenYear(8);
    AddGroup("東");
    AddCustomer(0, 3, "山田設備");
    OpenCustomer(0, 3);
    AddEstimate("本社ビル改修");
    AddEstimate(std::string(60, 'K').c_str());
    // The latest goes first: slot 0 holds the long 工事名.
    cabinet::PutText(S().hik.rec[1].date, "2008/ 1/ 1");
    cabinet::PutText(S().hik.rec[0].date, "2008/ 1/ 2");
    WriteHikTable(8, 0, 3);
    OpenYear(9);
    AddGroup("北");
    AddCustomer(0, 0, "鈴木");
    OpenCustomer(0, 0);
    AddEstimate("駅前ビル");
  }
};

TEST_F(Varo3CabinetSearch, FindsByTextAndDateAcrossYears) {
  Build();
  KensakuCriteria c;
  c.mode = 3;
  c.text = "ビル";
  EXPECT_EQ(RunCabinetSearch(c, Path()), 2);
  std::vector<KensakuHit> hits = ReadKensakuFile(Path());
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].year, 8);
  EXPECT_EQ(hits[1].year, 9);
  EXPECT_EQ(hits[1].no, 1);
  EXPECT_EQ(hits[0].texts[0], "東");
  EXPECT_EQ(hits[0].texts[1], "山田設備");
  EXPECT_EQ(hits[0].texts[5], "本社ビル改修");
  // Date range of one day.
  c.mode = 5;
  c.from[0] = c.to[0] = 2008;
  c.from[1] = c.to[1] = 1;
  c.from[2] = c.to[2] = 2;
  EXPECT_EQ(RunCabinetSearch(c, Path()), 1);
  hits = ReadKensakuFile(Path());
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].texts[5], std::string(50, 'K')) << "cut to its column";
  const std::string line = Get(Path());
  EXPECT_EQ(line.size(), 16u + 7 * 50 + 1);
  EXPECT_EQ(line.substr(0, 16), "   0  8  0  3  0");
  // Invoices are another kind: nothing, and no result file left.
  c.dataKind = 2;
  EXPECT_EQ(RunCabinetSearch(c, Path()), 0);
  EXPECT_FALSE(Has(Path()));
  // Years without a group file stay without one.
  EXPECT_FALSE(Has(GrpFilePath(20)));
}

TEST(Varo3CabinetSearchLine, ColumnsCutOnACharacterBoundary) {
  KensakuHit h;
  h.texts[6] = std::string(49, 'a') + "\x93\x8c";   // a double-byte character across byte 50
  const std::string line = FormatKensakuLine(h);
  EXPECT_EQ(line.size(), 16u + 350 + 1);
  EXPECT_EQ(ParseKensakuLine(line).texts[6], std::string(49, 'a'));
}
