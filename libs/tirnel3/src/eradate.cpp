// Era years and printed dates.
#include "tirnel3/eradate.h"

#include <cstdlib>

#include "plat/crt.h"

namespace {
constexpr char kHeisei[] = "平成";
constexpr char kWide[] = "　";  // the full-width blank that stands for an unchecked unit

// atoi of at most the first 8 bytes, as the edit texts are read.
int Value(const std::string& s) { return std::atoi(s.substr(0, 8).c_str()); }

// Year text without unit.
std::string YearPart(const PrnDateInput& in) {
  std::string y = in.year.substr(0, 8);
  if (in.seireki) return crt_format("%4s", y.c_str());
  int a = Value(in.year);
  int b = Value(in.month);
  // Only year 1 of the current era is printed as 元; year 1 judged to be 平成 keeps its digit.
  if (EraYearIsCurrent(a, b, in.todayYear, in.todayMonth))
    return crt_format("%s%2s", in.eraName.c_str(), a == 1 ? "元" : y.c_str());
  return crt_format("%s%2s", kHeisei, y.c_str());
}
// The blank is as wide as the unit it replaces, so the printed columns don't shift.
std::string Unit(const PrnDateInput& in, int i, const char* unit) { return in.units[i] ? unit : kWide; }
}  // namespace

// Year 28 of the current era is 2046 (2018 + 28). Before then, an era year of 28 or more can only
// be meant as 平成: 30 is 2018.
int EraLateYearIsHeisei(int todayYear) { return todayYear < 2018 + 28 ? 1 : 0; }

// Decides which era a bare era year belongs to: 1 in May is current, 1 in April is 平成. Years 2 to
// 27 count as current whatever the month.
int EraYearIsCurrent(int year, int month, int todayYear, int todayMonth) {
  if ((year == 1 && month > 4) || (year >= 2 && year <= 27)) return 1;
  // Year 1 without a month, or no year at all, can't be placed by itself, so today's date decides,
  // with the change at May 2019.
  if (year < 1 || month < 1) return (todayYear > 2019 || (todayYear == 2019 && todayMonth >= 5)) ? 1 : 0;
  if (year >= 28) return EraLateYearIsHeisei(todayYear) ? 0 : 1;
  return 0;  // year 1 in January to April: 平成 1
}

// 2019 is split by month: April gives 31, May gives 1.
int EraYearOf(int year, int month) {
  return (year >= 2020 || (year == 2019 && month > 4)) ? year - 2018 : year - 1988;
}

// A year above 999 is already Western and comes back untouched. Unlike EraYearIsCurrent, year 1 in
// January to April becomes 2019 once today is past 2018; YearToNengouText turns that back into 31.
std::string YearToSeirekiText(const std::string& yearEdit, const std::string& monthEdit, int todayYear) {
  int y = Value(yearEdit), m = Value(monthEdit);
  if (y > 999) return yearEdit;
  bool current = (y == 1 && m > 4) || (y >= 2 && y <= 27) || (y == 1 && m < 5 && todayYear > 2018) ||
                 (y >= 28 && !EraLateYearIsHeisei(todayYear));
  return crt_format("%4d", current ? y + 2018 : y + 1988);
}

std::string YearToNengouText(const std::string& yearEdit, const std::string& monthEdit) {
  int y = Value(yearEdit), m = Value(monthEdit);
  if (y < 1000) return yearEdit;
  return crt_format("%2d", EraYearOf(y, m));
}

// Both " 1" and "31" stand for 2019, so the change keeps the Western year. Only the exact
// two-character text that DateEditTexts writes is matched; a blank month leaves it alone.
std::string YearAfterMonthChange(const std::string& yearEdit, const std::string& monthEdit) {
  if (yearEdit != " 1") return yearEdit;
  int m = Value(monthEdit);
  return (m >= 1 && m <= 4) ? "31" : " 1";
}

void DateEditTexts(int year, int month, int day, int seireki, std::string* y, std::string* m, std::string* d) {
  *y = seireki ? crt_format("%4d", year) : crt_format("%2d", EraYearOf(year, month));
  *m = crt_format("%2d", month);
  *d = crt_format("%2d", day);
}

// Selector 0 asks for all parts, and 1, 2 and 4 for year, month and day alone. They don't combine:
// 3 gives an empty text from all three functions.
std::string PrnYearText(const PrnDateInput& in, int selector) {
  if (selector != 0 && selector != 1) return "";
  return YearPart(in) + Unit(in, 0, "年");
}
std::string PrnMonthText(const PrnDateInput& in, int selector) {
  if (selector != 0 && selector != 2) return "";
  return crt_format("%2s", in.month.c_str()) + Unit(in, 1, "月");
}
std::string PrnDayText(const PrnDateInput& in, int selector) {
  if (selector != 0 && selector != 4) return "";
  return crt_format("%2s", in.day.c_str()) + Unit(in, 2, "日");
}
std::string PrnDateText(const PrnDateInput& in, int selector) {
  return PrnYearText(in, selector) + PrnMonthText(in, selector) + PrnDayText(in, selector);
}

// The typed year and month serve only to pick the era name; their digits are not printed.
std::string PrnBlankDateText(const PrnDateInput& in) {
  if (in.seireki) return "      年  月  日";
  int a = Value(in.year), b = Value(in.month);
  // The conditional yields a temporary string, which the const reference keeps alive to the end of
  // the function.
  const std::string& era = EraYearIsCurrent(a, b, in.todayYear, in.todayMonth) ? in.eraName : std::string(kHeisei);
  return era + "  年  月  日";
}
