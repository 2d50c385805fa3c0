// Files a move could not remove from their old place. The records are written by then,
// so the move stands; what stayed is reported, noted in varo3del.lst beside varo3.ini and
// removed when the cabinet next starts. A stem given anew to an estimate or a customer
// leaves the list, so nothing of the new owner is ever removed for the old one.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tirnel3/datalock.h"

// What an entry names besides an estimate's files (kind 1 or 2) and a customer's (0).
enum : int {
  kLeftoverMove = 3,      // a customer's move under way: stem the new drawer stem, from the old one
  kLeftoverShelf = 4,     // a group's shelf file (stem "YYGG")
  kLeftoverYearCopy = 5,  // a year copy under way into the year of stem ("YY")
};

struct LeftoverEntry {
  LeftoverEntry(int k = 0, std::string s = "", std::string f = "") : kind(k), stem(std::move(s)), from(std::move(f)) {}
  int kind = 0;           // data kind of an estimate's files (1, 2); 0 for a customer's (both kinds)
  std::string stem;       // the estimate's stem, or the customer's drawer stem
  std::string from;       // a move's old drawer stem
  bool operator==(const LeftoverEntry& o) const { return kind == o.kind && stem == o.stem && from == o.from; }
};

// The list's text: "I <mark>" first, the installation the list belongs to, then one entry
// a line, "E1 <stem>" / "E2 <stem>" for an estimate's files of data kind 1 or 2, "C <stem>"
// for a customer's files, "M <new> <old>" for a customer's move, "G <stem>" for a shelf
// file and "Y <year>" for a year copy; a mark is 1 to 32 and a stem 1 to 20 letters and
// digits. A list of older cabinets has no mark line (mark ""). false, with the reason, for
// anything else (a name with separators or dots, a mark line after the entries or twice, a
// line or a file too long, too many lines); nothing of a refused list is taken.
bool ParseLeftoverList(const std::string& text, std::vector<LeftoverEntry>* out, std::string* why,
                       std::string* mark = nullptr);
std::string FormatLeftoverList(const std::vector<LeftoverEntry>& entries, const std::string& mark = "");

std::string LeftoverListFile();
// The installation's own mark (kept in varo3.ini), made at the first call with make;
// "" when there is none (or it could not be kept).
std::string InstallationMark(bool make);

// Held while a stem changes owner: from the clearing of what a failed delete left under a
// stem given anew to the record that names it, and from the record a move writes elsewhere
// to the removal or note of what stayed under the old stem; and while a shelf or drawer is
// read from its file and written back with a new or changed record. Every cabinet working on
// the data shares it (a lock file beside the group and shelf files), so neither gives a stem anew
// between the other's record write and its note, and the removal at the start runs
// between such steps only. Holders nested in one program share the one lock.
class StemLock {
 public:
  // Waits while the other cabinet holds it; after a few seconds a box names the lock and
  // lets the user leave the wait. A lock file that cannot be opened at all (of another
  // user, readable by that user only) or a lock the system refuses is reported. Held() is
  // false in those cases: the command does not go on.
  StemLock();
  bool Held() const { return lock_.Held(); }
  explicit operator bool() const { return lock_.Held(); }
  StemLock(const StemLock&) = delete;
  StemLock& operator=(const StemLock&) = delete;

 private:
  StemDataLock lock_;
};
// Called when a StemLock has to wait for another program (nullptr: none).
void SetStemLockWaitHook(std::function<void()> hook);
// Called by DeleteOrNoteLeftovers before it removes anything, the lock held: tests hold a
// move there to let another cabinet try to come between.
void SetLeftoverRemovalHook(std::function<void(const LeftoverEntry&)> hook);

// Deletes the files of the entry that remain; when some stay, the entry is noted in the
// list and the first that stayed is reported with the promise of the next start. 1 when
// every file went.
int DeleteOrNoteLeftovers(const LeftoverEntry& entry);
// Notes the entry in the list before its files are made or while they may stay: a command
// killed meanwhile leaves nothing that the next start does not remove once no record names
// it. 0 when the list could not be written (or is refused).
int NoteLeftovers(const LeftoverEntry& entry);
// Takes that one entry out of the list again (its files went, or a record names them).
void UnnoteLeftovers(const LeftoverEntry& entry);
// Takes the entries of a stem out of the list (the stem is given to a new owner), a
// customer's with those of its estimates. A move from that stem is left as a note of the
// new drawer's files.
void ForgetLeftovers(const std::string& stem);
// Both at once, in one write of the list: the entries of the stems, and the entries done.
void SettleLeftovers(const std::vector<std::string>& stems, const std::vector<LeftoverEntry>& done);
// At the cabinet's start: a list of another installation is dropped with a message and
// nothing is removed. Of the others a file is removed only when no shelf of any year names
// its customer and no drawer names its estimate; an entry whose stem a shelf or drawer
// names again leaves the list with its files kept. When a group, shelf or drawer cannot
// be read, or another cabinet is changing stems right now, nothing is removed and the list
// waits for the next start. A list that cannot be read or is refused is reported and left
// as it is. A move noted with both stems whose new and old records both stand is finished
// (the old record cleared); a year copy cut short is taken back (its shelves and drawers,
// which no group names yet, removed) and said. The number of entries still listed; -1 when another cabinet held the lock (or
// its file could not be opened).
int RemoveListedLeftovers();
