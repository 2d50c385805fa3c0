// The library's format engine: any format text with a fixed argument list (slots that
// name a text, so every "%s" has one; doubles made of two such slots), and the floating
// formatter with any conversion and any double.
#include <cstdint>
#include <cstring>
#include <string>

#include "format.h"
#include "fuzzsupport.h"
#include "plat/addrhandle.h"

namespace {
void Seeds(const std::string& dir) {
  uldra::fuzz::SaveSeed(dir, "floats.txt", "%5.2f %-6.1f %*.*f %g %e %E %+d %");
  uldra::fuzz::SaveSeed(dir, "ints.txt", "%d %5x %-3X %lu %c %s %ls %o %%");
  uldra::fuzz::SaveSeed(dir, "odd.txt", "%***f %1.2.3f %99999999999999g %.999f %0-5g");
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char kText[] = "テキスト";
  static const uint32_t handle = plat::RegisterAddress(kText);
  static int32_t slots[64];
  for (int32_t& s : slots) s = (int32_t)handle;
  const std::string format((const char*)data, size);  // a NUL inside ends the format early
  halvo::SlotArgs args(slots, 64);
  const std::string out = halvo::FormatText(format.c_str(), args);
  // Every conversion is bounded: nothing grows beyond the format's own length and the
  // limit per conversion.
  if (out.size() > size + (size / 2 + 1) * halvo::kConversionMax) __builtin_trap();
  double v;
  std::memcpy(&v, data, size >= 8 ? 8 : 0);
  if (size < 8) v = 0;
  if (halvo::FormatFloating(format, v).size() > halvo::kConversionMax) __builtin_trap();
  return 0;
}
