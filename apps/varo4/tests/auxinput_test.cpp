// The palettes' logic without windows: calculator key sequences, the counter, remark kinds,
// the cursor move after an input and the move table in varo4.ini.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "auxinput.h"
#include "gavrin3/rowattr.h"
#include "gavrin3/sheetrec.h"
#include "uldratest/testsupport.h"
#include "startparam.h"
#include "tirnel3/fileops.h"
#include "varo4ini.h"

namespace {

// Keys as the palette's buttons name them: digits, "x", "+", "/", "-", "=".
DenCalc::Result Press(DenCalc& c, const std::string& keys) {
  DenCalc::Result last = DenCalc::kDone;
  size_t i = 0;
  while (i < keys.size()) {
    const char k = keys[i];
    if (k == ' ') { ++i; continue; }
    int op = 0;
    switch (k) {
      case 'x': op = DenCalc::kMul; break;
      case '+': op = DenCalc::kAdd; break;
      case '/': op = DenCalc::kDiv; break;
      case '-': op = DenCalc::kSub; break;
      case '=': op = DenCalc::kEqual; break;
      default: break;
    }
    if (op) {
      last = c.Operator(op);
    } else {
      last = c.Digit(std::string(1, k).c_str());
    }
    ++i;
  }
  return last;
}

TEST(DenCalc, KeySequences) {
  struct Case {
    const char* keys;
    const char* display;
    DenCalc::Result last;
  } cases[] = {
      {"2+3=", "5", DenCalc::kDone},
      {"2+3=4x", "9", DenCalc::kDone},       // the + is still pending after =
      {"12x3-6=", "30", DenCalc::kDone},
      {"1234567", "1,234,567", DenCalc::kDone},
      {"5x+2=", "7", DenCalc::kDone},        // x replaced by + before a number
      {"7/2=", "3.5", DenCalc::kDone},
      {"0.5x4=", "2", DenCalc::kDone},
      {"5-8=", "-3", DenCalc::kDone},
      {"8/0=", "0", DenCalc::kOverflow},     // no result for a zero divisor
      {"9999999999x9999999=", "0", DenCalc::kOverflow},
  };
  for (const Case& c : cases) {
    DenCalc calc;
    EXPECT_EQ(Press(calc, c.keys), c.last) << c.keys;
    EXPECT_EQ(calc.Display(), c.display) << c.keys;
  }
}

TEST(DenCalc, OverflowResetsAndLimitsBeep) {
  DenCalc c;
  Press(c, "9999999999x9999999");
  EXPECT_EQ(c.Operator(DenCalc::kEqual), DenCalc::kOverflow);
  EXPECT_EQ(c.Accumulator(), "0");
  EXPECT_EQ(c.pending, 0);
  EXPECT_EQ(c.justPressed, 0);

  // A quantity column takes seven digits; the eighth beeps and changes nothing.
  DenCalc q;
  q.limit = DenCalDigitLimit(3, 0);
  EXPECT_EQ(Press(q, "1234567"), DenCalc::kDone);
  EXPECT_EQ(q.Digit("8"), DenCalc::kBeep);
  EXPECT_EQ(q.DisplayNumber(), "1234567");
  EXPECT_EQ(DenCalDigitLimit(14, 0), 5);
  EXPECT_EQ(DenCalDigitLimit(6, 0), 10);
  EXPECT_EQ(DenCalDigitLimit(3, 1), 7);
  EXPECT_EQ(DenCalDigitLimit(4, 1), 10);
}

TEST(DenCalc, SetTakesTheDisplayAndCellValuesStartFresh) {
  DenCalc c;
  Press(c, "2+3");
  EXPECT_EQ(c.TakeForSet(), "3");   // only = computes

  // A cell value is shown; the next digit starts a new number, an operator takes it.
  DenCalc f;
  f.Feed(1234.5, 0);
  EXPECT_EQ(f.Display(), "1,234.5");
  Press(f, "7");
  EXPECT_EQ(f.Display(), "7");
  f.Feed(1234.5, 0);
  Press(f, "+1=");
  EXPECT_EQ(f.Display(), "1,235.5");
  f.Feed(1234.5, 1);   // "値を0に戻す"
  EXPECT_EQ(f.Display(), "0");
  f.Clear();
  Press(f, "3+");
  f.Clear();
  Press(f, "4=");
  EXPECT_EQ(f.Display(), "4");
}

TEST(Counter, KeysAndCellValues) {
  EXPECT_EQ(CounterFromCell(250), "2.5");
  EXPECT_EQ(CounterUp(CounterFromCell(250)), "3");
  EXPECT_EQ(CounterFromCell(300), "3");
  EXPECT_EQ(CounterFromCell(1234), "12.34");
  int beep = 0;
  EXPECT_EQ(CounterDown("0", &beep), "0");
  EXPECT_EQ(beep, 2);
  EXPECT_EQ(CounterDown("2.5", &beep), "1");
  EXPECT_EQ(beep, 1);
}

TEST(Remarks, KindsSetTheRowAttributes) {
  for (int kind : {0, 1, 2, 5}) {
    SheetRow r{};
    r.kind = 1;
    r.unitPrice = 100;
    r.amount = 300;
    SetTaxAttr2(&r, kind == 5 ? 0 : 1);
    ApplyBikouKind(&r, kind);
    const int vertical = kind == 0 || kind == 5, horizontal = kind != 1, tax = kind == 0 || kind == 1;
    EXPECT_EQ(GetTateCalkAttr2(&r), vertical) << kind;
    EXPECT_EQ(GetYokoCalkAttr2(&r), horizontal) << kind;
    EXPECT_EQ(GetTaxAttr2(&r), tax) << kind;
    EXPECT_EQ(r.unitPrice, kind == 1 ? 0 : 100) << kind;
    EXPECT_EQ(r.amount, kind == 1 ? 0 : 300) << kind;
  }
  // A comment row keeps its text in the price and amount bytes.
  SheetRow c{};
  c.kind = 47;
  char bytes[16];
  std::memcpy(bytes, "コメントです!!", 16);
  std::memcpy(reinterpret_cast<char*>(&c) + offsetof(SheetRow, unitPrice), bytes, 16);
  ApplyBikouKind(&c, 1);
  EXPECT_EQ(0, std::memcmp(reinterpret_cast<char*>(&c) + offsetof(SheetRow, unitPrice), bytes, 16));
}

TEST(AuxMove, PlansByRowAndMove) {
  struct Case {
    int move, row, top, visible;
    AuxMovePlan::Kind kind;
    int row2;
  } cases[] = {
      {0, 3, 0, 17, AuxMovePlan::kMove, 3},
      {1, 3, 0, 17, AuxMovePlan::kMove, 2},
      {1, 0, 5, 17, AuxMovePlan::kScrollUp, 0},
      {1, 0, 0, 17, AuxMovePlan::kStay, 0},       // first row of the sheet
      {2, 3, 0, 17, AuxMovePlan::kMove, 4},
      {2, 15, 0, 17, AuxMovePlan::kScrollDown, 15},  // second-to-last visible row
      {3, 3, 0, 17, AuxMovePlan::kStay, 3},
      {12, 3, 0, 17, AuxMovePlan::kStay, 3},
  };
  for (const Case& c : cases) {
    const AuxMovePlan p = PlanAuxMove(3, c.move, c.row, c.top, c.visible, 0);
    EXPECT_EQ(p.kind, c.kind) << c.move << " " << c.row;
    EXPECT_EQ(p.row, c.row2) << c.move << " " << c.row;
    EXPECT_EQ(p.col, 4);   // code 3: the estimate quantity
  }
  EXPECT_EQ(PlanAuxMove(5, 0, 0, 0, 17, 1).col, 5);   // single sheet: unit price
}

class AuxMoveSettings : public ::testing::Test {
 protected:
  void SetUp() override { SetIniFolder(); }
  std::string File() { return suite.Read("C:\\varo4.ini"); }
  plat::test::TempSuite suite;
};

TEST_F(AuxMoveSettings, DefaultsAndWhatEachModeWrites) {
  int codes[kAuxMoveCount], moves[kAuxMoveCount];
  LoadAuxMoves(codes, moves, 0);
  for (int i = 0; i < kAuxMoveCount; ++i) {
    EXPECT_EQ(codes[i], AuxMoveDefaultCode(i)) << i;
    EXPECT_EQ(moves[i], 0) << i;
  }
  // A calculator entry into the take-off quantity goes on to the estimate quantity.
  EXPECT_EQ(AuxMoveToColumn(codes[kAuxCalcTakeoff]), 4);

  codes[kAuxUnit] = 7;
  moves[kAuxUnit] = 2;
  SaveAuxMoves(codes, moves, 0);
  const std::string f = File();
  for (int i = 0; i < kAuxMoveCount; ++i) {
    EXPECT_NE(f.find(std::string(AuxMoveKey(i)) + "="), std::string::npos) << i;
  }
  int c2[kAuxMoveCount], m2[kAuxMoveCount];
  LoadAuxMoves(c2, m2, 0);
  EXPECT_EQ(c2[kAuxUnit], 7);
  EXPECT_EQ(m2[kAuxUnit], 2);
  EXPECT_EQ(c2[kAuxCalcLabour2], 11);

  // Single-sheet mode: six keys into the sections with 5, the normal ones untouched.
  SaveAuxMoves(codes, moves, 1);
  const std::string g = File();
  EXPECT_EQ(g.substr(0, f.size()), f.substr(0, f.size()));
  const size_t h5 = g.find("[補助入力遷移H_5]");
  ASSERT_NE(h5, std::string::npos);
  size_t end = g.find('[', h5 + 1);
  const std::string section = g.substr(h5, end == std::string::npos ? std::string::npos : end - h5);
  int keys = 0;
  for (size_t p = section.find('='); p != std::string::npos; p = section.find('=', p + 1)) ++keys;
  EXPECT_EQ(keys, 6);
  EXPECT_NE(section.find("見積/請求C="), std::string::npos);
  EXPECT_EQ(section.find("拾数="), std::string::npos);
  int c5[kAuxMoveCount], m5[kAuxMoveCount];
  LoadAuxMoves(c5, m5, 1);
  EXPECT_EQ(c5[kAuxUnit], 7);
  EXPECT_EQ(c5[kAuxCalcTakeoff], 3);
}

}  // namespace
