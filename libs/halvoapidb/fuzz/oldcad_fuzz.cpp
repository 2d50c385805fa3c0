// Drawings of the older CAD program read from bytes as they come.
#include <cstddef>
#include <cstdint>

#include "fuzzsupport.h"
#include "halvoapidb/qorvoldfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const char* path = uldra::fuzz::InputFile(data, size, "C:\\FUZZ\\input.cad");
  QorvDbHandle h{};
  QorvCreateDB(&h);
  QorvLoadFileOfCAD(path, &h);
  QorvDeleteDB(&h);
  return 0;
}
