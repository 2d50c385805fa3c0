// Helpers of the cabinet's file operations: reports of refused reads and failed writes.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>

#include "cabinet/records.h"

// True when path names an existing plain file.
bool IsFile(const std::string& path);
// A reader's result: a refused file is reported with the reader's reason.
int ReportRead(int result, const std::string& why);
// Tells the user that the year's group file went: another cabinet deleted the year (年削除).
void ReportYearGone(int yearIndex);
// A whole-file write: 1 passes, anything else is reported and gives 0.
int ReportWhole(int result, const std::string& path);
// A single-record write: 1 passes; 0 (cannot open) and -1 are reported and give 0.
int ReportSingle(int result, const std::string& path);
// An estimate as a message names it: its kind with its 工事名 (else its number, else its
// stem).
std::string EstimateName(const cabinet::HikRecord& r);
// Reads the drawer file at path as it is now (the stem lock held); a drawer that is gone or
// cannot be read is reported. When read, the drawer table becomes the file's.
int ReadDrawerNow(const std::string& path, cabinet::HikBlock* d);
// The year's group file as it is now (the stem lock held); a file that is gone or cannot
// be read is reported. When read and of the open year, the group table becomes the file's.
int ReadGrpNow(int yearIndex, cabinet::GrpBlock* b);
// The smallest group number that no record of the block carries and whose shelf file no
// earlier group left; -1 when none is left.
int UnusedGrpNo(const cabinet::GrpBlock& block, int yearIndex);
// The drawer file of the customer the shelf table shows in tanSlot of the open group, of
// the current data kind (or of kind when given), as the files hold them now (the stem
// lock held): the group found by number and name, the customer by drawer stem and name.
// "" when the slot shows none or either went (said in a message).
std::string DrawerOfShown(int tanSlot, int kind = 0);
// The slot of the record that is the estimate shown, still as shown (cabinet::IsShownHikRecord:
// the same record by its mark, or by what the window showed of a record without one); -1
// when none. An estimate made meanwhile in the place of one deleted is given its stem again,
// never its mark.
int FindShownEstimate(const cabinet::HikBlock& block, const cabinet::HikRecord& shown);
// Tells the user that the estimate shown is no longer in its drawer as shown; tail follows.
void ReportEstimateGone(const cabinet::HikRecord& shown, const char* tail);
// The slot where the drawer of the customer in tanSlot (DrawerOfShown, its path), read anew
// into d, holds the estimate shown (FindShownEstimate), the stem lock held: the drawer
// table becomes the file's. -1 when the customer went, the drawer cannot be read or no
// longer holds the estimate as shown (said in a message; tail follows that the estimate
// went).
int ShownEstimateNow(int tanSlot, const cabinet::HikRecord& shown, std::string* path, cabinet::HikBlock* d,
                     const char* tail);
// The same for a command that acts on the estimate's files: a record without a stem names
// none, and is said with its customer and number (-1).
int ShownEstimateFilesNow(int tanSlot, const cabinet::HikRecord& shown, std::string* path, cabinet::HikBlock* d,
                          const char* tail);
// The slot of the used customer with the drawer stem and name of shown, -1 when none: a
// customer made meanwhile in another's place may be given its number and stem again.
int FindCustomerIn(const cabinet::TanBlock& shelf, const cabinet::TanRecord& shown);
// Tells the user that the customer shown is no longer on its shelf.
void ReportCustomerGone(const cabinet::TanRecord& shown);
// The group of the year's group file as it is now, the stem lock held: the one shown (by
// number and name) when given, else the one in slot; false when there is none (a group
// shown that went is said in a message).
bool GroupNow(int yearIndex, int slot, const cabinet::GrpRecord* shown, cabinet::GrpRecord* out);
// The slot where the year's group file, read anew into file (the stem lock held), holds
// the group the group table shows in slot; -1 when the table shows none there, the file
// cannot be read or it no longer holds that group (said in a message ending with tail).
int ShownGrpNow(int yearIndex, int slot, cabinet::GrpBlock* file, const char* tail);
// Copies into `to` the bytes [offset, offset + size) of edited where they differ from
// shown's: a field the user changed, over the record as its file holds it.
template <class Record>
void TakeIfChanged(const Record& shown, const Record& edited, Record& to, size_t offset, size_t size) {
  const char* a = reinterpret_cast<const char*>(&shown) + offset;
  const char* b = reinterpret_cast<const char*>(&edited) + offset;
  if (std::memcmp(a, b, size) != 0) std::memcpy(reinterpret_cast<char*>(&to) + offset, b, size);
}
// A field of a record, in a list of all its fields: whether the user's edit of it is
// carried onto the record as the file holds it, or the file's stays.
struct RecordField {
  size_t offset, size;
  bool edited;
};
#define RECORD_FIELD(Record, field, edited) RecordField{offsetof(Record, field), sizeof(Record::field), edited}
// Whether the fields follow one another from the first byte to the last of a record of
// recordSize, none left out: checked where a list is made, so that a field added to the
// record must be listed (taken or kept) before anything builds.
template <size_t N>
constexpr bool ListsEveryField(const RecordField (&fields)[N], size_t recordSize) {
  size_t at = 0;
  for (const RecordField& f : fields) {
    if (f.offset != at) return false;
    at += f.size;
  }
  return at == recordSize;
}
// Carries each edited field of the list in which edited differs from shown onto `to`.
template <class Record, size_t N>
void TakeChangedFields(const RecordField (&fields)[N], const Record& shown, const Record& edited, Record& to) {
  for (const RecordField& f : fields)
    if (f.edited) TakeIfChanged(shown, edited, to, f.offset, f.size);
}
