// RZU files read whole and header-only, from bytes as they come.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/rzu.h"
#include "halvoapidb/qorvdb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool full : {false, true}) {
    QorvDbHandle h{};
    QorvCreateDB(&h);
    int32_t status = 0;
    qorv::LoadRzuFrom(plat::RiffFile::FromBytes(bytes), "C:\\fuzz.otcf", &h, &status, full, true);
    QorvDeleteDB(&h);
  }
  return 0;
}
