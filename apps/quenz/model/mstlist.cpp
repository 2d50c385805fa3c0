/*
 * Turns window positions into list rows and splits list files into the pieces their readers would
 * see. The hit tests all work from the grid computed by ListGridOf, so drawing and clicking must
 * use a grid of the same client size.
 */
#include "mstlist.h"

#include <cstdio>

#include "plat/cp932.h"
#include "plat/files.h"

ListGrid ListGridOf(int w, int h) {
  ListGrid g;
  g.x0 = 300 * w / 2100;
  g.x1 = 450 * w / 2100;
  g.x2 = 1750 * w / 2100;
  g.top = 200 * h / 1250;
  g.h = 70 * h / 1250;
  // The hit tests divide by the row height, so it must not become 0 in a very low window.
  if (g.h < 1) g.h = 1;
  return g;
}

int ListClickRow(const ListGrid& g, int x, int y) {
  // y is tested before the division, which rounds toward zero and would take a click just above
  // the grid for row 0.
  if (x < g.x1 || x >= g.x2 || y < g.top) return -1;
  const int r = (y - g.top) / g.h;
  return r < kListPageRows ? r : -1;
}

int ListNumberRow(const ListGrid& g, int x, int y) {
  if (x < g.x0 || x >= g.x1 || y < g.top) return -1;
  const int r = (y - g.top) / g.h;
  return r < kListPageRows ? r : -1;
}

int ListDragRow(const ListGrid& g, int y) {
  if (y < g.top) return 0;
  const int r = (y - g.top) / g.h;
  return r < kListPageRows ? r : kListPageRows - 1;
}

void ListShiftMovedSource(int d, int n, int* low, int* high) {
  if (d <= *high) {
    *low += n;
    *high += n;
  }
}

std::string ListCutText(const char* text, size_t maxBytes) {
  return plat::SjisCut(text ? text : "", maxBytes);
}

namespace {
bool IsPair(const std::string& s, size_t i) {
  return i + 1 < s.size() && _ismbblead((unsigned char)s[i]) && s[i + 1] != 0 && _ismbbtrail((unsigned char)s[i + 1]);
}
}  // namespace

bool ReadListTail(const std::string& path, size_t pieceMax, size_t skip, std::vector<std::string>& tail) {
  tail.clear();
  if (pieceMax == 0) return false;
  FILE* f = plat::fopen(path.c_str(), "r");
  if (!f) return true;
  std::string text;
  char buf[4096];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return false;
  size_t pos = 0, index = 0;
  while (pos < text.size()) {
    size_t end = pos;
    // The line feed counts toward pieceMax. With 60, a line of 60 bytes gives one full piece and
    // then an empty one for its line feed, and both count toward skip.
    while (end < text.size() && end - pos < pieceMax) {
      if (text[end] == '\n') {
        ++end;
        break;
      }
      const size_t len = IsPair(text, end) ? 2 : 1;
      if (end + len - pos > pieceMax) break;
      end += len;
    }
    // With a pieceMax of 1 a double-byte character never fits; taking one byte keeps the loop
    // moving.
    if (end == pos) end = pos + 1;
    if (index++ >= skip) {
      std::string piece = text.substr(pos, end - pos);
      if (!piece.empty() && piece.back() == '\n') piece.pop_back();
      tail.push_back(std::move(piece));
    }
    pos = end;
  }
  return true;
}
