// Row symbols and the symbol library.
#include "ostrel3/rzfsymbol.h"

char* GetFullSymFileName(const char*, char* buf) { buf[0] = 0; return buf; }
int DrawSymbol(HDC, const char*, const char*, const char*, RECT*, int, int, int, DWORD, int) { return 0; }
int DrawBitmapSymbol(HDC, const char*, RECT*, int, int, DWORD) { return 0; }
int GetVeskoRzfGroupKey(const char*, char (*)[50]) { return 0; }
char* GetVeskoRzfGroupName(const char*, const char*, char* buf) { buf[0] = 0; return buf; }
char* GetVeskoRzfGroupDir(const char*, const char*, char* buf) { buf[0] = 0; return buf; }
int GetVeskoRzfGroupCode(const char*, const char*) { return 0; }
const char* GetVeskoRzfSymPath(const char*, const char*) { return ""; }
