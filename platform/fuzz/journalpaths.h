// The paths of a staged replace's journal in the fuzz targets' inputs: placeholders there
// ("@S" and the like) become the real folders of the private installation.
#pragma once
#include <string>

namespace uldra::fuzz {

// Replaces from by to inside every "<length>:<bytes>" path of the journal text, with the
// length written anew; other bytes are kept.
inline std::string RecodeJournalPaths(const std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t d = at, len = 0;
    while (d < text.size() && d - at < 7 && text[d] >= '0' && text[d] <= '9') len = len * 10 + size_t(text[d++] - '0');
    if (d == at || d >= text.size() || text[d] != ':' || len > text.size() - d - 1) {
      out += text[at++];
      continue;
    }
    std::string path = text.substr(d + 1, len);
    for (size_t p = 0; (p = path.find(from, p)) != std::string::npos; p += to.size()) path.replace(p, from.size(), to);
    out += std::to_string(path.size()) + ":" + path;
    at = d + 1 + len;
  }
  return out;
}

}  // namespace uldra::fuzz
