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

  // Round trip: texts from the input (any bytes but the line ends and NUL, as the cabinet
  // hands them over), written and read back, each as the writer put it in its line.
  char out[PARAM_LINES][PARAM_SLOT] = {};
  size_t line = 0, at = 0;
  for (size_t i = 0; i < size && line < PARAM_LINES; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      ++line;
      at = 0;
    } else if (c != '\r' && c != 0 && at < PARAM_SLOT - 1) {
      out[line][at++] = c;
    }
  }
  try {
    ParamFileWrite(out);
    std::string written;
    if (!plat::ReadWholeFile(ParamPath(), written)) return 0;
    char back[PARAM_LINES][PARAM_SLOT];
    std::memset(back, 0x55, sizeof back);
    ParamFileRead(back);
    size_t from = 0;
    for (int i = 0; i < PARAM_LINES; ++i) {
      const size_t end = written.find("\r\n", from);
      if (end == std::string::npos) __builtin_trap();
      if (written.compare(from, end - from, back[i]) != 0 || std::strlen(back[i]) != end - from) __builtin_trap();
      if (std::strncmp(back[i], out[i], std::strlen(back[i])) != 0) __builtin_trap();  // a cut, never a change
      from = end + 2;
    }
  } catch (CFileException&) {
  }
  return 0;
}
