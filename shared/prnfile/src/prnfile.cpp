#include "prnfile/prnfile.h"

#include <cstdlib>
#include <cstring>

#include "plat/files.h"
#include "plat/cp932.h"

namespace prnfile {
namespace {

// A double-byte character: a lead byte and a trail byte after it. A lead byte without one
// (at the end of a text, or before a comma or a line end) is a byte of its own: it never
// takes the byte after it.
bool PairAt(const std::string& s, size_t i) {
  if (!IsDBCSLeadByte(static_cast<unsigned char>(s[i])) || i + 1 >= s.size()) return false;
  const unsigned char t = static_cast<unsigned char>(s[i + 1]);
  return (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC);
}

std::string Cut(const std::string& text, size_t limit) {
  size_t i = 0;
  while (i < text.size()) {
    size_t step = PairAt(text, i) ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return text.substr(0, i);
}

// A text as a field: commas made full-width, line ends left out, a lead byte without its
// trail byte left out (it would take the comma after it), cut to the limit, a blank when
// empty.
std::string Field(const std::string& text, size_t limit) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (PairAt(text, i)) {
      out.append(text, i++, 2);
    } else if (c == ',') {
      out += "\x81\x43";  // ，
    } else if (c != '\r' && c != '\n' && !IsDBCSLeadByte(c)) {
      out.push_back(text[i]);
    }
  }
  out = Cut(out, limit);
  return out.empty() ? " " : out;
}

bool PlainName(const std::string& s) {
  if (s.empty() || s == "." || s == "..") return false;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (PairAt(s, i)) {
      ++i;
      continue;
    }
    if (c < 0x20 || std::strchr("\\/:*?\"<>|", c)) return false;
  }
  return true;
}

// Splits at commas that are not the second byte of a character.
std::vector<std::string> Fields(const std::string& line, size_t maxFields) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (PairAt(line, i)) {
      out.back().append(line, i++, 2);
    } else if (c == ',' && out.size() < maxFields) {
      out.emplace_back();
    } else {
      out.back().push_back(line[i]);
    }
  }
  return out;
}

}  // namespace

std::string ListedText(const std::string& text) { return Field(text, kTextMax); }

bool WritePrnFile(const std::string& path, const std::vector<PrnEntry>& entries, bool shortForm) {
  size_t n = entries.size() < size_t(kMaxEntries) ? entries.size() : size_t(kMaxEntries);
  std::string text = std::to_string(n) + "\n";
  for (size_t i = 0; i < n; ++i) {
    const PrnEntry& e = entries[i];
    text += std::to_string(e.index) + "," + Cut(e.stem, kStemMax);
    if (!shortForm) {
      for (const std::string& t : e.texts) text += "," + Field(t, kTextMax);
      std::string id;
      for (char c : e.identity)
        if (c != '\r' && c != '\n') id.push_back(c);
      if (!id.empty()) text += "," + Cut(id, kIdentityMax);
    }
    text += "\n";
  }
  plat::AtomicFile out(path, /*text=*/true);
  return out.ok() && out.Write(text.data(), text.size()) && out.Commit();
}

bool ReadPrnFile(const std::string& path, std::vector<PrnEntry>& entries) {
  entries.clear();
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return false;
  std::vector<std::string> lines;
  std::string cur;
  for (char c : bytes) {
    if (c == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  if (lines.empty()) return true;
  long count = std::strtol(lines[0].c_str(), nullptr, 10);
  if (count < 0) count = 0;
  for (size_t i = 1; i < lines.size() && long(i) <= count && entries.size() < size_t(kMaxEntries); ++i) {
    std::vector<std::string> f = Fields(lines[i], 9);
    if (f.size() < 2) continue;
    PrnEntry e;
    e.index = std::atoi(f[0].c_str());
    e.stem = Cut(f[1], kStemMax);
    if (!PlainName(e.stem)) continue;
    for (size_t k = 0; k < 6 && k + 2 < f.size(); ++k) e.texts[k] = Cut(f[k + 2], kTextMax);
    if (f.size() == 9) e.identity = Cut(f[8], kIdentityMax);
    entries.push_back(std::move(e));
  }
  return true;
}

}  // namespace prnfile
