// The user's application-data folders: roaming is $XDG_DATA_HOME, local $XDG_STATE_HOME,
// the configuration $XDG_CONFIG_HOME/uldra; the shell's SHGetFolderPath over them.
#include "plat/appdata.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "fsutil.h"
#include "plat/files.h"
#include "plat/cp932.h"
#include "plat/paths.h"

namespace {

// HOME wins when it is set and not empty; otherwise the user's password record is asked. An empty
// result means no home is known, and callers must check for it. The directory is copied into the
// returned string before buf, which holds it, is released.
std::string Home() {
  const char* h = getenv("HOME");
  if (h && *h) return h;
  struct passwd pw, *res = nullptr;
  std::vector<char> buf(16384);
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &res) == 0 && res && res->pw_dir) return res->pw_dir;
  return "";
}

// An XDG folder: the variable when it holds an absolute path, else HOME + fallback.
std::string Xdg(const char* var, const char* fallback) {
  const char* v = getenv(var);
  if (v && v[0] == '/') return v;
  std::string h = Home();
  if (h.empty()) return "";
  // A home of "/" is dropped, so that the path does not begin with two slashes.
  return (h == "/" ? std::string() : h) + "/" + fallback;
}

// The byte before the backslash is checked because 0x5C can also be the second byte of a
// character, as in 表 (0x95 0x5C); cutting it would break the name.
std::string NoTrailingSep(std::string s) {
  // "Z:\" stays; "C:\DIR\" loses its backslash.
  if (s.size() > 3 && s.back() == '\\' && !IsDBCSLeadByte((unsigned char)s[s.size() - 2])) s.pop_back();
  return s;
}

std::string SuiteFolder(const std::string& host) {
  if (host.empty()) return "";
  return NoTrailingSep(plat::SuitePath(host));
}

std::string DocumentsHost() {
  const char* v = getenv("XDG_DOCUMENTS_DIR");
  if (v && v[0] == '/') return v;
  std::string h = Home();
  if (h.empty()) return "";
  std::string docs = (h == "/" ? std::string() : h) + "/Documents";
  // The home folder stands in when Documents does not exist; nothing is created here.
  return plat::detail::HostIsDir(docs) ? docs : h;
}

bool MakeHostDirs(const std::string& host) {
  if (host.empty()) return false;
  std::string cur;
  size_t i = 0;
  while (i < host.size()) {
    size_t j = host.find('/', i + 1);
    if (j == std::string::npos) j = host.size();
    cur = host.substr(0, j);
    // Results of mkdir are not looked at, since another program may make the folder first; the
    // check at the end decides. For "/a/b" the loop tries "/a", then "/a/b".
    if (!cur.empty() && !plat::detail::HostIsDir(cur)) mkdir(cur.c_str(), 0700);
    i = j;
  }
  return plat::detail::HostIsDir(host);
}

}  // namespace

namespace plat {

std::string RoamingAppDataFolder() { return SuiteFolder(Xdg("XDG_DATA_HOME", ".local/share")); }
std::string LocalAppDataFolder() { return SuiteFolder(Xdg("XDG_STATE_HOME", ".local/state")); }

std::string DocumentsFolderHost() { return DocumentsHost(); }

std::string FileDialogStartHost(const char* initialFolder, const std::string& start) {
  std::string dir;
  if (initialFolder && *initialFolder) dir = plat::HostPath(initialFolder);
  // A dialog given no folder opens in the user's documents, never in the program's own
  // folder (the current folder of a suite program).
  const bool bareName = start.find('\\') == std::string::npos && start.find('/') == std::string::npos &&
                        !(start.size() >= 2 && start[1] == ':');
  if (dir.empty() && bareName) dir = DocumentsHost();
  // An empty start also counts as a bare name, so without an initial folder this returns the
  // documents folder.
  if (start.empty()) return dir;
  if (bareName && !dir.empty()) return dir + "/" + plat::SjisToUtf8(start);
  // A start that has a path of its own is used as it is, and the initial folder is ignored.
  return plat::HostPath(start);
}

std::string ConfigFolderHost() {
  std::string base = Xdg("XDG_CONFIG_HOME", ".config");
  return base.empty() ? std::string() : base + "/uldra";
}

std::string DataFolderHost() { return Xdg("XDG_DATA_HOME", ".local/share"); }

std::string StateFolderHost() {
  std::string base = Xdg("XDG_STATE_HOME", ".local/state");
  return base.empty() ? std::string() : base + "/uldra";
}

}  // namespace plat

long SHGetFolderPath(void*, int csidl, void*, unsigned long, char* path) {
  // The cast through int32_t keeps the code negative where long has 64 bits, so a caller testing
  // for less than 0 sees the failure.
  const long kFail = (long)(int32_t)0x80004005;        // E_FAIL
  const long kInvalidArg = (long)(int32_t)0x80070057;  // E_INVALIDARG
  // Cleared first, so that every failure leaves an empty string.
  if (path) path[0] = 0;
  std::string host;
  // The low byte names the folder; flags such as CSIDL_FLAG_CREATE lie above it.
  switch (csidl & 0xFF) {
    case CSIDL_APPDATA: host = Xdg("XDG_DATA_HOME", ".local/share"); break;
    case CSIDL_LOCAL_APPDATA: host = Xdg("XDG_STATE_HOME", ".local/state"); break;
    case CSIDL_PERSONAL: host = DocumentsHost(); break;
    default: return kInvalidArg;
  }
  if (host.empty()) return kFail;
  if ((csidl & CSIDL_FLAG_CREATE) && !MakeHostDirs(host)) return kFail;
  std::string suite = SuiteFolder(host);
  // The length must stay below MAX_PATH, because the terminating null is copied too.
  if (suite.empty() || suite.size() >= MAX_PATH) return kFail;
  if (path) memcpy(path, suite.c_str(), suite.size() + 1);
  return 0;
}
