// The update description info.txt that lies beside the updater: the fixed lines (product
// names, destination, flags, pictures, notes, title keywords) and the archive lines.
#pragma once
#include <string>
#include <vector>

// One archive line "disk,kind,name,subfolder".
struct UpdateArchive {
  int disk = 0;            // 1: the first disk
  int kind = 0;            // 1: an LZH archive to extract (named without ".lzh"); else a plain file
  std::string name;        // relative to the source folder, upper-cased
  std::string folder;      // relative to the destination, "" or ending with '\'
  int line = 0;            // its line number in info.txt
  bool complete = false;   // it had four fields
};

struct UpdateInfo {
  enum { kFixedLines = 42, kMaxArchives = 100 };
  std::string fixed[kFixedLines];       // lines 1 .. 42
  std::vector<UpdateArchive> archives;  // the first kMaxArchives archive lines (blank lines skipped)
  int archiveLinesRead = 0;             // every archive line of the file, also those past the limit
  bool opened = false;                  // info.txt was there

  const std::string& Line(int n) const { return fixed[n - 1]; }
  std::string& Line(int n) { return fixed[n - 1]; }
  int MasterAdjust() const;  // line 18 as an integer
};

// Every TAB and the character after it become CR and LF, at most 100 times.
std::string TabToCrLf(const std::string& text);

// The text of info.txt (line ends CR LF or LF) into info; the TAB conversion of lines 26
// and 27 included.
void ParseInfoTxt(const std::string& text, UpdateInfo& info);
// info.txt of the source folder (suite path ending with '\' or "A:"); all lines empty when
// it cannot be opened (false).
bool ReadInfoTxt(const std::string& sourceFolder, UpdateInfo& info);

// A name of an archive line that must not become a path: absolute, with a drive, a ".."
// part or a double quote; a subfolder that is not "" and does not end with '\'.
bool ArchiveLineIsSafe(const UpdateArchive& a);

