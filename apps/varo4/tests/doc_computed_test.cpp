// Computed rows: where totals, discounts, tax, labour, dwelling-unit and support rows go
// and what they are made with.
#include <string>

#include "docfixture.h"
#include "nebiki.h"

namespace {

// Gives the tests one in-memory sheet to fill by hand. Within a test the stages share that sheet,
// so row numbers in later checks depend on what earlier inserts shifted, unless the rows are
// cleared first.
class Computed : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    doc->m_level = 1;
  }
  SheetRow& Row(int i) { return doc->m_cur->rows[i]; }
  SheetBlock* Cur() { return doc->m_cur; }
  // Rate and amount are both filled, so it is the form that decides which one a discount row uses:
  // below, 1 gives the "(10%)" text and 2 gives -30000. use1 and use2 switch the rows before and
  // after the discount.
  NebikiSetting Nebiki(int form) {
    NebikiSetting s{};
    s.use1 = 1;
    std::strcpy(s.name1, "計");
    std::strcpy(s.name, "値引き");
    s.use2 = 1;
    std::strcpy(s.name2, "小計");
    s.form = form;
    s.rate = 10;
    s.amount = 30000;
    s.rounding = 3;
    s.roundTarget = 1;
    return s;
  }
};

TEST_F(Computed, TotalRows) {
  Row(0) = Mat("材料", 1, 100);
  Row(1) = Kind(20, "計");
  Row(2) = Kind(14, "値引き");
  Row(3) = Kind(22, "小計");
  ASSERT_EQ(1, doc->InsertShoukeiRow(Cur(), 2, 52));
  EXPECT_EQ(52, Row(1).kind);  // above the whole discount block
  EXPECT_STREQ((const char*)doc->m_goukeiName, Row(1).name);
  EXPECT_EQ(0, Row(1).flags);
  EXPECT_EQ(20, Row(2).kind);
  ASSERT_EQ(1, doc->InsertShoukeiRow(Cur(), 10, 18));  // an empty row is taken as it is
  EXPECT_STREQ((const char*)doc->m_shoukeiName, Row(10).name);

  std::memset(Cur()->rows, 0, sizeof Cur()->rows);
  for (int i = 0; i < 9; ++i) Row(i) = Mat("材料", 1, 100);
  // Rows 3 to 7 make 7 - 3 + 1 = 5, kept in takeoffQty and in the name. The new row goes directly
  // below the range, at 8, and pushes the old row 8 to 9.
  ASSERT_EQ(1, doc->InsertAreaShoukeiRow(Cur(), 3, 7, 49));
  EXPECT_EQ(49, Row(8).kind);
  EXPECT_FLOAT_EQ(5, Row(8).takeoffQty);
  EXPECT_EQ(std::string((const char*)doc->m_areaShoukeiName) + "(上5行)", Row(8).name);
  EXPECT_STREQ("材料", Row(9).name);

  for (int i = 0; i < kSheetRows; ++i) Row(i) = Mat("満", 1, 1);
  EXPECT_EQ(0, doc->InsertShoukeiRow(Cur(), 5, 18));
  ASSERT_EQ(2u, boxes.boxes().size());  // from the room check and from the operation
  EXPECT_EQ("操作できません。", boxes.boxes()[1].text);
}

TEST_F(Computed, DiscountBlocks) {
  Row(0) = Mat("材料", 1, 100000);
  NebikiSetting s = Nebiki(2);
  ASSERT_EQ(1, doc->InsertNebiki1Rows(Cur(), &s, 1));
  EXPECT_EQ(20, Row(1).kind);
  EXPECT_STREQ("計", Row(1).name);
  EXPECT_EQ(15, Row(2).kind);
  EXPECT_DOUBLE_EQ(-30000, Row(2).amount);
  // This discount leaves the cost alone, while the one from InsertNebiki2Rows further down lowers
  // cost and amount alike.
  EXPECT_DOUBLE_EQ(0, Row(2).costAmount);
  EXPECT_EQ(kRowVertical | kRowTax, Row(2).flags);
  EXPECT_EQ(22, Row(3).kind);
  EXPECT_EQ(kRowVertical, Row(3).flags);

  s = Nebiki(4);
  ASSERT_EQ(1, doc->InsertNebiki2Rows(Cur(), &s, 4));
  EXPECT_EQ(56, Row(4).kind);
  EXPECT_EQ(55, Row(5).kind);
  EXPECT_DOUBLE_EQ(-30000, Row(5).amount);
  EXPECT_DOUBLE_EQ(-30000, Row(5).costAmount);
  EXPECT_EQ(57, Row(6).kind);

  // By rate, without the optional rows, dropped on a discount row: above its block.
  s = Nebiki(1);
  s.use1 = s.use2 = 0;
  ASSERT_EQ(1, doc->InsertNebiki1Rows(Cur(), &s, 2));
  EXPECT_EQ(14, Row(1).kind);
  EXPECT_STREQ("(10%)", Row(1).spec);
  EXPECT_EQ(10, Row(1).costRate);
  // The field holds more than the setting's rounding of 3, so comparing it with s.rounding alone
  // would fail.
  EXPECT_EQ(3 + 16, Row(1).roundingDigits);
  EXPECT_EQ(20, Row(2).kind);
  s = Nebiki(3);
  s.use1 = s.use2 = 0;
  ASSERT_EQ(1, doc->InsertNebiki2Rows(Cur(), &s, 0));
  EXPECT_EQ(54, Row(0).kind);

  std::memset(Cur()->rows, 0, sizeof Cur()->rows);
  for (int i = 0; i < 4; ++i) Row(i) = Mat("材料", 1, 100);
  s = Nebiki(1);
  s.use2 = 0;
  ASSERT_EQ(1, doc->InsertNebikiRangeRows(Cur(), &s, 4, 2));
  EXPECT_EQ(20, Row(4).kind);
  EXPECT_EQ(19, Row(5).kind);
  EXPECT_STREQ("値引き(上3項目)", Row(5).name);
  // The count of 3 fits rows 2 to 4 directly above the discount row, which takes in the 計 row just
  // placed at 4. estimateQty stays 1, so the count does not act as a multiplier there.
  EXPECT_FLOAT_EQ(3, Row(5).takeoffQty);
  EXPECT_FLOAT_EQ(1, Row(5).estimateQty);
  EXPECT_STREQ("(10%)", Row(5).spec);
  EXPECT_EQ(0, Row(6).kind);

  // One row is left free, but the 計 row and the discount row need two. The insert must refuse as a
  // whole, leaving row 299 empty.
  for (int i = 0; i < kSheetRows - 1; ++i) Row(i) = Mat("満", 1, 1);
  boxes.Clear();
  EXPECT_EQ(0, doc->InsertNebikiRangeRows(Cur(), &s, 5, 2));
  EXPECT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ(0, Row(299).kind);
}

TEST_F(Computed, PlacesOfTaxLabourAndDwellingRows) {
  doc->TaxBlock.kindMode = 0;
  // In mode 0 an empty sheet gives row 0; the same sheet in mode 1 gives -1 below.
  EXPECT_EQ(0, doc->MakeTaxRowPlace(Cur()));
  Row(0) = Mat("材料", 1, 100);
  Row(40) = Kind(96);
  // An existing row of kind 96 gives its own place; once it is cleared, the place is the row after
  // the last used one.
  EXPECT_EQ(40, doc->MakeTaxRowPlace(Cur()));
  Row(40) = SheetRow{};
  EXPECT_EQ(1, doc->MakeTaxRowPlace(Cur()));
  doc->TaxBlock.kindMode = 1;
  Row(40) = Kind(25);
  EXPECT_EQ(41, doc->MakeTaxRowPlace(Cur()));  // mode 1 does not look for a tax row
  Row(299) = Mat("末", 1, 1);
  // With row 299 in use there is no row after the last one.
  EXPECT_EQ(-1, doc->MakeTaxRowPlace(Cur()));
  std::memset(Cur()->rows, 0, sizeof Cur()->rows);
  EXPECT_EQ(-1, doc->MakeTaxRowPlace(Cur()));  // empty, no printed table: no place

  Row(0) = Mat("材料", 1, 100);
  Row(0).manHours1 = 2.5f;
  Row(1) = Kind(25);
  // Kind 33 depends on manHours2, still zero here, and kind 17 on manHours1, so the sheet has a
  // place for one and not the other.
  EXPECT_EQ(-1, doc->MakeRoumuRowPlace(Cur(), 33));
  EXPECT_EQ(2, doc->MakeRoumuRowPlace(Cur(), 17));
  Row(2) = Kind(17);
  EXPECT_EQ(2, doc->MakeRoumuRowPlace(Cur(), 17));
  Row(0).manHours2 = 1;
  EXPECT_EQ(3, doc->MakeRoumuRowPlace(Cur(), 33));  // after the kind-17 row
  // Asking for a labour place shifts nothing, unlike MakeTosuuRowPlace below, which opens a row.
  EXPECT_EQ(1, Cur()->rows[1].kind == 25);

  EXPECT_EQ(1, doc->MakeTosuuRowPlace());  // the tax row moves down
  EXPECT_EQ(25, Row(2).kind);
  Row(1) = Kind(23);
  // A row of kind 23 already at 1 is found again instead of a second gap being opened.
  EXPECT_EQ(1, doc->MakeTosuuRowPlace());
  std::memset(Cur()->rows, 0, sizeof Cur()->rows);
  Row(0) = Mat("材料", 1, 100);
  Row(1) = Kind(47);
  EXPECT_EQ(1, doc->MakeTosuuRowPlace());
  EXPECT_EQ(47, Row(2).kind);

  Row(5) = Kind(46);
  Row(5).amount = -12000;
  // The amount comes back with its sign.
  EXPECT_DOUBLE_EQ(-12000, doc->GetMaekinAmount());
  EXPECT_EQ(5, doc->FindRowOfKind(Cur(), 46));
  EXPECT_EQ(-1, doc->FindRowOfKind(Cur(), 33));
}

TEST_F(Computed, SupportRows) {
  auto sup = [](const char* name, int group, double amount) {
    SheetRow r = Mat(name, 1, amount, amount / 2);
    r.group.groupCode = group;
    r.workKind.kindCode = 1;
    const uint8_t rates[4] = {5, 10, 15, 20};
    std::memcpy(r.workKind.supportRates, rates, 4);
    return r;
  };
  Row(0) = sup("管1", 1, 1000);
  Row(1) = sup("管2", 1, 2000);
  Row(2) = sup("管3", 2, 4000);
  // The low four bits switch on the four support rows, kinds 10 to 13; 0x01 further down leaves
  // kind 10 alone.
  Cur()->header.optionBits = 0x0F;
  ASSERT_EQ(1, doc->AddSijizaiRows(Cur(), "支持1", "支持2", "支持3", "支持4", 2));
  // Support rows follow their own group: rows 0 and 1 share group 1 and get rows 2 to 5, then 管3
  // of group 2 moves to 6 and gets 7 to 10.
  const int want[] = {3, 3, 10, 11, 12, 13, 3, 10, 11, 12, 13, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(want[i], Row(i).kind) << i;
  EXPECT_STREQ("支持1", Row(2).name);
  EXPECT_DOUBLE_EQ(150, Row(2).amount);  // 5 % of 3,000
  // Cost is half the price, so 5 % of 1,500 is 75, and the profit is 150 - 75 = 75.
  EXPECT_DOUBLE_EQ(75, Row(2).costAmount);
  EXPECT_DOUBLE_EQ(75, Row(2).profit);
  EXPECT_DOUBLE_EQ(600, Row(5).amount);  // 20 % of 3,000
  EXPECT_STREQ("式", Row(5).unit);
  EXPECT_EQ(2, Row(5).roundingDigits);
  EXPECT_EQ(kRowVertical | kRowExpense | kRowTax, Row(5).flags);
  EXPECT_DOUBLE_EQ(800, Row(10).amount);

  // The other support rows still hold 2, so getting 4 back shows that the rounding is read from
  // the last one.
  Row(10).roundingDigits = 4;
  int rounding = -1;
  doc->RemoveSijizaiRows(Cur(), &rounding);
  EXPECT_EQ(4, rounding);
  EXPECT_STREQ("管3", Row(2).name);
  EXPECT_EQ(0, Row(3).kind);

  Cur()->header.optionBits = 0x01;
  ASSERT_EQ(1, doc->AddSijizaiRows(Cur(), "支持1", "支持2", "支持3", "支持4", 2));
  EXPECT_EQ(10, Row(2).kind);
  EXPECT_EQ(3, Row(3).kind);
  EXPECT_EQ(10, Row(4).kind);
  EXPECT_EQ(0, Row(5).kind);
}

}  // namespace
