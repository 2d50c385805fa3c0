// A group copied into an empty slot of the open year, with its customers and their
// estimates and invoices.
#pragma once

// The group in srcSlot of srcYear into the empty slot toSlot of yearIndex: a new group
// number and shelf stem, new drawer stems for its customers and new stems for their
// estimates of both kinds, each estimate's files copied. Tables that cannot be read stop
// it before anything is written; the group record is written last. 1 done, 0 not.
int CopyGrpInYear(int srcYear, int srcSlot, int yearIndex, int toSlot);
