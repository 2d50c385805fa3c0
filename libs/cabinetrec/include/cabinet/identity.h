// What makes an estimate record of a drawer the record it is.
//
// The number of a deleted estimate is given to the next new one, so neither the number nor
// the stem tells an estimate from one made since in its place. A record carries a mark in
// the two reserved bytes at 558: random, never zero, given when the record is made and
// given anew to every copy, so that a copy is a record of its own. A move keeps it (the
// record is the same one under another stem). Records made before marks were given carry
// zero until an estimate program opens them.
#pragma once
#include <cstdint>

#include "cabinet/records.h"

namespace cabinet {

uint16_t HikMark(const HikRecord& r);
void SetHikMark(HikRecord& r, uint16_t mark);

// A new mark: random, never zero, and none that a record of `among` (when given) carries.
uint16_t NewHikMark(const HikBlock* among = nullptr);
// A record made new, or made as a copy of another, takes a mark of its own (one that no
// other record of `among` carries).
void MarkNewHikRecord(HikRecord& r, const HikBlock* among = nullptr);
// Every used record of a drawer made as a copy of another drawer: each takes a new mark,
// no two alike.
void MarkCopiedDrawer(HikBlock& drawer);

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

}  // namespace cabinet
