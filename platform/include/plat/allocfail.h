// Test support: allocations that fail on purpose.
//
// While an AllocationFailure lives, the nth allocation through operator new of the thread
// that made it fails: std::bad_alloc, or nullptr from the nothrow forms. Other threads are
// not counted. A test that sweeps a command makes each allocation in turn fail and checks
// that the command left its data either unchanged or wholly changed.
#pragma once
#include <functional>

namespace plat::test {

class AllocationFailure {
 public:
  explicit AllocationFailure(long nth);   // 1 for the first allocation
  ~AllocationFailure();
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;
  bool Fired() const;     // the nth allocation came (and failed)
  long Counted() const;   // allocations counted so far
};

// Runs command with its 1st, 2nd, ... allocation failing, until a run in which no
// allocation failed (the command then ran whole) or `limit` runs. Before each run reset()
// puts the fixture back; after each run check(nth, threw) looks at what the run left,
// threw saying whether the failure came out of command as an exception (nth is 0 for the
// last run, which failed nothing). Returns the number of runs in which an allocation failed.
// every > 1 samples a command that makes thousands of allocations: the 1st, the
// (1+every)th, the (1+2*every)th and so on fail.
long SweepAllocationFailures(const std::function<void()>& reset,
                             const std::function<void()>& command,
                             const std::function<void(long nth, bool threw)>& check,
                             long limit = 20000, long every = 1);

}  // namespace plat::test
