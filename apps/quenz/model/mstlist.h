// What the one-column master lists share apart from their windows: the grid of the list
// editors (number column, text column, 13 rows), its hit tests, and the block operations
// on a fixed table of records (room for n records, insert, delete a range, copy a block,
// the shift of a moved block's source).
#pragma once
#include <string>
#include <utility>
#include <vector>

enum { kListPageRows = 13 };

struct ListGrid {
  int x0 = 0;    // left edge of the number column
  int x1 = 0;    // left edge of the text column
  int x2 = 0;    // right edge
  int top = 0;   // grid top; the header row lies directly above it
  int h = 1;     // row height
};
// The grid of a client area of width w and height h.
ListGrid ListGridOf(int w, int h);
// The page row (0-12) of a click in the text column; -1 when it misses.
int ListClickRow(const ListGrid& g, int x, int y);
// The page row of a click in the number column; -1 when it misses.
int ListNumberRow(const ListGrid& g, int x, int y);
// The page row under the pointer while dragging: above the grid row 0, below it row 12,
// beside the column by the height alone.
int ListDragRow(const ListGrid& g, int y);

// Block operations on a table of `size` records. Used(rec) tells whether a record holds
// something; Clear(rec) empties one.
template <class T, class Used>
bool ListHasRoom(const T* recs, int size, int n, Used used) {
  if (n < 1 || n > size) return false;
  for (int i = size - n; i < size; ++i)
    if (used(recs[i])) return false;
  return true;
}

// Room for n records at `at`: records at.. move down n places and at..at+n-1 are cleared.
// False, and nothing changed, when the last n records are not all free or the block would
// end beyond the table.
template <class T, class Used, class Clear>
bool ListMakeRoom(T* recs, int size, int at, int n, Used used, Clear clear) {
  if (at < 0 || at + n > size || !ListHasRoom(recs, size, n, used)) return false;
  for (int i = size - 1; i >= at + n; --i) recs[i] = recs[i - n];
  for (int i = at; i < at + n; ++i) clear(recs[i]);
  return true;
}

// Removes records a..b (either order): the records after them move up, the freed ones at
// the end are cleared.
template <class T, class Clear>
void ListDeleteRange(T* recs, int size, int a, int b, Clear clear) {
  if (a > b) std::swap(a, b);
  if (a < 0) a = 0;
  if (b >= size) b = size - 1;
  if (a > b) return;
  const int n = b - a + 1;
  for (int i = a; i + n < size; ++i) recs[i] = recs[i + n];
  for (int i = size - n; i < size; ++i) clear(recs[i]);
}

// Where the source block low..high of a move lies after its copy of n records was put at
// d in the same table: a destination before the block's end pushes it down by n.
void ListShiftMovedSource(int d, int n, int* low, int* high);

// At most maxBytes bytes of text, never ending inside a double-byte character.
std::string ListCutText(const char* text, size_t maxBytes);

// The pieces of a list file beyond the first `skip`, each without its line feed, split as
// the suite's list readers split a file (a piece ends after its line feed or after
// pieceMax bytes, never inside a double-byte character), so that the lines a reader does
// not hold can be written back after it. Empty (true) for a missing file; false when the
// file cannot be read to its end.
bool ReadListTail(const std::string& path, size_t pieceMax, size_t skip, std::vector<std::string>& tail);
