// The C runtime number formatting and conversion the suite's files and screens rely on:
// "%.Nf" rounds an exact half away from zero, "%e"/"%g" print three exponent digits,
// _ecvt/_fcvt and wsprintf behave as the Windows runtime does, and conversions from text
// always run in the C locale whatever locale the process has.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

// printf family with the Windows runtime's number output. Supports flags - + space # 0,
// width and precision (also *), lengths h hh l ll I64 L, conversions d i u o x X c s f F
// e E g G p %. "%s" takes bytes as they are (Shift-JIS passes through).
int crt_sprintf(char* buf, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int crt_snprintf(char* buf, size_t size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
int crt_vsnprintf(char* buf, size_t size, const char* fmt, va_list ap);
std::string crt_format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string crt_vformat(const char* fmt, va_list ap);
int crt_fprintf(FILE* f, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// wsprintf: no floating point; output limited to 1024 bytes as on Windows.
int wsprintf(char* buf, const char* fmt, ...);
int wvsprintf(char* buf, const char* fmt, va_list ap);

// Digit strings as the Windows runtime gives them; the buffer is per thread and is
// overwritten by the next call.
char* _ecvt(double value, int ndigits, int* decpt, int* sign);
char* _fcvt(double value, int ndigits, int* decpt, int* sign);
char* _gcvt(double value, int ndigits, char* buf);

// Text to number in the C locale.
double crt_atof(const char* s);
double crt_strtod(const char* s, char** end);
int crt_atoi(const char* s);
long crt_atol(const char* s);
char* _itoa(int value, char* buf, int radix);
char* _ltoa(long value, char* buf, int radix);

// The Windows runtime's rand(): 15-bit results from its linear congruential generator.
int crt_rand();
void crt_srand(unsigned int seed);
