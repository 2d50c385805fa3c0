// Batch lists from anywhere.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "fuzzsupport.h"
#include "plat/paths.h"
#include "prnfile/prnfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    std::string dir = uldra::fuzz::Root() + "/prnfile";
    std::filesystem::create_directories(dir);
    plat::SetDrive('Q', dir);
    return std::string("Q:\\prnfile.txt");
  }();
  std::ofstream(plat::HostPath(path), std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  std::vector<prnfile::PrnEntry> entries;
  prnfile::ReadPrnFile(path, entries);
  if (entries.size() > size_t(prnfile::kMaxEntries)) __builtin_trap();
  return 0;
}
