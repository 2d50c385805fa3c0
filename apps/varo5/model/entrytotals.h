// Drawing totals and combined entries into an entry's sheet: the rows go into the sheet,
// the sheet is recalculated and written, and only then the entry's total in the entry
// file follows. A sheet that could not be read is never written over.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "plat/wintypes.h"
#include "tirnel3/ledger.h"

struct RzfShuukeiRec;
struct SheetBlock;

// Puts count totals into sheet (in memory): mode 1 adds them after the last material row,
// mode 2 starts the sheet afresh; basis 1 cost, 2 sale prices; then recalculates it at
// level with the entry's attribute record. The number of rows put in (fewer after the
// message when the sheet fills); -1 when the attribute record could not be read.
int PutTotalsIntoEntrySheet(HWND owner, SheetBlock* sheet, const char* base, int mode, int count,
                            const RzfShuukeiRec* recs, int basis, int level);

// Writes the sheet of entry i of the open ledger, then its total (GetGoukei's second
// amount) into the entry that carries its stem in the entry file as it is now (under the
// ledger lock); the blocks then show the files. 1 done; 0 a write failed
// ("台帳ファイルの書き込みに失敗しました。") or the entry moved or went meanwhile (said), the
// entry's total in the file unchanged.
int StoreEntrySheet(HWND owner, int i, const SheetBlock& sheet);

// The drawing totals of entry i of the open ledger: its sheet read, the totals put in and
// written, the total stored. 1 inserted; 0 not (the sheet unread, or a failure said).
int InsertTotalsIntoEntry(HWND owner, int i, int mode, int count, const RzfShuukeiRec* recs, int basis);

// The combined sheet of picked entries: one row a pick (工事名, 件名, "  式", one unit at the
// entry's total), then the sheet recalculated. The sum of the picks' totals.
double BuildCombinedSheet(SheetBlock* sheet, const std::vector<TanpEntryRecord>& picks);
