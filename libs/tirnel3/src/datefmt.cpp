// Today's date as the cabinet and the backups print it, and the split of such a text.
// The year is the Western one; era names are the business of the settings (元号).
#include <cstring>
#include <string>

#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/format.h"

namespace {
char g_date[12];

// The integer of bytes [from, from + n) of text, leading blanks skipped; 0 beyond its end.
int FieldValue(const char* text, size_t len, size_t from, size_t n) {
  if (from >= len) return 0;
  const std::string field(text + from, from + n <= len ? n : len - from);
  return crt_atoi(field.c_str());
}
}  // namespace

char* GetDate(char* year, char* month, char* day) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  crt_sprintf(year, "%4d", (int)now.wYear);
  crt_sprintf(month, "%2d", (int)now.wMonth);
  crt_sprintf(day, "%2d", (int)now.wDay);
  crt_snprintf(g_date, sizeof g_date, "%s/%s/%s", year, month, day);
  return g_date;
}

void SplitDate(const char* date, int* year, int* month, int* day) {
  const size_t len = std::strlen(date);
  *year = FieldValue(date, len, 0, 4);
  *month = FieldValue(date, len, 5, 2);
  *day = FieldValue(date, len, 8, 2);
}
