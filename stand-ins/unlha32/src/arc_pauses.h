// The points where the archiver may be held: before the byte that ends a new archive,
// before a listing and before a member it extracts. The suite's library passes both at once (arc_pauses.cpp); a build
// for tests links its own holds there instead, so that a test can click while the work waits.
#pragma once
#include <cstddef>
#include <functional>

// Before a new archive is ended; true when the watcher stopped the command meanwhile
// (`stopped` asks it, as the archiver does while it reads a member).
bool PauseBeforeArchiveEnd(const std::function<bool()>& stopped);
// Before the members of an archive are listed.
void PauseBeforeListing();
// Before member `index` (0-based) of `count` is extracted; true when the watcher stopped the
// command meanwhile (`stopped` asks it).
bool PauseBeforeMember(size_t index, size_t count, const std::function<bool()>& stopped);
