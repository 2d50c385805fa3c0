// For tests that kill a staged replace at its kill points (plat/stagedreplace.h): runs the
// body in a forked child whose kill point, if one ends it, is named back to the test.
#pragma once
#include <functional>
#include <string>

namespace plat::test {
// Runs body in a forked child; returns its exit code (0 when body returned true, else 1), or
// 128 + the signal that ended it, -1 when no child could be made. *killedAt takes the name of
// the kill point of the staged replace that ended it ("" when none did).
int RunInChild(const std::function<bool()>& body, std::string* killedAt);
}  // namespace plat::test
