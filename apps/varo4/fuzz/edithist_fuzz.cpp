// An input history file of the sheet editor from anywhere: at most the editor's 50 entries
// are read, none with a line feed or longer than the line buffer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "edithist.h"
#include "fuzzsupport.h"

namespace {

void Seeds(const std::string& dir) {
  std::string s;
  for (int i = 1; i <= 60; ++i) s += "ｹｰﾌﾞﾙ VVF" + std::to_string(i) + "\n";
  uldra::fuzz::SaveSeed(dir, "entries", s);
  uldra::fuzz::SaveSeed(dir, "long", std::string(2100, 'x') + "\r\n配管\n");
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int kMax = 50;
  static std::string entries[kMax + 1];
  const char* path = uldra::fuzz::InputFile(data, size, "C:\\varo4_edithist1.ini");
  entries[kMax] = "guard";
  const int n = ReadEditHistory(path, entries, kMax);
  if (n < 0 || n > kMax || entries[kMax] != "guard") __builtin_trap();
  for (int i = 0; i < n; ++i)
    if (entries[i].size() > 1023 || entries[i].find('\n') != std::string::npos) __builtin_trap();
  return 0;
}
