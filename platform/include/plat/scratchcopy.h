// A scratch copy that says which side a failure lay on.
#pragma once
#include <string>

namespace plat {

enum class CopyFault { None, Source, Target };
// As CopyScratchFile. Source when the source could not be found, opened or read to its
// end; Target for every other failure. GetLastError is set either way.
CopyFault CopyScratchFileTellingFault(const std::string& from, const std::string& to);

}  // namespace plat
