// The second publisher's readers on any input: the input, cut at NUL bytes, is CLASS.TXT,
// CLASS2.TXT, a price file and an intermediate; the conversion, the extraction and the
// loaders of the intermediates and item files take them without crashing and keep their
// lists within the limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "gaibu2data.h"
#include "plat/files.h"
#include "plat/msgbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    uldra::fuzz::Root();
    plat::SetMessageBoxAnswerer([](const plat::MessageBoxRecord&) { return IDOK; });
    return GaibuFolder("GAIBU2");
  }();
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && parts.size() < 4) parts.emplace_back();
    else parts.back() += (char)data[i];
  }
  parts.resize(4);
  ClearGaibuFolder(folder);
  plat::WriteWholeFile(folder + "CLASS.TXT", parts[0]);
  plat::WriteWholeFile(folder + "CLASS2.TXT", parts[1]);
  plat::WriteWholeFile("C:\\price.txt", parts[2]);
  CGaibu2Bunrui b;
  b.m_folder = folder;
  if (b.ConvertCsvFile("C:\\price.txt") && b.MakeChuukanFiles()) {
    if (b.m_classes.size() > (size_t)kGaibu2ClassMax) __builtin_trap();
  }
  // The loaders on what was built, then on the fourth part as every intermediate.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {
      for (const char* name : {"積算資料1.txt", "積算資料2.txt", "0100001.txt"}) plat::WriteWholeFile(folder + name, parts[3]);
    }
    const auto classes = LoadGaibu2Classes(folder);
    if (classes.size() > (size_t)kGaibu2ClassMax) __builtin_trap();
    for (const auto& c : classes) {
      const auto types = LoadGaibu2Types(folder, c.code);
      if (types.size() > (size_t)kGaibu2TypeMax) __builtin_trap();
      for (const auto& t : types)
        if (LoadGaibu2Items(folder, c.code, t.typeCode).size() > (size_t)kGaibu2ItemMax) __builtin_trap();
    }
  }
  return 0;
}
