// param.txt of the work folder: read into the parameter block and the execution type.
#include <cstring>

#include "plat/files.h"
#include "tirnel3/param.h"
#include "tirnel3fuzz.h"

namespace {

std::string ParamPath() { return std::string(GetWorkDrv().c_str()) + "param.txt"; }

void Seeds(const std::string& dir) {
  tirnel3::fuzz::Install();
  char block[PARAM_LINES][PARAM_SLOT] = {};
  std::strcpy(block[0], "3");
  std::strcpy(block[1], "D:\\EST\\DATA\\見積\\00001.mit");
  std::strcpy(block[5], "工事名称　第二期");
  std::memset(block[7], 'x', PARAM_SLOT - 1);
  ParamFileWrite(block);
  uldra::fuzz::SaveSeedFile(dir, "written.txt", ParamPath());
  SetExecType(12);
  uldra::fuzz::SaveSeedFile(dir, "type12.txt", ParamPath());
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tirnel3::fuzz::Install();
  uldra::fuzz::WriteSuiteFile(ParamPath(), data, size);
  char block[PARAM_LINES][PARAM_SLOT];
  std::memset(block, 0x55, sizeof block);
  try {
    ParamFileRead(block);
  } catch (CFileException&) {
  }
  for (auto& slot : block)
    if (!std::memchr(slot, 0, PARAM_SLOT) && slot[0] != 0x55) __builtin_trap();
  const char* type = GetExecType();
  if (std::strlen(type) > 29) __builtin_trap();
  return 0;
}
