// Calculator and small number functions.
#include "tirnel3/calc.h"

#include <cstdlib>
#include <cstring>

#include "plat/crt.h"

namespace {

// Prints v with "%lf" and removes the trailing zeros and then a trailing ".": 12.500000
// gives 12.5, 3.000000 gives 3.
char* PrintTrimmed(char* out, double v) {
  crt_sprintf(out, "%lf", v);
  size_t n = strlen(out);
  while (n > 0 && out[n - 1] == '0') out[--n] = 0;
  if (n > 0 && out[n - 1] == '.') out[--n] = 0;
  // A zero, or a value that rounds to zero, reads "0" on the display, never "-0", which
  // the next key press would turn into "-05".
  if (strcmp(out, "-0") == 0) strcpy(out, "0");
  return out;
}

}  // namespace

void DentakuAddString(const CString& display, const CString& key, CString& result) {
  if (key == ".") {
    result = display.Find('.') >= 0 ? display : display + ".";
    return;
  }
  if (display.Find('.') >= 0) {
    result = display + key;
  } else if (!display.IsEmpty() && display[0] == '0') {
    result = key;  // a leading zero is replaced by the typed key
  } else {
    result = display + key;
  }
}

char* DenCalAdd(char* out, const char* a, const char* b) { return PrintTrimmed(out, crt_atof(a) + crt_atof(b)); }
char* DenCalMinus(char* out, const char* a, const char* b) { return PrintTrimmed(out, crt_atof(a) - crt_atof(b)); }
char* DenCalMull(char* out, const char* a, const char* b) { return PrintTrimmed(out, crt_atof(a) * crt_atof(b)); }
char* DenCalDiv(char* out, const char* a, const char* b) { return PrintTrimmed(out, crt_atof(a) / crt_atof(b)); }

char* CutIfDecimalZero(char* text, int n) {
  size_t len = strlen(text);
  for (int i = 0; i < n + 1 && len > 0 && text[len - 1] == '0'; ++i) text[--len] = 0;
  if (len > 0 && text[len - 1] == '.') text[--len] = 0;
  return text;
}

int GetFileHeaderYear(int year) {
  char text[16];
  crt_snprintf(text, sizeof text, "%04d", year);
  size_t n = strlen(text);
  return crt_atoi(text + (n >= 2 ? n - 2 : 0));
}

int GetGoukeiHasuu() { return 0; }
int GetRoumuHasuu() { return 0; }
int GetKeihiHasuu() { return 0; }
int GetZatuHasuu() { return 0; }
