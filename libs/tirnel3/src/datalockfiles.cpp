#include "tirnel3/datalockfiles.h"

#include "plat/cp932.h"
#include "plat/lockwait.h"
#include "tirnel3/startup.h"

// Every shape of the lock files is made from the one table (plat::DataLockTable: the
// spelling of the data folder their holders have always used, the folder below the data folder
// and the file's name).

const std::vector<std::string>& DataLockNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const plat::DataLockPlace& p : plat::DataLockTable()) n.push_back(std::string(p.below) + p.name);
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
  for (const plat::DataLockPlace& p : plat::DataLockTable()) files.push_back(s + p.dataFolder + p.below + p.name);
  return files;
}

std::vector<std::string> DataLockFiles() { return DataLockFilesOf(""); }

std::string StemLockFile() { return DataLockFiles()[0]; }

std::string LedgerLockFileIn(const std::string& ledgerFolder) { return ledgerFolder + plat::DataLockTable()[1].name; }
