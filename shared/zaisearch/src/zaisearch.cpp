/*
 * Searches fixed-column item lines for a typed key and reports each match with its byte offset in
 * the file. MasterIndex::Load reads the group and kind masters into maps, and LineReader hands out
 * lines with their offsets. ScanNext joins the two: it parses a line, matches its name or spec,
 * and keeps it when the index knows its group and kind. The key has to pass through NormalizeKey
 * first, because matching folds the item text but takes the key as given. The reader keeps its
 * position between calls, so repeated ScanNext calls walk on through the file.
 */
#include "zaisearch/zaisearch.h"

#include <cstdlib>
#include <cstring>

#include "plat/cp932.h"
#include "plat/files.h"
#include "tirnel3/format.h"

namespace zaisearch {
namespace {

// Strips ASCII blanks only; a full-width space stays. Going by bytes cannot split a character, as
// 0x20 is not a CP932 trail byte.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.substr(a, b - a);
}

// Columns count bytes. Text after a NUL in the field is dropped before trimming, and a short line
// gives what it has, or nothing.
std::string Col(const std::string& line, size_t at, size_t width) {
  if (at >= line.size()) return std::string();
  std::string s = line.substr(at, width);
  s.resize(strnlen(s.c_str(), s.size()));
  return Trim(s);
}

// A code field: digits only (blanks around them allowed); -1 otherwise.
int Code(const std::string& line, size_t at, size_t width) {
  std::string s = Col(line, at, width);
  if (s.empty()) return -1;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// BaiToHan rewrites its buffer in place, so it gets a terminated copy.
std::string Normalized(const std::string& text) {
  std::string buf = text;
  buf.push_back(0);
  BaiToHan(buf.data());
  return std::string(buf.c_str());
}

}  // namespace

// False when one of the codes is blank or not a number; name and spec are then empty, as *out is
// reset first.
bool ParseItemLine(const std::string& line, ItemFields* out) {
  *out = ItemFields();
  out->group = Code(line, 15, 4);
  out->kind = Code(line, 19, 4);
  out->item = Code(line, 23, 4);
  if (out->group < 0 || out->kind < 0 || out->item < 0) return false;
  out->name = Col(line, 27, 60);
  out->spec = Col(line, 102, 60);
  return true;
}

std::string NormalizeKey(const char* typed) { return Normalized(typed ? typed : ""); }

bool ContainsAtBoundary(const std::string& text, const std::string& key) {
  if (key.empty()) return false;
  size_t i = 0;
  while (i + key.size() <= text.size()) {
    if (text.compare(i, key.size(), key) == 0) return true;
    // Steps a character at a time: a match never starts on a trail byte.
    i += (IsDBCSLeadByte((unsigned char)text[i]) && i + 1 < text.size()) ? 2 : 1;
  }
  return false;
}

// The flags count only when exactly 1; with neither set nothing matches.
bool MatchKey(const std::string& key, const std::string& name, const std::string& spec,
              int byName, int bySpec) {
  if (byName == 1 && ContainsAtBoundary(Normalized(name), key)) return true;
  if (bySpec == 1 && ContainsAtBoundary(Normalized(spec), key)) return true;
  return false;
}

// ---- masters ---------------------------------------------------------------------------

bool MasterIndex::Load(const std::string& folder) {
  m_groups.clear();
  m_kinds.clear();
  LineReader r;
  std::string line;
  long at = 0;
  bool any = false;
  if (r.Open(folder + "zairyou1.mst")) {
    any = true;
    // n also rises for skipped lines, so Group::line is the zero-based line in the file, not a
    // rank among the valid groups.
    for (int n = 0; r.Next(&line, &at); ++n) {
      int code = Code(line, 0, 4);
      if (code < 0 || m_groups.count(code)) continue;
      Group g;
      g.line = n;
      g.fileNo = Code(line, 64, 3);
      g.name = Col(line, 4, 60);
      g.text = line;
      m_groups[code] = g;
    }
    r.Close();
  }
  if (r.Open(folder + "zairyou2.mst")) {
    any = true;
    std::map<int, int> counts;
    while (r.Next(&line, &at)) {
      int g = Code(line, 0, 4), k = Code(line, 4, 4);
      if (g < 0 || k < 0) continue;
      // The place is taken before the duplicate check: a repeated kind keeps its first entry but
      // still moves later kinds of the group down by one.
      int pos = counts[g]++;
      if (m_kinds.count({g, k})) continue;
      m_kinds[{g, k}] = Kind{pos, line};
    }
  }
  return any;
}

int MasterIndex::GroupLine(int group) const {
  auto it = m_groups.find(group);
  return it == m_groups.end() ? -1 : it->second.line;
}
int MasterIndex::KindPos(int group, int kind) const {
  auto it = m_kinds.find({group, kind});
  return it == m_kinds.end() ? -1 : it->second.pos;
}
int MasterIndex::FileNo(int group) const {
  auto it = m_groups.find(group);
  return it == m_groups.end() ? -1 : it->second.fileNo;
}
std::string MasterIndex::GroupName(int group) const {
  auto it = m_groups.find(group);
  return it == m_groups.end() ? std::string() : it->second.name;
}
// The pointer leads into the index itself and is invalid after the next Load, which clears the
// maps.
const std::string* MasterIndex::GroupLineText(int group) const {
  auto it = m_groups.find(group);
  return it == m_groups.end() ? nullptr : &it->second.text;
}
const std::string* MasterIndex::KindLineText(int group, int kind) const {
  auto it = m_kinds.find({group, kind});
  return it == m_kinds.end() ? nullptr : &it->second.text;
}

// ---- lines -----------------------------------------------------------------------------

bool LineReader::Open(const std::string& path) {
  Close();
  m_fp = plat::fopen(path.c_str(), "rb");
  m_at = m_len = 0;
  m_pos = 0;
  return m_fp != nullptr;
}

void LineReader::Close() {
  if (m_fp) std::fclose(m_fp);
  m_fp = nullptr;
  m_at = m_len = 0;
}

bool LineReader::Fill() {
  if (m_buf.empty()) m_buf.resize(1 << 16);
  m_at = 0;
  m_len = std::fread(m_buf.data(), 1, m_buf.size(), m_fp);
  return m_len > 0;
}

// A line may span several buffer fills, so pieces are appended until a line feed or the end of the
// file. *start is the offset of the line's first byte.
bool LineReader::Next(std::string* line, long* start) {
  line->clear();
  if (!m_fp) return false;
  *start = m_pos;
  bool any = false;
  for (;;) {
    if (m_at >= m_len && !Fill()) break;
    any = true;
    const char* from = m_buf.data() + m_at;
    const size_t left = m_len - m_at;
    const void* nl = std::memchr(from, '\n', left);
    const size_t take = nl ? (size_t)((const char*)nl - from) : left;
    line->append(from, take);
    const size_t used = nl ? take + 1 : take;
    m_at += used;
    // Counts the line feed, and a CR still in the text, so offsets stay true to the file although
    // the caller sees neither.
    m_pos += (long)used;
    if (nl) break;
  }
  // Tells an empty line, which is returned, from the end of the file.
  if (!any) return false;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

bool LineReader::Seek(long offset) {
  if (!m_fp || offset < 0 || std::fseek(m_fp, offset, SEEK_SET) != 0) return false;
  // Drops the buffered bytes; otherwise Next would go on from the old place.
  m_at = m_len = 0;
  m_pos = offset;
  return true;
}

// *hit, *start and *lineOut are written only on a match.
bool ScanNext(LineReader& reader, const MasterIndex& index, const std::string& key, int byName,
              int bySpec, ItemFields* hit, long* start, std::string* lineOut) {
  std::string line;
  long at = 0;
  ItemFields f;
  while (reader.Next(&line, &at)) {
    if (!ParseItemLine(line, &f)) continue;
    if (!MatchKey(key, f.name, f.spec, byName, bySpec)) continue;
    if (!index.HasGroup(f.group) || !index.HasKind(f.group, f.kind)) continue;
    *hit = f;
    *start = at;
    if (lineOut) *lineOut = line;
    return true;
  }
  return false;
}

// Zero-based place among the lines of the same group and kind; -1 when the file does not open or
// the item is not there.
int ItemPos(const std::string& itemFile, int group, int kind, int item) {
  LineReader r;
  if (!r.Open(itemFile)) return -1;
  std::string line;
  long at = 0;
  ItemFields f;
  int pos = 0;
  while (r.Next(&line, &at)) {
    if (!ParseItemLine(line, &f) || f.group != group || f.kind != kind) continue;
    if (f.item == item) return pos;
    ++pos;
  }
  return -1;
}

// Takes the group's file number, not its code: 12 gives zai012-3.mst.
std::string ItemFileName(int fileNo) {
  char name[32];
  std::snprintf(name, sizeof name, "zai%03d-3.mst", fileNo);
  return name;
}

}  // namespace zaisearch
