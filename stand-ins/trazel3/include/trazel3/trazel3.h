// The drawing-totals library: what the CAD program counted in an estimate's drawings
// ("SETTEI\shuukei.txt" of the CAD folder) as priced material records.
//
// The totals file is Shift-JIS text: the first line the trade code (3 電気, 4/5/6 水道 of
// the first, second or third kind, 7 設備), then one line a material:
// "CAD code,name,規格,unit,quantity" (a comma inside a text is written "，").
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tirnel3/zairec.h"

#pragma pack(push, 1)
// One totalled material, as the estimating program reads it byte for byte.
struct RzfShuukeiRec {
  int32_t masterKind;       // 1, 34, 38, 42: the trade's user master; 0: matched nothing
  char cadCode[20];
  char name[50];
  char spec[50];
  double quantity;
  char unit[10];
  ZaiGroupRec group;
  ZaiKindRec kind;
  ZaiItemRec item;
};
#pragma pack(pop)
static_assert(sizeof(RzfShuukeiRec) == 527, "RzfShuukeiRec is 527 bytes");
static_assert(offsetof(RzfShuukeiRec, cadCode) == 4);
static_assert(offsetof(RzfShuukeiRec, name) == 24);
static_assert(offsetof(RzfShuukeiRec, spec) == 74);
static_assert(offsetof(RzfShuukeiRec, quantity) == 124);
static_assert(offsetof(RzfShuukeiRec, unit) == 132);
static_assert(offsetof(RzfShuukeiRec, group) == 142);
static_assert(offsetof(RzfShuukeiRec, kind) == 209);
static_assert(offsetof(RzfShuukeiRec, item) == 291);

constexpr int kShuukeiMax = 1000;  // records of the caller's buffer

// One material as the CAD program counted it.
struct ShuukeiLine {
  std::string cadCode, name, spec, unit;
  double quantity = 0;
};

// The totals file of a CAD folder ("<folder>SETTEI\shuukei.txt").
std::string ShuukeiFilePath(const char* cadFolder);
// Writes the totals file (replacing it only when complete). 1 done, 0 failed.
int WriteShuukeiFile(const char* cadFolder, int tradeCode, const std::vector<ShuukeiLine>& lines);

extern "C" {
// Trade and second kind of the totals: code 3 gives trade 1, 4/5/6 trade 2 with second
// kind 1/2/3, 7 trade 3. 1 when the file gave a known code, else 0 (trade 1, kind 0).
int GetShuukeiShubetu(const char* cadFolder, int* trade, int* secondKind);
// Fills up to 1,000 records, one a material of the file, matched through the trade's
// CAD-code table to its user master (group, work kind, material); a material that matches
// nothing keeps the file's texts (in its material record too) and master kind 0. The
// count, or -1 when the file holds no material.
int RzfShuukei(RzfShuukeiRec* records, const char* cadFolder, int trade, int secondKind);
}
