// Names of the dated periodic-backup archives from anywhere: a listed name gives an entry
// whose archive name is rebuilt from digits only, and an entry read back never yields
// anything but such a name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bkrestore.h"
#include "fuzzsupport.h"

namespace {

void Seeds(const std::string& folder) {
  uldra::fuzz::SaveSeed(folder, "name", "data200620070331-1.lzh");
  uldra::fuzz::SaveSeed(folder, "entry", "2006年度-2007年03月31日複写");
  uldra::fuzz::SaveSeed(folder, "short", "data-1.lzh");
}

// "data" + twelve digits + "-1.lzh", or nothing.
bool Rebuilt(const std::string& name) {
  if (name.empty()) return true;
  if (name.size() != 22 || name.compare(0, 4, "data") != 0 || name.compare(16, 6, "-1.lzh") != 0) return false;
  for (size_t i = 4; i < 16; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (!Rebuilt(SysBackupArchiveOfEntry(input))) __builtin_trap();
  const std::string entry = SysBackupEntryOf(input);
  if (!entry.empty() && !Rebuilt(SysBackupArchiveOfEntry(entry))) __builtin_trap();
  return 0;
}
