// The ledger and entry operations of VARO5 on the files of the single-sheet data folder.
// Each takes the ledger lock, reads the files as they are now and finds the ledgers and
// entries the screen showed (the blocks) by their names, wherever they lie now; one that
// moved or went is said ("… は他で移動または削除されています。") and nothing is written.
// The blocks then show the files as they are. Every operation writes a changed file whole
// (through a temporary file) and changes the blocks only after the write succeeded; a failed write
// says "台帳ファイルの書き込みに失敗しました。", reads the blocks again from the files and
// reports no success. Files under a new stem are made before the record that names them
// is stored, and files under an old stem are removed only after the record that named
// them is gone, so a record always names files that exist.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "plat/wintypes.h"
#include "tirnel3/datalock.h"
#include "tanprecords.h"

// The ledger lock of the single-sheet data folder (TanpyouLockFile), held while an
// operation reads the ledger file and entry files as they are now and writes them; other
// VARO5s and varo4 (an entry's total and print mark) take the same lock. One that cannot
// be had is said by the lock (its wait left, its file unopened, the lock refused) and the
// operation does nothing. An operation of this program under another's hold holds it too.
class HeldLedgers {
 public:
  HeldLedgers();   // waits while another program holds it
  HeldLedgers(const HeldLedgers&) = delete;
  HeldLedgers& operator=(const HeldLedgers&) = delete;
  explicit operator bool() const { return lock_.Held(); }
  void Release() { lock_.Release(); }  // lets go early (the lock goes when the last holder does)

 private:
  LedgerDataLock lock_;
};

// The slot of the used ledger record of v with the id and entry file of shown (a record
// the screen showed), -1 when none carries them.
int FindLedger(const std::vector<TanpLedgerRecord>& v, const TanpLedgerRecord& shown);

// The message boxes of the operations (owner: the ledger screen when there is one).
void SetVaro5MessageOwner(HWND owner);
int Varo5Message(const char* text, const char* caption, UINT type = 0);

// The ledger file into the ledger block and, when currentLedger names a ledger whose
// names are sound, its entry file into the entry block (else the entry block cleared).
// 1 read; 0 the ledger file could not be read.
int LoadVaro5Blocks();
void ClearEntryBlock();
// The kind of a ledger slot (0 empty or out of range).
int LedgerKindAt(int L);
// The ledger record of a slot (a zero record when out of range).
TanpLedgerRecord LedgerAt(int L);
TanpEntryRecord EntryAt(int i);

// ---- ledgers -------------------------------------------------------------------------
// A new ledger at slot 0 (the records before the first empty slot move down by one);
// it becomes the open ledger with its new, empty entry file. kind 2 estimates, 1
// invoices. 1 done; 0 refused or failed (said in a message).
int NewLedger(int kind, const std::string& name, int nameAsCustomer);
// Opens the ledger shown at slot L: the ledger file and its entry file as they are now
// into the blocks, currentLedger its slot now. 1 opened; 0 an empty slot; -1 it moved or
// went, its names are not sound ("台帳ファイルが壊れています。") or its entry
// file could not be read (nothing changes then).
int OpenLedgerAt(int L);
// Deletes ledger L with its entry file, counter and every entry's files. The screen is
// reset by the caller. 1 done.
int DeleteLedger(int L);
// The ledger shown at source out (the following move up), then in where the one shown at
// target is now (at target when that slot was empty). 1 done.
int MoveLedger(int target, int source);
// Name and name-as-customer flag of ledger L. 1 done.
int ChangeLedger(int L, const std::string& name, int nameAsCustomer);

// ---- entries -------------------------------------------------------------------------
// What dialog 118 is opened with for the open ledger; 1 when an entry can be made, else
// 0 after its message ("台帳が選択されていません。", "これ以上作成できません").
struct NewEntryPlan {
  int ledgerKind = 0;
  int numbering = 1;
  EntryNumber number;
  std::string customer;   // the ledger's name when it is proposed as customer
  int year = 0, month = 0, day = 0;
};
int PlanNewEntry(NewEntryPlan* plan);
// The header texts of an entry as the dialogs give them.
struct EntryTexts {
  std::string number, kouji, kenmei, customer, department;
  int year = 0, month = 0, day = 0;
  int trade = 1;
};
// A new entry at place 0 of the open ledger (the entries before the first empty place
// move down), with its sheet files; the numbering advances to the proposed number.
// currentEntry follows the entry it showed. With picks the entry is a combined one: its
// sheet lists the picked entries, its kind is the ledger's + 2, its total their sum and an
// empty 工事名 is the first pick's. 1 done; 0 nothing written (said).
int StoreNewEntry(const NewEntryPlan& plan, const EntryTexts& texts,
                  const std::vector<TanpEntryRecord>* picks = nullptr);
// Deletes entry i of the open ledger with its files. 1 done.
int DeleteEntry(int i);
// Moves entry p of the open ledger to where the entry shown at place i is now (to place
// i when that place was empty). 1 done.
int MoveEntryInLedger(int p, int i);
// Entry i of the open ledger as the entry file holds it now, under the ledger lock: first
// runs (false stops the change), then change sets the fields the command is about, and
// the entry file is written. Its place now; -1 nothing written (it moved or went, said;
// first said no; a file could not be read or written, said).
int ChangeEntryNow(int i, const std::function<bool()>& first, const std::function<void(TanpEntryRecord&)>& change);
// Entry i of the open ledger as shown, found under the ledger lock in the files as they are
// now: its ledger and entry records there into *l and *e; its place, or -1 when the place
// showed none, it moved or went (said) or a file cannot be read.
int EntryShownNow(int i, TanpLedgerRecord* l, TanpEntryRecord* e);
// The header of entry i of the open ledger; its changed mark set. 1 done.
int ChangeEntryHeader(int i, const EntryTexts& texts);
// Copies entry e of ledger s into ledger t (placement 3 on top, 2 into the first empty
// place). 1 done; 0 refused or failed (said).
int CopyEntryToLedger(int t, int s, int e, int placement);
// Moves entry e of ledger s to place 0 of ledger t. 1 done.
int MoveEntryToLedger(int t, int s, int e);

// ---- an entry's own files ---------------------------------------------------------------
// An entry as a screen showed it: its ledger's record and its own.
struct ShownEntry {
  TanpLedgerRecord ledger{};
  TanpEntryRecord entry{};
};
// Entry i of the open ledger as the screen shows it (a zero entry when it shows none).
ShownEntry ShownEntryAt(int i);
// The entries shown, found by their names and marks in the files as they are now, under
// the ledger lock; act runs under that hold with their file bases (data folder and stem,
// in the order given) and its result is returned. -1 when one of them moved or went, or a
// file or the lock could not be had (said once the lock is let go; the blocks then show
// the files as they are). act shows no box: the hold covers files, never a question.
int WithEntriesNow(const std::vector<ShownEntry>& shown,
                   const std::function<int(const std::vector<std::string>& bases)>& act);
// The base of entry i of the open ledger as shown, checked against the files as they are
// now: empty when it moved or went (said).
std::string EntryBaseNow(int i);
// Removes the document ext (".WVZ", ".DOC") of entry i as shown, under the ledger lock.
// 1 removed; 0 it has none; -1 the entry moved or went (said) or the file stayed.
int RemoveEntryDocument(int i, const char* ext);

// The files of an entry base: copied (a missing file is skipped; false when a copy
// failed) and removed.
bool CopyEntryFiles(const std::string& from, const std::string& to, bool emptyAtrTexts);
void RemoveEntryFiles(const std::string& base);
