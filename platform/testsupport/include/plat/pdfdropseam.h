// Test support: a hook at each point of taking away a file a PDF job made, so that tests can
// race a user's file against the clean-up or end the program there (through the printer's
// hook, plat/hooks.h; linked only into test programs and test builds).
#pragma once
#include <functional>
#include <string>

#include "plat/hooks.h"

namespace plat::test {
// The points (plat/hooks.h): the file at the name checked and found the job's; moved to the
// job's private name beside it; checked there, just before it is removed or put back under
// its name; removed or put back. While a hook is set it runs at each point with the point and
// the file's name, so that tests put a file of the user's at the name or end the program
// there. An empty hook removes it.
using PdfDropPoint = plat::hook::PdfDropPoint;
void SetPdfDropHook(std::function<void(PdfDropPoint, const std::string& path)> hook);
}  // namespace plat::test
