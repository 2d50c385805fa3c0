// The text of the leftovers list: read at every start of the cabinet, so it is taken as
// outside input; written by the cabinet itself.
#include <string>
#include <vector>

#include "leftovers.h"

namespace {

// Checked before any line is split, so an oversized text is not parsed at all.
constexpr size_t kMaxListBytes = 64 * 1024;
constexpr size_t kMaxEntries = 1000;  // as many as the cabinet notes
constexpr size_t kMaxStem = 20;
constexpr size_t kMaxMark = 32;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsStemChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Only ASCII letters and digits pass, so a name can hold no path separator, dot or blank.
bool IsName(const std::string& s, size_t max) {
  if (s.empty() || s.size() > max) return false;
  for (char c : s)
    if (!IsStemChar(c)) return false;
  return true;
}

bool ParseLine(const std::string& line, LeftoverEntry* e) {
  // Each tag ends in its blank and none is the start of another, so the order of the table does
  // not matter. "M AB12 CD34" gives the move kind with stem "AB12" and from "CD34".
  static const struct {
    const char* tag;
    int kind;
  } kTags[] = {{"E1 ", 1}, {"E2 ", 2}, {"C ", 0}, {"M ", kLeftoverMove}, {"G ", kLeftoverShelf},
               {"Y ", kLeftoverYearCopy}};
  for (const auto& t : kTags) {
    const std::string tag = t.tag;
    if (line.compare(0, tag.size(), tag) != 0) continue;
    e->kind = t.kind;
    e->stem = line.substr(tag.size());
    // A year copy names the year by the two digits of its files.
    if (t.kind == kLeftoverYearCopy)
      return e->stem.size() == 2 && IsDigit(e->stem[0]) && IsDigit(e->stem[1]);
    if (t.kind != kLeftoverMove) return IsName(e->stem, kMaxStem);
    // The cut is at the first blank; a further one stays in from, where IsName refuses it.
    const size_t blank = e->stem.find(' ');
    if (blank == std::string::npos) return false;
    e->from = e->stem.substr(blank + 1);
    e->stem.resize(blank);
    return IsName(e->stem, kMaxStem) && IsName(e->from, kMaxStem);
  }
  return false;
}

// The reverse of kTags. A kind unknown here is written as "C ", so a new kind has to be added in
// both places.
const char* TagOf(int kind) {
  switch (kind) {
    case 1: return "E1 ";
    case 2: return "E2 ";
    case kLeftoverMove: return "M ";
    case kLeftoverShelf: return "G ";
    case kLeftoverYearCopy: return "Y ";
    default: return "C ";
  }
}

}  // namespace

// All or nothing: one bad line empties out, and mark is filled only on success. mark may be null;
// out and why may not.
bool ParseLeftoverList(const std::string& text, std::vector<LeftoverEntry>* out, std::string* why,
                       std::string* mark) {
  out->clear();
  if (mark) mark->clear();
  std::string listMark;
  bool sawLine = false;
  if (text.size() > kMaxListBytes) {
    *why = "大きすぎます";
    return false;
  }
  size_t from = 0, lineNo = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    // A last line without a line end still counts; from then passes the end of the text and the
    // loop stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    from = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // Blank lines count for the line number in the message but not as the first line, so the mark
    // may follow them. A second mark line is refused, since sawLine is already set.
    const bool first = !sawLine;
    sawLine = true;
    // The installation's mark leads the list; anywhere else it is not ours.
    if (line.compare(0, 2, "I ") == 0) {
      listMark = line.substr(2);
      if (first && IsName(listMark, kMaxMark)) continue;
      *why = std::to_string(lineNo) + "行目が正しくありません";
      out->clear();
      return false;
    }
    LeftoverEntry e;
    if (!ParseLine(line, &e)) {
      *why = std::to_string(lineNo) + "行目が正しくありません";
      out->clear();
      return false;
    }
    // The entry after the thousandth refuses the whole list instead of cutting it short.
    if (out->size() >= kMaxEntries) {
      *why = "行が多すぎます";
      out->clear();
      return false;
    }
    out->push_back(e);
  }
  if (mark) *mark = listMark;
  return true;
}

// The entries are written unchecked: a name that IsName refuses, or more than kMaxEntries entries,
// would make ParseLeftoverList reject the whole text when it is read back.
std::string FormatLeftoverList(const std::vector<LeftoverEntry>& entries, const std::string& mark) {
  std::string text = mark.empty() ? "" : "I " + mark + "\r\n";
  for (const LeftoverEntry& e : entries)
    text += TagOf(e.kind) + e.stem + (e.kind == kLeftoverMove ? " " + e.from : "") + "\r\n";
  return text;
}
