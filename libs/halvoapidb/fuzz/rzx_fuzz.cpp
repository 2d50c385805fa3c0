// RZX files read whole and header-only, from bytes as they come.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/rzx.h"
#include "halvoapidb/qorvdb.h"
#include "plat/msgbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static's initialiser runs once per process, so the answerer is set at the first input and
  // stays for later ones, answering 1 to each record it gets.
  static bool quiet = [] {
    plat::SetMessageBoxAnswerer([](const plat::MessageBoxRecord&) { return 1; });
    return true;
  }();
  (void)quiet;
  if (size > (1u << 22)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool full : {false, true}) {
    // A new handle for each pass keeps the header-only load's state out of the full one.
    QorvDbHandle h{};
    QorvCreateDB(&h);
    int32_t status = 0;
    qorv::LoadRzxFrom(plat::RiffFile::FromBytes(bytes), "C:\\fuzz.rzx", &h, &status, full);
    QorvDeleteDB(&h);
  }
  return 0;
}
