// The old records of versions 3, 4 and 5 in their current form, byte by byte: every old
// byte is a distinct pattern, and the expected row is built here from the row tables
// written out by hand, so a byte taken from the wrong place or written into a widened
// field shows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "cabinet/records.h"
#include "convoldrec.h"
#include "gavrin3/sheetrec.h"

namespace {

// The pattern byte of old byte i (never zero, so a text field never ends early).
uint8_t Pat(int i) { return (uint8_t)(i % 251 + 1); }

// Lays the pattern over the whole row first and sets kind and option afterwards, because the fill
// would overwrite them. It serves both old row types, which share these two fields.
template <typename Row>
void FillRow(Row& row, uint16_t kind, uint8_t option) {
  uint8_t* b = reinterpret_cast<uint8_t*>(&row);
  for (size_t i = 0; i < sizeof row; ++i) b[i] = Pat((int)i);
  row.kind = kind;
  row.option = option;
}

// Starts as all zeros, so a byte that no Put or Int touches must be zero in the converted row too,
// which checks the gaps of widened fields. Later calls overwrite earlier ones, and the
// kind-specific patches in the tests rely on that. Offsets are not range-checked.
struct Expect {
  uint8_t b[kSheetRowSize] = {};
  // Copies old bytes [from, from + len) to new bytes [to, to + len).
  void Put(const uint8_t* old, int to, int from, int len) { std::memcpy(b + to, old + from, len); }
  void Int(int at, int32_t v) { std::memcpy(b + at, &v, 4); }
};

void ExpectRow(const SheetRow& got, const Expect& want, const char* what) {
  const uint8_t* g = reinterpret_cast<const uint8_t*>(&got);
  // ASSERT_EQ leaves only this function at the first wrong byte; the calling test goes on, so one
  // run can report several rows.
  for (int i = 0; i < kSheetRowSize; ++i)
    ASSERT_EQ(g[i], want.b[i]) << what << ": byte " << i;
}

// The version-3 table as the current row's bytes: markups sign-extended, price set B fanned out.
Expect V3Expected(const V3SheetRow& row) {
  const uint8_t* o = reinterpret_cast<const uint8_t*>(&row);
  Expect e;
  e.Put(o, 0, 0, 47);
  // Old byte 47 lands at 67, so new bytes 47 to 66 stay zero. The same 20-byte gap comes before
  // 149, 349, 416, 507 and 589.
  e.Put(o, 67, 47, 62);
  e.Put(o, 149, 109, 132);
  // Byte 241 moves alone, leaving 281 and 282 zero. Kinds 5 and 6 also get it at 281, which the
  // test patches in.
  e.b[283] = o[241];
  e.Put(o, 284, 242, 45);
  e.Put(o, 349, 287, 47);
  e.Put(o, 416, 334, 5);
  // Each one-byte markup becomes a four-byte integer. The int8_t cast keeps the sign, so 0xFB
  // arrives as -5 and not 251.
  for (int i = 0; i < 3; ++i) e.Int(421 + 4 * i, (int8_t)o[339 + i]);
  e.Put(o, 433, 342, 54);
  e.Put(o, 507, 396, 62);
  e.Put(o, 589, 458, 36);
  // The same eight old bytes, 494 to 501, are expected at 625, 633 and 641.
  for (int i = 0; i < 3; ++i) e.Put(o, 625 + 8 * i, 494, 8);
  e.Put(o, 649, 502, 20);
  e.b[2] |= 0x10;
  return e;
}

Expect V4Expected(const V4SheetRow& row) {
  const uint8_t* o = reinterpret_cast<const uint8_t*>(&row);
  Expect e;
  e.Put(o, 0, 0, 47);
  e.Put(o, 67, 47, 62);
  e.Put(o, 149, 109, 135);
  e.Put(o, 284, 244, 45);
  e.Put(o, 349, 289, 47);
  e.Put(o, 416, 336, 5);
  for (int i = 0; i < 3; ++i) e.Int(421 + 4 * i, (int8_t)o[341 + i]);
  e.Put(o, 433, 344, 12);
  // Old bytes 356 to 364 are not carried over: the run above ends at 355, and byte 365 follows
  // directly at 445.
  e.b[445] = o[365];
  e.Put(o, 446, 366, 41);
  e.Put(o, 507, 407, 62);
  e.Put(o, 589, 469, 80);
  e.b[2] |= 0x10;
  return e;
}

TEST(OldSheetRows, Version3RowsArriveByTheTable) {
  auto old = std::make_unique<V3SheetBlock>();
  std::memset(old.get(), 0, sizeof *old);
  for (int i = 0; i < 27; ++i) old->header[i] = (uint8_t)(0xA0 + i);
  FillRow(old->rows[0], 1, 7);
  FillRow(old->rows[1], 5, 7);   // a rate byte also at 281
  FillRow(old->rows[2], 6, 3);   // the expense number over the group name
  FillRow(old->rows[3], 16, 9);  // a comment
  FillRow(old->rows[299], 2, 0);
  old->rows[0].markup[0] = -5;
  old->rows[0].flags = 0;
  auto sheet = std::make_unique<SheetBlock>();
  ConvertV3Sheet(*sheet, *old);

  const uint8_t* h = reinterpret_cast<const uint8_t*>(&sheet->header);
  // Version 3 clears header bytes 18 and 19; the version 4 and 5 conversion keeps all 27.
  for (int i = 0; i < 27; ++i) EXPECT_EQ(h[i], i == 18 || i == 19 ? 0 : 0xA0 + i) << "header byte " << i;

  Expect plain = V3Expected(old->rows[0]);
  EXPECT_EQ(plain.b[421], 0xFB);
  EXPECT_EQ(plain.b[424], 0xFF);  // -5 sign-extended
  ExpectRow(sheet->rows[0], plain, "kind 1");
  Expect rate = V3Expected(old->rows[1]);
  rate.b[281] = reinterpret_cast<const uint8_t*>(&old->rows[1])[241];
  ExpectRow(sheet->rows[1], rate, "kind 5");
  Expect expense = V3Expected(old->rows[2]);
  expense.b[281] = reinterpret_cast<const uint8_t*>(&old->rows[2])[241];
  // Option 3 puts the number at 288 here but at 292 for versions 4 and 5. It replaces four bytes
  // that the table filled from old bytes 246 to 249.
  expense.Int(288, 3);
  ExpectRow(sheet->rows[2], expense, "kind 6");
  Expect comment;
  // A comment row keeps its first 106 bytes at their old offsets, without the jump at 47, and the
  // rest is zero.
  comment.Put(reinterpret_cast<const uint8_t*>(&old->rows[3]), 0, 0, 106);
  comment.b[2] |= 0x10;
  ExpectRow(sheet->rows[3], comment, "kind 16");
  ExpectRow(sheet->rows[299], V3Expected(old->rows[299]), "row 299");
  // An old row of zeros stays zero throughout: flag 0x10 is not added to it.
  ExpectRow(sheet->rows[4], Expect{}, "an empty row");
}

TEST(OldSheetRows, Version4And5EstimateRowsArriveByTheTable) {
  for (int version : {4, 5}) {
    SCOPED_TRACE(version);
    auto old = std::make_unique<V4SheetBlock>();
    std::memset(old.get(), 0, sizeof *old);
    for (int i = 0; i < 27; ++i) old->header[i] = (uint8_t)(0xA0 + i);
    FillRow(old->rows[0], 1, 1);
    FillRow(old->rows[1], 6, 0);
    FillRow(old->rows[2], 6, 3);
    FillRow(old->rows[3], 16, 2);
    FillRow(old->rows[4], 55, 0);
    FillRow(old->rows[5], 6, 97);  // would reach past the row
    old->rows[0].markup[2] = -1;
    auto sheet = std::make_unique<SheetBlock>();
    int bad = 0;
    // The old block comes first here, the reverse of ConvertV3Sheet.
    ConvertV4Sheet(*old, *sheet, version, &bad);

    EXPECT_EQ(std::memcmp(&sheet->header, old->header, 27), 0);
    ExpectRow(sheet->rows[0], V4Expected(old->rows[0]), "kind 1");
    Expect b0 = V4Expected(old->rows[1]);
    // The number goes to 280 + 4 * option, so 0 gives 280 and 3 gives 292. Option 97 would give
    // 668, the row's last byte, with no room for four bytes; that row keeps its table bytes and is
    // counted in bad.
    b0.Int(280, 0);
    ExpectRow(sheet->rows[1], b0, "kind 6, b 0");
    Expect b3 = V4Expected(old->rows[2]);
    b3.Int(292, 3);
    ExpectRow(sheet->rows[2], b3, "kind 6, b 3");
    Expect comment;
    comment.Put(reinterpret_cast<const uint8_t*>(&old->rows[3]), 0, 0, 106);
    comment.b[2] |= 0x10;
    ExpectRow(sheet->rows[3], comment, "kind 16");
    EXPECT_EQ(sheet->rows[4].kind, version == 5 ? 56 : 55);
    ExpectRow(sheet->rows[5], V4Expected(old->rows[5]), "kind 6, b 97: nothing written past the row");
    EXPECT_EQ(bad, 1);
  }
}

TEST(OldSheetRows, SingleSheetRowsKeepKindsAndFlagsAndStopAt150) {
  for (int version : {4, 5}) {
    SCOPED_TRACE(version);
    auto old = std::make_unique<V4SheetBlock>();
    std::memset(old.get(), 0, sizeof *old);
    FillRow(old->rows[0], 55, 0);
    old->rows[0].flags = 0x0003;
    FillRow(old->rows[1], 25, 0);
    FillRow(old->rows[2], 16, 0);
    FillRow(old->rows[149], 1, 0);
    FillRow(old->rows[150], 1, 0);
    auto sheet = std::make_unique<SheetBlock>();
    ConvertV4TanpSheet(*old, *sheet, version);

    // Single-sheet rows take a shorter table: after old byte 192 only byte 243 is carried. Flag
    // 0x10 is not added, so flags of 3 stay 3.
    auto mapped = [](const V4SheetRow& row) {
      const uint8_t* o = reinterpret_cast<const uint8_t*>(&row);
      Expect e;
      e.Put(o, 0, 0, 47);
      e.Put(o, 67, 47, 62);
      e.Put(o, 149, 109, 84);
      e.b[283] = o[243];
      return e;
    };
    ExpectRow(sheet->rows[0], mapped(old->rows[0]), "kind 55, flags kept");
    Expect tax = mapped(old->rows[1]);
    tax.Int(149, 0);
    tax.Int(153, 0);
    ExpectRow(sheet->rows[1], tax, "kind 25");
    Expect comment;
    // Version 5 copies a comment's first 106 bytes in place, while version 4 sends it through the
    // same table as other kinds.
    if (version == 5)
      comment.Put(reinterpret_cast<const uint8_t*>(&old->rows[2]), 0, 0, 106);
    else
      comment = mapped(old->rows[2]);
    ExpectRow(sheet->rows[2], comment, "kind 16");
    ExpectRow(sheet->rows[149], mapped(old->rows[149]), "row 149");
    // Old row 150 was filled, so zeros here prove that the conversion stopped after row 149.
    ExpectRow(sheet->rows[150], Expect{}, "row 150");
  }
}

TEST(OldRecords, AttributeFieldsAtTheirOffsetsAndTheRestZero) {
  V3SheetAtr old;
  uint8_t* o = reinterpret_cast<uint8_t*>(&old);
  for (int i = 0; i < kV3SheetAtrSize; ++i) o[i] = Pat(i);
  std::memcpy(old.caption1, "ABC\0garbage", 11);
  old.texts[27][10] = 0;
  auto atr = std::make_unique<SheetAtr>();
  // The 0xEE fill shows any byte that ConvertV3Atr fails to write or clear.
  std::memset(atr.get(), 0xEE, sizeof *atr);
  ConvertV3Atr(old, *atr);
  const uint8_t* n = reinterpret_cast<const uint8_t*>(atr.get());
  std::vector<uint8_t> want(kSheetAtrSize, 0);
  std::memcpy(want.data(), o, kV3SheetAtrSize);
  std::memset(want.data() + 8 + 4, 0, 26);               // caption after its terminator
  // The last text starts at 98 + 27 * 50 = 1448 and its terminator is at 1458, so the 40 bytes up
  // to 1497 must be cleared.
  std::memset(want.data() + 98 + 27 * 50 + 10, 0, 40);  // the last text after its terminator
  for (int i = 0; i < kSheetAtrSize; ++i) ASSERT_EQ(n[i], want[i]) << "byte " << i;
  EXPECT_EQ(std::string(atr->labour1Caption), "ABC");
}

TEST(OldRecords, Version3DrawerRecordByTheTable) {
  V3HikRecord old;
  uint8_t* o = reinterpret_cast<uint8_t*>(&old);
  for (int i = 0; i < kV3HikRecordSize; ++i) o[i] = Pat(i);
  std::memset(old.stem, 0, sizeof old.stem);
  std::memcpy(old.stem, "B5A01X1", 7);
  old.kouji[5] = 0;
  uint8_t n[572];
  ASSERT_TRUE(ConvertV3HikRecord(old, n));
  std::vector<uint8_t> want(572, 0);
  auto put = [&](int to, int from, int len) { std::memcpy(want.data() + to, o + from, len); };
  put(0, 0, 22);
  put(23, 23, 2);
  put(25, 25, 5);  // the construction name up to its terminator
  put(125, 75, 50);
  put(225, 125, 35);
  put(260, 160, 50);
  put(360, 210, 40);
  put(400, 250, 20);
  put(440, 270, 20);
  put(510, 290, 40);
  put(558, 330, 2);
  put(560, 340, 2);
  // The year letter becomes two digits and the rest goes to lower case, so seven characters become
  // eight.
  std::memcpy(want.data() + 562, "985a01x1", 8);
  for (int i = 0; i < 572; ++i) ASSERT_EQ(n[i], want[i]) << "byte " << i;

  std::memcpy(old.stem, "b5a01x1234", 10);  // eleven bytes once re-dated
  EXPECT_FALSE(ConvertV3HikRecord(old, n));
  // The buffer still held the first conversion, so a refused record must also clear its output.
  EXPECT_EQ(std::vector<uint8_t>(n, n + 572), std::vector<uint8_t>(572, 0));
}

TEST(OldRecords, CabinetCopiesCutTextsAtTheirEndAndRedateStems) {
  uint8_t in[572], out[572];
  for (int i = 0; i < 572; ++i) in[i] = Pat(i);
  in[10] = 0;  // estimate number ends at byte 10
  std::memset(in + 562, 0, 10);
  std::memcpy(in + 562, "c01a", 4);
  ASSERT_TRUE(CopyHikRecord(in, out, true));
  for (int i = 11; i <= 20; ++i) EXPECT_EQ(out[i], 0) << i;
  for (int i = 550; i <= 557; ++i) EXPECT_EQ(out[i], 0) << i;
  // These two bytes move from 550 to 558, which is why 550 to 557 are expected to be zero.
  EXPECT_EQ(out[558], in[550]);
  EXPECT_EQ(out[559], in[551]);
  EXPECT_EQ(out[236], in[236]);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 562)), "9901a");
  // Without re-dating, the stem keeps its year letter.
  ASSERT_TRUE(CopyHikRecord(in, out, false));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 562)), "c01a");

  uint8_t g[63] = {1, 'A', 0}, go[63];
  std::memcpy(g + 53, "B01", 3);
  ASSERT_TRUE(CopyGrpRecord(g, go, true));
  // An upper-case year letter is accepted in group records too: B gives 98.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(go + 53)), "9801");
}

}  // namespace
