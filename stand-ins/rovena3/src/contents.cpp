// Contents files: the count and the contents of a layout without key and table, in a
// text file the caller opened (free-frame work files, exported contents).
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "lytformat.h"
#include "rovena3/rovena3.h"

using namespace rovena3;

namespace {

// One line without its line end; false at the end of the file, on a line without end or
// when the bytes read so far pass the limit.
bool ReadLine(FILE* f, std::string& line, size_t& total) {
  line.clear();
  for (;;) {
    const int c = fgetc(f);
    if (c == EOF) return false;
    if (++total > kMaxFileBytes) return false;
    if (c == '\n') break;
    line += (char)c;
  }
  // A file opened in binary mode still reads: its CR goes with the line end.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

int ReadLayoutFileContents(FILE* file, int* count, LytContent* contents, int capacity) {
  if (!file) return 0;
  if (!count || !contents || capacity < 0) return -1;
  try {
    const int limit = capacity < LYT_MAX_CONTENTS ? capacity : LYT_MAX_CONTENTS;
    std::vector<LytContent> read;
    std::string line;
    size_t total = 0;
    if (!ReadLine(file, line, total) || line != kVersionLine) return -1;
    for (;;) {
      if (!ReadLine(file, line, total)) return -1;
      if (line == "E") break;
      if ((int)read.size() >= limit) return -1;
      read.emplace_back();
      if (!ParseContent(line, read.back())) return -1;
    }
    for (size_t i = 0; i < read.size(); ++i) contents[i] = std::move(read[i]);
    *count = (int)read.size();
    return 1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

int WriteLayoutFileContents(FILE* file, int count, const LytContent* contents) {
  if (!file || count < 0 || count > LYT_MAX_CONTENTS || (count > 0 && !contents)) return 0;
  try {
    // "\n" of a text-mode file is CR LF on disk.
    std::string text = std::string(kVersionLine) + "\n";
    for (int i = 0; i < count; ++i) text += ContentLine(contents[i]) + "\n";
    text += "E\n";
    if (fwrite(text.data(), 1, text.size(), file) != text.size()) return 0;
    return fflush(file) == 0 && !ferror(file) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
