// The first line of a text file to import, as the dialog shows it for assigning columns:
// any file gives at most 300 columns of a line the import takes, or is refused; nothing
// past the first line's room is read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "gaibuimport.h"

namespace {
void Seeds(const std::string& folder) {
  uldra::fuzz::SaveSeed(folder, "comma", "名称,規格,単位,100\r\nＶＶＦ,2.0-3C,ｍ,120\r\n");
  uldra::fuzz::SaveSeed(folder, "quoted", "\"a,b\",c\tｄ\n");
  uldra::fuzz::SaveSeed(folder, "long", std::string(1200, 'x') + "\n");
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = uldra::fuzz::InputFile(data, size, "C:\\FUZZ\\import.txt");
  for (char sep : {',', '\t', ' '}) {
    std::vector<std::string> columns;
    const int got = ReadImportFirstLine(path, sep, &columns);
    if (got != 1 && !columns.empty()) __builtin_trap();
    if (columns.size() > (size_t)kImportColumns) __builtin_trap();
    for (const std::string& c : columns)
      if (c.size() > (size_t)kImportLineMax) __builtin_trap();
  }
  return 0;
}
