// The first publisher's readers on any input: the input, cut at NUL bytes, is the
// publisher's file, a 全日.TXT and an intermediate; the conversion, the extraction and the
// loaders take them without crashing and keep their lists within the limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "gaibu1data.h"
#include "plat/files.h"
#include "plat/msgbox.h"

namespace {
void LoadAll(const std::string& folder) {
  const auto classes = LoadGaibu1Classes(folder);
  if (classes.size() > (size_t)kGaibu1ClassMax) __builtin_trap();
  for (const auto& c : classes) {
    const auto types = LoadGaibu1Types(folder, c.id);
    if (types.size() > (size_t)kGaibu1TypeMax) __builtin_trap();
    for (const auto& t : types)
      if (LoadGaibu1Items(folder, c.id, t.c).size() > (size_t)kGaibu1ItemMax) __builtin_trap();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    uldra::fuzz::Root();
    plat::SetMessageBoxAnswerer([](const plat::MessageBoxRecord&) { return IDOK; });
    return GaibuFolder("GAIBU1");
  }();
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && parts.size() < 3) parts.emplace_back();
    else parts.back() += (char)data[i];
  }
  parts.resize(3);
  CGaibu1Bunrui b;
  b.m_folder = folder;
  ClearGaibuFolder(folder);
  plat::WriteWholeFile("C:\\zen.txt", parts[0]);
  if (b.ConvertCsvFile("C:\\zen.txt") && b.MakeChuukanFiles()) LoadAll(folder);
  ClearGaibuFolder(folder);
  plat::WriteWholeFile(folder + "全日.TXT", parts[1]);
  if (b.MakeChuukanFiles()) LoadAll(folder);
  for (const char* name : {"全日1.txt", "全日2.txt", "0101.txt"}) plat::WriteWholeFile(folder + name, parts[2]);
  LoadAll(folder);
  return 0;
}
