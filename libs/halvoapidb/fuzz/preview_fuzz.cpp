// Preview pictures read from a chunk, with and without the forced colour count.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/files.h"
#include "plat/gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (bool force : {false, true}) {
    auto f = plat::RiffFile::FromBytes(bytes);
    void* palette = nullptr;
    if (void* b = qorv::LoadPreview(f.get(), &palette, force)) DeleteObject((HGDIOBJ)b);
    if (palette) DeleteObject((HGDIOBJ)palette);
  }
  return 0;
}
