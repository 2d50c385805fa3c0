// Private-profile (ini) files with the Windows semantics: sections and keys compared
// without regard to case (ASCII letters; Shift-JIS bytes as they are), defaults, values
// cut to the caller's buffer, a missing file read as empty and created on the first
// write, lines ending CR LF, every call reading or writing the file anew.
// File names are suite paths; a name without a folder lives in the suite's Windows
// folder (plat::ProfileDefaultFolder()).
#pragma once
#include "plat/wintypes.h"

// Copies the value (surrounding blanks removed, one pair of enclosing quotes removed) into
// buf, cut to size-1 bytes; returns the length copied. key nullptr lists the keys of the
// section, section nullptr the section names, each NUL-terminated, ending with a double
// NUL (cut as Windows does: returns size-2 when cut).
DWORD GetPrivateProfileString(const char* section, const char* key, const char* def,
                              char* buf, DWORD size, const char* file);
// Leading digits (optional sign) of the value; def when the key is missing; 0 for a value
// without digits.
UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);
// key nullptr deletes the section; value nullptr deletes the key. Creates the file and
// section as needed. Returns TRUE on success.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);
// The section's "key=value" lines, each NUL-terminated, a double NUL at the end.
DWORD GetPrivateProfileSection(const char* section, char* buf, DWORD size, const char* file);
// Replaces the section by the given "key=value\0...\0\0" lines.
BOOL WritePrivateProfileSection(const char* section, const char* lines, const char* file);
DWORD GetPrivateProfileSectionNames(char* buf, DWORD size, const char* file);

// The same on the suite's own "win.ini" in the Windows folder.
DWORD GetProfileString(const char* section, const char* key, const char* def, char* buf, DWORD size);
UINT GetProfileInt(const char* section, const char* key, int def);
BOOL WriteProfileString(const char* section, const char* key, const char* value);

namespace plat {
const char* ProfileDefaultFolder();  // suite path of the Windows folder (config/uldra/WINDOWS)
}

#include <functional>
#include <string>
#include <utility>
#include <vector>
namespace plat {
// Sections of the suite's "win.ini" that the machine supplies rather than the file
// (the drawing layer supplies "devices": one "printer=driver,port" entry per printer).
using WinIniSectionProvider = std::function<std::vector<std::pair<std::string, std::string>>()>;
void SetWinIniSectionProvider(const char* section, WinIniSectionProvider provider);
}  // namespace plat
