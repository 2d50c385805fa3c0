// Text files from anywhere as import rows: every line read with all eight fields assigned,
// under each separator, and the first line split as the dialog lists it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "extimport.h"
#include "fuzzsupport.h"
#include "plat/files.h"
#include "plat/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The folder and drive are set up once per process; later inputs overwrite the same file.
  static const std::string path = [] {
    const std::string dir = uldra::fuzz::Root() + "/import";
    std::filesystem::create_directories(dir);
    plat::SetDrive('Q', dir);
    return std::string("Q:\\import.txt");
  }();
  // The stream is a temporary, closed at the end of this statement, so the bytes are written out
  // before fopen reads them.
  std::ofstream(plat::HostPath(path), std::ios::binary)
      .write(reinterpret_cast<const char*>(data), (std::streamsize)size);
  const int assign[kExtTargets] = {0, 1, 2, 3, 4, 19, 25, 7};
  for (int sep : {',', '\t', ' '}) {
    FILE* fp = plat::fopen(path.c_str(), "r");
    if (!fp) return 0;
    SheetRow row;
    size_t rows = 0;
    while (ReadExtRow(fp, &row, sep, assign, 1, sep == ',', 1)) {
      // strnlen gives the full field size when it finds no zero, so reaching that size means an
      // unterminated text.
      if (strnlen(row.name, sizeof row.name) >= sizeof row.name) __builtin_trap();
      if (strnlen(row.unit, sizeof row.unit) >= sizeof row.unit) __builtin_trap();
      if (strnlen(row.remark, sizeof row.remark) >= sizeof row.remark) __builtin_trap();
      // Each row has to use up input; a reader that stopped advancing would trap here and not loop
      // forever.
      if (++rows > size + 1) __builtin_trap();
    }
    std::fclose(fp);
    // The input carries no terminator, so the copy ends at its first zero byte or at size.
    std::string first(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    if (SplitFirstLine(first.c_str(), sep).size() > 300) __builtin_trap();
  }
  return 0;
}
