// Drawing totals and combined entries put into an entry's sheet: rows, amounts and the
// entry's total by hand, a full sheet, a fresh sheet, an unread sheet, and every file step
// failed in turn (the sheet and the entry file are the old state or the new one).
#include <functional>

#include "entrytotals.h"
#include "gavrin3/sheetrec.h"
#include "plat/faultinject.h"
#include "tanprecords.h"
#include "trazel3/trazel3.h"
#include "varo5fixture.h"

namespace {
using plat::test::FileFault;

class EntryTotalsTest : public Varo5Fixture {
 protected:
  void SetUp() override {
    Varo5Fixture::SetUp();
    Make();
  }
  // Ledger id 1 (estimates) with entries 1 and 2, open.
  void Make() {
    std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
    l[0] = Ledger(1, 2, "見積台帳");
    WriteLedgers(l);
    std::vector<TanpEntryRecord> a(TANP_ENTRIES);
    a[0] = Entry(1, 1, 2, "一");
    a[1] = Entry(1, 2, 2, "二");
    WriteEntryFile(1, a);
    Varo5().currentLedger = 0;
    ASSERT_EQ(LoadVaro5Blocks(), 1);
  }
  std::string Base(int i) { return std::string(kData) + FieldText(EntryAt(i).stem); }
  std::unique_ptr<SheetBlock> Sheet(int i) {
    auto s = std::make_unique<SheetBlock>();
    EXPECT_EQ(ReadSheet1(nullptr, Base(i).c_str(), s.get()), 1);
    return s;
  }
  // count records: ｹｰﾌﾞﾙ at cost 1,000 (sale 1,200), quantity 3; ﾎﾞｯｸｽ at cost 250 (sale
  // 300), quantity 2; alternately.
  std::vector<RzfShuukeiRec> Recs(int count) {
    std::vector<RzfShuukeiRec> v((size_t)count);
    for (int i = 0; i < count; ++i) {
      RzfShuukeiRec& r = v[(size_t)i];
      r.masterKind = 1;
      const bool box = i % 2 == 1;
      PutText(r.item.name, box ? "ﾎﾞｯｸｽ" : "ｹｰﾌﾞﾙ");
      PutText(r.item.unit, box ? "個" : "m");
      for (double& p : r.item.costPrices) p = box ? 250 : 1000;
      for (double& p : r.item.salePrices) p = box ? 300 : 1200;
      r.quantity = box ? 2 : 3;
    }
    return v;
  }
  // The sheet at its first n rows filled with material rows (kind 1), the last `tail`
  // of them rows of kind 32, written.
  void FillSheet(int i, int n, int tail) {
    auto s = Sheet(i);
    for (int r = 0; r < n; ++r) {
      SheetRow& row = s->rows[r];
      row = SheetRow{};
      row.kind = r >= n - tail ? 32 : 1;
      std::snprintf(row.name, sizeof row.name, "row%d", r);
    }
    ASSERT_EQ(WriteSheet1(nullptr, Base(i).c_str(), s.get()), 1);
  }
};

TEST_F(EntryTotalsTest, RowsAmountsAndTheEntrysTotal) {
  const auto recs = Recs(2);
  // Cost basis: 3 x 1,000 + 2 x 250 = 3,500.
  ASSERT_EQ(InsertTotalsIntoEntry(nullptr, 1, 1, 2, recs.data(), 1), 1);
  auto s = Sheet(1);
  EXPECT_EQ(FieldText(s->rows[0].name), "ｹｰﾌﾞﾙ");
  EXPECT_EQ(s->rows[0].kind, 1);
  EXPECT_DOUBLE_EQ(s->rows[0].amount, 3000);
  EXPECT_DOUBLE_EQ(s->rows[1].amount, 500);
  EXPECT_EQ(s->header.priceBasis, 0);
  EXPECT_DOUBLE_EQ(EntryAt(1).total, 3500);
  EXPECT_DOUBLE_EQ(ReadEntryFile(1)[1].total, 3500) << "written into the entry file";
  EXPECT_DOUBLE_EQ(ReadEntryFile(1)[0].total, 1000) << "the other entry keeps its total";

  // Added again on the sale basis: 3 x 1,200 + 2 x 300 = 4,200 more, after the first two.
  ASSERT_EQ(InsertTotalsIntoEntry(nullptr, 1, 1, 2, recs.data(), 2), 1);
  s = Sheet(1);
  EXPECT_EQ(s->header.priceBasis, 1);
  EXPECT_DOUBLE_EQ(s->rows[2].amount, 3600);
  EXPECT_DOUBLE_EQ(s->rows[3].amount, 600);
  EXPECT_DOUBLE_EQ(EntryAt(1).total, 3500 + 4200);

  // Delete and add: only the new rows count.
  ASSERT_EQ(InsertTotalsIntoEntry(nullptr, 1, 2, 1, recs.data(), 1), 1);
  s = Sheet(1);
  EXPECT_EQ(FieldText(s->rows[0].name), "ｹｰﾌﾞﾙ");
  EXPECT_EQ(s->rows[1].kind, 0);
  EXPECT_EQ(s->header.sheetRate, 100);
  EXPECT_DOUBLE_EQ(EntryAt(1).total, 3000);
  EXPECT_TRUE(boxes_->boxes().empty());
}

TEST_F(EntryTotalsTest, AFullSheetTakesWhatFits) {
  // 290 rows, the last ten of kind 32: the totals go in after row 279 and those ten move
  // down behind them.
  FillSheet(0, 290, 10);
  const auto recs = Recs(12);
  ASSERT_EQ(InsertTotalsIntoEntry(nullptr, 0, 1, 12, recs.data(), 1), 1);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(LastText(), "先頭から[10]ｹしか貼付けできませんでした。");
  EXPECT_EQ(LastCaption(), "確認");
  auto s = Sheet(0);
  EXPECT_EQ(FieldText(s->rows[279].name), "row279");
  EXPECT_EQ(FieldText(s->rows[280].name), "ｹｰﾌﾞﾙ");
  EXPECT_EQ(FieldText(s->rows[289].name), "ﾎﾞｯｸｽ");
  EXPECT_EQ(FieldText(s->rows[290].name), "row280");
  EXPECT_EQ(FieldText(s->rows[299].name), "row289");
  // Five of each pasted: 5 x 3,000 + 5 x 500.
  EXPECT_DOUBLE_EQ(EntryAt(0).total, 17500);
}

TEST_F(EntryTotalsTest, AnUnreadSheetIsNotWrittenOver) {
  const std::string base = Base(0);
  DeleteFile((base + ".dt1").c_str());
  const auto before = ReadEntryFile(1);
  const auto recs = Recs(2);
  EXPECT_EQ(InsertTotalsIntoEntry(nullptr, 0, 1, 2, recs.data(), 1), 0);
  EXPECT_FALSE(Has(base + ".dt1"));
  EXPECT_FALSE(boxes_->boxes().empty()) << "the sheet routine said why";
  EXPECT_DOUBLE_EQ(ReadEntryFile(1)[0].total, before[0].total);
  EXPECT_DOUBLE_EQ(EntryAt(0).total, 1000);
}

// Each file step of an operation failed in turn: the sheet and the entry file are both the
// old state or both the new one... or the sheet is new and the total old (the sheet is
// written first); success is reported only with both new.
void CheckSteps(EntryTotalsTest* t, const std::function<int()>& op, const std::function<std::string()>& sheet,
                const std::function<std::string()>& entries, const std::function<void()>& reset) {
  reset();
  const std::string sheet0 = sheet(), entries0 = entries();
  ASSERT_EQ(op(), 1);
  const std::string sheet1 = sheet(), entries1 = entries();
  ASSERT_NE(sheet0, sheet1);
  ASSERT_NE(entries0, entries1);
  reset();
  const auto steps = plat::test::FileStepsOf([&] { op(); });
  ASSERT_FALSE(steps.empty());
  for (const auto& [step, n] : steps) {
    reset();
    int result = 0;
    {
      FileFault fault(step, n);
      result = op();
    }
    const std::string where = std::string(plat::test::FileStepName(step)) + " " + std::to_string(n);
    const std::string s = sheet(), e = entries();
    EXPECT_TRUE(s == sheet0 || s == sheet1) << where;
    EXPECT_TRUE(e == entries0 || e == entries1) << where;
    EXPECT_FALSE(e == entries1 && s == sheet0) << where << ": a total without its rows";
    if (result == 1) EXPECT_TRUE(s == sheet1 && e == entries1) << where << ": success reported";
  }
}

TEST_F(EntryTotalsTest, FailedStepsOfTheTotals) {
  const auto recs = Recs(2);
  const std::string base = Base(0);
  CheckSteps(
      this, [&] { return InsertTotalsIntoEntry(nullptr, 0, 1, 2, recs.data(), 1); },
      [&] { return Get(base + ".dt1"); }, [&] { return Get(std::string(kData) + "ta001"); },
      [&] {
        Make();
        boxes_->Clear();
      });
}

TEST_F(EntryTotalsTest, CombinedEntryListsThePicks) {
  // Entry 2 twice and entry 1: 2,000 + 2,000 + 1,000.
  std::vector<TanpEntryRecord> picks{EntryAt(1), EntryAt(1), EntryAt(0)};
  NewEntryPlan plan;
  ASSERT_EQ(PlanNewEntry(&plan), 1);
  EntryTexts t;
  t.kenmei = "総合";
  t.year = 2026;
  t.month = 12;
  t.day = 14;
  ASSERT_EQ(StoreNewEntry(plan, t, &picks), 1);
  const TanpEntryRecord e = ReadEntryFile(1)[0];
  EXPECT_EQ(e.kind, 4);
  EXPECT_DOUBLE_EQ(e.total, 5000);
  EXPECT_EQ(FieldText(e.kouji), "二") << "an empty 工事名 is the first pick's";
  auto s = Sheet(0);
  const char* names[3] = {"二", "二", "一"};
  const double prices[3] = {2000, 2000, 1000};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(s->rows[r].kind, 1);
    EXPECT_EQ(FieldText(s->rows[r].name), names[r]);
    EXPECT_EQ(FieldText(s->rows[r].spec), "件名");
    EXPECT_EQ(FieldText(s->rows[r].unit), "  式");
    EXPECT_DOUBLE_EQ(s->rows[r].unitPrice, prices[r]);
    EXPECT_DOUBLE_EQ(s->rows[r].amount, prices[r]);
  }
  EXPECT_EQ(s->rows[3].kind, 0);
}

TEST_F(EntryTotalsTest, FailedStepsOfACombinedEntry) {
  // Nothing is written but the whole new entry: the entry file is the old or the new one,
  // and a new entry's sheet always lists the picks.
  const auto steps = plat::test::FileStepsOf([&] {
    std::vector<TanpEntryRecord> picks{EntryAt(0)};
    NewEntryPlan plan;
    PlanNewEntry(&plan);
    StoreNewEntry(plan, EntryTexts{}, &picks);
  });
  ASSERT_FALSE(steps.empty());
  for (const auto& [step, n] : steps) {
    for (const char* stem : {"ta001003"})
      for (const char* ext : {".dt1", ".atr", ".dt2", ".dt3", ".lc1", ".lc2"}) DeleteFile((std::string(kData) + stem + ext).c_str());
    Make();
    const std::string before = Get(std::string(kData) + "ta001");
    int result = 0;
    {
      FileFault fault(step, n);
      std::vector<TanpEntryRecord> picks{EntryAt(0)};
      NewEntryPlan plan;
      if (PlanNewEntry(&plan) == 1) result = StoreNewEntry(plan, EntryTexts{}, &picks);
    }
    const std::string where = std::string(plat::test::FileStepName(step)) + " " + std::to_string(n);
    const auto v = ReadEntryFile(1);
    if (Get(std::string(kData) + "ta001") == before) {
      EXPECT_EQ(result, 0) << where;
      continue;
    }
    ASSERT_EQ(v[0].kind, 4) << where;
    auto s = Sheet(0);
    EXPECT_DOUBLE_EQ(s->rows[0].amount, 1000) << where;
    EXPECT_DOUBLE_EQ(v[0].total, 1000) << where;
  }
}
}  // namespace
