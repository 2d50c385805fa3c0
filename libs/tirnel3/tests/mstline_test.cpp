// Master lines to records and back, compared as byte images.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plat/msgbox.h"
#include "tirnel3/master.h"
#include "tirnel3/zairec.h"

namespace {

// Pads with blanks to a width in bytes, a double-byte character counting as two. The text must not
// be longer than the width: the unsigned difference would wrap round to a huge length.
std::string Pad(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }

// Overwrites as many bytes as the type of v has, which is why the callers cast to the field's
// exact type: (int16_t)7 replaces two bytes, a plain 7 would replace four.
template <class T>
void PutAt(std::string& image, size_t at, const T& v) { image.replace(at, sizeof v, (const char*)&v, sizeof v); }
// Writes no terminator; the images start out filled with zeros, which supply it.
void PutText(std::string& image, size_t at, const std::string& s) { image.replace(at, s.size(), s); }

// The whole record as raw bytes, gaps between fields included, so a comparison also sees bytes
// that belong to no field.
template <class R>
std::string Bytes(const R& r) { return std::string((const char*)&r, sizeof r); }

const std::string kItemName = "ＶＶＦケーブル";
// Columns in order: drawing code 13, two letters, three codes of 4, name 60, sub text 15,
// specification 60, unit 8, sale prices 3 x 10, cost prices 10, 8 and 8, labour 5 x 5. Start
// offsets used below: sale prices 170, cost prices 200, labour 226.
const std::string kItemLine =
    "123450000001 " "A" "Z" "1   " "2   " "3   " + Pad(kItemName, 60) + Pad("2.0mm-3C", 15) +
    Pad("100m巻", 60) + Pad("m", 8) + Pad("150", 10) + Pad("140", 10) + Pad("130", 10) +
    Pad("100", 10) + Pad("90", 8) + Pad("80", 8) + Pad("125", 5) + Pad("500", 5) + Pad("0", 5) +
    Pad("1235", 5) + Pad("20", 5);

TEST(MstLine, ItemLineIs251Columns) { EXPECT_EQ(kItemLine.size(), 251u); }

TEST(MstLine, GroupLineToRecordAndBack) {
  const std::string name = "電線・ケーブル";
  const std::string line = "12  " + Pad(name, 60) + "7  ";
  ZaiGroupRec rec;
  // Filled with 0x55 so that any byte the extraction fails to set shows up in the image
  // comparison.
  std::memset(&rec, 0x55, sizeof rec);
  EXPECT_EQ(ExtractToMst1(line.c_str(), &rec), 7);

  // 67 bytes: a 4-byte code, 61 bytes of name with its terminator, and a 2-byte file number at
  // offset 65.
  std::string want(67, '\0');
  PutAt(want, 0, (int32_t)12);
  PutText(want, 4, name);
  PutAt(want, 65, (int16_t)7);
  EXPECT_EQ(Bytes(rec), want);

  char out[128];
  EXPECT_EQ(std::string(FormatMst1(out, &rec)), line + "\n");

  char code[8], nm[64], no[8];
  SetMst1Data(line.c_str(), code, nm, no);
  EXPECT_STREQ(code, "12");
  EXPECT_EQ(std::string(nm), name);
  EXPECT_STREQ(no, "7");
}

TEST(MstLine, GroupNamesOfSixtyBytesAndEmptyLines) {
  const std::string name(60, 'N');
  // The name fills its 60 columns with no blank before the file number, so the columns alone
  // separate the two.
  const std::string line = "1   " + name + "3  ";
  ZaiGroupRec rec;
  EXPECT_EQ(ExtractToMst1(line.c_str(), &rec), 3);
  EXPECT_EQ(std::string(rec.name), name);
  EXPECT_EQ(ExtractToMst1("", &rec), 0);
  // An empty line clears the whole record; nothing of the line read before survives.
  EXPECT_EQ(Bytes(rec), std::string(67, '\0'));
  EXPECT_EQ(ExtractToMst1("5", &rec), 0);  // columns beyond a short line read as empty
  EXPECT_EQ(rec.groupCode, 5);
  EXPECT_STREQ(rec.name, "");
}

TEST(MstLine, LongNamesEndWithinTheirField) {
  ZaiGroupRec rec{};
  rec.groupCode = 1;
  rec.fileNo = 1;
  std::memset(rec.name, 'x', sizeof rec.name);  // no terminator at all
  char out[128];
  FormatMst1(out, &rec);
  // 4 + 60 + 3 columns and the newline. The formatter also cuts the name in the caller's record,
  // as the next check shows.
  EXPECT_EQ(std::strlen(out), 68u);
  EXPECT_EQ(rec.name[60], 0);
  // A double-byte character across the 60-byte edge is left out, never split.
  std::string name = "a";
  // 1 + 30 x 2 = 61 bytes, so the last character takes bytes 59 and 60 and straddles the limit.
  // The name ends after 59 bytes and a blank fills the sixtieth column.
  for (int i = 0; i < 30; ++i) name += "電";
  std::memcpy(rec.name, name.data(), 61);
  FormatMst1(out, &rec);
  EXPECT_EQ(std::string(rec.name), name.substr(0, 59));
  EXPECT_EQ(std::string(out).substr(4, 60), name.substr(0, 59) + " ");
}

TEST(MstLine, KindLineToRecordAndBack) {
  const std::string name = "幹線工事";
  const std::string line = "12  " "3   " + Pad(name, 60) + Pad("5", 5) + Pad("10", 5) + Pad("20", 5) +
                           Pad("0", 5) + Pad("255", 5) + Pad("100", 5) + Pad("110", 5) + Pad("-5", 5);
  ASSERT_EQ(line.size(), 108u);
  ZaiKindRec rec;
  ExtractToMst2(line.c_str(), &rec);

  // 82 bytes with no padding: the five rates at 65 to 69 are single unsigned bytes, so 255 is
  // their largest value, and the three markups are signed 32-bit integers from offset 70, which is
  // not aligned.
  std::string want(82, '\0');
  PutAt(want, 0, (int32_t)3);
  PutText(want, 4, name);
  PutAt(want, 65, (uint8_t)5);
  PutAt(want, 66, (uint8_t)10);
  PutAt(want, 67, (uint8_t)20);
  PutAt(want, 68, (uint8_t)0);
  PutAt(want, 69, (uint8_t)255);
  PutAt(want, 70, (int32_t)100);
  PutAt(want, 74, (int32_t)110);
  PutAt(want, 78, (int32_t)-5);
  EXPECT_EQ(Bytes(rec), want);

  char out[256];
  // The record has no group code, so the 12 of the line must be passed in.
  EXPECT_EQ(std::string(FormatMst2(out, &rec, 12)), line + "\n");

  char g[8], k[8], nm[64], r[8][8];
  // The eight texts come in line order: the supply rate, four support rates, then three markups.
  SetMst2Data(line.c_str(), g, k, nm, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]);
  EXPECT_STREQ(g, "12");
  EXPECT_STREQ(k, "3");
  EXPECT_STREQ(r[0], "5");
  EXPECT_STREQ(r[4], "255");
  EXPECT_STREQ(r[7], "-5");
}

TEST(MstLine, ItemLineToRecordAsBytes) {
  ZaiItemRec rec;
  std::memset(&rec, 0x55, sizeof rec);
  ExtractToMst3(kItemLine.c_str(), &rec);

  std::string want(236, '\0');
  // The twelve digits of the drawing code split into five and seven: 12345 and 0000001.
  PutAt(want, 0, (int32_t)12345);
  PutAt(want, 4, (int32_t)1);
  PutAt(want, 8, (int32_t)3);
  want[12] = 'A';
  PutText(want, 13, kItemName);
  PutText(want, 74, "2.0mm-3C");
  PutText(want, 95, "100m巻");
  PutText(want, 156, "m");
  want[165] = 'Z';
  // The record keeps the cost prices, at 168, before the sale prices, at 192; the line has them
  // the other way round.
  const double cost[3] = {100, 90, 80}, sale[3] = {150, 140, 130};
  for (int i = 0; i < 3; ++i) {
    PutAt(want, 168 + 8 * i, cost[i]);
    PutAt(want, 192 + 8 * i, sale[i]);
  }
  // The line holds thousandths: 1235 means 1.235. Comparing bytes allows no tolerance, so the
  // expected values are narrowed from a double product to float.
  const float labor[5] = {(float)(125 * 0.001), (float)(500 * 0.001), 0.0f, (float)(1235 * 0.001),
                          (float)(20 * 0.001)};
  for (int i = 0; i < 5; ++i) PutAt(want, 216 + 4 * i, labor[i]);
  EXPECT_EQ(Bytes(rec), want);
}

TEST(MstLine, ItemRecordToLineAndBack) {
  ZaiItemRec rec;
  ExtractToMst3(kItemLine.c_str(), &rec);
  char out[512];
  EXPECT_EQ(std::string(FormatMst3(out, &rec, 1, 2)), kItemLine + "\n");
  ZaiItemRec again;
  // Reads the formatter's own output, newline included; the character behind column 251 does not
  // disturb the record.
  ExtractToMst3(out, &again);
  EXPECT_EQ(Bytes(again), Bytes(rec));

  char cad[16], cls[4], link[4], g[8], k[8], no[8], nm[64], sub[32], spec[64], unit[16];
  char p[6][16], lab[4][30], lab2[8];
  SetMst3Data(kItemLine.c_str(), cad, cls, link, g, k, no, nm, sub, spec, unit, p[0], p[1], p[2],
              p[3], p[4], p[5], lab, lab2);
  EXPECT_STREQ(cad, "123450000001");
  EXPECT_STREQ(cls, "A");
  EXPECT_STREQ(link, "Z");
  EXPECT_STREQ(g, "1");
  EXPECT_STREQ(k, "2");
  EXPECT_STREQ(no, "3");
  EXPECT_STREQ(unit, "m");
  EXPECT_STREQ(p[0], "150");  // prices in line order: sale 1-3, cost 1-3
  EXPECT_STREQ(p[3], "100");
  EXPECT_STREQ(p[5], "80");
  EXPECT_STREQ(lab[0], "125");
  EXPECT_STREQ(lab[3], "1235");
  EXPECT_STREQ(lab2, "20");
}

TEST(MstLine, LettersKeepTheirBlanks) {
  std::string line = kItemLine;
  // Columns 13 and 14 are the two letters. Other fields lose their trailing blanks, but here a
  // blank is a value and must survive.
  line[13] = ' ';
  line[14] = ' ';
  char cad[16], cls[4], link[4], g[8], k[8], no[8], nm[64], sub[32], spec[64], unit[16];
  char p[6][16], lab[4][30], lab2[8];
  SetMst3Data(line.c_str(), cad, cls, link, g, k, no, nm, sub, spec, unit, p[0], p[1], p[2], p[3],
              p[4], p[5], lab, lab2);
  EXPECT_STREQ(cls, " ");
  EXPECT_STREQ(link, " ");
  ZaiItemRec rec;
  ExtractToMst3(line.c_str(), &rec);
  EXPECT_EQ(rec.classLetter, ' ');
  EXPECT_EQ(rec.linkLetter, ' ');
}

TEST(MstLine, ClearedRecordLine) {
  ZaiItemRec rec{};
  char out[512];
  // In a zeroed record the drawing code is filled with zeros, the numbers are a "0" padded with
  // blanks, and a zero letter comes out as a blank.
  const std::string want = "000000000000 " "  " "0   0   0   " + std::string(60 + 15 + 60 + 8, ' ') +
                           Pad("0", 10) + Pad("0", 10) + Pad("0", 10) + Pad("0", 10) + Pad("0", 8) +
                           Pad("0", 8) + Pad("0", 5) + Pad("0", 5) + Pad("0", 5) + Pad("0", 5) +
                           Pad("0", 5) + "\n";
  EXPECT_EQ(std::string(FormatMst3(out, &rec, 0, 0)), want);
  EXPECT_EQ(want.size(), 252u);
}

TEST(MstLine, LabourFactorsAndPricesRound) {
  ZaiItemRec rec{};
  rec.laborRates1[0] = 0.5f;
  // 1.23456 x 1000 is 1234.56, written as 1235. The line keeps three decimals, so reading it back
  // gives 1.235 and not the original factor.
  rec.laborRates1[1] = 1.23456f;
  // Rounding half to even would give 2 here; the line must have 3.
  rec.salePrices[0] = 2.5;     // half away from zero
  rec.costPrices[2] = 1234.4;
  char out[512];
  const std::string line = FormatMst3(out, &rec, 1, 1);
  EXPECT_EQ(line.substr(226, 10), "500  1235 ");
  EXPECT_EQ(line.substr(170, 10), Pad("3", 10));
  EXPECT_EQ(line.substr(218, 8), Pad("1234", 8));
  ZaiItemRec back;
  ExtractToMst3(out, &back);
  EXPECT_FLOAT_EQ(back.laborRates1[0], 0.5f);
  EXPECT_FLOAT_EQ(back.laborRates1[1], 1.235f);
}

TEST(MstLine, AValueWiderThanItsColumnsIsRefused) {
  // Every field keeps to its columns: a record with a value that does not fit gives no line
  // (an empty text, which the writers refuse), and nothing is written past the 252 bytes
  // and the terminator of a line.
  struct Case {
    const char* what;
    // Changes one field of a zeroed record, so a refused line can be blamed on that field alone.
    void (*set)(ZaiItemRec&);
    // Kept apart from the setter because the group code is an argument of the formatter, not a
    // field of the record.
    int group;
  };
  const Case cases[] = {
      {"a price of 1e99", [](ZaiItemRec& r) { r.salePrices[0] = 1e99; }, 1},
      {"an 11-digit price", [](ZaiItemRec& r) { r.salePrices[2] = 12345678901.0; }, 1},
      {"a 9-digit cost in 8 columns", [](ZaiItemRec& r) { r.costPrices[1] = 123456789; }, 1},
      {"a price that is no number", [](ZaiItemRec& r) { r.costPrices[0] = 1.0 / 0.0; }, 1},
      {"a labour factor of 100", [](ZaiItemRec& r) { r.laborRates1[2] = 100; }, 1},
      {"a five-digit item number", [](ZaiItemRec& r) { r.itemNo = 10000; }, 1},
      {"a five-digit group code", [](ZaiItemRec&) {}, 12345},
      {"16 bytes in a 15-column text", [](ZaiItemRec& r) { std::strcpy(r.subText, "1234567890123456"); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZaiItemRec rec{};
    c.set(rec);
    char out[400];
    std::memset(out, '#', sizeof out);
    EXPECT_STREQ(FormatMst3(out, &rec, c.group, 1), "");
    // 252 bytes of line and newline plus the terminator make 253; from there on the '#' filling
    // must be intact.
    EXPECT_EQ(std::string(out + 253, sizeof out - 253), std::string(sizeof out - 253, '#'));
  }
  // The widest values that fit.
  ZaiItemRec rec{};
  rec.salePrices[0] = 9999999999.0;
  // The sign takes a column: -9999999 fills all eight, just as -999 below fills the four of the
  // group code.
  rec.costPrices[2] = -9999999;
  // In thousandths this is 99999, the full five columns; the factor 100 refused above would need
  // six.
  rec.laborRates1[0] = 99.999f;
  rec.itemNo = 9999;
  char out[400];
  EXPECT_EQ(std::strlen(FormatMst3(out, &rec, -999, 9999)), 252u);

  ZaiGroupRec group{};
  group.groupCode = 10000;
  // A group line needs 69 bytes with newline and terminator, so this buffer has one to spare.
  char small[70];
  std::memset(small, '#', sizeof small);
  EXPECT_STREQ(FormatMst1(small, &group), "");
  group.groupCode = 1;
  group.fileNo = 1000;
  EXPECT_STREQ(FormatMst1(small, &group), "");
  ZaiKindRec kind{};
  kind.markupRates[1] = 100000;
  // Exactly the size of a kind line: 108 columns, the newline and the terminator.
  char line[110];
  EXPECT_STREQ(FormatMst2(line, &kind, 1), "");
  // The sign and four digits fill the five columns that 100000 overran.
  kind.markupRates[1] = -9999;
  EXPECT_EQ(std::strlen(FormatMst2(line, &kind, 1)), 109u);
}

TEST(MstLine, CadCodes) {
  plat::MessageBoxScript boxes;
  char out[16];
  EXPECT_STREQ(MakeRzfCode(out, 12, 345), "000120000345");
  EXPECT_STREQ(MakeRzfCode(out, 0, 0), "000000000000");
  EXPECT_TRUE(boxes.boxes().empty());
  // A first part of more than five digits keeps its leading five, and a message box reports it;
  // the code is still returned.
  EXPECT_STREQ(MakeRzfCode(out, 123456, 1), "123450000001");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "図面ｺｰﾄﾞｴﾗｰ");
  EXPECT_EQ(boxes.boxes()[0].caption, "DEBUG");
  // Both parts are too long and are cut to 12345 and 1234567, yet one more box appears, not two.
  EXPECT_STREQ(MakeRzfCode(out, 123456, 123456789), "123451234567");
  EXPECT_EQ(boxes.boxes().size(), 2u);  // once per call
}

TEST(MstLine, FieldCopy) {
  char out[32];
  // The last argument decides about trailing blanks: 0 strips them, 1 keeps all four bytes copied.
  EXPECT_STREQ(mymemmove(out, "ab  cd", 4, 0), "ab");
  EXPECT_STREQ(mymemmove(out, "ab  cd", 4, 1), "ab  ");
  // The count of 10 goes past the end of the source; the copy stops at its terminator.
  EXPECT_STREQ(mymemmove(out, "ab", 10, 0), "ab");
}

}  // namespace
