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
// As there: "l" is 32 bits (an int or a long argument both print right), the '0' flag
// pads %s and %c too, an unknown conversion prints its character, infinity and NaN print
// "1.#INF00", "-1.#IND00", "1.#QNAN0". crt_snprintf/crt_vsnprintf follow C99: they
// always terminate when size > 0 and return the length the whole text would have.
int crt_sprintf(char* buf, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
int crt_snprintf(char* buf, size_t size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
int crt_vsnprintf(char* buf, size_t size, const char* fmt, va_list ap);
std::string crt_format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string crt_vformat(const char* fmt, va_list ap);
int crt_fprintf(FILE* f, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// wsprintf: no floating point (a "%f" prints "f" and takes no argument); output limited
// to 1024 bytes with the terminator as on Windows (cut on a character boundary).
int wsprintf(char* buf, const char* fmt, ...);
int wvsprintf(char* buf, const char* fmt, va_list ap);

// Digit strings as the Windows runtime gives them; the buffer is per thread and is
// overwritten by the next call.
char* _ecvt(double value, int ndigits, int* decpt, int* sign);
char* _fcvt(double value, int ndigits, int* decpt, int* sign);
char* _gcvt(double value, int ndigits, char* buf);

// Text to number in the C locale, with the old runtime's syntax: [blanks][sign]digits
// [.digits][(e|E|d|D)[sign]digits]; no hexadecimal, no "inf"/"nan". atoi/atol saturate
// at the 32-bit range (Windows' int and long).
double crt_atof(const char* s);
double crt_strtod(const char* s, char** end);
int crt_atoi(const char* s);
long crt_atol(const char* s);
char* _itoa(int value, char* buf, int radix);
char* _ltoa(long value, char* buf, int radix);

// The Windows runtime's rand(): 15-bit results from its linear congruential generator,
// one seed per thread (initially 1) as in its multithreaded library.
int crt_rand();
void crt_srand(unsigned int seed);
