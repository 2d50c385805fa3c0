// VOD and FDAF files read whole (with both reading options) and head-only, from bytes as
// they come.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/vod.h"
#include "fuzz/seed_drawing.h"
#include "fuzzsupport.h"
#include "halvoapidb/qorvdb.h"

namespace {
void Seeds(const std::string& folder) {
  QorvDbHandle h{};
  QorvCreateDB(&h);
  FillSeedDrawing(&h);
  QorvSaveFileOfVOD("C:\\seed.vod", &h);
  QorvSaveFileOfFDA("C:\\seed.fda", &h);
  QorvDeleteDB(&h);
  uldra::fuzz::SaveSeedFile(folder, "saved.vod", "C:\\seed.vod");
  uldra::fuzz::SaveSeedFile(folder, "saved.fda", "C:\\seed.fda");
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool fdaf : {false, true}) {
    // Minus one stands for a load without options: status goes in as 0 and the last argument is
    // false. The values 0 and 6 go in through status with that argument true, so 0 is tried both
    // ways and an input is loaded six times over the two fdaf settings.
    for (int32_t options : {-1, 0, 6}) {
      QorvDbHandle h{};
      QorvCreateDB(&h);
      int32_t status = options < 0 ? 0 : options;
      qorv::LoadVodFrom(plat::RiffFile::FromBytes(bytes), "C:\\fuzz.vod", &h, &status, fdaf, options >= 0);
      QorvDeleteDB(&h);
    }
  }
  return 0;
}
