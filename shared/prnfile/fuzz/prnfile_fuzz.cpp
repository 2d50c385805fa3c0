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

  // Round trip: entries made from the input (texts of any bytes, as drawer records may hold
  // them), written and read back: every entry as the list holds it, every field in its place.
  std::vector<prnfile::PrnEntry> made;
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  auto take = [&](size_t max) {
    std::string s;
    const size_t n = p < end ? *p++ % (max + 1) : 0;
    for (size_t i = 0; i < n && p < end; ++i) s += static_cast<char>(*p++);
    return s;
  };
  while (p < end && made.size() < size_t(prnfile::kMaxEntries)) {
    prnfile::PrnEntry e;
    e.index = *p++;
    e.stem = "s" + std::to_string(made.size());
    for (std::string& t : e.texts) t = take(40);
    for (char c : take(20))
      if (c >= '0' && c <= 'z') e.identity += c;  // what an identity line holds
    made.push_back(e);
  }
  for (bool shortForm : {false, true}) {
    if (!prnfile::WritePrnFile(path, made, shortForm)) return 0;
    std::vector<prnfile::PrnEntry> back;
    if (!prnfile::ReadPrnFile(path, back) || back.size() != made.size()) __builtin_trap();
    for (size_t i = 0; i < made.size(); ++i) {
      if (back[i].index != made[i].index || back[i].stem != made[i].stem) __builtin_trap();
      for (int k = 0; k < 6; ++k)
        if (back[i].texts[k] != (shortForm ? "" : prnfile::ListedText(made[i].texts[k]))) __builtin_trap();
      if (back[i].identity != (shortForm ? "" : made[i].identity)) __builtin_trap();
    }
  }
  return 0;
}
