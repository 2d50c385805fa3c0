// Amount adjustment over an open level-1 sheet: by amount and by percentage, the remainder
// rows, the notice of rows left out and the message when the target is not reached.
#include <cstring>

#include "docfixture.h"
#include "kingakuchousei.h"
#include "plat/crt.h"
#include "zaisort.h"

namespace {

class Chousei : public DocTest {
 protected:
  // Materials of amounts 1,000, 2,000 and 3,000 (quantities 1, 2, 3) and what else is given.
  void OpenWith(std::initializer_list<std::pair<int, SheetRow>> extra = {}) {
    auto s = Blank();
    s->rows[0] = Mat("A", 1, 1000);
    s->rows[1] = Mat("B", 2, 1000);
    s->rows[2] = Mat("C", 3, 1000);
    for (auto& e : extra) s->rows[e.first] = e.second;
    Write(1, 0, s.get());
    Open(1);
    cells.doc = doc.get();
  }
  SheetRow& Row(int r) { return doc->m_cur->rows[r]; }
  double Sum() { return SumZaiKingaku(doc->m_cur, 0, kSheetRows, nullptr, nullptr); }
  ChouseiCells cells;
};

TEST_F(Chousei, ByAmountDoublesThePrices) {
  OpenWith();
  EXPECT_EQ(ChouseiByKingaku(cells, 0, 3, 12000), 1);
  for (int r = 0; r < 3; ++r) EXPECT_DOUBLE_EQ(Row(r).unitPrice, 2000) << r;
  EXPECT_DOUBLE_EQ(Row(2).amount, 6000);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Chousei, RemaindersAndTheMessageWhenNotReached) {
  // 10,001 cannot be spread evenly: the remainder goes to the dearest row with the smallest
  // quantity, the last yen onto a row of quantity 1.
  OpenWith();
  ChouseiByKingaku(cells, 0, 3, 10001);
  EXPECT_DOUBLE_EQ(Sum(), 10001);
  EXPECT_TRUE(boxes.boxes().empty());

  // Quantities 2 and 4 only: the odd yen stays out and the message names what was reached.
  auto s = Blank();
  s->rows[0] = Mat("D", 2, 100);
  s->rows[1] = Mat("E", 4, 100);
  Write(1, 0, s.get());
  Open(1);
  ChouseiByKingaku(cells, 0, 2, 1201);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "金額調整");
  EXPECT_EQ(boxes.boxes()[0].text, crt_format("%.0lf 円として、金額調整しました。", Sum()));
  EXPECT_NE(Sum(), 1201);
}

TEST_F(Chousei, ZeroSumAndZeroTarget) {
  auto s = Blank();
  s->rows[0] = Mat("A", 2, 0);
  s->rows[1] = Mat("B", 1, 0);
  Write(1, 0, s.get());
  Open(1);
  cells.doc = doc.get();
  // S = 0: prices 0, the target onto the row FindChouseiRow gives (equal prices: the
  // smaller quantity).
  EXPECT_EQ(FindChouseiRow(doc->m_cur, 0, 2), 1);
  ChouseiByKingaku(cells, 0, 2, 5000);
  EXPECT_DOUBLE_EQ(Row(0).unitPrice, 0);
  EXPECT_DOUBLE_EQ(Row(1).unitPrice, 5000);
  EXPECT_DOUBLE_EQ(Sum(), 5000);

  OpenWith();
  ChouseiByKingaku(cells, 0, 3, 0);
  for (int r = 0; r < 3; ++r) EXPECT_DOUBLE_EQ(Row(r).unitPrice, 0) << r;
  EXPECT_EQ(ChouseiByKingaku(cells, 5, 9, 100), 0);   // no material row
}

TEST_F(Chousei, ByPercentageRoundsTheTotalUp) {
  OpenWith();
  EXPECT_EQ(ChouseiByRitu(cells, 0, 3, 110, 2), 1);
  // 1,100 x (1 + 2 + 3) = 6,600, lifted to 7,000 on the dearest row with quantity 1.
  EXPECT_DOUBLE_EQ(Sum(), 7000);
  EXPECT_DOUBLE_EQ(Row(0).unitPrice, 1500);
  EXPECT_DOUBLE_EQ(Row(1).unitPrice, 1100);
  EXPECT_DOUBLE_EQ(Row(2).unitPrice, 1100);

  OpenWith();
  ChouseiByRitu(cells, 0, 3, 90, 5);   // no rounding
  EXPECT_DOUBLE_EQ(Sum(), 5400);
}

TEST_F(Chousei, FindersAndNotice) {
  auto s = Blank();
  s->rows[0] = Mat("A", 1, 500);
  s->rows[1] = Mat("B", 1, 700);
  s->rows[2] = Mat("C", 3, 700);
  s->rows[3] = Mat("D", 1, 700);
  s->rows[4] = Kind(5, "経費");
  s->rows[5] = Kind(25, "消費税");
  s->rows[6] = Kind(7, "経費2");
  std::string text;
  EXPECT_EQ(FindChouseiRow(s.get(), 0, 7), 1);
  EXPECT_EQ(FindChouseiUnitRow(s.get(), 0, 7), 3);
  EXPECT_EQ(FindChouseiUnitRow(s.get(), 2, 3), -1);
  EXPECT_EQ(MakeChouseiNotice(s.get(), 0, 4, &text), 0);
  ASSERT_EQ(MakeChouseiNotice(s.get(), 0, 7, &text), 1);
  EXPECT_EQ(text, "経費,消費税は考慮されません。");
}

}  // namespace
