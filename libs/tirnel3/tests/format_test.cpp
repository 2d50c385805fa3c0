// Number and text formatting: tables of inputs and the exact bytes they give.
#include "tirnel3/fields.h"
#include "tirnel3/format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Kanma1Case { double value; int decimals; const char* want; };

TEST(KanmaFormat, FromValues) {
  const Kanma1Case cases[] = {
      {1234567.0, 0, "1,234,567"},
      {-1234.5, 1, "-1,234.5"},
      {0.5, 2, "0.5 "},
      {12.0, 3, "12    "},
      {2.5, 7, "3"},          // other decimals: a whole number, half away from zero
      {-2.5, 0, "-3"},
      {999.0, 0, "999"},
      {1000.0, 0, "1,000"},
      {1234.56, 2, "1,234.56"},
      {1.1, 3, "1.1  "},
      {2.005, 3, "2.005"},
      {0.0, 0, "0"},
      {123456789012.0, 0, "123,456,789,012"},
  };
  // The result lives in a buffer that the next call overwrites, so each one is compared before the
  // loop goes on.
  for (const auto& c : cases) EXPECT_STREQ(KanmaFormat_1(c.value, c.decimals), c.want) << c.value;
}

// A leading backslash stays in front of the sign and digits. A letter empties the whole result,
// while a comma merely stops the number. Blanked decimals follow the text's own count: "1.0" ends
// in two spaces, one for the point and one for the zero.
TEST(KanmaFormat, FromTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"\\1234", "\\1,234"},
      {"", ""},
      {"12a", ""},
      {"1234.50", "1,234.5 "},
      {"0.100", "0.1  "},
      {"2.005", "2.005"},
      {"1234.00", "1,234   "},
      {"1.0", "1  "},
      {"1.0000", "1     "},
      {"1.00000", "1  "},
      {"1.1000", "1.1000"},     // four decimals keep their zeros
      {"1234.", "1,234"},
      {"-1234567", "-1,234,567"},
      {"   ", ""},
      {"1,234", "1"},           // a separator ends the number
      {".5", ".5"},             // no integer part
      {"\\-12.30", "\\-12.3 "},
  };
  for (const auto& [in, want] : cases) EXPECT_STREQ(KanmaFormat_2(in), want) << in;
}

// A caller must use or copy one result before asking for the next: a pointed at "1" and reads "2"
// after the second call.
TEST(KanmaFormat, SharesOneBufferAndCutsLongResults) {
  char* a = KanmaFormat_1(1, 0);
  char* b = KanmaFormat_2("2");
  EXPECT_EQ(a, b);
  EXPECT_STREQ(a, "2");
  const std::string big(40, '9');
  // Forty nines would take 53 characters with their 13 commas; the result stops at 31.
  EXPECT_EQ(std::strlen(KanmaFormat_2(big.c_str())), 31u);
}

// The last argument is the number of bytes to take, and 0 takes the whole text. Trailing spaces
// are dropped from what was taken.
TEST(CutSpace, FixedWidthFields) {
  char out[32];
  EXPECT_STREQ(CutSpace("ab  ", out, 4), "ab");
  EXPECT_STREQ(CutSpace("ab  ", out, 0), "ab");
  EXPECT_STREQ(CutSpace("ab  ", out, 10), "ab  ");  // the NUL padding stops the scan
  EXPECT_STREQ(CutSpace("    ", out, 0), "");
  EXPECT_STREQ(CutSpace("abcdef", out, 3), "abc");
  EXPECT_STREQ(CutSpace("", out, 0), "");
  // The length counts bytes, not characters: two double-byte characters and two spaces make 6.
  EXPECT_STREQ(CutSpace("電気  ", out, 6), "電気");
}

TEST(TextHelpers, CommasQuotesTrims) {
  char out[128];
  CutKanma("1,234,567", out);
  EXPECT_STREQ(out, "1234567");
  CutKanma("", out);
  EXPECT_STREQ(out, "");
  EXPECT_STREQ(CutDblKanma(out, "\"abc\""), "abc");
  // An opening quote without its closing one gives an empty text, not the rest of the line.
  EXPECT_STREQ(CutDblKanma(out, "\"a"), "");
  EXPECT_STREQ(CutDblKanma(out, "abc"), "abc");
  EXPECT_STREQ(CutDblKanma(out, nullptr), "");
  // Text of 100 bytes is refused as a whole, not cut; 99 bytes is the longest that comes through.
  EXPECT_STREQ(CutDblKanma(out, std::string(100, 'x').c_str()), "");
  EXPECT_STREQ(CutDblKanma(out, std::string(99, 'x').c_str()), std::string(99, 'x').c_str());
  EXPECT_STREQ(MyTrim(out, "  a b  "), "a b");
  // Only the single-byte space is trimmed; tabs and full-width spaces stay.
  EXPECT_STREQ(MyTrim(out, "\ta\t"), "\ta\t");
  EXPECT_STREQ(MyTrim(out, "　全角　"), "　全角　");
  EXPECT_STREQ(MyTrim(out, "   "), "");
  EXPECT_STREQ(TrimRightZero("12.500", out), "12.5");
  EXPECT_STREQ(TrimRightZero("12.000", out), "12");
  // Zeros go only behind a decimal point, so 120 keeps its value; a point left bare goes with
  // them.
  EXPECT_STREQ(TrimRightZero("120", out), "120");
  EXPECT_STREQ(TrimRightZero("0.0", out), "0");
}

// Empty text passes both tests, so a caller that needs a real number must check for emptiness
// itself. The number test lets commas, minus signs, spaces and the backslash through but rejects a
// decimal point.
TEST(TextHelpers, SpaceAndNumberTests) {
  EXPECT_EQ(IsAllSpace(""), 1);
  EXPECT_EQ(IsAllSpace("   "), 1);
  EXPECT_EQ(IsAllSpace(" a "), 0);
  EXPECT_EQ(IsAllSpace("　"), 0);
  EXPECT_EQ(IsAllNumber(""), 1);
  EXPECT_EQ(IsAllNumber("1,234"), 1);
  EXPECT_EQ(IsAllNumber("\\-1 2"), 1);
  EXPECT_EQ(IsAllNumber("1.5"), 0);
  EXPECT_EQ(IsAllNumber("１"), 0);
}

TEST(ToHankakuNum, FullWidthDigits) {
  char out[64];
  EXPECT_STREQ(ToHankakuNum("１２．５", out), "12.5");
  // The full-width full stop counts as a decimal point, just like the full-width period.
  EXPECT_STREQ(ToHankakuNum("１２。５", out), "12.5");
  EXPECT_STREQ(ToHankakuNum("1,234ａ個", out), "1,234ａ個");
  EXPECT_STREQ(ToHankakuNum("ｱ９", out), "ｱ9");       // half-width kana are single bytes
  EXPECT_STREQ(ToHankakuNum("1\t2", out), "12");       // a control byte forms no character
  EXPECT_STREQ(ToHankakuNum("5\x83", out), "5");       // a lead byte without its trail byte
}

TEST(FileNameFormat, ReplacesPathCharactersEverywhereAndOthersOnce) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.b.c", "a_b.c"},
      {"x/y z", "x_y_z"},
      {"x/y/z", "x_y_z"},
      {"a\\b\\c", "a_b_c"},
      {"a:b*c?d<e>f|g\"h", "a_b_c_d_e_f_g_h"},
      {"a;b;c", "a_b;c"},
      {"a b c", "a_b c"},
      {"ソ表能.txt", "ソ表能_txt"},  // 0x5C trail bytes are not backslashes
      {"ポ|", "ポ_"},                // nor is a 0x7C trail byte a bar
      {"", ""},
  };
  for (const auto& [in, want] : cases) {
    // The name is changed in place, so each case is copied into a writable buffer first. One byte
    // replaces one byte, and the text never outgrows it.
    char buf[64];
    std::strcpy(buf, in);
    EXPECT_EQ(FileNameFormat(buf), buf);
    EXPECT_STREQ(buf, want) << in;
  }
}

// Each part follows a two-digit length: in "02xy03pqr", 02 takes "xy" and 03 takes "pqr". Parts
// for which the text holds nothing come back empty.
TEST(SplitText, PackedParts) {
  char a[200], b[200], c[200];
  Split3text("02xy03pqr", a, b, c);
  EXPECT_STREQ(a, "xy");
  EXPECT_STREQ(b, "pqr");
  EXPECT_STREQ(c, "");
  Split3text("xx", a, b, c);
  EXPECT_STREQ(a, "");
  EXPECT_STREQ(b, "");
  EXPECT_STREQ(c, "");
  Split3text("01a02bc03def", a, b, c);
  EXPECT_STREQ(a, "a");
  EXPECT_STREQ(b, "bc");
  EXPECT_STREQ(c, "def");
  Split3text("10abc", a, b, c);  // cut at the end of the text
  EXPECT_STREQ(a, "abc");
  EXPECT_STREQ(b, "");
  Split2text("05Hello03abc", a, b);
  EXPECT_STREQ(a, "Hello");
  EXPECT_STREQ(b, "abc");
  // The length is in bytes, so two double-byte characters need 04; 00 stands for an empty part.
  Split2text("04電気00", a, b);
  EXPECT_STREQ(a, "電気");
  EXPECT_STREQ(b, "");
  Split2text("", a, b);
  EXPECT_STREQ(a, "");
  // One digit is not a whole length, so no part is read.
  Split2text("1", a, b);
  EXPECT_STREQ(a, "");
}

TEST(Dates, TodayAndSplit) {
  char y[8], m[8], d[8];
  const std::string today = GetDate(y, m, d);
  EXPECT_EQ(today.size(), 10u);
  EXPECT_EQ(std::strlen(y), 4u);
  EXPECT_EQ(std::strlen(m), 2u);
  EXPECT_EQ(std::strlen(d), 2u);
  // The text and its pieces come from one call, so they agree even when the day changes during the
  // test.
  EXPECT_EQ(today, std::string(y) + "/" + m + "/" + d);
  int year = 0, month = 0, day = 0;
  SplitDate(today.c_str(), &year, &month, &day);
  EXPECT_EQ(year, std::atoi(y));
  EXPECT_EQ(month, std::atoi(m));
  EXPECT_EQ(day, std::atoi(d));
  EXPECT_GE(year, 2024);
  // Month and day may be padded with a space instead of a zero.
  SplitDate("2019/ 3/ 5", &year, &month, &day);
  EXPECT_EQ(year * 10000 + month * 100 + day, 20190305);
  SplitDate("2024/03/15", &year, &month, &day);
  EXPECT_EQ(year * 10000 + month * 100 + day, 20240315);
  // Missing parts are set to 0 rather than left alone: the variables still held 3 and 15 from the
  // call before.
  SplitDate("2024", &year, &month, &day);
  EXPECT_EQ(year * 10000 + month * 100 + day, 20240000);
}

// Collects the fields of one text. The first call hands over the text and later ones pass nullptr
// to go on from where the last stopped, until the result is no longer 1.
std::vector<std::string> Tokens(const char* text, int separator) {
  std::vector<std::string> out;
  // Room for the 100 bytes a field may have and its terminating NUL.
  char field[101];
  for (int r = MyStrtok(text, field, separator); r == 1; r = MyStrtok(nullptr, field, separator))
    out.push_back(field);
  return out;
}

TEST(MyStrtok, Fields) {
  using V = std::vector<std::string>;
  // A separator inside quotes belongs to the field, and two in a row enclose an empty one.
  EXPECT_EQ(Tokens("a,\"b,c\",,d", ','), (V{"a", "b,c", "", "d"}));
  EXPECT_EQ(Tokens("a\tb\t\tc", '\t'), (V{"a", "b", "", "c"}));
  EXPECT_EQ(Tokens("a b", ' '), (V{"a", "b"}));
  EXPECT_EQ(Tokens("表,能", ','), (V{"表", "能"}));
  EXPECT_EQ(Tokens("a\tb,c", ','), (V{"a\tb", "c"}));       // a tab is no comma
  EXPECT_EQ(Tokens("x;y\nz", ';'), (V{"x;y", "z"}));        // other separators: lines
  EXPECT_EQ(Tokens("", ','), V{});
  // A separator at the very end adds no empty field after it.
  EXPECT_EQ(Tokens("a,", ','), V{"a"});
  const std::string longField(150, 'a');
  // What does not fit is not lost but comes as the next field: 150 bytes give 100 and then 50.
  EXPECT_EQ(Tokens(longField.c_str(), ','), (V{std::string(100, 'a'), std::string(50, 'a')}));
  // A double-byte character at the 100-byte edge is never split.
  const std::string edge = std::string(99, 'a') + "表b";
  EXPECT_EQ(Tokens(edge.c_str(), ','), (V{std::string(99, 'a'), "表b"}));
}

// The whole-line split shares the tokenizer's field rules; it keeps a first empty field
// and takes long fields whole.
TEST(SplitFields, WholeLines) {
  using V = std::vector<std::string>;
  // At most max fields are returned and the rest is dropped: "a,b,c" with 2 gives "a" and "b". A
  // closing quote ends its field even without a separator. The line is taken by its length, so a
  // NUL byte inside it is kept.
  const struct {
    std::string line;
    int separator;
    size_t max;
    V fields;
  } cases[] = {
      {"a,\"b,c\",,d", ',', SIZE_MAX, {"a", "b,c", "", "d"}},
      {",a", ',', SIZE_MAX, {"", "a"}},
      {"a,", ',', SIZE_MAX, {"a"}},
      {"\"x\"y,z", ',', SIZE_MAX, {"x", "y", "z"}},
      {"\"open, end", ',', SIZE_MAX, {"open, end"}},
      {"a\tb\t\tc", '\t', SIZE_MAX, {"a", "b", "", "c"}},
      {"表,能", ',', SIZE_MAX, {"表", "能"}},
      {"", ',', SIZE_MAX, {}},
      {"a,b,c", ',', 2, {"a", "b"}},
      {std::string(150, 'a') + ",b", ',', SIZE_MAX, {std::string(150, 'a'), "b"}},
      {std::string("a\0b,c", 5), ',', SIZE_MAX, {std::string("a\0b", 3), "c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(tirnel3::SplitFields(c.line, c.separator, c.max), c.fields) << c.line;
}

// A voiced kana becomes two single-byte characters, the kana and its mark, which is as long as the
// double-byte original; the conversion can therefore work in place. Kana without a half-width form
// stay as they are.
TEST(BaiToHan, HalfWidthUpperCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"ガス１ａ", "ｶﾞｽ1A"},
      {"パイプ", "ﾊﾟｲﾌﾟ"},
      {"ァッヴ", "ｧｯｳﾞ"},
      {"ヮヰヱヵヶ", "ヮヰヱヵヶ"},
      {"ーー－", "ｰｰ-"},
      {"電気abcＸｙｚ", "電気ABCXYZ"},
      {"餌営", "餌営"},            // trail bytes 0x61 and 0x63 stay lower case
      {"あ　Ａ", "あ　A"},
      {"ｶﾞｽ", "ｶﾞｽ"},
      {"", ""},
  };
  for (const auto& [in, want] : cases) {
    char buf[128];
    std::strcpy(buf, in);
    EXPECT_EQ(BaiToHan(buf), buf);
    EXPECT_STREQ(buf, want) << in;
  }
}

TEST(Rectangles, RoundTrip) {
  const double d[4] = {10.9, 20.2, 30.7, -1.9};  // top, bottom, right, left
  RECT r;
  // Fractions are cut towards zero, neither rounded nor floored: 10.9 gives 10 and -1.9 gives -1.
  DblRectToRect(d, &r);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.bottom, 20);
  EXPECT_EQ(r.right, 30);
  EXPECT_EQ(r.left, -1);
  // RECT lists left, top, right, bottom, while the array runs top, bottom, right, left; hence
  // out[0] comes from the 2.
  const RECT in{1, 2, 3, 4};
  double out[4];
  RectToDblRect(&in, out);
  // The added 0.444 disappears again when the value is cut to an integer, which is what makes the
  // round trip exact.
  EXPECT_DOUBLE_EQ(out[0], 2.444);
  EXPECT_DOUBLE_EQ(out[1], 4.444);
  EXPECT_DOUBLE_EQ(out[2], 3.444);
  EXPECT_DOUBLE_EQ(out[3], 1.444);
  RECT back;
  DblRectToRect(out, &back);
  EXPECT_EQ(std::memcmp(&back, &in, sizeof in), 0);
}

}  // namespace
