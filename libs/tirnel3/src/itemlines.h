// The item files as they stand on the disk. A file of whole lines (each ending CR LF and
// short enough for the line buffer, no Ctrl-Z) reads as a text stream reads it with the
// CR LF taken off each line, and a rewrite that keeps some of its lines and appends new
// ones can copy the kept bytes as they are: there is no line feed to turn into CR LF and
// no long line that the readers would take in pieces. Any other file goes the way of the
// line pieces (ReadPieces, Rewrite).
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "tirnel3/zairec.h"

namespace tirnel3::mst {

// Reads the file path in blocks and calls line(begin, length) for each of its lines, the
// CR LF not counted, while every line ends CR LF and holds at most maxBytes bytes with its
// line feed as a text stream reads it; line returns false to stop the walk. blockEnd()
// follows the lines of each block: their bytes are gone after it. 1 when the walk ended
// well (at the end of the file or stopped), 0 when a line is not whole or a Ctrl-Z ends
// the text early (the lines given so far are what a text reader takes: they do not depend
// on what follows, but the rest of the file is not), -1 when the file cannot be read.
using LineVisit = std::function<bool(const char* line, size_t length)>;
int ReadWholeLines(const std::string& path, size_t maxBytes, const LineVisit& line,
                   const std::function<void()>& blockEnd = {});

// A code field of a line held in a buffer, read as FieldInt reads it: blanks (space, tab
// to CR), a sign, digits; anything else (a NUL too) ends the number. Fields of at most
// nine columns, which cannot reach the saturation of a 32-bit number.
inline int LineCode(const char* line, size_t length, size_t col, size_t width) {
  if (col >= length) return 0;
  const char* p = line + col;
  const char* end = p + (width < length - col ? width : length - col);
  while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  int value = 0;
  while (p < end && *p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
  return negative ? -value : value;
}

// Rewrites the item file path without the lines for which drop(line, length) holds, then
// tail ("\n" written as CR LF) after them, through a temporary file that replaces it only
// when complete. A file that is not of whole lines is rewritten piece by piece. False,
// the file unchanged, when it cannot be read or the new one cannot be written.
using LineDrop = std::function<bool(const char* line, size_t length)>;
bool RewriteItemLines(const std::string& path, const LineDrop& drop, const std::string& tail);

// The materials of group (-1: any) and work kind in an item file taken line piece by
// piece, whatever the file holds; 0 when it cannot be read.
int ReadItemsByPieces(ZaiItemRec* items, const std::string& path, int groupCode, int kindCode);

}  // namespace tirnel3::mst
