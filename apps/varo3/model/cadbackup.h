// The CAD program's note of the drawing it was editing when it went down ("temp\
// backupfile.inf" of its folder): line 1 the drawing, line 2 the backup it left.
#pragma once
#include <string>

struct CadBackupNote {
  std::string drawing;  // line 1, without its line end
  std::string backup;   // line 2, without its line end; empty when there is none
};

// The note's lines from the file's bytes. A line is cut at its line end ("\n" or "\r\n");
// a line longer than a path can be, or holding a NUL byte, is refused (false): its tail
// never reads as the next line.
bool ParseCadBackupNote(const std::string& bytes, CadBackupNote* note);
// The note file read (at most what two lines can hold) and parsed; false when it cannot be
// opened or read, or is refused.
bool ReadCadBackupNote(const std::string& path, CadBackupNote* note);
// A backup's name as the CAD program gives it: a whole path "X:\...\name" with no "." or
// ".." folder, no empty part and none of the characters a name cannot hold.
bool IsCadBackupName(const std::string& path);
// The drawing's name without folder and extension, as line 1 is compared with it.
std::string CadDrawingStem(std::string path);
