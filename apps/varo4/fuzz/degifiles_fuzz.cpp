// The digitizer's files as a session reads them: any file as a panel sheet, a code list
// and a sheet's header, and as a working copy of a material master read at the lines a
// list names. Tables stay within their rooms and a copy's lines within the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "pavrelfiles.h"
#include "plat/files.h"

namespace {
void Seeds(const std::string& folder) {
  std::string line(252, ' ');
  std::memcpy(line.data(), "0000100010001", 13);
  uldra::fuzz::SaveSeed(folder, "copy", line + "\n" + line + "\n");
  uldra::fuzz::SaveSeed(folder, "list", "A001,1,0\r\nA002,1,1\r\n");
  uldra::fuzz::SaveSeed(folder, "sheet", "10,20\n1,100,200,50,40,\"\",\"page\",\"1\",0,0,0\n");
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = uldra::fuzz::InputFile(data, size, "C:\\FUZZ\\pavrel1_0.sht");
  std::string text;
  if (!DegiReadPanelFile(path, &text) || text.size() != size) __builtin_trap();
  static std::vector<PavrelCell> cells(kPavrelCellMax);
  static std::vector<PavrelListEntry> list(kPavrelListMax);
  int count = 0, p1 = 0, p2 = 0;
  DegiParseSheet(text.data(), text.size(), 0, 4600, 3100, cells.data(), &count, &p1, &p2);
  if (count < 0 || count > kPavrelCellMax) __builtin_trap();
  const int n = DegiParseList(text.data(), text.size(), list.data(), kPavrelListMax);
  if (n < 0 || n > kPavrelListMax) __builtin_trap();
  // The same bytes as the working copy, at the lines the list names and a few of its own.
  FILE* copy = plat::fopen(path, "rb");
  if (!copy) __builtin_trap();
  std::vector<int> lines = {0, 1, -1, (int)(size / 253), (int)(size / 253) + 1, 0x7fffffff};
  for (int i = 0; i < n && i < 64; ++i) lines.push_back(list[i].line);
  for (int line : lines) {
    ZaiItemRec item{};
    int g = -7, k = -7;
    const bool read = DegiReadCopyLine(copy, line, &item, &g, &k);
    const bool inside = line >= 0 && (long long)line * 253 + 251 <= (long long)size;
    if (read != inside) __builtin_trap();
    if (!read && (g != -7 || k != -7)) __builtin_trap();
  }
  std::fclose(copy);
  return 0;
}
