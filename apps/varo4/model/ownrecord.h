// The record of the estimate varo4 opened: the drawer record of the cabinet, or the
// ledger's entry in single-sheet mode. Its number (stem) is given again to a new record
// once the estimate is deleted, so varo4 keeps what it read of the record when it opened
// the estimate and writes its sheets, total and print mark only while that record still
// names the stem. A header changed meanwhile in the cabinet or the ledger program leaves
// the record the same one.
#pragma once
#include <string>

#include "cabinet/records.h"
#include "plat/wintypes.h"
#include "tirnel3/ledger.h"

// Reads the record that names the estimate of the start parameters, as the file holds it
// now, and keeps it (marked, when it carried no mark yet). Called when a view opens the
// estimate for editing; with no record found nothing is kept and the writes find the
// record by its stem alone.
void TakeOwnRecord();
// Forgets the kept record (a view without an estimate, or a batch run).
void DropOwnRecord();
// The kept record, or null when none is kept (pass to the sheet and ledger libraries).
const cabinet::HikRecord* OwnHikRecord();
const TanpEntryRecord* OwnEntryRecord();
// 1 the kept record still names the estimate (or none is kept); -1 no record names it
// any more; -2 another record names it now; 0 the file or its lock could not be read.
int OwnRecordNow();
// The message for a result of OwnRecordNow or of a write given the kept record (-1, -2,
// 0), ending with what could not be done ("保存できませんでした").
std::string OwnRecordRefusal(int result, const char* notDone);
