// The journal in a folder of copies beside the targets, as the next program start, or the
// next replace on the same staging folder, reads it when the staging folder's own journal is
// gone (its file system was cleared or taken away): it puts the old state back, or takes the
// folder away once its swap stood. Each input stands for that journal, with "@S" for the
// staging folder, "@N" for the folder of copies, "@T" for the target folder and "@K" for a
// folder of the user's in its paths, so that seeds and mutations name real files. The folder
// of copies holds what a swap cut short after its first two renames leaves: the copy not yet
// placed, and the old file moved into its holding folder. Whatever the journal says, nothing
// of the user's outside the targets is moved or removed.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzzsupport.h"
#include "journalpaths.h"
#include "plat/appdata.h"
#include "plat/files.h"
#include "plat/stagedfaults.h"

namespace {

constexpr auto Recode = uldra::fuzz::RecodeJournalPaths;

const char kStage[] = "C:\\FUZZ\\stage";
const char kTarget[] = "C:\\FUZZ\\target";
const char kNear[] = "C:\\FUZZ\\target\\.staged-Near01";
const char kKeepDir[] = "C:\\FUZZ\\keep";
const char kKeep[] = "C:\\FUZZ\\keep\\k.txt";

std::string Sub(const std::string& dir, const char* name) { return dir + "\\" + name; }

std::string Host(const char* suite) { return plat::HostPath(suite); }

// A swap cut short after it moved a.txt into the holding folder and placed c.txt, with its
// staging folder's journal gone: the folder of copies, its mark, the old a.txt held, the copy
// of the new a.txt not yet placed, and the list's entry that names them.
void CutShort() {
  plat::RemoveTree(kStage);
  plat::RemoveTree(kTarget);
  uldra::fuzz::WriteSuiteFile(Sub(kTarget, "b.txt"), "old b", 5);
  uldra::fuzz::WriteSuiteFile(Sub(kTarget, "c.txt"), "new c", 5);
  plat::MakeDirs(kStage);
  const std::string stage = Host(kStage), near = Host(kTarget) + "/.staged-Near01";
  mkdir(near.c_str(), 0700);
  mkdir((near + "/hold").c_str(), 0700);
  uldra::fuzz::WriteSuiteFile(Sub(kNear, "hold\\1"), "old a", 5);
  uldra::fuzz::WriteSuiteFile(Sub(kNear, "1"), "new a", 5);
  const std::string mark = "STAGED-REPLACE NEAR\n" + stage + "\n";
  uldra::fuzz::WriteSuiteFile(Sub(kNear, ".staged-owner"), mark.data(), mark.size());
  const std::string list = plat::StateFolderHost() + "/swaps";
  std::error_code ec;
  std::filesystem::create_directories(list, ec);
  chmod(plat::StateFolderHost().c_str(), 0700);
  chmod(list.c_str(), 0700);
  // The entry notes the copies the swap puts in place by their identities (the new a.txt not
  // yet placed, and c.txt) and the old file it moved aside, a.txt as number 1.
  auto identity = [](const std::string& host) {
    struct stat st {};
    lstat(host.c_str(), &st);
    return std::to_string((unsigned long long)st.st_dev) + "-" + std::to_string((unsigned long long)st.st_ino);
  };
  const std::string entry = "SWAP-ENTRY 4\n" + stage + "\n" + near + "\nplaced " + identity(near + "/1") +
                            "\nplaced " + identity(Host(kTarget) + "/c.txt") + "\nheld 1 " + Host(kTarget) + "/a.txt\n";
  if (FILE* f = fopen(plat::test::SwapListEntryOf(stage).c_str(), "wb")) {
    fwrite(entry.data(), 1, entry.size(), f);
    fclose(f);
  }
}

std::string Path(const std::string& p) { return std::to_string(p.size()) + ":" + p; }

void Seeds(const std::string& dir) {
  // The journal of that swap as it was written, the one that says the swap stood, and
  // journals another hand wrote, reaching for the user's files.
  const std::string texts[] = {
      "N " + Path("@N") + "\nR " + Path("@T/a.txt") + " " + Path("@N/hold/1") + "\nR " + Path("@N/1") + " " +
          Path("@T/a.txt") + "\nR " + Path("@N/2") + " " + Path("@T/c.txt") + "\nE 4\n",
      "N " + Path("@N") + "\nS 1\n",
      "N " + Path("@N") + "\nR " + Path("@K/k.txt") + " " + Path("@N/hold/1") + "\nE 2\n",
      "N " + Path("@N") + "\nR " + Path("@N/hold/1") + " " + Path("@K/k.txt") + "\nE 2\n",
      "N " + Path("@K") + "\nR " + Path("@T/a.txt") + " " + Path("@K/k.txt") + "\nE 2\n",
      "N " + Path("@N") + "\nD " + Path("@K") + "\nR " + Path("@N/1") + " " + Path("@K/x.txt") + "\nE 3\n",
      // The user's file named as a copy the swap put in place.
      "N " + Path("@N") + "\nR " + Path("@N/hold\x0f" "1") + " " + Path("@K/k.txt") + "\nE 2\n",
  };
  int k = 0;
  for (const std::string& t : texts) uldra::fuzz::SaveSeed(dir, "near" + std::to_string(++k), "STAGED-REPLACE 2\n" + t);
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uldra::fuzz::WriteSuiteFile(kKeep, "keep", 4);
  CutShort();
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string text = Recode(input, "@S", Host(kStage));
  text = Recode(Recode(Recode(text, "@N", Host(kNear)), "@T", Host(kTarget)), "@K", Host(kKeepDir));
  uldra::fuzz::WriteSuiteFile(Sub(kNear, "journal"), text.data(), text.size());
  // Half the inputs are settled by a program's start, the others by the next replace.
  if (size % 2) plat::RecoverInterruptedSwaps();
  {
    plat::StagedReplace r(kStage);
    r.Begin();
  }
  // Nothing of the user's outside the targets moved or went.
  if (uldra::fuzz::ReadSuiteFile(kKeep) != "keep") __builtin_trap();
  return 0;
}
