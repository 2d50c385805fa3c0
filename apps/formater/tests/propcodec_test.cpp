// How the property editors read a content's option word, packed texts and memo lines
// into their dialogs and rebuild them after OK.
#include <gtest/gtest.h>

#include <string>

#include "propcodec.h"

namespace {

// Keys match whole and by case: "static" and "@KINGAKU3" give -1 although "STATIC" and "@KINGAKU2"
// are known. "@KINGAKU" and "@KINGAKU2" share one kind, and a null pointer is answered like an
// unknown key.
TEST(PropCodec, KindsOfKeys) {
  struct Case {
    const char* key;
    int kind;
  } cases[] = {{"STATIC", 22810},   {"@BUSHO", 32895},    {"@NO", 22828},       {"@MAIL", 22854},
               {"LINE1", 22812},    {"RECT", 22813},      {"LINE2", 22815},     {"PICT", 22814},
               {"@KINGAKU", 22818}, {"@KINGAKU2", 22818}, {"@KOUJIMEI", 22820}, {"@TAX", 22837},
               {"@SHEET", 22823},   {"STATIC3", 22880},   {"STATICTAX", 22883}, {"@MEMO", 32891},
               {"@ADD3", 22881},    {"@FOOTER", 22888},   {"static", -1},       {"@KINGAKU3", -1},
               {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(ContentKindOfKey(c.key), c.kind) << c.key;
  EXPECT_EQ(ContentKindOfKey(nullptr), -1);
}

// The bits mean hide, so a set bit turns its show flag to 0: option 1 clears showInKouji, option 2
// clears showInTanpyo. Rebuilding 5 (4 + 1) gives 1, and 0x7FC has neither low bit, so it stores
// 0.
TEST(PropCodec, TitleAndTaxOptionsKeepOnlyTheTwoShowBits) {
  struct Case {
    int option, kouji, tanpyo, stored;
  } cases[] = {{0, 1, 1, 0}, {1, 0, 1, 1}, {2, 1, 0, 2}, {3, 0, 0, 3}, {5, 0, 1, 1}, {0x7FC, 1, 1, 0}};
  for (const Case& c : cases) {
    const ShowFlags f = SplitShowOption(c.option);
    EXPECT_EQ(f.showInKouji, c.kouji) << c.option;
    EXPECT_EQ(f.showInTanpyo, c.tanpyo) << c.option;
    EXPECT_EQ(MakeShowOption(f), c.stored) << c.option;
  }
}

// Digit choice n is stored as 4 << n, so choice 1 is 8 and choice 7 is 512; choice 0 sets no digit
// bit. The mark is bit 4 and the frame bit 1024. With 8 and 64 both set the choice is 4, and the
// rebuild drops the 8.
TEST(PropCodec, TextOptionsOfPostalCodes) {
  struct Case {
    int option;
    int yubin, digit, frame;
    int stored;  // rebuilt without changes
  } cases[] = {
      {8 | 64, 0, 4, 0, 64},                   // the highest digit bit wins
      {4, 1, 0, 0, 4},                         // 〒 mark, all digits
      {4 | 1024 | 512, 1, 7, 1, 4 | 512 | 1024},
      {3 | 16, 0, 2, 0, 3 | 16},
      {2048 | 8, 0, 1, 0, 8},                  // unknown bits dropped
  };
  for (const Case& c : cases) {
    const TextOptions t = SplitTextOption(c.option);
    EXPECT_EQ(t.yubinMark, c.yubin) << c.option;
    EXPECT_EQ(t.digitChoice, c.digit) << c.option;
    EXPECT_EQ(t.frameOn, c.frame) << c.option;
    EXPECT_EQ(MakeTextOption(t), c.stored) << c.option;
  }
  // Fields left alone must default to shown in tanpyo and no mark, or bits 2 and 4 would appear in
  // the sum.
  TextOptions t;
  t.show.showInKouji = 0;
  t.digitChoice = 3;
  t.frameOn = 1;
  EXPECT_EQ(MakeTextOption(t), 1 + 32 + 1024);
}

// The word is 8 * share + low, with low in the bottom three bits: 201 = 8 * 25 + 1. A share over
// 100 is packed as it is: 8 * 150 + 7 = 1207.
TEST(PropCodec, SharesOfAmountsAndRemarks) {
  EXPECT_EQ(SplitShareOption(201).low, 1);
  EXPECT_EQ(SplitShareOption(201).share, 25);
  EXPECT_EQ(MakeShareOption(ShareOption{1, 25}), 201);
  EXPECT_EQ(MakeShareOption(ShareOption{0, 25}), 200);  // name ignored
  EXPECT_EQ(MakeShareOption(ShareOption{7, 150}), 1207);
}

// The highest of bits 4, 2 and 1 decides: 6 (4 + 2) is part 3 and is stored as 4, 3 becomes 2. A
// word with none of them, such as 8, is part 0.
TEST(PropCodec, DateParts) {
  struct Case {
    int option, part, stored;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 2, 2}, {4, 3, 4}, {6, 3, 4}, {7, 3, 4}, {8, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(DatePartOfOption(c.option), c.part) << c.option;
    EXPECT_EQ(OptionOfDatePart(DatePartOfOption(c.option)), c.stored) << c.option;
  }
}

// Five bits are kept: 47 is 32 + 15 and comes back as 15, while 31 passes whole.
TEST(PropCodec, AddressPartsDropHigherBits) {
  EXPECT_EQ(AddressPartsOption(15), 15);
  EXPECT_EQ(AddressPartsOption(47), 15);
  EXPECT_EQ(AddressPartsOption(31), 31);
}

// Lines and size turn into each other by whole division of 100: size 33 gives 3 lines, 7 lines
// give 14, and 14 gives 7 again. A size outside 1 to 100 opens as one line.
TEST(PropCodec, MemoLinesStayWithinOneToAHundred) {
  struct Case {
    int fontSize, lines;
  } opened[] = {{33, 3}, {25, 4}, {14, 7}, {100, 1}, {1, 100}, {0, 1}, {-5, 1}, {150, 1}};
  for (const Case& c : opened) EXPECT_EQ(MemoLinesOfSize(c.fontSize), c.lines) << c.fontSize;
  EXPECT_EQ(MemoSizeOfLines(3), 33);
  EXPECT_EQ(MemoSizeOfLines(4), 25);
  EXPECT_EQ(MemoSizeOfLines(7), 14);
  EXPECT_EQ(MemoLinesOfSize(MemoSizeOfLines(7)), 7);
  // Typed counts are judged, not corrected: 150 lines are invalid, whereas a stored size of 150
  // quietly opens as 1.
  for (int bad : {0, -1, 101, 150}) EXPECT_FALSE(MemoLinesValid(bad)) << bad;
  EXPECT_TRUE(MemoLinesValid(1));
  EXPECT_TRUE(MemoLinesValid(100));
}

// A part is led by its length in bytes as two decimal digits. Four double-byte characters and
// three blanks make 11, which holds in Shift_JIS but not in UTF-8. Two digits are also why a part
// may have at most 99 bytes.
TEST(PropCodec, PackedTitlesRoundTrip) {
  std::string a, b, c;
  SplitTitles("11御 見 積 書11御 請 求 書11御 納 品 書", &a, &b, &c);
  EXPECT_EQ(a, "御 見 積 書");
  EXPECT_EQ(b, "御 請 求 書");
  EXPECT_EQ(c, "御 納 品 書");
  EXPECT_EQ(MakeTitles(a.c_str(), b.c_str(), c.c_str()), "11御 見 積 書11御 請 求 書11御 納 品 書");
  // The strings still hold the earlier titles, so a text that ends early has to clear the parts it
  // lacks.
  SplitTitles("04見積", &a, &b, &c);
  EXPECT_EQ(a, "見積");
  EXPECT_EQ(b, "");
  EXPECT_EQ(c, "");
  std::string tax, noTax;
  SplitTaxTexts("06税込み", &tax, &noTax);
  EXPECT_EQ(tax, "税込み");
  EXPECT_EQ(noTax, "");
  EXPECT_EQ(MakeTaxTexts("税込", "税別"), "04税込04税別");
  EXPECT_TRUE(PackedPartFits(std::string(99, 'a').c_str()));
  EXPECT_FALSE(PackedPartFits(std::string(100, 'a').c_str()));
}

// The new width is held to 0..255 so that it cannot spill into 0x100: 300 becomes 255 and -2
// becomes 0.
TEST(PropCodec, PenWidthIsTheLowByteAndKeepsTheFillFlag) {
  EXPECT_EQ(PenWidthOf(0x100 | 7), 7);
  EXPECT_EQ(WithPenWidth(0x100 | 7, 3), 0x100 | 3);
  EXPECT_EQ(WithPenWidth(0x100, 300), 0x100 | 255);
  EXPECT_EQ(WithPenWidth(0x1FF, -2), 0x100);
}

// Exactly eight nines are the placeholder; seven are shown as they stand.
TEST(PropCodec, NumberPlaceholderAndAmountKeys) {
  EXPECT_EQ(ShownNumberText("99999999"), "No.");
  EXPECT_EQ(ShownNumberText("9999999"), "9999999");
  EXPECT_EQ(ShownNumberText("No."), "No.");
  EXPECT_STREQ(AmountKeyAfter(true), "@KINGAKU1");
  EXPECT_STREQ(AmountKeyAfter(false), "@KINGAKU2");
}

// The last path part is kept and its last extension becomes .bmp, so ".v2" survives. A byte-wise
// search for the backslash would cut "表" in two. Nothing usable left, as with "D:" or "..", gives
// temp.bmp.
TEST(PropCodec, PaintBitmapNamesStayInTheLayoutFolder) {
  struct Case {
    const char* typed;
    const char* name;
  } cases[] = {
      {"", "temp.bmp"},
      {"logo", "logo.bmp"},
      {"C:\\ULDRA\\PIC\\社章.jpg", "社章.bmp"},
      {"..\\..\\etc\\passwd", "passwd.bmp"},
      {"a/b/c.bmp", "c.bmp"},
      {"D:", "temp.bmp"},
      {"..", "temp.bmp"},
      {"表", "表.bmp"},               // "表" ends in 0x5C
      {"ソ.bmp", "ソ.bmp"},           // "ソ" ends in 0x5C
      {"a\"b*?.bmp", "a_b__.bmp"},
      {"my logo.v2.bmp", "my logo.v2.bmp"},
  };
  for (const Case& c : cases) EXPECT_EQ(PaintBitmapName(c.typed), c.name) << c.typed;
}

// Quotes go round the path alone, and just when it holds a blank; otherwise it would reach the
// program as two arguments.
TEST(PropCodec, PaintCommandLineQuotesAPathWithBlanks) {
  EXPECT_EQ(PaintCommandLine("Pbrush.exe", "C:\\ULDRA\\LAYOUT\\temp.bmp"), "Pbrush.exe C:\\ULDRA\\LAYOUT\\temp.bmp");
  EXPECT_EQ(PaintCommandLine("paint", "C:\\MY DATA\\LAYOUT\\logo.bmp"), "paint \"C:\\MY DATA\\LAYOUT\\logo.bmp\"");
}

}  // namespace
