// What makes an estimate record of a drawer the record it is.
//
// The number of a deleted estimate is given to the next new one, so neither the number nor
// the stem tells an estimate from one made since in its place. A record carries a mark in
// the two reserved bytes at 558: random, never zero, given when the record is made and
// given anew to every copy, so that a copy is a record of its own, and never the mark of
// the record that last held the same number in the same drawer (FormerHikMarks). A move
// keeps it (the record is the same one under another stem). Records made before marks were
// given carry zero until an estimate program opens them.
#pragma once
#include <cstdint>
#include <string>

#include "cabinet/records.h"

namespace cabinet {

uint16_t HikMark(const HikRecord& r);
void SetHikMark(HikRecord& r, uint16_t mark);

// The random bits every mark is drawn from.
uint16_t DrawHikMarkBits();

// A new mark: random, never zero, never `former`, and none that a record of `among` (when
// given) carries.
uint16_t NewHikMark(const HikBlock* among = nullptr, uint16_t former = 0);
// The marks below are drawn for a record at its number in the drawer file at `drawerPath`
// (the record's mituIdx set): besides what each says, never the mark that the record which
// last held that number there carried (FormerHikMarks), so that whoever still holds that
// record never takes the new one for it.
//
// A record made new, or made as a copy of another, takes a mark of its own (one that no
// other record of `among` carries).
void MarkNewHikRecord(HikRecord& r, const HikBlock* among, const std::string& drawerPath);
// Every used record of a drawer made as a copy of another drawer: each takes a new mark,
// no two alike.
void MarkCopiedDrawer(HikBlock& drawer, const std::string& drawerPath);
// A record about to be written into `drawer` (moved there, or marked there for the first
// time): it keeps its mark unless another record of the drawer carries it (slot `self` is
// the record's own place in the drawer, -1 none) or the record last at its number did; then,
// or when it carries none and `markUnmarked`, it takes one no record of the drawer carries.
void MarkHikRecordIn(HikRecord& r, const HikBlock& drawer, int self, bool markUnmarked, const std::string& drawerPath);

// True when `now` is the record `seen` still: both used, the same stem, and where seen
// carried a mark the same mark; where it carried none, the same 見積No, kind, 工事名, 件名
// and creation date.
bool IsSameHikRecord(const HikRecord& now, const HikRecord& seen);
// The slot of the record seen in a drawer as it holds it now; -1 when none is that record.
int FindSameHikRecord(const HikBlock& drawer, const HikRecord& seen);
// What a window showed: the same record, and still as shown (見積No, kind, 工事名, 件名 and
// date): a window whose row was changed elsewhere shows it no longer, and acts on nothing.
bool IsShownHikRecord(const HikRecord& now, const HikRecord& shown);
int FindShownHikRecord(const HikBlock& drawer, const HikRecord& shown);

// What a record handed to another program (the estimate program's start parameters, the
// batch-printing list) carries of its identity beside its stem: its mark, its kind, and a
// digest of the texts that tell a record without a mark (見積No, 工事名, 件名 and date, each
// whole as its field holds it). The texts themselves travel in the hand-over's own lines
// and may be shown there; the digest reads them whole, whatever bytes they hold.
struct HandedHik {
  uint16_t mark = 0;
  uint8_t kind = 0;
  uint64_t digest = 0;
};
HandedHik HandedHikOf(const HikRecord& r);
// From the texts alone, for a hand-over written without the line below.
HandedHik HandedHikOfTexts(uint16_t mark, uint8_t kind, const std::string& mituNo, const std::string& kouji,
                           const std::string& kenmei, const std::string& date);
// The identity as one line: "mark,kind,digest" (decimal, decimal, 16 hexadecimal digits).
std::string HandedHikText(const HikRecord& r);
// Reads such a line back; false when it is not one (damaged): other than three fields, a
// number out of its range or with other characters.
bool ReadHandedHikText(const std::string& text, HandedHik* out);
// True when `now` is the record handed over under stem with that identity: used, the same
// stem, and the same mark where it carried one; where it carried none, the same kind and
// texts. The same rule as IsSameHikRecord.
bool IsHandedHikRecord(const HikRecord& now, const std::string& stem, const HandedHik& handed);
int FindHandedHikRecord(const HikBlock& drawer, const std::string& stem, const HandedHik& handed);

// A used record without a stem names no estimate files (its sheets, attributes, documents
// and drawings are found by the stem): nothing opens it as if it had one. What is said
// where one is met, with the customer (its name) and the record's number:
// "<customer> の見積 No.<number>（<見積No>）「<工事名>」は見積ファイルの名前がないため、開けません。"
bool IsUnnamedHikRecord(const HikRecord& r);
std::string UnnamedHikRecordText(const std::string& customer, const HikRecord& r, bool invoice);

}  // namespace cabinet
