#include "tirnel3/datalockfiles.h"

#include "plat/cp932.h"
#include "tirnel3/startup.h"

namespace {

// Each lock as the installation's folder leads to it: the spelling of the data folder its
// holders have always used (the stems by the group folder's name, the ledgers by the data
// folder's), the folder below the data folder and the file's name. Every other shape of the
// lock files is made from this table.
struct Place {
  const char* dataFolder;
  const char* below;
  const char* name;
};
constexpr Place kLocks[] = {{"data\\", "", "stems.lck"}, {"DATA\\", "単票\\", "daichou.lck"}};
constexpr const Place& kLedgerLock = kLocks[1];

}  // namespace

const std::vector<std::string>& DataLockNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Place& p : kLocks) n.push_back(std::string(p.below) + p.name);
    return n;
  }();
  return names;
}

std::vector<std::string> DataLockFilesOf(const std::string& system) {
  std::string s = system.empty() ? std::string((const char*)GetSysDrv()) : system;
  // A 0x5C trail byte of a double-byte character is no separator.
  bool sep = false;
  for (size_t i = 0; i < s.size(); ++i) {
    sep = s[i] == '\\' || s[i] == '/';
    if (plat::SjisIsLeadAt(s.c_str(), i) && i + 1 < s.size()) ++i, sep = false;
  }
  if (!s.empty() && !sep) s += '\\';
  std::vector<std::string> files;
  for (const Place& p : kLocks) files.push_back(s + p.dataFolder + p.below + p.name);
  return files;
}

std::vector<std::string> DataLockFiles() { return DataLockFilesOf(""); }

std::string StemLockFile() { return DataLockFiles()[0]; }

std::string LedgerLockFileIn(const std::string& ledgerFolder) { return ledgerFolder + kLedgerLock.name; }
