// A group copied within its year: new numbers and stems all the way down, the files of
// both kinds copied, the source untouched.
#include "cabinetfixture.h"
#include "cabinetgrpcopy.h"
#include "cabinettree.h"

using namespace cabinet;

// Builds a small cabinet in a year, copies one group slot to another, then reloads each table
// level and checks what came out. The fixture's S() holds only what was last loaded, so the checks
// reload a level before reading it.
class GrpCopyTest : public CabinetFixture {};

TEST_F(GrpCopyTest, CopyWithinTheYearRenumbersEveryStem) {
  OpenYear(8);
  AddGroup("東");
  AddGroup("西");
  AddCustomer(0, 3, "山田設備");
  OpenCustomer(0, 3);
  const std::string est1 = AddEstimate("一");
  const std::string est2 = AddEstimate("二", 2);
  SwitchDataKind(2);
  const std::string inv = AddEstimate("請");
  SwitchDataKind(1);

  ASSERT_EQ(CopyGrpInYear(8, 0, 8, 5), 1);
  LoadGrpTable(8);
  const GrpRecord& g = S().grp.rec[5];
  EXPECT_EQ(g.flag, 1);
  EXPECT_EQ(std::string(g.name), "東");
  // The two groups already there make the copy's number 3, though its slot is 5.
  EXPECT_EQ(g.grpNo, 3);
  EXPECT_EQ(FieldText(g.tanStem), "0503");
  LoadTanTable(8, 5);
  EXPECT_EQ(FieldText(S().tan.rec[3].hikStem), "050301");
  EXPECT_EQ(std::string(S().tan.rec[3].name), "山田設備");
  LoadHikTable("050301");
  std::vector<std::string> stems;
  for (const auto& r : S().hik.rec)
    if (r.flag) stems.push_back(FieldText(r.stem));
  ASSERT_EQ(stems.size(), 2u);
  for (const std::string& st : stems) {
    EXPECT_EQ(st.substr(0, 6), "050301");
    EXPECT_FALSE(ListEstimateFiles(DataFolder(1), st).empty()) << st;
  }
  // Pairs the first listed copy with est2, the estimate added last.
  EXPECT_EQ(ListEstimateFiles(DataFolder(1), stems[0]).size(), ListEstimateFiles(DataFolder(1), est2).size());
  SwitchDataKind(2);
  OpenCabinetAt(8, 5, 3);
  int invoices = 0;
  for (const auto& r : S().hik.rec) invoices += r.flag != 0;
  EXPECT_EQ(invoices, 1);
  // The source keeps its own.
  OpenCabinetAt(8, 0, 3);
  // Kind 2 is still selected here, so the first record is the invoice.
  EXPECT_EQ(FieldText(S().hik.rec[0].stem), inv);
  EXPECT_FALSE(ListEstimateFiles(DataFolder(1), est1).empty());
}

TEST_F(GrpCopyTest, UsedTargetOrUnusedSourceIsRefused) {
  OpenYear(8);
  AddGroup("東");
  AddGroup("西");
  // Slot 1 already holds 西.
  EXPECT_EQ(CopyGrpInYear(8, 0, 8, 1), 0);
  // Slot 7 was never filled, and the refusal must leave slot 9 empty.
  EXPECT_EQ(CopyGrpInYear(8, 7, 8, 9), 0);
  LoadGrpTable(8);
  EXPECT_EQ(S().grp.rec[9].flag, 0);
}
