// The user's application-data folders, as suite paths.
//   roaming -> $XDG_DATA_HOME (default ~/.local/share)
//   local   -> $XDG_STATE_HOME (default ~/.local/state)
// The result has no trailing backslash; "" when the folder cannot be named.
#pragma once
#include <string>

namespace plat {
std::string RoamingAppDataFolder();
std::string LocalAppDataFolder();
std::string ConfigFolderHost();  // $XDG_CONFIG_HOME/uldra (host path)
std::string StateFolderHost();   // $XDG_STATE_HOME/uldra (host path)
// The user's folder for what lives only while the user's programs run (host path):
// $XDG_RUNTIME_DIR, else a private folder the program made in the temporary folder under a
// name no one could take first, noted in the user's state folder so that every program of the
// user finds the same one. "" when none can be had (why, when given, says why).
std::string RuntimeFolderHost(std::string* why = nullptr);
// $XDG_DATA_HOME (host path): without HOME, under the home folder of the user's password
// entry, never a folder anyone could have made first; "" when there is none.
std::string DataFolderHost();
// The user's documents folder (host path): $XDG_DOCUMENTS_DIR, ~/Documents, else home.
std::string DocumentsFolderHost();
// Where a file dialog opens (host path): the initial name (a suite path or a bare name) in
// the initial folder; a bare name, or no name, in the user's documents folder when no
// folder is given.
std::string FileDialogStartHost(const char* initialFolder, const std::string& fileName);
}  // namespace plat

enum { CSIDL_APPDATA = 0x1A, CSIDL_LOCAL_APPDATA = 0x1C, CSIDL_PERSONAL = 0x05, CSIDL_FLAG_CREATE = 0x8000 };
// Fills path (MAX_PATH bytes) with the folder; 0 (S_OK) on success, nonzero when unknown.
long SHGetFolderPath(void* hwnd, int csidl, void* token, unsigned long flags, char* path);
