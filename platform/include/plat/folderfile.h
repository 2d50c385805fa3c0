// Opening a file of a folder that only the caller fills, by its name as spelled.
#pragma once
#include <cstdio>
#include <string>

namespace plat {
// fopen of the file `sjisName` (no separators) in host folder `hostFolder`, the name taken
// as spelled without looking for another spelling of it on disk. For a folder that only
// the caller fills and that started empty, where the caller knows the names it made: a
// new file then costs no listing of the folder. Modes and failures as plat::fopen.
FILE* fopenInFolder(const std::string& hostFolder, const std::string& sjisName, const char* mode);
}  // namespace plat
