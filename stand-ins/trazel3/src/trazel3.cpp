/*
 * Writes the drawing-totals file and reads it back as records filled from a trade's user master.
 * GetShuukeiShubetu takes the trade from the first line; RzfShuukei skips that line and relies on
 * the trade its caller passes, so the two are normally called in that order, each reading the file
 * anew. FieldText and Split are counterparts: one keeps commas and line breaks out of the fields,
 * the other cuts at the commas left between them. A Matcher lives for one RzfShuukei call, loading
 * the code table and groups once but reading work kinds and materials again at each lookup.
 */
#include "trazel3/trazel3.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "plat/crt.h"
#include "plat/files.h"
#include "tirnel3/master.h"
#include "plat/cp932.h"

namespace {


// Copies text into a field of `size` bytes with its terminator, cut between characters.
void PutText(char* field, size_t size, const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t step = (IsDBCSLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    // One byte is kept for the terminator, so size must be at least 1. A 10-byte field takes four
    // double-byte characters (8 bytes); a fifth would need 10 of the 9 usable bytes and is dropped
    // whole.
    if (i + step > size - 1) break;
    i += step;
  }
  // Clears the whole field, so nothing of a longer earlier text stays behind the terminator.
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), i);
}

// Makes a text fit for one field of a line: a half-width comma becomes the full-width one, and CR
// and LF are dropped, since either would shift the fields or split the line. Double-byte
// characters are copied as pairs, so their second byte is never tested.
std::string FieldText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsDBCSLeadByte(c) && i + 1 < text.size()) {
      out.append(text, i++, 2);
    } else if (c == ',') {
      out += "\x81\x43";
    } else if (c != '\r' && c != '\n') {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Starts with one empty field, so out.back() is valid from the first byte and an empty line gives
// one field. Empty fields keep their place: "a,,b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (IsDBCSLeadByte(c) && i + 1 < line.size()) {
      out.back().append(line, i++, 2);
    } else if (c == ',') {
      out.emplace_back();
    } else {
      out.back().push_back(line[i]);
    }
  }
  return out;
}

// False means the file could not be read. An empty file gives true and no lines, so callers must
// check before using lines[0].
bool ReadLines(const char* cadFolder, std::vector<std::string>& lines) {
  std::string text;
  if (!plat::ReadWholeFile(ShuukeiFilePath(cadFolder), text)) return false;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  // A last line without a newline still counts.
  if (!cur.empty()) lines.push_back(cur);
  return true;
}

// Any trade other than 2, 3 or 4 counts as 1, the same fallback Matcher uses to choose its table.
int UserMasterKind(int trade) { return trade == 2 ? 34 : trade == 3 ? 38 : trade == 4 ? 42 : 1; }

// The user master of a trade, looked up by CAD code through its CAD-code table: the table
// names the group's item file; the group's work kinds and materials give the records.
class Matcher {
 public:
  explicit Matcher(int trade) : trade_(trade) {
    const char* table = trade == 2 ? "cad2_1.tbl" : trade == 3 ? "cad3_1.tbl" : trade == 4 ? "cad4_1.tbl" : "cad1_1.tbl";
    std::string text;
    // A table that cannot be read leaves table_ empty: every material then comes out unmatched,
    // and the call does not fail.
    if (plat::ReadWholeFile(table, text)) {
      size_t pos = 0;
      while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A row is 12 bytes of code, padded on the left with spaces, and 3 bytes of item file
        // number; a shorter row cannot hold both. "001010000001  3" gives the code "001010000001"
        // and file 3.
        if (line.size() < 15) continue;
        std::string code = line.substr(0, 12);
        size_t lead = code.find_first_not_of(' ');
        code = lead == std::string::npos ? "" : code.substr(lead);
        table_.emplace(code, std::atoi(line.substr(12, 3).c_str()));
      }
    }
    groups_.resize(kZaiGroupMax);
    groupCount_ = GetZaiMst1(groups_.data(), trade, 0);
    if (groupCount_ < 0) groupCount_ = 0;
  }

  // The table narrows the search to groups with the code's file number; their materials are then
  // compared one by one up to the first match. r is written only on a match, so after false the
  // caller's record is untouched.
  bool Find(const std::string& code, RzfShuukeiRec& r) {
    auto t = table_.find(code);
    if (t == table_.end()) return false;
    for (int g = 0; g < groupCount_; ++g) {
      const ZaiGroupRec& group = groups_[size_t(g)];
      if (group.fileNo != t->second) continue;
      std::vector<ZaiKindRec> kinds(kZaiKindMax);
      int nk = GetZaiMst2_1(kinds.data(), group.groupCode, nullptr, trade_, 0);
      for (int k = 0; k < nk; ++k) {
        std::vector<ZaiItemRec> items(kZaiItemMax);
        int ni = GetZaiMst3(items.data(), group.fileNo, group.groupCode, kinds[size_t(k)].kindCode, nullptr, trade_, 0);
        for (int i = 0; i < ni; ++i) {
          const ZaiItemRec& item = items[size_t(i)];
          // The master keeps the code as two numbers, the file as 12 digits: 101 and 1 become
          // "00101" and "0000001", joined as "001010000001".
          if (crt_format("%05ld%07ld", long(item.cadCode1), long(item.cadCode2)) != code) continue;
          r.group = group;
          r.kind = kinds[size_t(k)];
          r.item = item;
          return true;
        }
      }
    }
    return false;
  }

 private:
  int trade_;
  std::multimap<std::string, int> table_;
  std::vector<ZaiGroupRec> groups_;
  int groupCount_ = 0;
};

}  // namespace

std::string ShuukeiFilePath(const char* cadFolder) {
  std::string folder = cadFolder ? cadFolder : "";
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder + "SETTEI\\shuukei.txt";
}

int WriteShuukeiFile(const char* cadFolder, int tradeCode, const std::vector<ShuukeiLine>& lines) {
  std::string text = std::to_string(tradeCode) + "\n";
  for (const ShuukeiLine& l : lines)
    text += FieldText(l.cadCode) + "," + FieldText(l.name) + "," + FieldText(l.spec) + "," + FieldText(l.unit) + "," +
            crt_format("%.17g", l.quantity) + "\n";
  plat::AtomicFile out(ShuukeiFilePath(cadFolder), /*text=*/true);
  // The order matters: Commit is reached only when the file opened and the whole text was written.
  return out.ok() && out.Write(text.data(), text.size()) && out.Commit() ? 1 : 0;
}

extern "C" int GetShuukeiShubetu(const char* cadFolder, int* trade, int* secondKind) {
  int t = 1, k = 0, known = 0;
  std::vector<std::string> lines;
  if (ReadLines(cadFolder, lines) && !lines.empty()) {
    // A first line that is no number reads as 0 and ends in the unknown branch, which keeps the
    // defaults.
    int code = std::atoi(lines[0].c_str());
    known = 1;
    if (code == 3) {
      t = 1;
    } else if (code >= 4 && code <= 6) {
      t = 2;
      k = code - 3;
    } else if (code == 7) {
      t = 3;
    } else {
      known = 0;
    }
  }
  if (trade) *trade = t;
  if (secondKind) *secondKind = k;
  return known;
}

extern "C" int RzfShuukei(RzfShuukeiRec* records, const char* cadFolder, int trade, int) {
  std::vector<std::string> lines;
  if (!records || !ReadLines(cadFolder, lines)) return -1;
  Matcher matcher(trade);
  int n = 0;
  for (size_t i = 1; i < lines.size() && n < kShuukeiMax; ++i) {
    std::vector<std::string> f = Split(lines[i]);
    // A skipped line uses up no record, because n moves on only once a record is filled; the
    // results stay contiguous.
    if (f.size() < 5 || f[0].empty()) continue;
    RzfShuukeiRec& r = records[n];
    // The caller's buffer may hold anything; clearing it gives an unmatched record master kind 0
    // and empty group and kind.
    std::memset(&r, 0, sizeof r);
    PutText(r.cadCode, sizeof r.cadCode, f[0]);
    PutText(r.name, sizeof r.name, f[1]);
    PutText(r.spec, sizeof r.spec, f[2]);
    PutText(r.unit, sizeof r.unit, f[3]);
    r.quantity = crt_strtod(f[4].c_str(), nullptr);
    if (matcher.Find(f[0], r)) {
      r.masterKind = UserMasterKind(trade);
      // The master's own texts name the row.
      PutText(r.name, sizeof r.name, r.item.name);
      PutText(r.spec, sizeof r.spec, r.item.spec);
      PutText(r.unit, sizeof r.unit, r.item.unit);
    } else {
      // Unmatched: the material carries the drawing's texts, so that a row made from it
      // is named as in the drawing.
      PutText(r.item.name, sizeof r.item.name, f[1]);
      PutText(r.item.spec, sizeof r.item.spec, f[2]);
      PutText(r.item.unit, sizeof r.item.unit, f[3]);
    }
    ++n;
  }
  // An unreadable file and one without usable lines give the same -1.
  return n == 0 ? -1 : n;
}
