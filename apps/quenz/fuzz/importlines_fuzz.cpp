// The text-file import's line reader, check and splitter on any file: every line the check
// accepts splits into at most 300 fields, each no longer than its line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gaibuimport.h"
#include "tirnel3/fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = ImportLines(bytes);
  for (char sep : {',', '\t', ' '}) {
    const int bad = FirstBadImportLine(lines, sep);
    for (size_t i = 0; i < lines.size() && (bad == 0 || (int)i + 1 < bad); ++i) {
      const auto fields = tirnel3::SplitFields(lines[i], sep, kImportColumns);
      if (fields.size() > (size_t)kImportColumns) __builtin_trap();
      for (const std::string& f : fields) {
        if (f.size() > lines[i].size()) __builtin_trap();
        ImportCut(f, 60);
      }
    }
  }
  return 0;
}
