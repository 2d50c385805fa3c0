// File names of layout keys.
#pragma once
#include <string>

namespace rovena3 {
// The file name of a key without folder; false when the key names no layout.
bool LayoutFileNameOf(int group, int orientation, int page, int docKind, int type, int detail, int exOption,
                      std::string& out);
// folder + name, with a backslash between them when the folder has none at its end.
std::string JoinFolder(const char* folder, const std::string& name);
// The envelope kind 1..14 of a page code 10..37, 0 for any other code.
int EnvelopeKindOf(int pageCode);
}  // namespace rovena3
