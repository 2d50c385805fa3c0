// The archiver's listing of an archive from anywhere, as a save checks what it archived:
// the listed names read back and compared with the files the save gave.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "lzh_archive.h"
#include "plat/files.h"
#include "unlha32/archivenames.h"
#include "unlha32/unlha32.h"

namespace {

const char kFolder[] = "C:\\SEEDS\\";

void Seeds(const std::string& folder) {
  // An archive the archiver's own "a" makes of a folder tree (Shift-JIS names among them).
  const std::string est = std::string(kFolder) + "data\\\x8c\xa9\x90\xcf\\";
  plat::MakeDirs(est);
  plat::WriteWholeFile(est + "0307120a1.dt1", std::string(3000, 'a'));
  plat::WriteWholeFile(std::string(kFolder) + "zai001-3.mst", "material\r\n");
  plat::WriteWholeFile(std::string(kFolder) + "data\\03.grp", std::string(600, '\0'));
  plat::MakeDirs("C:\\OUT\\");
  uldra::fuzz::SetSuiteFolder(kFolder);
  char out[512] = {};
  if (ArcCommand(nullptr, "a -r -x C:\\OUT\\tree.lzh *.*", out, sizeof out) == 0)
    uldra::fuzz::SaveSeedFile(folder, "tree.lzh", "C:\\OUT\\tree.lzh");
  else
    std::fprintf(stderr, "seed archive not made: %s\n", out);
  // Members written one by one, with names the listing must keep byte for byte.
  std::string archive;
  unlha::AppendMember(archive, "data\\a b.dt1", std::string(40, 'x'), 0);
  unlha::AppendMember(archive, "DATA\\A B.DT1", "y", 0);
  unlha::FinishArchive(archive);
  uldra::fuzz::SaveSeed(folder, "names.lzh", archive);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string input = uldra::fuzz::InputFile(data, size, "C:\\FUZZ\\in.lzh");
  std::vector<std::string> names;
  if (unlha::ListArchive(ArcCommand, nullptr, input, size, names)) {
    // Compared against files stored under the first names listed and one it lacks.
    std::vector<unlha::ArchiveFile> files;
    for (size_t i = 0; i < names.size() && i < 4; ++i) files.push_back({"C:\\FUZZ\\" + names[i], names[i]});
    files.push_back({"C:\\FUZZ\\missing.dt1", "missing.dt1"});
    volatile size_t n = unlha::ArchiveLacks(files, names).size();
    (void)n;
  }
  return 0;
}
