// The holds of the archiver built for tests (tests/testlib/libunlha32.so): in place of the
// suite's own, which hold nothing. A test starts a program with its libraries taken from
// there (plat::test::HeldArchiverEnvironment) and names its hold files in the environment.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "arc_pauses.h"

// The making of an archive is held at its last byte, before it is ended, so that the work's
// progress box opens and is drawn however fast the machine archives: while the file
// $ULDRA_TEST_HOLD_ARCHIVING names (a host path) is there, the archiver tells its watcher it
// is there, as often as it does while it reads a member (ten minutes at most).
bool PauseBeforeArchiveEnd(const std::function<bool()>& stopped) {
  const char* hold = std::getenv("ULDRA_TEST_HOLD_ARCHIVING");
  if (!hold || !*hold) return false;
  for (int waited = 0; waited < 600000 && access(hold, F_OK) == 0; waited += 10) {
    if (stopped()) return true;
    usleep(10000);
  }
  return false;
}

// The listing that checks a new archive is held, to click while the work that made it does
// not look at its input: while the file $ULDRA_TEST_HOLD_LISTING names (a host path) is
// there, a listing waits, once "<file>.held" says so (ten minutes at most).
void PauseBeforeListing() {
  const char* hold = std::getenv("ULDRA_TEST_HOLD_LISTING");
  if (!hold || !*hold || access(hold, F_OK) != 0) return;
  if (FILE* f = std::fopen((std::string(hold) + ".held").c_str(), "w")) std::fclose(f);
  for (int waited = 0; waited < 600000 && access(hold, F_OK) == 0; waited += 10) usleep(10000);
}

// An extraction is held before its last member, all the others staged, to click while it
// extracts: while the file $ULDRA_TEST_HOLD_EXTRACTING names (a host path) is there, it waits
// there, once "<file>.held" says so, telling its watcher as often as it does while it reads a
// member (ten minutes at most).
bool PauseBeforeMember(size_t index, size_t count, const std::function<bool()>& stopped) {
  const char* hold = std::getenv("ULDRA_TEST_HOLD_EXTRACTING");
  if (!hold || !*hold || count < 2 || index + 1 != count || access(hold, F_OK) != 0) return false;
  if (FILE* f = std::fopen((std::string(hold) + ".held").c_str(), "w")) std::fclose(f);
  for (int waited = 0; waited < 600000 && access(hold, F_OK) == 0; waited += 10) {
    if (stopped()) return true;
    usleep(10000);
  }
  return false;
}
