// The entry of a swap on the user's list of swaps under way, as the next program start reads
// it: the line of its format, the staging folder, the folder of copies, the lock files that
// protect the swap, which the start takes before it puts the swap back, and the copies the swap
// puts in place. Each input stands for the entry of a swap cut short after its first rename,
// with "@S" for its staging folder, "@L" for the data folder it swaps (which holds the data's
// lock files) and "@O" for a folder outside every folder of the suite. Whatever the entry says, no file is made outside the
// suite's folders, nothing is made in the data folder but the data's own lock files, nothing of
// the user's moves, and the swapped files are either left as they were or put back whole.
#include <sys/file.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzzsupport.h"
#include "plat/appdata.h"
#include "plat/files.h"
#include "plat/stagedfaults.h"

namespace {

const char kStage[] = "C:\\FUZZ\\stage";
const char kTarget[] = "C:\\FUZZ\\target";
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
      // This version's, with the copies it puts in place and the old files it moves aside
      // (one noted for another target, one out of its order, a bad escape), the one before
      // (format 3, no old file noted), one without copies, format 2 and the landed version's
      // without the line of its format.
      "SWAP-ENTRY 4\n@S\n\nlock @L/stems.lck\tC:\\FUZZ\\target\\stems.lck\nplaced 2049-131075\nheld 1 @L/a.txt\nheld 2 @L/b%25.txt\n",
      "SWAP-ENTRY 4\n@S\n\nheld 1 @L/b.txt\nheld 2 @L/a.txt\n",
      "SWAP-ENTRY 4\n@S\n\nheld 2 @L/a.txt\n",
      "SWAP-ENTRY 4\n@S\n\nheld 1 @L/a%0A.txt\nheld 2 @L/b%2F.txt\n",
      "SWAP-ENTRY 3\n@S\n\nlock @L/stems.lck\tC:\\FUZZ\\target\\stems.lck\nplaced 2049-131075\nplaced 64768-12\n",
      "SWAP-ENTRY 3\n@S\n\nplaced 1-\nplaced -2\nplaced 1-2-3\n",
      "SWAP-ENTRY 5\n@S\n\n",
      "SWAP-ENTRY 2\n@S\n\nlock @L/stems.lck\tC:\\FUZZ\\target\\stems.lck\nlock @L/\xe5\x8d\x98\xe7\xa5\xa8/daichou.lck\tC:\\FUZZ\\target\\\x92\x50\x95\x5b\\daichou.lck\n",
      "@S\n\nlock @L/stems.lck\tC:\\FUZZ\\target\\stems.lck\n",
      // The earliest: no lock named.
      "@S\n",
      "@S\n\n",
      "SWAP-ENTRY 2\n@S\n\n",
      "SWAP-ENTRY 3\n@S\n\n",
      "SWAP-ENTRY 2\n@S\n@S/../target/.staged-Near01\nlock @L/stems.lck\n",
      // Lock files that are not the data's: outside, at a drive's root, inside the data, a data file.
      "SWAP-ENTRY 2\n@S\n\nlock @O/stems.lck\n",
      "SWAP-ENTRY 2\n@S\n\nlock @L/../../outside/x.lck\n",
      "SWAP-ENTRY 2\n@S\n\nlock @L/x/y/stems.lck\n",
      "SWAP-ENTRY 2\n@S\n\nlock @L/a.txt\n",
      "SWAP-ENTRY 2\n@S\n\nlock relative.lck\n",
  };
  int k = 0;
  for (const std::string& t : texts) uldra::fuzz::SaveSeed(dir, "entry" + std::to_string(++k), t);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  uldra::fuzz::WriteSuiteFile(kKeep, "keep", 4);
  std::error_code ec;
  fs::remove_all(Outside(), ec);
  fs::create_directories(Outside(), ec);
  CutShort();
  // The swapped folder is a data folder: its stem lock is there, as every holder of it made it.
  uldra::fuzz::WriteSuiteFile(Sub(kTarget, "stems.lck"), "", 0);
  const std::string half =
      uldra::fuzz::ReadSuiteFile(Sub(kTarget, "a.txt")) + "|" + uldra::fuzz::ReadSuiteFile(Sub(kTarget, "b.txt"));
  const std::string stage = plat::HostPath(kStage);
  std::string text(reinterpret_cast<const char*>(data), size);
  text = Recode(Recode(Recode(text, "@S", stage), "@L", plat::HostPath(kTarget)), "@O", Outside());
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
  // In the data folder nothing but the data and its own lock files.
  for (const auto& e : fs::recursive_directory_iterator(plat::HostPath(kTarget), ec)) {
    const std::string rel = e.path().lexically_relative(plat::HostPath(kTarget)).string();
    if (rel != "a.txt" && rel != "b.txt" && rel != "stems.lck" && rel != "\xe5\x8d\x98\xe7\xa5\xa8" &&
        rel != "\xe5\x8d\x98\xe7\xa5\xa8/daichou.lck")
      __builtin_trap();
  }
  // The half-swapped files are either as they were left or put back whole.
  const std::string now =
      uldra::fuzz::ReadSuiteFile(Sub(kTarget, "a.txt")) + "|" + uldra::fuzz::ReadSuiteFile(Sub(kTarget, "b.txt"));
  if (now != half && now != "old a|old b") __builtin_trap();
  return 0;
}
