// FILETIME / SYSTEMTIME conversions and the clocks: GetLocalTime, GetSystemTime,
// GetTickCount. A FILETIME counts 100 ns since 1601-01-01 UTC.
#include <time.h>

#include "fsutil.h"
#include "plat/files.h"

namespace {

// Converts between 64-bit tick counts, broken-down calendar fields and Unix seconds, and reads the
// system clocks. Calendar conversions go through a day number where 1601-01-01 is 0: ticks split
// into days plus a remainder, and the two civil-date helpers map days to year, month and day. Tick
// values travel as two 32-bit halves, so the functions here join them before arithmetic and split
// the result afterwards. The local/UTC pair shifts ticks by the zone offset in force at the time
// of the call. No state is kept between calls.
const int64_t kTicksPerSecond = 10000000LL;
const int64_t kTicksPerDay = 86400LL * kTicksPerSecond;

// Days since 1601-01-01 (proleptic Gregorian) for a date; the inverse below.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February therefore
  // belong to the previous year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = (unsigned)(y - era * 400);
  // March 1 gives 0 and April 1 gives (153 + 2) / 5 = 31. For m > 2 the unsigned addition of -3
  // wraps round to m - 3.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1601-01-01, era is 4 and doe is 306, so 584388 + 306 - 719468 + 134774 = 0.
  return era * 146097 + (int64_t)doe - 719468 + 134774;  // 134774 days from 1601 to 1970
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z -= 134774;
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = (unsigned)(z - era * 146097);
  // The corrections take out leap days before dividing by 365. On the last day of an era, doe
  // 146096 becomes 145999 and yields 399; without the final term it would yield 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = (int64_t)yoe + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

void FromTm(const struct tm& t, long nsec, SYSTEMTIME* st) {
  st->wYear = (WORD)(t.tm_year + 1900);
  st->wMonth = (WORD)(t.tm_mon + 1);
  st->wDayOfWeek = (WORD)t.tm_wday;
  st->wDay = (WORD)t.tm_mday;
  st->wHour = (WORD)t.tm_hour;
  st->wMinute = (WORD)t.tm_min;
  // A leap second can arrive as 60, which SystemTimeToFileTime would reject.
  st->wSecond = (WORD)(t.tm_sec > 59 ? 59 : t.tm_sec);
  st->wMilliseconds = (WORD)(nsec / 1000000);
}

// The current time, split into fields by localtime_r or gmtime_r.
void Now(struct tm* (*split)(const time_t*, struct tm*), SYSTEMTIME* st) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm t;
  split(&ts.tv_sec, &t);
  FromTm(t, ts.tv_nsec, st);
}

}  // namespace

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
  if (!ft || !st) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t v = ((uint64_t)ft->dwHighDateTime << 32) | ft->dwLowDateTime;
  // Values with the top bit set are refused, which also keeps the year small enough for a WORD.
  if (v & 0x8000000000000000ULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t days = (int64_t)(v / (uint64_t)kTicksPerDay);
  int64_t rest = (int64_t)(v % (uint64_t)kTicksPerDay);
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  st->wYear = (WORD)y;
  st->wMonth = (WORD)m;
  st->wDay = (WORD)d;
  st->wDayOfWeek = (WORD)((days + 1) % 7);  // 1601-01-01 was a Monday
  st->wHour = (WORD)(rest / (3600 * kTicksPerSecond));
  rest %= 3600 * kTicksPerSecond;
  st->wMinute = (WORD)(rest / (60 * kTicksPerSecond));
  rest %= 60 * kTicksPerSecond;
  st->wSecond = (WORD)(rest / kTicksPerSecond);
  rest %= kTicksPerSecond;
  // One millisecond is 10000 ticks; any finer remainder is dropped, so a round trip can lose up to
  // 9999 ticks.
  st->wMilliseconds = (WORD)(rest / 10000);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // wDayOfWeek is neither checked nor used. The year limit keeps the result below 2^63, so
  // FileTimeToSystemTime accepts it.
  if (!st || !ft || st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 ||
      st->wDay < 1 || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // February has 29 days in 2000 but 28 in 1900.
  int dim = kDays[st->wMonth - 1] + (st->wMonth == 2 && IsLeap(st->wYear) ? 1 : 0);
  if (st->wDay > dim) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay);
  uint64_t v = (uint64_t)days * (uint64_t)kTicksPerDay +
               (uint64_t)((st->wHour * 3600 + st->wMinute * 60 + st->wSecond) * kTicksPerSecond) +
               (uint64_t)st->wMilliseconds * 10000ULL;
  ft->dwLowDateTime = (DWORD)(v & 0xFFFFFFFFu);
  ft->dwHighDateTime = (DWORD)(v >> 32);
  return TRUE;
}

namespace {
// The local zone's present offset from UTC in seconds, as Windows uses it for file times.
long LocalBias() {
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  return t.tm_gmtoff;
}
}  // namespace

BOOL FileTimeToLocalFileTime(const FILETIME* ft, FILETIME* local) {
  if (!ft || !local) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t v = (int64_t)(((uint64_t)ft->dwHighDateTime << 32) | ft->dwLowDateTime);
  // The offset is today's, not the one for the date being converted: with +3600 now, 36000000000
  // ticks are added even to a time from another season.
  v += (int64_t)LocalBias() * kTicksPerSecond;
  // A shift to before 1601 is held at 0, so the opposite conversion can't restore such a time.
  if (v < 0) v = 0;
  local->dwLowDateTime = (DWORD)((uint64_t)v & 0xFFFFFFFFu);
  local->dwHighDateTime = (DWORD)((uint64_t)v >> 32);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* ft) {
  if (!ft || !local) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t v = (int64_t)(((uint64_t)local->dwHighDateTime << 32) | local->dwLowDateTime);
  // Undoes FileTimeToLocalFileTime only while the zone offset stays the same between the two
  // calls.
  v -= (int64_t)LocalBias() * kTicksPerSecond;
  if (v < 0) v = 0;
  ft->dwLowDateTime = (DWORD)((uint64_t)v & 0xFFFFFFFFu);
  ft->dwHighDateTime = (DWORD)((uint64_t)v >> 32);
  return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  // Both halves are joined as unsigned, so the high part decides first. Neither pointer may be
  // null.
  uint64_t x = ((uint64_t)a->dwHighDateTime << 32) | a->dwLowDateTime;
  uint64_t y = ((uint64_t)b->dwHighDateTime << 32) | b->dwLowDateTime;
  return x < y ? -1 : x > y ? 1 : 0;
}

void GetLocalTime(SYSTEMTIME* st) { Now(localtime_r, st); }

void GetSystemTime(SYSTEMTIME* st) { Now(gmtime_r, st); }

void GetSystemTimeAsFileTime(FILETIME* ft) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  uint64_t v = plat::detail::FileTimeFromUnix(ts.tv_sec, ts.tv_nsec);
  ft->dwLowDateTime = (DWORD)(v & 0xFFFFFFFFu);
  ft->dwHighDateTime = (DWORD)(v >> 32);
}

DWORD GetTickCount() {
  struct timespec ts;
  // The monotonic clock doesn't jump when the wall clock is set.
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = (uint64_t)ts.tv_sec * 1000ULL + (uint64_t)ts.tv_nsec / 1000000ULL;
  // Keeps the low 32 bits, so the count wraps after about 49.7 days; unsigned subtraction still
  // gives correct shorter intervals.
  return (DWORD)ms;
}

namespace plat {
FILETIME FileTimeFromTimeT(time_t t) {
  uint64_t v = detail::FileTimeFromUnix(t, 0);
  FILETIME ft;
  ft.dwLowDateTime = (DWORD)(v & 0xFFFFFFFFu);
  ft.dwHighDateTime = (DWORD)(v >> 32);
  return ft;
}
time_t TimeTFromFileTime(const FILETIME& ft) {
  uint64_t v = ((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
  // 11644473600 is 134774 days of 86400 seconds. Dividing first rounds towards the earlier second,
  // so half a second before 1970 gives -1.
  return (time_t)((int64_t)(v / 10000000ULL) - 11644473600LL);
}
}  // namespace plat
