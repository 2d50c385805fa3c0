// A page chain over TIFF data, every page decoded, and the annotation marks of each page
// added to a drawing.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "halvoapidb/qorvraster.h"
#include "plat/gmem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  QorvDbHandle h{};
  QorvCreateDB(&h);
  TiffPageInfo* chain = QorvGetTiffInfo(data, (uint32_t)size, 1);
  int n = QorvGetMultiTiffCount(chain);
  for (int i = 0; i < n; ++i) {
    QorvGetTiffExtCadData(chain, i, &h);
    QorvElement page{};
    QorvGetTiffElmData(chain, i, &page);
    uint32_t bitmap;
    std::memcpy(&bitmap, reinterpret_cast<const uint8_t*>(&page) + QR_BITMAP, 4);
    GlobalFree((HGLOBAL)(uintptr_t)bitmap);
  }
  QorvDelTiffInfo(chain);
  QorvDeleteDB(&h);
  return 0;
}
