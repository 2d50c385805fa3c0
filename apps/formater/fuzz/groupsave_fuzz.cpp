// A saved group's files from a removable drive on any bytes: its group.txt name line and
// the names of its files, as the restore lists and checks them before they become paths.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "layoutgroups.h"
#include "plat/files.h"
#include "fuzzsupport.h"
#include "plat/paths.h"

namespace {
std::string Folder() {
  // In the process's private installation, which goes when the process ends.
  static const std::string folder = [] {
    uldra::fuzz::WriteSuiteFile("C:\\GROUP\\.keep", "", 0);
    return std::string("C:\\GROUP");
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string save = Folder();
  plat::WriteWholeFile(save + "\\group.txt", bytes);
  std::string name;
  if (ReadSaveName(save, &name) && name.size() > GROUP_NAME_BYTES) std::abort();
  // The same bytes as a name from the drive.
  const std::string cut = CutToBytes(bytes, GROUP_NAME_BYTES);
  if (cut.size() > GROUP_NAME_BYTES || bytes.compare(0, cut.size(), cut) != 0) std::abort();
  if (IsPlainFileName(bytes) && (bytes.find("..") != std::string::npos || bytes.empty())) std::abort();
  (void)StemOf(bytes);
  return 0;
}
