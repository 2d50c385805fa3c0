// Row-kind groups of the sheet calculation, as one lookup table.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>

namespace gavrin {

enum : uint16_t {
  kMaterial = 0x01,     // 1, 2, 3, 24, 26, 34-45
  kItem = 0x02,         // 21, 31, 32
  kExpenseBase = 0x04,  // rows that can feed an expense base
  kData = 0x08,         // rows that the dwelling-unit row and the tax base count
  kDiscount = 0x10,     // 14, 15, 19, 54, 55
  kLabourKind = 0x20,   // 17, 33
  kTaxKind = 0x40       // 25, 96
};

constexpr std::array<uint8_t, 128> MakeKindTable() {
  std::array<uint8_t, 128> t{};
  for (int k : {1, 2, 3, 24, 26}) t[k] |= kMaterial;
  for (int k = 34; k <= 45; ++k) t[k] |= kMaterial;
  for (int k : {21, 31, 32}) t[k] |= kItem;
  for (int k : {14, 15, 19, 54, 55}) t[k] |= kDiscount;
  for (int k : {17, 33}) t[k] |= kLabourKind;
  for (int k : {25, 96}) t[k] |= kTaxKind;
  for (int k = 1; k <= 15; ++k) t[k] |= kExpenseBase;
  for (int k : {17, 19, 21, 24, 26, 28, 48, 54, 55}) t[k] |= kExpenseBase;
  for (int k = 31; k <= 46; ++k) t[k] |= kExpenseBase;
  for (int k = 0; k < 128; ++k)
    if ((t[k] & kExpenseBase) && k != 46) t[k] |= kData;
  t[25] |= kData;
  return t;
}
inline constexpr std::array<uint8_t, 128> kKindTable = MakeKindTable();
constexpr bool DiscountsAreExpenseBase() {
  for (uint8_t c : kKindTable)
    if ((c & kDiscount) && !(c & kExpenseBase)) return false;
  return true;
}
static_assert(DiscountsAreExpenseBase());
// Material rows feed the expense bases and the dwelling-unit and tax sums, and are no
// discount nor tax row: a run of them is summed without looking at each one's kind.
constexpr bool MaterialsAreExpenseData() {
  constexpr uint8_t kOthers = kItem | kExpenseBase | kData | kDiscount | kLabourKind | kTaxKind;
  for (uint8_t c : kKindTable)
    if ((c & kMaterial) && (c & kOthers) != (kExpenseBase | kData)) return false;
  return true;
}
static_assert(MaterialsAreExpenseData());
// The expense (4-7), support (10-13) and accessory (28, 48) rows are in some group: the
// first pass hands a row of no group to the labour and discount steps only.
constexpr bool PricedKindsAreGrouped() {
  for (int k : {4, 5, 6, 7, 10, 11, 12, 13, 28, 48})
    if (kKindTable[k] == 0) return false;
  return true;
}
static_assert(PricedKindsAreGrouped());

// The groups of a kind (0 for kinds past the table), to test several groups of one row.
inline uint8_t ClassOf(int kind) { return kind >= 0 && kind < 128 ? kKindTable[kind] : 0; }

inline bool KindIs(int kind, uint8_t group) {
  return kind >= 0 && kind < 128 && (kKindTable[kind] & group) != 0;
}

// A set of row kinds given by a list, tested by calling it with a kind.
struct KindSet {
  bool has[128] = {};
  KindSet(std::initializer_list<int> kinds) {
    for (int k : kinds) has[k] = true;
  }
  bool operator()(int kind) const { return kind >= 0 && kind < 128 && has[kind]; }
};

}  // namespace gavrin
