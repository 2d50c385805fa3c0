// The leftovers list of any bytes, as the cabinet reads it at its start: a list is taken
// whole or refused with a reason; what is taken names only known kinds of entry, a move
// with both its drawer stems and no other entry with a second one, stems of letters and digits,
// at most 1000 of them, and an installation mark of letters and digits, and reads back the
// same after it is written out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "leftovers.h"

namespace {
bool Plain(const std::string& s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<LeftoverEntry> entries;
  std::string why, mark = "x";
  if (!ParseLeftoverList(text, &entries, &why, &mark)) {
    if (!entries.empty() || why.empty() || !mark.empty()) __builtin_trap();
    return 0;
  }
  if (entries.size() > 1000 || mark.size() > 32 || !Plain(mark)) __builtin_trap();
  for (const LeftoverEntry& e : entries) {
    if (e.kind < 0 || e.kind > kLeftoverYearCopy || e.stem.empty() || e.stem.size() > 20 || !Plain(e.stem))
      __builtin_trap();
    // Only a move names the drawer stem it came from.
    if (e.kind == kLeftoverMove ? e.from.empty() || e.from.size() > 20 || !Plain(e.from) : !e.from.empty())
      __builtin_trap();
  }
  std::vector<LeftoverEntry> again;
  std::string markAgain;
  if (!ParseLeftoverList(FormatLeftoverList(entries, mark), &again, &why, &markAgain) || again != entries ||
      markAgain != mark)
    __builtin_trap();
  return 0;
}
