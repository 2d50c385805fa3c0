// The whole data archive copied from the medium into the work folder as the restore takes
// it: whatever the file holds, the copy is it byte for byte or the copy failed and the work
// folder's earlier file stands.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzsupport.h"
#include "sysarchive.h"

namespace {

void Seeds(const std::string& folder) {
  uldra::fuzz::SaveSeed(folder, "empty", "");
  uldra::fuzz::SaveSeed(folder, "piece", std::string(1000001, 'x'));
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  uldra::fuzz::WriteSuiteFile("C:\\FD\\data1.lzh", data, size);
  uldra::fuzz::WriteSuiteFile("C:\\WORK\\data1.lzh", "earlier", 7);
  const bool copied = SysCopyWhole("C:\\FD\\data1.lzh", "C:\\WORK\\data1.lzh");
  const std::string now = uldra::fuzz::ReadSuiteFile("C:\\WORK\\data1.lzh");
  if (copied ? now != input : now != "earlier") __builtin_trap();
  return 0;
}
