// The input history files of the sheet editor's text columns (varo4_edithist1..3.ini):
// one entry a line, newest first.
#pragma once
#include <string>

// Reads at most max entries of the history file at path into out[0..max-1] (cleared first)
// and returns how many were read; 0 when the file cannot be opened. A line loses its line
// feed; a line of 1024 bytes or more gives one entry for every 1023 of them, and an entry
// ends at a NUL byte.
int ReadEditHistory(const std::string& path, std::string* out, int max);
