// The start parameters from a param.txt of any bytes: read into the block and the start
// record, every text terminated, the identity line read or refused as damaged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzzsupport.h"
#include "plat/files.h"
#include "startparam.h"
#include "tirnel3/param.h"
#include "tirnel3/startup.h"
#include "../../../libs/tirnel3/fuzz/tirnel3fuzz.h"

namespace {
std::string ParamPath() { return std::string((const char*)GetWorkDrv()) + "param.txt"; }

// One block serves all three seeds: each variant changes a few lines and keeps the rest from the
// one before, so the order of the steps matters.
void Seeds(const std::string& dir) {
  tirnel3::fuzz::Install();
  char block[PARAM_LINES][PARAM_SLOT] = {};
  std::strcpy(block[0], "1");
  std::strcpy(block[1], "1,100,100");
  std::strcpy(block[2], "0,2601,260101,2601010011");
  std::strcpy(block[3], "M-1");
  std::strcpy(block[4], "2026/ 1/ 2");
  std::memset(block[7], 'k', 100);
  std::strcpy(block[17], "2,1");
  std::strcpy(block[18], "4660,33,00000000000000ff");
  ParamFileWrite(block);
  uldra::fuzz::SaveSeedFile(dir, "cabinet.txt", ParamPath());
  std::strcpy(block[0], "3");
  // The first number is the largest that 64 unsigned bits can hold.
  std::strcpy(block[18], "18446744073709551615,2");
  ParamFileWrite(block);
  uldra::fuzz::SaveSeedFile(dir, "ledger.txt", ParamPath());
  block[18][0] = 0;
  ParamFileWrite(block);
  uldra::fuzz::SaveSeedFile(dir, "earlier.txt", ParamPath());
}
}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tirnel3::fuzz::Install();
  uldra::fuzz::WriteSuiteFile(ParamPath(), data, size);
  static char block[PARAM_LINES][PARAM_SLOT];
  // The block is static, so without this clearing, text from the previous input could pass for
  // text of this one.
  std::memset(block, 0, sizeof block);
  try {
    // A CFileException counts as a proper refusal of the file; another exception type would escape
    // and end the run as a crash.
    ParamFileRead(block);
  } catch (CFileException&) {
    return 0;
  }
  Varo4StartParamRec p;
  FillVaro4StartParam(block, &p);
  const char* texts[] = {p.tanStem, p.hikStem, p.mituStem, p.mituNo, p.torihikiName, p.koujiName, p.kenmei, p.date};
  // memchr looks for the terminator within the slot, where strlen would run on past a text that
  // lacks one.
  for (const char* t : texts)
    if (!std::memchr(t, 0, PARAM_SLOT)) __builtin_trap();
  if (p.recordHanded < -1 || p.recordHanded > 1) __builtin_trap();
  // A mark or a digest may come only with recordHanded 1; both 0 and -1 must leave them empty.
  if (p.recordHanded != 1 && (p.recordMark != 0 || p.recordDigested)) __builtin_trap();
  // Without tanpyou the mark has to fit 16 bits, at most 65535.
  if (!p.tanpyou && p.recordMark > 0xFFFF) __builtin_trap();
  if (p.recordKind < 0 || p.recordKind > 255) __builtin_trap();
  return 0;
}
