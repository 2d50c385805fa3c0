// info.txt from an update medium: any bytes, any line lengths, TABs and commas.
#include <cstddef>
#include <cstdint>
#include <string>

#include "updateinfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UpdateInfo info;
  ParseInfoTxt(std::string(reinterpret_cast<const char*>(data), size), info);
  for (const UpdateArchive& a : info.archives) ArchiveLineIsSafe(a);
  return 0;
}
