// The discount settings of the sheet view: how the next discount row is built.
#pragma once

struct NebikiSetting {
  int use1;        // 1: a sum row above the discount
  char name1[61];  // its text
  char name[61];   // the discount row's name
  int use2;        // 1: a closing row below the discount
  char name2[61];  // its text
  int form;        // 1 rate, 2 amount, 3 rate ignoring subtotals, 4 amount ignoring subtotals
  int rate;        // percent
  double amount;   // yen
  int rounding;    // rounding selector 2-5
  int roundTarget; // 0 the discount, 1 the total
};
