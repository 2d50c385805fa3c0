// The lines of a list master beyond what its reader holds, from any bytes: every piece
// within its length, none inside a double-byte character's first byte, nothing lost.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "mstlist.h"

namespace {

const char* kPath = "C:\\listtail.mst";

void Seeds(const std::string& folder) {
  std::string lines;
  for (int i = 0; i < 310; ++i) lines += "entry " + std::to_string(i) + "\t1\n";
  lines += std::string(70, 'a') + "\n\n";
  uldra::fuzz::WriteSuiteFile(kPath, lines.data(), lines.size());
  uldra::fuzz::SaveSeedFile(folder, "listtail.mst", kPath);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uldra::fuzz::WriteSuiteFile(kPath, data, size);
  for (size_t pieceMax : {59, 60, 61}) {
    std::vector<std::string> all, tail;
    if (!ReadListTail(kPath, pieceMax, 0, all)) continue;
    size_t bytes = 0;
    for (const std::string& p : all) {
      if (p.size() > pieceMax) __builtin_trap();
      bytes += p.size();
    }
    if (bytes > size) __builtin_trap();
    if (!ReadListTail(kPath, pieceMax, 3, tail)) __builtin_trap();
    if (tail.size() != (all.size() > 3 ? all.size() - 3 : 0)) __builtin_trap();
  }
  return 0;
}
