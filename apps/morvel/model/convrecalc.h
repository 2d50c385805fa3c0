// A converted estimate recalculated as the estimating editor would: every child sheet,
// its totals carried into the item row that owns it, up to level 1. An old sheet keeps the
// amounts its own program last stored, which need not be what its rows give now; after
// this the cabinet and the editor show the same totals before anything is opened.
#pragma once
#include <string>

#include "convrun.h"

struct ConvertedTotals {
  bool done = false;            // every sheet was read back and recalculated
  double total = 0;             // level-1 total with its tax rows
  double labour1 = 0, labour2 = 0;  // the last labour rows of kinds 17 and 33, over all sheets
};

// Recalculates the staged estimate (kind 0) or invoice (kind 1) of stem dst in place and
// gives its totals. False when a sheet could not be written back (the run stopped). A sheet
// that cannot be read back (its source was unreadable, already listed) leaves the estimate
// as converted and done false: the drawer then keeps the amounts the old record held.
bool RecalcConvertedEstimate(ConvRun& run, int kind, const std::string& dst, ConvertedTotals* out);

// Puts the totals into a drawer record of 572 bytes (the cabinet's amount and labour).
void PutConvertedTotals(const ConvertedTotals& t, unsigned char* record);
