// Typing cases run at a user's paces against an installed program: each case typed at the
// idle program (the control), right behind the key or click that opens the window the keys
// are for, and while the program works (held still until every key is typed, all of it read
// in one pass) at 60 and at 1 ms a key. What every pace gives must be what the idle program
// gave, and what a hand computation gives.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "plat/cp932.h"

namespace plat::test {

enum class Pace { Idle, AsItComes, Busy };

struct PaceRun {
  Pace pace;
  int delayMs;   // between two keys
  const char* named;
};
inline constexpr PaceRun kPaceRuns[] = {{Pace::Idle, 60, "idle"},
                                        {Pace::AsItComes, 60, "as its window comes, 60 ms a key"},
                                        {Pace::Busy, 60, "busy, 60 ms a key"},
                                        {Pace::Busy, 1, "busy, 1 ms a key"}};

// One case (what and wanted in Shift-JIS) typed at every pace by typeAt, which answers what
// the program gave (Shift-JIS); after runs once each pace is checked (to end the program).
inline void ExpectEveryPaceAsIdle(const char* what, const std::string& wanted,
                                  const std::function<std::string(const PaceRun&)>& typeAt,
                                  const std::function<void()>& after) {
  std::string idle;
  for (const PaceRun& run : kPaceRuns) {
    const std::string got = typeAt(run);
    std::printf("[ typed ] %s, %s: \"%s\"\n", plat::SjisToUtf8(what).c_str(), run.named, plat::SjisToUtf8(got).c_str());
    std::fflush(stdout);
    if (run.pace == Pace::Idle) idle = got;
    EXPECT_EQ(got, idle) << what << ", " << run.named << ": not what the idle program gave";
    EXPECT_EQ(got, wanted) << what << ", " << run.named;
    after();
  }
}

}  // namespace plat::test
