// Prefecture files from anywhere, read and searched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "fuzzsupport.h"
#include "plat/paths.h"
#include "postal/postal.h"

namespace {
// The lambda runs on the first call only: it creates the folder and maps drive Q to it. Later
// calls return the same path.
std::string TempFile() {
  static std::string suitePath = [] {
    std::string dir = uldra::fuzz::Root() + "/postal";
    std::filesystem::create_directories(dir);
    plat::SetDrive('Q', dir);
    return std::string("Q:\\pref.csv");
  }();
  return suitePath;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = TempFile();
  // The temporary stream is closed at the end of this statement, so the whole input is on disk
  // before LoadPrefecture reads it.
  std::ofstream(plat::HostPath(path), std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  auto e = postal::LoadPrefecture(path);
  auto cities = postal::Cities(e);
  if (!cities.empty()) {
    auto towns = postal::TownsOf(e, cities[0]);
    if (!towns.empty()) postal::CodeOf(e, cities[0], towns[0]);
  }
  // An empty city matches every entry, so all towns are compared.
  postal::FindTownStartingWith(e, "", "a");
  return 0;
}
