// The small operations on ledger and entry records: their texts, the paths of an entry's
// files, the kinds an entry takes in another ledger, the numbering of new entries and the
// checks that a record's names are what its ids say before they become paths.
#pragma once
#include <string>

#include "tirnel3/ledger.h"

struct SheetBlock;

// The text of a zero-terminated field (never read past its width).
template <size_t N>
std::string FieldText(const char (&f)[N]) {
  size_t n = 0;
  while (n < N && f[n]) ++n;
  return std::string(f, n);
}
// Puts text into a field, cut to N - 1 bytes without splitting a character; the rest
// zero.
void PutFieldText(char* field, size_t width, const std::string& text);
template <size_t N>
void PutText(char (&f)[N], const std::string& text) {
  PutFieldText(f, N, text);
}

// Copies entry index of the entry block.
void CopyEntryRecord(TanpEntryRecord* destination, int index);
// Data folder + the stem of entry index of the entry block (empty when the index is out
// of range); returns buffer's text as a string too.
std::string GetEntryBasePath(char* buffer, int index);
// Data folder of kind 3 + name.
std::string GetDataPath(char* buffer, const char* name);
// 1 電気, 2 水道, 3 設備, 4 建築, else "".
const char* GetTradeName(char* buffer, int trade);
// Reads base's ".dt1" and repairs the header (255 at 17, 18, 22, 24 → 0, at 20 → 100,
// 16: 255 → 0, then its low five bits). The read's result.
int ReadEntrySheet(const char* base, SheetBlock* sheet);
// The kind of an entry of kind entryKind copied or moved into a ledger of kind
// ledgerKind: 1/2 → 1 or 2, 3/4 → 3 or 4 (invoice ledger 1 → the invoice kinds), else 0.
int ConvertEntryKind(int ledgerKind, int entryKind);

// The numbering of a ledger kind (2 estimates → numbering 1, else invoices → 2).
int NumberingOfLedger(int ledgerKind);
struct EntryNumber {
  std::string prefix;
  long proposed = 0;
  std::string Text() const;   // "%s%ld"
};
// Part 1 as prefix, part 2 as the last number, plus one when advance is 1 and it is not
// 9999.
EntryNumber ProposeEntryNumber(int numbering, int advance);
// Part 2 := "%d" of the proposed number.
void StoreEntryNumber(int numbering, const EntryNumber& n);
// The automatic-numbering switch of a numbering from the program's settings.
int AdvanceOfNumbering(int numbering);

// "%4d/%2d/%2d"
std::string DateText(int year, int month, int day);
std::string TodayText();

// A ledger record whose file name is "ta%03d" of its id (1-150).
bool LedgerNamesSound(const TanpLedgerRecord& l);
// An entry whose stem is its ledger's file name + "%03d" of its id (1-100).
bool EntryNamesSound(const TanpLedgerRecord& l, const TanpEntryRecord& e);
// The stem for entry id in ledger l.
std::string EntryStem(const TanpLedgerRecord& l, int entryId);
