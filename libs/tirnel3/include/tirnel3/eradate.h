// Era years and printed dates of the print dialogs: the year is a Western year or a year of
// a Japanese era, the era inferred from the year number (the current era began in May
// 2019; its name is the caller's, GetGengouIni gives the configured one). Every function
// takes today's year and month from its caller, so that a dialog passes the clock and
// tests pass a fixed date.
//
// Texts are Shift-JIS; "year", "month" and "day" are the texts of the three date edits.
#pragma once
#include <string>

// 1 when an era year of 28 or more still means 平成: only while the current era has not
// reached its own year 28 (before 2046). The one place that decides it, for the print
// dialog and for the cost statement's cover.
int EraLateYearIsHeisei(int todayYear);

// 1 when an era year (value year, month value month; a blank edit reads 0) is printed in
// the current era, 0 when in 平成.
int EraYearIsCurrent(int year, int month, int todayYear, int todayMonth);

// The era year of a Western date: the current era from May 2019 on, 平成 before.
int EraYearOf(int year, int month);

// Year edit switches between the calendars; the new text of the year edit, or the text
// unchanged when there is nothing to convert.
std::string YearToSeirekiText(const std::string& yearEdit, const std::string& monthEdit, int todayYear);
std::string YearToNengouText(const std::string& yearEdit, const std::string& monthEdit);

// The year edit after a change of the month edit: while it reads " 1", months 1 to 4
// make it "31" (the last year of 平成) and any other month " 1".
std::string YearAfterMonthChange(const std::string& yearEdit, const std::string& monthEdit);

// The three edit texts of a date: "%4d" Western or "%2d" era year, "%2d" month and day.
void DateEditTexts(int year, int month, int day, int seireki, std::string* y, std::string* m, std::string* d);

struct PrnDateInput {
  std::string year, month, day;  // the edits' texts
  int seireki = 0;               // 西暦 checked
  int units[3] = {1, 1, 1};      // 年, 月, 日 checked
  std::string eraName;           // the current era's name
  int todayYear = 0, todayMonth = 0;
};

// Date text for a part selector (0 whole date, 1 year, 2 month, 4 day; others empty).
std::string PrnDateText(const PrnDateInput& in, int selector);
// One part alone (with its unit or full-width blank) when the selector names it.
std::string PrnYearText(const PrnDateInput& in, int selector);
std::string PrnMonthText(const PrnDateInput& in, int selector);
std::string PrnDayText(const PrnDateInput& in, int selector);
// The date template without numbers.
std::string PrnBlankDateText(const PrnDateInput& in);
