// Printed dates: era texts as exact Shift-JIS, the edit texts of a date, the calendar
// switches and the month rule of the year edit.
#include <gtest/gtest.h>

#include <string>

#include "tirnel3/eradate.h"

namespace {

// Builds an input the way the edit fields hold it, as texts padded to two columns. Today's year
// and month are passed in, so no result depends on the clock.
PrnDateInput Era(const char* y, const char* m, const char* d, int todayYear = 2024, int todayMonth = 6) {
  PrnDateInput in;
  in.year = y;
  in.month = m;
  in.day = d;
  in.eraName = "令和";
  in.todayYear = todayYear;
  in.todayMonth = todayMonth;
  return in;
}

TEST(PrnDate, EraYearTexts) {
  struct Case {
    const char* year;
    const char* month;
    int todayYear, todayMonth;
    const char* want;
  };
  // The year edit names no era, so the era is worked out. Year 1 is 令和 from May but 平成 up to
  // April, as 令和 began in May 2019. Years from 28 are read as 平成 until today's year reaches 2046,
  // which is 令和28 (2018 + 28); 27 is 令和 even in 2024.
  const Case cases[] = {
      {" 1", " 5", 2024, 6, "令和元年 5月 3日"},
      {" 1", " 4", 2024, 6, "平成 1年 4月 3日"},
      {"31", " 4", 2024, 6, "平成31年 4月 3日"},
      {" 6", "12", 2024, 6, "令和 6年12月 3日"},
      {"27", " 1", 2024, 6, "令和27年 1月 3日"},
      {"28", " 1", 2024, 6, "平成28年 1月 3日"},
      // Once the current era has its own year 28, a late year is no longer read as 平成.
      {"28", " 1", 2046, 1, "令和28年 1月 3日"},
      {"31", " 4", 2046, 3, "令和31年 4月 3日"},
      // An empty year edit: the era of today.
      {"", " 4", 2019, 4, "平成  年 4月 3日"},
      {"", " 4", 2019, 5, "令和  年 4月 3日"},
      {"", " 4", 2046, 1, "令和  年 4月 3日"},
      {" 0", " 4", 2018, 12, "平成 0年 4月 3日"},
      // An empty month with year 1: the era of today too.
      {" 1", "", 2020, 1, "令和元年  月 3日"},
  };
  for (const Case& c : cases) {
    PrnDateInput in = Era(c.year, c.month, " 3", c.todayYear, c.todayMonth);
    EXPECT_EQ(std::string(c.want), PrnDateText(in, 0)) << c.year << "/" << c.month << " today " << c.todayYear;
  }
}

TEST(PrnDate, SelectorsUnitsAndWesternYear) {
  PrnDateInput in = Era(" 6", " 7", " 8");
  // Selector 0 gives the whole date, 1 the year, 2 the month and 4 the day; 3 gives nothing. The
  // functions for a single part answer to 0 or their own selector and otherwise return an empty
  // text.
  EXPECT_EQ("令和 6年", PrnDateText(in, 1));
  EXPECT_EQ(" 7月", PrnDateText(in, 2));
  EXPECT_EQ("", PrnDateText(in, 3));
  EXPECT_EQ(" 8日", PrnDateText(in, 4));
  EXPECT_EQ("", PrnYearText(in, 2));
  EXPECT_EQ(" 7月", PrnMonthText(in, 0));
  EXPECT_EQ("", PrnDayText(in, 1));
  // A unit switched off is replaced by a full-width space, not dropped, so the columns of the
  // printed form stay in place.
  in.units[0] = 0;
  in.units[2] = 0;
  EXPECT_EQ("令和 6　 7月 8　", PrnDateText(in, 0));
  PrnDateInput w = Era("2024", "11", " 1");
  w.seireki = 1;
  EXPECT_EQ("2024年11月 1日", PrnDateText(w, 0));
  // Western years are padded to four columns, so "99" gets two leading spaces.
  w.year = "99";
  EXPECT_EQ("  99年", PrnYearText(w, 1));
}

TEST(PrnDate, BlankTemplates) {
  PrnDateInput in = Era(" 6", " 7", " 8");
  EXPECT_EQ("令和  年  月  日", PrnBlankDateText(in));
  // The numbers are left blank, but the year still picks the era: 30 is read as 平成.
  in.year = "30";
  EXPECT_EQ("平成  年  月  日", PrnBlankDateText(in));
  in.year = "";
  in.todayYear = 2019;
  in.todayMonth = 4;
  EXPECT_EQ("平成  年  月  日", PrnBlankDateText(in));
  in.seireki = 1;
  // Six spaces stand for the era name, four bytes in Shift-JIS, and the two-column year, so both
  // calendars give the same width.
  EXPECT_EQ("      年  月  日", PrnBlankDateText(in));
}

TEST(PrnDate, EditTextsOfADate) {
  std::string y, m, d;
  // The last day of 平成: 2019 - 1988 = 31. One day later the count restarts at 1.
  DateEditTexts(2019, 4, 30, 0, &y, &m, &d);
  EXPECT_EQ("31", y);
  EXPECT_EQ(" 4", m);
  EXPECT_EQ("30", d);
  DateEditTexts(2019, 5, 1, 0, &y, &m, &d);
  EXPECT_EQ(" 1", y);
  EXPECT_EQ(" 5", m);
  EXPECT_EQ(" 1", d);
  DateEditTexts(2020, 1, 9, 0, &y, &m, &d);
  EXPECT_EQ(" 2", y);
  DateEditTexts(2019, 5, 1, 1, &y, &m, &d);
  EXPECT_EQ("2019", y);
}

TEST(PrnDate, CalendarSwitches) {
  struct Case {
    const char* year;
    const char* month;
    int todayYear;
    const char* want;
  };
  // 平成 years add 1988 and 令和 years 2018, so 28 gives 2016 as seen from 2024 but 2046 as seen from
  // 2046. Year 1 follows today's year here, not the month: " 3" still gives 2019. An empty year
  // counts as 0 and gives 1988, and four digits are kept.
  const Case toSeireki[] = {
      {"31", " 4", 2024, "2019"}, {" 1", " 5", 2024, "2019"}, {" 1", " 3", 2024, "2019"},
      {" 1", " 3", 2018, "1989"}, {"28", " 1", 2024, "2016"}, {"28", " 1", 2046, "2046"},
      {" 6", " 1", 2024, "2024"}, {"", " 1", 2024, "1988"},  {"2024", " 1", 2024, "2024"},
  };
  for (const Case& c : toSeireki)
    EXPECT_EQ(std::string(c.want), YearToSeirekiText(c.year, c.month, c.todayYear)) << c.year << "/" << c.month;
  // The 0 is only a filler, as this direction does not take today's year.
  const Case toNengou[] = {
      {"2019", " 4", 0, "31"}, {"2019", " 5", 0, " 1"}, {"2020", " 1", 0, " 2"}, {"1989", " 1", 0, " 1"}, {"31", " 4", 0, "31"},
  };
  for (const Case& c : toNengou) EXPECT_EQ(std::string(c.want), YearToNengouText(c.year, c.month)) << c.year;
  // Switching twice: the second switch finds a four-digit (or two-digit) year and keeps it.
  std::string y = YearToSeirekiText("31", " 4", 2024);
  EXPECT_EQ("2019", YearToSeirekiText(y, " 4", 2024));
  y = YearToNengouText("2019", " 4");
  EXPECT_EQ("31", YearToNengouText(y, " 4"));
}

TEST(PrnDate, MonthChangeWithTheFirstEraYear) {
  // January to April 2019 belonged to 平成31, so year 1 becomes 31 for these months. An empty month,
  // or a year other than 1, changes nothing.
  for (int m = 1; m <= 12; ++m) {
    char month[4];
    std::snprintf(month, sizeof month, "%2d", m);
    EXPECT_EQ(m <= 4 ? "31" : " 1", YearAfterMonthChange(" 1", month)) << m;
  }
  EXPECT_EQ(" 1", YearAfterMonthChange(" 1", ""));
  EXPECT_EQ(" 6", YearAfterMonthChange(" 6", " 2"));
  EXPECT_EQ("31", YearAfterMonthChange("31", " 7"));
}

}  // namespace
