// A JPEG file decoded into a DIB with each kind of output (grey, 16 and 256 colours, full
// colour, reduced sizes) and turned into a kind-50 picture.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "halvoapidb/qorvraster.h"
#include "plat/gmem.h"
#include "raster/raster.h"

namespace {
// The file the input is written to: a name of its own per fuzzing process.
const std::string& HostFile() {
  static const std::string name = "/tmp/uldra-jpeg-fuzz-" + std::to_string(std::random_device{}()) + ".jpg";
  return name;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  FILE* f = std::fopen(HostFile().c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  const std::string path = "Z:" + HostFile();  // Z: is the host's root
  std::string suitePath = path;
  for (char& c : suitePath)
    if (c == '/') c = '\\';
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
  std::remove(HostFile().c_str());
  return 0;
}
