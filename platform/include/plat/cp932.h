// Code page 932 (Shift-JIS) text: conversions, the lead-byte test and cuts that never
// split a double-byte character.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// True when b is a lead byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
bool IsDBCSLeadByte(unsigned char b);
int _ismbblead(unsigned int c);   // same test, C runtime name
int _ismbbtrail(unsigned int c);  // 0x40-0x7E, 0x80-0xFC
// Byte type of s[i] within the NUL-terminated text s, walking from its start:
// _MBC_SINGLE (0), _MBC_LEAD (1), _MBC_TRAIL (2), _MBC_ILLEGAL (-1).
enum { _MBC_SINGLE = 0, _MBC_LEAD = 1, _MBC_TRAIL = 2, _MBC_ILLEGAL = -1 };
int _mbsbtype(const unsigned char* s, size_t i);

namespace plat {

// Conversions. Unmappable characters become '?' (to CP932) or U+FFFD (from CP932);
// 0x5C converts to and from U+005C.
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
// True when byte i of s (walked from the start) is the lead byte of a double-byte pair.
bool SjisIsLeadAt(const char* s, size_t i);
// Finds the first ASCII byte c of s that is not a trail byte; npos when none.
size_t SjisFind(std::string_view s, char c, size_t from = 0);
size_t SjisFindLast(std::string_view s, char c);

}  // namespace plat
