#include "rzfpath.h"

#include <cstring>

#include "plat/cp932.h"

namespace ostrel3 {
namespace {
// Start of the file name: after the last backslash, slash or drive colon.
size_t NameStart(const std::string& p) {
  size_t start = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<unsigned char>(p[i])) && i + 1 < p.size()) {
      ++i;
      continue;
    }
    if (p[i] == '\\' || p[i] == '/' || p[i] == ':') start = i + 1;
  }
  return start;
}
}  // namespace

std::string PathExtension(const char* path) {
  if (!path) return "";
  const std::string p = path;
  const std::string name = p.substr(NameStart(p));
  size_t dot = name.rfind('.');  // a dot is never the trail byte of a double-byte character
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool IsRzuExtension(const std::string& ext) { return ext == ".otcf" || ext == ".OTCF"; }

std::string PathStem(const char* path) {
  if (!path) return "";
  const std::string p = path;
  std::string name = p.substr(NameStart(p));
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}
}  // namespace ostrel3
