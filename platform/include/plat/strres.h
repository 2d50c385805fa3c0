// String resources: the window layer installs the loader that reads the calling
// program's string table; CString::LoadString asks it.
#pragma once
#include <functional>
#include <string>

namespace plat {
// loader(id, out): true and the Shift-JIS text in out when the program has string id.
// An empty function removes the loader.
void SetStringLoader(std::function<bool(unsigned, std::string&)> loader);
// Asks the installed loader; false (and out cleared) without one or for an unknown id.
bool LoadStringResource(unsigned id, std::string& out);
}  // namespace plat
