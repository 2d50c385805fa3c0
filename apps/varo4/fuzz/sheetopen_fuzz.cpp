// An estimate's files from anywhere, opened as the estimating editor opens them: the item
// lists of its choice box, the level-1 sheet, every child sheet the slot maps name (levels
// 2 and 3) with the text of every cell, each recalculated and saved with its totals carried
// up.
// The input chooses the length of each of the six files (0 bytes up to more than two
// sheets), so that any file can be shorter than the records it should hold; their bytes
// are the rest of the input, repeated, so that a short input still fills whole sheets
// with numbers no program wrote.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "../../../libs/tirnel3/fuzz/tirnel3fuzz.h"
#include "estimatestem.h"
#include "editswitch.h"
#include "gavrin3/gavrin3.h"
#include "startparam.h"
#include "varo4doc.h"
#include "varo4ini.h"

namespace {

const char* const kExts[] = {".atr", ".dt1", ".dt2", ".dt3", ".loc1", ".loc2"};
constexpr size_t kFiles = sizeof kExts / sizeof kExts[0];

const std::string& Stem() { return FuzzEstimateStem(); }

// Every cell of the sheet in a buffer of the size the grid paints from.
void Cells(const CVaro4Doc& doc) {
  char text[256];
  for (int row = 0; row < kSheetRows; ++row) {
    if (!doc.m_cur->rows[row].kind) continue;
    for (int col = 1; col <= 22; ++col) {
      doc.GetCellText(0, col, row, text);
      if (std::strlen(text) >= sizeof text) __builtin_trap();
    }
  }
}

void Open(CVaro4Doc& doc, int level, int block, int parentBlock) {
  doc.m_level = level;
  doc.m_curBlock = block;
  doc.m_parentBlock = parentBlock;
  if (doc.LoadSheets(nullptr) != 1) return;
  double amount = 0, amount2 = 0, cost = 0;
  doc.GetSheetGoukei(&amount, &amount2, &cost, 0, kSheetRows);
  Cells(doc);
  doc.SaveSheets(nullptr, level);
}

// A header of lengths and one sheet row's worth of pattern: a priced material row.
void Seeds(const std::string& dir) {
  Stem();
  std::string in;
  const uint16_t lengths[kFiles] = {1000, 25000, 50200, 0, 25, 100};
  in.append(reinterpret_cast<const char*>(lengths), sizeof lengths);
  SheetRow row{};
  row.kind = 3;
  row.flags = kRowVertical | kRowHorizontal | kRowTax;
  std::strcpy(row.name, "配管");
  row.takeoffQty = row.estimateQty = 2;
  row.unitPrice = 1500;
  row.amount = 3000;
  row.childSlot = 1;
  in.append(reinterpret_cast<const char*>(&row), sizeof row);
  uldra::fuzz::SaveSeed(dir, "rows.bin", in);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& stem = Stem();
  tirnel3::fuzz::Install();
  // Two bytes per file: its length in units of eight bytes.
  size_t lengths[kFiles] = {};
  const size_t head = std::min(size, 2 * kFiles);
  for (size_t i = 0; i + 1 < head; i += 2) lengths[i / 2] = (size_t)(data[i] | data[i + 1] << 8) * 8;
  const uint8_t* body = data + head;
  const size_t bodySize = size - head;
  for (size_t f = 0; f < kFiles; ++f) {
    std::string bytes(lengths[f], '\0');
    for (size_t i = 0; bodySize && i < bytes.size(); ++i) bytes[i] = (char)body[(i + f * 7) % bodySize];
    uldra::fuzz::WriteSuiteFile(stem + kExts[f], bytes.data(), bytes.size());
  }

  ListKaisouItems(nullptr, stem.c_str());
  ListAllKoujiItems(nullptr, stem.c_str());
  auto doc = std::make_unique<CVaro4Doc>();
  doc->m_fileName = "A0001";
  Open(*doc, 1, 0, -1);
  unsigned char loc1[kLocTableSize] = {}, loc2[kLocTableSize] = {};
  int firstItem = -1, opened = 0;
  if (ReadLoc1(nullptr, stem.c_str(), loc1) == 1)
    for (int b = 0; b < kLocTableSize && opened < 3; ++b)
      if (loc1[b]) {
        if (firstItem < 0) firstItem = b;
        Open(*doc, 2, b, -1);
        ++opened;
      }
  opened = 0;
  if (firstItem >= 0 && ReadLoc2(nullptr, stem.c_str(), loc2) == 1)
    for (int b = 0; b < kLocTableSize && opened < 2; ++b)
      if (loc2[b]) {
        Open(*doc, 3, b, firstItem);
        ++opened;
      }
  // The sheet writes replace their files through temporary names: a look-up of a name the
  // folder lacks (one that is there answers without the listing) applies the change
  // notices now, so that the listing the suite remembers drops those names within this
  // input. Otherwise each input ends holding more than it began with, and libFuzzer runs
  // it a second time with a leak scan.
  plat::FileExists(stem + ".none");
  return 0;
}
