// A backup set's volumes from a removable disk: up to four volumes cut from the input at a
// separator, joined into the work folder block by block; a wrong or missing volume is
// asked for a few times and then given up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "plat/files.h"
#include "plat/msgbox.h"
#include "tirnel3/fileops.h"
#include "tirnel3fuzz.h"

namespace {

const char kSep[] = "@@VOL@@";

void Seeds(const std::string& folder) {
  const std::string stamp = "20261214120000";
  uldra::fuzz::SaveSeed(folder, "two-volumes", stamp + "first piece" + kSep + stamp + "second piece");
  uldra::fuzz::SaveSeed(folder, "foreign", stamp + "first" + kSep + std::string(14, '9') + "other set");
  uldra::fuzz::SaveSeed(folder, "short", "2026" + std::string(kSep) + "20");
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tirnel3::fuzz::Install();
  int asked = 0;
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord&) { return ++asked <= 3 ? IDOK : IDCANCEL; });
  const std::string input(reinterpret_cast<const char*>(data), size);
  int volumes = 0;
  size_t from = 0;
  for (int k = 1; k <= 4; ++k) {
    const std::string path = "C:\\FUZZ\\set-1.lz" + std::to_string(k);
    if (from == std::string::npos) {
      DeleteFile(path.c_str());
      continue;
    }
    const size_t at = input.find(kSep, from);
    const std::string piece = input.substr(from, at == std::string::npos ? std::string::npos : at - from);
    uldra::fuzz::WriteSuiteFile(path, piece.data(), piece.size());
    volumes = k;
    from = at == std::string::npos ? at : at + sizeof kSep - 1;
  }
  uldra::fuzz::WriteSuiteFile("C:\\FUZZ\\set-1.lzh", data, size);
  // One disk holding the archive whole, then the set of volumes.
  if (SaveFdToWork(nullptr, 1, "C:\\FUZZ\\", "set", 1) != 1) __builtin_trap();
  const int joined = SaveFdToWork(nullptr, 1, "C:\\FUZZ\\", "set", volumes < 2 ? 2 : volumes);
  if (joined != 0 && joined != 1) __builtin_trap();
  plat::SetMessageBoxAnswerer({});
  return 0;
}
