// The index of save sets found on a disk, from anywhere.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "index.h"
#include "fuzzsupport.h"
#include "plat/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The drive is set up once per process; later inputs reuse the folder and overwrite the index.
  static const std::string drive = [] {
    std::string dir = uldra::fuzz::Root() + "/nolvik3";
    std::filesystem::create_directories(dir);
    plat::SetDrive('Q', dir);
    return std::string("Q:\\");
  }();
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // ReadIndex opens it.
  std::ofstream(plat::HostPath(nolvik::IndexPath(drive)), std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  std::string version;
  std::vector<nolvik::SetEntry> sets;
  // The result can be ignored: ReadIndex empties the list first, so a failed read leaves no
  // entries to check.
  nolvik::ReadIndex(drive, version, sets);
  for (const nolvik::SetEntry& e : sets)
    if (e.info.size() != 203 || e.name.size() > 30 || e.comment.size() > 40) __builtin_trap();
  return 0;
}
