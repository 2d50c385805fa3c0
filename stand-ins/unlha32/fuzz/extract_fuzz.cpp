// Archives from anywhere extracted to disk with the command lines the programs give: the
// standard masters and system restores of quenz, the backup restores, and the updater's
// flat extraction through a work folder. Whatever the archive names, nothing is written
// outside the target folder (and the work folder the command names).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzzsupport.h"
#include "lzh_archive.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "unlha32/unlha32.h"

namespace {

// Every file and folder of the private installation lies where an extraction may write,
// or is the process's own (its settings, windows and scratch files).
void CheckNothingOutside() {
  namespace fs = std::filesystem;
  const fs::path root = uldra::fuzz::Root();
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string rel = fs::relative(it->path(), root, ec).generic_string();
    if (it->is_symlink(ec)) __builtin_trap();
    bool allowed = false;
    for (const char* prefix : {"C/FUZZ", "C/OUT/T", "C/W", "home", "registry", "atoms", "runtime", "tmp"}) {
      const std::string p(prefix);
      if (rel == p || rel.rfind(p + "/", 0) == 0 || p.rfind(rel + "/", 0) == 0) allowed = true;
    }
    if (rel == "C") allowed = true;
    if (!allowed) __builtin_trap();
  }
}

void Seeds(const std::string& folder) {
  std::string archive;
  unlha::AppendMember(archive, "data\\見積\\0307120a1.dt1", std::string(3000, 'a'), 0);
  unlha::AppendMember(archive, "zai001-3.mst", "material\r\n", 0);
  unlha::AppendMember(archive, "Data\\03.grp", std::string(600, '\0'), 0);
  unlha::FinishArchive(archive);
  uldra::fuzz::SaveSeed(folder, "folders.lzh", archive);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string input = uldra::fuzz::InputFile(data, size, "C:\\FUZZ\\in.lzh");
  for (const char* line : {"x -cm \"C:\\FUZZ\\in.lzh\" \"C:\\OUT\\T\\\"", "x -xmcn \"C:\\FUZZ\\in.lzh\" *.*",
                           "e -mcwC:\\W \"C:\\FUZZ\\in.lzh\" \"C:\\OUT\\T\"", "e \"C:\\FUZZ\\in.lzh\" C:\\OUT\\T\\ *.mst"}) {
    plat::RemoveTree("C:\\OUT");
    plat::RemoveTree("C:\\W");
    plat::MakeDirs("C:\\OUT\\T\\");
    plat::MakeDirs("C:\\W\\");
    // The form without a target extracts into the current folder.
    uldra::fuzz::SetSuiteFolder("C:\\OUT\\T");
    char out[256];
    ArcCommand(nullptr, line, out, sizeof out);
    CheckNothingOutside();
  }
  uldra::fuzz::SetSuiteFolder("C:\\");
  return 0;
}
