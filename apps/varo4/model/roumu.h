// Labour rows (kinds 17 and 33) put into one sheet or into every sheet of an estimate, and
// the expense rows (kinds 4-8) the expense panel's insert buttons build.
#pragma once
#include "gavrin3/sheetrec.h"
#include "plat/wintypes.h"

class CVaro4Doc;

// Puts the labour row of kind 17 or 33 into the sheet where it belongs and recalculates
// the sheet as a sheet of `level`. The row's place, or -1 when the sheet has none for it.
int PutRoumuRowIn(CVaro4Doc* doc, SheetBlock* sheet, const SheetAtr* atr, int kind, const char* name,
                  const char* unit, double price, double cost, int level);

// Puts the labour row into every sheet of the estimate at stem (its files), from the
// lowest level up, and carries each sheet's new totals into the item rows above it. A
// sheet that could not be read is not written. 1 when every sheet was read and written.
int PutRoumuAllSheets(CVaro4Doc* doc, HWND owner, const char* stem, int kind, const char* name,
                      const char* unit, double price, double cost);

// The expense row of one expense-master entry (name, rate and its seven switches).
void MakeKeihiRow(const SheetAtr* atr, SheetRow* row, double qty, const char* name, double rate,
                  const int v[7], int kind);
