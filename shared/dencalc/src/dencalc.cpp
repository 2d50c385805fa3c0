/*
 * Works a four-function calculator on text: the accumulator, the pending operator and the display
 * are kept as strings, and each key turns one state into the next. Digits build the display, and
 * an operator settles the pending operation between accumulator and display. For 2 ＋ 3 ＝, the ＋
 * stores "2" and 22, the 3 starts a new number, and ＝ adds to "5".
 */
#include "dencalc/dencalc.h"

#include <cstdio>
#include <cstring>

#include "plat/crt.h"
#include "plat/cstring.h"
#include "tirnel3/calc.h"
#include "tirnel3/format.h"

namespace {
// A calculator value longer than this is an overflow.
constexpr size_t kMaxValueChars = 15;
}  // namespace

std::string DenCalc::DisplayNumber() {
  // After Feed the value is shown but counts as "0" once, so the first digit replaces it. Operator
  // and TakeForSet clear the mark beforehand and so get the value itself.
  if (fresh) {
    fresh = 0;
    return "0";
  }
  std::string n;
  for (char c : display_)
    if (c != ',') n += c;
  return n;
}

void DenCalc::Show(const std::string& number) {
  const size_t dot = number.rfind('.');
  const std::string whole = number.substr(0, dot);
  display_ = KanmaFormat_2(whole.c_str());
  if (dot != std::string::npos) display_ += number.substr(dot);
}

DenCalc::Result DenCalc::Digit(const char* key) {
  std::string base;
  if (justPressed) {
    justPressed = 0;
    base = "0";
  } else {
    base = DisplayNumber();
  }
  // With both limits at 10, ten characters beep and eleven are ignored; point and sign count,
  // commas do not.
  if ((int)base.size() > typedMax) return kIgnored;
  if ((int)base.size() >= limit) return kBeep;
  CString next;
  DentakuAddString(CString(base.c_str()), CString(key), next);
  Show((const char*)next);
  return kDone;
}

DenCalc::Result DenCalc::Operator(int op) {
  fresh = 0;
  if (justPressed) {
    // A second operator in a row replaces the first without calculating; ＝ is never stored as
    // pending.
    if (op != kEqual) pending = op;
    justPressed = op;
    return kDone;
  }
  const std::string shown = DisplayNumber();
  char out[64] = {};
  bool overflow = false;
  switch (pending) {
    case kMul: DenCalMull(out, acc_.c_str(), shown.c_str()); break;
    case kAdd: DenCalAdd(out, acc_.c_str(), shown.c_str()); break;
    case kSub: DenCalMinus(out, acc_.c_str(), shown.c_str()); break;
    case kDiv:
      // A zero divisor has no result: it goes the way of a too long one.
      if (zeroDivOverflow && crt_atof(shown.c_str()) == 0) overflow = true;
      else DenCalDiv(out, acc_.c_str(), shown.c_str());
      break;
    default: std::snprintf(out, sizeof out, "%s", shown.c_str()); break;
  }
  if (overflow || std::strlen(out) > kMaxValueChars) {
    acc_ = "0";
    pending = 0;
    justPressed = 0;
    Show(acc_);
    return kOverflow;
  }
  acc_ = out;
  Show(acc_);
  if (op != kEqual) pending = op;
  justPressed = op;
  return kDone;
}

void DenCalc::Clear() {
  acc_ = "0";
  Show(acc_);
  pending = 0;
  justPressed = 0;
}

void DenCalc::Feed(double cellValue, int zeroOption, int trimAll) {
  fresh = 1;
  if (zeroOption) {
    acc_ = "0";
  } else {
    std::string text = crt_format("%.3lf", cellValue);
    if (trimAll) {
      char buf[64] = {};
      acc_ = TrimRightZero(text.c_str(), buf);
    } else {
      // Here "2.000" becomes "2", while "2.500" stays whole.
      if (text.size() >= 4 && text.compare(text.size() - 4, 4, ".000") == 0) text.resize(text.size() - 4);
      acc_ = text;
    }
  }
  pending = 0;
  justPressed = 0;
  Show(acc_);
}

std::string DenCalc::TakeForSet() {
  fresh = 0;
  return DisplayNumber();
}
