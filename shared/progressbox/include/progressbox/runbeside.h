// A step of long work that cannot be stopped (a sync, a swap of seconds), run on a thread of
// its own while the thread that shows the work keeps its progress painted. The step asks no
// box: boxes are the window thread's.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "plat/process.h"
#include "progressbox/workprogress.h"

// How far a step on another thread is, read by the thread that shows it.
struct BesideProgress {
  std::atomic<int64_t> done{0};
  std::atomic<int64_t> total{0};
};

// Runs step on a thread of its own and, until it ends, keeps shown (none: the work is unseen)
// painted, with the bar at how far progress says the step is when given; where no thread can
// be had, here. Whether the step succeeded.
inline bool RunBeside(WorkProgress* shown, const std::function<bool()>& step, const BesideProgress* progress = nullptr) {
  std::atomic<bool> done{false};
  bool ok = false;
  std::thread runner;
  try {
    runner = std::thread([&] {
      try {
        ok = step();
      } catch (...) {
        ok = false;
      }
      done = true;
    });
  } catch (...) {
    return step();
  }
  while (!done) {
    if (shown) shown->KeepPainted(progress ? progress->done.load() : 0, progress ? progress->total.load() : 0);
    Sleep(20);
  }
  runner.join();
  return ok;
}
