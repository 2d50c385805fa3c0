/*
 * Searches the names files of the chosen construction materials for a key, one file at a time, and
 * moves a target view to each match. The groups must be loaded before positions are chosen, and
 * the key set before a search starts. A search and each later step share one loop, which reads the
 * open file to its end before opening the next. Matches are read from a copy in the work folder,
 * while the rows shown are looked up in the master itself.
 */
#include "zaifind.h"

#include <cstring>

#include "plat/cp932.h"
#include "plat/files.h"
#include "tirnel3/history.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"

void ZaiFinder::Setup(int trade, int kind) {
  m_trade = trade;
  m_kind = kind;
}

std::string ZaiFinder::MasterFolder() const { return GetMstDrv(m_trade, m_kind).c_str(); }

int ZaiFinder::LoadGroups() {
  m_groups.assign(kZaiGroupMax, ZaiGroupRec{});
  int n = GetZaiMst1(m_groups.data(), m_trade, m_kind);
  if (n < 0) n = 0;
  if (n > kZaiGroupMax) n = kZaiGroupMax;
  m_groups.resize(n);
  return n;
}

bool ZaiFinder::SetKey(const char* typed, int byName, int bySpec) {
  std::string key = typed ? typed : "";
  if (key.size() > kZaiFindKeyMax) {
    // Cut on a character boundary.
    size_t at = 0;
    while (at < key.size()) {
      const size_t step = IsDBCSLeadByte((unsigned char)key[at]) ? 2 : 1;
      if (at + step > kZaiFindKeyMax) break;
      at += step;
    }
    key.resize(at);
  }
  // An empty key leaves the previous key, its options and the history untouched.
  if (key.empty()) return false;
  // The history gets the key as typed, apart from the cut, before it is normalized and put in
  // upper case.
  UpdateHist(1, key.c_str());
  m_key = zaisearch::NormalizeKey(key.c_str());
  // Upper case on single-byte letters only: a trail byte is never touched.
  for (size_t i = 0; i < m_key.size(); ++i) {
    const unsigned char c = (unsigned char)m_key[i];
    if (IsDBCSLeadByte(c) && i + 1 < m_key.size()) {
      ++i;
      continue;
    }
    if (c >= 'a' && c <= 'z') m_key[i] = (char)(c - 'a' + 'A');
  }
  m_byName = byName;
  m_bySpec = bySpec;
  return true;
}

bool ZaiFinder::MatchesKey(const std::string& line) const {
  zaisearch::ItemFields f;
  if (!zaisearch::ParseItemLine(line, &f)) return false;
  return zaisearch::MatchKey(m_key, f.name, f.spec, m_byName, m_bySpec);
}

void ZaiFinder::Choose(const std::vector<int>& positions) {
  m_chosen.clear();
  for (int p : positions)
    if (p >= 0 && p < (int)m_groups.size() && m_chosen.size() < (size_t)kZaiGroupMax) m_chosen.push_back(p);
  m_cursor = 0;
}

ZaiFinder::Open ZaiFinder::OpenNextGroupFile(std::string* name) {
  if (m_cursor >= m_chosen.size()) return kNothingLeft;
  // The cursor moves on before anything can fail, so a group that cannot be read is passed over
  // and not tried again.
  const ZaiGroupRec& g = m_groups[m_chosen[m_cursor++]];
  *name = std::string(g.name, strnlen(g.name, sizeof g.name));
  const std::string source = MasterFolder() + zaisearch::ItemFileName(g.fileNo);
  const std::string copy = std::string(GetWorkDrv().c_str()) + "find.mst";
  // Closed first because every group is copied over the same find.mst. It also stays closed when
  // the copy fails, so Continue goes on to the next group.
  m_reader.Close();
  m_fileNo = g.fileNo;
  if (!plat::FileExists(source)) {
    // No names entered for this group yet: an empty find file.
    if (!plat::WriteWholeFile(copy, std::string())) return kUnreadable;
  } else if (!plat::CopyScratchFile(source, copy)) {
    return kUnreadable;
  }
  if (!m_reader.Open(copy)) return kUnreadable;
  // The positions belong to one file, so stepping back never crosses into the previous group.
  m_hits.clear();
  return kOpened;
}

bool ZaiFinder::FindNextHit(zaisearch::ItemFields* hit) {
  if (!m_reader.IsOpen()) return false;
  // The masters may have changed since the last step (the editor stays usable).
  m_index.Load(MasterFolder());
  long start = 0;
  if (!zaisearch::ScanNext(m_reader, m_index, m_key, m_byName, m_bySpec, hit, &start)) {
    m_reader.Close();
    return false;
  }
  if (m_hits.size() == (size_t)kZaiFindHitMax) m_hits.erase(m_hits.begin());
  m_hits.push_back(start);
  return true;
}

void ZaiFinder::ShowHit(ZaiFindTarget* target, const zaisearch::ItemFields& hit, bool onlyScroll) {
  const bool same = onlyScroll && hit.group == m_lastGroup && hit.kind == m_lastType;
  if (!same) {
    const int g = m_index.GroupLine(hit.group);
    target->FindSelectGroup(g < 0 ? 0 : g);
    const int t = m_index.KindPos(hit.group, hit.kind);
    target->FindSelectType(t < 0 ? 0 : t);
  }
  // The row among the lines of the group and type in the master's names file; past the
  // last of them when the material has gone meanwhile.
  const std::string file = MasterFolder() + zaisearch::ItemFileName(m_fileNo);
  int row = zaisearch::ItemPos(file, hit.group, hit.kind, hit.item);
  // With three lines of this group and type left (rows 0 to 2), the count gives row 3.
  if (row < 0) {
    row = 0;
    zaisearch::LineReader r;
    if (r.Open(file)) {
      std::string line;
      long at = 0;
      zaisearch::ItemFields f;
      while (r.Next(&line, &at))
        if (zaisearch::ParseItemLine(line, &f) && f.group == hit.group && f.kind == hit.kind) ++row;
    }
  }
  target->FindScrollTo(row);
  m_lastGroup = hit.group;
  m_lastType = hit.kind;
}

ZaiFinder::Outcome ZaiFinder::Continue(ZaiFindTarget* target, bool fromNext) {
  for (;;) {
    if (m_reader.IsOpen()) {
      zaisearch::ItemFields hit;
      if (FindNextHit(&hit)) {
        ShowHit(target, hit, fromNext);
        return kShown;
      }
    }
    std::string name;
    const Open o = OpenNextGroupFile(&name);
    // The reader is closed by now, so a further Next returns false.
    if (o == kNothingLeft) return kEnd;
    if (onProgress) onProgress(name);
    if (o == kUnreadable && onUnreadable) onUnreadable(name);
  }
}

ZaiFinder::Outcome ZaiFinder::Search(ZaiFindTarget* target) {
  // Closing the reader makes Continue start with the first chosen file instead of finishing the
  // one left open.
  m_reader.Close();
  m_cursor = 0;
  return Continue(target, false);
}

bool ZaiFinder::Next(ZaiFindTarget* target, Outcome* outcome) {
  if (!m_reader.IsOpen()) return false;
  *outcome = Continue(target, true);
  return true;
}

// Rewinds so that the following Next shows the earlier hit again. With hits at 100, 250 and 400,
// both 400 and 250 are removed and the reader goes to 250; the next scan finds that line and
// records it anew.
bool ZaiFinder::StepBack() {
  if (m_hits.size() < 2 || !m_reader.IsOpen()) return false;
  m_hits.pop_back();
  const long earlier = m_hits.back();
  m_hits.pop_back();
  return m_reader.Seek(earlier);
}
