/*
 * Turns the rows of a statement into fixed-column text and takes such text apart again. Writing
 * chains padded fields from left to right without separators, so a reader finds a value by its
 * column alone. The widths in FormatPrnLine, the kPrnCol places and the widths in ReadPrnLine
 * therefore have to change together. Numbers pass through PrnNumberField and PrnField, which undo
 * each other, and texts through PutField and PrnText. ReadTextLines supplies whole lines from a
 * file, and nothing is remembered between calls.
 */
#include "prnlines.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"

namespace {
// Appends text left-justified in a field of width bytes, cut on a character boundary.
void PutField(std::string* out, const char* text, size_t width) {
  const size_t n = plat::SjisCutLength(text ? text : "", width);
  out->append(text ? text : "", n);
  out->append(width - n, ' ');
}

// A number wider than its field would push every later column along. Such a number is
// written in the field's width in base 62 (0-9, A-Z, a-z) with a letter first, which no
// decimal field starts with: the value less 10^width, plus 10 x 62^(width-1) to make the
// first digit a letter. Four columns hold numbers up to 12,403,055, three up to 200,887.
const char kDigits62[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

long long Pow(long long b, int e) {
  long long r = 1;
  while (e-- > 0) r *= b;
  return r;
}

}  // namespace

std::string PrnNumberField(int value, int width) {
  std::string t = std::to_string(value);
  if ((int)t.size() <= width || value < 0) return t.append((size_t)std::max(0, width - (int)t.size()), ' ');
  // 1000 in three columns gives 1000 - 1000 + 10 x 3844 = 38440, which the loop below writes from
  // the right as A00.
  long long m = (long long)value - Pow(10, width) + 10 * Pow(62, width - 1);
  // A larger value becomes all z, so the field keeps its width but reads back as the largest
  // number it can hold, 200,887 for three columns.
  if (m >= Pow(62, width)) m = Pow(62, width) - 1;   // beyond any estimate's size
  std::string out((size_t)width, '0');
  for (int i = width - 1; i >= 0; --i, m /= 62) out[(size_t)i] = kDigits62[m % 62];
  return out;
}

namespace {

// Trailing blanks go first, then the text is cut to keep bytes, so out needs keep + 1 bytes.
void CopyText(const std::string& line, int at, int width, size_t keep, char* out) {
  std::string t = PrnText(line, at, width);
  t = plat::SjisCut(t, keep);
  std::memcpy(out, t.data(), t.size());
  out[t.size()] = 0;
}
}  // namespace

int FormatPrnLine(char* buf, int mark, int lineNo, const PrnLineTexts& t, int pageCode, int kind, int attr,
                  int group, int colour, int rounding, double itemQty) {
  if (rounding == 255) rounding = 0;
  std::string line = PrnNumberFields(mark, mark, lineNo, pageCode) + PrnNumberField(kind, 3) +
                     PrnNumberField(attr, 3) + PrnNumberField(group, 3) + PrnNumberField(colour, 2) +
                     PrnNumberField(rounding, 3);
  // A kind-16 line ends after the name, 26 + 105 = 131 bytes before the line feed; ReadPrnLine
  // makes the same choice by kind.
  if (kind == 16) {
    PutField(&line, t.name, 105);
  } else {
    PutField(&line, t.name, 135);
    PutField(&line, t.code, 25);
    PutField(&line, t.spec, 65);
    PutField(&line, t.qty, 10);
    PutField(&line, t.unit, 13);
    PutField(&line, t.price, 20);
    PutField(&line, t.amount, 20);
    PutField(&line, t.remark, 55);
    // The last field may vary in length because no column follows it.
    line += crt_format("%-3.2lf", itemQty);
  }
  line += '\n';
  const size_t n = std::min(line.size(), (size_t)kPrnLineMax - 1);
  std::memcpy(buf, line.data(), n);
  buf[n] = 0;
  return (int)n;
}

std::string PrnNumberFields(int page, int partPage, int lineNo, int pageCode) {
  return PrnNumberField(page, 3) + PrnNumberField(partPage, 3) + PrnNumberField(lineNo, 4) +
         PrnNumberField(pageCode, 2);
}

int PrnField(const std::string& line, int at, int width) {
  if (at < 0 || (size_t)at >= line.size()) return 0;
  const std::string part = line.substr(at, width);
  const unsigned char first = part.empty() ? 0 : (unsigned char)part[0];
  // Only a full-width field that starts with a letter is taken as base 62. Five digits are the
  // limit because 62^6 no longer fits an int.
  if (width > 1 && width <= 5 && (int)part.size() == width && std::isalpha(first)) {
    long long m = 0;
    for (char c : part) {
      // For a zero byte strchr would find the terminating zero of the digit table, hence the test
      // of c.
      const char* d = c ? std::strchr(kDigits62, c) : nullptr;
      if (!d) return 0;   // not a number written here
      m = m * 62 + (d - kDigits62);
    }
    // Undoes the offset: A00 is 38440, less 38440, plus 1000.
    return (int)(m - 10 * Pow(62, width - 1) + Pow(10, width));
  }
  return crt_atoi(part.c_str());
}

std::string PrnText(const std::string& line, int at, int width) {
  if (at < 0 || (size_t)at >= line.size()) return std::string();
  std::string part = line.substr(at, width);
  while (!part.empty() && (part.back() == ' ' || part.back() == '\n' || part.back() == '\r')) part.pop_back();
  return part;
}

int ReadPrnLine(const char* text, int* page, int* partPage, int* lineNo, char* name, char* code, char* spec,
                char* qty, char* unit, char* price, char* amount, char* remark, int* pageCode, int* kind,
                int* attr, int* group, int* colour, int* rounding, double* itemQty) {
  std::string line(text ? text : "");
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // The nine numbers fill columns 0 to 25, so this test comes before the first output is set.
  if (line.size() < (size_t)kPrnColName) return 0;
  *page = PrnField(line, 0, 3);
  *partPage = PrnField(line, 3, 3);
  *lineNo = PrnField(line, 6, 4);
  *pageCode = PrnField(line, 10, 2);
  *kind = PrnField(line, 12, 3);
  *attr = PrnField(line, 15, 3);
  *group = PrnField(line, 18, 3);
  *colour = PrnField(line, 21, 2);
  *rounding = PrnField(line, 23, 3);
  if (*kind == 16) {
    CopyText(line, kPrnColName, 105, 100, name);
    return 1;
  }
  CopyText(line, kPrnColName, 135, 134, name);
  // Some fields are wider than what is kept: a code of 25 bytes comes back as at most 20.
  CopyText(line, kPrnColCode, 25, 20, code);
  CopyText(line, kPrnColSpec, 65, 60, spec);
  CopyText(line, kPrnColQty, 10, 10, qty);
  CopyText(line, kPrnColUnit, 13, 13, unit);
  CopyText(line, kPrnColPrice, 20, 20, price);
  CopyText(line, kPrnColAmount, 20, 20, amount);
  CopyText(line, kPrnColRemark, 55, 50, remark);
  // The whole field as a decimal: 12.50 is 12.5.
  *itemQty = (size_t)kPrnColItemQty < line.size() ? crt_atof(line.c_str() + kPrnColItemQty) : 0.0;
  return 1;
}

void ReadZaiShuukeiLine(const char* text, char* const fields[11]) {
  std::string line(text ? text : "");
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  static const int kWidths[11] = {3, 2, 3, 65, 65, 10, 13, 15, 15, 10, 30};
  int at = 0;
  for (int i = 0; i < 11; ++i) {
    // A field past the end of a short line comes back empty; the cut to 65 leaves room for the
    // zero in a 66-byte buffer.
    const std::string t = plat::SjisCut(PrnText(line, at, kWidths[i]), 65);
    std::memcpy(fields[i], t.data(), t.size());
    fields[i][t.size()] = 0;
    at += kWidths[i];
  }
}

int PrnLinePageNo(const std::string& line) { return PrnField(line, 0, 3); }
int PrnLinePartPage(const std::string& line) { return PrnField(line, 3, 3); }
int PrnLineLineNo(const std::string& line) { return PrnField(line, 6, 4); }
int PrnLinePageCode(const std::string& line) { return line.empty() ? -1 : PrnField(line, 10, 2); }
int PrnLineKind(const std::string& line) { return PrnField(line, 12, 3); }
int PrnLineGroup(const std::string& line) { return PrnField(line, 18, 3); }

bool ReadTextLines(const std::string& path, std::vector<std::string>* lines) {
  lines->clear();
  // Read whole and split as the text mode reads: CR LF is a line feed, Ctrl-Z ends the text.
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return false;
  // Without a Ctrl-Z find gives npos, the largest size_t, and the size wins.
  const size_t end = std::min(bytes.find('\x1A'), bytes.size());
  size_t at = 0;
  while (at < end) {
    size_t nl = bytes.find('\n', at);
    if (nl == std::string::npos || nl > end) nl = end;
    size_t stop = nl;
    if (stop > at && bytes[stop - 1] == '\r') --stop;
    lines->emplace_back(bytes, at, std::min(stop - at, (size_t)kPrnLineMax));
    // A line feed at the very end adds no empty line, while blank lines between others are kept as
    // empty strings.
    at = nl + 1;
  }
  return true;
}
