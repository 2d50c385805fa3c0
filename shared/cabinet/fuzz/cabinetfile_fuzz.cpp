// The group, shelf and drawer file readers on arbitrary bytes: each either takes a whole
// sound block or refuses it, never reading past the input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "cabinet/cabinetfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  auto grp = std::make_unique<cabinet::GrpBlock>();
  auto tan = std::make_unique<cabinet::TanBlock>();
  auto hik = std::make_unique<cabinet::HikBlock>();
  cabinet::ParseGrpBlock(data, size, grp.get(), "fuzz.grp", &why);
  cabinet::ParseTanBlock(data, size, tan.get(), "fuzz.tan", &why);
  cabinet::ParseHikBlock(data, size, hik.get(), "fuzz.hik", &why);
  // Whole-file sized inputs built from the data, so that the record checks are reached.
  std::string padded(reinterpret_cast<const char*>(data), size);
  for (size_t want : {sizeof(cabinet::GrpBlock), sizeof(cabinet::TanBlock), sizeof(cabinet::HikBlock)}) {
    std::string b = padded;
    b.resize(want, 0);
    cabinet::ParseGrpBlock(b.data(), b.size(), grp.get(), "fuzz.grp", &why);
    cabinet::ParseTanBlock(b.data(), b.size(), tan.get(), "fuzz.tan", &why);
    cabinet::ParseHikBlock(b.data(), b.size(), hik.get(), "fuzz.hik", &why);
  }
  return 0;
}
