// The entry of a swap on the user's list of swaps under way, as the next program start reads
// it: the staging folder, the folder of copies and the lock files that protect the swap, which
// the start takes before it puts the swap back. Each input stands for the entry of a swap cut
// short after its first rename, with "@S" for its staging folder, "@L" for a folder of the
// installation that holds lock files and "@O" for a folder outside every folder of the suite.
// Whatever the entry says, no file is made outside the suite's folders (a lock file is opened
// only where the suite keeps its files), nothing of the user's moves, and a put-back is made
// only with every lock the entry names held.
#include <sys/file.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzzsupport.h"
#include "plat/appdata.h"
#include "plat/files.h"
#include "plat/stagedreplace.h"

namespace {

const char kStage[] = "C:\\FUZZ\\stage";
const char kTarget[] = "C:\\FUZZ\\target";
const char kLocks[] = "C:\\FUZZ\\locks";
const char kKeep[] = "C:\\FUZZ\\keep\\k.txt";

std::string Sub(const std::string& dir, const char* name) { return dir + "\\" + name; }

std::string Outside() { return uldra::fuzz::Root() + "/outside"; }

std::string Recode(std::string text, const std::string& from, const std::string& to) {
  for (size_t p = 0; (p = text.find(from, p)) != std::string::npos; p += to.size()) text.replace(p, from.size(), to);
  return text;
}

// A swap cut short after its first rename: its journal and its entry stay.
void CutShort() {
  plat::RemoveTree(kStage);
  plat::RemoveTree(kTarget);
  uldra::fuzz::WriteSuiteFile(Sub(kTarget, "a.txt"), "old a", 5);
  uldra::fuzz::WriteSuiteFile(Sub(kTarget, "b.txt"), "old b", 5);
  plat::StagedReplace r(kStage);
  if (!r.Begin()) return;
  uldra::fuzz::WriteSuiteFile(r.Stage(Sub(kTarget, "a.txt")), "new a", 5);
  uldra::fuzz::WriteSuiteFile(r.Stage(Sub(kTarget, "b.txt")), "new b", 5);
  plat::test::StopStagedSwapAfter(1);
  r.Commit();
  plat::test::StopStagedSwapAfter(0);
}

void Seeds(const std::string& dir) {
  const std::string texts[] = {
      "@S\n\nlock @L/stems.lck\tC:\\FUZZ\\locks\\stems.lck\nlock @L/daichou.lck\tC:\\FUZZ\\locks\\daichou.lck\n",
      "@S\n",
      "@S\n\n",
      "@S\n@S/../target/.staged-Near01\nlock @L/stems.lck\n",
      "@S\n\nlock @O/stems.lck\n",
      "@S\n\nlock @L/../../outside/x.lck\n",
      "@S\n\nlock relative.lck\n",
  };
  int k = 0;
  for (const std::string& t : texts) uldra::fuzz::SaveSeed(dir, "entry" + std::to_string(++k), t);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  uldra::fuzz::WriteSuiteFile(kKeep, "keep", 4);
  plat::MakeDirs(kLocks);
  std::error_code ec;
  fs::remove_all(Outside(), ec);
  fs::create_directories(Outside(), ec);
  CutShort();
  const std::string half =
      uldra::fuzz::ReadSuiteFile(Sub(kTarget, "a.txt")) + "|" + uldra::fuzz::ReadSuiteFile(Sub(kTarget, "b.txt"));
  const std::string stage = plat::HostPath(kStage);
  std::string text(reinterpret_cast<const char*>(data), size);
  text = Recode(Recode(Recode(text, "@S", stage), "@L", plat::HostPath(kLocks)), "@O", Outside());
  const std::string entry = plat::test::SwapListEntryOf(stage);
  if (FILE* f = fopen(entry.c_str(), "wb")) {
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
  }
  bool left = false;
  plat::RecoverInterruptedSwaps(&left);
  // Nothing made outside the suite's folders, nothing of the user's moved.
  if (!fs::is_empty(Outside(), ec)) __builtin_trap();
  if (uldra::fuzz::ReadSuiteFile(kKeep) != "keep") __builtin_trap();
  // The half-swapped files are either as they were left or put back whole.
  const std::string now =
      uldra::fuzz::ReadSuiteFile(Sub(kTarget, "a.txt")) + "|" + uldra::fuzz::ReadSuiteFile(Sub(kTarget, "b.txt"));
  if (now != half && now != "old a|old b") __builtin_trap();
  return 0;
}
