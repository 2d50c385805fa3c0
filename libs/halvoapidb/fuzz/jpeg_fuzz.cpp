// A JPEG file decoded into a DIB with each kind of output (grey, 16 and 256 colours, full
// colour, reduced sizes) and turned into a kind-50 picture.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzzsupport.h"
#include "halvoapidb/qorvraster.h"
#include "plat/gmem.h"
#include "raster/raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // The input as a file of the process's private installation, which goes when it ends.
  const std::string suitePath = uldra::fuzz::InputFile(data, size, "C:\\FUZZ\\input.jpg");
  for (int options : {0, 1, 2, 7, 0x18, 0x2A07}) {
    qorv::JpegDibBlock b;
    int bytes = 0;
    qorv::DecodeJpegToDib(suitePath.c_str(), &b, options, &bytes);
    qorv::FreeJpegDib(&b);
  }
  QorvElement e{};
  if (QorvExpandJpegData(suitePath.c_str(), &e)) {
    uint32_t dib;
    std::memcpy(&dib, reinterpret_cast<const uint8_t*>(&e) + QJ_DIB, 4);
    GlobalFree((HGLOBAL)(uintptr_t)dib);
  }
  return 0;
}
