/*
 * Refuses set names that could not stand as one file name, skipping CP932 trail bytes, which may
 * equal a backslash.
 */
#include "fdsetdlg/fdsetname.h"

#include <cstring>

#include "plat/cp932.h"

bool IsPlainSetName(const char* name) {
  if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (size_t i = 0; name[i]; ++i) {
    if (plat::SjisIsLeadAt(name, i) && name[i + 1]) {
      ++i;
      continue;
    }
    if (std::strchr("\\/:*?<>|\"", name[i])) return false;
  }
  return true;
}
