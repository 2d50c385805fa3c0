/*
 * Settles the view's choices by table and arithmetic alone: no window is touched and the one
 * shared datum is a constant table. A menu command is looked up by its number and its row becomes
 * the sound, the posted number and the receiving screen, which the caller then carries out. The
 * wheel and tab functions are independent of that table and keep nothing between calls.
 */
#include "varo3route.h"

#include <algorithm>

namespace {

struct Row {
  unsigned command;
  int sound;
  int posted;   // -1: the command's own number
  int target;
  bool ledgerOnly;
};

constexpr int kSame = -1;

// The first row with a command's number wins, so a second row for it would never be reached.
// {32811, 4, 32782, kVaro3Shelf, false} gives sound 4, posted 32782 and lParam 0.
const Row kRows[] = {
    {999, 0, kSame, kVaro3Shelf, false},   {32781, 0, kSame, kVaro3Shelf, false},
    {32782, 0, kSame, kVaro3Shelf, false}, {32785, 0, kSame, kVaro3Shelf, false},
    {32786, 0, kSame, kVaro3Shelf, false}, {32827, 0, kSame, kVaro3Shelf, false},
    {32828, 0, kSame, kVaro3Shelf, false}, {32840, 0, kSame, kVaro3Shelf, false},
    {32845, 0, kSame, kVaro3Shelf, false}, {32850, 0, kSame, kVaro3Shelf, false},
    {32780, 0, 0, kVaro3Shelf, false},     {32821, 0, 0, kVaro3Shelf, false},
    {32809, 0, 32781, kVaro3Shelf, false}, {32810, 0, 32785, kVaro3Shelf, false},
    {32811, 4, 32782, kVaro3Shelf, false}, {32812, 5, 32786, kVaro3Shelf, false},
    {32814, 2, 999, kVaro3Shelf, false},   {32825, 0, 32827, kVaro3Shelf, false},
    {32826, 0, 32828, kVaro3Shelf, false}, {32813, 0, 0, kVaro3Shelf, false},
    {32834, 0, 0, kVaro3Shelf, false},
    {123, 0, kSame, kVaro3Ledger, true},   {256, 0, kSame, kVaro3Ledger, true},
    {32776, 0, kSame, kVaro3Ledger, true}, {32777, 0, kSame, kVaro3Ledger, true},
    {32778, 0, kSame, kVaro3Ledger, true}, {32779, 0, kSame, kVaro3Ledger, true},
    {32836, 0, kSame, kVaro3Ledger, true}, {32841, 0, kSame, kVaro3Ledger, true},
    {32846, 0, kSame, kVaro3Ledger, true}, {32849, 0, kSame, kVaro3Ledger, true},
    {32803, 0, 0, kVaro3Ledger, true},     {32804, 0, 0, kVaro3Ledger, true},
    {842, 0, 0, kVaro3Ledger, true},       {32857, 0, 0, kVaro3Ledger, true},
    {22804, 3, 123, kVaro3Ledger, false},  {32806, 0, 32776, kVaro3Ledger, false},
    {32807, 4, 32779, kVaro3Ledger, false}, {32808, 5, 32777, kVaro3Ledger, false},
    {32815, 2, 32778, kVaro3Ledger, false}, {32824, 0, 256, kVaro3Ledger, false},
    {32847, 0, 32847, kVaro3Ledger, false}, {32805, 0, 0, kVaro3Ledger, false},
};

}  // namespace

bool RouteVaro3Command(unsigned command, bool ledgerActive, Varo3Route* out) {
  for (const Row& r : kRows) {
    if (r.command != command) continue;
    // Leaves *out untouched, as an unknown command does.
    if (r.ledgerOnly && !ledgerActive) return false;
    Varo3Route route;
    route.sound = r.sound;
    route.posted = r.posted == kSame ? (int)command : r.posted;
    route.lParam = r.target == kVaro3Ledger ? 1 : 0;
    route.target = r.target;
    if (out) *out = route;
    return true;
  }
  return false;
}

int ShelfWheelTarget(int x, int w, bool previewOn) {
  if (x >= w / 2) return kWheelGroups;
  // Reached only left of the middle. Each term is cut to a whole number by itself: w = 100 gives 1
  // + 2 = 3, not 4.
  if (previewOn && x >= (50 * w / 2740) + (70 * w / 2740)) return kWheelPreview;
  return kWheelYears;
}

// Slot 10 gives 6 and 0, slot 11 gives 0 and 0, slot 16 and above 0 and 5.
void LedgerTabScroll(int s, int* first, int* second) {
  if (s > 10) {
    *first = 0;
    *second = std::min(s - 11, 5);
  } else {
    *first = std::min(s, 6);
    *second = 0;
  }
}
