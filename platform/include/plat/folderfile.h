// Opening a file of a folder that only the caller fills, by its name as spelled.
#pragma once
#include <cstdio>
#include <string>

struct stat;

namespace plat {
// fopen of the file `sjisName` (no separators) in host folder `hostFolder`, the name taken
// as spelled without looking for another spelling of it on disk. For a folder that only
// the caller fills and that started empty, where the caller knows the names it made: a
// new file then costs no listing of the folder. Modes and failures as plat::fopen.
FILE* fopenInFolder(const std::string& hostFolder, const std::string& sjisName, const char* mode);

enum class CopyInto {
  Done,
  SourceMissing,   // no such source file
  SourceUnopened,  // the source exists and cannot be opened, or is a folder
  SourceFault,     // the source failed while it was read
  TargetFault,     // the copy could not be made or written
};
// Copies host file `fromHost` (content, mode, modification time) to the file `sjisName` of
// host folder `hostFolder`, taken as spelled as fopenInFolder does, and written there
// directly: for a folder only the caller fills and that is put in place whole once
// complete, so that a copy half made is never seen. What was written before under that
// name is replaced.
CopyInto CopyIntoFolder(const std::string& fromHost, const std::string& hostFolder, const std::string& sjisName);
class HeldFolder;
// The same from the file at suite path `from` below a held folder, opened from it without
// following a link or waiting on a FIFO: a link (named in *link) or an odd file at the name is
// SourceUnopened.
CopyInto CopyIntoFolder(HeldFolder& held, const std::string& from, const std::string& hostFolder,
                        const std::string& sjisName, std::string* link = nullptr);
// The same from a source the caller opened for reading (HeldFolder::OpenDescriptor), which it
// closes; st: what fstat saw of it. SourceFault or TargetFault, or Done.
CopyInto CopyOpenedIntoFolder(int in, const struct ::stat& st, const std::string& hostFolder,
                              const std::string& sjisName);
}  // namespace plat
