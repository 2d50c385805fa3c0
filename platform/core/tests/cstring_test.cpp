// The framework string's members as the programs use them.
#include "plat/cstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plat/strres.h"

namespace {

// A search that walks single bytes would take the second byte of these characters for a backslash
// or a letter.
const char* const kHyou = "\x95\x5C";  // 表, trail byte 0x5C
const char* const kSo = "\x83\x5C";    // ソ, trail byte 0x5C
const char* const kA = "\x83\x41";     // ア, trail byte 'A'

TEST(CString, FindAndReverseFind) {
  CString s("abcabc");
  // A start equal to the length (6) or below zero finds nothing.
  struct { char c; int start; int want; } chars[] = {
      {'a', 0, 0}, {'a', 1, 3}, {'c', 0, 2}, {'x', 0, -1}, {'a', 6, -1}, {'a', -1, -1}, {'c', 5, 5},
  };
  for (const auto& c : chars) EXPECT_EQ(s.Find(c.c, c.start), c.want) << c.c << c.start;
  EXPECT_EQ(s.Find("bc"), 1);
  EXPECT_EQ(s.Find("bc", 2), 4);
  // An empty needle matches at its start, and the length itself still counts as a start; 7 in the
  // next check is past it.
  EXPECT_EQ(s.Find("", 6), 6);
  EXPECT_EQ(s.Find("bc", 7), -1);
  EXPECT_EQ(s.Find("zz"), -1);
  EXPECT_EQ(s.ReverseFind('b'), 4);
  EXPECT_EQ(s.ReverseFind('z'), -1);
  EXPECT_EQ(s.FindOneOf("xc"), 2);
  EXPECT_EQ(s.FindOneOf("xyz"), -1);
}

TEST(CString, LeftMidRight) {
  CString s("0123456789");
  // A negative first counts as 0 without shortening n, so {-2, 3} gives "012" and not "0". A count
  // past the end is cut: {8, 5} leaves "89".
  struct { int first, n; const char* want; } mids[] = {
      {0, 3, "012"}, {3, 4, "3456"}, {8, 5, "89"}, {10, 2, ""}, {12, 1, ""},
      {-2, 3, "012"}, {2, -1, ""}, {2, 0, ""},
  };
  for (const auto& m : mids) EXPECT_EQ(s.Mid(m.first, m.n), m.want) << m.first << "," << m.n;
  EXPECT_EQ(s.Mid(7), "789");
  EXPECT_EQ(s.Mid(-1), "0123456789");
  EXPECT_EQ(s.Mid(11), "");
  EXPECT_EQ(s.Left(3), "012");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Left(20), "0123456789");
  EXPECT_EQ(s.Right(3), "789");
  EXPECT_EQ(s.Right(0), "");
  EXPECT_EQ(s.Right(20), "0123456789");
}

TEST(CString, Trims) {
  struct { const char* in; const char* left; const char* right; const char* both; } cases[] = {
      {"  a b \t\r\n", "a b \t\r\n", "  a b", "a b"},
      {"", "", "", ""},
      {" \t ", "", "", ""},
      {"x", "x", "x", "x"},
  };
  for (const auto& c : cases) {
    CString l(c.in), r(c.in), b(c.in);
    EXPECT_EQ(l.TrimLeft(), c.left);
    EXPECT_EQ(r.TrimRight(), c.right);
    EXPECT_EQ(b.Trim(), c.both);
  }
  CString z("00120");
  EXPECT_EQ(z.TrimLeft('0'), "120");
  CString y("abc---");
  EXPECT_EQ(y.TrimRight('-'), "abc");
  // Trimming backslashes never eats the trail byte of a double-byte character.
  CString path(std::string("C:\\") + kHyou + "\\\\");
  // The string ends in three 0x5C bytes. The first belongs to 表, so two go and one stays.
  EXPECT_EQ(path.TrimRight('\\'), std::string("C:\\") + kHyou);
  CString only(kSo);
  EXPECT_EQ(only.TrimRight('\\'), kSo);
}

TEST(CString, ReplaceRemoveCase) {
  CString a("a\\b\\c");
  EXPECT_EQ(a.Replace('\\', '/'), 2);
  EXPECT_EQ(a, "a/b/c");
  // The bytes are 95 5C 5C 83 5C: of the three 0x5C, the middle one alone is a real backslash,
  // hence a count of 1.
  CString k(std::string(kHyou) + "\\" + kSo);
  EXPECT_EQ(k.Replace('\\', '/'), 1);
  EXPECT_EQ(k, std::string(kHyou) + "/" + kSo);
  CString r("one two one");
  EXPECT_EQ(r.Replace("one", "three"), 2);
  EXPECT_EQ(r, "three two three");
  EXPECT_EQ(r.Replace("", "x"), 0);
  // The needle includes the space, so the last "three" has no match and stays.
  EXPECT_EQ(r.Replace("three ", ""), 1);
  EXPECT_EQ(r, "two three");
  // A match never starts on a trail byte: 表 then "\x" holds "\\x" from its trail on.
  CString t(std::string(kHyou) + "x");
  EXPECT_EQ(t.Replace("\\x", "y"), 0);
  CString m("a,b,,c");
  EXPECT_EQ(m.Remove(','), 3);
  EXPECT_EQ(m, "abc");
  CString km(std::string(kSo) + "\\");
  EXPECT_EQ(km.Remove('\\'), 1);
  EXPECT_EQ(km, kSo);
  CString up(std::string("abc") + kA + "xyz");
  up.MakeUpper();
  EXPECT_EQ(up, std::string("ABC") + kA + "XYZ");
  // Lower-casing byte by byte would turn 83 41 into 83 61, a different character.
  CString low(std::string("ABC") + kA);
  low.MakeLower();
  EXPECT_EQ(low, std::string("abc") + kA);  // ア's trail 'A' stays
  // Compared with case, 'a' (0x61) would sort after 'A' (0x41) and the result would be positive.
  EXPECT_EQ(CString("abc").CompareNoCase("ABD"), -1);
  EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
  EXPECT_EQ(CString("b").Compare("a"), 1);
  EXPECT_EQ(CString("a").Compare("a"), 0);
}

TEST(CString, InsertDeleteSpan) {
  CString s("abef");
  EXPECT_EQ(s.Insert(2, "cd"), 6);
  EXPECT_EQ(s, "abcdef");
  // Insert returns the new length. An index past the end appends, and a negative one inserts at
  // the front.
  EXPECT_EQ(s.Insert(100, 'g'), 7);
  EXPECT_EQ(s.Insert(-3, '_'), 8);
  EXPECT_EQ(s, "_abcdefg");
  EXPECT_EQ(s.Delete(0), 7);
  // Two characters remain from index 5, so the count of 10 is cut to 2 and the length drops from 7
  // to 5.
  EXPECT_EQ(s.Delete(5, 10), 5);
  EXPECT_EQ(s, "abcde");
  EXPECT_EQ(s.Delete(9, 1), 5);
  EXPECT_EQ(s.Delete(1, -1), 5);
  EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
  EXPECT_EQ(CString("key=value").SpanExcluding("=;"), "key");
  EXPECT_EQ(CString("abc").SpanExcluding("x"), "abc");
}

TEST(CString, FormatUsesTheRuntimesNumbers) {
  CString s;
  // 2.5 and 0.125 are exact in binary, so both are true ties and must round away from zero;
  // rounding half to even would print 2 and 0.12. The exponent has three digits.
  s.Format("%.0lf|%.2f|%e|%s|%5d", 2.5, 0.125, 1000.0, "x", 42);
  EXPECT_EQ(s, "3|0.13|1.000000e+003|x|   42");
  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, GetBufferAndRelease) {
  CString s("abc");
  char* p = s.GetBuffer(10);
  EXPECT_EQ(std::string(p), "abc");
  std::strcpy(p, "0123456789");
  // Without an argument the length is taken from the terminating null, so the writer must have
  // left one.
  s.ReleaseBuffer();
  EXPECT_EQ(s, "0123456789");
  EXPECT_EQ(s.GetLength(), 10);
  p = s.GetBuffer(0);
  p[3] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(s, "012");
  p = s.GetBuffer(5);
  std::memcpy(p, "hello", 5);
  // The memcpy wrote no null, so the length is passed explicitly; 4 of the 5 bytes are kept.
  s.ReleaseBuffer(4);
  EXPECT_EQ(s, "hell");
  // Cuts "hell" to "he", so changing the first byte gives "xe".
  p = s.GetBufferSetLength(2);
  EXPECT_EQ(s.GetLength(), 2);
  p[0] = 'x';
  s.ReleaseBuffer();
  EXPECT_EQ(s, "xe");
  CString e;
  p = e.GetBuffer(255);  // the common "fill a MAX_PATH buffer" pattern
  std::strcpy(p, "filled");
  e.ReleaseBuffer();
  EXPECT_EQ(e, "filled");
  EXPECT_EQ(e.GetLength(), 6);
}

TEST(CString, LoadString) {
  CString s("old");
  plat::SetStringLoader({});
  // A failed load empties the string instead of leaving "old" in it.
  EXPECT_FALSE(s.LoadString(1));
  EXPECT_TRUE(s.IsEmpty());
  plat::SetStringLoader([](unsigned id, std::string& out) {
    if (id != 7) return false;
    out = "\x8C\xA9\x90\xCF";  // 見積
    return true;
  });
  EXPECT_TRUE(s.LoadString(7));
  EXPECT_EQ(s, "\x8C\xA9\x90\xCF");
  EXPECT_FALSE(s.LoadString(8));
  EXPECT_TRUE(s.IsEmpty());
  // The loader is shared by all strings, so it is cleared to keep it from later tests.
  plat::SetStringLoader({});
}

}  // namespace
