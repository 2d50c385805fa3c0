// The three old-master readers on any line, with output buffers of exactly 30 and 100
// bytes (the sanitizer catches a byte written past them).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dralin/readers.h"

namespace {
// Feeds one arbitrary line to readers of all three versions, which write into the separate heap
// blocks of a single Out. The blocks are reused from call to call and freed when Out goes out of
// scope.
struct Out {
  char* s[19];
  char* labor;
  Out() {
    // Slots 7, 8 and 9 are the long ones, so only these may be passed as name, symbol text or
    // specification.
    for (int i = 0; i < 19; ++i) s[i] = static_cast<char*>(std::malloc(i == 7 || i == 8 || i == 9 ? 100 : 30));
    labor = static_cast<char*>(std::malloc(120));
  }
  ~Out() {
    for (char* p : s) std::free(p);
    std::free(labor);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input has no terminator, so the copy supplies one; a zero byte within it ends the line
  // early.
  const std::string line(reinterpret_cast<const char*>(data), size);
  Out o;
  char** s = o.s;
  char* name = s[7];
  dralin::v500::SetMst1Data(line.c_str(), s[0], name, s[1]);
  dralin::v300::SetMst1Data(line.c_str(), s[0], name, s[1], s[2]);
  dralin::v500::SetMst2Data(line.c_str(), s[0], s[1], name, s[2], s[3], s[4], s[5], s[6], s[10], s[11], s[12]);
  dralin::v300::SetMst2Data(line.c_str(), s[0], s[1], name, s[2], s[3], s[4], s[5], s[6], s[10], s[11], s[12], s[13],
                            s[14], s[15]);
  dralin::v500::SetMst3Data(line.c_str(), s[0], s[1], s[2], s[3], s[4], s[5], s[7], s[8], s[9], s[6], s[10], s[11],
                            s[12], s[13], s[14], s[15], o.labor, s[16]);
  dralin::v400::SetMst3Data(line.c_str(), s[0], s[1], s[2], s[3], s[4], s[5], s[7], s[8], s[9], s[6], s[10], s[11],
                            o.labor, s[12], s[13], s[14]);
  // Version 300 writes its two labour factors to separate short buffers, so labor is not passed.
  dralin::v300::SetMst3Data(line.c_str(), s[0], s[1], s[2], s[3], s[4], s[7], s[8], s[9], s[5], s[6], s[10], s[11],
                            s[12], s[13], s[14], s[15], s[16]);
  return 0;
}
