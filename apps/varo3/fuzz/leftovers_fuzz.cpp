// The leftovers list of any bytes, as the cabinet reads it at its start: a list is taken
// whole or refused with a reason; what is taken names only stems of letters and digits,
// at most 1000 of them, and reads back the same after it is written out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "leftovers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<LeftoverEntry> entries;
  std::string why;
  if (!ParseLeftoverList(text, &entries, &why)) {
    if (!entries.empty() || why.empty()) __builtin_trap();
    return 0;
  }
  if (entries.size() > 1000) __builtin_trap();
  for (const LeftoverEntry& e : entries) {
    if (e.kind < 0 || e.kind > 2 || e.stem.empty() || e.stem.size() > 20) __builtin_trap();
    for (char c : e.stem)
      if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) __builtin_trap();
  }
  std::vector<LeftoverEntry> again;
  if (!ParseLeftoverList(FormatLeftoverList(entries), &again, &why) || again != entries) __builtin_trap();
  return 0;
}
