/*
 * Searches a ledger's entries for a text and lets a caller step through the hits. First fixes the
 * field and text; it, Next and Back then all search through Forward, starting at next_. The starts
 * of recorded hits are kept on a stack, which Back pops to find an earlier hit again.
 */
#include "entrysearch.h"

#include <cstring>

#include "plat/cp932.h"
#include "tanprecords.h"

bool SjisContains(const std::string& text, const std::string& needle) {
  if (needle.empty() || needle.size() > text.size()) return false;
  // i walks the characters of text; a hit starts on one and ends before one.
  auto width = [&](size_t at) { return (IsDBCSLeadByte((unsigned char)text[at]) && at + 1 < text.size()) ? 2 : 1; };
  for (size_t i = 0; i + needle.size() <= text.size(); i += width(i)) {
    if (std::memcmp(text.data() + i, needle.data(), needle.size()) != 0) continue;
    // The bytes match, so the walk now checks the end: a needle ending in a lead byte whose trail
    // byte follows in text overshoots and is no hit.
    size_t end = i;
    while (end < i + needle.size()) end += width(end);
    if (end == i + needle.size()) return true;
  }
  return false;
}

std::string EntrySearchField(const TanpEntryRecord& e, int field) {
  switch (field) {
    case kSearchCustomer: return FieldText(e.customer);
    case kSearchDepartment: return FieldText(e.department);
    case kSearchKouji: return FieldText(e.kouji);
    case kSearchKenmei: return FieldText(e.kenmei);
    default: return FieldText(e.number);
  }
}

int FindEntryFrom(const TanpEntryRecord* entries, int start, int field, const std::string& text) {
  if (!entries || start < 0) return -1;
  for (int i = start; i < TANP_ENTRIES; ++i)
    if (SjisContains(EntrySearchField(entries[i], field), text)) return i;
  return -1;
}

int EntrySearch::First(const TanpEntryRecord* entries, int field, const std::string& text) {
  next_ = 0;
  count_ = 0;
  if (text.empty()) return kSearchNoText;
  searched_ = 1;
  field_ = field;
  text_ = text;
  return Forward(entries, true);
}

int EntrySearch::Next(const TanpEntryRecord* entries) {
  if (!searched_) return kSearchNotYet;
  return Forward(entries, true);
}

int EntrySearch::Back(const TanpEntryRecord* entries) {
  if (!searched_) return kSearchNotYet;
  if (count_ < 2) return kSearchNoBack;
  --count_;
  // Hits at 3, 7 and 12 leave the starts 0, 4 and 8; Back drops 8 and searches from 4, finding 7
  // again.
  next_ = stack_[count_ - 1];
  return Forward(entries, false);
}

int EntrySearch::Forward(const TanpEntryRecord* entries, bool record) {
  const int start = next_;
  const int i = FindEntryFrom(entries, start, field_, text_);
  // A miss leaves the position, hit and stack alone, so Back still works after Next runs out.
  if (i < 0) return kSearchNone;
  hit_ = i;
  if (record && count_ < kStack) stack_[count_++] = start;
  next_ = i + 1;
  return kSearchHit;
}
