// What the ledger's commands do to the drawer, without windows: the texts that refuse a
// command while another is armed, the shop's customer block given to every record, the
// batch-printing list, the drawer's sort, the find over the drawer and the numbering of a
// new estimate or invoice.
#pragma once
#include <string>

#include "cabinet/records.h"

// The text that refuses a command while `pending` is armed; nullptr when nothing refuses.
const char* LedgerBusyText(int pending);

// Every used record of the drawer gets the customer block: the fixed-width address parts
// cut to their width and zero-padded, the other texts terminated.
void GiveCustomerToRecords(cabinet::HikBlock& hik, const cabinet::HikCustomer& customer);
// The customer block of a shelf record.
cabinet::HikCustomer CustomerOfTan(const cabinet::TanRecord& tan);

// Writes the batch-printing list of the chosen used slots (choice 1) to path. Returns the
// count written, 0 when none was chosen (nothing written) and -1 when the file could not
// be written.
int WriteLedgerPrnFile(const std::string& path, const cabinet::HikBlock& hik, const int choice[cabinet::kHikSlots]);

// The drawer sorted in place: order 0 puts the greatest key first, order 1 the smallest;
// key 0 number text (mode 0 as leading integers, mode 1 as text), 1 creation date text,
// 2 amount. Unused records are neither compared nor moved; equal keys never exchange.
void SortDrawer(cabinet::HikBlock& hik, int order, int key, int mode);

// The first slot from `from` on whose field (1 number, 2 customer, 3 工事名, 4 件名)
// contains text (bytes); -1 when none. Never wraps.
int FindInDrawer(const cabinet::HikBlock& hik, int field, const std::string& text, int from);
// The list position that shows slot s in the top row.
int FindListPosition(int s);

// The find's walk over the drawer with its way back: Search(push) of the find dialog.
struct DrawerFinder {
  int field = 1;
  std::string text;
  int next = 0;
  int stack[cabinet::kHikSlots] = {};
  int depth = 0;
  // Starts a new search (depth and next slot 0) and finds the first match.
  int Start(const cabinet::HikBlock& hik, int f, const std::string& t);
  // The next match; -1 when none (nothing changes then).
  int Next(const cabinet::HikBlock& hik) { return Search(hik, true); }
  // The previous match: -2 when there is none to go back to.
  int Back(const cabinet::HikBlock& hik);
  int Search(const cabinet::HikBlock& hik, bool push);
};

// The numbering of a new document: side 1 estimates, 2 invoices.
struct MituNumber {
  std::string prefix;
  int n = 0;
  int countUp = 1;
  std::string Text() const { return prefix + std::to_string(n); }
};
// The proposal: prefix and last number of the side, advanced by one when the count-up
// flag is 1 and the number is not 9999.
MituNumber ProposeMituNumber(int side, int countUp);
// Stores prefix and number back when the count-up flag is 1.
void StoreMituNumber(int side, const MituNumber& number);

// Today's date as the record's creation-date text "%4d/%2d/%2d".
std::string TodayDateText();

// The values a new record takes from the sheet.
struct NewMituValues {
  cabinet::HikCustomer customer{};
  std::string mituNo, kouji, kenmei;
  int trade = 1, priceKind = 1;
  bool estimate = true;     // the kind byte is set only for estimates
};
// The drawer moves down one slot and slot 0 is filled with the values and the date.
void InsertNewRecord(cabinet::HikBlock& hik, const NewMituValues& v, const std::string& date);
// Takes slot 0 out again: the drawer moves up one slot and slot 149 is cleared.
void RemoveFirstRecord(cabinet::HikBlock& hik);

// A text cut to at most `limit` bytes on a Shift-JIS character boundary.
std::string CutSjis(const std::string& text, size_t limit);
