// Private-profile (ini) files with the Windows semantics, our own reader and writer.
//
// What Windows does and we do too: sections and keys compared without regard to case
// (ASCII letters; the bytes of a double-byte character as they are); blanks (space, tab,
// vertical tab) around names and values are not part of them; the first matching section
// and, within it, the first matching key win; a value enclosed in one pair of double or
// single quotes loses them on reading; lines starting with ';' are comments; lines before
// the first section belong to no section; a line without '=' is listed by
// GetPrivateProfileSection but is not a key (reading it gives the default). A read sees the
// file as it is on disk at the call: the parsed file is kept between calls only while its
// identity, size and times stay the same and its last change lies a few seconds in the
// past (a change within the clock's granularity could otherwise go unseen). A write rewrites the
// file through a temporary file and a rename, keeping every other line as it was (CR LF
// line ends); the file is created on the first write.
#include "plat/profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "fsutil.h"
#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/filestamp.h"
#include "plat/files.h"
#include "plat/paths.h"

using plat::detail::SjisEqualNoCase;

namespace {

enum class Kind { Blank, Comment, Section, Key, Bare };

struct Line {
  std::string raw;    // as in the file, without its line end
  Kind kind = Kind::Blank;
  std::string name;   // section or key name, blanks removed
  std::string value;  // key value, blanks removed (quotes kept)
};

struct Doc {
  std::vector<Line> lines;
  bool exists = false;
  bool unreadable = false;  // there but not read: never written over
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v'; }

std::string TrimBlanks(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (IsBlank(s[b]) || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (IsBlank(s[e - 1]) || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
  return s.substr(b, e - b);
}

// Names given by the caller lose their spaces only (tabs stay, as on Windows).
std::string TrimSpaces(const char* p) {
  std::string s = p ? p : "";
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

Line ParseLine(const std::string& raw) {
  Line l;
  l.raw = raw;
  std::string t = TrimBlanks(raw);
  if (t.empty()) return l;
  if (t[0] == ';') {
    l.kind = Kind::Comment;
    return l;
  }
  if (t[0] == '[') {
    // The name runs to the first ']' outside a double-byte character, or to the line end.
    size_t i = 1;
    while (i < t.size() && t[i] != ']') i += (IsDBCSLeadByte((unsigned char)t[i]) && i + 1 < t.size()) ? 2 : 1;
    l.kind = Kind::Section;
    l.name = TrimBlanks(t.substr(1, std::min(i, t.size()) - 1));
    return l;
  }
  size_t eq = t.find('=');  // '=' (0x3D) is never a trail byte
  if (eq == std::string::npos) {
    l.kind = Kind::Bare;
    l.name = t;
    return l;
  }
  l.kind = Kind::Key;
  l.name = TrimBlanks(t.substr(0, eq));
  l.value = TrimBlanks(t.substr(eq + 1));
  return l;
}

// The files a write batch of this thread holds, by host path.
struct Batched {
  std::string suitePath;
  Doc doc;
  bool dirty = false;
  bool createFolder = false;
};
struct BatchState {
  int depth = 0;
  bool abandoned = false;   // a batch of the run was left by an exception
  std::vector<Batched> files;
};
BatchState& Batch() {
  thread_local BatchState b;
  return b;
}
// Writes of this thread that answered FALSE, for callers that report a failed save.
thread_local int t_failedWrites = 0;
BOOL Counted(BOOL ok) {
  if (!ok) ++t_failedWrites;
  return ok;
}
Batched* FindBatched(const std::string& suitePath) {
  BatchState& b = Batch();
  if (b.depth == 0 || suitePath.empty()) return nullptr;
  const std::string host = plat::HostPath(suitePath);
  for (Batched& f : b.files)
    if (plat::HostPath(f.suitePath) == host) return &f;
  return nullptr;
}

Doc LoadFile(const std::string& suitePath);

Doc Load(const std::string& suitePath) {
  if (Batched* f = FindBatched(suitePath)) return f->doc;
  return LoadFile(suitePath);
}

// The files a read cache of this thread holds, by host path, with the absolute suite
// paths they were asked for by (a run of reads names the same file the same way, and the
// spelling finds it without resolving the path again).
struct ReadCached {
  std::string host;
  Doc doc;
  std::vector<std::string> spellings;
};
struct ReadCacheState {
  int depth = 0;
  std::vector<ReadCached> files;
};
bool AbsoluteSuitePath(const std::string& p) {
  return p.size() > 2 && p[1] == ':' && (p[2] == '\\' || p[2] == '/');
}
ReadCacheState& ReadCache() {
  thread_local ReadCacheState c;
  return c;
}

std::shared_ptr<const Doc> LoadForReading(const std::string& suitePath);

// The file at host, the resolved suitePath. The name is already resolved without regard to
// case, so a stat that finds nothing means there is no such file, without the look-ups a
// failed read makes.
Doc LoadMissingOrFile(const std::string& suitePath, const std::string& host) {
  struct stat st;
  if (!host.empty() && !plat::detail::FileStepsCounted() &&
      stat(host.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
    return Doc();
  return LoadFile(suitePath);
}

// The file for reading: the batch's gathered document, the read cache's, or the file as
// kept between reads (held by kept).
const Doc& LoadForRead(const std::string& suitePath, std::shared_ptr<const Doc>& kept) {
  if (Batched* f = FindBatched(suitePath)) return f->doc;
  ReadCacheState& c = ReadCache();
  if (c.depth > 0 && !suitePath.empty()) {
    const bool absolute = AbsoluteSuitePath(suitePath);
    if (absolute)
      for (auto& e : c.files)
        for (const std::string& spelled : e.spellings)
          if (spelled == suitePath) return e.doc;
    const std::string host = plat::HostPath(suitePath);
    ReadCached* found = nullptr;
    for (auto& e : c.files)
      if (e.host == host) found = &e;
    if (!found) {
      c.files.push_back(ReadCached{host, LoadMissingOrFile(suitePath, host), {}});
      found = &c.files.back();
    }
    if (absolute) found->spellings.push_back(suitePath);
    return found->doc;
  }
  kept = LoadForReading(suitePath);
  return *kept;
}

// A write forgets what the read cache held of the file.
void ForgetRead(const std::string& suitePath) {
  ReadCacheState& c = ReadCache();
  if (c.depth == 0 || c.files.empty()) return;
  const std::string host = plat::HostPath(suitePath);
  for (auto it = c.files.begin(); it != c.files.end(); ++it)
    if (it->host == host) {
      c.files.erase(it);
      return;
    }
}

// The lines of a file's text.
Doc ParseDoc(const std::string& data) {
  Doc d;
  d.exists = true;
  size_t i = 0;
  while (i < data.size()) {
    size_t j = data.find('\n', i);
    size_t end = j == std::string::npos ? data.size() : j;
    std::string raw = data.substr(i, end - i);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    d.lines.push_back(ParseLine(raw));
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return d;
}

Doc LoadFile(const std::string& suitePath) {
  Doc d;
  std::string data;
  if (suitePath.empty()) return d;
  if (!plat::ReadWholeFile(suitePath, data)) {
    d.unreadable = plat::FileExists(suitePath);
    return d;
  }
  return ParseDoc(data);
}

// ---- Parsed files kept between reads ------------------------------------------------------

struct Kept {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};
  std::shared_ptr<const Doc> doc;
};
std::mutex g_keptMutex;
std::unordered_map<std::string, Kept> g_kept;  // by host path
constexpr size_t kMaxKept = 64;

bool SameStat(const Kept& k, const struct stat& st) {
  return k.dev == st.st_dev && k.ino == st.st_ino && k.size == st.st_size &&
         k.mtime.tv_sec == st.st_mtim.tv_sec && k.mtime.tv_nsec == st.st_mtim.tv_nsec &&
         k.ctime.tv_sec == st.st_ctim.tv_sec && k.ctime.tv_nsec == st.st_ctim.tv_nsec;
}

// True when the file's last change lies far enough back that a later change shows in its times.
bool Settled(const struct stat& st) { return plat::ChangeSettled(st.st_mtim.tv_sec, st.st_ctim.tv_sec); }

// The file for reading only: shared with other readers while it is unchanged on disk.
std::shared_ptr<const Doc> LoadForReading(const std::string& suitePath) {
  if (Batched* f = FindBatched(suitePath)) return std::make_shared<const Doc>(f->doc);
  if (suitePath.empty() || plat::detail::FileStepsCounted())
    return std::make_shared<const Doc>(LoadFile(suitePath));
  std::string host = plat::HostPath(suitePath);
  struct stat st;
  const bool statOk = !host.empty() && stat(host.c_str(), &st) == 0;
  if (!host.empty() && !statOk && (errno == ENOENT || errno == ENOTDIR)) {
    // The name is already resolved without regard to case: there is no such file.
    static const std::shared_ptr<const Doc> kMissing = std::make_shared<const Doc>();
    return kMissing;
  }
  if (!statOk || !S_ISREG(st.st_mode)) return std::make_shared<const Doc>(LoadFile(suitePath));
  {
    std::lock_guard<std::mutex> lock(g_keptMutex);
    auto it = g_kept.find(host);
    if (it != g_kept.end() && SameStat(it->second, st)) return it->second.doc;
  }
  auto doc = std::make_shared<const Doc>(LoadFile(suitePath));
  if (doc->exists && Settled(st)) {
    // Read after the stat: a change in between gives the file new times, so the entry kept
    // here never matches it.
    std::lock_guard<std::mutex> lock(g_keptMutex);
    if (g_kept.size() >= kMaxKept) g_kept.clear();
    g_kept[host] = Kept{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, doc};
  }
  return doc;
}


std::string Serialize(const Doc& d) {
  std::string out;
  for (const auto& l : d.lines) {
    out += l.raw;
    out += "\r\n";
  }
  return out;
}

int FindSection(const Doc& d, const std::string& name) {
  for (size_t i = 0; i < d.lines.size(); ++i)
    if (d.lines[i].kind == Kind::Section && SjisEqualNoCase(d.lines[i].name, name)) return (int)i;
  return -1;
}

size_t SectionEnd(const Doc& d, size_t header) {
  size_t i = header + 1;
  while (i < d.lines.size() && d.lines[i].kind != Kind::Section) ++i;
  return i;
}

int FindKey(const Doc& d, int header, const std::string& key) {
  if (header < 0 || key.empty()) return -1;
  size_t end = SectionEnd(d, (size_t)header);
  for (size_t i = (size_t)header + 1; i < end; ++i) {
    const Line& l = d.lines[i];
    if ((l.kind == Kind::Key || l.kind == Kind::Bare) && SjisEqualNoCase(l.name, key)) return (int)i;
  }
  return -1;
}

// Index after the last key line of the section (right after the header when it has none):
// where a new key goes, before any blank lines or comments that lead to the next section.
size_t InsertPoint(const Doc& d, size_t header) {
  size_t end = SectionEnd(d, header), at = header + 1;
  for (size_t i = header + 1; i < end; ++i)
    if (d.lines[i].kind == Kind::Key || d.lines[i].kind == Kind::Bare) at = i + 1;
  return at;
}

std::string StripQuotes(const std::string& v) {
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
  return v;
}

DWORD CopyValue(char* buf, DWORD size, const std::string& s) {
  size_t k = plat::detail::SjisCutLen(s.c_str(), s.size(), size - 1);
  memcpy(buf, s.data(), k);
  buf[k] = 0;
  if (k < s.size()) SetLastError(ERROR_MORE_DATA);
  return (DWORD)k;
}

// NUL-separated list with a double NUL at the end. When it does not fit, the last string
// that fits in part is cut and followed by two NULs, and the result is size - 2.
DWORD CopyList(char* buf, DWORD size, const std::vector<std::string>& items) {
  if (size < 2) {
    if (size == 1) buf[0] = 0;
    return 0;
  }
  size_t pos = 0;
  for (const auto& it : items) {
    if (pos + it.size() + 2 > size) {
      size_t room = size >= pos + 2 ? size - 2 - pos : 0;
      size_t k = plat::detail::SjisCutLen(it.c_str(), it.size(), room);
      memcpy(buf + pos, it.data(), k);
      memset(buf + pos + k, 0, size - pos - k);
      SetLastError(ERROR_MORE_DATA);
      return size - 2;
    }
    memcpy(buf + pos, it.c_str(), it.size() + 1);
    pos += it.size() + 1;
  }
  buf[pos] = 0;
  if (pos == 0) buf[1] = 0;
  return (DWORD)pos;
}

// ---- File names and the providers of win.ini -------------------------------------------

std::string ProfileSuitePath(const char* file) {
  if (!file || !*file) return "";
  std::string f = file;
  bool hasFolder = plat::SjisFind(f, '\\') != std::string::npos || plat::SjisFind(f, '/') != std::string::npos ||
                   (f.size() >= 2 && f[1] == ':');
  if (!hasFolder) return plat::JoinSuitePath(plat::ProfileDefaultFolder(), f);
  return f;
}

bool IsBareName(const char* file) {
  std::string f = file ? file : "";
  return plat::SjisFind(f, '\\') == std::string::npos && plat::SjisFind(f, '/') == std::string::npos &&
         !(f.size() >= 2 && f[1] == ':');
}

std::string WinIniPath() { return plat::JoinSuitePath(plat::ProfileDefaultFolder(), "win.ini"); }

std::mutex g_providerMutex;
std::vector<std::pair<std::string, plat::WinIniSectionProvider>> g_providers;

bool ProviderFor(const std::string& section, plat::WinIniSectionProvider& out) {
  std::lock_guard<std::mutex> lock(g_providerMutex);
  for (auto& p : g_providers)
    if (SjisEqualNoCase(p.first, section)) {
      out = p.second;
      return true;
    }
  return false;
}

std::vector<std::string> ProviderSections() {
  std::lock_guard<std::mutex> lock(g_providerMutex);
  std::vector<std::string> out;
  for (auto& p : g_providers) out.push_back(p.first);
  return out;
}

bool IsWinIni(const std::string& suitePath) {
  size_t k = plat::detail::LastSuiteSep(suitePath);
  std::string last = k == std::string::npos ? suitePath : suitePath.substr(k + 1);
  if (!SjisEqualNoCase(last, "win.ini")) return false;  // the cheap test first
  std::string a = plat::HostPath(suitePath), b = plat::HostPath(WinIniPath());
  return !a.empty() && a == b;
}

std::mutex g_writeMutex;  // one read-modify-write at a time within the process

// ---- Reading ----------------------------------------------------------------------------

DWORD ReadString(const char* section, const char* key, const char* def, char* buf, DWORD size,
                 const std::string& suitePath, bool winIni) {
  if (!buf || size == 0) {
    SetLastError(ERROR_MORE_DATA);
    return 0;
  }
  SetLastError(ERROR_SUCCESS);
  std::string sec = TrimSpaces(section);
  plat::WinIniSectionProvider provider;
  if (winIni && section && ProviderFor(sec, provider)) {
    std::vector<std::pair<std::string, std::string>> entries;
    if (provider) entries = provider();
    if (!key) {
      std::vector<std::string> names;
      for (auto& e : entries) names.push_back(e.first);
      return CopyList(buf, size, names);
    }
    std::string k = TrimSpaces(key);
    for (auto& e : entries)
      if (!k.empty() && SjisEqualNoCase(TrimBlanks(e.first), k)) return CopyValue(buf, size, StripQuotes(TrimBlanks(e.second)));
  } else {
    std::shared_ptr<const Doc> kept;
    const Doc& d = LoadForRead(suitePath, kept);
    if (!d.exists) SetLastError(ERROR_FILE_NOT_FOUND);
    if (!section) {
      std::vector<std::string> names;
      for (const auto& l : d.lines)
        if (l.kind == Kind::Section && !l.name.empty()) names.push_back(l.name);
      if (winIni) {
        for (const auto& p : ProviderSections()) {
          bool seen = false;
          for (const auto& n : names) seen = seen || SjisEqualNoCase(n, p);
          if (!seen) names.push_back(p);
        }
      }
      return CopyList(buf, size, names);
    }
    int h = FindSection(d, sec);
    if (!key) {
      std::vector<std::string> names;
      if (h >= 0) {
        size_t end = SectionEnd(d, (size_t)h);
        for (size_t i = (size_t)h + 1; i < end; ++i)
          if (d.lines[i].kind == Kind::Key) names.push_back(d.lines[i].name);
      }
      return CopyList(buf, size, names);
    }
    int k = FindKey(d, h, TrimSpaces(key));
    if (k >= 0 && d.lines[(size_t)k].kind == Kind::Key) return CopyValue(buf, size, StripQuotes(d.lines[(size_t)k].value));
  }
  // The default, without its trailing spaces.
  std::string dv = def ? def : "";
  while (!dv.empty() && dv.back() == ' ') dv.pop_back();
  return CopyValue(buf, size, dv);
}

// The Windows conversion (RtlCharToInteger with base 0): blanks, a sign, an optional
// 0x / 0o / 0b prefix, digits; wraps around at 2^32; stops at the first other character.
UINT ParseProfileInt(const char* s) {
  while (*s && (unsigned char)*s <= ' ') ++s;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = *s++ == '-';
  unsigned base = 10;
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) base = 16, s += 2;
  else if (s[0] == '0' && (s[1] == 'o' || s[1] == 'O')) base = 8, s += 2;
  else if (s[0] == '0' && (s[1] == 'b' || s[1] == 'B')) base = 2, s += 2;
  uint32_t v = 0;
  for (;; ++s) {
    unsigned d;
    char c = *s;
    if (c >= '0' && c <= '9') d = (unsigned)(c - '0');
    else if (c >= 'a' && c <= 'z') d = (unsigned)(c - 'a' + 10);
    else if (c >= 'A' && c <= 'Z') d = (unsigned)(c - 'A' + 10);
    else break;
    if (d >= base) break;
    v = v * base + d;
  }
  return neg ? (UINT)(0u - v) : (UINT)v;
}

UINT ReadInt(const char* section, const char* key, int def, const std::string& suitePath, bool winIni) {
  if (!section || !key) return (UINT)def;
  char buf[256];
  DWORD n = ReadString(section, key, "", buf, sizeof buf, suitePath, winIni);
  if (n == 0) return (UINT)def;  // missing or empty: the default, as Windows does
  return ParseProfileInt(buf);
}

// ---- Writing ----------------------------------------------------------------------------

BOOL SaveFile(const std::string& suitePath, const Doc& d, bool createFolder);

BOOL Save(const std::string& suitePath, const Doc& d, bool createFolder) {
  ForgetRead(suitePath);
  BatchState& b = Batch();
  if (b.depth > 0 && !suitePath.empty() && !d.unreadable) {
    Batched* f = FindBatched(suitePath);
    if (!f) {
      b.files.push_back(Batched{suitePath, Doc(), false, false});
      f = &b.files.back();
    }
    f->doc = d;
    f->dirty = true;
    f->createFolder = f->createFolder || createFolder;
    return TRUE;
  }
  return SaveFile(suitePath, d, createFolder);
}

BOOL SaveFile(const std::string& suitePath, const Doc& d, bool createFolder) {
  if (d.unreadable) {
    // Writing the one change over a file that could not be read would lose the rest of it.
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!d.exists) {
    std::string host = plat::HostPath(suitePath);
    std::string parent = plat::detail::HostParent(host);
    if (host.empty()) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
    if (!plat::detail::HostIsDir(parent)) {
      size_t k = plat::detail::LastSuiteSep(suitePath);
      if (!createFolder || k == std::string::npos || !plat::MakeDirs(suitePath.substr(0, k))) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
      }
    }
  }
  plat::AtomicFile f(suitePath);
  if (!f.ok()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  std::string data = Serialize(d);
  f.Write(data.data(), data.size());
  if (!f.Commit()) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}

// Removes the section's lines but its comments, as Windows leaves those.
bool DeleteSection(Doc& d, const std::string& sec) {
  int h = FindSection(d, sec);
  if (h < 0) return false;
  size_t end = SectionEnd(d, (size_t)h);
  std::vector<Line> kept;
  for (size_t i = (size_t)h + 1; i < end; ++i)
    if (d.lines[i].kind == Kind::Comment) kept.push_back(d.lines[i]);
  d.lines.erase(d.lines.begin() + h, d.lines.begin() + (long)end);
  d.lines.insert(d.lines.begin() + h, kept.begin(), kept.end());
  return true;
}

BOOL WriteString(const char* section, const char* key, const char* value, const char* file, bool createFolder) {
  if (!section && !key && !value) return FALSE;  // "flush the cache": nothing cached here
  if (!section || !file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_writeMutex);
  std::string path = ProfileSuitePath(file);
  Doc d = Load(path);
  std::string sec = TrimSpaces(section);
  bool changed = false;
  if (!key) {
    changed = DeleteSection(d, sec);
  } else {
    std::string k = TrimSpaces(key);
    int h = FindSection(d, sec);
    if (!value) {
      int i = FindKey(d, h, k);
      if (i >= 0) {
        d.lines.erase(d.lines.begin() + i);
        changed = true;
      }
    } else if (h < 0) {
      d.lines.push_back(ParseLine("[" + sec + "]"));
      d.lines.push_back(ParseLine(k + "=" + value));
      changed = true;
    } else {
      int i = FindKey(d, h, k);
      if (i >= 0) {
        Line& l = d.lines[(size_t)i];
        if (!(l.kind == Kind::Key && l.value == value)) {
          l = ParseLine(l.name + "=" + value);  // the key keeps its spelling
          changed = true;
        }
      } else {
        d.lines.insert(d.lines.begin() + (long)InsertPoint(d, (size_t)h), ParseLine(k + "=" + value));
        changed = true;
      }
    }
  }
  if (!changed) return TRUE;
  return Save(path, d, createFolder);
}

}  // namespace

// ---- The Windows functions ----------------------------------------------------------------

DWORD GetPrivateProfileString(const char* section, const char* key, const char* def, char* buf, DWORD size,
                              const char* file) {
  std::string path = ProfileSuitePath(file);
  return ReadString(section, key, def, buf, size, path, !path.empty() && IsWinIni(path));
}

UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
  std::string path = ProfileSuitePath(file);
  return ReadInt(section, key, def, path, !path.empty() && IsWinIni(path));
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  return Counted(WriteString(section, key, value, file, IsBareName(file)));
}

DWORD GetPrivateProfileSection(const char* section, char* buf, DWORD size, const char* file) {
  if (!buf || size == 0 || !section) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string path = ProfileSuitePath(file);
  std::string sec = TrimSpaces(section);
  std::vector<std::string> items;
  plat::WinIniSectionProvider provider;
  if (!path.empty() && IsWinIni(path) && ProviderFor(sec, provider)) {
    if (provider)
      for (auto& e : provider()) items.push_back(e.first + "=" + e.second);
    return CopyList(buf, size, items);
  }
  std::shared_ptr<const Doc> kept = LoadForReading(path);
  const Doc& d = *kept;
  int h = FindSection(d, sec);
  if (h >= 0) {
    size_t end = SectionEnd(d, (size_t)h);
    for (size_t i = (size_t)h + 1; i < end; ++i) {
      const Line& l = d.lines[i];
      if (l.kind == Kind::Key) items.push_back(l.name + "=" + l.value);
      else if (l.kind == Kind::Bare) items.push_back(l.name);
    }
  }
  return CopyList(buf, size, items);
}

namespace {
BOOL WriteSection(const char* section, const char* lines, const char* file);
}  // namespace

BOOL WritePrivateProfileSection(const char* section, const char* lines, const char* file) {
  return Counted(WriteSection(section, lines, file));
}

namespace {
BOOL WriteSection(const char* section, const char* lines, const char* file) {
  if (!section || !file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!lines) return WriteString(section, nullptr, nullptr, file, false);
  std::lock_guard<std::mutex> lock(g_writeMutex);
  std::string path = ProfileSuitePath(file);
  Doc d = Load(path);
  std::string sec = TrimSpaces(section);
  std::vector<Line> items;
  for (const char* p = lines; *p; p += strlen(p) + 1) items.push_back(ParseLine(p));
  int h = FindSection(d, sec);
  if (h < 0) {
    d.lines.push_back(ParseLine("[" + sec + "]"));
    d.lines.insert(d.lines.end(), items.begin(), items.end());
  } else {
    // The section's keys up to its last one give way to the new lines; comments and blank
    // lines after the last key (those before the next section) stay.
    size_t from = (size_t)h + 1, to = InsertPoint(d, (size_t)h);
    d.lines.erase(d.lines.begin() + (long)from, d.lines.begin() + (long)to);
    d.lines.insert(d.lines.begin() + (long)from, items.begin(), items.end());
  }
  return Save(path, d, IsBareName(file));
}
}  // namespace

DWORD GetPrivateProfileSectionNames(char* buf, DWORD size, const char* file) {
  return GetPrivateProfileString(nullptr, nullptr, nullptr, buf, size, file);
}

DWORD GetProfileString(const char* section, const char* key, const char* def, char* buf, DWORD size) {
  return ReadString(section, key, def, buf, size, WinIniPath(), true);
}

UINT GetProfileInt(const char* section, const char* key, int def) {
  return ReadInt(section, key, def, WinIniPath(), true);
}

BOOL WriteProfileString(const char* section, const char* key, const char* value) {
  std::string p = WinIniPath();
  return WriteString(section, key, value, p.c_str(), true);
}

namespace plat {

const char* ProfileDefaultFolder() {
  // Follows the environment (tests move HOME and the drive table); one text per thread.
  thread_local std::string folder;
  std::string host = ConfigFolderHost();
  std::string s = host.empty() ? std::string() : SuitePath(host + "/WINDOWS");
  folder = s.empty() ? std::string("C:\\WINDOWS") : s;
  return folder.c_str();
}

ProfileWriteBatch::ProfileWriteBatch() : uncaught_(std::uncaught_exceptions()) { ++Batch().depth; }

bool ProfileScopeActive() { return Batch().depth > 0 || ReadCache().depth > 0; }

ProfileWriteBatch::~ProfileWriteBatch() {
  BatchState& b = Batch();
  if (std::uncaught_exceptions() > uncaught_) b.abandoned = true;
  if (--b.depth > 0) return;
  std::vector<Batched> files;
  files.swap(b.files);
  const bool abandoned = b.abandoned;
  b.abandoned = false;
  if (abandoned) return;
  for (const Batched& f : files) {
    if (!f.dirty) continue;
    BOOL ok = FALSE;
    try {
      ok = SaveFile(f.suitePath, f.doc, f.createFolder);
    } catch (...) {
      // Out of memory on the way: the rewrite goes through a temporary file, so the file
      // is as it was.
    }
    Counted(ok);
  }
}

ProfileReadCache::ProfileReadCache() { ++ReadCache().depth; }

ProfileReadCache::~ProfileReadCache() {
  ReadCacheState& c = ReadCache();
  if (--c.depth == 0) c.files.clear();
}

int TakeFailedProfileWrites() {
  const int n = t_failedWrites;
  t_failedWrites = 0;
  return n;
}

void SetWinIniSectionProvider(const char* section, WinIniSectionProvider provider) {
  if (!section) return;
  std::string sec = TrimSpaces(section);
  std::lock_guard<std::mutex> lock(g_providerMutex);
  for (auto it = g_providers.begin(); it != g_providers.end(); ++it) {
    if (SjisEqualNoCase(it->first, sec)) {
      if (provider) it->second = std::move(provider);
      else g_providers.erase(it);
      return;
    }
  }
  if (provider) g_providers.emplace_back(sec, std::move(provider));
}

}  // namespace plat

namespace plat {

std::string ProfileStringIn(const std::string& text, const char* section, const char* key, const char* def) {
  const Doc d = ParseDoc(text);
  const int k = FindKey(d, FindSection(d, TrimSpaces(section)), TrimSpaces(key));
  if (k >= 0 && d.lines[(size_t)k].kind == Kind::Key) return StripQuotes(d.lines[(size_t)k].value);
  std::string dv = def ? def : "";
  while (!dv.empty() && dv.back() == ' ') dv.pop_back();
  return dv;
}

}  // namespace plat
