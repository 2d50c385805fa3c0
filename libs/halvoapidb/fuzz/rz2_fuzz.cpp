// RZ2 files read whole and header-only, from bytes as they come.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/rz2.h"
#include "fuzz/seed_drawing.h"
#include "fuzzsupport.h"
#include "halvoapidb/qorvdb.h"
#include "plat/gdi.h"

namespace {
void Seeds(const std::string& folder) {
  QorvDbHandle h{};
  QorvCreateDB(&h);
  FillSeedDrawing(&h);
  // A preview of its own, so that the saver draws none.
  h.preview = QorvRefRegister(CreateBitmap(176, 126, 1, 4, nullptr), QORV_REF_BITMAP, &h);
  int32_t st = 0;
  QorvSaveFileOfRZ2("C:\\seed.rz2", &h, &st);
  QorvDeleteDB(&h);
  uldra::fuzz::SaveSeedFile(folder, "saved.rz2", "C:\\seed.rz2");
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool full : {false, true}) {
    QorvDbHandle h{};
    QorvCreateDB(&h);
    int32_t status = 0;
    qorv::LoadRz2From(plat::RiffFile::FromBytes(bytes), "C:\\fuzz.rz2", &h, &status, full, true);
    QorvDeleteDB(&h);
  }
  return 0;
}
