// Private-profile (ini) files with the Windows semantics: sections and keys compared
// without regard to case (ASCII letters; Shift-JIS bytes as they are), defaults, values
// cut to the caller's buffer, a missing file read as empty and created on the first
// write, lines ending CR LF, every call reading or writing the file anew.
// File names are suite paths; a name without a folder lives in the suite's Windows
// folder (plat::ProfileDefaultFolder()).
#pragma once
#include <string>

#include "plat/wintypes.h"

// Copies the value (surrounding blanks removed, one pair of enclosing double or single
// quotes removed) into buf, cut to size-1 bytes (never half a double-byte character);
// returns the length copied. A missing file, section or key gives def (nullptr = ""),
// without its trailing spaces; so does a line of the section without '='. key nullptr
// lists the keys of the first matching section, section nullptr the section names, each
// NUL-terminated, ending with a double NUL; when that does not fit, the last string is cut
// and followed by two NULs and the result is size-2 (size < 2 gives 0).
// Lines starting with ';' are comments; lines before the first section are in none.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* def,
                              char* buf, DWORD size, const char* file);
// Leading digits (optional sign) of the value; def when the key is missing or its value
// empty (as Windows); 0 for a value without digits. As Windows, "0x1A" reads as hex and
// the value wraps at 2^32 ("-1" gives 0xFFFFFFFF).
UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);
// key nullptr deletes the section (its comment lines stay, as on Windows); value nullptr
// deletes the key. Creates the file and section as needed (a new section at the end of
// the file, a new key after the last key of its section); the folder must exist, but for
// a bare file name in ProfileDefaultFolder(). The value is written as given. Every other
// line stays as it was; the file is rewritten through a temporary file and a rename, with
// CR LF line ends. Returns TRUE on success (also when nothing had to change).
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file);
// The section's "key=value" lines (values as stored, quotes kept; lines without '=' as
// they are; comments left out), each NUL-terminated, a double NUL at the end.
DWORD GetPrivateProfileSection(const char* section, char* buf, DWORD size, const char* file);
// Replaces the section by the given "key=value\0...\0\0" lines (lines nullptr deletes it).
BOOL WritePrivateProfileSection(const char* section, const char* lines, const char* file);
DWORD GetPrivateProfileSectionNames(char* buf, DWORD size, const char* file);

// The same on the suite's own "win.ini" in the Windows folder.
DWORD GetProfileString(const char* section, const char* key, const char* def, char* buf, DWORD size);
UINT GetProfileInt(const char* section, const char* key, int def);
BOOL WriteProfileString(const char* section, const char* key, const char* value);

namespace plat {
const char* ProfileDefaultFolder();  // suite path of the Windows folder (config/uldra/WINDOWS)

// While one lives on a thread, that thread's writes to a profile file are gathered and
// the file is rewritten once when the last one ends (reads on the thread see the gathered
// values meanwhile): a run of settings written together costs one rewrite, not one each,
// and lands whole or not at all. A batch left by an exception (also one of an inner batch)
// writes nothing of the run; a rewrite that cannot be made counts as a failed write.
class ProfileWriteBatch {
 public:
  ProfileWriteBatch();
  ~ProfileWriteBatch();
  ProfileWriteBatch(const ProfileWriteBatch&) = delete;
  ProfileWriteBatch& operator=(const ProfileWriteBatch&) = delete;

 private:
  int uncaught_;
};

// While one lives on a thread, each profile file that thread reads is read and parsed
// once; later reads use that copy and a write through these functions refreshes it. For
// a run of many settings read together (a change of the file by another process
// meanwhile is not seen).
class ProfileReadCache {
 public:
  ProfileReadCache();
  ~ProfileReadCache();
  ProfileReadCache(const ProfileReadCache&) = delete;
  ProfileReadCache& operator=(const ProfileReadCache&) = delete;
};

// A value of a settings file's text already read (a file read once, from a folder held open):
// as GetPrivateProfileString gives it, but whole, never cut to a buffer.
std::string ProfileStringIn(const std::string& text, const char* section, const char* key, const char* def);

// True while a ProfileWriteBatch or a ProfileReadCache lives on this thread: reads then
// see what the batch or cache holds, which the file on disk need not show.
bool ProfileScopeActive();

// How many WritePrivateProfileString and WritePrivateProfileSection calls of this thread
// answered FALSE (a batch's rewrite that failed counts once) since the last call; the
// count starts again at 0. A caller that writes many settings reads it before and after.
int TakeFailedProfileWrites();
}

#include <functional>
#include <string>
#include <utility>
#include <vector>
namespace plat {
// Sections of the suite's "win.ini" that the machine supplies rather than the file
// (the drawing layer supplies "devices": one "printer=driver,port" entry per printer).
// Reads of such a section through GetProfile* (or the private functions naming win.ini)
// ask the provider; writes still go to the file. A null provider removes the section's
// provider. The provider is called without any profile lock held.
using WinIniSectionProvider = std::function<std::vector<std::pair<std::string, std::string>>()>;
void SetWinIniSectionProvider(const char* section, WinIniSectionProvider provider);
}  // namespace plat
