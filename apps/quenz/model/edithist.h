// The input history of the master editors' cell editor: per field family (history id) two
// lists of at most 50 texts, newest first, kept in "quenz_edithist%d.ini" (list 0) and
// "quenz_edithist%d_1.ini" (list 1) of the current folder, one entry a line.
#pragma once
#include <string>
#include <vector>

constexpr int kEditHistMax = 50;
// A line longer than this is cut when read: nothing the editors type comes near it.
constexpr size_t kEditHistLineMax = 1024;

// The file name of a history id's list (N = id + 1): "quenz_edithistN.ini" or "..._1.ini".
std::string EditHistFileName(int historyId, int list);

struct EditHistList {
  std::vector<std::string> items;   // newest first
  // Records text: nothing when it is already in the list (byte comparison, the entry
  // keeps its place); otherwise it becomes entry 0 and the 50th entry goes. True when added.
  bool Record(const std::string& text);
};

// The entries of a history file's text: lines without their line ends, at most 50.
std::vector<std::string> ParseEditHist(const std::string& text);
// Reads a history file; empty when it cannot be read.
std::vector<std::string> ReadEditHistFile(const std::string& path);
// Writes the entries, one and "\n" a line, through a temporary file; false when the file
// could not be written (it then stays as it was).
bool WriteEditHistFile(const std::string& path, const std::vector<std::string>& items);
