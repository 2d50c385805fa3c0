// The group, shelf and drawer file readers on arbitrary bytes: each either takes a whole
// sound block or refuses it, never reading past the input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "cabinet/cabinetfile.h"
#include "fuzzsupport.h"
#include "plat/files.h"

namespace {
// A group, shelf and drawer file as the cabinet writes them: a few used records among the
// empty ones, texts up to their field's width.
void Seeds(const std::string& folder) {
  using namespace cabinet;
  auto grp = std::make_unique<GrpBlock>();
  auto tan = std::make_unique<TanBlock>();
  auto hik = std::make_unique<HikBlock>();
  for (int i = 0; i < 3; ++i) {
    GrpRecord& g = grp->rec[i];
    g.flag = 1;
    g.grpNo = (uint16_t)(i + 1);
    PutField(g.name, sizeof g.name, "\x8b\xc6\x8e\xd2 " + std::to_string(i + 1));
    PutField(g.tanStem, sizeof g.tanStem, "250" + std::to_string(i + 1));
    TanRecord& t = tan->rec[i];
    t.flag = 1;
    t.tanNo = (uint16_t)(i + 1);
    PutField(t.name, sizeof t.name, "customer " + std::to_string(i));
    PutField(t.ken, sizeof t.ken, "0123456789");  // a full field without a terminator
    PutField(t.yubin, sizeof t.yubin, "100-0001");
    t.reflect = 1;
    t.bukake1 = 120;
    PutField(t.hikStem, sizeof t.hikStem, "25010" + std::to_string(i + 1));
    HikRecord& h = hik->rec[i];
    h.flag = (uint8_t)(i + 1);
    h.kind = 0x12;
    h.mituIdx = (uint16_t)(i + 1);
    PutField(h.mituNo, sizeof h.mituNo, "M-" + std::to_string(i));
    PutField(h.date, sizeof h.date, "2025/ 4/ 1");
    h.kingaku = 1234567.0;
    h.payYear = 2025;
    h.payMonth = 5;
    h.payDay = 31;
    PutField(h.stem, sizeof h.stem, "25010101" + std::to_string(i + 1));
  }
  plat::MakeDirs("C:\\SEEDS\\");
  WriteGrpBlock("C:\\SEEDS\\25.grp", *grp);
  WriteTanBlock("C:\\SEEDS\\2501.tan", *tan);
  WriteHikBlock("C:\\SEEDS\\250101.hik", *hik);
  uldra::fuzz::SaveSeedFile(folder, "25.grp", "C:\\SEEDS\\25.grp");
  uldra::fuzz::SaveSeedFile(folder, "2501.tan", "C:\\SEEDS\\2501.tan");
  uldra::fuzz::SaveSeedFile(folder, "250101.hik", "C:\\SEEDS\\250101.hik");
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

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
