// The power-off of a program a test starts: put before the window layer's own (LD_PRELOAD,
// by plat::test::ProgramOwner), so that no program under test ever reaches the login
// manager. Where the test names a file in $ULDRA_POWEROFF_RECORD, each request appends one
// line "poweroff" to it and is answered as accepted, or as refused when
// $ULDRA_POWEROFF_ANSWER is "refuse"; else the request is refused. (A test installs a
// handler in its own process only, never in a program it starts.)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plat/poweroff.h"

namespace plat {

bool RequestPowerOff() {
  const char* file = std::getenv("ULDRA_POWEROFF_RECORD");
  if (!file || !*file) return false;
  if (FILE* f = std::fopen(file, "a")) {
    std::fputs("poweroff\n", f);
    std::fclose(f);
  }
  const char* answer = std::getenv("ULDRA_POWEROFF_ANSWER");
  return !(answer && std::strcmp(answer, "refuse") == 0);
}

}  // namespace plat
