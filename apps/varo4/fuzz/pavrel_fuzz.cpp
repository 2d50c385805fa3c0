// Any bytes as a panel sheet (fixed and page), as a material-code list and as the fixed
// sheet's header of labels and colours.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pavrelfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  static std::vector<PavrelCell> cells(kPavrelCellMax);
  static std::vector<PavrelListEntry> list(kPavrelListMax);
  int count = 0, p1 = 0, p2 = 0;
  DegiParseSheet(text, size, 0, 4600, 3100, cells.data(), &count, &p1, &p2);
  DegiParseSheet(text, size, 1, 4600, 3100, cells.data(), &count, nullptr, nullptr);
  DegiParseList(text, size, list.data(), kPavrelListMax);
  DegiSheetLook look;
  DegiParseSheetLook(text, size, &look);
  return 0;
}
