// The staged replace's slowings, stops and kills for tests (plat/stagedfaults.h), through
// its hooks (plat/hooks.h): registered by the first a test asks for.
#include "plat/stagedfaults.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>

#include "../../core/staged.h"

namespace {

std::atomic<int> g_stopAfter{0};
std::atomic<int> g_killAt{0};
std::atomic<int> g_putBackKillAt{0};
std::atomic<int> g_slowSteps{0};
std::atomic<int> g_slowCleanups{0};
// The kill points: those of a swap, and those of a put-back (also one a swap makes of itself
// when a step fails), counted from the start of each (the outermost put-back's, when they
// nest).
std::atomic<int> g_swapPoints{0};
std::atomic<int> g_putBackPoints{0};
std::atomic<int> g_putBackDepth{0};
std::atomic<int> g_pointNamesFd{-1};

void SwapBegins() { g_swapPoints.store(0); }
void PutBackBegins() {
  if (g_putBackDepth.fetch_add(1) == 0) g_putBackPoints.store(0);
}
void PutBackEnds() { g_putBackDepth.fetch_sub(1); }

// The test's watcher of a swap's points (WatchStagedSwapPoints).
std::function<void(const char*)> g_watcher;
std::atomic<bool> g_watched{false};

void Point(const char* name) {
  const bool putBack = g_putBackDepth.load() > 0;
  if (!putBack && g_watched.load()) g_watcher(name);
  const int at = putBack ? g_putBackKillAt.load() : g_killAt.load();
  if (at <= 0 || ++(putBack ? g_putBackPoints : g_swapPoints) != at) return;
  if (const int fd = g_pointNamesFd.load(); fd >= 0) {
    const std::string line = std::string(name) + "\n";
    if (write(fd, line.data(), line.size()) < 0) {
    }
  }
  raise(SIGKILL);
}

bool SwapKillArmed() { return g_killAt.load() > 0; }
int StopAfterRenames() { return g_stopAfter.load(); }
int SlowStepMs() { return g_slowSteps.load(); }
int SlowCleanupMs() { return g_slowCleanups.load(); }

const plat::hook::StagedHooks kHooks{SwapBegins,       PutBackBegins, PutBackEnds,   Point, SwapKillArmed,
                                     StopAfterRenames, SlowStepMs,    SlowCleanupMs};

void Register() { plat::hook::g_staged.store(&kHooks); }

}  // namespace

namespace plat::test {
void StopStagedSwapAfter(int renames) {
  Register();
  g_stopAfter.store(renames);
}
void SlowStagedSwapSteps(int ms) {
  Register();
  g_slowSteps.store(ms < 0 ? 0 : ms);
}
void SlowStagedCleanups(int ms) {
  Register();
  g_slowCleanups.store(ms < 0 ? -1 : ms);
}
void KillStagedSwapAt(int point) {
  Register();
  g_killAt.store(point);
}
void KillStagedPutBackAt(int point) {
  Register();
  g_putBackKillAt.store(point);
}
void NameStagedKillPointsTo(int fd) {
  Register();
  g_pointNamesFd.store(fd);
}
void WatchStagedSwapPoints(std::function<void(const char*)> at) {
  Register();
  g_watched.store(false);
  g_watcher = std::move(at);
  g_watched.store(bool(g_watcher));
}
int StagedCleanupsRunning() { return plat::detail::staged::CleanupsRunning(); }
std::string SwapListEntryOf(const std::string& stageHost) {
  const std::string list = plat::detail::staged::SwapListHost();
  return list.empty() ? std::string() : plat::detail::staged::EntryPath(list, stageHost);
}
}  // namespace plat::test
