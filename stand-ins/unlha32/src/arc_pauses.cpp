// The archiver is never held: it goes straight on.
#include "arc_pauses.h"

bool PauseBeforeArchiveEnd(const std::function<bool()>&) { return false; }
void PauseBeforeListing() {}
bool PauseBeforeMember(size_t, size_t, const std::function<bool()>&) { return false; }
