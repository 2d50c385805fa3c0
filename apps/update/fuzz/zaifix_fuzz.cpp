// The updater's fix-ups of the material-name masters on names files of any bytes: the
// input is the names file of both master folders; each fix-up rewrites every line and
// keeps the line count, changing a line by one byte at most.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzsupport.h"
#include "plat/files.h"
#include "updaterun.h"

namespace {

size_t Lines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n + (!text.empty() && text.back() != '\n');
}

void Seeds(const std::string& folder) {
  const std::string size(66, '1');
  std::string line = "400400000107" + std::string(54, '0') + "X" + std::string(40, ' ');
  std::string type = "0000000000001A name";
  uldra::fuzz::SaveSeed(folder, "names", line + "\r\n" + type + "\r\n" + size + "\r\n");
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 18)) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string ini = "C:\\INST\\ombrik1.ini";
  plat::RemoveTree("C:\\INST");
  plat::MakeDirs("C:\\INST\\MASTER\\1\\");
  plat::MakeDirs("C:\\INST\\MASTER\\21\\");
  plat::WriteWholeFile(ini, "[DIR]\r\nMASTER=C:\\INST\\MASTER\\\r\n");
  plat::WriteWholeFile("C:\\INST\\MASTER\\1\\zai001-3.mst", bytes);
  plat::WriteWholeFile("C:\\INST\\MASTER\\21\\zai002-3.mst", bytes);
  ConvertZaiSize(ini);
  ConvertZaiType(ini);
  // Line by line, the rules change a line by one byte at most.
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(at, end - at);
    const std::string a = ZaiSizeLine(line), b = ZaiTypeLine(line);
    if (a.size() + 1 < line.size() || a.size() > line.size() || b.size() != line.size()) __builtin_trap();
    at = end + 1;
  }
  std::string out;
  if (plat::ReadWholeFile("C:\\INST\\MASTER\\1\\zai001-3.mst", out) && Lines(out) > Lines(bytes) + 1) __builtin_trap();
  return 0;
}
