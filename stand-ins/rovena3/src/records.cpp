// Copies of records, the table's column keys and packed texts.
#include <cstring>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "rovena3/rovena3.h"

void ContentsCopy(LytContent* dst, const LytContent* src) {
  if (dst && src && dst != src) *dst = *src;
}

void SheetCopy(LytSheetBlock* dst, const LytSheetBlock* src) {
  if (dst && src && dst != src) *dst = *src;
}

int GetPosByKey(const LytSheetBlock* sheet, const char* key) {
  if (!sheet || !key) return -1;
  const int cols = sheet->cols < 0 ? 0 : sheet->cols > LYT_MAX_COLS ? LYT_MAX_COLS : sheet->cols;
  for (int i = 0; i < cols; ++i)
    if (sheet->key[i] == key) return i;
  return -1;
}

namespace {
// Two digits of the byte length, then the part; at most 99 bytes, never half a character.
char* AppendPart(char* p, const char* text) {
  if (!text) text = "";
  const size_t n = plat::SjisCutLength(text, 99);
  crt_sprintf(p, "%02d", (int)n);
  memcpy(p + 2, text, n);
  p[2 + n] = 0;
  return p + 2 + n;
}
}  // namespace

char* Make2text(char* out, const char* text1, const char* text2) {
  if (!out) return out;
  AppendPart(AppendPart(out, text1), text2);
  return out;
}

char* Make3text(char* out, const char* text1, const char* text2, const char* text3) {
  if (!out) return out;
  AppendPart(AppendPart(AppendPart(out, text1), text2), text3);
  return out;
}
