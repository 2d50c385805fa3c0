// Global atoms and registered window messages: two small tables in the user's runtime
// folder, read and rewritten whole under a lock file, so that every program of the user
// sees the same names and numbers.
#include "plat/atoms.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "plat/appdata.h"
#include "plat/cp932.h"

namespace {

constexpr WORD kFirstString = 0xC000;
constexpr WORD kLastInteger = 0xBFFF;
constexpr size_t kMaxName = 255;
constexpr char kMagic[8] = {'U', 'L', 'A', 'T', 'O', 'M', 'S', '1'};

struct Entry {
  WORD number;
  WORD refs;  // 0xFFFF: pinned, never deleted
  std::string name;
};

std::mutex g_mu;  // one table operation at a time inside the process; the lock file across

// The user's folder for the tables: made private to the user; a folder that is not the
// user's own, or that others may write to, is not used.
// Without a runtime folder of the user's, the tables are not kept, and the program says so
// once on standard error.
std::string Folder() {
  std::string dir;
  if (const char* e = std::getenv("ULDRA_ATOM_DIR"); e && *e) {
    dir = e;
  } else {
    std::string why;
    const std::string runtime = plat::RuntimeFolderHost(&why);
    if (runtime.empty()) {
      static std::atomic<bool> told{false};
      if (!told.exchange(true))
        fprintf(stderr, "atom tables: no private folder of the user's for them: %s\n", why.c_str());
      return std::string();
    }
    dir = runtime + "/uldra-atoms";
  }
  if (mkdir(dir.c_str(), 0700) != 0 && errno == ENOENT) {
    // A folder named by the environment may lie below folders not made yet.
    for (size_t p = dir.find('/', 1); p != std::string::npos; p = dir.find('/', p + 1))
      mkdir(dir.substr(0, p).c_str(), 0700);
    mkdir(dir.c_str(), 0700);
  }
  if (access(dir.c_str(), F_OK) != 0) return std::string();
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 022))
    return std::string();
  return dir;
}

bool Load(const std::string& path, std::vector<Entry>& out) {
  out.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  std::string all;
  char buf[65536];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) all.append(buf, (size_t)n);
  close(fd);
  if (n < 0) return false;
  // A table that does not read as one (cut short, not ours) starts again empty.
  if (all.size() < sizeof kMagic || std::memcmp(all.data(), kMagic, sizeof kMagic) != 0) return true;
  size_t p = sizeof kMagic;
  auto u16 = [&](size_t at) { return (WORD)((unsigned char)all[at] | ((unsigned char)all[at + 1] << 8)); };
  while (p + 6 <= all.size()) {
    Entry e{u16(p), u16(p + 2), std::string()};
    size_t len = u16(p + 4);
    p += 6;
    if (p + len > all.size() || len == 0 || len > kMaxName || e.number < kFirstString) {
      out.clear();
      return true;
    }
    e.name.assign(all, p, len);
    p += len;
    out.push_back(std::move(e));
  }
  return true;
}

bool Save(const std::string& path, const std::vector<Entry>& entries) {
  std::string all(kMagic, sizeof kMagic);
  auto put16 = [&](WORD v) {
    all.push_back((char)(v & 0xFF));
    all.push_back((char)(v >> 8));
  };
  for (const Entry& e : entries) {
    put16(e.number);
    put16(e.refs);
    put16((WORD)e.name.size());
    all += e.name;
  }
  std::string tmp = path + "." + std::to_string((long)getpid()) + ".tmp";
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < all.size()) {
    ssize_t w = write(fd, all.data() + done, all.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += (size_t)w;
  }
  bool ok = done == all.size();
  if (close(fd) != 0) ok = false;
  if (ok && rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

// Runs f on the table `file` under its lock; f returns true when it changed the table,
// which is then written back. False when the table could not be read or written.
template <class F>
bool WithTable(const char* file, bool exclusive, F f) {
  std::lock_guard<std::mutex> lock(g_mu);
  std::string dir = Folder();
  if (dir.empty()) return false;
  std::string path = dir + "/" + file;
  int lfd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lfd < 0) return false;
  while (flock(lfd, exclusive ? LOCK_EX : LOCK_SH) != 0) {
    if (errno != EINTR) {
      close(lfd);
      return false;
    }
  }
  std::vector<Entry> entries;
  bool ok = Load(path, entries);
  if (ok && f(entries) && exclusive) ok = Save(path, entries);
  flock(lfd, LOCK_UN);
  close(lfd);
  return ok;
}

Entry* FindName(std::vector<Entry>& entries, const std::string& folded) {
  for (Entry& e : entries)
    if (plat::SjisFoldAscii(e.name) == folded) return &e;
  return nullptr;
}

WORD FreeNumber(const std::vector<Entry>& entries) {
  std::vector<bool> used(0x10000 - kFirstString, false);
  for (const Entry& e : entries) used[e.number - kFirstString] = true;
  for (size_t i = 0; i < used.size(); ++i)
    if (!used[i]) return (WORD)(kFirstString + i);
  return 0;
}

enum class Name { Bad, Integer, String };

// What kind of name this is; an integer atom's value goes to *value.
Name Classify(const char* name, WORD* value) {
  uintptr_t raw = (uintptr_t)name;
  if (raw < 0x10000) {  // MAKEINTATOM
    *value = (WORD)raw;
    return raw >= 1 && raw <= kLastInteger ? Name::Integer : Name::Bad;
  }
  size_t len = strnlen(name, kMaxName + 1);
  if (len == 0 || len > kMaxName) return Name::Bad;
  if (name[0] == '#' && len > 1 && std::strspn(name + 1, "0123456789") == len - 1) {
    unsigned long v = len - 1 > 5 ? 0 : std::strtoul(name + 1, nullptr, 10);
    *value = (WORD)v;
    return v >= 1 && v <= kLastInteger ? Name::Integer : Name::Bad;
  }
  return Name::String;
}

// Adds name to table `file` (a reference more when counted and already there), or only
// looks with add false.
WORD Lookup(const char* file, const char* name, bool add, bool counted = true) {
  std::string want = plat::SjisFoldAscii(name);
  WORD found = 0;
  bool ok = WithTable(file, add, [&](std::vector<Entry>& entries) {
    if (Entry* e = FindName(entries, want)) {
      found = e->number;
      if (!add || !counted || e->refs == 0xFFFF) return false;
      ++e->refs;
      return true;
    }
    if (!add) return false;
    found = FreeNumber(entries);
    if (!found) return false;
    entries.push_back({found, 1, name});
    return true;
  });
  return ok ? found : 0;
}

}  // namespace

ATOM GlobalAddAtom(const char* name) {
  WORD v = 0;
  switch (Classify(name, &v)) {
    case Name::Integer: return v;
    case Name::Bad: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    case Name::String: break;
  }
  ATOM a = Lookup("global.atoms", name, true);
  if (!a) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return a;
}

ATOM GlobalFindAtom(const char* name) {
  WORD v = 0;
  switch (Classify(name, &v)) {
    case Name::Integer: return v;
    case Name::Bad: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    case Name::String: break;
  }
  ATOM a = Lookup("global.atoms", name, false);
  if (!a) SetLastError(ERROR_FILE_NOT_FOUND);
  return a;
}

UINT GlobalGetAtomName(ATOM atom, char* buf, int size) {
  if (!buf || size <= 0 || atom == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string name;
  if (atom <= kLastInteger) {
    name = "#" + std::to_string((unsigned)atom);
  } else {
    bool found = false;
    WithTable("global.atoms", false, [&](std::vector<Entry>& entries) {
      for (const Entry& e : entries)
        if (e.number == atom) {
          name = e.name;
          found = true;
        }
      return false;
    });
    if (!found) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
  }
  size_t n = plat::SjisCutLength(name.c_str(), std::min(name.size(), (size_t)size - 1));
  std::memcpy(buf, name.data(), n);
  buf[n] = 0;
  return (UINT)n;
}

ATOM GlobalDeleteAtom(ATOM atom) {
  if (atom >= 1 && atom <= kLastInteger) return 0;
  if (atom < kFirstString) return atom;
  bool deleted = false;
  WithTable("global.atoms", true, [&](std::vector<Entry>& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].number != atom) continue;
      deleted = true;
      if (entries[i].refs == 0xFFFF) return false;
      if (--entries[i].refs == 0) entries.erase(entries.begin() + (std::ptrdiff_t)i);
      return true;
    }
    return false;
  });
  if (!deleted) SetLastError(ERROR_INVALID_HANDLE);
  return deleted ? 0 : atom;
}

UINT RegisterWindowMessage(const char* name) {
  size_t len = (uintptr_t)name < 0x10000 ? 0 : strnlen(name, kMaxName + 1);
  if (len == 0 || len > kMaxName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A registered message stays for the session: no reference count.
  return Lookup("messages.atoms", name, true, false);
}
