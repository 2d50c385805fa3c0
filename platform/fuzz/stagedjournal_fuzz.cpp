// The journal of an interrupted staged replace, as the next replace on the same staging
// folder reads it and puts the old state back. Each input stands for the journal of a
// replace stopped after a few renames (two files, a cleared file and a folder tree), with
// "@S" for the staging folder and "@T" for the target folder in its paths, so that seeds
// and mutations name real files. Whatever the journal says, a file outside the staging
// folder and the targets stays as it was.
#include <string>

#include "fuzzsupport.h"
#include "plat/files.h"
#include "plat/stagedreplace.h"

namespace {

const char kStage[] = "C:\\FUZZ\\stage";
const char kTarget[] = "C:\\FUZZ\\target";
const char kKeep[] = "C:\\FUZZ\\keep\\k.txt";

std::string Sub(const std::string& dir, const char* name) { return dir + "\\" + name; }

// Replaces from by to inside every "<length>:<bytes>" path of the journal text, with the
// length written anew; other bytes are kept.
std::string Recode(const std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t d = at, len = 0;
    while (d < text.size() && d - at < 7 && text[d] >= '0' && text[d] <= '9') len = len * 10 + size_t(text[d++] - '0');
    if (d == at || d >= text.size() || text[d] != ':' || len > text.size() - d - 1) {
      out += text[at++];
      continue;
    }
    std::string path = text.substr(d + 1, len);
    for (size_t p = 0; (p = path.find(from, p)) != std::string::npos; p += to.size()) path.replace(p, from.size(), to);
    out += std::to_string(path.size()) + ":" + path;
    at = d + 1 + len;
  }
  return out;
}

// A replace stopped after its nth rename: its journal stays in the staging folder.
void Interrupted(int renames) {
  plat::RemoveTree(kStage);
  plat::RemoveTree(kTarget);
  uldra::fuzz::WriteSuiteFile(Sub(kTarget, "a.txt"), "old a", 5);
  uldra::fuzz::WriteSuiteFile(Sub(kTarget, "gone.txt"), "gone", 4);
  uldra::fuzz::WriteSuiteFile(Sub(kTarget, "tree\\b.txt"), "old b", 5);
  plat::StagedReplace r(kStage);
  if (!r.Begin()) return;
  uldra::fuzz::WriteSuiteFile(r.Stage(Sub(kTarget, "a.txt")), "new a", 5);
  uldra::fuzz::WriteSuiteFile(r.Stage(Sub(kTarget, "c.txt")), "new c", 5);
  uldra::fuzz::WriteSuiteFile(r.StageTree(Sub(kTarget, "tree")) + "\\b.txt", "new b", 5);
  r.Clear(Sub(kTarget, "gone.txt"));
  plat::test::StopStagedSwapAfter(renames);
  r.Commit();
  plat::test::StopStagedSwapAfter(0);
}

void Seeds(const std::string& dir) {
  const std::string stage = plat::HostPath(kStage), target = plat::HostPath(kTarget);
  for (int n = 1; n <= 6; ++n) {
    Interrupted(n);
    const std::string journal = uldra::fuzz::ReadSuiteFile(Sub(kStage, "journal"));
    if (journal.empty()) continue;
    uldra::fuzz::SaveSeed(dir, "after" + std::to_string(n), Recode(Recode(journal, stage, "@S"), target, "@T"));
  }
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uldra::fuzz::WriteSuiteFile(kKeep, "keep", 4);
  Interrupted(int(size % 6) + 1);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string text = Recode(Recode(input, "@S", plat::HostPath(kStage)), "@T", plat::HostPath(kTarget));
  uldra::fuzz::WriteSuiteFile(Sub(kStage, "journal"), text.data(), text.size());
  plat::StagedReplace r(kStage);
  r.Begin();
  if (uldra::fuzz::ReadSuiteFile(kKeep) != "keep") __builtin_trap();
  return 0;
}
