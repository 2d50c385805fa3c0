// Marking an estimate printed in a drawer file from outside, of any length: the record is
// found by the estimate's stem as the file holds it and written back in place, no other
// byte touched; a drawer that names no such estimate is left as it was.
//
// Input: a byte for the length of the stem (0-15), the stem, then the drawer file.
#include <algorithm>
#include <cstring>
#include <string>

#include "../../tirnel3/fuzz/tirnel3fuzz.h"
#include "cabinet/records.h"
#include "gavrin3/estimate.h"

namespace {

using cabinet::HikRecord;
const char* kDrawer = "C:\\FUZZ\\010101.hik";

void Seeds(const std::string& dir) {
  std::string block(sizeof(HikRecord) * 3, '\0');
  for (int r = 0; r < 3; ++r) {
    HikRecord h{};
    h.flag = (uint8_t)(r == 1 ? 0 : 1);
    h.mituIdx = (uint16_t)(r + 1);
    cabinet::PutField(h.stem, "01010" + std::to_string(r + 1) + "1");
    std::memcpy(block.data() + r * sizeof h, &h, sizeof h);
  }
  uldra::fuzz::SaveSeed(dir, "drawer.bin", std::string{9} + "010103" "1" "\\" "x" + block);
  uldra::fuzz::SaveSeed(dir, "named.bin", std::string{7} + "0101011" + block + "tail");
}

// The drawer as the mark leaves it: the first used record whose stem is name marked, in
// place; the file as it was when none is.
std::string Expected(std::string file, const std::string& name, bool* found) {
  *found = false;
  for (size_t at = 0; at + sizeof(HikRecord) <= file.size(); at += sizeof(HikRecord)) {
    HikRecord h;
    std::memcpy(&h, file.data() + at, sizeof h);
    if (h.flag == 0 || cabinet::FieldText(h.stem) != name) continue;
    h.printed = 1;
    h.prnYear = 2026;
    h.prnMonth = 12;
    h.prnDay = 16;
    std::memcpy(file.data() + at, &h, sizeof h);
    *found = true;
    break;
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
  uldra::fuzz::WriteSuiteFile(kDrawer, file.data(), file.size());
  const int result = UpdateSheetAttrPrinted(kDrawer, stem.c_str(), 2026, 12, 16);
  const std::string now = uldra::fuzz::ReadSuiteFile(kDrawer);
  // The estimate's name is the stem's last part, after its folder.
  const size_t cut = stem.find_last_of("\\/");
  const std::string name = cut == std::string::npos ? stem : stem.substr(cut + 1);
  if (name.empty() || name.size() > sizeof(HikRecord::stem)) {
    if (result != 0 || now != file) __builtin_trap();
    return 0;
  }
  bool found = false;
  const std::string want = Expected(file, name, &found);
  if (result != (found ? 1 : -1) || now != want) __builtin_trap();
  return 0;
}
