// Volumes of a split data archive from anywhere: the header is read and the volumes joined
// into the work folder without reading past their data; a wrong or missing volume is
// asked for a few times and then given up.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzzsupport.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "sysarchive.h"
#include "sysrestore.h"

namespace {

const char kSep[] = "@@VOL@@";

void Seeds(const std::string& folder) {
  SYSTEMTIME t{};
  t.wYear = 2026;
  t.wMonth = 12;
  t.wDay = 14;
  const FdVolumeHeader h = MakeFdVolumeHeader(2, t);
  const std::string head(reinterpret_cast<const char*>(&h), sizeof h);
  uldra::fuzz::SaveSeed(folder, "two-volumes", head + "first piece" + kSep + head + "second piece");
  uldra::fuzz::SaveSeed(folder, "foreign", head + "first" + kSep + "02" + std::string(14, '9') + "other save");
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string ident;
  (void)ParseFdVolumeHeader(data, size, &ident);
  // Up to four volumes, split at the separator.
  size_t from = 0;
  for (int i = 1; i <= 4; ++i) {
    const std::string path = "C:\\FD\\data1.lz" + std::to_string(i);
    if (from == std::string::npos) {
      DeleteFile(path.c_str());
      continue;
    }
    size_t at = input.find(kSep, from);
    const std::string piece = input.substr(from, at == std::string::npos ? std::string::npos : at - from);
    uldra::fuzz::WriteSuiteFile(path, piece.data(), piece.size());
    from = at == std::string::npos ? at : at + sizeof kSep - 1;
  }
  SysContext c;
  c.drive = "C:\\FD";
  int asked = 0;
  c.ask = [&](const char*, const char*, UINT) { return ++asked <= 3 ? IDOK : IDCANCEL; };
  const int joined = SysCopyFdToWork(c, "data1");
  if (joined != 0 && joined != 1) __builtin_trap();
  return 0;
}
