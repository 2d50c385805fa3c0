// Code page 932 (Shift-JIS) text: conversions, the lead-byte test and cuts that never
// split a double-byte character.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// True when b is a lead byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
inline bool IsDBCSLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
int _ismbblead(unsigned int c);   // same test, C runtime name
int _ismbbtrail(unsigned int c);  // 0x40-0x7E, 0x80-0xFC
// Byte type of s[i] within the NUL-terminated text s, walking from its start:
// _MBC_SINGLE (0), _MBC_LEAD (1), _MBC_TRAIL (2), _MBC_ILLEGAL (-1).
enum { _MBC_SINGLE = 0, _MBC_LEAD = 1, _MBC_TRAIL = 2, _MBC_ILLEGAL = -1 };
int _mbsbtype(const unsigned char* s, size_t i);
// Type of byte c given the type of the byte before it (_MBC_ILLEGAL at the start).
int _mbbtype(unsigned char c, int previousType);

// The multibyte string functions of the C runtime for code page 932. They walk the text
// by characters: a lead byte and the byte after it (when that is not the terminator) form
// one character, so a trail byte never matches an ASCII character. c may be a
// double-byte character as one value (0x8140). The char overloads save the casts.
unsigned char* _mbschr(const unsigned char* s, unsigned int c);   // c == 0 finds the end
unsigned char* _mbsrchr(const unsigned char* s, unsigned int c);
unsigned char* _mbsstr(const unsigned char* s, const unsigned char* sub);  // starts on characters
unsigned char* _mbsinc(const unsigned char* p);                    // next character
unsigned char* _mbsdec(const unsigned char* start, const unsigned char* p);  // nullptr at start
size_t _mbslen(const unsigned char* s);                            // characters
size_t _mbclen(const unsigned char* p);                            // 2 for a lead byte with a trail, else 1
// Copies count bytes at most; a double-byte character that would be split at the end is
// replaced by a NUL; pads with NULs up to count and adds no terminator beyond that
// (the runtime's _mbsnbcpy).
unsigned char* _mbsnbcpy(unsigned char* dst, const unsigned char* src, size_t count);
char* _mbschr(const char* s, unsigned int c);
char* _mbsrchr(const char* s, unsigned int c);
char* _mbsstr(const char* s, const char* sub);
char* _mbsinc(const char* p);
char* _mbsdec(const char* start, const char* p);
size_t _mbslen(const char* s);
char* _mbsnbcpy(char* dst, const char* src, size_t count);

namespace plat {

// Conversions. Unmappable characters become '?' (to CP932) or U+FFFD (from CP932);
// 0x5C converts to and from U+005C. An invalid byte becomes one U+FFFD (a lead byte with
// a byte of the trail range after it that maps to nothing: one U+FFFD for both). Towards
// CP932 the compatibility forms Windows maps too are accepted (U+00A5 -> 0x5C,
// U+203E -> 0x7E, U+301C -> 0x8160, U+2212 -> 0x817C ...), so that text typed on a
// Japanese keyboard keeps its yen mark.
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);
std::u16string SjisToUtf16(std::string_view sjis);
std::string Utf16ToSjis(std::u16string_view utf16);

// Largest length <= maxBytes that ends on a character boundary of s (s is walked from
// its start; maxBytes beyond strlen is clamped).
size_t SjisCutLength(const char* s, size_t maxBytes);
// Copies at most cap-1 bytes of src into dst without splitting a character and
// terminates it; cap 0 writes nothing. Returns dst.
char* SjisCopyCut(char* dst, const char* src, size_t cap);
// The same cut for a std::string: at most maxBytes bytes, never half a character.
std::string SjisCut(std::string_view s, size_t maxBytes);
// True when byte i of s (walked from the start) is the lead byte of a double-byte pair.
bool SjisIsLeadAt(const char* s, size_t i);
// Finds the first ASCII byte c of s that is not a trail byte; npos when none.
size_t SjisFind(std::string_view s, char c, size_t from = 0);
size_t SjisFindLast(std::string_view s, char c);
// s with the ASCII letters outside double-byte characters in lower case: the key under
// which names compare without regard to case (trail bytes are never folded).
std::string SjisFoldAscii(std::string_view s);
// The same walk with the ASCII letters in upper case (names spelled as the old file
// systems store them); trail bytes are never changed.
std::string SjisUpperAscii(std::string_view s);

}  // namespace plat
