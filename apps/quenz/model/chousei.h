// Raising or lowering the sale or cost prices of a names grid by a percentage of each
// row's base values. An adjustment never compounds: it always starts from the bases,
// which only a new reading of the rows replaces.
#pragma once
#include "tirnel3/zairec.h"

enum { kChouseiBaseCount = 6 };   // per row: 原価1, 原価2, 原価3, 単価1, 単価2, 定価
enum ChouseiKind : int { kChouseiCost = 0, kChouseiSale = 1 };

// What one adjustment dialog remembers while its editor is open: the percentage (0-1000)
// and the three price boxes (1 checked). A new editor starts at 100 % with all boxes.
struct ChouseiSettings {
  int percent = 100;
  int flags[3] = {1, 1, 1};
};
// The two dialogs' settings, kept apart, as the names editor holds them.
struct ChouseiState {
  ChouseiSettings cost, sale;
  ChouseiSettings& Of(int kind) { return kind == kChouseiSale ? sale : cost; }
};

struct ChouseiResult {
  int rows = 0;          // rows adjusted (the row count of the grid)
  bool clamped = false;  // a result passed its column and was stored at the bound
};

// The largest amount a price column takes (原価2 and 原価3 have 8 columns, the others 10)
// and the most negative one (the sign takes a column).
double ChouseiUpperBound(int kind, int price);
double ChouseiLowerBound(int kind, int price);

// Sets each checked price of rows 0 .. n-1 (n: the 1-based position of the last row with
// a name among the 300) to percent x base / 100, rounded as "%.0lf" rounds (halves away
// from zero). A result that passes its column is stored as the column's bound, so that
// no row is dropped at the next save. bases holds 300 rows of six values.
ChouseiResult AdjustRows(ZaiItemRec* rows, const double (*bases)[kChouseiBaseCount], int kind,
                         const ChouseiSettings& settings);
