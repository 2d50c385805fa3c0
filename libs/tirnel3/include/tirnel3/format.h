// Number and text formatting shared by every screen, statement and file of the suite.
//
// Texts are NUL-terminated Shift-JIS bytes; lengths and positions count bytes. Functions
// that walk a text classify each byte as the C runtime's multibyte byte-type test does
// (single, lead, trail, illegal), so a trail byte never matches an ASCII delimiter.
// KanmaFormat_1, KanmaFormat_2 and GetDate return a static buffer that the next call
// overwrites; MyStrtok remembers one position in the caller's text between calls.
#pragma once
#include "plat/wintypes.h"

// out: text with every "," removed.
void CutKanma(const char* text, char* out);
// out: empty for a null text or one of 100 bytes or more; a text of two or more bytes
// that begins with a double quote loses its first and last byte; else a copy.
char* CutDblKanma(char* out, const char* text);
// Fixed-width field cut: at most n bytes (n 0: the whole text) without trailing blanks.
// A text shorter than n is padded with NULs, which stop the scan for blanks.
char* CutSpace(const char* text, char* out, int n);
// Full-width digits and "．" / "。" made ASCII; other characters as they are.
char* ToHankakuNum(const char* text, char* out);
// Thousands separators. Results of equal decimals keep their width: zero decimals become
// blanks, so that right-aligned decimal points line up. Static buffer of 32 bytes shared
// by both; the result is at most 31 bytes (a longer one is cut).
char* KanmaFormat_1(double value, int decimals);  // decimals 1-3, else 0
char* KanmaFormat_2(const char* numberText);       // may begin with the yen mark (0x5C)
// 1 when the text is empty or all blanks.
int IsAllSpace(const char* text);
// 1 when every byte is a digit, a blank, ",", "-" or the yen mark (an empty text too).
int IsAllNumber(const char* text);
// Double rectangles are four doubles: top, bottom, right, left.
void DblRectToRect(const double dblRect[4], RECT* rect);  // truncated toward zero
void RectToDblRect(const RECT* rect, double dblRect[4]);  // each value + 0.444
// 1 while Shift / Ctrl is held (window layer).
int IsShiftKeyDown();
int IsCtrlKeyDown();
// A proposed file name: backslash, "/", ":", "*", "?", "<", ">", "|" and the double quote
// become "_" wherever they stand; ";", "." and the blank only at their first occurrence.
// Changed in place; returns text.
char* FileNameFormat(char* text);
// Packed texts: parts stored as a two-digit byte length followed by the part
// ("05Hello03abc"). Parts are caller buffers of 200 bytes; missing parts are empty.
void Split3text(const char* packed, char* part1, char* part2, char* part3);
void Split2text(const char* packed, char* part1, char* part2);
// Today as "%4d" / "%2d" / "%2d" into the three buffers (5 bytes, 3 and 3 at least) and
// "y/m/d" of them in a static buffer (2019/ 3/ 5). Western years: no era is printed.
char* GetDate(char* year, char* month, char* day);
// Year from bytes 0-3, month from 5-6, day from 8-9 (leading blanks skipped).
void SplitDate(const char* date, int* year, int* month, int* day);
// Tokenizer. text null continues from the remembered position. separator tab, blank or
// ",": fields end at it; a field in double quotes runs to its closing quote; any other
// separator: fields end at a line feed. A field holds at most 100 bytes (out: 101); a
// longer one is returned in pieces. Returns 1 with a field in out, 0 when nothing is left.
int MyStrtok(const char* text, char* out, int separator);
// Half-width upper case: full-width digits, Latin letters and katakana become their
// half-width forms ("ガ" gives "ｶﾞ"), "ー" gives "ｰ", "－" gives "-", ASCII letters are made
// upper case; everything else stays. Changed in place; returns text.
char* BaiToHan(char* text);
// out: text without leading and trailing blanks (0x20 only).
char* MyTrim(char* out, const char* text);
// out: number text without trailing decimal zeros ("12.500" -> "12.5", "12.000" -> "12").
char* TrimRightZero(const char* text, char* out);
