// Row attribute bits, kind tests and sheet tests.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "gavrin3/gavrin3.h"

namespace {

// Checks the in-memory row and sheet rules by calling the library on zeroed rows and blocks,
// without touching files. The flag tests go through a table of setter, getter and bit, so one loop
// holds each pair to the same contract. The sheet tests build up a single block step by step, so
// each expectation depends on the rows set before it. The last test pins the byte offsets that the
// file tests rely on.
struct AttrCase {
  SheetRow* (*set)(SheetRow*, int);
  int (*get)(const SheetRow*);
  uint16_t bit;
};

TEST(RowAttr, EachSetterChangesOnlyItsBit) {
  const AttrCase cases[] = {
      {SetSymbolAttr2, GetSymbolAttr2, 0x0001},     {SetTateCalkAttr2, GetTateCalkAttr2, 0x0002},
      {SetYokoCalkAttr2, GetYokoCalkAttr2, 0x0004}, {SetKeihiAttr2, GetKeihiAttr2, 0x0008},
      {SetTaxAttr2, GetTaxAttr2, 0x0010},           {SetTankaSelAttr2, GetTankaSelAttr2, 0x0020},
      {SetHokyuRituAttr2, GetHokyuRituAttr2, 0x0040}, {SetRoumuAttr2, GetRoumuAttr2, 0x0100},
  };
  for (const AttrCase& c : cases) {
    SheetRow row{};
    // Every bit of 0x01FF except the tested one starts set, so a setter that disturbs a neighbour
    // is caught. For bit 0x0004 the row starts at 0x01FB and must become 0x01FF.
    row.flags = 0x01FF & ~c.bit;
    EXPECT_EQ(c.set(&row, 1), &row);
    EXPECT_EQ(row.flags, 0x01FF) << c.bit;
    EXPECT_EQ(c.get(&row), 1);
    c.set(&row, 2);  // only exactly 1 sets
    EXPECT_EQ(row.flags, 0x01FF & ~c.bit) << c.bit;
    EXPECT_EQ(c.get(&row), 0);
  }
  // Tested outside the table because its getter takes the row array and returns an index, not 0 or
  // 1.
  SheetRow row{};
  SetReserveAttr2(&row, 1);
  EXPECT_EQ(row.flags, 0x0080);
}

TEST(RowAttr, LabourBitIsTheLowBitOfTheSecondByte) {
  SheetRow row{};
  SetRoumuAttr2(&row, 1);
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&row);
  // The flags fill bytes 2 and 3 with the low byte first, so 0x0100 is stored as 00 01.
  EXPECT_EQ(b[2], 0);
  EXPECT_EQ(b[3], 1);
}

TEST(RowAttr, ReserveMarkIsFoundFromRowZero) {
  auto s = std::make_unique<SheetBlock>();
  std::memset(s.get(), 0, sizeof *s);
  EXPECT_EQ(GetReserveAttr2(s->rows), -1);
  SetReserveAttr2(&s->rows[299], 1);
  EXPECT_EQ(GetReserveAttr2(s->rows), 299);
  // The lowest marked row wins: row 299 is still marked, yet 7 is returned.
  SetReserveAttr2(&s->rows[7], 1);
  EXPECT_EQ(GetReserveAttr2(s->rows), 7);
}

TEST(RowKinds, Groups) {
  for (int k = 0; k < 100; ++k) {
    bool material = k == 1 || k == 2 || k == 3 || k == 24 || k == 26 || (k >= 34 && k <= 45);
    EXPECT_EQ(IsZairyou(k), material ? 1 : 0) << k;
    EXPECT_EQ(IsKoumoku(k), (k == 21 || k == 31 || k == 32) ? 1 : 0) << k;
    EXPECT_EQ(IsComment2(k), k == 47 ? 1 : 0) << k;
  }
  // 65537 cut to 16 bits would be 1, a material kind, so the test must compare the whole int.
  EXPECT_EQ(IsZairyou(65536 + 1), 0);
  EXPECT_EQ(IsRoumuhi(17, 0), 1);
  EXPECT_EQ(IsRoumuhi(17, 1), 1);
  EXPECT_EQ(IsRoumuhi(17, 2), 0);
  EXPECT_EQ(IsRoumuhi(33, 0), 1);
  EXPECT_EQ(IsRoumuhi(33, 1), 0);
  EXPECT_EQ(IsRoumuhi(33, 2), 1);
  EXPECT_EQ(IsRoumuhi(18, 0), 0);
}

TEST(SheetTests, EndsAndKinds) {
  auto s = std::make_unique<SheetBlock>();
  std::memset(s.get(), 0, sizeof *s);
  EXPECT_EQ(WhatIsEndOfData(s.get()), 0);
  EXPECT_EQ(WhatIsEndOfZairyou(s.get()), 0);
  // The end is one past the last used row, so a kind in row 299 gives 300 and an empty sheet gives
  // 0.
  s->rows[299].kind = 1;
  EXPECT_EQ(WhatIsEndOfData(s.get()), 300);
  // Kind 32 counts as data but not as material, so the two ends part here: 300 for data, 11 from
  // the material in row 10.
  s->rows[299].kind = 32;
  s->rows[298].kind = 32;
  s->rows[10].kind = 1;
  EXPECT_EQ(WhatIsEndOfData(s.get()), 300);
  EXPECT_EQ(WhatIsEndOfZairyou(s.get()), 11);

  EXPECT_EQ(IsTaxInSheet(s.get()), 0);
  s->rows[20].kind = 96;
  EXPECT_EQ(IsTaxInSheet(s.get()), 0);
  s->rows[21].kind = 25;
  EXPECT_EQ(IsTaxInSheet(s.get()), 1);

  EXPECT_EQ(IsKeihiInSheet(s.get(), 99), 0);
  EXPECT_EQ(IsSijizaiInSheet(s.get()), 0);
  s->rows[30].kind = 33;
  EXPECT_EQ(IsKeihiInSheet(s.get(), 99), 1);
  // The second argument picks the kind looked for: 99 and 33 both find the row of kind 33, while
  // 17 does not.
  EXPECT_EQ(IsKeihiInSheet(s.get(), 33), 1);
  EXPECT_EQ(IsKeihiInSheet(s.get(), 17), 0);
  s->rows[31].kind = 13;
  EXPECT_EQ(IsSijizaiInSheet(s.get()), 1);
}

TEST(Records, RowPlacesInTheBlock) {
  auto s = std::make_unique<SheetBlock>();
  const char* base = reinterpret_cast<const char*>(s.get());
  EXPECT_EQ(reinterpret_cast<const char*>(&s->rows[0]) - base, 27);
  // The rows start at the odd offset 27 and follow each other without padding: 27 + 669 x 299 =
  // 200,058, and one more row ends at 200,727.
  EXPECT_EQ(reinterpret_cast<const char*>(&s->rows[299]) - base, 27 + 669 * 299);
  EXPECT_EQ(reinterpret_cast<const char*>(&s->rows[299]) - base + 669, 200727);
}

}  // namespace
