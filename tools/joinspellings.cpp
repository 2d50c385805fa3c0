// join-spellings FOLDER [NAME ...]
//
// Joins the entries of an installation whose names differ only in the case of their ASCII
// letters (data/ and DATA/): the suite names them as one, so they must be one on disk.
// Nothing is lost: folders are merged into one; of two files with one name the newer keeps
// the name (a file keeps it before a symbolic link) and the others stay beside it as "<name>.older" (".older2", ... when that is
// taken, whatever the case of its letters); two files with the same bytes become one.
// Every change is said on the terminal.
//
// The NAMEs are the spellings the installation itself writes directly under FOLDER: a
// folder spelled otherwise takes that spelling, so that a later write by that name finds
// it. Elsewhere the folder whose spelling sorts first is kept.
//
// The tree is outside input and is handled with care:
// - nothing is ever written over: every move is a rename that refuses an existing name
//   (or a hard link and an unlink where the file system has no such rename);
// - a symbolic link is never followed: folders are opened without following links, a link
//   is joined as an entry of its own (moved as the link it is, never compared through), so
//   nothing moves out of FOLDER;
// - names are bytes: any byte may be in a name, line feeds too;
// - every change is one rename, link or removal that leaves a tree the next run joins to
//   the same end, so a run that was killed is finished by the next one (leftovers of the
//   earlier script, hidden ".join-XXXXXX" folders, are brought back too);
// - what cannot be joined (a folder without the right to write or read it) is reported on
//   stderr and left as it is, and the run goes on with the rest; the exit status is then 1.
//
// The tests' build of the tool (JOIN_SPELLINGS_TEST_BUILD, never the one ./run runs) takes
// two options before FOLDER: --stop-after=N kills it with SIGKILL right after its Nth change;
// --plain-rename takes the road of a file system that refuses the no-replace rename.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Fold(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return out;
}

// A name or path as the terminal shows it: control bytes and the backslash escaped, so that
// a line feed in a name never reads as the end of a message.
std::string Shown(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += (char)c;
    }
  }
  return out;
}

struct Entry {
  std::string name;
  struct stat st {};
  bool IsDir() const { return S_ISDIR(st.st_mode); }
  bool IsLink() const { return S_ISLNK(st.st_mode); }
};

// The entry that keeps a name among files and links: a file before a link (a link never
// takes the name from what it may point to), then the newer, then the one sorting first.
bool KeepsNameFirst(const Entry& a, const Entry& b) {
  if (a.IsLink() != b.IsLink()) return !a.IsLink();
  if (a.st.st_mtim.tv_sec != b.st.st_mtim.tv_sec) return a.st.st_mtim.tv_sec > b.st.st_mtim.tv_sec;
  if (a.st.st_mtim.tv_nsec != b.st.st_mtim.tv_nsec) return a.st.st_mtim.tv_nsec > b.st.st_mtim.tv_nsec;
  return a.name < b.name;
}

// An open folder of the tree and its path below the top, for messages.
class Dir {
 public:
  Dir() = default;
  Dir(int fd, std::string rel) : fd_(fd), rel_(std::move(rel)) {}
  Dir(Dir&& o) noexcept : fd_(o.fd_), rel_(std::move(o.rel_)) { o.fd_ = -1; }
  Dir& operator=(Dir&& o) noexcept {
    if (this != &o) {
      if (fd_ >= 0) close(fd_);
      fd_ = o.fd_;
      rel_ = std::move(o.rel_);
      o.fd_ = -1;
    }
    return *this;
  }
  Dir(const Dir&) = delete;
  Dir& operator=(const Dir&) = delete;
  ~Dir() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return fd_; }
  // The path of an entry below the top, as the terminal shows it.
  std::string Path(const std::string& name) const { return Shown(rel_.empty() ? name : rel_ + "/" + name); }
  std::string Path() const { return Shown(rel_.empty() ? "." : rel_); }
  std::string Child(const std::string& name) const { return rel_.empty() ? name : rel_ + "/" + name; }

 private:
  int fd_ = -1;
  std::string rel_;
};

// What the tests' build may be told; the tool ./run runs keeps the defaults.
struct TestSwitches {
  long stopAfter = 0;        // changes after which the tool kills itself; 0: none
  bool plainRename = false;  // never the no-replace rename
};

class Joiner {
 public:
  Joiner(std::map<std::string, std::string> preferred, TestSwitches switches)
      : preferred_(std::move(preferred)), stopAfter_(switches.stopAfter), plainRename_(switches.plainRename) {}

  bool Run(const char* top) {
    const int fd = open(top, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      Fail(std::string("cannot open ") + top + ": " + strerror(errno));
      return false;
    }
    Dir dir(fd, "");
    JoinFolder(dir, true);
    return !failed_;
  }

 private:
  void Say(const std::string& text) {
    printf("Joined spellings: %s\n", text.c_str());
    fflush(stdout);
  }
  void Fail(const std::string& text) {
    fprintf(stderr, "join-spellings: %s\n", text.c_str());
    fflush(stderr);
    failed_ = true;
  }
  // Called after every change to the tree.
  void Changed() {
    ++changes_;
    if (stopAfter_ > 0 && changes_ >= stopAfter_) {
      fflush(stdout);
      raise(SIGKILL);
    }
  }

  std::optional<Entry> Stat(const Dir& dir, const std::string& name) {
    Entry e;
    e.name = name;
    if (fstatat(dir.fd(), name.c_str(), &e.st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return e;
  }

  // The entries of a folder, sorted by their bytes; nullopt (reported) when it cannot be read.
  std::optional<std::vector<Entry>> List(const Dir& dir) {
    const int fd = openat(dir.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!d) {
      const int err = errno;
      if (fd >= 0) close(fd);
      Fail("cannot read " + dir.Path() + ": " + strerror(err) + "; left as it is");
      return std::nullopt;
    }
    std::vector<Entry> out;
    errno = 0;
    while (dirent* de = readdir(d)) {
      const std::string name = de->d_name;
      if (name == "." || name == "..") continue;
      if (auto e = Stat(dir, name)) out.push_back(*e);
      errno = 0;
    }
    const int err = errno;
    closedir(d);
    if (err != 0) {
      Fail("cannot read " + dir.Path() + ": " + strerror(err) + "; left as it is");
      return std::nullopt;
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return out;
  }

  // A folder of the tree, opened without following a link.
  std::optional<Dir> Open(const Dir& parent, const std::string& name) {
    const int fd = openat(parent.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      // Said once, though a folder that was to be joined is visited again below.
      if (unopened_.insert(parent.Child(name)).second)
        Fail("cannot open " + parent.Path(name) + ": " + strerror(errno) + "; left as it is");
      failed_ = true;
      return std::nullopt;
    }
    return Dir(fd, parent.Child(name));
  }

  // Moves an entry to a name that must not exist yet. 0 or the errno.
  int Move(const Dir& from, const std::string& name, const Dir& into, const std::string& to, bool isDir) {
    if (!plainRename_) {
      if (renameat2(from.fd(), name.c_str(), into.fd(), to.c_str(), RENAME_NOREPLACE) == 0) {
        Changed();
        return 0;
      }
      if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    }
    if (isDir) {
      // A folder has no hard link; a rename only ever replaces an empty folder, and the
      // name is checked just before.
      struct stat st;
      if (fstatat(into.fd(), to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
      if (renameat(from.fd(), name.c_str(), into.fd(), to.c_str()) != 0) return errno;
      Changed();
      return 0;
    }
    // Two names for one file in between: the next run finds the same bytes twice and keeps
    // one (or sees the unfinished move in Aside).
    if (linkat(from.fd(), name.c_str(), into.fd(), to.c_str(), 0) != 0) return errno;
    Changed();
    if (unlinkat(from.fd(), name.c_str(), 0) != 0) return errno;
    Changed();
    return 0;
  }

  // A name beside `base` in `dir` for an older entry: "<base>.older", ".older2", ... that no
  // entry of the folder holds in any spelling. `already` is set when that name is already a
  // hard link of the entry (a move cut short between its link and its unlink).
  std::string Aside(const Dir& dir, const std::string& base, const Entry& entry, bool& already) {
    already = false;
    std::set<std::string> taken;
    if (auto list = List(dir))
      for (const Entry& e : *list) taken.insert(Fold(e.name));
    for (int n = 1;; ++n) {
      const std::string name = base + ".older" + (n == 1 ? std::string() : std::to_string(n));
      if (!taken.count(Fold(name))) return name;
      if (entry.st.st_nlink > 1 && !entry.IsDir()) {
        auto e = Stat(dir, name);
        if (e && e->st.st_dev == entry.st.st_dev && e->st.st_ino == entry.st.st_ino) {
          already = true;
          return name;
        }
      }
    }
  }

  // Puts entry `e` of `from` aside in `into` beside `base`; the name it took, or "" (reported).
  std::string PutAside(const Dir& from, const Entry& e, const Dir& into, const std::string& base) {
    bool already = false;
    const std::string to = Aside(into, base, e, already);
    const int err = already ? (unlinkat(from.fd(), e.name.c_str(), 0) == 0 ? 0 : errno)
                            : Move(from, e.name, into, to, e.IsDir());
    if (already && err == 0) Changed();
    if (err != 0) {
      Fail("cannot move " + from.Path(e.name) + " to " + into.Path(to) + ": " + strerror(err) +
           "; left as it is");
      return "";
    }
    return to;
  }

  static std::string Kind(const Entry& e) { return e.IsLink() ? "link" : "file"; }

  // What is said when `kept` keeps a name and `aside` went beside it as `to`.
  void SayKept(const Dir& dir, const Entry& kept, const Entry& aside, const std::string& to) {
    if (kept.IsLink() == aside.IsLink())
      Say(dir.Path(kept.name) + " is the newer; the older is " + dir.Path(to));
    else
      Say(dir.Path(kept.name) + " is a file; the link of that name is " + dir.Path(to));
  }

  // Whether two entries that are not folders hold the same: the same bytes of two regular
  // files, or the same target of two links. Anything else, or anything that cannot be read,
  // is different.
  bool SameContent(const Dir& da, const Entry& a, const Dir& db, const Entry& b) {
    if (a.IsLink() && b.IsLink()) {
      const auto target = [](const Dir& d, const Entry& e) -> std::optional<std::string> {
        if (e.st.st_size < 0 || e.st.st_size > 65536) return std::nullopt;
        std::string buf(e.st.st_size + 1, '\0');
        const ssize_t n = readlinkat(d.fd(), e.name.c_str(), buf.data(), buf.size());
        if (n < 0 || (size_t)n >= buf.size()) return std::nullopt;
        buf.resize(n);
        return buf;
      };
      const auto ta = target(da, a), tb = target(db, b);
      return ta && tb && *ta == *tb;
    }
    if (!S_ISREG(a.st.st_mode) || !S_ISREG(b.st.st_mode) || a.st.st_size != b.st.st_size) return false;
    if (a.st.st_dev == b.st.st_dev && a.st.st_ino == b.st.st_ino) return true;
    const auto openFile = [](const Dir& d, const Entry& e) {
      const int fd = openat(d.fd(), e.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      struct stat st;
      if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_ino != e.st.st_ino || st.st_dev != e.st.st_dev)) {
        close(fd);
        return -1;
      }
      return fd;
    };
    const int fa = openFile(da, a), fb = openFile(db, b);
    bool same = fa >= 0 && fb >= 0;
    std::vector<char> ba(1 << 16), bb(1 << 16);
    while (same) {
      const ssize_t na = read(fa, ba.data(), ba.size());
      if (na <= 0) {
        same = na == 0 && read(fb, bb.data(), 1) == 0;
        break;
      }
      ssize_t got = 0;
      while (got < na) {
        const ssize_t nb = read(fb, bb.data() + got, na - got);
        if (nb <= 0) break;
        got += nb;
      }
      same = got == na && memcmp(ba.data(), bb.data(), na) == 0;
    }
    if (fa >= 0) close(fa);
    if (fb >= 0) close(fb);
    return same;
  }

  void RemoveFolder(const Dir& parent, const std::string& name) {
    if (unlinkat(parent.fd(), name.c_str(), AT_REMOVEDIR) == 0) {
      Changed();
      return;
    }
    Fail(parent.Path(name) + " is not empty after joining (" + strerror(errno) + ")");
  }

  // Moves entry `e` of `from` into `into` under its own name; false (reported) when it
  // cannot.
  bool MoveInto(const Dir& from, const Entry& e, const Dir& into) {
    if (const int err = Move(from, e.name, into, e.name, e.IsDir())) {
      Fail("cannot move " + from.Path(e.name) + " into " + into.Path() + ": " + strerror(err) + "; left as it is");
      return false;
    }
    return true;
  }

  // Removes entry `e` of `dir`, which holds what `kept` of `keptDir` holds.
  void RemoveSame(const Dir& dir, const Entry& e, const Dir& keptDir, const std::string& kept) {
    if (unlinkat(dir.fd(), e.name.c_str(), 0) != 0) {
      Fail("cannot remove " + dir.Path(e.name) + ": " + strerror(errno));
      return;
    }
    Changed();
    Say(dir.Path(e.name) + " has the same " + (e.IsLink() ? "target" : "bytes") + " as " + keptDir.Path(kept) +
        ": kept once");
  }

  // Moves everything of folder `name` of `parent` into folder `into`, then removes it. An
  // entry whose name `into` holds spelled alike is joined with it here; other spellings
  // of one name are joined when `into` itself is joined.
  void Merge(const Dir& parent, const std::string& name, const Dir& into) {
    auto from = Open(parent, name);
    if (!from) return;
    auto list = List(*from);
    if (!list) return;
    for (const Entry& e : *list) {
      auto have = Stat(into, e.name);
      if (!have) {
        MoveInto(*from, e, into);
        continue;
      }
      if (e.IsDir() && have->IsDir()) {
        if (auto sub = Open(into, e.name)) Merge(*from, e.name, *sub);
      } else if (have->IsDir()) {
        const std::string to = PutAside(*from, e, into, e.name);
        if (!to.empty())
          Say(into.Path(e.name) + " is a folder; the " + Kind(e) + " of that name is " + into.Path(to));
      } else if (e.IsDir()) {
        const std::string to = PutAside(into, *have, into, e.name);
        if (to.empty() || !MoveInto(*from, e, into)) continue;
        Say(into.Path(e.name) + " is a folder; the " + Kind(*have) + " of that name is " + into.Path(to));
      } else if (SameContent(*from, e, into, *have)) {
        RemoveSame(*from, e, into, e.name);
      } else if (KeepsNameFirst(e, *have)) {
        const std::string to = PutAside(into, *have, into, e.name);
        if (to.empty() || !MoveInto(*from, e, into)) continue;
        SayKept(into, e, *have, to);
      } else {
        const std::string to = PutAside(*from, e, into, e.name);
        if (!to.empty()) SayKept(into, *have, e, to);
      }
    }
    RemoveFolder(parent, name);
  }

  // A hidden folder ".join-XXXXXX" that a killed run of the earlier script left behind,
  // holding an entry it was moving.
  static bool EarlierLeftover(const Entry& e) {
    if (!e.IsDir() || e.name.size() != 12 || e.name.compare(0, 6, ".join-") != 0) return false;
    return std::all_of(e.name.begin() + 6, e.name.end(), [](char c) { return isalnum((unsigned char)c); });
  }

  // Joins the entries of a folder that share a name, then does the same below.
  void JoinFolder(const Dir& dir, bool top) {
    auto list = List(dir);
    if (!list) return;
    bool again = false;
    for (const Entry& e : *list) {
      if (!EarlierLeftover(e)) continue;
      Say("brought back what an interrupted join left in " + dir.Path(e.name));
      Merge(dir, e.name, dir);
      again = true;
    }
    if (again && !(list = List(dir))) return;

    std::map<std::string, std::vector<Entry>> groups;
    for (const Entry& e : *list) groups[Fold(e.name)].push_back(e);
    for (auto& [key, group] : groups) {
      std::string want;
      if (top) {
        auto p = preferred_.find(key);
        if (p != preferred_.end()) want = p->second;
      }
      if (group.size() == 1) {
        const Entry& only = group[0];
        if (!want.empty() && only.name != want && only.IsDir()) {
          if (const int err = Move(dir, only.name, dir, want, true))
            Fail("cannot rename " + dir.Path(only.name) + " to " + dir.Path(want) + ": " + strerror(err));
          else
            Say(dir.Path(only.name) + " is now " + dir.Path(want));
        }
        continue;
      }
      std::vector<Entry> folders, others;
      for (const Entry& e : group) (e.IsDir() ? folders : others).push_back(e);
      std::sort(others.begin(), others.end(), KeepsNameFirst);
      if (!folders.empty()) {
        // The kept folder: the installation's own spelling, else the one sorting first. It is
        // never removed, so a run cut short keeps the same one the next time.
        const Entry* keep = &folders[0];
        for (const Entry& f : folders)
          if (f.name == want) keep = &f;
        const std::string final = want.empty() ? keep->name : want;
        bool whole = true;
        for (const Entry& o : others) {
          const std::string to = PutAside(dir, o, dir, final);
          if (to.empty()) {
            whole = false;
            continue;
          }
          Say(dir.Path(keep->name) + " is a folder; the " + Kind(o) + " of that name is " + dir.Path(to));
        }
        auto into = Open(dir, keep->name);
        if (!into) continue;
        for (const Entry& f : folders) {
          if (&f == keep) continue;
          Say(dir.Path(f.name) + " into " + dir.Path(keep->name));
          Merge(dir, f.name, *into);
          if (Stat(dir, f.name)) whole = false;
        }
        if (keep->name != final && whole) {
          if (const int err = Move(dir, keep->name, dir, final, true))
            Fail("cannot rename " + dir.Path(keep->name) + " to " + dir.Path(final) + ": " + strerror(err));
          else
            Say(dir.Path(keep->name) + " is now " + dir.Path(final));
        }
        continue;
      }
      // Files and links only: the newest keeps its name; the others go beside it, or away
      // when they hold the same.
      const Entry& newest = others[0];
      for (size_t i = 1; i < others.size(); ++i) {
        const Entry& o = others[i];
        if (SameContent(dir, o, dir, newest)) {
          RemoveSame(dir, o, dir, newest.name);
          continue;
        }
        const std::string to = PutAside(dir, o, dir, newest.name);
        if (!to.empty()) SayKept(dir, newest, o, to);
      }
    }

    auto after = List(dir);
    if (!after) return;
    for (const Entry& e : *after) {
      if (!e.IsDir()) continue;
      if (auto sub = Open(dir, e.name)) JoinFolder(*sub, false);
    }
  }

  std::map<std::string, std::string> preferred_;
  std::set<std::string> unopened_;
  long changes_ = 0;
  long stopAfter_ = 0;
  bool plainRename_ = false;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  TestSwitches switches;
  int first = 1;
#ifdef JOIN_SPELLINGS_TEST_BUILD
  for (; first < argc && strncmp(argv[first], "--", 2) == 0; ++first) {
    if (strncmp(argv[first], "--stop-after=", 13) == 0) switches.stopAfter = atol(argv[first] + 13);
    else if (strcmp(argv[first], "--plain-rename") == 0) switches.plainRename = true;
    else break;
  }
#endif
  struct stat st;
  if (argc < first + 1 || stat(argv[first], &st) != 0 || !S_ISDIR(st.st_mode)) {
    fprintf(stderr, "usage: join-spellings FOLDER [NAME ...]\n");
    return 2;
  }
  std::map<std::string, std::string> preferred;
  for (int i = first + 1; i < argc; ++i) preferred[Fold(argv[i])] = argv[i];
  Joiner joiner(std::move(preferred), switches);
  return joiner.Run(argv[first]) ? 0 : 1;
}
