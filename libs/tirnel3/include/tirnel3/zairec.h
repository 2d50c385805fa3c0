// The three material-master records: a material's group, its work kind and the material
// itself, as read from the master files. They are packed little-endian byte images that
// the sheet library copies whole into material rows of estimate files, so their sizes and
// offsets are a file format: never reorder, pad or widen a field. Texts are Shift-JIS,
// NUL-terminated inside their fields.
//
// This header stands alone (only <cstdint>), so that any library can include it.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// A material group (工事材料), one line of zairyou1.mst.
struct ZaiGroupRec {
  int32_t groupCode;
  char name[61];      // up to 60 bytes and the terminator
  int16_t fileNo;     // names the group's item file "zai%03d-3.mst"
};

// A work kind (工事種類) of a group, one line of zairyou2.mst.
struct ZaiKindRec {
  int32_t kindCode;
  char name[61];
  uint8_t supplyRate;       // 補給率, percent
  uint8_t supportRates[4];  // the four support materials of hokyu.mst, percent
  int32_t markupRates[3];   // 割掛1-3, percent
};

// A material (材料名称), one line of an item file.
struct ZaiItemRec {
  int32_t cadCode1;       // 5 digits; 0 and 0 mean no CAD link
  int32_t cadCode2;       // 7 digits
  int32_t itemNo;         // 1 to 9999 within group and work kind
  char classLetter;       // 区分; 0 or a blank for none
  char name[61];
  char subText[21];       // up to 15 bytes from the file
  char spec[61];          // 規格
  char unit[9];           // 単位
  char linkLetter;        // 0 or a blank for none; decides the CAD and panel tables
  char reserved[2];       // zero in records built from lines
  double costPrices[3];   // 原価1-3
  double salePrices[3];   // 売価1-3
  float laborRates1[4];   // 歩掛1-1 to 1-4, as fractions
  float laborRate2;       // 歩掛2
};

#pragma pack(pop)

static_assert(sizeof(ZaiGroupRec) == 67, "ZaiGroupRec is a 67-byte file record");
static_assert(offsetof(ZaiGroupRec, name) == 4);
static_assert(offsetof(ZaiGroupRec, fileNo) == 65);

static_assert(sizeof(ZaiKindRec) == 82, "ZaiKindRec is an 82-byte file record");
static_assert(offsetof(ZaiKindRec, name) == 4);
static_assert(offsetof(ZaiKindRec, supplyRate) == 65);
static_assert(offsetof(ZaiKindRec, supportRates) == 66);
static_assert(offsetof(ZaiKindRec, markupRates) == 70);

static_assert(sizeof(ZaiItemRec) == 236, "ZaiItemRec is a 236-byte file record");
static_assert(offsetof(ZaiItemRec, cadCode2) == 4);
static_assert(offsetof(ZaiItemRec, itemNo) == 8);
static_assert(offsetof(ZaiItemRec, classLetter) == 12);
static_assert(offsetof(ZaiItemRec, name) == 13);
static_assert(offsetof(ZaiItemRec, subText) == 74);
static_assert(offsetof(ZaiItemRec, spec) == 95);
static_assert(offsetof(ZaiItemRec, unit) == 156);
static_assert(offsetof(ZaiItemRec, linkLetter) == 165);
static_assert(offsetof(ZaiItemRec, reserved) == 166);
static_assert(offsetof(ZaiItemRec, costPrices) == 168);
static_assert(offsetof(ZaiItemRec, salePrices) == 192);
static_assert(offsetof(ZaiItemRec, laborRates1) == 216);
static_assert(offsetof(ZaiItemRec, laborRate2) == 232);

// Limits of one master set and the record arrays callers hold for the readers.
enum : int {
  kZaiGroupMax = 500,   // groups per set
  kZaiKindMax = 150,    // work kinds per read
  kZaiItemMax = 300,    // materials per group and work kind
  kZaiItemNoMax = 9999
};
