// Totals files from anywhere.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "fuzzsupport.h"
#include "plat/paths.h"
#include "trazel3/trazel3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once per process: the folder and the Q: drive stay the same for every input.
  static const std::string folder = [] {
    std::string dir = uldra::fuzz::Root() + "/trazel3";
    std::filesystem::create_directories(dir + "/SETTEI");
    plat::SetDrive('Q', dir);
    return std::string("Q:\\");
  }();
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // calls below read them.
  std::ofstream(plat::HostPath(ShuukeiFilePath(folder.c_str())), std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  static auto recs = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
  int trade = 0, kind = 0;
  GetShuukeiShubetu(folder.c_str(), &trade, &kind);
  // A count above kShuukeiMax would mean records written past the buffer.
  if (RzfShuukei(recs.get(), folder.c_str(), trade, kind) > kShuukeiMax) __builtin_trap();
  return 0;
}
