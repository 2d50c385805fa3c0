// The first bytes of a volume on the disk as the restore checks it against the save it
// joins (the identification of the volume's own header, and another save's).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzsupport.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "sysarchive.h"
#include "sysrestore.h"

namespace {

void Seeds(const std::string& folder) {
  SYSTEMTIME t{};
  t.wYear = 2026;
  t.wMonth = 12;
  t.wDay = 14;
  const FdVolumeHeader h = MakeFdVolumeHeader(3, t);
  const std::string head(reinterpret_cast<const char*>(&h), sizeof h);
  uldra::fuzz::SaveSeed(folder, "volume", head + "piece");
  uldra::fuzz::SaveSeed(folder, "short", head.substr(0, 9));
  uldra::fuzz::SaveSeed(folder, "no-count", "  " + head.substr(2));
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uldra::fuzz::WriteSuiteFile("C:\\FD\\data1.lz2", data, size);
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string own;
  const int count = ParseFdVolumeHeader(data, size, &own);
  if (count < 0 || count > kFdMaxVolumes) __builtin_trap();
  const int same = SysIsSameFdVolume("C:\\FD", "data1.lz2", own);
  // A volume with a header is of its own save; one without is of none.
  if (same != (count > 0 ? 1 : 0)) __builtin_trap();
  const std::string other(14, '\x7f');
  if (own != other && SysIsSameFdVolume("C:\\FD", "data1.lz2", other) != 0) __builtin_trap();
  if (SysIsSameFdVolume("C:\\FD", "missing.lz2", own) != 0) __builtin_trap();
  return 0;
}
