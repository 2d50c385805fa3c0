// A joined data archive as the restore checks it before it clears anything: its last byte
// and the archiver's listing of it.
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
  // An archive as the archiver writes it, of a little data folder.
  uldra::fuzz::WriteSuiteFile("C:\\SEED\\060101a1.dt1", "estimate", 8);
  uldra::fuzz::WriteSuiteFile("C:\\SEED\\MITU\\070101a1.dt1", "estimate 2007", 13);
  SysContext c;
  c.ask = [](const char*, const char*, UINT) { return IDOK; };
  {
    SysFolderChange in(c, "C:\\SEED\\");
    if (!in.ok() || !SysArc(c, "a -rx \"C:\\seed.lzh\" *.*", 256)) return;
  }
  const std::string archive = uldra::fuzz::ReadSuiteFile("C:\\seed.lzh");
  uldra::fuzz::SaveSeed(folder, "archive", archive);
  uldra::fuzz::SaveSeed(folder, "cut", archive.substr(0, archive.size() / 2));
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uldra::fuzz::WriteSuiteFile("C:\\WORK\\data1.lzh", data, size);
  SysContext c;
  c.ask = [](const char*, const char*, UINT) { return IDOK; };
  const bool whole = SysArchiveEndsWhole(c, "C:\\WORK\\data1.lzh");
  // Whatever ends on another byte than the end mark is no whole archive.
  if (whole && (size == 0 || data[size - 1] != 0)) __builtin_trap();
  return 0;
}
