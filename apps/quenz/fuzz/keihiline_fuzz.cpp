// The old expense lines of the conversion: split and converted on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "oldmstconv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  std::string code, name, amount;
  if (SplitKeihiLine(line, &code, &name, &amount) && code.size() + name.size() + amount.size() + 2 != line.size())
    __builtin_trap();
  ConvKeihiLine(line);
  return 0;
}
