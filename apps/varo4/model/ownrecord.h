// The record of the estimate varo4 opened: the drawer record of the cabinet, or the
// ledger's entry in single-sheet mode. Its number (stem) is given again to a new record
// once the estimate is deleted, so varo4 opens only the record the handing window showed
// (the identity of the start parameters), keeps what it read of it, and writes anything
// under the stem (sheets, attribute file, total, print mark) only while that record
// still names the stem, checked and written under one hold of the data lock. A header
// changed meanwhile in the cabinet or the ledger program leaves the record the same one.
#pragma once
#include <functional>
#include <string>

#include "cabinet/records.h"
#include "plat/wintypes.h"
#include "tirnel3/ledger.h"

// Reads the record that names the estimate of the start parameters, as the file holds it
// now, and keeps it (marked, when it carried no mark yet) when it is the record handed
// over: by its mark where the window saw one, else by its kind, 見積No, date, 工事名 and
// 件名, whole (a start without the identity line is told by the texts of its lines).
// Called when a view opens the estimate for editing. 1 kept, or nothing to keep (no
// editing start, no estimate); otherwise nothing is kept, every later write is refused,
// and the result says why: -1 no record names the estimate, kHandedOther another record
// names it, kHandedDamaged the identity line cannot be read, 0 the record file could not
// be read, -3 the data lock was not had (the lock said so), kHandedUnnamed the record was
// handed without a stem (it names no estimate files and is not opened as if it had one).
constexpr int kHandedOther = -4;
constexpr int kHandedDamaged = -5;
constexpr int kHandedUnnamed = -6;
int TakeOwnRecord();
// Forgets the kept record (a view without an estimate, or a batch run).
void DropOwnRecord();
// The kept record, or null when none is kept (pass to the sheet and ledger libraries).
const cabinet::HikRecord* OwnHikRecord();
const TanpEntryRecord* OwnEntryRecord();
// 1 the kept record still names the estimate (or none is kept); -1 no record names it
// any more; -2 another record names it now; 0 the file or its lock could not be read;
// after a refused open, that open's result.
int OwnRecordNow();
// The message for a result of OwnRecordNow, TakeOwnRecord or of a write given the kept
// record (-1, -2, kHandedOther, kHandedDamaged, 0), naming the estimate and ending with what could not be done
// ("保存できませんでした").
std::string OwnRecordRefusal(int result, const char* notDone);
// Every write of varo4 under the estimate's stem goes through here: the data lock of the
// record file is taken, the record is checked as the file holds it now (OwnRecordNow) and
// write runs under the same hold. Holds nest: a write inside another shares its hold.
// Returns write's result when it ran. When it did not, kOwnRecordRefused, and the reason
// was said once: the record went or another took the stem (said once the lock is let go,
// ending with notDone), the record file could not be read (said), the lock was not had
// (said by the lock alone), or the open was refused (said then). With why given, a
// refusal of the record (OwnRecordNow's -1, -2 or 0) is not said but put there for the
// caller to ask about; why is 1 when write ran and kOwnRecordRefused when the rest was said.
constexpr int kOwnRecordRefused = -9;
int OwnRecordWrite(HWND owner, const char* notDone, const std::function<int()>& write, int* why = nullptr);
// The kept drawer record names its stem but no file of the estimate is there yet (none was
// made, or they went): the files of a new estimate are made under the stem, as the cabinet
// makes them with a new estimate, through OwnRecordWrite, so the estimate opens as a new one
// does. 1 made, or nothing to make (a file of the estimate is there, no drawer record kept);
// kOwnRecordRefused refused (said, ending with notDone); 0 the files could not be made (said).
int MakeOwnRecordFiles(HWND owner, const char* notDone);
// For tests: run between the check and the write, inside the hold (null: nothing).
void SetOwnRecordCheckedHook(std::function<void()> hook);
