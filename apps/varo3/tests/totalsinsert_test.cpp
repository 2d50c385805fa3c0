// Drawing totals put into an estimate's sheets (level 1, under a level-1 item, under a
// level-2 item; added or replacing), the parents' sums and the drawer's amount, and item
// rows added from the masters; every read and write failing in turn leaves the estimate
// as it was or fully changed.
#include <cstring>
#include <map>
#include <memory>

#include "cabinetfixture.h"
#include "gavrin3/calk.h"
#include "gavrin3/estimate.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "koumokuadd.h"
#include "plat/faultinject.h"
#include "totalsinsert.h"
#include "trazel3/trazel3.h"
#include "varo3ini.h"

namespace {
const char* const kExts[] = {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"};

class TotalsInsertTest : public CabinetFixture {
 protected:
  void SetUp() override {
    CabinetFixture::SetUp();
    OpenYear(8);
    AddGroup("東");
    AddCustomer(0, 3, "山田設備");
    OpenCustomer(0, 3);
    stem_ = AddEstimate("一");
    base_ = DataFolder(1) + stem_;
    drawer_ = HikFilePathOfStem(cabinet::FieldText(S().tan.rec[3].hikStem), 1);
    // Level-1 items 中A (block 0) and 中B (block 1); under 中A the level-2 items 工X and 工Y.
    auto s1 = Sheet1();
    ASSERT_EQ(1, AddLevel1Item(nullptr, base_, s1.get(), "中A"));
    ASSERT_EQ(1, AddLevel1Item(nullptr, base_, s1.get(), "中B"));
    auto s2 = std::make_unique<SheetBlock>();
    ASSERT_EQ(1, AddLevel2Item(nullptr, base_, 0, s2.get(), "工X"));
    ASSERT_EQ(1, AddLevel2Item(nullptr, base_, 0, s2.get(), "工Y"));
    recs_ = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
    // 3 at 1,000 (cost 600) and 2 at 500 (cost 300); the second matched no master.
    Total(0, 1, "ｹｰﾌﾞﾙ", 3, 1000, 600);
    Total(1, 3, "不明材", 2, 500, 300);
  }
  void Total(int i, int kind, const char* name, double qty, double sale, double cost) {
    RzfShuukeiRec& r = recs_[i];
    r.masterKind = kind;
    std::strcpy(r.name, name);
    std::strcpy(r.item.name, name);
    std::strcpy(r.item.unit, "m");
    r.quantity = qty;
    for (int k = 0; k < 3; ++k) {
      r.item.salePrices[k] = sale;
      r.item.costPrices[k] = cost;
    }
  }
  std::unique_ptr<SheetBlock> Sheet1() {
    auto s = std::make_unique<SheetBlock>();
    EXPECT_EQ(1, ReadSheet1(nullptr, base_.c_str(), s.get()));
    return s;
  }
  std::unique_ptr<SheetBlock> Sheet(int level, int block) {
    auto s = std::make_unique<SheetBlock>();
    EXPECT_EQ(1, level == 2 ? ReadSheet2(nullptr, base_.c_str(), s.get(), block)
                            : ReadSheet3(nullptr, base_.c_str(), s.get(), block));
    return s;
  }
  TotalsInserter Inserter(int count = 2) {
    TotalsInserter ins(nullptr, base_, drawer_);
    ins.m_recs = recs_.get();
    ins.m_count = count;
    ins.m_settings.priceBasis = 1;     // 単価ﾍﾞｰｽ: the sale prices
    ins.m_settings.supplyRateOn = 0;   // quantities as counted
    ins.m_tax = ReadCalkTaxBlock(1);
    return ins;
  }
  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> m;
    for (const char* e : kExts) plat::ReadWholeFile(base_ + e, m[e]);
    plat::ReadWholeFile(drawer_, m["hik"]);
    return m;
  }
  void Restore(const std::map<std::string, std::string>& m) {
    for (const auto& [e, bytes] : m) ASSERT_TRUE(plat::WriteWholeFile(e == "hik" ? drawer_ : base_ + e, bytes));
  }
  double DrawerAmount() { return ReadDrawer(cabinet::FieldText(S().tan.rec[3].hikStem), 1)->rec[0].kingaku; }
  static double Amount(const SheetBlock& s) {
    double a = 0;
    GetGoukei(&s, 0, kSheetRows, &a, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
    return a;
  }

  std::string stem_, base_, drawer_;
  std::unique_ptr<RzfShuukeiRec[]> recs_;
};

// Under 工X (level-3 block 0): two rows of 3,000 and 1,000, the level-2 item 4,000, the
// level-1 item 中A 4,000, the drawer's amount the level-1 sheet's total.
TEST_F(TotalsInsertTest, UnderALevel2ItemTheParentsTakeTheSums) {
  TotalsInserter ins = Inserter();
  ASSERT_EQ(1, ins.InsertToLevel3(0, 0));
  EXPECT_EQ(ins.m_inserted, 1);
  auto s3 = Sheet(3, 0);
  EXPECT_EQ(s3->rows[0].kind, 1);
  EXPECT_DOUBLE_EQ(s3->rows[0].amount, 3000);
  EXPECT_EQ(s3->rows[1].kind, 3) << "an unmatched total is a row of kind 3";
  EXPECT_DOUBLE_EQ(s3->rows[1].amount, 1000);
  EXPECT_EQ(s3->header.priceBasis, 1);
  auto s2 = Sheet(2, 0);
  EXPECT_STREQ(s2->rows[0].name, "工X");
  EXPECT_DOUBLE_EQ(s2->rows[0].amount, 4000);
  EXPECT_DOUBLE_EQ(s2->rows[0].unitPrice, 4000);
  EXPECT_DOUBLE_EQ(s2->rows[1].amount, 0) << "工Y keeps its nothing";
  auto s1 = Sheet1();
  EXPECT_STREQ(s1->rows[0].name, "中A");
  EXPECT_DOUBLE_EQ(s1->rows[0].amount, 4000);
  EXPECT_DOUBLE_EQ(DrawerAmount(), Amount(*s1));
  double l1 = 0, l2 = 0;
  ASSERT_EQ(1, GetAllSheetRoumu(nullptr, base_.c_str(), &l1, &l2));
  auto drawer = ReadDrawer(cabinet::FieldText(S().tan.rec[3].hikStem), 1);
  EXPECT_DOUBLE_EQ(drawer->rec[0].roumu1, l1);
  EXPECT_DOUBLE_EQ(drawer->rec[0].roumu2, l2);
}

// Appending goes after the last material row: trailing kind-32 rows move down. With 280
// rows used only 20 of 25 totals fit, and the message says so.
TEST_F(TotalsInsertTest, AppendKeepsTrailingItemRowsAndStopsAtTheSheetEnd) {
  for (int i = 2; i < 25; ++i) Total(i, 1, "追加", 1, 10, 5);
  auto sheet = std::make_unique<SheetBlock>();
  NewChildSheet(sheet.get());
  sheet->header.qtyRounding = 255;
  for (int i = 0; i < 278; ++i) {
    sheet->rows[i].kind = 3;
    snprintf(sheet->rows[i].name, sizeof sheet->rows[i].name, "既%d", i);
  }
  sheet->rows[278].kind = 32;
  std::strcpy(sheet->rows[278].name, "小計A");
  sheet->rows[279].kind = 32;
  std::strcpy(sheet->rows[279].name, "小計B");
  TotalsInserter ins = Inserter(25);
  EXPECT_EQ(20, ins.PutTotalsIntoSheet(sheet.get(), 3));
  ASSERT_FALSE(boxes_.boxes().empty());
  EXPECT_EQ(boxes_.boxes().back().text, "先頭から[20]ｹしか貼付けできませんでした。");
  EXPECT_STREQ(sheet->rows[277].name, "既277");
  EXPECT_STREQ(sheet->rows[278].name, "ｹｰﾌﾞﾙ");
  EXPECT_STREQ(sheet->rows[297].name, "追加");
  EXPECT_STREQ(sheet->rows[298].name, "小計A");
  EXPECT_STREQ(sheet->rows[299].name, "小計B");
  EXPECT_EQ(sheet->header.qtyRounding, GetInitHiroiV3()) << "an unset take-off setting gets the default";
}

// Replacing under 中A empties the level-3 sheets of its items and frees their slots; the
// level-2 sheet holds only the totals; 中A takes their sum.
TEST_F(TotalsInsertTest, ReplaceAtLevel2FreesTheLevel3Sheets) {
  TotalsInserter first = Inserter();
  ASSERT_EQ(1, first.InsertToLevel3(0, 1));
  TotalsInserter ins = Inserter(1);
  ins.m_append = false;
  ASSERT_EQ(1, ins.InsertToLevel2(0));
  unsigned char loc2[kLocTableSize] = {};
  ASSERT_EQ(1, ReadLoc2(nullptr, base_.c_str(), loc2));
  EXPECT_EQ(loc2[0], 0);
  EXPECT_EQ(loc2[1], 0);
  EXPECT_EQ(WhatIsEndOfData(Sheet(3, 1).get()), 0);
  auto s2 = Sheet(2, 0);
  EXPECT_EQ(WhatIsEndOfData(s2.get()) >= 1, true);
  EXPECT_STREQ(s2->rows[0].name, "ｹｰﾌﾞﾙ");
  EXPECT_EQ(s2->rows[1].kind == 31, false);
  EXPECT_DOUBLE_EQ(Sheet1()->rows[0].amount, 3000);
}

// Replacing the whole estimate leaves only the totals in its level-1 sheet.
TEST_F(TotalsInsertTest, ReplaceAtLevel1StartsTheEstimateAnew) {
  TotalsInserter ins = Inserter();
  ins.m_append = false;
  ASSERT_EQ(1, ins.InsertToLevel1());
  auto s1 = Sheet1();
  EXPECT_STREQ(s1->rows[0].name, "ｹｰﾌﾞﾙ");
  EXPECT_STREQ(s1->rows[1].name, "不明材");
  for (const SheetRow& r : s1->rows) EXPECT_NE(r.kind, 21);
  EXPECT_EQ(plat::FileSize(base_ + ".dt2"), 0);
  EXPECT_EQ(plat::FileSize(base_ + ".dt3"), 0);
  unsigned char loc1[kLocTableSize] = {};
  ASSERT_EQ(1, ReadLoc1(nullptr, base_.c_str(), loc1));
  EXPECT_EQ(GetEmptyIDFromLoc1(loc1), 0);
  EXPECT_DOUBLE_EQ(DrawerAmount(), Amount(*s1));
  EXPECT_GE(DrawerAmount(), 4000);
}

// Items added one after another keep their order above trailing kind-32 rows; the 101st
// level-1 item and a level-2 item with all 100 level-3 blocks used are refused.
TEST_F(TotalsInsertTest, ItemsAddedFromTheMasters) {
  auto s1 = Sheet1();
  s1->rows[2].kind = 32;
  std::strcpy(s1->rows[2].name, "合計行");
  ASSERT_EQ(1, WriteSheet1(nullptr, base_.c_str(), s1.get()));
  ASSERT_EQ(1, AddLevel1Item(nullptr, base_, s1.get(), "中C"));
  ASSERT_EQ(1, AddLevel1Item(nullptr, base_, s1.get(), "中D"));
  s1 = Sheet1();
  const char* order[] = {"中A", "中B", "中C", "中D", "合計行"};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(s1->rows[i].name, order[i]);
  EXPECT_EQ(s1->rows[3].kind, 21);
  EXPECT_EQ(s1->rows[3].childSlot, 3);
  EXPECT_STREQ(s1->rows[3].unit, "式");
  EXPECT_FLOAT_EQ(s1->rows[3].estimateQty, 1.0f);
  auto child = Sheet(2, 3);
  EXPECT_EQ(child->header.priceBasis, 0);
  EXPECT_EQ(child->header.sheetRate, 100);

  unsigned char loc[kLocTableSize];
  std::memset(loc, 1, sizeof loc);
  ASSERT_EQ(1, WriteLoc1(nullptr, base_.c_str(), loc));
  ASSERT_EQ(1, WriteLoc2(nullptr, base_.c_str(), loc));
  const auto before = Files();
  boxes_.Clear();
  EXPECT_EQ(0, AddLevel1Item(nullptr, base_, s1.get(), "中E"));
  auto s2 = std::make_unique<SheetBlock>();
  EXPECT_EQ(0, AddLevel2Item(nullptr, base_, 0, s2.get(), "工Z"));
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[0].text, "これ以上設定できません。");
  EXPECT_EQ(boxes_.boxes()[1].text, "これ以上設定できません。");
  EXPECT_EQ(Files(), before);
}

// The file steps of an insertion or an addition failing in turn: the estimate is as it
// was (and nothing reports success) or fully changed.
TEST_F(TotalsInsertTest, FailuresLeaveTheEstimateWholeEitherWay) {
  struct Op {
    const char* name;
    std::function<int()> run;
  };
  int inserted = 0;
  auto level3 = [&] {
    TotalsInserter ins = Inserter();
    ins.InsertToLevel3(0, 0);
    return inserted = ins.m_inserted;
  };
  auto level2 = [&] {
    TotalsInserter ins = Inserter();
    ins.m_append = false;
    ins.InsertToLevel2(0);
    return inserted = ins.m_inserted;
  };
  auto level1 = [&] {
    TotalsInserter ins = Inserter();
    ins.m_append = false;
    ins.InsertToLevel1();
    return inserted = ins.m_inserted;
  };
  auto addItem = [&] {
    auto s1 = std::make_unique<SheetBlock>();
    return inserted = AddLevel1Item(nullptr, base_, s1.get(), "中Z");
  };
  auto addItem2 = [&] {
    auto s2 = std::make_unique<SheetBlock>();
    return inserted = AddLevel2Item(nullptr, base_, 1, s2.get(), "工Z");
  };
  const Op ops[] = {{"level3", level3}, {"level2", level2}, {"level1", level1}, {"item1", addItem}, {"item2", addItem2}};
  const auto before = Files();
  for (const Op& op : ops) {
    SCOPED_TRACE(op.name);
    Restore(before);
    ASSERT_EQ(1, op.run());
    auto after = Files();
    Restore(before);
    const auto steps = plat::test::FileStepsOf([&] { op.run(); });
    ASSERT_FALSE(steps.empty());
    for (const auto& [step, n] : steps) {
      // Reads come a buffer at a time (hundreds of them); every ninth is enough to fail
      // each file's reading somewhere, every other step fails once.
      if (step == plat::test::FileStep::Read && n % 9 != 1) continue;
      SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
      Restore(before);
      inserted = -1;
      {
        plat::test::FileFault fault(step, n);
        op.run();
      }
      auto now = Files();
      if (now == before) {
        EXPECT_EQ(inserted, 0);
        continue;
      }
      // The drawer may miss the new amount when its own update failed, never the sheets.
      auto sheetsOnly = now;
      sheetsOnly["hik"] = after["hik"];
      EXPECT_TRUE(sheetsOnly == after) << "a mixture of old and new files";
      if (now["hik"] != after["hik"]) {
        EXPECT_EQ(inserted, 0);
      }
    }
  }
}
}  // namespace
