// Test support: where the programs a test program starts write their output (through the
// platform's hooks, plat/hooks.h; linked only into test programs and test builds).
#pragma once

namespace plat::test {
// From now on the programs this program starts write their output and errors, appended, to
// the file $ULDRA_CHILD_OUTPUT names (when it names one) instead of to this program's: a test
// runner's output is never held open by a child. The file may lie in a folder others write:
// it is reached through no link but the user's own in the user's own folders, and it is a
// regular file; else the output goes nowhere. The programs a test starts get the file as
// their output from their start, and so do theirs.
void SendChildOutputToTheNamedFile();
}  // namespace plat::test
