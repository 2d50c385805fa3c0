/*
 * Copies layout files beside themselves, each to the same stem with the other extension. Each
 * prefix is handled in turn: the search collects its names, then the copy loop works through them.
 * A copy that fails only adds its name to the result, so an empty result means that no copy
 * failed.
 */
#include "layoutcopy.h"

#include <cstring>

#include "plat/files.h"
#include "tirnel3/startup.h"

namespace {

// Only the name is folded to lower case, so ext must be given in lower case.
bool EndsWithNoCase(const std::string& name, const char* ext) {
  const size_t n = std::strlen(ext);
  if (name.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char a = name[name.size() - n + i], b = ext[i];
    if (a >= 'A' && a <= 'Z') a = (char)(a - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> CopyLayoutSet(bool toGroups) {
  static const char* const kPrefixes[] = {"項目", "内訳", "住所", "表", "封筒"};
  const std::string folder = GetLayoutDrv().c_str();
  const char* from = toGroups ? ".lyt" : ".lyt1";
  std::vector<std::string> failed;
  for (const char* prefix : kPrefixes) {
    // Listed whole before copying: the copies of this prefix must not be listed again.
    std::vector<std::string> names;
    WIN32_FIND_DATA fd{};
    const std::string pattern = folder + prefix + "*" + from;
    HFIND h = FindFirstFile(pattern.c_str(), &fd);
    if (h != INVALID_HFIND) {
      do {
        // The continue still runs FindNextFile in the loop condition, so a folder is passed over
        // without ending the search.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string name = fd.cFileName;
        // The name must end with the extension itself: "*.lyt" never takes a ".lyt1".
        if (EndsWithNoCase(name, from)) names.push_back(name);
      } while (FindNextFile(h, &fd));
      FindClose(h);
    }
    for (const std::string& name : names) {
      const std::string stem = name.substr(0, name.size() - std::strlen(from));
      const std::string target = stem + (toGroups ? ".lyt1" : ".lyt");
      if (!CopyFile((folder + name).c_str(), (folder + target).c_str(), FALSE)) failed.push_back(name);
    }
  }
  return failed;
}
