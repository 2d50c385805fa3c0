// Setting an entry's total and printed mark in an entry file from outside, of any length:
// the entry is found by its stem as the file holds it, and only its field changes; an
// entry file that names no such entry is left as it was.
//
// Input: a byte for the length of the stem (0-15), the stem, then the entry file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "tirnel3/ledger.h"
#include "tirnel3fuzz.h"

namespace {

const char* kFolder = "C:\\FUZZ\\";
const std::string kFile = std::string(kFolder) + "ta001";

void Seeds(const std::string& dir) {
  tirnel3::fuzz::Install();
  std::string block(TANP2_BLOCK, '\0');
  for (int r : {0, 7, 99}) {
    TanpEntryRecord e{};
    e.kind = 2;
    e.id = (uint16_t)(r + 1);
    std::snprintf(e.stem, sizeof e.stem, "ta001%03d", r + 1);
    e.total = 1000.0 * r;
    std::memcpy(block.data() + (size_t)r * sizeof e, &e, sizeof e);
  }
  uldra::fuzz::SaveSeed(dir, "entries.bin", std::string{8} + "ta001008" + block);
  uldra::fuzz::SaveSeed(dir, "short.bin", std::string{8} + "ta001001" + block.substr(0, 400));
}

// The entry file as the change leaves it: the first used entry that carries the stem
// changed by change; the file as it was when none does.
template <class Change>
std::string Expected(std::string file, const std::string& stem, bool* found, Change change) {
  *found = false;
  std::string block = file;
  block.resize(TANP2_BLOCK, '\0');
  for (int r = 0; r < TANP_ENTRIES; ++r) {
    TanpEntryRecord e;
    std::memcpy(&e, block.data() + (size_t)r * sizeof e, sizeof e);
    if (e.kind == 0 || std::string(e.stem, strnlen(e.stem, sizeof e.stem)) != stem) continue;
    change(e);
    std::memcpy(block.data() + (size_t)r * sizeof e, &e, sizeof e);
    *found = true;
    return block;
  }
  return file;
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  tirnel3::fuzz::Install();
  const size_t n = std::min<size_t>(data[0] % 16, size - 1);
  std::string stem((const char*)data + 1, n);
  stem.resize(strnlen(stem.c_str(), stem.size()));
  const std::string file((const char*)data + 1 + n, size - 1 - n);
  for (int step = 0; step < 2; ++step) {
    uldra::fuzz::WriteSuiteFile(kFile, file.data(), file.size());
    bool found = false;
    std::string want;
    int result;
    if (step == 0) {
      want = Expected(file, stem, &found, [](TanpEntryRecord& e) { e.total = 4321.5; });
      result = Tanpyou2SetTotal(kFolder, "ta001", stem.c_str(), 3, 4321.5);
    } else {
      want = Expected(file, stem, &found, [](TanpEntryRecord& e) { e.printed = 1; });
      result = Tanpyou2SetPrinted(kFolder, "ta001", stem.c_str(), 3);
    }
    const std::string now = uldra::fuzz::ReadSuiteFile(kFile);
    if (stem.empty()) {
      if (result != 0 || now != file) __builtin_trap();
      continue;
    }
    if (result != (found ? 1 : -1)) __builtin_trap();
    // What was written is the block with the one field changed (the bytes past a block in
    // a longer file were never the entries'); nothing when no entry carries the stem.
    if (now != want) __builtin_trap();
  }
  return 0;
}
