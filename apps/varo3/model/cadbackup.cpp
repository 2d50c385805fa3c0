// The CAD program's note of the drawing it left a backup of.
#include "cadbackup.h"

#include <cstdio>

#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/wintypes.h"

namespace {
constexpr size_t kLineMax = 399;  // bytes of a line without its line end
}

// Lines that are absent come out as empty strings, so empty input succeeds with both fields empty.
// On false the note is left untouched.
bool ParseCadBackupNote(const std::string& bytes, CadBackupNote* note) {
  std::string lines[2];
  size_t at = 0;
  for (int i = 0; i < 2 && at < bytes.size(); ++i) {
    size_t end = bytes.find('\n', at);
    const bool last = end == std::string::npos;
    if (last) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The limit applies after the line feed and one carriage return are gone, so 399 bytes plus CR
    // LF still passes.
    if (line.size() > kLineMax || line.find('\0') != std::string::npos) return false;
    lines[i] = line;
    at = last ? bytes.size() : end + 1;
  }
  note->drawing = lines[0];
  note->backup = lines[1];
  return true;
}

bool ReadCadBackupNote(const std::string& path, CadBackupNote* note) {
  FILE* f = plat::fopen(path.c_str(), "rb");
  if (!f) return false;
  // Two lines of the longest with their line ends, and one byte to tell a longer one.
  char buf[2 * (kLineMax + 2) + 1];
  const size_t n = std::fread(buf, 1, sizeof buf, f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return false;
  std::string bytes(buf, n);
  // What lies past the second line is not the note's.
  const size_t first = bytes.find('\n');
  if (first != std::string::npos) {
    const size_t second = bytes.find('\n', first + 1);
    if (second != std::string::npos) bytes.resize(second + 1);
  }
  return ParseCadBackupNote(bytes, note);
}

// Accepts only a full path from a drive root, such as C:\a\b.bak, shorter than MAX_PATH.
bool IsCadBackupName(const std::string& path) {
  if (path.size() < 4 || path.size() >= MAX_PATH) return false;
  const char d = path[0];
  if (!((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z')) || path[1] != ':' || path[2] != '\\') return false;
  std::string part;
  for (size_t i = 3; i <= path.size(); ++i) {
    // A backslash is supplied past the end so that the last part is checked like the others:
    // "C:\a\" fails on an empty part and "C:\a\.." on its dots.
    const unsigned char c = i < path.size() ? (unsigned char)path[i] : '\\';
    // A double-byte character is taken whole, because its second byte can equal a backslash or a
    // bar and would otherwise split or reject a valid name.
    if (i < path.size() && IsDBCSLeadByte(c) && i + 1 < path.size()) {
      part += path.substr(i, 2);
      ++i;
      continue;
    }
    if (c == '\\') {
      if (part.empty() || part == "." || part == "..") return false;
      part.clear();
      continue;
    }
    if (c < 0x20 || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
      return false;
    part += (char)c;
  }
  return true;
}

std::string CadDrawingStem(std::string path) {
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  const size_t slash = path.find_last_of('\\');
  if (slash != std::string::npos) path.erase(0, slash + 1);
  // The folder is cut off before this search, so a dot in a folder name cannot shorten the result.
  // Only the last extension goes: "a.b.dat" gives "a.b".
  const size_t dot = path.find_last_of('.');
  if (dot != std::string::npos) path.resize(dot);
  return path;
}
