// The resolution of settings-file names with placeholders (inside the library, for tests).
#pragma once
#include <string>

#include "plat/files.h"

namespace halvo {
std::string CombinePath(const std::string& dir, std::string file);
std::string ProgramFolder();
std::string PerUserFolder();
double VariantDays(const FILETIME& utc);
void CopyWhenNeeded(const std::string& shipped, const std::string& perUser);
std::string ResolveSettingsFile(const char* name);
}  // namespace halvo
