/*
 * Builds the edit switch's lists from the estimate's sheet files, not from a document in memory.
 * Both lists go through Extract, which pairs the name and slot arrays filled by the koumoku
 * extractors into entries. The work item list starts from the level-1 items and reads the .dt2
 * block of each.
 */
#include "editswitch.h"

#include <cstring>
#include <memory>

#include "gavrin3/sheetfile.h"

namespace {
enum : int { kMaxItems = 100, kMaxWorkItems = 200, kNameStep = 61 };

// The item rows ExtractBig/SmallKoumoku give of a sheet, as entries.
std::vector<EditSwitchEntry> Extract(const SheetBlock* sheet, bool big) {
  std::vector<char> names((size_t)kSheetRows * kNameStep, 0);
  std::vector<int> slots(kSheetRows, -1);
  int n = big ? ExtractBigKoumoku(sheet, names.data(), nullptr, slots.data(), nullptr)
              : ExtractSmallKoumoku(sheet, names.data(), nullptr, slots.data(), nullptr);
  std::vector<EditSwitchEntry> out;
  for (int i = 0; i < n && i < kMaxItems; ++i) {
    EditSwitchEntry e;
    const char* name = &names[(size_t)i * kNameStep];
    // The length is bounded by the step, so a name without a NUL never runs into the next one.
    e.name.assign(name, strnlen(name, kNameStep));
    e.block = slots[i];
    out.push_back(std::move(e));
  }
  return out;
}
}  // namespace

std::vector<EditSwitchEntry> ListKaisouItems(HWND owner, const char* base) {
  auto sheet = std::make_unique<SheetBlock>();
  if (ReadSheet1(owner, base, sheet.get()) != 1) return {};
  return Extract(sheet.get(), true);
}

std::vector<EditSwitchEntry> ListAllKoujiItems(HWND owner, const char* base) {
  std::vector<EditSwitchEntry> out;
  auto sheet = std::make_unique<SheetBlock>();
  for (const EditSwitchEntry& item : ListKaisouItems(owner, base)) {
    // An item without a usable block number is passed over, as is one whose block cannot be read;
    // the items after it are still listed.
    if (item.block < 0 || item.block >= kLocTableSize) continue;
    if (ReadSheet2(owner, base, sheet.get(), item.block) != 1) continue;
    for (EditSwitchEntry& w : Extract(sheet.get(), false)) {
      if ((int)out.size() >= kMaxWorkItems) return out;
      w.parentBlock = item.block;
      w.parentName = item.name;
      out.push_back(std::move(w));
    }
  }
  return out;
}
