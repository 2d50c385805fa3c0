/*
 * Adds new texts to the front of a bounded list and carries the list to and from a file of one
 * entry a line, with the number of entries and the length of a line limited while reading.
 */
#include "edithist.h"

#include <algorithm>
#include <cstdio>

#include "plat/crt.h"
#include "plat/files.h"

std::string EditHistFileName(int historyId, int list) {
  return crt_format(list == 1 ? "quenz_edithist%d_1.ini" : "quenz_edithist%d.ini", historyId + 1);
}

bool EditHistList::Record(const std::string& text) {
  if (std::find(items.begin(), items.end(), text) != items.end()) return false;
  items.insert(items.begin(), text);
  if (items.size() > (size_t)kEditHistMax) items.resize(kEditHistMax);
  return true;
}

std::vector<std::string> ParseEditHist(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size() && out.size() < (size_t)kEditHistMax) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, std::min(end - at, kEditHistLineMax));
    // A line end that closes the text opens no further entry, but an empty line between two others
    // stays as an empty entry.
    at = end + 1;
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> ReadEditHistFile(const std::string& path) {
  // Text mode: CR LF reads as "\n". Only the first 50 lines are taken, so only as much
  // of the file is read as they need.
  FILE* f = plat::fopen(path.c_str(), "r");
  if (!f) return {};
  std::string text, line;
  int lines = 0;
  // Once a line is at its limit, the rest of it is read and dropped, so that its tail does not
  // turn into an entry of its own.
  bool cut = false;
  int c;
  while (lines < kEditHistMax && (c = std::fgetc(f)) != EOF) {
    if (c == '\n') {
      text += line;
      text += '\n';
      line.clear();
      cut = false;
      ++lines;
    } else if (!cut) {
      line += (char)c;
      if (line.size() >= kEditHistLineMax) cut = true;
    }
  }
  std::fclose(f);
  // A last line without a line end still counts, unless the list is already full.
  if (lines < kEditHistMax && !line.empty()) text += line;
  return ParseEditHist(text);
}

bool WriteEditHistFile(const std::string& path, const std::vector<std::string>& items) {
  plat::AtomicFile f(path, true);
  if (!f.ok()) return false;
  for (const std::string& s : items) {
    if (!f.Write(s.data(), s.size()) || !f.Puts("\n")) return false;
  }
  return f.Commit();
}
