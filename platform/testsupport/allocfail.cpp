// operator new of the test programs that use AllocationFailure: counts this thread's
// allocations while one is armed and fails the chosen one.
#include "plat/allocfail.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Plain values: reading them allocates nothing.
thread_local long t_failAt = 0;   // 0: not armed
// Rises only while a failure is armed, and keeps its value after disarming.
thread_local long t_count = 0;
thread_local bool t_fired = false;

// Equality makes exactly one allocation fail: with t_failAt 3, calls 1 and 2 pass, call 3 fails,
// and call 4 succeeds while the count goes on rising.
bool FailThisOne() {
  if (t_failAt <= 0) return false;
  if (++t_count != t_failAt) return false;
  t_fired = true;
  return true;
}

void* Allocate(std::size_t n, std::size_t align, bool nothrow) {
  if (FailThisOne()) {
    if (nothrow) return nullptr;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like exhausted memory; operator new must give a
  // real pointer for size 0.
  if (n == 0) n = 1;
  void* p = nullptr;
  if (align > alignof(std::max_align_t)) {
    // aligned_alloc wants a multiple of the alignment: n 100 with align 64 gives 163 / 64 * 64 =
    // 128.
    std::size_t size = (n + align - 1) / align * align;
    p = std::aligned_alloc(align, size);
  } else {
    p = std::malloc(n);
  }
  if (!p && !nothrow) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n, 0, false); }
void* operator new[](std::size_t n) { return Allocate(n, 0, false); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, 0, true); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n, 0, true); }
void* operator new(std::size_t n, std::align_val_t a) { return Allocate(n, (std::size_t)a, false); }
void* operator new[](std::size_t n, std::align_val_t a) { return Allocate(n, (std::size_t)a, false); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, (std::size_t)a, true);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return Allocate(n, (std::size_t)a, true);
}
// Memory from malloc and from aligned_alloc both goes back through free, so the size and alignment
// arguments can be ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace plat::test {

// Counting restarts here, and an nth of 0 or less arms nothing. The state is one set per thread,
// so objects don't nest: a second one restarts the first one's count, and its end disarms both.
AllocationFailure::AllocationFailure(long nth) {
  t_count = 0;
  t_fired = false;
  t_failAt = nth;
}

AllocationFailure::~AllocationFailure() { t_failAt = 0; }

bool AllocationFailure::Fired() const { return t_fired; }

long AllocationFailure::Counted() const { return t_count; }

// Repeats the command from a reset state, failing a later allocation each run, until a run
// finishes without reaching the chosen one. With 5 allocations and every 2, runs 1, 3 and 5 fail,
// 7 does not fire, check gets 0 and the result is 3. Reaching limit first ends the sweep without
// that final check(0).
long SweepAllocationFailures(const std::function<void()>& reset,
                             const std::function<void()>& command,
                             const std::function<void(long nth, bool threw)>& check, long limit,
                             long every) {
  if (every < 1) every = 1;
  long failed = 0;
  for (long nth = 1, run = 1; run <= limit; nth += every, ++run) {
    reset();
    bool threw = false;
    bool fired = false;
    {
      // The inner scope disarms the failure before check runs, so check's own allocations are not
      // hit.
      AllocationFailure fail(nth);
      try {
        command();
      } catch (const std::bad_alloc&) {
        threw = true;
      }
      // Kept apart from threw, because the command may catch bad_alloc itself or use a nothrow
      // new.
      fired = fail.Fired();
    }
    if (!fired) {
      check(0, threw);
      return failed;
    }
    ++failed;
    check(nth, threw);
  }
  return failed;
}

}  // namespace plat::test
