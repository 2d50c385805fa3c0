// Names, numbering and the group, shelf and drawer files of the cabinet.
#include "cabinetfixture.h"
#include "cabinetfiles_int.h"

#include <filesystem>

#include "gavrin3/sheetfile.h"

using namespace cabinet;

// Pins the file names and byte layout of the cabinet's three levels, and how numbers and slots are
// given out and refused. A test opens a year, adds groups and customers through the fixture, then
// compares the shared state behind S() with the bytes on disk. The order matters: OpenYear loads
// the group table that AddGroup fills, and OpenCustomer must come before estimates are added,
// since they go into the open drawer. Tests of the number finders fill blocks in memory instead,
// so they need no 150 real estimates.
class CabinetFilesTest : public CabinetFixture {};

TEST_F(CabinetFilesTest, NamesOfYearGroupCustomerAndEstimate) {
  char b[16];
  // The two digits are the year index plus 97, modulo 100: index 6 gives 103, so "03", and index 3
  // gives "00".
  EXPECT_STREQ(MakeGrpName(b, 6, 1), "03.grp");
  EXPECT_STREQ(MakeGrpName(b, 6, 0), "03");
  EXPECT_STREQ(MakeTanName(b, 6, 7, 1), "0307.tan");
  EXPECT_STREQ(MakeHikName(b, 6, 7, 12, 1), "030712.hik");
  // The estimate number is written as two hex digits, followed by a 1: 10 becomes "0a" and 150
  // becomes "96". Group and customer stay decimal.
  EXPECT_STREQ(MakeMituStem(b, 6, 7, 12, 10), "0307120a1");
  EXPECT_STREQ(MakeMituStem(b, 6, 7, 12, 150), "03071296" "1");
  // A group number of 100 widens its part to three digits, so the stem grows from nine characters
  // to ten.
  EXPECT_STREQ(MakeMituStem(b, 6, 100, 12, 150), "0310012961");
  EXPECT_STREQ(MakeGrpName(b, 3, 0), "00");
  EXPECT_EQ(DataPathOfName("C:\\x\\0307120a1.dt1"), std::string(kMitu) + "0307120a1");
  char k[16];
  EXPECT_EQ(MakeKindByte(2, 5), 0x25);
  // Trade 7 is not accepted and leaves the high half zero; only the kind in the low half remains.
  EXPECT_EQ(MakeKindByte(7, 1), 1);
  EXPECT_STREQ(GetTankaKindName(k, 0x25), "売価2");
  EXPECT_STREQ(GetTankaKindName(k, 0x17), "");
  EXPECT_EQ(GetTradeOf(0x25), 2);
}

TEST_F(CabinetFilesTest, NewYearGetsAnEmptyGroupFileAndYearMinusOneNone) {
  EXPECT_EQ(LoadGrpTable(-1), kMissing);
  EXPECT_TRUE(plat::ListFiles(std::string(kData) + "*.grp").empty());
  OpenYear(6);
  // 6300 bytes are 100 group records of 63 bytes, the record size that the offsets in the next
  // test build on.
  EXPECT_EQ(Get(std::string(kData) + "03.grp"), std::string(6300, '\0'));
}

TEST_F(CabinetFilesTest, RecordsLandAtTheirOffsetsWithTheirFiles) {
  OpenYear(6);
  // Groups 1..6 first, so that the seventh is number 7; then customers 1..11 before 12.
  for (int i = 0; i < 7; ++i) AddGroup(i == 6 ? "設備" : "g");
  EXPECT_EQ(S().grp.rec[6].grpNo, 7);
  std::string grp = Get(std::string(kData) + "03.grp");
  // Record 6 starts at 6 * 63 = 378. Within it the used flag is at 0, the name at 1, the number at
  // 51 and the shelf stem at 53.
  EXPECT_EQ(grp[6 * 63], 1);
  EXPECT_EQ(grp.substr(6 * 63 + 1, 4), "設備");
  EXPECT_EQ((unsigned char)grp[6 * 63 + 51], 7);
  EXPECT_EQ(grp.substr(6 * 63 + 53, 5), std::string("0307\0", 5));
  // Adding the group also creates its shelf, zero-filled: 21 customers of 317 bytes make 6657.
  EXPECT_EQ(Get(std::string(kData) + "0307.tan"), std::string(6657, '\0'));

  for (int c = 0; c < 12; ++c) AddCustomer(6, c, "顧客");
  EXPECT_EQ(S().tan.rec[11].tanNo, 12);
  std::string tan = Get(std::string(kData) + "0307.tan");
  EXPECT_EQ((unsigned char)tan[11 * 317 + 305], 12);
  EXPECT_EQ(tan.substr(11 * 317 + 307, 7), std::string("030712\0", 7));
  // Saving a new customer creates a drawer on both the estimate and the invoice side, each 150
  // records of 572 bytes.
  EXPECT_EQ(Get(std::string(kMitu) + "030712.hik").size(), 85800u);
  EXPECT_EQ(Get(std::string(kSeik) + "030712.hik").size(), 85800u);

  OpenCustomer(6, 11);
  std::string stem;
  // Ten estimates are the fewest whose last number shows a hex letter in the stem.
  for (int i = 0; i < 10; ++i) stem = AddEstimate("工事");
  EXPECT_EQ(stem, "0307120a1");
  std::string hik = Get(std::string(kMitu) + "030712.hik");
  EXPECT_EQ(hik[0], 1);
  EXPECT_EQ((unsigned char)hik[560], 10);
  EXPECT_EQ(hik.substr(562, 10), std::string("0307120a1\0", 10));
  for (const char* ext : {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"})
    EXPECT_TRUE(Has(std::string(kMitu) + "0307120a1" + ext)) << ext;
  EXPECT_EQ(GetHikNo(6, 6, 11, 0), 10);
  // New estimates go in at slot 0, so slot 9 holds the oldest, number 1, while slot 0 holds number
  // 10.
  EXPECT_EQ(HikStemPathOf(6, 6, 11, 9), std::string(kMitu) + "030712011");
}

TEST_F(CabinetFilesTest, NumbersAreReusedAndBoundsRefused) {
  OpenYear(0);
  int g = AddGroup("g");
  for (int c = 0; c < 21; ++c) AddCustomer(g, c, "c");
  // The two finders report a full shelf differently, 0 here and -1 from NewTanNoOf, so a caller
  // must test for the right one.
  EXPECT_EQ(NewTanNo(), 0) << "no 22nd customer";
  EXPECT_EQ(NewTanNoOf(S().tan), -1);
  // A freed number comes back, whatever slot it was in.
  std::memset(&S().tan.rec[2], 0, sizeof(TanRecord));
  EXPECT_EQ(NewTanNo(), 3);

  auto d = std::make_unique<HikBlock>();
  std::memset(d.get(), 0, sizeof *d);
  for (int i = 0; i < kHikSlots; ++i) {
    d->rec[i].flag = 1;
    d->rec[i].mituIdx = (uint16_t)(i + 1);
  }
  EXPECT_EQ(NewHikNoOf(*d), 0) << "no 151st estimate";
  EXPECT_EQ(NewHikNoIn(*d), -1);
  EXPECT_EQ(FreeHikSlotOf(*d), -1);
  // Only the flag is cleared and the old number 41 stays in the record, which shows that the flag
  // alone decides whether a number is taken.
  d->rec[40].flag = 0;
  EXPECT_EQ(NewHikNoOf(*d), 41);
  EXPECT_EQ(FreeHikSlotOf(*d), 40);

  // A group number is free when no used record carries it and no shelf file of an
  // earlier group of that number is left (group 1's is there).
  auto gb = std::make_unique<GrpBlock>();
  std::memset(gb.get(), 0, sizeof *gb);
  gb->rec[5].grpNo = 2;  // an unused record's number
  // Number 1 is held back by its shelf file alone, as this block has no used record. Once slot 5
  // is marked used, its 2 is taken as well and the answer becomes 3.
  EXPECT_EQ(UnusedGrpNo(*gb, 0), 2);
  gb->rec[5].flag = 1;
  EXPECT_EQ(UnusedGrpNo(*gb, 0), 3);
  for (int i = 0; i < kGrpSlots; ++i) {
    gb->rec[i].flag = 1;
    gb->rec[i].grpNo = (uint16_t)(i + 1);
  }
  EXPECT_EQ(UnusedGrpNo(*gb, 0), -1);
  EXPECT_EQ(FreeGrpSlotOf(*gb), -1);
}

TEST_F(CabinetFilesTest, SingleRecordWriterWithoutItsFileSaysSoAndStops) {
  OpenYear(1);
  int g = AddGroup("g");
  AddCustomer(g, 0, "c");
  DeleteFile((std::string(kData) + "9801.tan").c_str());
  boxes_.Clear();
  S().tan.rec[0].bukake1 = 5;
  EXPECT_EQ(SaveTanRecord(1, g, 0), 0);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "エラー");
  EXPECT_FALSE(Has(std::string(kData) + "9801.tan")) << "a single-record writer creates nothing";
}

TEST_F(CabinetFilesTest, UnsoundDrawerIsRefusedWithAMessage) {
  Put(std::string(kMitu) + "bad.hik", std::string(100, 'x'));
  auto b = std::make_unique<HikBlock>();
  EXPECT_EQ(ReadHikFile("bad", b.get()), kRefused);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_NE(boxes_.boxes()[0].text.find("bad.hik"), std::string::npos);

  // A customer's drawer that was refused is never written back over.
  OpenYear(2);
  int g = AddGroup("g");
  AddCustomer(g, 0, "c");
  std::string bad(85800, '\0');
  // The size is right this time, so the refusal comes from the first record's flag value of 9.
  bad[0] = 9;
  Put(std::string(kMitu) + "990101.hik", bad);
  OpenCustomer(g, 0);
  EXPECT_EQ(S().hikRead, kRefused);
  // Three ways of writing are tried, the whole table, a move and a single record; each must report
  // failure and leave the bytes alone.
  EXPECT_EQ(WriteHikTable(2, g, 0), 0);
  EXPECT_EQ(MoveHikInDrawer("990101", 1, 0), 0);
  EXPECT_TRUE(SaveHikRecord(0, 0, S().hik.rec[0]).empty());
  EXPECT_EQ(Get(std::string(kMitu) + "990101.hik"), bad);
}

TEST_F(CabinetFilesTest, NewEstimateGoesOnTopUntilTheDrawerIsFull) {
  OpenYear(2);
  int g = AddGroup("g");
  AddCustomer(g, 0, "c");
  OpenCustomer(g, 0);
  HikRecord r{};
  PutText(r.kouji, "first");
  EXPECT_EQ(CreateHikRecordOnTop(nullptr, r, 1), "990101011");
  PutText(r.kouji, "second");
  EXPECT_EQ(CreateHikRecordOnTop(nullptr, r, 2), "990101021");
  auto d = ReadDrawer("990101", 1);
  EXPECT_EQ(FieldText(d->rec[0].kouji), "second");
  // The last argument of the creation ends up as the record's flag.
  EXPECT_EQ(d->rec[0].flag, 2);
  EXPECT_EQ(FieldText(d->rec[1].kouji), "first");
  FillDrawer(150);
  EXPECT_EQ(CreateHikRecordOnTop(nullptr, r, 1), "");
  // A failed creation leaves the drawer as it was.
  FillDrawer(3);
  // A folder with the name of the next estimate's .dt1 file (three records, so number 4) makes
  // that file impossible to write, and the creation fails partway.
  std::filesystem::create_directories(Host(std::string(kMitu) + "990101041.dt1"));
  EXPECT_EQ(CreateHikRecordOnTop(nullptr, r, 1), "");
  d = ReadDrawer("990101", 1);
  EXPECT_EQ(d->rec[0].mituIdx, 3);
  EXPECT_EQ(d->rec[3].flag, 0);
  EXPECT_FALSE(Has(std::string(kMitu) + "990101041.atr")) << "no half-made estimate stays";
}

TEST_F(CabinetFilesTest, MoveWithinTheDrawerKeepsNumbersAndStems) {
  OpenYear(2);
  int g = AddGroup("g");
  AddCustomer(g, 0, "c");
  OpenCustomer(g, 0);
  for (const char* k : {"a", "b", "c", "d"}) AddEstimate(k);  // slots: d c b a
  std::string stem = FieldText(S().tan.rec[0].hikStem);
  // The invoice side of the same customer is its own drawer.
  SwitchDataKind(2);
  EXPECT_EQ(AnyHikRecord(S().hik), 0);
  SwitchDataKind(1);
  EXPECT_EQ(FieldText(S().hik.rec[0].kouji), "d");
  // The target slot comes before the source slot: "d" goes from 0 to 3 and the others move up by
  // one.
  ASSERT_EQ(MoveHikInDrawer(stem.c_str(), 3, 0), 1);  // c b a d
  auto d = ReadDrawer(stem, 1);
  EXPECT_EQ(FieldText(d->rec[0].kouji), "c");
  EXPECT_EQ(FieldText(d->rec[3].kouji), "d");
  EXPECT_EQ(d->rec[3].mituIdx, 4);
  // The stem still carries number 4 although the record now sits in slot 3, so a move needs no
  // renaming of the estimate's files.
  EXPECT_EQ(FieldText(d->rec[3].stem), "990101041");
}
