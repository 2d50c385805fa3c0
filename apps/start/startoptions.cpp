/*
 * Copies layout files between the common set and the standard group's copies, in the direction
 * ApplyExOption picks from the ticked boxes.
 */
#include "startoptions.h"

#include <memory>
#include <string>

#include "plat/files.h"
#include "tirnel3/fileops.h"
#include "tirnel3/startup.h"

namespace {

enum { kListSlots = 1000 };

// Only s is lowered, and only its ASCII letters, so tail must be given in lower case.
bool EndsWithNoCase(const std::string& s, const char* tail) {
  const std::string t = tail;
  if (s.size() < t.size()) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    char a = s[s.size() - t.size() + i], b = t[i];
    if (a >= 'A' && a <= 'Z') a = (char)(a + 32);
    if (a != b) return false;
  }
  return true;
}

}  // namespace

int CopyLayoutKinds(bool toGroupCopies) {
  static const char* const kKinds[] = {"項目", "内訳", "住所", "表", "封筒"};
  const std::string folder = GetLayoutDrv().c_str();
  const char* fromExt = toGroupCopies ? ".lyt" : ".lyt1";
  auto names = std::make_unique<char[][256]>(kListSlots);
  int copied = 0;
  for (const char* kind : kKinds) {
    const std::string pattern = folder + kind + "*" + fromExt;
    const int n = dir(names.get(), pattern.c_str(), kListSlots);
    for (int i = 0; i < n; ++i) {
      const std::string name = names[i];
      // A ".lyt1" name let through while copying from ".lyt" would be copied to ".lyt11".
      if (!EndsWithNoCase(name, fromExt)) continue;  // only the exact extension
      const std::string to = toGroupCopies ? name + "1" : name.substr(0, name.size() - 1);
      if (CopyFile((folder + name).c_str(), (folder + to).c_str(), FALSE)) ++copied;
    }
  }
  return copied;
}

int ApplyExOption(int perGroup, int commonToStandard, int standardToCommon) {
  // The mode decides which box counts: with perGroup 0, a ticked commonToStandard copies nothing.
  // The value is returned however many copies succeeded.
  const int value = perGroup ? 1 : 0;
  if (value == 1 && commonToStandard) CopyLayoutKinds(true);
  if (value != 1 && standardToCommon) CopyLayoutKinds(false);
  return value;
}
