// What long work tells whoever shows its progress, without any window: the model code of a
// program reports its steps here and the program's window side shows them (CLongWork).
#pragma once
#include <cstdint>
#include <cstdio>

#include "plat/lockwait.h"

class WorkProgress : public plat::LockWaitShown {
 public:
  ~WorkProgress() override = default;
  // One step: text says what is being done now (nullptr keeps the last text), done of total
  // how far the work is (total 0: not known). True when the user stopped the work; the work
  // then ends at once, leaving what it finished whole.
  virtual bool Step(const char* text, int64_t done, int64_t total) = 0;
  virtual bool Stopped() const = 0;
  // Whether the user stopped the work, the user's input looked at now whatever the time
  // since the last step: a click on 中止 given up to here is taken (asked and answered).
  // Work calls it at the end of a step that ran a while without steps (an archiver's last
  // member and its check) before it goes on to what follows: a question, a part it cannot
  // stop, its end.
  virtual bool StoppedNow() { return Stopped(); }
  // Work that holds the data locks is stopped by one click on 中止 without the question,
  // so that no other program waits on the user. Once it let the locks go, the work asks
  // here: true when it stays stopped (it was stopped and the user says so, or was not
  // asked), false when it was not stopped or the user takes the stop back; 中止 is then
  // offered again and the work does again, under the locks, what it stopped.
  virtual bool ConfirmStop() { return Stopped(); }
  // The work goes into a last step that cannot be stopped (a sync, the swap of folders):
  // text says what it finishes; 中止 is no longer offered.
  virtual void Unstoppable(const char* text) { (void)text; }
  // The step that could not be stopped is done and the work goes on: 中止 is offered again
  // (when it was at the start).
  virtual void StoppableAgain() {}
  // Called often while a step that cannot be stopped runs on another thread: whoever shows
  // the progress keeps it painted, the bar at done of total when the step tells how far it
  // is (total 0: it does not). Not a step of the work.
  virtual void KeepPainted(int64_t done = 0, int64_t total = 0) {
    (void)done;
    (void)total;
  }
  // A wait for a data lock before the work's first step: a step without news, which keeps
  // the box painted and takes its 中止.
  bool StoppedWhileWaiting() override { return Step(nullptr, 0, 0); }
};

// A WorkProgress with the archiver's member watcher: each member it takes is reported as
// "<what> <n>/<N>" with the bytes done of all of them. Install with
// ArcSetProgress(&ArchiveProgress::Watch, &progress) for the time of the archiver's calls.
struct ArchiveProgress {
  WorkProgress* work = nullptr;
  const char* what = "";
  static int Watch(void* self, const char*, unsigned index, unsigned count, unsigned long long done,
                   unsigned long long total) {
    auto* p = static_cast<ArchiveProgress*>(self);
    if (!p || !p->work) return 0;
    // The files are still being listed: how many is not known yet.
    if (count == 0) return p->work->Step(p->what, 0, 0) ? 1 : 0;
    char text[160];
    std::snprintf(text, sizeof text, "%s %u/%u", p->what, index, count);
    if (total == 0) done = index - 1, total = count;
    return p->work->Step(text, (int64_t)done, (int64_t)total) ? 1 : 0;
  }
};
