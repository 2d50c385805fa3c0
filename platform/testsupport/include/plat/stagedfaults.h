// Test support: the staged replace slowed, stopped and killed on purpose (through its hooks,
// plat/hooks.h; linked only into test programs and test builds).
#pragma once
#include <functional>
#include <string>

#include "plat/stagedreplace.h"

namespace plat::test {
// Makes each step of the next swaps take at least ms milliseconds longer, as on a slow
// disk, and a cleanup left to its own thread (SetCleanupAfterwards) as much longer before it
// begins. 0 turns it off.
void SlowStagedSwapSteps(int ms);
// Makes each cleanup left to its own thread begin ms milliseconds later, as the removal of a
// big office's old files takes. 0 turns it off. A negative ms holds each cleanup left to its
// thread from now on until the slowing is turned off (0 or another ms).
void SlowStagedCleanups(int ms);
// How many cleanups left to their own threads have not yet removed their staging folders.
int StagedCleanupsRunning();
// The file of the user's list of swaps under way that names the staging folder at the host
// path stageHost ("" without a state folder).
std::string SwapListEntryOf(const std::string& stageHost);
// Stops the next swaps after their nth rename as if the program had ended there: no
// putting back, the journal stays. 0 turns it off.
void StopStagedSwapAfter(int renames);
// Kills the program (SIGKILL) at the nth point of the next swaps: after its entry on the
// list, after its folder of copies is made and marked, after each copy, after each journal
// (beside the targets, then in the staging folder), after a folder for a new target is made
// and noted but not yet in place, after each step, after the journal is gone, after the one
// beside the targets says the swap stood and after each cleanup. For a forked child only. 0
// turns it off.
void KillStagedSwapAt(int point);
// Kills the program (SIGKILL) at the nth point of each put-back of a swap cut short, counted
// from its start: after each rename back and each folder taken away, after its journal is
// written anew, after the journal in a folder of copies is gone, after each thing removed
// from a folder of copies and after the journal is gone. For a forked child only. 0 turns it
// off.
void KillStagedPutBackAt(int point);
// The kill point that kills first writes its name and a newline to fd (a pipe to the test),
// so that a test knows which points its sweep met: "listed", "near folder made", "near folder
// marked", "copied", "near journal written", "journal written", "made folder noted", "folder
// placed", "first rename", "renamed", "journal removed", "near journal stood", "hold
// removed", "cleaned up"; of a put-back "renamed back", "made folder removed", "journal
// rewritten", "near journal removed", "near part removed", "near mark removed", "journal
// removed". -1 turns it off.
void NameStagedKillPointsTo(int fd);
// Calls at(name) at each point of the next swaps (the names NameStagedKillPointsTo lists; not
// those of a put-back), on the thread that commits, before a kill armed there. nullptr turns it
// off.
void WatchStagedSwapPoints(std::function<void(const char*)> at);
}  // namespace plat::test
