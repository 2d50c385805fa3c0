// histry.mst of the system folder: lists read, one updated with a text of the input
// and read back.
#include <cstring>
#include <string>

#include "tirnel3/history.h"
#include "tirnel3fuzz.h"

namespace {

// The file the history functions read and write: in the folder the path settings name.
std::string HistPath() {
  char folder[256] = {};
  GetPathIni(folder);
  return std::string(folder) + "histry.mst";
}

void Seeds(const std::string& dir) {
  tirnel3::fuzz::Install();
  UpdateHist(0, "C:\\ULDRA\\DATA\\見積\\");
  UpdateHist(0, "工事");
  UpdateHist(7, "第三ビル新築工事　電気設備");
  for (int i = 0; i < 35; ++i) UpdateHist(99, ("entry " + std::to_string(i)).c_str());
  uldra::fuzz::SaveSeedFile(dir, "written.mst", HistPath());
  uldra::fuzz::SaveSeed(dir, "short.mst", uldra::fuzz::ReadSuiteFile(HistPath()).substr(0, 150));
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tirnel3::fuzz::Install();
  uldra::fuzz::WriteSuiteFile(HistPath(), data, size);
  char slots[HIST_ENTRIES][HIST_SLOT];
  // Each read takes the whole file: the first, the last and a few lists the input names.
  const int lists[] = {0, HIST_LISTS - 1, size > 1 ? data[1] % HIST_LISTS : 1, size > 2 ? data[2] % HIST_LISTS : 2};
  for (int list : lists) {
    std::memset(slots, 0x55, sizeof slots);
    int n = ReadHist(list, slots);
    if (n < 0 || n > HIST_ENTRIES) __builtin_trap();
    for (int i = 0; i < n; ++i)
      if (!std::memchr(slots[i], 0, HIST_SLOT)) __builtin_trap();
  }
  // A text from the end of the input, any length.
  std::string text((const char*)data + size / 2, size - size / 2);
  text.resize(strnlen(text.c_str(), text.size()));
  const int list = size ? data[0] % HIST_LISTS : 0;
  if (UpdateHist(list, text.c_str()) > 0) {
    ReadHist(list, slots);
    if (std::strlen(slots[0]) >= HIST_SLOT) __builtin_trap();
  }
  return 0;
}
