/*
 * Turns layout contents and the table block into tab-separated text lines and parses such lines
 * back. The Append functions each write a tab before their field, so a line is its letter followed
 * by its fields, and splitting at tabs puts the letter at index 0. One walk over the table block
 * gives writer, counter and reader the same field order. The parsers accept a narrow form and
 * return false for the rest; a whole-line parser that fails may already have filled part of its
 * record.
 */
#include "lytformat.h"

#include <cmath>
#include <cstring>

#include "plat/crt.h"

namespace rovena3 {

namespace {
const char kHex[] = "0123456789ABCDEF";

// Lower-case digits give -1, so an escape such as "<0a>" is refused; AppendText writes capitals.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Every field of the table block in record order, for writing and reading alike.
template <class Block, class IntFn, class TextFn>
void ForEachSheetField(Block& s, IntFn onInt, TextFn onText) {
  // This order is the file format: moving a field here changes writer and reader together, and
  // files already stored would load into the wrong fields.
  onInt(s.rows);
  onInt(s.cols);
  for (auto& v : s.key) onText(v);
  for (auto& v : s.colWidth) onInt(v);
  for (auto& v : s.caption) onText(v);
  for (auto& v : s.lineWidth) onInt(v);
  for (auto& v : s.lineStyle) onInt(v);
  for (auto& v : s.lineColour) onInt(v);
  for (auto& v : s.headFace) onText(v);
  for (auto* a : {&s.headColour, &s.headSize, &s.headAlign, &s.headWeight, &s.headItalic, &s.headUnderline,
                  &s.headStrike, &s.headExtra})
    for (auto& v : *a) onInt(v);
  for (auto& v : s.bodyFace) onText(v);
  for (auto* a : {&s.bodyColour, &s.bodySize, &s.bodyAlign, &s.bodyWeight, &s.bodyItalic, &s.bodyUnderline,
                  &s.bodyStrike, &s.bodyComma})
    for (auto& v : *a) onInt(v);
  onText(s.totalText);
  onText(s.nextText);
  onText(s.tanpTotalText);
  onText(s.tanpNextText);
  onInt(s.totalAlign);
  onInt(s.nextAlign);
  onInt(s.tanpTotalAlign);
  onInt(s.tanpNextAlign);
}
}  // namespace

void AppendText(std::string& out, const char* text) {
  out += '\t';
  if (!text) return;
  for (const char* p = text; *p; ++p) {
    const unsigned char b = (unsigned char)*p;
    // p[1] is at worst the closing NUL, so the look-ahead stays inside the string. A CR without LF
    // falls through and becomes "<0D>".
    if (b == '\r' && p[1] == '\n') {
      out += "<CE>";
      ++p;
    } else if (b == '\t') {
      out += "<TB>";
    } else if (b == '<') {
      out += "<LT>";
    } else if (b < 0x20) {
      // Control bytes never stand raw in a line: lead and trail bytes of double-byte
      // characters are 0x40 and above, so a byte-wise test is safe in Shift-JIS.
      out += '<';
      // A lone line feed, 0x0A, gives "0" and "A", so "<0A>".
      out += kHex[b >> 4];
      out += kHex[b & 15];
      out += '>';
    } else {
      out += (char)b;
    }
  }
}

void AppendInt(std::string& out, int value) {
  char buf[16];
  // Tab, sign, ten digits and NUL take at most 13 of the 16 bytes.
  crt_sprintf(buf, "\t%d", value);
  out += buf;
}

void AppendDouble(std::string& out, double value) {
  // A value that is no number has no text that reads back; it is kept as 0.
  if (!std::isfinite(value)) value = 0;
  out += '\t';
  out += crt_format("%.17g", value);
}

std::string ContentLine(const LytContent& c) {
  // The order below must match the indices in ParseContent.
  std::string s = "C";
  AppendText(s, c.key);
  AppendDouble(s, c.x);
  AppendDouble(s, c.y);
  AppendDouble(s, c.width);
  AppendDouble(s, c.height);
  AppendInt(s, c.lineAttr);
  AppendInt(s, c.colour);
  AppendText(s, c.fontName);
  AppendInt(s, c.fontSize);
  AppendInt(s, c.format);
  AppendInt(s, c.weight);
  AppendInt(s, c.italic);
  AppendInt(s, c.underline);
  AppendInt(s, c.strikeOut);
  AppendInt(s, c.lineCount);
  AppendText(s, c.text);
  AppendInt(s, c.vertical);
  AppendInt(s, c.option);
  return s;
}

std::string SheetLine(const LytSheetBlock& block) {
  std::string s = "T";
  ForEachSheetField(
      block, [&](const int& v) { AppendInt(s, v); }, [&](const CString& v) { AppendText(s, v); });
  return s;
}

// Empty fields are kept: "A", two tabs and "B" give three fields, and an empty line gives one. The
// views point into the caller's line, which must outlive them.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      out.push_back(line.substr(start));
      return out;
    }
    out.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

bool ParseInt(std::string_view f, int& out) {
  size_t i = 0;
  bool negative = false;
  if (i < f.size() && f[i] == '-') {
    negative = true;
    ++i;
  }
  // Refuses an empty field and a lone "-". Ten digits at most keep v far below the limit of long
  // long.
  if (i == f.size() || f.size() - i > 10) return false;
  long long v = 0;
  for (; i < f.size(); ++i) {
    if (f[i] < '0' || f[i] > '9') return false;
    v = v * 10 + (f[i] - '0');
  }
  if (negative) v = -v;
  // Tested after the sign is applied, so -2147483648 passes and 2147483648 does not.
  if (v < -2147483648LL || v > 2147483647LL) return false;
  out = (int)v;
  return true;
}

bool ParseDouble(std::string_view f, double& out) {
  // 40 characters and the NUL fit the buffer; the copy is needed because a view has no terminator.
  if (f.empty() || f.size() > 40) return false;
  char buf[48];
  memcpy(buf, f.data(), f.size());
  buf[f.size()] = 0;
  // Only what the writer makes: a sign, digits, a point and an exponent.
  for (size_t i = 0; i < f.size(); ++i) {
    const char c = buf[i];
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
  }
  char* end = nullptr;
  const double v = crt_strtod(buf, &end);
  // "1.5-2" stops the conversion early and "1e999" is infinite; both are refused.
  if (end != buf + f.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseText(std::string_view f, CString& out) {
  std::string s;
  s.reserve(f.size());
  for (size_t i = 0; i < f.size(); ++i) {
    const unsigned char b = (unsigned char)f[i];
    if (b < 0x20) return false;  // raw control bytes (a NUL among them) are never written
    if (b != '<') {
      s += (char)b;
      continue;
    }
    // An escape is four bytes, so "<CE" at the end of a field fails here before any byte past it
    // is read.
    if (i + 3 >= f.size() || f[i + 3] != '>') return false;
    const std::string_view esc = f.substr(i + 1, 2);
    if (esc == "CE") {
      s += "\r\n";
    } else if (esc == "TB") {
      s += '\t';
    } else if (esc == "LT") {
      s += '<';
    } else {
      const int hi = HexDigit(esc[0]), lo = HexDigit(esc[1]);
      if (hi < 0 || lo < 0) return false;
      const int v = hi * 16 + lo;
      // Just 01 to 1F may be escaped by number: NUL would end the text, and the writer leaves 0x20
      // and above raw.
      if (v == 0 || v >= 0x20) return false;
      s += (char)v;
    }
    // Together with the loop's own step this passes all four bytes.
    i += 3;
  }
  // Assigned at the very end, so a refused field leaves the caller's text as it was.
  out = std::move(s);
  return true;
}

bool ParseContent(std::string_view line, LytContent& c) {
  const auto f = SplitFields(line);
  // The letter and 18 fields. The count must be checked before the indexing below.
  if (f.size() != 19 || f[0] != "C") return false;
  return ParseText(f[1], c.key) && ParseDouble(f[2], c.x) && ParseDouble(f[3], c.y) &&
         ParseDouble(f[4], c.width) && ParseDouble(f[5], c.height) && ParseInt(f[6], c.lineAttr) &&
         ParseInt(f[7], c.colour) && ParseText(f[8], c.fontName) && ParseInt(f[9], c.fontSize) &&
         ParseInt(f[10], c.format) && ParseInt(f[11], c.weight) && ParseInt(f[12], c.italic) &&
         ParseInt(f[13], c.underline) && ParseInt(f[14], c.strikeOut) && ParseInt(f[15], c.lineCount) &&
         ParseText(f[16], c.text) && ParseInt(f[17], c.vertical) && ParseInt(f[18], c.option);
}

bool ParseSheet(std::string_view line, LytSheetBlock& s) {
  const auto f = SplitFields(line);
  size_t n = 0;
  // A first walk merely counts the fields. The arrays are walked in full whatever rows and cols
  // say, so the count is the same for each table.
  ForEachSheetField(
      s, [&](int&) { ++n; }, [&](CString&) { ++n; });
  if (f.size() != n + 1 || f[0] != "T") return false;
  size_t i = 1;
  bool ok = true;
  // Once a field fails, ok stops further parsing. The walk still ends normally, with s partly
  // filled.
  ForEachSheetField(
      s, [&](int& v) { ok = ok && ParseInt(f[i++], v); }, [&](CString& v) { ok = ok && ParseText(f[i++], v); });
  return ok && s.rows >= 0 && s.rows <= LYT_MAX_ROWS && s.cols >= 0 && s.cols <= LYT_MAX_COLS;
}

}  // namespace rovena3
