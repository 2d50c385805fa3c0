// Pieces of drawing paths shared by the library's files.
#pragma once
#include <string>

namespace ostrel3 {
// The extension of the path's file name from its last dot, dot included; "" when the
// name has none. Backslashes inside double-byte characters are not separators.
std::string PathExtension(const char* path);
// Whether the extension selects the RZU form: ".otcf" or ".OTCF" exactly.
bool IsRzuExtension(const std::string& ext);
// The file name of the path without folder and extension.
std::string PathStem(const char* path);
}  // namespace ostrel3
