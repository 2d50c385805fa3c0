// Files a move could not remove from their old place. The records are written by then,
// so the move stands; what stayed is reported, noted in varo3del.lst beside varo3.ini and
// removed when the cabinet next starts. A stem given anew to an estimate or a customer
// leaves the list, so nothing of the new owner is ever removed for the old one.
#pragma once
#include <string>
#include <vector>

struct LeftoverEntry {
  int kind = 0;           // data kind of an estimate's files (1, 2); 0 for a customer's (both kinds)
  std::string stem;       // the estimate's stem, or the customer's drawer stem
  bool operator==(const LeftoverEntry& o) const { return kind == o.kind && stem == o.stem; }
};

// The list's text: one entry a line, "E1 <stem>" / "E2 <stem>" for an estimate's files of
// data kind 1 or 2, "C <stem>" for a customer's files; a stem is 1 to 20 letters and digits.
// false, with the reason, for anything else (a name with separators or dots, a line or a
// file too long, too many lines); nothing of a refused list is taken.
bool ParseLeftoverList(const std::string& text, std::vector<LeftoverEntry>* out, std::string* why);
std::string FormatLeftoverList(const std::vector<LeftoverEntry>& entries);

std::string LeftoverListFile();
// Deletes the files of the entry that remain; when some stay, the entry is noted in the
// list and the first that stayed is reported with the promise of the next start. 1 when
// every file went.
int DeleteOrNoteLeftovers(const LeftoverEntry& entry);
// Takes the entries of a stem out of the list (the stem is given to a new owner), a
// customer's with those of its estimates.
void ForgetLeftovers(const std::string& stem);
// At the cabinet's start: the files of every listed entry are deleted, except an estimate's
// whose drawer names its stem again; entries whose files still stay remain listed. A list
// that cannot be read or is refused is reported and left as it is. The number of entries
// still listed.
int RemoveListedLeftovers();
