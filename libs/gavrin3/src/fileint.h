// File access of the sheet library: whole records at fixed offsets of existing files,
// opened for reading and writing without being created, and the boxes that report
// failures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "plat/wintypes.h"

namespace gavrin {

enum class Io { Ok, NoOpen, Failed };

// stem + extension (".dt1" ...).
std::string StemFile(const char* stem, const char* ext);
// The stem without its last character: the readers' second try.
std::string ShorterStem(const char* stem);

void ShowOpenErr(HWND owner, const char* stem);   // "%s Open Err"
void ShowWriteErr(HWND owner, const char* stem);  // "%s Write Err"
void ShowBlockErr(HWND owner);                    // "BLOCK err"

// Clears buf and reads up to size bytes at offset; a file shorter than that leaves the
// rest zero.
Io ReadAt(const std::string& path, uint64_t offset, void* buf, size_t size);
// Writes size bytes at offset of the existing file, extending it when needed.
Io WriteAt(const std::string& path, uint64_t offset, const void* buf, size_t size);
// Replaces the record at the start of the existing file with a complete new file (what
// followed the record is kept), so that a failed write leaves the old file. A file that
// already starts with the record is left untouched.
Io ReplaceHead(const std::string& path, const void* buf, size_t size);
// Creates or truncates the file with exactly these bytes.
bool CreateWhole(const std::string& path, const void* buf, size_t size);

}  // namespace gavrin
