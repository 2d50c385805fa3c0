/*
 * Turns the text of info.txt into an UpdateInfo and judges its archive lines. ReadInfoTxt resets
 * the object, loads the file, cuts it at Ctrl-Z and hands it to ParseInfoTxt, which fills the
 * fixed lines by position and gives the later ones to ParseArchiveLine. Parsing keeps malformed
 * archive lines with their line number, so ArchiveLineIsSafe has to be asked before a name becomes
 * part of a path.
 */
#include "updateinfo.h"

#include <cstdlib>

#include "plat/cp932.h"
#include "plat/files.h"

namespace {


// Blank lines stay in the result because the fixed lines are found by position; a line end closing
// the text adds no extra line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

UpdateArchive ParseArchiveLine(const std::string& line, int number) {
  UpdateArchive a;
  a.line = number;
  std::vector<std::string> fields;
  size_t at = 0;
  // Text after a fourth comma is dropped. "1,1,MAIN," has four fields, the last one empty;
  // "1,1,MAIN" has three and stays incomplete.
  while (fields.size() < 4) {
    const size_t comma = line.find(',', at);
    if (comma == std::string::npos) {
      fields.push_back(line.substr(at));
      break;
    }
    fields.push_back(line.substr(at, comma - at));
    at = comma + 1;
  }
  // The first three fields hold something; the subfolder may be empty.
  a.complete = fields.size() == 4 && !fields[0].empty() && !fields[1].empty() && !fields[2].empty();
  if (!fields.empty()) a.disk = std::atoi(fields[0].c_str());
  if (fields.size() > 1) a.kind = std::atoi(fields[1].c_str());
  if (fields.size() > 2) a.name = plat::SjisUpperAscii(fields[2]);
  if (fields.size() > 3) a.folder = fields[3];
  return a;
}

bool HasUnsafePart(const std::string& path) {
  if (path.empty()) return false;
  if (path[0] == '\\' || path[0] == '/') return true;
  if (path.size() > 1 && path[1] == ':') return true;
  if (path.find('"') != std::string::npos) return true;
  std::string part;
  // Runs one step past the end, where c = 0 closes the last part: "A\.." is caught, while "A..B"
  // passes.
  for (size_t i = 0; i <= path.size(); ++i) {
    const unsigned char c = i < path.size() ? (unsigned char)path[i] : 0;
    if (i < path.size() && IsDBCSLeadByte(c) && i + 1 < path.size()) {
      part += path[i];
      part += path[++i];
      continue;
    }
    if (c == '\\' || c == '/' || c == 0) {
      if (part == "..") return true;
      part.clear();
    } else {
      part += (char)c;
    }
  }
  return false;
}

}  // namespace

int UpdateInfo::MasterAdjust() const { return std::atoi(Line(18).c_str()); }

std::string TabToCrLf(const std::string& text) {
  std::string out = text;
  int count = 0;
  for (size_t i = 0; i < out.size() && count < 100; ++i) {
    if (out[i] != '\t') continue;
    out[i] = '\r';
    // The character after the TAB is overwritten, not moved: A, TAB, TAB, B becomes A, CR, LF, B.
    // Only a TAB at the very end lengthens the text.
    if (i + 1 < out.size())
      out[i + 1] = '\n';
    else
      out += '\n';
    ++i;
    ++count;
  }
  return out;
}

// Archive lines and their count are added to what info already holds, so it must start out fresh;
// a short text leaves the remaining fixed lines untouched.
void ParseInfoTxt(const std::string& text, UpdateInfo& info) {
  const std::vector<std::string> lines = SplitLines(text);
  for (int n = 0; n < UpdateInfo::kFixedLines && n < (int)lines.size(); ++n) info.fixed[n] = lines[n];
  for (size_t n = UpdateInfo::kFixedLines; n < lines.size(); ++n) {
    // A blank line names nothing to install (editors leave them at the end).
    if (lines[n].find_first_not_of(" \t") == std::string::npos) continue;
    // Counted before the limit applies, so RunUpdate can see that the list is too long and refuse
    // it whole.
    ++info.archiveLinesRead;
    if ((int)info.archives.size() < UpdateInfo::kMaxArchives)
      info.archives.push_back(ParseArchiveLine(lines[n], (int)n + 1));
  }
  info.Line(26) = TabToCrLf(info.Line(26));
  info.Line(27) = TabToCrLf(info.Line(27));
}

bool ReadInfoTxt(const std::string& sourceFolder, UpdateInfo& info) {
  info = UpdateInfo();
  std::string text;
  // A description is a few kilobytes; anything past 1 MB is not one.
  const int64_t size = plat::FileSize(sourceFolder + "info.txt");
  if (size < 0 || size > (1 << 20) || !plat::ReadWholeFile(sourceFolder + "info.txt", text)) return false;
  // Ctrl-Z ends a text file as the runtime reads it.
  if (const size_t eof = text.find('\x1A'); eof != std::string::npos) text.resize(eof);
  ParseInfoTxt(text, info);
  info.opened = true;
  return true;
}

bool ArchiveLineIsSafe(const UpdateArchive& a) {
  if (!a.complete || a.name.empty()) return false;
  if (HasUnsafePart(a.name) || HasUnsafePart(a.folder)) return false;
  // RunUpdate joins folder and file name directly: "SUB" and "A.TXT" would become "SUBA.TXT".
  if (!a.folder.empty() && a.folder.back() != '\\') return false;
  return true;
}
