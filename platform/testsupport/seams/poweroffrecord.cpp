// The power-off of a program a test starts: put before the window layer's own (LD_PRELOAD,
// by plat::test::ProgramOwner), so that no program under test ever reaches the login
// manager. A handler installed in the process answers first; else, where the test names a
// file in $ULDRA_POWEROFF_RECORD, each request appends one line "poweroff" to it and is
// answered as accepted, or as refused when $ULDRA_POWEROFF_ANSWER is "refuse"; else the
// request is refused.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "plat/poweroff.h"

namespace {
std::mutex g_mu;
plat::PowerOffHandler g_handler;
}  // namespace

namespace plat {

void SetPowerOffHandler(PowerOffHandler handler) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_handler = std::move(handler);
}

bool RequestPowerOff() {
  PowerOffHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_mu);
    handler = g_handler;
  }
  if (handler) return handler();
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
