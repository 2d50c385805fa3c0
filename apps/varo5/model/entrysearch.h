// Finding entries of the open ledger by a text contained in one of five fields, with the
// stepping state of the search dialog: a search from the first place, the next hit, and
// back to the hit before through a stack of the places each recorded search started at.
#pragma once
#include <string>

#include "tirnel3/ledger.h"

enum : int { kSearchNumber = 0, kSearchCustomer, kSearchDepartment, kSearchKouji, kSearchKenmei };

// True when needle occurs in text starting on a character of text: a double-byte
// character's trail byte never starts a hit, and a hit never ends inside a character.
bool SjisContains(const std::string& text, const std::string& needle);
// The searched field of an entry.
std::string EntrySearchField(const TanpEntryRecord& e, int field);
// The first place from start to 99 whose field contains text; -1 when none does.
int FindEntryFrom(const TanpEntryRecord* entries, int start, int field, const std::string& text);

enum : int { kSearchHit = 1, kSearchNone = 0, kSearchNoText = -1, kSearchNotYet = -2, kSearchNoBack = -3 };

class EntrySearch {
 public:
  static constexpr int kStack = 150;
  // 検索: from place 0 (the stack emptied). kSearchNoText for an empty text.
  int First(const TanpEntryRecord* entries, int field, const std::string& text);
  // 次へ: from the place after the last hit.
  int Next(const TanpEntryRecord* entries);
  // 前へ: the hit before the last one again.
  int Back(const TanpEntryRecord* entries);
  int hit() const { return hit_; }   // the place of the last hit

 private:
  int Forward(const TanpEntryRecord* entries, bool record);
  int searched_ = 0, next_ = 0, count_ = 0, field_ = kSearchNumber, hit_ = -1;
  int stack_[kStack] = {};
  std::string text_;
};
