/*
 * Collects found lines in three files, then deals the items out by file number. Begin comes first,
 * Write once per found line, Finish last. m_groupsWritten keeps group lines from repeating and
 * later tells Finish where each item goes; m_failed carries a file error from any step through to
 * Finish's result.
 */
#include <set>

#include "plat/files.h"
#include "zaisearch/zaisearch.h"

namespace zaisearch {
namespace {
const char* const kFiles[3] = {"zairyou1.mst", "zairyou2.mst", "zairyou3.mst"};

bool PutLine(FILE* fp, const std::string& line) {
  return fp && std::fwrite(line.data(), 1, line.size(), fp) == line.size() &&
         std::fwrite("\r\n", 1, 2, fp) == 2;
}
}  // namespace

// Closes whatever is still open but does not split the items.
BatchWriter::~BatchWriter() { CloseAll(); }

void BatchWriter::CloseAll() {
  for (FILE*& fp : m_fp) {
    if (fp) std::fclose(fp);
    fp = nullptr;
  }
}

bool BatchWriter::Begin(const std::string& workFolder) {
  CloseAll();
  m_folder = workFolder;
  m_groupsWritten.clear();
  m_kindsWritten.clear();
  m_failed = false;
  for (int i = 0; i < 3; ++i) {
    // Binary mode keeps the CR LF exactly as PutLine writes it.
    m_fp[i] = plat::fopen((m_folder + kFiles[i]).c_str(), "wb");
    if (!m_fp[i]) m_failed = true;
  }
  return !m_failed;
}

bool BatchWriter::Write(const MasterIndex& index, const std::string& itemLine, int group, int kind) {
  if (!m_groupsWritten.count(group)) {
    const std::string* g = index.GroupLineText(group);
    // A group the index lacks refuses the line without setting m_failed, so Finish can still
    // succeed.
    if (!g) return false;
    if (!PutLine(m_fp[0], *g)) m_failed = true;
    m_groupsWritten[group] = index.FileNo(group);
  }
  if (!m_kindsWritten.count({group, kind})) {
    const std::string* k = index.KindLineText(group, kind);
    if (!k) return false;
    if (!PutLine(m_fp[1], *k)) m_failed = true;
    m_kindsWritten[{group, kind}] = 1;
  }
  if (!PutLine(m_fp[2], itemLine)) m_failed = true;
  return !m_failed;
}

bool BatchWriter::Finish() {
  // Closing flushes the buffered lines, which must be on file before the third one is read back; a
  // failed flush shows up only here.
  for (FILE*& fp : m_fp) {
    if (fp && std::fclose(fp) != 0) m_failed = true;
    fp = nullptr;
  }
  // Each group's items into the item file of its file number; a file number met again
  // (lines of one group apart) adds to what was written.
  LineReader r;
  if (!r.Open(m_folder + kFiles[2])) return false;
  std::set<int> started;
  FILE* out = nullptr;
  int current = -1;
  std::string line;
  long at = 0;
  ItemFields f;
  while (r.Next(&line, &at)) {
    if (!ParseItemLine(line, &f)) continue;
    auto it = m_groupsWritten.find(f.group);
    // Negative file numbers are skipped, so -1 in current can stand for no file yet.
    if (it == m_groupsWritten.end() || it->second < 0) continue;
    if (it->second != current) {
      if (out && std::fclose(out) != 0) m_failed = true;
      current = it->second;
      // For file numbers 3, 5, 3 the modes are wb, wb, ab: the first opening clears an earlier
      // search's items, the return to 3 keeps this one's.
      const bool first = started.insert(current).second;
      out = plat::fopen((m_folder + ItemFileName(current)).c_str(), first ? "wb" : "ab");
      if (!out) m_failed = true;
    }
    // When an item file cannot be opened its lines are passed over and the split goes on, with
    // false as the result.
    if (out && !PutLine(out, line)) m_failed = true;
  }
  if (out && std::fclose(out) != 0) m_failed = true;
  return !m_failed;
}

}  // namespace zaisearch
