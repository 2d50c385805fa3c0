// The merge of duplicate material rows (材料重複): the rows of a sheet replaced by a list in
// which equal material rows are summed into the first of them, with a kept copy of the
// 300 rows so that the result can be undone.
#pragma once
#include <memory>

#include "gavrin3/sheetrec.h"

// Which fields must be equal: name, 規格, unit, unit price, cost unit price,
// labour factor 1, labour factor 2 (1 = must be equal).
struct ZaiMergeCond {
  int v[7] = {1, 1, 1, 0, 0, 0, 0};
};

// 0 when a row of a kind the merge drops without a word of its own (totals, discounts,
// support materials, tax ...) exists among the 300 rows, else 1.
int HasMergeLostRows(const SheetRow* rows);
// Adds row into the first equal material row among out[0..n-1]: 1 when added, else 0.
int MergeIntoEqualRow(int amountRounding, const ZaiMergeCond& cond, SheetRow* out, int n,
                      const SheetRow* row);
// Fills out (300 rows, zeroed first) from the 300 rows of rows; returns the output count.
int MergeZaiRowList(const SheetRow* rows, SheetRow* out, const ZaiMergeCond& cond, int amountRounding);

// The kept copy of a merge waiting for acceptance.
class ZaiMergeState {
 public:
  bool Active() const { return kept_ != nullptr; }
  // Keeps the rows and merges them in place. False when a merge already waits.
  bool Begin(SheetBlock* sheet, const ZaiMergeCond& cond, int amountRounding);
  void Commit() { kept_.reset(); }
  // Puts the kept rows back; false when there was nothing kept.
  bool Cancel(SheetBlock* sheet);

 private:
  struct Rows { SheetRow r[kSheetRows]; };
  std::unique_ptr<Rows> kept_;
};
static_assert(sizeof(SheetRow) * kSheetRows == 200700);
