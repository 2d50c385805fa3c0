// Deleting, moving and copying groups, customers and estimates with their files.
#include <filesystem>

#include "cabinetfixture.h"
#include "cabinettree.h"
#include "gavrin3/sheetfile.h"
#include "tirnel3/settings_calc.h"

using namespace cabinet;

// Names on disk are built from numbers: 010102021 is year 01, group 01, customer 02, estimate 02
// and a closing 1. Numbers are not slots: a slot is a zero-based place in a table, while a number
// stays with its record when the slot changes. The argument order differs between the calls used
// here: MoveTanRecord and CopyTanRecord name the source first and the target second, while
// CopyGrpYear and MoveHikRecord name the target first.
class CabinetTreeTest : public CabinetFixture {
 protected:
  // Folders are left out, so the folder that Block puts in place of a file does not disturb a
  // comparison of the listings before and after a call.
  std::vector<std::string> Files(const char* folder) {
    std::vector<std::string> out;
    for (const plat::FileInfo& f : plat::ListFiles(std::string(folder) + "*"))
      if (!f.isDir && !IsFormerMarksList(f.name)) out.push_back(f.name);
    return out;
  }
  // A folder where a target file would go: copying onto it fails, even as root.
  void Block(const std::string& path) { std::filesystem::create_directories(Host(path)); }
  // Matches on the start of the name alone, so a group's stem such as 0301 also counts the drawers
  // and estimate files of its customers. A name shorter than the prefix simply does not match.
  int Count(const char* folder, const std::string& prefix) {
    int n = 0;
    for (const std::string& f : Files(folder)) n += f.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
};

TEST_F(CabinetTreeTest, DeletingTheFirstGroupMovesTheOthersUp) {
  OpenYear(6);
  int a = AddGroup("一");
  AddGroup("二");
  AddGroup("三");
  AddCustomer(a, 4, "c");
  OpenCustomer(a, 4);
  AddEstimate("e", 2, true);
  ASSERT_EQ(DeleteGrpRecord(6, 0), 1);
  auto grp = std::make_unique<GrpBlock>();
  ASSERT_EQ(ReadGrpBlock((std::string(kData) + "03.grp").c_str(), grp.get()), kRead);
  // The records moved up one slot but kept their numbers and file stems: slot 0 now holds group
  // number 2 with 0302. Renaming the files to suit the slot is not part of a delete.
  EXPECT_EQ(FieldText(grp->rec[0].name), "二");
  EXPECT_EQ(grp->rec[0].grpNo, 2);
  EXPECT_EQ(FieldText(grp->rec[0].tanStem), "0302");
  EXPECT_EQ(FieldText(grp->rec[1].name), "三");
  EXPECT_EQ(grp->rec[2].flag, 0);
  EXPECT_FALSE(Has(std::string(kData) + "0301.tan"));
  EXPECT_TRUE(Has(std::string(kData) + "0302.tan"));
  EXPECT_EQ(Count(kMitu, "0301"), 0);
  EXPECT_EQ(Count(kSeik, "0301"), 0);
}

// Group 10 customer 1 has the stem 971001 (97, 10, 01) and group 100 customer 12 has 9710012 (97,
// 100, 12), so the first is a prefix of the second. A delete that took every file beginning with
// 971001 would take the neighbour's files too.
TEST_F(CabinetTreeTest, DeletedCustomerLeavesItsGroup100NeighbourWhole) {
  OpenYear(0);
  for (int i = 0; i < 100; ++i) AddGroup("g");
  AddCustomer(9, 0, "group 10 customer 1");
  for (int c = 0; c < 12; ++c) AddCustomer(99, c, "group 100");
  OpenCustomer(99, 11);
  std::string far = AddEstimate("far", 2, true);
  EXPECT_EQ(far, "9710012011");
  auto d = ReadDrawer("9710012", 1);
  EXPECT_EQ(std::string(d->rec[0].stem, 10), "9710012011") << "ten bytes, no terminator";
  OpenCustomer(9, 0);
  std::string near = AddEstimate("near", 1, true);
  EXPECT_EQ(near, "971001011");
  const size_t before = Files(kMitu).size();

  ASSERT_EQ(DeleteTanRecord(0, 9, 0), 1);
  // The drawer and the estimate's six sheet files, one drawing and two documents.
  EXPECT_EQ(Files(kMitu).size(), before - 10);
  EXPECT_EQ(Count(kMitu, near), 0);
  EXPECT_FALSE(Has(std::string(kMitu) + "971001.hik"));
  EXPECT_FALSE(Has(std::string(kSeik) + "971001.hik"));
  EXPECT_TRUE(Has(std::string(kMitu) + "9710012.hik"));
  EXPECT_TRUE(Has(std::string(kMitu) + far + "-2.rzf"));
  EXPECT_TRUE(Has(std::string(kMitu) + far + ".DOC"));
  // Read from the shared state without loading the table again, so the delete has to leave the
  // loaded customer table up to date as well as the file.
  EXPECT_EQ(S().tan.rec[0].flag, 0);
  // The freed number comes back with its drawer stem.
  AddCustomer(9, 3, "again");
  // The customer sits in slot 3 yet gets number 01, because the delete left group 10 without
  // customers.
  EXPECT_EQ(FieldText(S().tan.rec[3].hikStem), "971001");
}

TEST_F(CabinetTreeTest, YearCopyAppendsGroupsAndCustomersWithEmptyDrawers) {
  OpenYear(1);  // source 98
  int a = AddGroup("甲");
  AddCustomer(a, 2, "x");
  AddCustomer(a, 5, "y");
  OpenCustomer(a, 2);
  AddEstimate("e");
  OpenYear(2);  // target 99 already has a group
  AddGroup("既存");
  // The target year comes first: 2 (99) receives the groups of 1 (98).
  ASSERT_EQ(CopyGrpYear(2, 1), 1);
  LoadGrpTable(2);
  EXPECT_EQ(FieldText(S().grp.rec[0].name), "既存");
  EXPECT_EQ(FieldText(S().grp.rec[1].name), "甲");
  EXPECT_EQ(S().grp.rec[1].grpNo, 2);
  LoadTanTable(2, 1);
  // Customers keep their slots, 2 and 5, while their stems are built anew from the target: year
  // 99, group 02 because 既存 holds 01, then customers 01 and 02.
  EXPECT_EQ(FieldText(S().tan.rec[2].name), "x");
  EXPECT_EQ(S().tan.rec[2].tanNo, 1);
  EXPECT_EQ(FieldText(S().tan.rec[5].hikStem), "990202");
  auto d = ReadDrawer("990201", 1);
  // The source customer has an estimate, so an empty drawer here shows that the year copy takes
  // the customers without their estimates.
  EXPECT_EQ(AnyHikRecord(*d), 0);
  EXPECT_TRUE(Has(std::string(kSeik) + "990202.hik"));
}

TEST_F(CabinetTreeTest, CustomerMovedAcrossYearsTakesNewStemsAndLeavesNothingBehind) {
  OpenYear(3);  // 00
  int g = AddGroup("src");
  AddCustomer(g, 0, "mover");
  OpenCustomer(g, 0);
  std::string one = AddEstimate("one", 2, true);
  Put(std::string(kMitu) + one + "-5.tcf", "a drawing of the other kind");
  AddEstimate("two");
  // The kind is switched before the customer is opened again, so that the next estimate lands in
  // the invoice drawer under kSeik. It is set back to 1 before the move, which must still carry
  // both kinds.
  S().dataKind = 2;
  OpenCustomer(g, 0);
  AddEstimate("invoice", 1);
  S().dataKind = 1;
  OpenYear(4);  // 01
  int t = AddGroup("dst");
  AddCustomer(t, 0, "already");

  ASSERT_EQ(MoveTanRecord(3, g, 0, 4, t, 7), 1);
  EXPECT_EQ(FieldText(S().tan.rec[7].name), "mover");
  // Slot 7 was asked for, but the number is 02 since "already" holds 01 in that group.
  EXPECT_EQ(FieldText(S().tan.rec[7].hikStem), "010102");
  auto d = ReadDrawer("010102", 1);
  // The drawer keeps its order, newest first, but the numbers are given out from the top down:
  // "two" in slot 0 becomes 01 and "one" becomes 02, the reverse of the order they were added in.
  EXPECT_EQ(FieldText(d->rec[0].kouji), "two");
  EXPECT_EQ(FieldText(d->rec[0].stem), "010102011");
  EXPECT_EQ(FieldText(d->rec[1].kouji), "one");
  EXPECT_EQ(FieldText(d->rec[1].stem), "010102021");
  EXPECT_TRUE(Has(std::string(kMitu) + "010102021-2.rzf"));
  EXPECT_TRUE(Has(std::string(kMitu) + "010102021.WVZ"));
  EXPECT_TRUE(Has(std::string(kMitu) + "010102021-5.tcf")) << "a move takes every file of the estimate";
  EXPECT_TRUE(Has(std::string(kMitu) + "010102011.dt1"));
  auto inv = ReadDrawer("010102", 2);
  EXPECT_EQ(FieldText(inv->rec[0].stem), "010102011");
  EXPECT_TRUE(Has(std::string(kSeik) + "010102011-1.rzf"));
  EXPECT_EQ(Count(kMitu, "0001"), 0);
  EXPECT_EQ(Count(kSeik, "0001"), 0);
  TanRecord old;
  // The source table is read from disk because the shared state now holds the target group's
  // customers.
  ASSERT_EQ(ReadTanSlot((std::string(kData) + "0001.tan").c_str(), 0, &old), kRead);
  EXPECT_EQ(old.flag, 0);
}

TEST_F(CabinetTreeTest, FailedCustomerMoveOrCopyLeavesTheSourceWhole) {
  OpenYear(3);
  int g = AddGroup("src");
  AddCustomer(g, 0, "c");
  OpenCustomer(g, 0);
  AddEstimate("one", 1, true);
  AddEstimate("two", 1);
  int t = AddGroup("dst");
  const std::vector<std::string> before = Files(kMitu);

  // A target file that cannot be written: the second estimate's sheet file ("two" is
  // copied first as number 1, "one" second as number 2).
  Block(std::string(kMitu) + "000201021.dt1");
  EXPECT_EQ(MoveTanRecord(3, g, 0, 3, t, 0), 0);
  ASSERT_FALSE(boxes_.boxes().empty());
  EXPECT_EQ(boxes_.boxes().back().caption, "システムエラー(ATR)");
  EXPECT_EQ(Files(kMitu), before) << "nothing copied stays, nothing of the source went";
  LoadTanTable(3, t);
  EXPECT_EQ(S().tan.rec[0].flag, 0) << "no customer in the target";
  TanRecord src;
  ASSERT_EQ(ReadTanSlot((std::string(kData) + "0001.tan").c_str(), 0, &src), kRead);
  EXPECT_EQ(src.flag, 1);

  // The copy keeps the estimates copied before the failure, and reports it.
  boxes_.Clear();
  // Unlike the move, a failed copy has no source to protect, so the customer and the first
  // estimate remain in slot 0 under 000201.
  EXPECT_EQ(CopyTanRecord(3, g, 0, 3, t, 0), 0);
  auto d = ReadDrawer("000201", 1);
  EXPECT_EQ(FieldText(d->rec[0].kouji), "two");
  EXPECT_EQ(d->rec[1].flag, 0) << "the failed estimate is not in the new drawer";
  EXPECT_FALSE(Has(std::string(kMitu) + "000201021.atr")) << "its copies were removed";
  EXPECT_EQ(Files(kMitu).size(), before.size() + 8u);  // the drawer, six sheet files and a drawing
  std::filesystem::remove(Host(std::string(kMitu) + "000201021.dt1"));

  // Files under the stem of the next number (a failed delete left them) stay as they are:
  // the moved customer takes the next stem no file uses.
  Put(std::string(kMitu) + "000202.hik", "left behind");
  Put(std::string(kSeik) + "000202ff1.atr", "left behind");
  boxes_.Clear();
  // Slot 1 is used because the partial copy occupies slot 0 with number 01. The next number, 02,
  // has files lying under its stem, so the customer gets 03.
  EXPECT_EQ(MoveTanRecord(3, g, 0, 3, t, 1), 1);
  LoadTanTable(3, t);
  EXPECT_EQ(S().tan.rec[1].flag, 1);
  EXPECT_EQ(FieldText(S().tan.rec[1].hikStem), "000203");
  EXPECT_EQ(FieldText(ReadDrawer("000203", 1)->rec[0].kouji), "two");
  EXPECT_EQ(Get(std::string(kMitu) + "000202.hik"), "left behind");
  EXPECT_EQ(Get(std::string(kSeik) + "000202ff1.atr"), "left behind");
}

TEST_F(CabinetTreeTest, EstimateMovedWithinAFullDrawerGoesToTheTop) {
  OpenYear(5);
  int g = AddGroup("g");
  AddCustomer(g, 0, "c");
  OpenCustomer(g, 0);
  FillDrawer(150);
  // FillDrawer leaves number 150 - i in slot i. Taking slot 70 to the top pushes slots 0 to 69
  // down by one, so slot 70 receives 81 from slot 69, and slots 71 onwards stay put. Source and
  // target are the same drawer, so no free slot is needed.
  ASSERT_EQ(MoveHikRecord(5, g, 0, 5, g, 0, 70), 1);
  auto d = ReadDrawer("020101", 1);
  EXPECT_EQ(d->rec[0].mituIdx, 80) << "slot 70 held number 80";
  EXPECT_EQ(d->rec[1].mituIdx, 150);
  EXPECT_EQ(d->rec[70].mituIdx, 81);
  EXPECT_EQ(d->rec[71].mituIdx, 79);
  EXPECT_EQ(d->rec[149].mituIdx, 1);
  // Into another customer's full drawer: refused.
  AddCustomer(g, 1, "d");
  // The target is named first: it is customer 0, whose drawer still holds 150 records.
  EXPECT_EQ(MoveHikRecord(5, g, 0, 5, g, 1, 0), 0);
  EXPECT_EQ(boxes_.boxes().back().text, "移動できません。");
}

TEST_F(CabinetTreeTest, EstimateMovedToAnotherCustomerTakesANewStemAndGoesFirst) {
  OpenYear(5);
  int g = AddGroup("g");
  AddCustomer(g, 0, "from");
  AddCustomer(g, 1, "to", 1);
  OpenCustomer(g, 1);
  AddEstimate("there");
  OpenCustomer(g, 0);
  AddEstimate("a");
  std::string moved = AddEstimate("b", 3, true);
  // A file a failed delete left under the stem of the next number stays and is not
  // inherited: the estimate takes the next stem no file uses.
  Put(std::string(kMitu) + "020102021-9.rzf", "left behind");
  std::string movedSheet, arrived;
  // The sheet is read before the move, since the move removes the file under the old stem.
  ASSERT_TRUE(plat::ReadWholeFile(std::string(kMitu) + moved + ".dt1", movedSheet));

  OpenCustomer(g, 0);
  // Target customer 1 comes first, then source customer 0 and slot 0, which holds "b" as the
  // latest added. "there" has number 01 and 02 is occupied by the leftover file, which gives
  // 020102031.
  ASSERT_EQ(MoveHikRecord(5, g, 1, 5, g, 0, 0), 1);
  EXPECT_EQ(Get(std::string(kMitu) + "020102021-9.rzf"), "left behind");
  EXPECT_FALSE(Has(std::string(kMitu) + "020102021.dt1"));
  ASSERT_TRUE(plat::ReadWholeFile(std::string(kMitu) + "020102031.dt1", arrived));
  EXPECT_EQ(arrived, movedSheet);
  auto to = ReadDrawer("020102", 1);
  EXPECT_EQ(FieldText(to->rec[0].kouji), "b");
  EXPECT_EQ(FieldText(to->rec[0].stem), "020102031");
  EXPECT_EQ(FieldText(to->rec[0].cust.name), "to") << "the reflecting customer's name";
  EXPECT_EQ(FieldText(to->rec[1].kouji), "there");
  EXPECT_TRUE(Has(std::string(kMitu) + "020102031-3.rzf"));
  EXPECT_TRUE(Has(std::string(kMitu) + "020102031.DOC"));
  EXPECT_EQ(Count(kMitu, moved), 0);
  auto from = ReadDrawer("020101", 1);
  EXPECT_EQ(FieldText(from->rec[0].kouji), "a");
  EXPECT_EQ(from->rec[1].flag, 0);
}

TEST_F(CabinetTreeTest, CopyRenumberedAt9999KeepsTheNumber) {
  Put(kIni, std::string(kNamesSystem) + "[見積No]\r\n見積1=A-\r\n見積2=9999\r\n");
  OpenYear(5);
  int g = AddGroup("g");
  AddCustomer(g, 0, "c");
  OpenCustomer(g, 0);
  AddEstimate("src", 1, true);
  S().screenKind = 1;
  ASSERT_EQ(CopyHikRecord(5, g, 0, 5, g, 0, 0, 1), 1);
  auto d = ReadDrawer("020101", 1);
  // The number text is the prefix 見積1 followed by the counter 見積2. At 9999 the counter stays where
  // it is, so copies made from then on share the same text; the file stem still advances to 02 and
  // keeps them apart.
  EXPECT_EQ(FieldText(d->rec[0].mituNo), "A-9999");
  EXPECT_EQ(FieldText(d->rec[0].stem), "020101021");
  EXPECT_EQ(FieldText(d->rec[1].mituNo), "M-src");
  char buf[32];
  EXPECT_STREQ(GetMituNoIni(buf, 1, 2), "9999");
  EXPECT_TRUE(Has(std::string(kMitu) + "020101021-1.rzf"));
  EXPECT_TRUE(Has(std::string(kMitu) + "020101021.WVZ"));
  // Below 9999 the number advances; a full drawer refuses.
  SetMituNoIni("41", 1, 2);
  ASSERT_EQ(CopyHikRecord(5, g, 0, 5, g, 0, 0, 1), 1);
  d = ReadDrawer("020101", 1);
  EXPECT_EQ(FieldText(d->rec[0].mituNo), "A-42");
  OpenCustomer(g, 0);
  FillDrawer(150);
  EXPECT_EQ(CopyHikRecord(5, g, 0, 5, g, 0, 0, 1), 0);
  EXPECT_EQ(boxes_.boxes().back().text, "これ以上複写できません。");
}

TEST_F(CabinetTreeTest, InvoiceMadeAnEstimateAndTheOtherKindsBounds) {
  Put(kIni, std::string(kNamesSystem) + "[見積No]\r\n見積1=E\r\n見積2=7\r\n請求1=I\r\n請求2=3\r\n");
  OpenYear(5);
  int g = AddGroup("g");
  AddCustomer(g, 0, "c");
  S().dataKind = 2;
  OpenCustomer(g, 0);
  std::string inv = AddEstimate("inv", 1);
  SheetAtr atr{};
  // A text is put into the source's attributes so that the empty text read back from the estimate
  // shows that the copy cleared it.
  std::strcpy(atr.estimateTexts[3], "備考");
  ASSERT_EQ(WriteSheetAtr(nullptr, (std::string(kSeik) + inv).c_str(), &atr), 1);
  S().hik.rec[0].printed = 1;
  S().hik.rec[0].payYear = 2024;
  S().screenKind = 4;
  ASSERT_EQ(CopyHikToOtherKind(nullptr, 1, 5, g, 0, 0), 1);
  auto d = ReadDrawer("020101", 1);
  // The estimate counter goes from 7 to 8 with prefix E. The stem ends in 011 because the estimate
  // drawer was empty.
  EXPECT_EQ(FieldText(d->rec[0].mituNo), "E8") << "estimates' counter, invoices' advance flag";
  EXPECT_EQ(FieldText(d->rec[0].stem), "020101011");
  EXPECT_EQ(d->rec[0].printed, 0);
  EXPECT_EQ(d->rec[0].payYear, 0);
  EXPECT_TRUE(Has(std::string(kMitu) + "020101011-1.rzf"));
  SheetAtr back{};
  ASSERT_EQ(ReadSheetAtr(nullptr, (std::string(kMitu) + "020101011").c_str(), &back), 1);
  EXPECT_EQ(back.estimateTexts[3][0], 0);
  char buf[32];
  EXPECT_STREQ(GetMituNoIni(buf, 1, 2), "8");

  // 149 records in the other kind: the copy goes first and keeps them all; 150 refuse.
  S().dataKind = 1;
  OpenCustomer(g, 0);
  FillDrawer(149);
  S().dataKind = 2;
  OpenCustomer(g, 0);
  S().copyOption2 = 1;
  ASSERT_EQ(CopyHikToOtherKind(nullptr, 1, 5, g, 0, 0), 1);
  d = ReadDrawer("020101", 1);
  EXPECT_EQ(FieldText(d->rec[0].mituNo), "M-inv") << "copy option 2 keeps the text";
  EXPECT_EQ(d->rec[0].mituIdx, 150);
  EXPECT_EQ(d->rec[149].mituIdx, 1);
  // The copy just made was record 150, so the same call now finds no room.
  EXPECT_EQ(CopyHikToOtherKind(nullptr, 1, 5, g, 0, 0), 0);
  EXPECT_EQ(boxes_.boxes().back().text, "これ以上作成できません。");
  EXPECT_EQ(boxes_.boxes().back().caption, "確認");
}

TEST_F(CabinetTreeTest, NewestOnTopOfAFullDrawerBringsTheLastRecordUp) {
  OpenYear(5);
  int g = AddGroup("g");
  AddCustomer(g, 0, "c");
  OpenCustomer(g, 0);
  FillDrawer(150);
  TanRecord c = S().tan.rec[0];
  // The record is chosen by its place, the last slot, and not by the highest number: number 1
  // moves from slot 149 to slot 0, and the other 149 records shift down by one.
  EXPECT_EQ(PutNewestOnTop(DrawerPath("020101", 1).c_str(), c), -1);
  auto d = ReadDrawer("020101", 1);
  EXPECT_EQ(d->rec[0].mituIdx, 1);
  EXPECT_EQ(d->rec[1].mituIdx, 150);
  EXPECT_EQ(d->rec[149].mituIdx, 2);
  EXPECT_EQ(FieldText(d->rec[0].cust.name), "") << "the customer does not reflect";
}

TEST_F(CabinetTreeTest, EstimateDeletedWithExactlyItsFiles) {
  OpenYear(5);
  int g = AddGroup("g");
  AddCustomer(g, 0, "c");
  OpenCustomer(g, 0);
  std::string a = AddEstimate("a", 2, true);
  std::string b = AddEstimate("b", 1, true);
  // This name begins with the estimate's stem, but an "x" follows where the estimate's own files
  // have "." or "-". The counts below therefore ask for those two forms separately.
  Put(std::string(kMitu) + a + "x.dt1", "not its file");
  // The last argument is a slot: "b" was added later and lies on top, so "a" is in slot 1.
  ASSERT_EQ(DeleteHikRecord(5, g, 0, 1), 1);
  EXPECT_EQ(Count(kMitu, a + "."), 0);
  EXPECT_EQ(Count(kMitu, a + "-"), 0);
  EXPECT_TRUE(Has(std::string(kMitu) + a + "x.dt1"));
  EXPECT_TRUE(Has(std::string(kMitu) + b + "-1.rzf"));
  auto d = ReadDrawer("020101", 1);
  EXPECT_EQ(FieldText(d->rec[0].kouji), "b");
  EXPECT_EQ(d->rec[1].flag, 0);
  // Here the last argument is the kind, as in ReadDrawer. Slot 1 has just been emptied, and the
  // answer is still 1 because of "b".
  EXPECT_EQ(HasHikRecords(5, g, 0, 1), 1);
  EXPECT_EQ(ClearHikDrawer(5, g, 0, 1), 1);
  EXPECT_EQ(HasHikRecords(5, g, 0, 1), 0);
  // Clearing a drawer also removes the files of the estimates in it, not just their records.
  EXPECT_EQ(Count(kMitu, b), 0);
}
