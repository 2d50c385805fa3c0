// A cell editor's history file from anywhere: at most 50 entries of bounded length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "edithist.h"
#include "fuzzsupport.h"

namespace {
void Seeds(const std::string& folder) {
  uldra::fuzz::SaveSeed(folder, "hist", "ABC\r\nＶＶＦ 2.0-3C\r\n\r\n100\r\n");
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The path is fixed, so each input overwrites the file of the one before.
  const std::string path = "C:\\FUZZ\\quenz_edithist5_1.ini";
  uldra::fuzz::WriteSuiteFile(path, data, size);
  std::vector<std::string> items = ReadEditHistFile(path);
  if (items.size() > (size_t)kEditHistMax) __builtin_trap();
  for (const std::string& s : items)
    if (s.size() > kEditHistLineMax) __builtin_trap();
  // The list may already be full when "x" is recorded, so the limit is checked again afterwards: a
  // new entry must not push it past kEditHistMax.
  EditHistList l{items};
  l.Record("x");
  if (l.items.size() > (size_t)kEditHistMax) __builtin_trap();
  return 0;
}
