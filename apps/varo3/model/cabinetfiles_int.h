// Helpers of the cabinet's file operations: reports of refused reads and failed writes.
#pragma once
#include <string>

// True when path names an existing plain file.
bool IsFile(const std::string& path);
// A reader's result: a refused file is reported with the reader's reason.
int ReportRead(int result, const std::string& why);
// A whole-file write: 1 passes, anything else is reported and gives 0.
int ReportWhole(int result, const std::string& path);
// A single-record write: 1 passes; 0 (cannot open) and -1 are reported and give 0.
int ReportSingle(int result, const std::string& path);
