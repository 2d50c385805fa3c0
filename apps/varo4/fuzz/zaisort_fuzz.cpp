// The master order of a sheet's material rows with masters from anywhere: the input
// (the construction materials, the work kinds and the item files, cut as the quenz master
// targets cut theirs) is laid as the first master set of the first trade, and a sheet of
// material rows naming codes the masters may or may not hold is sorted by it. The sort
// keeps every row and moves only the material rows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "../../../libs/tirnel3/fuzz/tirnel3fuzz.h"
#include "../../quenz/fuzz/masterinput.h"
#include "gavrin3/sheetrec.h"
#include "zaisort.h"

namespace {

void Seeds(const std::string& dir) {
  uldra::fuzz::SaveSeed(dir, "masters", quenzfuzz::MasterSeed(3));
  uldra::fuzz::SaveSeed(dir, "few", quenzfuzz::MasterSeed(1));
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  tirnel3::fuzz::Install();
  const quenzfuzz::MasterFiles f = quenzfuzz::SplitMasterInput(std::string(reinterpret_cast<const char*>(data), size));
  const auto put = [](const std::string& name, const std::string& bytes) {
    uldra::fuzz::WriteSuiteFile(tirnel3::fuzz::MstFile(0, name.c_str()), bytes.data(), bytes.size());
  };
  put("zairyou1.mst", f.groups);
  put("zairyou2.mst", f.kinds);
  put("zai001-3.mst", f.names);
  put("zai002-3.mst", f.names.substr(f.names.size() / 2));

  // Material rows of codes 0..3 in a spread of orders, with other rows between them.
  static SheetBlock sheet;
  std::memset(&sheet, 0, sizeof sheet);
  const int kind = ZaiKindOfMaster(1, 0);
  const int rows = 60;
  for (int i = 0; i < rows; ++i) {
    SheetRow& r = sheet.rows[i];
    const uint8_t b = size ? data[(size_t)i * 31 % size] : (uint8_t)i;
    r.kind = (uint16_t)(i % 7 == 6 ? 21 : kind);
    r.group.groupCode = (int32_t)((b ^ i) & 3);
    r.workKind.kindCode = (int32_t)((b >> 2) & 3);
    r.item.itemNo = (int32_t)((b >> 4) & 7);
    r.unitPrice = i;  // tells the rows apart
  }
  SortZaiMasterPass(&sheet, 0, rows, 1, 0, nullptr, nullptr);
  double sum = 0;
  int materials = 0;
  for (int i = 0; i < rows; ++i) {
    sum += sheet.rows[i].unitPrice;
    if (sheet.rows[i].kind == kind) ++materials;
    if ((i % 7 == 6) != (sheet.rows[i].kind == 21)) __builtin_trap();
  }
  if (sum != rows * (rows - 1) / 2 || materials != rows - rows / 7) __builtin_trap();
  return 0;
}
