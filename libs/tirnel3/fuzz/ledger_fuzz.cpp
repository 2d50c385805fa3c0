// The single-sheet ledger: the ledger list and an entry file with its number file, read
// from outside files of any length, and the id and free-slot lookups on what was read.
#include <cstring>
#include <string>
#include <vector>

#include "tirnel3/ledger.h"
#include "tirnel3fuzz.h"

namespace {

const char* kFolder = "C:\\FUZZ\\";

void Seeds(const std::string& dir) {
  tirnel3::fuzz::Install();
  std::vector<char> ledger(TANP1_BLOCK, 0);
  TanpLedgerRecord rec{};
  rec.kind = 1;
  std::strcpy(rec.name, "第一工区");
  rec.id = 7;
  std::strcpy(rec.fileName, "ta007");
  std::memcpy(ledger.data(), &rec, sizeof rec);
  Tanpyou1Write(kFolder, ledger.data(), 3);
  uldra::fuzz::SaveSeedFile(dir, "daichou.tnp", std::string(kFolder) + "daichou.tnp");
  std::vector<char> entries(TANP2_BLOCK, 0);
  TanpEntryRecord e{};
  e.kind = 1;
  double amount = 123456.0;
  e.total = amount;
  e.id = 3;
  std::memcpy(entries.data() + 375, &e, sizeof e);
  Tanpyou2Write(kFolder, "ta007", entries.data(), 3);
  uldra::fuzz::SaveSeedFile(dir, "ta007", std::string(kFolder) + "ta007");
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tirnel3::fuzz::Install();
  for (const char* name : {"daichou.tnp", "ta001", "ta001.no"})
    uldra::fuzz::WriteSuiteFile(std::string(kFolder) + name, data, size);
  static std::vector<char> ledger(TANP1_BLOCK), entries(TANP2_BLOCK);
  if (Tanpyou1Read(kFolder, ledger.data(), 3) == 1) WhatIsTanp1FileID(ledger.data());
  if (Tanpyou2Read(kFolder, "ta001", entries.data(), 3) == 1) {
    WhatIsTanp2FileID(entries.data());
    int i = WhatIsTanp2Index(entries.data());
    if (i < -1 || i >= TANP_ENTRIES) __builtin_trap();
  }
  // A name from the input: plain names only.
  std::string name((const char*)data, std::min<size_t>(size, 40));
  name.resize(strnlen(name.c_str(), name.size()));
  Tanpyou2Read(kFolder, name.c_str(), entries.data(), 3);
  return 0;
}
