// Windows-style suite paths over the host file system: the drive table, the mapping of
// suite paths to host paths (and back), and the current drive and folders.
#include "plat/paths.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "fsutil.h"
#include "listings.h"
#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/filestamp.h"

using plat::detail::IsSep;

namespace {

struct Drive {
  std::string folder;  // host folder, normalised; "" = unmapped
  bool removable = false;
};

// What the table file looked like when it was read: a change of it is seen by the next
// look-up, so that an edited table takes effect without a restart.
struct TableStamp {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
  bool operator==(const TableStamp&) const = default;
};

struct State {
  bool loaded = false;
  bool fromFile = false;        // the table came from the configuration, not $ULDRA_DRIVES
  TableStamp stamp;
  std::array<Drive, 26> drives;
  std::array<bool, 26> setHere{};  // changed by SetDrive: kept over a re-read of the file
  int current = 2;                                 // 0 = A:
  std::array<std::vector<std::string>, 26> cwd;    // folder below the root, Shift-JIS components
};

std::mutex g_mutex;
State g_state;
// How many plat::DriveTableSteady stand now (under g_mutex).
int g_steady = 0;

// ---- Small text helpers ---------------------------------------------------------------

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
  return s.substr(b, e - b);
}

int DriveIndex(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return -1;
}

std::string HostCwd() {
  std::string buf(PATH_MAX, '\0');
  if (!getcwd(buf.data(), buf.size())) return "/";
  buf.resize(strlen(buf.c_str()));
  return buf;
}

// Lexical normalisation of an absolute host path: no "//", "." or ".."; no trailing '/'
// except the root.
std::string NormalizeHost(const std::string& in) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= in.size()) {
    size_t j = in.find('/', i);
    if (j == std::string::npos) j = in.size();
    std::string c = in.substr(i, j - i);
    if (c.empty() || c == ".") {
    } else if (c == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(c);
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

std::string HomeFolder() {
  const char* h = getenv("HOME");
  return (h && *h) ? h : "/";
}

// A host folder as written in the drive table: "~" is the home folder, relative folders
// are taken from the host current folder.
std::string HostFolderFromTable(std::string v) {
  if (v.empty()) return v;
  if (v == "~" || v.rfind("~/", 0) == 0) v = HomeFolder() + v.substr(1);
  if (v[0] != '/') v = HostCwd() + "/" + v;
  return NormalizeHost(v);
}

// What the look-ups of one mapping saw of each folder on the way, by lexical path: its
// canonical form, or "" where it was not there. Several paths under one home share most of
// their folders, and each is asked once.
using CanonicalSeen = std::vector<std::pair<std::string, std::string>>;

// realpath of the longest existing prefix of an absolute normalised path, with the rest
// appended: the folders on the way are asked one by one, as realpath asks them.
std::string CanonicalHost(const std::string& norm, CanonicalSeen& seen) {
  std::string lexical, canon = "/";
  size_t i = 1;
  while (i < norm.size()) {
    size_t j = norm.find('/', i);
    if (j == std::string::npos) j = norm.size();
    const std::string comp = norm.substr(i, j - i);
    lexical += "/" + comp;
    auto at = std::find_if(seen.begin(), seen.end(), [&](const auto& e) { return e.first == lexical; });
    std::string next;
    if (at != seen.end()) {
      next = at->second;
    } else {
      const std::string here = (canon == "/" ? std::string() : canon) + "/" + comp;
      char link[PATH_MAX];
      if (readlink(here.c_str(), link, sizeof link) >= 0) {
        char buf[PATH_MAX];
        if (realpath(here.c_str(), buf)) next = buf;  // a link: followed whole; one that leads nowhere is not there
      } else if (errno == EINVAL) {
        next = here;  // there, and not a link
      }
      seen.emplace_back(lexical, next);
    }
    if (next.empty()) return (canon == "/" ? std::string() : canon) + norm.substr(i - 1);
    canon = std::move(next);
    i = j + 1;
  }
  return canon;
}

// True when folder holds path (component-wise); rest gets the part below it.
bool HostPrefix(const std::string& folder, const std::string& path, std::string& rest) {
  if (folder == "/") {
    rest = path == "/" ? "" : path.substr(1);
    return true;
  }
  if (path.compare(0, folder.size(), folder) != 0) return false;
  if (path.size() == folder.size()) {
    rest.clear();
    return true;
  }
  if (path[folder.size()] != '/') return false;
  rest = path.substr(folder.size() + 1);
  return true;
}

// ---- Suite path parsing ----------------------------------------------------------------

struct Parsed {
  int drive = -1;      // -1: the current drive
  bool rooted = false; // starts at the drive root
  std::vector<std::string> comps;
  bool trailingSep = false;
  bool empty = true;
};

Parsed ParseSuite(const char* p) {
  Parsed r;
  if (!p) return r;
  size_t n = strlen(p);
  r.empty = n == 0;
  size_t i = 0;
  if (n >= 2 && p[1] == ':' && DriveIndex(p[0]) >= 0) {
    r.drive = DriveIndex(p[0]);
    i = 2;
  }
  if (i < n && IsSep(p[i])) r.rooted = true;
  std::string cur;
  bool lastSep = false;
  while (i < n) {
    unsigned char c = (unsigned char)p[i];
    if (plat::detail::StartsDoubleByte(p, i, n)) {
      cur += p[i];
      cur += p[i + 1];
      i += 2;
      lastSep = false;
      continue;
    }
    if (IsSep((char)c)) {
      if (!cur.empty()) r.comps.push_back(cur);
      cur.clear();
      lastSep = true;
    } else {
      cur += (char)c;
      lastSep = false;
    }
    ++i;
  }
  if (!cur.empty()) r.comps.push_back(cur);
  r.trailingSep = lastSep;
  return r;
}

// Folds "." and ".." of comps onto base; ".." never climbs above the root.
std::vector<std::string> Fold(std::vector<std::string> base, const std::vector<std::string>& comps) {
  for (const auto& c : comps) {
    if (c == ".") continue;
    if (c == "..") {
      if (!base.empty()) base.pop_back();
      continue;
    }
    base.push_back(c);
  }
  return base;
}

std::string JoinSuite(int drive, const std::vector<std::string>& comps) {
  std::string s;
  s += (char)('A' + drive);
  s += ":\\";
  for (size_t i = 0; i < comps.size(); ++i) {
    if (i) s += '\\';
    s += comps[i];
  }
  return s;
}

// ---- Resolution against the host file system ------------------------------------------

struct Resolved {
  std::string host;
  std::vector<std::string> comps;  // Shift-JIS, spelled as on disk where they exist
  bool exists = true;
};

// found, when given, receives what the look-up of the whole path saw (found->st_nlink
// stays 0 when the path was found another way or not at all). wholeMissing: the caller
// found nothing under the path as spelled just now, so it is not looked up again.
Resolved Resolve(const std::string& root, const std::vector<std::string>& comps, struct stat* found = nullptr,
                 bool wholeMissing = false) {
  Resolved r;
  r.host = root;
  if (found) found->st_nlink = 0;
  std::vector<std::string> utf;
  utf.reserve(comps.size());
  for (const auto& c : comps) utf.push_back(plat::SjisToUtf8(c));
  const size_t from = 0;
  if (!comps.empty()) {
    // A path spelled as on disk (the usual case) is found with one look-up: every folder
    // on the way then exists under that spelling too.
    std::string whole = root == "/" ? "" : root;
    size_t parentEnd = whole.size();
    for (const auto& u : utf) {
      parentEnd = whole.size();
      whole += "/" + u;
    }
    struct stat own;
    struct stat& st = found ? *found : own;
    if (!wholeMissing && lstat(whole.c_str(), &st) == 0) {
      r.host = std::move(whole);
      r.comps = comps;
      return r;
    }
    // The usual miss is the last name only (a file about to be made, a probe for one): the
    // listing of its folder, as spelled, answers for it. A folder that cannot be opened so
    // is walked from the root.
    {
      whole.resize(parentEnd);
      if (whole.empty()) whole = "/";
      std::string entry;
      bool opened = false;
      const bool hit = plat::detail::FindEntryNoCase(whole, utf.back(), comps.back(), entry, &opened);
      if (opened) {
        r.comps.assign(comps.begin(), comps.end() - 1);
        if (whole == "/") whole.clear();
        if (hit) {
          r.host = whole + "/" + entry;
          r.comps.push_back(plat::Utf8ToSjis(entry));
        } else {
          r.host = whole + "/" + utf.back();
          r.comps.push_back(comps.back());
          r.exists = false;
        }
        return r;
      }
    }
  }
  for (size_t i = from; i < comps.size(); ++i) {
    const std::string& c = comps[i];
    const std::string& u = utf[i];
    std::string base = r.host == "/" ? "" : r.host;
    if (r.exists) {
      struct stat st;
      std::string cand = base + "/" + u;
      if (lstat(cand.c_str(), &st) == 0) {
        r.host = cand;
        r.comps.push_back(c);
        continue;
      }
      std::string found;
      if (plat::detail::FindEntryNoCase(r.host, u, c, found)) {
        r.host = base + "/" + found;
        r.comps.push_back(plat::Utf8ToSjis(found));
        continue;
      }
      r.exists = false;
    }
    r.host = base + "/" + u;
    r.comps.push_back(c);
  }
  return r;
}

// ---- Drive table and current folders ---------------------------------------------------

bool ParseEntry(const std::string& line, State& s, bool& zSet) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == '#' || t[0] == ';' || t[0] == '[') return false;
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  std::string key = Trim(t.substr(0, eq));
  if (key.size() == 2 && key[1] == ':') key.resize(1);
  if (key.size() != 1 || DriveIndex(key[0]) < 0) return false;
  int d = DriveIndex(key[0]);
  std::string v = Trim(t.substr(eq + 1));
  bool removable = false;
  if (!v.empty() && v[0] == '!') {
    removable = true;
    v = Trim(v.substr(1));
  }
  s.drives[d].folder = HostFolderFromTable(v);
  s.drives[d].removable = removable && !v.empty();
  if (d == 25) zSet = true;
  return true;
}

std::string SuitePathIn(const State& s, const std::string& hostPath);

// True (and the folder) when text names an existing folder on a mapped drive.
bool CwdFromText(State& s, const std::string& sjis, bool makeCurrent) {
  Parsed p = ParseSuite(sjis.c_str());
  if (p.drive < 0) return false;
  const Drive& dr = s.drives[p.drive];
  if (dr.folder.empty()) return false;
  Resolved r = Resolve(dr.folder, Fold({}, p.comps));
  if (!r.exists || !plat::detail::HostIsDir(r.host)) return false;
  s.cwd[p.drive] = r.comps;
  if (makeCurrent) s.current = p.drive;
  return true;
}

bool ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = (unsigned char)s[i];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if (((unsigned char)s[i + k] >> 6) != 2) return false;
    i += n;
  }
  return true;
}

void InitCurrent(State& s) {
  for (auto& c : s.cwd) c.clear();
  s.current = 2;
  if (s.drives[2].folder.empty()) {
    for (int d = 0; d < 26; ++d)
      if (!s.drives[d].folder.empty()) { s.current = d; break; }
  }
  bool done = false;
  if (const char* env = getenv("ULDRA_CWD"); env && *env) {
    // "C:\DIR" (UTF-8 on the host); more drives' folders may follow after '|'.
    std::string text = env;
    std::string sj = ValidUtf8(text) ? plat::Utf8ToSjis(text) : text;
    size_t i = 0;
    bool first = true;
    while (i <= sj.size()) {
      size_t j = plat::SjisFind(sj, '|', i);
      if (j == std::string::npos) j = sj.size();
      std::string one = sj.substr(i, j - i);
      if (CwdFromText(s, one, first) && first) done = true;
      first = false;
      i = j + 1;
    }
  }
  if (!done) {
    std::string suite = SuitePathIn(s, HostCwd());
    if (!suite.empty()) CwdFromText(s, suite, true);
  }
}

TableStamp StampOfTable(const std::string& file) {
  TableStamp t;
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return t;
  t.exists = true;
  t.dev = st.st_dev;
  t.ino = st.st_ino;
  t.size = st.st_size;
  t.mtimeSec = st.st_mtim.tv_sec, t.mtimeNsec = st.st_mtim.tv_nsec;
  t.ctimeSec = st.st_ctim.tv_sec, t.ctimeNsec = st.st_ctim.tv_nsec;
  return t;
}

// Reads the letters of the table into s.drives (the current drive and folders untouched).
void ReadDrives(State& s) {
  for (auto& d : s.drives) d = Drive();
  bool zSet = false;
  if (const char* env = getenv("ULDRA_DRIVES")) {
    s.fromFile = false;
    std::string all = env;
    size_t i = 0;
    while (i <= all.size()) {
      size_t j = all.find_first_of(";\n", i);
      if (j == std::string::npos) j = all.size();
      ParseEntry(all.substr(i, j - i), s, zSet);
      i = j + 1;
    }
  } else {
    s.fromFile = true;
    const std::string file = plat::DriveTableFile();
    s.stamp = StampOfTable(file);
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) ParseEntry(line, s, zSet);
  }
  if (!zSet) s.drives[25].folder = "/";
}

void LoadTable(State& s) {
  s.setHere.fill(false);
  ReadDrives(s);
  s.loaded = true;
  InitCurrent(s);
}

// The table file changed since it was read: its letters are read again. What SetDrive set
// in this process stays; the current drive and the current folders of drives that are
// still mapped to the same folder stay too.
void RereadIfChanged(State& s) {
  if (!s.fromFile || g_steady > 0) return;
  const std::string file = plat::DriveTableFile();
  if (StampOfTable(file) == s.stamp) return;
  const std::array<Drive, 26> before = s.drives;
  ReadDrives(s);
  for (int d = 0; d < 26; ++d) {
    if (s.setHere[d]) s.drives[d] = before[d];
    if (s.drives[d].folder != before[d].folder) s.cwd[d].clear();
  }
}

State& Loaded() {
  if (!g_state.loaded) LoadTable(g_state);
  else RereadIfChanged(g_state);
  return g_state;
}

std::string SuitePathIn(const State& s, const std::string& hostPath) {
  if (hostPath.empty()) return "";
  std::string abs = hostPath[0] == '/' ? hostPath : HostCwd() + "/" + hostPath;
  std::string lex = NormalizeHost(abs);
  CanonicalSeen seen;
  std::string canon = CanonicalHost(lex, seen);
  int best = -1;
  size_t bestLen = 0;
  std::string bestRest;
  for (int d = 0; d < 26; ++d) {
    const std::string& f = s.drives[d].folder;
    if (f.empty()) continue;
    std::string forms[2] = {f, CanonicalHost(f, seen)};
    const std::string* hosts[2] = {&lex, &canon};
    for (const auto& form : forms) {
      for (const std::string* h : hosts) {
        std::string rest;
        if (!HostPrefix(form, *h, rest)) continue;
        size_t len = form == "/" ? 0 : form.size();
        if (best < 0 || len > bestLen) {
          best = d;
          bestLen = len;
          bestRest = rest;
        }
      }
    }
  }
  if (best < 0) return "";
  std::vector<std::string> comps;
  size_t i = 0;
  while (i < bestRest.size()) {
    size_t j = bestRest.find('/', i);
    if (j == std::string::npos) j = bestRest.size();
    if (j > i) comps.push_back(plat::Utf8ToSjis(bestRest.substr(i, j - i)));
    i = j + 1;
  }
  return JoinSuite(best, comps);
}

// What a path operation needs of the state, copied under the lock.
struct Target {
  int drive = -1;
  std::string root;                 // host folder of the drive ("" unmapped)
  std::vector<std::string> comps;   // folded absolute components
  bool trailingSep = false;
  bool empty = true;
};

Target TargetOf(const char* suitePath) {
  Parsed p = ParseSuite(suitePath);
  Target t;
  t.empty = p.empty;
  t.trailingSep = p.trailingSep;
  std::lock_guard<std::mutex> lock(g_mutex);
  State& s = Loaded();
  t.drive = p.drive >= 0 ? p.drive : s.current;
  t.root = s.drives[t.drive].folder;
  t.comps = Fold(p.rooted ? std::vector<std::string>() : s.cwd[t.drive], p.comps);
  return t;
}

size_t CopyOut(const std::string& s, char* buf, size_t size) {
  // Copies s into buf when it fits; returns its length, or the size needed (with the NUL).
  if (buf && size > s.size()) {
    memcpy(buf, s.c_str(), s.size() + 1);
    return s.size();
  }
  return s.size() + 1;
}

// What stat() says of the target, taken from the look-up itself where it saw the file
// (a link is followed all the same). False when the look-up found nothing there.
bool StatOfTarget(const Target& t, struct stat& st) {
  Resolved r = Resolve(t.root, t.comps, &st);
  if (!r.exists) return false;
  if (st.st_nlink != 0 && !S_ISLNK(st.st_mode)) return true;
  return stat(r.host.c_str(), &st) == 0;
}

}  // namespace

namespace plat {

bool detail::SuiteStat(const std::string& suitePath, struct stat& st) {
  Target t = TargetOf(suitePath.c_str());
  return !t.empty && !t.root.empty() && StatOfTarget(t, st);
}

std::string HostPath(const char* suitePath) {
  Target t = TargetOf(suitePath);
  if (t.empty || t.root.empty()) return "";
  return Resolve(t.root, t.comps).host;
}

std::string HostPath(const std::string& suitePath) { return HostPath(suitePath.c_str()); }

std::string DiskSpelling(const std::string& suitePath) {
  Target t = TargetOf(suitePath.c_str());
  if (t.empty || t.root.empty()) return suitePath;
  const Resolved r = Resolve(t.root, t.comps);
  std::string out(1, (char)('A' + t.drive));
  out += ':';
  for (const std::string& c : r.comps) out += '\\' + c;
  if (r.comps.empty() || t.trailingSep) out += '\\';
  return out;
}

std::string detail::HostPathTryingSpelled(const char* suitePath, const std::function<bool(const std::string&)>& use,
                                          bool* used) {
  *used = false;
  Target t = TargetOf(suitePath);
  if (t.empty || t.root.empty()) return "";
  std::string spelled = t.root == "/" && !t.comps.empty() ? std::string() : t.root;
  for (const auto& c : t.comps) spelled += "/" + plat::SjisToUtf8(c);
  if (use(spelled) || (errno != ENOENT && errno != ENOTDIR)) {
    *used = true;
    return spelled;
  }
  const int err = errno;
  std::string host = Resolve(t.root, t.comps, nullptr, true).host;
  if (host == spelled) {
    *used = true;  // no other spelling: what the use said stands
    errno = err;
  }
  return host;
}

bool StampOfFile(const std::string& suitePath, FileStamp* stamp) {
  Target t = TargetOf(suitePath.c_str());
  if (t.empty || t.root.empty() || t.comps.empty()) return false;
  struct stat st;
  if (!StatOfTarget(t, st) || !S_ISREG(st.st_mode)) return false;
  stamp->dev = st.st_dev;
  stamp->ino = st.st_ino;
  stamp->size = st.st_size;
  stamp->mtimeSec = st.st_mtim.tv_sec;
  stamp->mtimeNsec = st.st_mtim.tv_nsec;
  stamp->ctimeSec = st.st_ctim.tv_sec;
  stamp->ctimeNsec = st.st_ctim.tv_nsec;
  return true;
}

bool ChangeSettled(int64_t mtimeSec, int64_t ctimeSec) {
  constexpr int64_t kSettledSeconds = 2;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return mtimeSec + kSettledSeconds < now.tv_sec && ctimeSec + kSettledSeconds < now.tv_sec;
}

bool StampSettled(const FileStamp& stamp) { return ChangeSettled(stamp.mtimeSec, stamp.ctimeSec); }

std::string SuitePath(const std::string& hostPath) {
  State copy;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    copy = Loaded();
  }
  return SuitePathIn(copy, hostPath);
}

std::string FullSuitePath(const char* suitePath) {
  Target t = TargetOf(suitePath);
  return JoinSuite(t.drive, t.comps);
}

void SetDrive(char letter, const std::string& hostFolder) {
  bool removable = !hostFolder.empty() && hostFolder[0] == '!';
  SetDrive(letter, removable ? hostFolder.substr(1) : hostFolder, removable);
}

void SetDrive(char letter, const std::string& hostFolder, bool removable) {
  int d = DriveIndex(letter);
  if (d < 0) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  State& s = Loaded();
  s.drives[d].folder = HostFolderFromTable(hostFolder);
  s.drives[d].removable = removable && !hostFolder.empty();
  s.setHere[d] = true;
  s.cwd[d].clear();
}

std::string DriveFolder(char letter) {
  int d = DriveIndex(letter);
  if (d < 0) return "";
  std::lock_guard<std::mutex> lock(g_mutex);
  return Loaded().drives[d].folder;
}

bool IsRemovableDrive(char letter) {
  int d = DriveIndex(letter);
  if (d < 0) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  const Drive& dr = Loaded().drives[d];
  return !dr.folder.empty() && dr.removable;
}

std::vector<char> MappedDrives() {
  std::lock_guard<std::mutex> lock(g_mutex);
  State& s = Loaded();
  std::vector<char> out;
  for (int d = 0; d < 26; ++d)
    if (!s.drives[d].folder.empty()) out.push_back((char)('A' + d));
  return out;
}

void ReloadDriveTable() {
  std::lock_guard<std::mutex> lock(g_mutex);
  LoadTable(g_state);
}

std::string DriveTableFile() { return ConfigFolderHost() + "/drives.ini"; }

DriveTableSteady::DriveTableSteady() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Loaded();  // the table as it is now
  ++g_steady;
}

DriveTableSteady::~DriveTableSteady() {
  std::lock_guard<std::mutex> lock(g_mutex);
  --g_steady;
}

std::vector<std::string> SplitSuitePath(const std::string& path) {
  Parsed p = ParseSuite(path.c_str());
  std::vector<std::string> out;
  if (p.drive >= 0) out.push_back(std::string(1, (char)('A' + p.drive)) + ":");
  for (auto& c : p.comps) out.push_back(c);
  return out;
}

std::string JoinSuitePath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  size_t b = 0;
  while (b < name.size() && IsSep(name[b])) ++b;
  std::string rest = name.substr(b);
  // Does folder end with a separator outside a double-byte character?
  size_t last = detail::LastSuiteSep(folder);
  bool endsWithSep = last != std::string::npos && last + 1 == folder.size();
  return endsWithSep ? folder + rest : folder + "\\" + rest;
}

std::string CurrentDirsForChild() {
  std::lock_guard<std::mutex> lock(g_mutex);
  State& s = Loaded();
  std::string out = JoinSuite(s.current, s.cwd[s.current]);
  for (int d = 0; d < 26; ++d)
    if (d != s.current && !s.drives[d].folder.empty() && !s.cwd[d].empty())
      out += "|" + JoinSuite(d, s.cwd[d]);
  return SjisToUtf8(out);
}

}  // namespace plat

// ---- Windows runtime: current drive and folders ----------------------------------------

int _getdrive() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Loaded().current + 1;
}

int _chdrive(int drive) {
  if (drive < 1 || drive > 26) {
    errno = EACCES;
    return -1;
  }
  int d = drive - 1;
  std::string root;
  std::vector<std::string> comps;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    State& s = Loaded();
    root = s.drives[d].folder;
    comps = s.cwd[d];
  }
  if (root.empty()) {
    errno = EACCES;
    return -1;
  }
  Resolved r = Resolve(root, comps);
  if (!r.exists || !plat::detail::HostIsDir(r.host)) {
    r = Resolve(root, {});
    if (!plat::detail::HostIsDir(r.host)) {
      errno = EACCES;
      return -1;
    }
  }
  if (chdir(r.host.c_str()) != 0) return -1;
  std::lock_guard<std::mutex> lock(g_mutex);
  State& s = Loaded();
  s.current = d;
  s.cwd[d] = r.comps;
  return 0;
}

char* _getdcwd(int drive, char* buf, int size) {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    State& s = Loaded();
    int d = drive == 0 ? s.current : drive - 1;
    if (d < 0 || d > 25 || s.drives[d].folder.empty()) {
      errno = EACCES;
      return nullptr;
    }
    text = JoinSuite(d, s.cwd[d]);
  }
  if (!buf) {
    size_t n = std::max((size_t)(size > 0 ? size : 0), text.size() + 1);
    buf = (char*)malloc(n);
    if (!buf) {
      errno = ENOMEM;
      return nullptr;
    }
    memcpy(buf, text.c_str(), text.size() + 1);
    return buf;
  }
  if (size <= 0 || (size_t)size < text.size() + 1) {
    errno = ERANGE;
    return nullptr;
  }
  memcpy(buf, text.c_str(), text.size() + 1);
  return buf;
}

char* _getcwd(char* buf, int size) { return _getdcwd(0, buf, size); }

int _chdir(const char* path) {
  Target t = TargetOf(path);
  if (t.empty || t.root.empty()) {
    errno = ENOENT;
    return -1;
  }
  Resolved r = Resolve(t.root, t.comps);
  if (!r.exists) {
    errno = ENOENT;
    return -1;
  }
  if (!plat::detail::HostIsDir(r.host)) {
    errno = ENOTDIR;
    return -1;
  }
  // The host working folder follows, so that started programs inherit it.
  if (chdir(r.host.c_str()) != 0) return -1;
  std::lock_guard<std::mutex> lock(g_mutex);
  State& s = Loaded();
  s.cwd[t.drive] = r.comps;
  s.current = t.drive;
  return 0;
}

DWORD GetCurrentDirectory(DWORD size, char* buf) {
  char* p = _getcwd(nullptr, 0);
  if (!p) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  std::string s = p;
  free(p);
  return (DWORD)CopyOut(s, buf, size);
}

BOOL SetCurrentDirectory(const char* path) {
  if (_chdir(path) == 0) return TRUE;
  SetLastError(errno == ENOTDIR ? ERROR_DIRECTORY
               : errno == ENOENT ? ERROR_FILE_NOT_FOUND
                                 : plat::detail::Win32FromErrno(errno));
  return FALSE;
}

DWORD GetFullPathName(const char* path, DWORD size, char* buf, char** filePart) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  Target t = TargetOf(path);
  std::string full = JoinSuite(t.drive, t.comps);
  bool keepSep = t.trailingSep && !t.comps.empty();
  if (keepSep) full += '\\';
  size_t n = CopyOut(full, buf, size);
  if (n == full.size() && filePart) {
    if (keepSep || t.comps.empty()) {
      *filePart = nullptr;
    } else {
      *filePart = buf + (full.size() - t.comps.back().size());
    }
  }
  return (DWORD)n;
}

UINT GetDriveType(const char* root) {
  int d;
  if (!root) {
    d = _getdrive() - 1;
  } else {
    size_t n = strlen(root);
    bool ok = n >= 2 && root[1] == ':' && DriveIndex(root[0]) >= 0 && (n == 2 || (n == 3 && IsSep(root[2])));
    if (!ok) return DRIVE_NO_ROOT_DIR;
    d = DriveIndex(root[0]);
  }
  std::string folder;
  bool removable;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    const Drive& dr = Loaded().drives[d];
    folder = dr.folder;
    removable = dr.removable;
  }
  if (folder.empty()) return DRIVE_NO_ROOT_DIR;
  if (removable) return DRIVE_REMOVABLE;  // with or without a medium, as a floppy drive
  return plat::detail::HostIsDir(folder) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

DWORD GetLogicalDrives() {
  DWORD bits = 0;
  for (char c : plat::MappedDrives()) bits |= 1u << (c - 'A');
  return bits;
}

DWORD GetModuleFileName(HINSTANCE module, char* buf, DWORD size) {
  char exe[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", exe, PATH_MAX);
  if (n <= 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  exe[n] = 0;
  std::string suite = plat::SuitePath(exe);
  if (suite.empty()) {
    // No drive holds it (Z: unmapped): name it through Z: all the same.
    std::string s = plat::Utf8ToSjis(exe);
    for (char& c : s)
      if (c == '/') c = '\\';
    suite = "Z:" + s;
  }
  if (!buf || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (suite.size() < size) {
    memcpy(buf, suite.c_str(), suite.size() + 1);
    return (DWORD)suite.size();
  }
  size_t k = plat::detail::SjisCutLen(suite.c_str(), suite.size(), size - 1);
  memcpy(buf, suite.data(), k);
  buf[k] = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}
