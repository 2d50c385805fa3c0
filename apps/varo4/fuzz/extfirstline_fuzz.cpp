// The first line of a text file to import into an estimate, as the dialog lists its fields
// for assigning: any file gives at most 300 fields, each within the import's field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "extimport.h"
#include "fuzzsupport.h"

namespace {
void Seeds(const std::string& folder) {
  uldra::fuzz::SaveSeed(folder, "comma", "ケーブル,VVF 2.0-3C,12,ｍ,250\r\n");
  uldra::fuzz::SaveSeed(folder, "tab", "\"a\tb\"\tc\n");
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = uldra::fuzz::InputFile(data, size, "C:\\FUZZ\\ext.txt");
  for (int sep : {',', '\t', ' '}) {
    const std::vector<std::string> fields = ReadExtFirstLine(path, sep);
    if (fields.size() > 300) __builtin_trap();
    for (const std::string& f : fields)
      if (f.size() >= (size_t)kExtFieldSize) __builtin_trap();
  }
  return 0;
}
