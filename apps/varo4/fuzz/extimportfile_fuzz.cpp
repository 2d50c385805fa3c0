// A text file from anywhere imported into an open estimate: into a level-1 sheet, which
// stops when full, and into a level-2 sheet, which goes on in new items named after the
// file. The first input byte chooses the separator, the line settings, appending and the
// column assignment; the rest is the file. The sheets written stay readable and within
// their rows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "../../../libs/tirnel3/fuzz/tirnel3fuzz.h"
#include "estimatestem.h"
#include "extimport.h"
#include "gavrin3/gavrin3.h"
#include "startparam.h"
#include "varo4doc.h"
#include "varo4ini.h"

namespace {

const std::string& Stem() { return FuzzEstimateStem(); }

SheetRow ItemRow(const char* name, int slot) {
  SheetRow r{};
  r.kind = 21;
  r.flags = kRowVertical | kRowHorizontal | kRowExpense | kRowTax;
  std::strcpy(r.name, name);
  r.estimateQty = 1;
  r.childSlot = (uint8_t)slot;
  return r;
}

// A new estimate with one item on level 1 and its empty sheet on level 2.
void NewEstimate(const std::string& stem) {
  MakeNewBigKoumoku(nullptr, stem.c_str(), nullptr, 4);
  auto s = std::make_unique<SheetBlock>();
  SheetInitial(s.get());
  s->rows[0] = ItemRow("工事A", 0);
  WriteSheet1(nullptr, stem.c_str(), s.get());
  SheetInitial(s.get());
  WriteSheet2(nullptr, stem.c_str(), s.get(), 0);
  unsigned char loc[kLocTableSize] = {};
  loc[0] = 1;
  WriteLoc1(nullptr, stem.c_str(), loc);
}

void CheckSheet(const std::string& stem, int level, int block) {
  auto s = std::make_unique<SheetBlock>();
  const int r = level == 1 ? ReadSheet1(nullptr, stem.c_str(), s.get()) : ReadSheet2(nullptr, stem.c_str(), s.get(), block);
  if (r != 1) return;
  for (const SheetRow& row : s->rows)
    if (strnlen(row.name, sizeof row.name) >= sizeof row.name) __builtin_trap();
}

void Seeds(const std::string& dir) {
  std::string lines(1, '\0');
  for (int i = 1; i <= 320; ++i) lines += "品" + std::to_string(i) + ",VVF 2.0,m," + std::to_string(i) + ",1500,,,備考\r\n";
  uldra::fuzz::SaveSeed(dir, "rows", lines);
  uldra::fuzz::SaveSeed(dir, "tabs", std::string(1, '\x05') + "ｹｰﾌﾞﾙ\tＣＶ\t本\t2\t300\r\n\"a\tb\"\t1\n");
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  const std::string& stem = Stem();
  tirnel3::fuzz::Install();
  const uint8_t opt = data[0];
  static const int kSeparators[] = {',', '\t', ' ', ','};
  const int separator = kSeparators[opt & 3];
  const int vertical = (opt >> 2) & 1, horizontal = (opt >> 3) & 1, tax = (opt >> 4) & 1, append = (opt >> 5) & 1;
  int assign[kExtTargets];
  for (int t = 0; t < kExtTargets; ++t) assign[t] = (opt & 0x40) ? (t * 3) % 22 - 1 : t;
  const char* path = uldra::fuzz::InputFile(data + 1, size - 1, "C:\\FUZZ\\単価表.txt");
  NewEstimate(stem);
  for (int level : {2, 1}) {
    auto doc = std::make_unique<CVaro4Doc>();
    doc->m_fileName = "A0001";
    doc->m_level = level;
    doc->m_curBlock = level == 1 ? -1 : 0;
    doc->m_parentBlock = -1;
    if (doc->LoadSheets(nullptr) != 1) continue;
    ImportExtFile(doc.get(), nullptr, path, assign, separator, vertical, horizontal, tax, append);
    CheckSheet(stem, level, 0);
  }
  // The sheet writes replace their files through temporary names: a look-up of a name the
  // folder lacks applies the change notices now, so that the listing the suite remembers
  // drops those names within this input (else libFuzzer runs it again with a leak scan).
  plat::FileExists(stem + ".none");
  return 0;
}
