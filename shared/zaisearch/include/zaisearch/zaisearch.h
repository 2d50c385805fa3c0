// The scanning core of the material search: item-master lines read one by one with their
// start offsets, the key test, the check that a line's group and kind are in the masters,
// and the result files of a search over many groups.
#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zaisearch {

// The fields of one item-master line the search uses (name and 規格 without
// their surrounding blanks). False for a line too short to hold the codes.
struct ItemFields {
  int group = 0, kind = 0, item = 0;
  std::string name, spec;
};
bool ParseItemLine(const std::string& line, ItemFields* out);

// The typed key as it is compared: half-width, upper case.
std::string NormalizeKey(const char* typed);
// True when key occurs in text starting on a character boundary (never on a trail byte).
bool ContainsAtBoundary(const std::string& text, const std::string& key);
// The key (normalized) in the normalized name (byName) or 規格 (bySpec).
bool MatchKey(const std::string& key, const std::string& name, const std::string& spec,
              int byName, int bySpec);

// The groups (zairyou1.mst) and kinds (zairyou2.mst) of a master folder.
class MasterIndex {
 public:
  // folder ends with a backslash; a missing file leaves its part empty. False when
  // neither file could be read.
  bool Load(const std::string& folder);
  bool HasGroup(int group) const { return m_groups.count(group) != 0; }
  bool HasKind(int group, int kind) const { return m_kinds.count({group, kind}) != 0; }
  int GroupLine(int group) const;              // line number in zairyou1.mst, -1 absent
  int KindPos(int group, int kind) const;      // place among the group's kinds, -1 absent
  int FileNo(int group) const;                 // the group's item-file number, -1 absent
  std::string GroupName(int group) const;
  const std::string* GroupLineText(int group) const;
  const std::string* KindLineText(int group, int kind) const;

 private:
  struct Group { int line = 0, fileNo = 0; std::string text, name; };
  struct Kind { int pos = 0; std::string text; };
  std::map<int, Group> m_groups;
  std::map<std::pair<int, int>, Kind> m_kinds;
};

// A text file read line by line (CR LF or LF), each line with its start offset.
class LineReader {
 public:
  ~LineReader() { Close(); }
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return m_fp != nullptr; }
  // The next line without its line end; false at the end of the file.
  bool Next(std::string* line, long* start);
  bool Seek(long offset);

 private:
  bool Fill();
  FILE* m_fp = nullptr;
  std::vector<char> m_buf;   // read ahead
  size_t m_at = 0, m_len = 0;
  long m_pos = 0;            // file offset of m_buf[m_at]
};

// From the reader's position, the next line whose key matches and whose group and kind
// are in the masters, with its start offset (and its text when line is given). False at
// the end of the file.
bool ScanNext(LineReader& reader, const MasterIndex& index, const std::string& key, int byName,
              int bySpec, ItemFields* hit, long* start, std::string* line = nullptr);

// The place of item among the lines of group and kind in an item file; -1 absent.
int ItemPos(const std::string& itemFile, int group, int kind, int item);

// "zai%03d-3.mst" of a file number.
std::string ItemFileName(int fileNo);

// The result masters of a search over many groups in a work folder: the groups, kinds
// and items found, in zairyou1.mst, zairyou2.mst, zairyou3.mst and one item file per
// group named by the group's file number.
class BatchWriter {
 public:
  ~BatchWriter();
  bool Begin(const std::string& workFolder);   // creates (truncates) the three files
  // One found item line: its group's and kind's lines the first time they are seen.
  bool Write(const MasterIndex& index, const std::string& itemLine, int group, int kind);
  // Closes the files and splits zairyou3.mst into the item files. False when a file step
  // failed.
  bool Finish();
  int GroupCount() const { return (int)m_groupsWritten.size(); }

 private:
  void CloseAll();
  std::string m_folder;
  FILE* m_fp[3] = {nullptr, nullptr, nullptr};
  std::map<int, int> m_groupsWritten;       // group code -> file number
  std::map<std::pair<int, int>, int> m_kindsWritten;
  bool m_failed = false;
};

}  // namespace zaisearch
