// The two points where the archiver may be held: before the byte that ends a new archive,
// and before a listing. The suite's library passes both at once (arc_pauses.cpp); a build
// for tests links its own holds there instead, so that a test can click while the work waits.
#pragma once
#include <functional>

// Before a new archive is ended; true when the watcher stopped the command meanwhile
// (`stopped` asks it, as the archiver does while it reads a member).
bool PauseBeforeArchiveEnd(const std::function<bool()>& stopped);
// Before the members of an archive are listed.
void PauseBeforeListing();
