// Drawings of the older CAD program read from bytes as they come.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzzsupport.h"
#include "halvoapidb/qorvoldfiles.h"

namespace {
// A header with one line record (the checked-in seeds hold whole drawings).
void Seeds(const std::string& folder) {
  std::string f(239, '\0');
  uint16_t count = 1;
  uint32_t at = 239;
  std::memcpy(&f[209], &count, 2);
  for (int off : {215, 221, 227}) std::memcpy(&f[off], &at, 4);
  std::string rec(2 + 16 + 2 + 32, '\0');
  uint16_t len = (uint16_t)rec.size(), kind = 1;
  std::memcpy(&rec[0], &len, 2);
  std::memcpy(&rec[4], &kind, 2);
  f += rec;
  at = (uint32_t)f.size();
  for (int off : {221, 227}) std::memcpy(&f[off], &at, 4);
  uldra::fuzz::SaveSeed(folder, "line.cad", f);
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const char* path = uldra::fuzz::InputFile(data, size, "C:\\FUZZ\\input.cad");
  QorvDbHandle h{};
  QorvCreateDB(&h);
  QorvLoadFileOfCAD(path, &h);
  QorvDeleteDB(&h);
  return 0;
}
