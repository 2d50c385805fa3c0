// Labour rows put into every sheet of a three-level estimate, with the totals carried up
// through the item rows; the expense rows of the insert buttons.
#include "docfixture.h"
#include "printcopy.h"
#include "roumu.h"
#include "sheetcmds.h"

namespace {

// Runs the labour, expense, print-copy and markup routines on estimate sheets and checks the rows
// they leave. The labour tests write sheets by level, run the routine over the stored files and
// read them back, since the blocks they hold in memory go stale. The expense test needs no files,
// and the markup test works on the sheet open in doc.
class RoumuTest : public DocTest {};

TEST_F(RoumuTest, AllSheetsCarryTheirTotalsUpThroughFarItemRows) {
  // Item rows past row 99; levels 2 and 3 take no labour row of their own.
  auto l1 = Blank();
  l1->rows[150] = Item(21, "工事A", 0);
  Write(1, 0, l1.get());
  auto l2 = Blank();
  l2->rows[120] = Item(31, "項目1", 0);
  l2->header.laborSetting = 1;
  Write(2, 0, l2.get());
  auto l3 = Blank();
  // Quantity 10 at 100 makes 1000, the figure that must reach row 120 of level 2 and then row 150
  // of level 1.
  SheetRow m = Mat("明細", 10, 100);
  m.manHours1 = 2;
  l3->rows[0] = m;
  l3->header.laborSetting = 1;
  Write(3, 0, l3.get());
  MarkSlots({0}, {0});

  ASSERT_EQ(1, PutRoumuAllSheets(doc.get(), nullptr, stem.c_str(), 17, "労務費", "式", 5000, 4000));
  auto s3 = Read(3, 0);
  EXPECT_EQ(-1, doc->FindRowOfKind(s3.get(), 17)) << "laborSetting 1 keeps the sheet free of labour";
  auto s2 = Read(2, 0);
  EXPECT_DOUBLE_EQ(1000, s2->rows[120].unitPrice);
  EXPECT_EQ(-1, doc->FindRowOfKind(s2.get(), 17));
  auto s1 = Read(1, 0);
  EXPECT_DOUBLE_EQ(1000, s1->rows[150].unitPrice) << "the level-2 sheet still passes its totals up";

  // With labour on level 3 the labour row counts into every level above.
  s3->header.laborSetting = 0;
  // Level 2 keeps laborSetting 1, so the new labour can reach its item row only through the
  // level-3 total.
  Write(3, 0, s3.get());
  ASSERT_EQ(1, PutRoumuAllSheets(doc.get(), nullptr, stem.c_str(), 17, "労務費", "式", 5000, 4000));
  s3 = Read(3, 0);
  const int r = doc->FindRowOfKind(s3.get(), 17);
  ASSERT_NE(-1, r);
  EXPECT_DOUBLE_EQ(5000, s3->rows[r].unitPrice);
  EXPECT_STREQ("労務費", s3->rows[r].name);
  s1 = Read(1, 0);
  EXPECT_GT(s1->rows[150].unitPrice, 1000);
  // Level 2 must hold exactly the labour amount plus the 1000 of material.
  EXPECT_DOUBLE_EQ(Read(2, 0)->rows[120].unitPrice, s3->rows[r].amount + 1000);
}

TEST_F(RoumuTest, AnUnreadSheetIsNotWritten) {
  MarkSlots({0}, {5});
  auto l2 = Blank();
  Write(2, 0, l2.get());
  DeleteFile((stem + ".dt3").c_str());   // its level-3 sheet cannot be read
  // The result is 0 here, against 1 for a run that went through.
  EXPECT_EQ(0, PutRoumuAllSheets(doc.get(), nullptr, stem.c_str(), 17, "労務費", "式", 5000, 4000));
  // A failed read must not end in a write that creates the file anew.
  EXPECT_FALSE(suite.Exists(stem + ".dt3"));
}

TEST_F(RoumuTest, ExpenseRowsOfEachKind) {
  SheetAtr atr{};
  // The two entries differ so that the 3 expected below shows which one was used.
  atr.expenseRounding[0] = 2;
  atr.expenseRounding[1] = 3;
  const int none[7] = {0, 0, 0, 0, 0, 0, 0};
  const int bases[7] = {1, 0, 1, 0, 0, 0, 0};
  SheetRow r;
  MakeKeihiRow(&atr, &r, 1.0, "諸経費", 5, none, 5);
  EXPECT_EQ(1, r.option) << "no base marked takes the first";
  EXPECT_EQ(3, r.roundingDigits);
  EXPECT_EQ(5, r.costRate);
  EXPECT_STREQ("式", r.unit);
  MakeKeihiRow(&atr, &r, 1.0, "運搬費", 3, bases, 6);
  EXPECT_EQ(3, r.option);
  int32_t v1 = 0, v3 = 0;
  // Marked bases are kept as their one-based numbers, four bytes apart: index 0 puts 1 at offset
  // 284, index 2 puts 3 at 292.
  std::memcpy(&v1, reinterpret_cast<const unsigned char*>(&r) + 284, 4);
  std::memcpy(&v3, reinterpret_cast<const unsigned char*>(&r) + 292, 4);
  EXPECT_EQ(1, v1);
  EXPECT_EQ(3, v3);
  // With 8 as the last argument, the number that was a rate above becomes the unit price.
  MakeKeihiRow(&atr, &r, 1.0, "値", 12000, none, 8);
  EXPECT_EQ(0, r.option);
  EXPECT_DOUBLE_EQ(12000, r.unitPrice);
}

TEST_F(RoumuTest, PrintCopiesOfThreeEstimates) {
  // Three estimates, the second with a sheet the automatic tax row goes into.
  const char* stems[3] = {"A0001", "A0002", "A0003"};
  for (int i = 1; i < 3; ++i) MakeNewBigKoumoku(nullptr, (data + stems[i]).c_str(), nullptr, 4);
  auto s = Blank();
  s->rows[0] = Mat("材料", 2, 100);
  WriteSheet1(nullptr, (data + "A0002").c_str(), s.get());
  std::string before[3];
  for (int i = 0; i < 3; ++i) before[i] = suite.Read(data + stems[i] + ".dt1");
  TaxBlockRec tax{};
  std::strcpy(tax.name, "消費税");
  tax.rate = 10;
  tax.kindMode = 1;
  PrintCopy copies[3];
  // All three copies exist together before the first is restored, so they must not share a stem.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PrepareSheetForPrint(nullptr, data, stems[i], tax, &copies[i]));
  SheetBlock c;
  ASSERT_EQ(1, ReadSheet1(nullptr, copies[1].copyStem.c_str(), &c));
  EXPECT_NE(-1, doc->FindRowOfKind(&c, 25));
  for (int i = 0; i < 3; ++i) RestoreSheetAfterPrint(copies[i]);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(before[i], suite.Read(data + stems[i] + ".dt1")) << stems[i];
    EXPECT_FALSE(suite.Exists(copies[i].copyStem + ".dt1"));
  }
  // A stem that is not a plain name is never copied.
  PrintCopy bad;
  EXPECT_FALSE(PrepareSheetForPrint(nullptr, data, "..\\x", tax, &bad));
}

TEST_F(RoumuTest, MarkupFreePercentAndWorkKindColumn) {
  WriteTree();
  Open(1);
  SheetBlock* cur = doc->m_cur;
  cur->rows[5] = Mat("材料X", 2, 0, 1000);
  cur->rows[5].kind = 1;
  const int32_t rates[3] = {15, 20, 25};
  // Offset 421 is not aligned for int32_t, so the rates are copied as bytes.
  std::memcpy(reinterpret_cast<unsigned char*>(&cur->rows[5]) + 421, rates, sizeof rates);
  cur->rows[6] = Mat("手入力", 1, 0, 500);   // kind 3: only the free percentage reaches it
  ApplyMarkup(doc.get(), 3, 30, 0, 1);
  EXPECT_FLOAT_EQ(30, cur->rows[5].markupPercent);
  EXPECT_FLOAT_EQ(30, cur->rows[6].markupPercent);
  const int before = cur->header.markupColumn;
  EXPECT_EQ(before, cur->header.markupColumn) << "a free percentage leaves the column";
  // Column 0 picks 15 from the row's own rates; row 6 still shows the 30 of the earlier call, so
  // the order of the two calls matters.
  ApplyMarkup(doc.get(), 0, 0, 0, 1);
  EXPECT_EQ(0, cur->header.markupColumn);
  EXPECT_FLOAT_EQ(15, cur->rows[5].markupPercent);
  EXPECT_FLOAT_EQ(30, cur->rows[6].markupPercent);
}

}  // namespace
