// Walking Shift-JIS text byte by byte with the C runtime's byte-type rules: after a lead
// byte a valid trail byte is a trail and anything else illegal; otherwise a lead byte is a
// lead, a printable byte (0x20-0x7E, half-width katakana 0xA1-0xDF) single, and every
// other byte (control characters such as tab and line feed, 0x7F, 0x80, 0xA0, 0xFD-0xFF)
// illegal.
#pragma once
#include "plat/cp932.h"

namespace tirnel3::mb {

enum ByteType { kIllegal = -1, kSingle = 0, kLead = 1, kTrail = 2 };

inline ByteType NextType(unsigned char c, ByteType previous) {
  if (previous == kLead) return _ismbbtrail(c) ? kTrail : kIllegal;
  if (_ismbblead(c)) return kLead;
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF)) return kSingle;
  return kIllegal;
}

// Iterates over a NUL-terminated text: Next() classifies the next byte.
class Walker {
 public:
  explicit Walker(const char* s) : p_(reinterpret_cast<const unsigned char*>(s)) {}
  bool AtEnd() const { return *p_ == 0; }
  unsigned char Byte() const { return *p_; }
  ByteType Next() { type_ = NextType(*p_++, type_); return type_; }
  const char* Pos() const { return reinterpret_cast<const char*>(p_); }
 private:
  const unsigned char* p_;
  ByteType type_ = kSingle;
};

// True when the byte at p starts a double-byte character (a lead byte and a trail byte).
inline bool IsPair(const char* p) {
  return _ismbblead((unsigned char)p[0]) && p[1] != 0 && _ismbbtrail((unsigned char)p[1]);
}

}  // namespace tirnel3::mb
