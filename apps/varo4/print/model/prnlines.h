// The print lines of a statement (temp.txt of the work folder), the breakdown headings
// (temp_title.txt) and the lines of the material totals. A line is fixed-width text: every
// field is left-justified and padded with blanks to its width, and a text too long for
// its field is cut on a character boundary when it is written, so that every column keeps
// its place. These functions are the only readers and writers of that format.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// Column places of a statement print line.
enum : int {
  kPrnColName = 26,
  kPrnColCode = 161,
  kPrnColSpec = 186,
  kPrnColQty = 251,
  kPrnColUnit = 261,
  kPrnColPrice = 274,
  kPrnColAmount = 294,
  kPrnColRemark = 314,
  kPrnColItemQty = 369,
  kPrnLineMax = 1000,   // a reader takes at most this many bytes of a line
};

// The texts of one print line, in the order of the line.
struct PrnLineTexts {
  const char* name = "";
  const char* code = "";
  const char* spec = "";
  const char* qty = "";
  const char* unit = "";
  const char* price = "";
  const char* amount = "";
  const char* remark = "";
};

// Formats one line into buf (at least 1000 bytes) without writing it; returns its length.
// mark fills columns 0-2 and 3-5; a rounding of 255 is written as 0.
int FormatPrnLine(char* buf, int mark, int lineNo, const PrnLineTexts& t, int pageCode, int kind, int attr,
                  int group, int colour, int rounding, double itemQty);

// Splits one line (its line feed may be there). Buffers: name 135 bytes, the others 61.
// A kind-16 line fills the name with its comment (100 bytes at most) and leaves the other
// texts and the quantity untouched. Returns 1, or 0 for a line too short to hold the
// numbers (then nothing is set).
int ReadPrnLine(const char* line, int* page, int* partPage, int* lineNo, char* name, char* code, char* spec,
                char* qty, char* unit, char* price, char* amount, char* remark, int* pageCode, int* kind,
                int* attr, int* group, int* colour, int* rounding, double* itemQty);

// A material-totals line: eleven fields of 3, 2, 3, 65, 65, 10, 13, 15, 15, 10 and 30
// bytes (the last field is read up to 30 bytes), trailing blanks cut. Every buffer must
// hold 66 bytes.
void ReadZaiShuukeiLine(const char* line, char* const fields[11]);

// Numbers of a line held as text: columns 0-2, 6-9, 10-11 (-1 for an empty line), 18-20.
int PrnLinePageNo(const std::string& line);
int PrnLinePartPage(const std::string& line);
int PrnLineLineNo(const std::string& line);
int PrnLinePageCode(const std::string& line);
int PrnLineKind(const std::string& line);
int PrnLineGroup(const std::string& line);

// The value of width bytes of line from column at (0 past its end): a decimal number, or
// a number too wide for its field as FormatPrnLine writes it.
int PrnField(const std::string& line, int at, int width);
// Columns 0-11 of a line: page (or page-break mark), page within the part, line number and
// page code, each in its width whatever its size.
std::string PrnNumberFields(int page, int partPage, int lineNo, int pageCode);
// A number in a field of width bytes: left-justified decimal, or, when it is wider, the
// field's width in the form PrnField reads back, so that the later columns keep their place.
std::string PrnNumberField(int value, int width);
// The text of a field with its trailing blanks cut.
std::string PrnText(const std::string& line, int at, int width);

// Reads a text file line by line (at most kPrnLineMax bytes of a line are kept, line
// feeds dropped); false when it cannot be opened.
bool ReadTextLines(const std::string& path, std::vector<std::string>* lines);
