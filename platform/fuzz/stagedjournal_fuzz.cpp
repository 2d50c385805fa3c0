// The journal of an interrupted staged replace, as the next replace on the same staging
// folder, or the next program start, reads it and puts the old state back. Each input stands
// for the journal of a replace stopped after a few renames (two files, a cleared file and a
// folder tree), with "@S" for the staging folder, "@T" for the target folder, "@K" for a
// folder of the user's and "@U" for a folder of the user's named like a folder of copies in
// its paths, so that seeds and mutations name real files. A journal ends with a line that
// counts its steps ("E <count>"); one cut short, or of the earlier format without that line,
// is refused. The staging folder also holds a
// link "out" to the user's folder. Whatever the journal says, nothing of the user's outside
// the targets is moved or removed, and nothing is reached through the link.
#include <algorithm>
#include <filesystem>
#include <string>

#include "fuzzsupport.h"
#include "journalpaths.h"
#include "plat/files.h"
#include "plat/stagedfaults.h"

namespace {

constexpr auto Recode = uldra::fuzz::RecodeJournalPaths;

const char kStage[] = "C:\\FUZZ\\stage";
const char kTarget[] = "C:\\FUZZ\\target";
const char kKeepDir[] = "C:\\FUZZ\\keep";
const char kKeep[] = "C:\\FUZZ\\keep\\k.txt";
const char kKeepEmpty[] = "C:\\FUZZ\\keep\\empty";
const char kLikeOurs[] = "C:\\FUZZ\\.staged-Abc123";
const char kLikeOursFile[] = "C:\\FUZZ\\.staged-Abc123\\mine.txt";

std::string Sub(const std::string& dir, const char* name) { return dir + "\\" + name; }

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
  // Journals another hand wrote, reaching for the user's files (lengths are written anew).
  const char* const hostile[] = {
      "D 8:@K/empty\n",
      "N 2:@U\nR 4:@U/1 8:@K/k.txt\n",
      "R 8:@S/new/1 12:@S/out/k.txt\n",
      "D 8:@K/empty\nR 8:@S/new/1 14:@K/empty/x.txt\n",
  };
  int k = 0;
  for (const char* lines : hostile) {
    const std::string text(lines);
    const std::string count = std::to_string(std::count(text.begin(), text.end(), '\n'));
    uldra::fuzz::SaveSeed(dir, "hostile" + std::to_string(++k), "STAGED-REPLACE 2\n" + text + "E " + count + "\n");
  }
  // A journal cut short after its head and first step, and one of the earlier format
  // without an end line.
  Interrupted(3);
  const std::string whole = Recode(Recode(uldra::fuzz::ReadSuiteFile(Sub(kStage, "journal")), stage, "@S"), target, "@T");
  const size_t second = whole.find('\n', whole.find('\n') + 1);
  if (second != std::string::npos) {
    uldra::fuzz::SaveSeed(dir, "cut", whole.substr(0, second + 1));
    const size_t end = whole.rfind('\n', whole.size() - 2) + 1;
    uldra::fuzz::SaveSeed(dir, "earlier", "STAGED-REPLACE 1\n" + whole.substr(whole.find('\n') + 1, end - whole.find('\n') - 1));
  }
}

}  // namespace

ULDRA_FUZZ_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uldra::fuzz::WriteSuiteFile(kKeep, "keep", 4);
  uldra::fuzz::WriteSuiteFile(kLikeOursFile, "mine", 4);
  plat::MakeDirs(kKeepEmpty);
  Interrupted(int(size % 6) + 1);
  std::error_code ec;
  std::filesystem::create_symlink(plat::HostPath(kKeepDir), plat::HostPath(kStage) + "/out", ec);
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string text = Recode(input, "@S", plat::HostPath(kStage));
  text = Recode(Recode(Recode(text, "@T", plat::HostPath(kTarget)), "@K", plat::HostPath(kKeepDir)), "@U",
                plat::HostPath(kLikeOurs));
  uldra::fuzz::WriteSuiteFile(Sub(kStage, "journal"), text.data(), text.size());
  // Half the inputs are put back by a program's start (the interrupted replace left its
  // entry on the list), the others by the next replace.
  if (size % 2) plat::RecoverInterruptedSwaps();
  {
    plat::StagedReplace r(kStage);
    r.Begin();
  }
  if (uldra::fuzz::ReadSuiteFile(kKeep) != "keep" || uldra::fuzz::ReadSuiteFile(kLikeOursFile) != "mine" ||
      !std::filesystem::is_directory(plat::HostPath(kKeepEmpty)))
    __builtin_trap();
  return 0;
}
