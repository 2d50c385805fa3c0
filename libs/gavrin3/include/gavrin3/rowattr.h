// Attribute bits of a sheet row, row-kind tests and small sheet tests.
#pragma once
#include "gavrin3/sheetrec.h"

// Setters set the bit when on is exactly 1 and clear it otherwise; they return the row.
SheetRow* SetSymbolAttr2(SheetRow* row, int on);
SheetRow* SetTateCalkAttr2(SheetRow* row, int on);
SheetRow* SetYokoCalkAttr2(SheetRow* row, int on);
SheetRow* SetKeihiAttr2(SheetRow* row, int on);
SheetRow* SetTaxAttr2(SheetRow* row, int on);
SheetRow* SetTankaSelAttr2(SheetRow* row, int on);
SheetRow* SetHokyuRituAttr2(SheetRow* row, int on);
SheetRow* SetReserveAttr2(SheetRow* row, int on);
SheetRow* SetRoumuAttr2(SheetRow* row, int on);
// Getters give 0 or 1.
int GetSymbolAttr2(const SheetRow* row);
int GetTateCalkAttr2(const SheetRow* row);
int GetYokoCalkAttr2(const SheetRow* row);
int GetKeihiAttr2(const SheetRow* row);
int GetTaxAttr2(const SheetRow* row);
int GetTankaSelAttr2(const SheetRow* row);
int GetHokyuRituAttr2(const SheetRow* row);
int GetRoumuAttr2(const SheetRow* row);
// Index 0-299 of the first of the 300 rows from firstRow (row 0 of a sheet) that carries
// the reserve mark; -1 when none does.
int GetReserveAttr2(const SheetRow* firstRow);

// Row kinds: 1 or 0.
int IsZairyou(int kind);            // material rows 1, 2, 3, 24, 26, 34-45
int IsKoumoku(int kind);            // item rows 21, 31, 32
int IsComment2(int kind);           // 47
int IsRoumuhi(int kind, int which); // 17 for which 0 or 1, 33 for which 0 or 2

// Sheets.
int WhatIsEndOfData(const SheetBlock* sheet);     // 1-based index of the last used row, 0 when empty
int WhatIsEndOfZairyou(const SheetBlock* sheet);  // the same ignoring rows of kind 32
int IsTaxInSheet(const SheetBlock* sheet);        // a row of kind 25
int IsKeihiInSheet(const SheetBlock* sheet, int kind);  // kind 99: any of 4-9, 17, 33
int IsSijizaiInSheet(const SheetBlock* sheet);    // a support row 10-13
