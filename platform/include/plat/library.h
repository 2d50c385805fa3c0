// Suite libraries loaded by name at run time.
//
// "X.dll" (or "X") names the library libX.so (or, failing that, libx.so with the name in
// lower case) of the installation's library folder (the
// folder this layer's own library lies in). Each load
// has its own copy of the library's state beside any copy linked into the program, as
// two libraries of one name would on Windows. A full suite path ("C:\CAD\cadplot.dll")
// loads that file, or for a name ending in ".dll" the file "lib<name>.so" beside it; a path
// that names no file gives nullptr.
#pragma once
#include <string>

#include "plat/wintypes.h"

typedef HINSTANCE HMODULE;
typedef void (*FARPROC)();

HMODULE LoadLibrary(const char* name);          // nullptr when it cannot be loaded
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);               // FALSE (and a line on stderr) when the release failed

namespace plat {
// The host folder the suite's libraries are loaded from.
std::string LibraryFolder();
}  // namespace plat
