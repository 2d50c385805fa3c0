// The drive table from outside: the user's drives.ini of any content, and the same text
// as $ULDRA_DRIVES, then every letter looked up (its folder, its kind, a path on it) and
// the current folder taken from it.
#include <cstdlib>
#include <string>

#include "fuzzsupport.h"
#include "plat/paths.h"

namespace {

void Seeds(const std::string& dir) {
  uldra::fuzz::SaveSeed(dir, "table.ini",
                        "# drives\r\nC=/tmp/c\r\n[x]\r\nA=!/media/floppy\r\nD: = ~/d \r\nZ=\r\n;\r\nq=/x\r\n");
  uldra::fuzz::SaveSeed(dir, "env.ini", "C=/tmp;D=!;E=~;F=relative/dir\nG==/g");
}

void LookUpEveryLetter() {
  plat::ReloadDriveTable();
  GetLogicalDrives();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string root = std::string(1, letter) + ":\\";
    plat::DriveFolder(letter);
    plat::IsRemovableDrive(letter);
    GetDriveType(root.c_str());
    plat::HostPath(root + "DATA\\..\\" "\x95\x5c" "\\x");  // a 0x5C trail byte in a name
  }
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string table = [] {
    uldra::fuzz::Root();
    const std::string file = plat::DriveTableFile();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    return file;
  }();
  const std::string text((const char*)data, size);
  const std::string drives = std::getenv("ULDRA_DRIVES");  // the private installation's
  unsetenv("ULDRA_DRIVES");
  uldra::fuzz::WriteHostFile(table, text);
  LookUpEveryLetter();
  // The environment's table: its text ends at the first NUL.
  setenv("ULDRA_DRIVES", text.c_str(), 1);
  LookUpEveryLetter();
  setenv("ULDRA_DRIVES", drives.c_str(), 1);
  plat::ReloadDriveTable();
  return 0;
}
