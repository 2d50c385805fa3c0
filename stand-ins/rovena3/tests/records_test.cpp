// Records, packed texts, screen rectangles and the envelope table.
#include <cstring>

#include "lyt_fixture.h"
#include "plat/devmode.h"
#include "tirnel3/format.h"

namespace {

class Records : public LytTest {};

TEST_F(Records, CopiesTakeEveryFieldAndTheirOwnStrings) {
  LytContent a = Sample(3), b;
  ContentsCopy(&b, &a);
  ExpectSame(a, b);
  // Changing the source after the copy shows that b does not share its text.
  a.text = "changed";
  EXPECT_NE(a.text, b.text);
  LytSheetBlock s = SampleSheet(), t;
  SheetCopy(&t, &s);
  ExpectSame(s, t);
  EXPECT_EQ(-1, GetPosByKey(&t, "合計"));
  EXPECT_EQ(1, GetPosByKey(&t, "名称"));
  t.cols = 1;  // a key beyond the columns in use is no column
  EXPECT_EQ(-1, GetPosByKey(&t, "名称"));
}

TEST_F(Records, PackedTextsAreTheInverseOfTheSplit) {
  // The limit of 99 bytes takes the 97 letters and the first 表, 97 + 2 = 99, and drops the second.
  const std::string hundred = std::string(97, 'x') + "表表";  // 101 bytes
  const char* cases[][3] = {
      {"", "", ""},
      {"見積書", "請求書", "納品書"},
      {"A", "", "表ソ\\"},
      {hundred.c_str(), "b", "c"},
  };
  for (const auto& c : cases) {
    // Three parts of at most 2 + 99 bytes and the NUL need 304 bytes.
    char packed[400], p1[200], p2[200], p3[200];
    Make3text(packed, c[0], c[1], c[2]);
    Split3text(packed, p1, p2, p3);
    const std::string first = strlen(c[0]) > 99 ? std::string(97, 'x') + "表" : c[0];  // cut before half a character
    EXPECT_EQ(first, p1);
    EXPECT_STREQ(c[1], p2);
    EXPECT_STREQ(c[2], p3);
    Make2text(packed, c[0], c[2]);
    Split2text(packed, p1, p2);
    EXPECT_EQ(first, p1);
    EXPECT_STREQ(c[2], p2);
  }
  char packed[400];
  // A null text is packed like an empty one, as length "00" with nothing behind it.
  EXPECT_STREQ("02ab00", Make2text(packed, "ab", nullptr));
  EXPECT_EQ(packed, Make3text(packed, "見積", "x", "abc"));
  // The length counts bytes and not characters: 見積 is two characters of two bytes each, hence
  // "04".
  EXPECT_STREQ("04見積01x03abc", packed);
}

TEST_F(Records, BigRectAndSmallRectAreInverse) {
  RECT r{10, 20, 110, 220};
  ToBigRect(&r);
  // Checks just that the rectangle grows; the amount is left open, but the way back must restore
  // each side exactly.
  EXPECT_LT(r.left, 10);
  EXPECT_GT(r.bottom, 220);
  ToSmallRect(&r);
  EXPECT_EQ(10, r.left);
  EXPECT_EQ(20, r.top);
  EXPECT_EQ(110, r.right);
  EXPECT_EQ(220, r.bottom);
}

TEST_F(Records, EnvelopeTable) {
  // The sizes are in tenths of a millimetre: 長3 is 120 by 235 mm, so 1200 and 2350.
  struct Case {
    int kind;
    const char* name;
    int width, height, paper;
  } cases[] = {
      {1, "長1", 1420, 3320, DMPAPER_DRV_CHOU1},   {2, "長2", 1190, 2770, DMPAPER_DRV_CHOU2},
      {3, "長3", 1200, 2350, DMPAPER_JENV_CHOU3},  {4, "長40", 900, 2250, DMPAPER_DRV_CHOU40},
      {5, "長4", 900, 2050, DMPAPER_JENV_CHOU4},   {6, "角0", 2870, 3820, DMPAPER_DRV_KAKU0},
      {7, "角1", 2700, 3820, DMPAPER_DRV_KAKU1},   {8, "角2", 2400, 3320, 71},
      {9, "角3", 2160, 2770, 72},                  {10, "角4", 1970, 2670, 256},
      {11, "角5", 1900, 2400, 256},                {12, "角6", 1620, 2290, 256},
      {13, "角7", 1420, 2050, 256},                {14, "角8", 1190, 1970, 256},
  };
  for (const auto& c : cases) {
    // Kind 3 gives 14 for the front and 15 for the back. Any code of the pair leads back to the
    // kind, since (15 - 8) / 2 is cut to 3.
    const int front = GetFuutouLayut(c.kind, 1), back = GetFuutouLayut(c.kind, 0);
    EXPECT_EQ(8 + 2 * c.kind, front);
    EXPECT_EQ(9 + 2 * c.kind, back);
    // Side 2 counts as the back, just like 0.
    EXPECT_EQ(back, GetFuutouLayut(c.kind, 2));
    for (int code : {front, back}) {
      // Filled beforehand, so a name that was not written would show.
      char buf[16] = "junk";
      EXPECT_STREQ(c.name, GetFuutouIniKey(code, buf));
      SIZE size{};
      EXPECT_EQ(1, GetFuutouSize(code, &size));
      EXPECT_EQ(c.width, size.cx);
      EXPECT_EQ(c.height, size.cy);
    }
    EXPECT_EQ(c.paper, GetFuutouWinCode(c.kind));
  }
  EXPECT_EQ(14, GetFuutouLayut(3, 1));
  // There are 14 kinds, so 15 has no page code.
  EXPECT_EQ(-1, GetFuutouLayut(15, 1));
  EXPECT_EQ(256, GetFuutouWinCode(0));
  char buf[16] = "junk";
  EXPECT_STREQ("", GetFuutouIniKey(38, buf));
  SIZE size{1, 1};
  // Code 9 lies just below the first envelope code, 10; the size is set to zero and does not keep
  // its old value.
  EXPECT_EQ(0, GetFuutouSize(9, &size));
  EXPECT_EQ(0, size.cx);
}

}  // namespace
