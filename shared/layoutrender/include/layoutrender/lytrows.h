// The print rows of a statement table as the printing program prepares them, and the
// name-position forms of its total, discount, tax, advance-payment and expense rows.
#pragma once
#include "plat/cstring.h"

inline constexpr double LYT_BLANK_CELL = -9.5;  // quantity or unit price of a blank cell

enum : int {
  LYT_MAX_PRINT_ROWS = 300,    // print rows a table reads at most (301 lines less the heading)
  LYT_TEXT_TABLE_COLS = 10,    // texts per line of a free text table
};

// One line of a statement. Row i - 1 belongs to body line i.
struct LytPrintRow {
  int lineNo = 0;        // shown in the "行番" column
  CString name;          // 名称
  CString symbolCode;    // symbol drawn before the name
  CString spec;          // 規格
  double quantity = 0;   // 数量; -9.5 is a blank cell
  CString unit;          // 単位
  double unitPrice = 0;  // 単価; -9.5 is a blank cell
  CString amount;        // 金額 as text
  CString remarks;       // 備考
  int kind = 0;          // print row kind
  int attr = 0;          // bit 0: the row carries a symbol
  int keep12 = 0, keep13 = 0;  // the printing program's own
  int colourCode = 0;    // colour code of the row's texts
  int keep15 = 0, keep16 = 0;  // the printing program's own
};

// Name position form 0-9 of each row family.
struct LytRowForms {
  int shoukeiForm = 0;  // subtotals, kinds 18, 49
  int ruikeiForm = 0;   // running totals, kind 29
  int chuukeiForm = 0;  // intermediate totals, kinds 30, 52
  int nebikiForm = 0;   // discounts, kinds 14, 15, 19, 20, 22, 54, 55
  int taxForm = 0;      // kind 25
  int maekinForm = 0;   // advance payments, kind 46
  int keihiForm = 0;    // expenses, kinds 4-9, 17, 33
};

// Rewrites a number text printed with 0-3 decimals so that zero decimals become blanks
// (without thousands separators).
void TrimZeroDecimals(CString* text, int decimals);
