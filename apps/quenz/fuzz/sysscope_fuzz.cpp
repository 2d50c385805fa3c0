// An archive as a restore takes it: the check of its members against the restore's scope
// reads their headers, and the extraction checks again what it wrote. Both split the
// stored names alike: an archive the check passed is never refused by the extraction for
// a file outside the scope, and one it refused never gets past the extraction.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "sysarchive.h"
#include "unlha32/archivenames.h"

namespace {

const char kArchive[] = "C:\\IN\\data1.lzh";
const char kTarget[] = "C:\\T\\";
const char kRefusal[] = "書庫に復元の対象でないファイルがあるため、復元できません。(";

// The files of the target and their folder: everything at the top, material files in SUB,
// estimates in DEEP and every folder below it; a lock file at the top that no member writes.
SysRestoreScope Scope() {
  const std::string t = kTarget;
  return {t, {{t, "*"}, {t + "SUB\\", "zai*.mst"}, {t + "DEEP\\", "*.dt1", true}}, {t + "stems.lck"}};
}

// An archive of one empty stored member under a level-0 header: its name as it is, byte for
// byte, which the archiver would never write.
std::string OneEmptyMember(const std::string& name) {
  std::string h(22, '\0');
  std::memcpy(&h[2], "-lh0-", 5);
  h[19] = 0x20;
  h[21] = static_cast<char>(name.size());
  h += name;
  h += std::string(2, '\0');  // the CRC of no bytes
  h[0] = static_cast<char>(h.size() - 2);
  uint8_t sum = 0;
  for (size_t i = 2; i < h.size(); ++i) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(h[i]));
  h[1] = static_cast<char>(sum);
  return h + std::string(1, '\0');
}

void Seeds(const std::string& folder) {
  SysContext c;
  c.ask = [](const char*, const char*, UINT) { return IDOK; };
  const struct {
    const char* name;
    std::vector<const char*> files;
  } trees[] = {{"inside", {"C:\\SEED1\\a.dt1", "C:\\SEED1\\SUB\\zai001.mst"}},
               {"outside", {"C:\\SEED2\\a.dt1", "C:\\SEED2\\SUB\\bikou.mst", "C:\\SEED2\\OTHER\\x.so"}},
               {"kanji", {"C:\\SEED3\\見積.dt1", "C:\\SEED3\\SUB\\zai表.mst", "C:\\SEED3\\表\\x.dt1"}},
               {"deep", {"C:\\SEED4\\DEEP\\a\\b.dt1", "C:\\SEED4\\DEEP\\c.mst", "C:\\SEED4\\stems.lck"}}};
  int n = 0;
  for (const auto& t : trees) {
    const std::string root = "C:\\SEED" + std::to_string(++n) + "\\";
    for (const char* f : t.files) uldra::fuzz::WriteSuiteFile(f, f, std::strlen(f));
    const std::string archive = "C:\\seed" + std::to_string(n) + ".lzh";
    {
      SysFolderChange in(c, root);
      if (!in.ok() || !SysArc(c, "a -rx \"" + archive + "\" *.*", 256)) continue;
    }
    uldra::fuzz::SaveSeed(folder, t.name, uldra::fuzz::ReadSuiteFile(archive));
  }
  // A lead byte without its trail byte: the check and the extraction once read it apart.
  uldra::fuzz::SaveSeed(folder, "lone-lead-byte", OneEmptyMember("SUB\\zai\x81.mst"));
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uldra::fuzz::WriteSuiteFile(kArchive, data, size);
  std::error_code ec;
  std::filesystem::remove_all(plat::HostPath(kTarget), ec);
  plat::MakeDirs(std::string(kTarget) + "SUB\\");
  const SysRestoreScope scope = Scope();
  const std::string before = SysOutsideScope(kArchive, scope);
  // The splitter never gives a part that leaves the folder or holds a separator.
  std::vector<unlha::StoredMember> members;
  if (unlha::ReadStoredMembers(kArchive, members)) {
    std::vector<std::string> parts;
    for (const unlha::StoredMember& m : members) {
      if (!unlha::SplitStoredName(m.name, &parts)) continue;
      for (const std::string& p : parts)
        if (p.empty() || p == "." || p == ".." || plat::SjisFind(p, '\\') != std::string::npos ||
            plat::SjisFind(p, '/') != std::string::npos)
          __builtin_trap();
    }
  }
  SysContext c;
  std::string said;
  c.ask = [&](const char* text, const char*, UINT) {
    said = text;
    return IDOK;
  };
  const int result = SysStagedExtract(c, std::string("x -xmcn \"") + kArchive + "\" *.*", &scope, kTarget, {});
  const bool refusedAfter = said.rfind(kRefusal, 0) == 0;
  // The archiver itself took the archive: the files stood, were refused, or the swap failed.
  const bool extracted = result == 1 || refusedAfter || said == "データの復元に失敗しました。";
  if (extracted && refusedAfter != !before.empty()) __builtin_trap();
  // Reached: what the check and the extraction made of the archive.
  if (std::getenv("SYSSCOPE_FUZZ_SAY"))
    std::fprintf(stderr, "check %s, extraction %s\n", before.empty() ? "passed" : "refused",
                 result == 1 ? "wrote" : refusedAfter ? "refused" : extracted ? "failed" : "did not run");
  return 0;
}
