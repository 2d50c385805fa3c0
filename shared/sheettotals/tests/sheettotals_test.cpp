// The tax block of both programs and the totals rows: the mode of the document kind, a
// long tax name cut at a character, the rows after the last material, a full sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "gavrin3/rowattr.h"
#include "gavrin3/sheetrec.h"
#include "plat/msgbox.h"
#include "sheettotals/sheettotals.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/testing/installation.h"
#include "trazel3/trazel3.h"

namespace {

class SheetTotalsTest : public tirnel3::test::InstallationTest {};

TEST_F(SheetTotalsTest, TheTaxBlockOfTheDocumentKind) {
  // 15 two-byte characters: the block keeps 29 bytes, so the 15th is left out whole.
  std::string name;
  for (int i = 0; i < 15; ++i) name += "消";
  SetTaxIni(name.c_str(), 10, 2, 0);
  ASSERT_EQ(SetTaxModeIni(1, 2, 3, 4, 5, 6, 7), 1);
  const CalkTaxBlock estimates = ReadCalkTaxBlock(1), invoices = ReadCalkTaxBlock(2);
  EXPECT_EQ(std::string(estimates.name), name.substr(0, 28));
  EXPECT_EQ(estimates.rate, 10);
  EXPECT_EQ(estimates.form, 2);
  EXPECT_EQ(estimates.docMode, 6);
  EXPECT_EQ(invoices.docMode, 7);
}

TEST_F(SheetTotalsTest, RowsGoAfterTheLastMaterial) {
  plat::MessageBoxScript boxes;
  auto recs = std::make_unique<RzfShuukeiRec[]>(3);
  for (int i = 0; i < 3; ++i) {
    recs[i].masterKind = 1;
    std::snprintf(recs[i].item.name, sizeof recs[i].item.name, "材料%d", i);
    recs[i].quantity = 1;
  }
  const SheetAtr atr{};
  const CalkTaxBlock tax{};
  struct Case {
    int materials, others;   // rows of kind 1, then rows of kind 32 after them
    int put;                 // rows that go in
    bool told;
  } cases[] = {{2, 1, 3, false}, {0, 0, 3, false}, {296, 2, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.materials);
    boxes.Clear();
    auto sheet = std::make_unique<SheetBlock>();
    std::memset(sheet.get(), 0, sizeof(SheetBlock));
    for (int i = 0; i < c.materials; ++i) sheet->rows[i].kind = 1;
    for (int i = 0; i < c.others; ++i) sheet->rows[c.materials + i].kind = 32;
    EXPECT_EQ(PutTotalsRows(nullptr, sheet.get(), recs.get(), 3, atr, tax, 1), c.put);
    EXPECT_EQ(WhatIsEndOfData(sheet.get()), c.materials + c.others + c.put);
    for (int i = 0; i < c.others; ++i) EXPECT_EQ(sheet->rows[c.materials + c.put + i].kind, 32) << i;
    EXPECT_NE(sheet->rows[c.materials].kind, 0);
    EXPECT_EQ(!boxes.boxes().empty(), c.told);
    if (c.told) {
      EXPECT_EQ(boxes.boxes()[0].text, "先頭から[2]ｹしか貼付けできませんでした。");
    }
  }
}

}  // namespace
