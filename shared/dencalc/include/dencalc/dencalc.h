// The pocket calculator of the palettes, apart from its window: accumulator, pending
// operator, the operator key pressed last and the display. Keys name what the palette
// shows: digits "0"-"9", "00", "000", "."; operators 21 ×, 22 ＋, 23 ÷, 24 ―, 25 ＝.
#pragma once
#include <string>

class DenCalc {
 public:
  enum Result { kDone, kIgnored, kBeep, kOverflow };
  enum { kMul = 21, kAdd = 22, kDiv = 23, kSub = 24, kEqual = 25 };
  Result Digit(const char* key);
  Result Operator(int op);
  void Clear();                                // CE
  // A cell's value handed over: "0" with the zero option, else "%.3lf" of the value with
  // its zero decimals trimmed (trimAll: every trailing zero, else only a whole ".000").
  void Feed(double cellValue, int zeroOption, int trimAll = 1);
  std::string TakeForSet();                    // the number "設定" enters (clears the fresh mark)
  std::string DisplayNumber();                 // the display without commas ("0" when fresh)
  // Shows a number text: its integer part grouped by thousands, the rest as typed.
  void Show(const std::string& number);
  const std::string& Display() const { return display_; }   // with thousands separators
  const std::string& Accumulator() const { return acc_; }
  int pending = 0;       // 0 or 21-24
  int justPressed = 0;   // the last operator key, 0 after a digit
  int fresh = 0;         // a cell value was just handed over
  int limit = 10;        // a number this long beeps at the next key
  int typedMax = 10;     // a number longer than this ignores the next key
  int zeroDivOverflow = 1;   // ÷ 0 as an overflow; 0 leaves it to DenCalDiv

 private:
  std::string acc_ = "0";
  std::string display_ = "0";
};
