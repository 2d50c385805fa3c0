// Code page 932: conversions, byte types, cuts and searches.
#include "plat/cp932.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Shift-JIS spelled as bytes: this file compiles as UTF-8.
const std::string kHyou = "\x95\x5C";          // 表 (trail byte 0x5C)
const std::string kSo = "\x83\x5C";            // ソ (trail byte 0x5C)
const std::string kA = "\x82\xA0";             // あ
const std::string kKanaKa = "\xB6";            // ｶ (half-width)
const std::string kErrorText = "\x83\x47\x83\x89\x81\x5B";  // エラー

struct ConvCase {
  std::string sjis;
  std::string utf8;
};

TEST(Cp932, ConversionsRoundTrip) {
  const std::vector<ConvCase> cases = {
      {"", ""},
      {"abc 123", "abc 123"},
      {"C:\\ULDRA\\DATA\\", "C:\\ULDRA\\DATA\\"},                      // 0x5C is the backslash
      {kHyou, "表"},
      {kSo + "\\", "ソ\\"},
      {kA + kKanaKa + "\xDE", "あｶﾞ"},                                    // half-width kana
      {"\xB1\xB2\xB3\xB4\xB5", "ｱｲｳｴｵ"},
      {kErrorText, "エラー"},
      {"\x81\x60\x81\x5F\x81\x7C", "～＼－"},                            // Microsoft's table
      {"\x87\x40\xFA\x5C\xFA\x40", "①纊ⅰ"},                            // NEC and IBM rows
      {"D:\\EST\\DATA\\\x8C\xA9\x90\xCF\\", "D:\\EST\\DATA\\見積\\"},
      {"~", "~"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
    std::u16string w = SjisToUtf16(c.sjis);
    EXPECT_EQ(Utf16ToSjis(w), c.sjis) << c.utf8;
  }
  // The NEC-selected copy of an IBM character reads the same and writes as the IBM one.
  EXPECT_EQ(SjisToUtf8("\xED\x40"), "纊");
  EXPECT_EQ(SjisToUtf16(kHyou), u"表");
  EXPECT_EQ(SjisToUtf16("\\"), u"\\");
  EXPECT_EQ(Utf16ToSjis(u"ｶﾞ表"), kKanaKa + "\xDE" + kHyou);
}

TEST(Cp932, UnmappableAndInvalid) {
  // To CP932: what the code page lacks becomes '?'.
  EXPECT_EQ(Utf8ToSjis("a😀b"), "a?b");
  EXPECT_EQ(Utf8ToSjis("한"), "?");
  EXPECT_EQ(Utf16ToSjis(u"x\xD800y"), "x?y");                  // lone surrogate
  EXPECT_EQ(Utf16ToSjis(u"\U0001F600"), "?");                  // pair, unmappable
  EXPECT_EQ(Utf8ToSjis(std::string("a\xFF" "b")), "a?b");      // malformed UTF-8
  EXPECT_EQ(Utf8ToSjis(std::string("a\xE3\x81")), "a??");      // cut short at the end
  // Compatibility forms as Windows maps them.
  EXPECT_EQ(Utf8ToSjis("¥100"), "\\100");
  EXPECT_EQ(Utf8ToSjis("〜"), "\x81\x60");
  EXPECT_EQ(Utf8ToSjis("−"), "\x81\x7C");
  // From CP932: invalid bytes become U+FFFD, never read past the end.
  EXPECT_EQ(SjisToUtf8("a\x81"), "a\uFFFD");                   // lone lead byte at the end
  EXPECT_EQ(SjisToUtf8("\x81 x"), "\uFFFD x");                 // lead byte with no trail
  EXPECT_EQ(SjisToUtf8("\x85\x40z"), "\uFFFDz");               // unassigned pair: one U+FFFD
  EXPECT_EQ(SjisToUtf8("\xFD\xFEz"), "\uFFFD\uFFFDz");
  std::string withNul("a\0b", 3);
  EXPECT_EQ(SjisToUtf8(withNul), withNul);
  // Only the given length is read.
  const char buf[] = {'\x95', '\x5C', '\x95'};
  EXPECT_EQ(SjisToUtf8(std::string_view(buf, 2)), "表");
  EXPECT_EQ(SjisToUtf8(std::string_view(buf, 3)), "表\uFFFD");
  // Long text crosses the converter's buffer.
  std::string longSjis, longUtf8;
  for (int i = 0; i < 3000; i++) {
    longSjis += kHyou + "a";
    longUtf8 += "表a";
  }
  EXPECT_EQ(SjisToUtf8(longSjis), longUtf8);
  EXPECT_EQ(Utf8ToSjis(longUtf8), longSjis);
}

TEST(Cp932, ByteTests) {
  for (int b = 0; b < 256; b++) {
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    bool trail = (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    EXPECT_EQ(IsDBCSLeadByte((unsigned char)b), lead) << b;
    EXPECT_EQ(_ismbblead((unsigned)b) != 0, lead) << b;
    EXPECT_EQ(_ismbbtrail((unsigned)b) != 0, trail) << b;
  }
}

TEST(Cp932, MbsbtypeWalksFromTheStart) {
  // a 表 ｶ ソ \ , then a lead byte with an illegal trail, then x
  std::string s = "a" + kHyou + kKanaKa + kSo + "\\" + "\x81\x20" + "x";
  const auto* u = (const unsigned char*)s.c_str();
  const int expected[] = {_MBC_SINGLE, _MBC_LEAD,  _MBC_TRAIL, _MBC_SINGLE, _MBC_LEAD,
                          _MBC_TRAIL,  _MBC_SINGLE, _MBC_LEAD, _MBC_ILLEGAL, _MBC_SINGLE};
  ASSERT_EQ(s.size(), sizeof expected / sizeof expected[0]);
  for (size_t i = 0; i < s.size(); i++) EXPECT_EQ(_mbsbtype(u, i), expected[i]) << i;
  EXPECT_EQ(_mbsbtype(u, s.size()), _MBC_ILLEGAL);      // the terminator
  EXPECT_EQ(_mbsbtype(u, s.size() + 5), _MBC_ILLEGAL);  // past it: stops at the NUL
  EXPECT_TRUE(SjisIsLeadAt(s.c_str(), 1));
  EXPECT_FALSE(SjisIsLeadAt(s.c_str(), 2));
  EXPECT_TRUE(SjisIsLeadAt(s.c_str(), 4));
  EXPECT_FALSE(SjisIsLeadAt(s.c_str(), 6));
  // A 0x95 that is a trail byte is not a lead.
  std::string t = "\x95\x95\x95\x5C";  // 0x95 0x95 | 0x95 0x5C
  EXPECT_TRUE(SjisIsLeadAt(t.c_str(), 0));
  EXPECT_FALSE(SjisIsLeadAt(t.c_str(), 1));
  EXPECT_TRUE(SjisIsLeadAt(t.c_str(), 2));
}

TEST(Cp932, CutsAtEveryBoundary) {
  // Mixed text: a(1) 表(2) ｶ(1) ソ(2) b(1) あ(2)
  std::string s = "a" + kHyou + kKanaKa + kSo + "b" + kA;
  const size_t boundaries[] = {0, 1, 3, 4, 6, 7, 9};
  for (size_t max = 0; max <= s.size() + 3; max++) {
    size_t want = 0;
    for (size_t b : boundaries)
      if (b <= max) want = b;
    EXPECT_EQ(SjisCutLength(s.c_str(), max), want) << max;
    EXPECT_EQ(SjisCut(s, max), s.substr(0, want)) << max;
    // SjisCopyCut into an exact-size buffer with guards on both sides.
    size_t cap = max;
    std::vector<char> buf(cap + 2, '#');
    SjisCopyCut(buf.data() + 1, s.c_str(), cap);
    EXPECT_EQ(buf[0], '#');
    EXPECT_EQ(buf[cap + 1], '#') << "wrote past cap " << cap;
    if (cap > 0) {
      size_t cut = 0;
      for (size_t b : boundaries)
        if (b <= cap - 1) cut = b;
      EXPECT_EQ(std::string(buf.data() + 1), s.substr(0, cut)) << cap;
    } else {
      EXPECT_EQ(buf[1], '#');  // cap 0 writes nothing
    }
  }
  // A lone lead byte at the end of the text counts as one byte.
  EXPECT_EQ(SjisCutLength("ab\x95", 10), 3u);
  EXPECT_EQ(SjisCutLength(nullptr, 10), 0u);
}

TEST(Cp932, FindSkipsTrailBytes) {
  std::string s = "C:\\" + kHyou + "\\" + kSo + "x\\y";
  // bytes: C : \ 95 5C \ 83 5C x \ y
  EXPECT_EQ(SjisFind(s, '\\'), 2u);
  EXPECT_EQ(SjisFind(s, '\\', 3), 5u);
  EXPECT_EQ(SjisFind(s, '\\', 4), 5u);  // a start inside a character still walks from 0
  EXPECT_EQ(SjisFind(s, '\\', 6), 9u);
  EXPECT_EQ(SjisFindLast(s, '\\'), 9u);
  EXPECT_EQ(SjisFind(kHyou + kSo, '\\'), std::string_view::npos);
  EXPECT_EQ(SjisFindLast(kHyou + kSo, '\\'), std::string_view::npos);
  EXPECT_EQ(SjisFind("\x83\x41" "A", 'A'), 2u);  // ア's trail byte is 'A'
  EXPECT_EQ(SjisFind("", 'a'), std::string_view::npos);
}

// Case folding of names touches single-byte letters only: a trail byte in 'a'..'z' or
// 'A'..'Z' (ピ is 83 73, ア is 83 41) is part of its character.
TEST(Cp932, CaseFoldingLeavesTrailBytes) {
  const struct {
    std::string in, upper, lower;
  } cases[] = {
      {"data1.lzh", "DATA1.LZH", "data1.lzh"},
      {"\x83\x73" "a.lzh", "\x83\x73" "A.LZH", "\x83\x73" "a.lzh"},
      {"\x83\x41" "B", "\x83\x41" "B", "\x83\x41" "b"},
      {"x\x83", "X\x83", "x\x83"},  // a lead byte at the end
      {"", "", ""},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(SjisUpperAscii(k.in), k.upper) << k.in;
    EXPECT_EQ(SjisFoldAscii(k.in), k.lower) << k.in;
  }
}

TEST(Cp932, MultibyteStringFunctions) {
  std::string s = "a" + kHyou + "\\b" + kSo + "\\";
  const char* c = s.c_str();
  EXPECT_EQ(_mbschr(c, '\\'), c + 3);
  EXPECT_EQ(_mbsrchr(c, '\\'), c + 7);
  EXPECT_EQ(_mbschr(c, 0x955C), c + 1);  // a double-byte character as one value
  EXPECT_EQ(_mbschr(c, 0), c + s.size());
  EXPECT_EQ(_mbschr(kHyou.c_str(), '\\'), nullptr);
  EXPECT_EQ(_mbsrchr(kSo.c_str(), '\\'), nullptr);
  // _mbsstr: a match never starts on a trail byte.
  std::string hay = kHyou + "\\x";  // 95 5C 5C 78
  EXPECT_EQ(_mbsstr(hay.c_str(), "\\x"), hay.c_str() + 2);
  EXPECT_EQ(_mbsstr(kHyou.c_str(), "\\"), nullptr);
  EXPECT_EQ(_mbsstr(c, ""), c);
  EXPECT_EQ(_mbslen(c), 6u);
  EXPECT_EQ(_mbsinc(c), c + 1);
  EXPECT_EQ(_mbsinc(c + 1), c + 3);
  EXPECT_EQ(_mbsdec(c, c + 3), c + 1);
  EXPECT_EQ(_mbsdec(c, c + 1), c);
  EXPECT_EQ(_mbsdec(c, c), nullptr);
  EXPECT_EQ(_mbclen((const unsigned char*)c + 1), 2u);
  EXPECT_EQ(_mbbtype(0x95, _MBC_SINGLE), _MBC_LEAD);
  EXPECT_EQ(_mbbtype(0x5C, _MBC_LEAD), _MBC_TRAIL);
  // _mbsnbcpy: a character that would be split becomes a NUL; padding to count.
  char out[8];
  std::memset(out, '#', sizeof out);
  _mbsnbcpy(out, ("a" + kHyou).c_str(), 2);
  EXPECT_EQ(out[0], 'a');
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], '#');
  std::memset(out, '#', sizeof out);
  _mbsnbcpy(out, "ab", 5);
  EXPECT_EQ(std::string(out, 5), std::string("ab\0\0\0", 5));
  EXPECT_EQ(out[5], '#');
}

}  // namespace
