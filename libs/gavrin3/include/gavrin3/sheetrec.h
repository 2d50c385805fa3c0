// The records of an estimate: the sheet (a header and 300 rows), the estimate's attribute
// record and the slot maps of its child sheets. They are the byte images of the estimate
// files, packed and little-endian, so every size and offset below is a file format: never
// reorder, pad or widen a field. Programs change fields in place and hand the records to
// the sheet library whole.
#pragma once
#include <cstddef>
#include <cstdint>

#include "tirnel3/zairec.h"

enum : int {
  kSheetRows = 300,           // rows of one sheet, 0-299
  kSheetRowSize = 669,
  kSheetHeaderSize = 27,
  kSheetBlockSize = 200727,   // one sheet; block b of a .dt2/.dt3 file at b x this
  kSheetAtrSize = 3698,
  kLocTableSize = 100,        // child-sheet slots 0-99
  kSheetBlockMax = 100        // the block readers and writers accept 0-100
};

#pragma pack(push, 1)

// The header of a sheet. 255 in the column and mode bytes means "not chosen"; the
// estimating program resolves it, the sheet library never does.
struct SheetHeader {
  uint8_t reserved[16];
  uint8_t totalRounding;  // low 4 bits: digits 1-4 (0 or 5 none); any high bit: cut off
  uint8_t laborColumn;    // 歩掛1-1..1-4 (0-3) for new material rows
  uint8_t priceColumns;   // low 4 bits: 原価1-3 (0-2); high 4 bits: 単価1-3 (0-2)
  uint8_t priceBasis;     // 0 prices from cost first, else from sale prices first
  uint8_t markupColumn;   // 割掛1-3 (0-2)
  uint8_t sheetRate;      // percent, 100 at creation
  uint8_t qtyRounding;    // quantity rounding mode 0-6 for new material rows
  uint8_t optionBits;     // bits 0-3: which support rows 10-13 the estimating program makes
  uint8_t supplyRateOn;   // 1: new material rows get the supply-rate flag
  uint8_t markupOn;       // 1: cost prices used as unit prices are marked up first
  uint8_t laborSetting;   // 0: labour rows are put into this sheet
};

// One row of a sheet. Which fields a row uses depends on its kind; unused fields are zero.
struct SheetRow {
  uint16_t kind;
  uint16_t flags;          // kRowSymbol ... kRowLabour
  uint8_t option;          // kind 5: expense base mode 1-8; kinds 4, 7: 1 = takes the rounding difference
  uint8_t reserved5;
  char name[61];           // 名称
  char subText[21];
  char spec[61];           // 規格
  float takeoffQty;        // 拾数; row counts of kinds 19, 28, 48, 49
  float estimateQty;       // 見積/請求; kind 23: number of units
  char unit[9];            // 単位
  double unitPrice;        // 単価; kinds 28, 48: percent or price per unit
  double amount;           // 金額
  char remark[51];         // 備考
  double costUnitPrice;    // 原単価
  double costAmount;       // 原金額
  double profit;           // 利益額
  float laborRate1;        // 歩掛1
  float laborRate2;        // 歩掛2
  float manHours1;         // 工数1
  float manHours2;         // 工数2
  float markupPercent;     // 割掛 in whole percent, -1 when it cannot be computed
  uint8_t childSlot;       // item rows 21, 31: block of the child sheet
  uint8_t supplyRate;      // 補給率, percent
  uint8_t qtyRounding;     // material rows: quantity mode; expense rows: 1 once defaulted
  uint8_t roundingDigits;  // amount rounding; discounts: place code, above 15 cut off
  uint8_t costRate;        // percent (cost rate, expense rate, discount rate)
  uint8_t priceRate;       // percent last applied to a sale price
  uint8_t taxRate;         // tax rows: percent
  ZaiGroupRec group;       // material rows; expense rows 5 and 6 keep their choices here
  ZaiKindRec workKind;
  ZaiItemRec item;
};

struct SheetBlock {
  SheetHeader header;
  SheetRow rows[kSheetRows];
};

// The attribute record of an estimate (.atr).
struct SheetAtr {
  uint8_t reserved0[8];
  char labour1Caption[30];      // shown as "労務費" when empty
  char labour2Caption[30];      // shown as "作業費" when empty
  uint8_t expenseRounding[4];   // expense kinds 4-7; 255 = the suite default
  float labour1Price;           // 労務単価 of labour row 1 (kind 17)
  float labour2Price;           // of labour row 2 (kind 33)
  uint8_t labour1Rounding;      // digit count; 255 at creation
  uint8_t labour2Rounding;
  uint8_t reserved82[16];
  char estimateTexts[14][50];   // 見積/請求 prints, two columns of seven
  char deliveryTexts[14][50];   // 納品 prints
  char statementText[1000];
  char statementTexts[6][60];
  uint8_t reserved2858[840];
};

// Which blocks of a .dt2 (.loc1) or .dt3 (.loc2) file are in use.
struct LocTable {
  uint8_t used[kLocTableSize];
};

#pragma pack(pop)

// Attribute bits of SheetRow::flags.
enum : uint16_t {
  kRowSymbol = 0x0001,      // symbol mark
  kRowVertical = 0x0002,    // counts into totals and subtotals
  kRowHorizontal = 0x0004,  // amount = quantity x unit price
  kRowExpense = 0x0008,     // counts into expense bases
  kRowTax = 0x0010,         // taxable
  kRowSalePrice = 0x0020,   // unit price from the sale price set
  kRowSupply = 0x0040,      // the supply rate applies
  kRowReserve = 0x0080,     // reserve mark
  kRowLabour = 0x0100       // labour mark
};

static_assert(sizeof(SheetHeader) == 27);
static_assert(offsetof(SheetHeader, totalRounding) == 16);
static_assert(offsetof(SheetHeader, laborColumn) == 17);
static_assert(offsetof(SheetHeader, priceColumns) == 18);
static_assert(offsetof(SheetHeader, priceBasis) == 19);
static_assert(offsetof(SheetHeader, markupColumn) == 20);
static_assert(offsetof(SheetHeader, sheetRate) == 21);
static_assert(offsetof(SheetHeader, qtyRounding) == 22);
static_assert(offsetof(SheetHeader, optionBits) == 23);
static_assert(offsetof(SheetHeader, supplyRateOn) == 24);
static_assert(offsetof(SheetHeader, markupOn) == 25);
static_assert(offsetof(SheetHeader, laborSetting) == 26);

static_assert(sizeof(SheetRow) == 669);
static_assert(offsetof(SheetRow, flags) == 2);
static_assert(offsetof(SheetRow, option) == 4);
static_assert(offsetof(SheetRow, name) == 6);
static_assert(offsetof(SheetRow, subText) == 67);
static_assert(offsetof(SheetRow, spec) == 88);
static_assert(offsetof(SheetRow, takeoffQty) == 149);
static_assert(offsetof(SheetRow, estimateQty) == 153);
static_assert(offsetof(SheetRow, unit) == 157);
static_assert(offsetof(SheetRow, unitPrice) == 166);
static_assert(offsetof(SheetRow, amount) == 174);
static_assert(offsetof(SheetRow, remark) == 182);
static_assert(offsetof(SheetRow, costUnitPrice) == 233);
static_assert(offsetof(SheetRow, costAmount) == 241);
static_assert(offsetof(SheetRow, profit) == 249);
static_assert(offsetof(SheetRow, laborRate1) == 257);
static_assert(offsetof(SheetRow, laborRate2) == 261);
static_assert(offsetof(SheetRow, manHours1) == 265);
static_assert(offsetof(SheetRow, manHours2) == 269);
static_assert(offsetof(SheetRow, markupPercent) == 273);
static_assert(offsetof(SheetRow, childSlot) == 277);
static_assert(offsetof(SheetRow, supplyRate) == 278);
static_assert(offsetof(SheetRow, qtyRounding) == 279);
static_assert(offsetof(SheetRow, roundingDigits) == 280);
static_assert(offsetof(SheetRow, costRate) == 281);
static_assert(offsetof(SheetRow, priceRate) == 282);
static_assert(offsetof(SheetRow, taxRate) == 283);
static_assert(offsetof(SheetRow, group) == 284);
static_assert(offsetof(SheetRow, workKind) == 351);
static_assert(offsetof(SheetRow, item) == 433);
static_assert(offsetof(SheetRow, workKind) + offsetof(ZaiKindRec, supportRates) == 417);
static_assert(offsetof(SheetRow, item) + offsetof(ZaiItemRec, classLetter) == 445);

static_assert(sizeof(SheetBlock) == kSheetBlockSize);
static_assert(offsetof(SheetBlock, rows) == kSheetHeaderSize);

static_assert(sizeof(SheetAtr) == kSheetAtrSize);
static_assert(offsetof(SheetAtr, labour1Caption) == 8);
static_assert(offsetof(SheetAtr, labour2Caption) == 38);
static_assert(offsetof(SheetAtr, expenseRounding) == 68);
static_assert(offsetof(SheetAtr, labour1Price) == 72);
static_assert(offsetof(SheetAtr, labour2Price) == 76);
static_assert(offsetof(SheetAtr, labour1Rounding) == 80);
static_assert(offsetof(SheetAtr, labour2Rounding) == 81);
static_assert(offsetof(SheetAtr, estimateTexts) == 98);
static_assert(offsetof(SheetAtr, deliveryTexts) == 798);
static_assert(offsetof(SheetAtr, statementText) == 1498);
static_assert(offsetof(SheetAtr, statementTexts) == 2498);
static_assert(offsetof(SheetAtr, reserved2858) == 2858);

static_assert(sizeof(LocTable) == kLocTableSize);
