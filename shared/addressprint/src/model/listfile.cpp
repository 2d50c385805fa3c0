/*
 * Finds an unused name for a list file by numbering its stem, and writes the pages of a list into
 * an atomic file that is committed after the last page.
 */
#include "addressprint/listfile.h"

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"

namespace addressprint {

std::string UniqueListPath(const std::string& path, bool* renamed) {
  if (renamed) *renamed = false;
  if (!plat::FileExists(path)) return path;
  // The last separator and the dot of the extension after it, never inside a character.
  size_t slash = std::string::npos, dot = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    // The second byte of a CP932 character can equal a backslash, so both bytes are skipped.
    if (plat::SjisIsLeadAt(path.c_str(), i)) {
      ++i;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/') {
      slash = i;
      // A dot in a folder name is no extension: for a\b.c\list the stem is list and the extension
      // is empty.
      dot = std::string::npos;
    } else if (path[i] == '.') {
      dot = i;
    }
  }
  const size_t stemFrom = slash == std::string::npos ? 0 : slash + 1;
  const size_t stemTo = dot == std::string::npos ? path.size() : dot;
  const std::string folder = path.substr(0, stemFrom);
  const std::string stem = path.substr(stemFrom, stemTo - stemFrom);
  const std::string ext = path.substr(stemTo);
  for (int n = 1;; ++n) {
    const std::string next = folder + crt_format("%s～その%d", stem.c_str(), n) + ext;
    if (!plat::FileExists(next)) {
      if (renamed) *renamed = true;
      return next;
    }
  }
}

// Pages run from 0 to lastPage inclusive. Returns 1 once committed, 0 if the file could not be
// opened and -1 if a page, a write or the commit failed.
int WriteListFile(const std::string& path, int lastPage, const std::function<bool(int page, std::string* out)>& page) {
  plat::AtomicFile file(path, true);
  if (!file.ok()) return 0;
  for (int p = 0; p <= lastPage; ++p) {
    std::string text;
    if (page && !page(p, &text)) return -1;
    if (!text.empty() && !file.Write(text.data(), text.size())) return -1;
  }
  return file.Commit() ? 1 : -1;
}

}  // namespace addressprint
