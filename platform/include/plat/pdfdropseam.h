// Test seam of the PDF printer: a hook at each point of taking away a file a job made, so
// that tests can race a user's file against the clean-up or end the program there. Like the
// file layer's fault seam, it costs the programs one check of an empty hook.
#pragma once
#include <functional>
#include <string>

namespace plat::test {
// The points of taking away a file a PDF job made (its own at its end, or a killed job's
// when the next job clears what it left): the file at the name checked and found the job's;
// moved to the job's private name beside it; checked there, just before it is removed or put
// back under its name; removed or put back. While a hook is set it runs at each point with
// the point and the file's name, so that tests put a file of the user's at the name or end
// the program there. An empty hook removes it.
enum class PdfDropPoint { Checked, SetAside, CheckedAside, Settled };
void SetPdfDropHook(std::function<void(PdfDropPoint, const std::string& path)> hook);
}  // namespace plat::test
