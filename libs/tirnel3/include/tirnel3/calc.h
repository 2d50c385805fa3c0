// Calculator and small number functions. Number texts are decimal texts in
// the C locale; computation is in double precision.
#pragma once
#include "plat/cstring.h"

// The calculator display after a key press ("0"-"9", "00", "000", ".").
void DentakuAddString(const CString& display, const CString& key, CString& result);
// out = a + b, a - b, a x b, a / b, printed "%lf" without trailing zeros (nor a trailing
// "."); return out. out must hold the printed value (a calculator's values need 64 bytes).
char* DenCalAdd(char* out, const char* a, const char* b);
char* DenCalMinus(char* out, const char* a, const char* b);
char* DenCalMull(char* out, const char* a, const char* b);
char* DenCalDiv(char* out, const char* a, const char* b);
// Removes at most n + 1 trailing "0", then one trailing "."; returns text.
char* CutIfDecimalZero(char* text, int n);
// The last two digits of year written "%04d" (2024 gives 24, 2005 gives 5).
int GetFileHeaderYear(int year);
// No setting feeds these four: always 0.
int GetGoukeiHasuu();
int GetRoumuHasuu();
int GetKeihiHasuu();
int GetZatuHasuu();
