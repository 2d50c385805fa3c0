// The staged replace: stage, check, swap by renames, put back on any failure.
#include "plat/stagedreplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "fsutil.h"
#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/paths.h"

using namespace plat::detail;

namespace {

std::atomic<int> g_stopAfter{0};

double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

const char kJournalName[] = "journal";
const char kJournalHead[] = "STAGED-REPLACE 1\n";
const char kNearPrefix[] = ".staged-";

std::string HostJoin(const std::string& dir, const std::string& name) {
  return (dir == "/" ? std::string() : dir) + "/" + name;
}

bool HostExists(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0;
}

// True when inner is outer or lies below it.
bool HostWithin(const std::string& inner, const std::string& outer) {
  if (inner == outer) return true;
  std::string o = outer == "/" ? outer : outer + "/";
  return inner.compare(0, o.size(), o) == 0;
}

bool IsDriveRoot(const std::string& host) {
  if (host.empty() || host == "/") return true;
  for (char c : plat::MappedDrives()) {
    std::string f = plat::DriveFolder(c);
    if (f == host || SameHostFile(f, host)) return true;
  }
  return false;
}

// A staged name stays inside the staging folder: relative, without a drive, without "..".
bool IsInsideName(const std::string& name) {
  if (name.empty() || IsSep(name[0])) return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  for (const std::string& c : plat::SplitSuitePath(name))
    if (c == ".." || c.find(':') != std::string::npos) return false;
  return true;
}

// The nearest existing folder at or above host, and its device.
bool ExistingAncestor(std::string host, std::string& dir, dev_t& dev) {
  while (!host.empty()) {
    struct stat st;
    if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      dir = host;
      dev = st.st_dev;
      return true;
    }
    if (host == "/") break;
    host = HostParent(host);
  }
  return false;
}

// ---- The journal ---------------------------------------------------------------------------
// One line per step, in the order taken: "D <dir>" a folder made for a target, "R <from>
// <to>" a rename, "N <dir>" a folder of copies beside the targets. Each path is written as
// "<length>:<bytes>" so that no byte of a name can break a line.
struct Step {
  char kind = 'R';
  std::string from, to;
};

void PutPath(std::string& out, const std::string& p) {
  out += std::to_string(p.size());
  out += ':';
  out += p;
}

std::string JournalText(const std::vector<Step>& steps) {
  std::string out = kJournalHead;
  for (const Step& s : steps) {
    out += s.kind;
    out += ' ';
    PutPath(out, s.from);
    if (s.kind == 'R') {
      out += ' ';
      PutPath(out, s.to);
    }
    out += '\n';
  }
  return out;
}

bool GetPath(const std::string& text, size_t& at, std::string& out) {
  size_t len = 0, digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 7) {
    len = len * 10 + (size_t)(text[at++] - '0');
    ++digits;
  }
  if (digits == 0 || at >= text.size() || text[at] != ':') return false;
  ++at;
  if (len == 0 || len > text.size() - at) return false;
  out.assign(text, at, len);
  at += len;
  if (out[0] != '/') return false;
  // The inside checks compare names: a "." or ".." step would lead out of the folder
  // the name seems to lie in.
  for (size_t from = 1; from <= out.size();) {
    size_t end = out.find('/', from);
    if (end == std::string::npos) end = out.size();
    const std::string step = out.substr(from, end - from);
    if (step == "." || step == "..") return false;
    from = end + 1;
  }
  return true;
}

// Every rename of a journal has one end inside the staging folder or a folder of copies
// that the journal names: a damaged journal never moves anything else.
bool ParseJournal(const std::string& text, const std::string& stageHost, std::vector<Step>& steps) {
  steps.clear();
  std::vector<std::string> ours{stageHost};
  const size_t head = sizeof kJournalHead - 1;
  if (text.compare(0, head, kJournalHead) != 0) return false;
  size_t at = head;
  while (at < text.size()) {
    Step s;
    s.kind = text[at++];
    if (s.kind != 'R' && s.kind != 'D' && s.kind != 'N') return false;
    if (at >= text.size() || text[at++] != ' ' || !GetPath(text, at, s.from)) return false;
    if (s.kind == 'R' && (at >= text.size() || text[at++] != ' ' || !GetPath(text, at, s.to))) return false;
    if (at >= text.size() || text[at++] != '\n') return false;
    if (s.kind == 'N') {
      if (HostBaseName(s.from).compare(0, sizeof kNearPrefix - 1, kNearPrefix) != 0) return false;
      ours.push_back(s.from);
    } else if (s.kind == 'R') {
      bool inside = false;
      for (const std::string& o : ours) inside = inside || HostWithin(s.from, o) || HostWithin(s.to, o);
      if (!inside) return false;
    }
    steps.push_back(std::move(s));
  }
  return true;
}

// Puts back the steps taken (all of them, in reverse). A rename is undone only where its
// result is there and its source is free, so undoing twice changes nothing. False when a
// rename back failed (the journal must then stay for the next try).
bool Undo(const std::vector<Step>& steps, std::string* failed) {
  bool ok = true;
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    if (it->kind == 'R') {
      if (!HostExists(it->to) || HostExists(it->from)) continue;
      if (rename(it->to.c_str(), it->from.c_str()) != 0) {
        if (ok && failed) *failed = it->to;
        ok = false;
      }
    } else if (it->kind == 'D') {
      rmdir(it->from.c_str());  // only when empty: it was made for a target
    }
  }
  if (!ok) return false;
  for (const Step& s : steps)
    if (s.kind == 'N' && HostBaseName(s.from).compare(0, sizeof kNearPrefix - 1, kNearPrefix) == 0) {
      std::error_code ec;
      std::filesystem::remove_all(s.from, ec);
    }
  return true;
}

// Reads a host file whole (a journal is a list of paths: a few megabytes at most).
bool ReadHostFile(const std::string& host, std::string& out) {
  out.clear();
  const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || out.size() > (64u << 20)) {
      ok = false;
      break;
    }
    if (n == 0) break;
    out.append(buf, (size_t)n);
  }
  close(fd);
  return ok;
}

// Puts back the swap journaled in a staging folder (host path) and removes its journal.
enum class PutBack { Done, Unreadable, NotUndone, NotRemoved };
PutBack PutBackJournal(const std::string& stageHost, std::string* failed) {
  const std::string journal = HostJoin(stageHost, kJournalName);
  std::string text;
  std::vector<Step> steps;
  if (!ReadHostFile(journal, text) || !ParseJournal(text, stageHost, steps)) {
    *failed = journal;
    return PutBack::Unreadable;
  }
  if (!Undo(steps, failed)) return PutBack::NotUndone;
  if (unlink(journal.c_str()) != 0) {
    *failed = journal;
    return PutBack::NotRemoved;
  }
  return PutBack::Done;
}

// ---- The user's list of swaps under way ----------------------------------------------------
// One file per running swap in the user's state folder, named after its staging folder and
// holding that folder's host path; the swap holds an exclusive lock on it while it runs.
// A program that starts while the swap runs cannot take the lock and leaves it alone; the
// lock goes with the program, so the entry of a swap cut short is free to be put back.
std::string SwapListHost() {
  const std::string state = plat::StateFolderHost();
  return state.empty() ? std::string() : state + "/swaps";
}

std::string EntryPath(const std::string& list, const std::string& stageHost) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : stageHost) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char name[24];
  snprintf(name, sizeof name, "%016llx", (unsigned long long)h);
  return list + "/" + name;
}

// Whether fd is still the file at path (an entry removed and made anew is another file).
bool SameEntry(int fd, const std::string& path) {
  struct stat a, b;
  return fstat(fd, &a) == 0 && lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
         S_ISREG(b.st_mode);
}

// The entry of one running swap. Made locked under a name of its own and then renamed into
// place, so that no program ever finds it unlocked while the swap runs. At the end it goes
// when the journal has gone (the swap stands or was put back); otherwise it stays for the
// next program start.
class SwapEntry {
 public:
  explicit SwapEntry(const std::string& stageHost) : stage_(stageHost) {
    const std::string list = SwapListHost();
    std::error_code ec;
    if (list.empty() || (!std::filesystem::create_directories(list, ec) && !HostIsDir(list))) return;
    path_ = EntryPath(list, stageHost);
    const std::string tmp = path_ + ".new" + std::to_string((long)getpid());
    fd_ = open(tmp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    const bool ok = flock(fd_, LOCK_EX) == 0 && write(fd_, stageHost.data(), stageHost.size()) == (ssize_t)stageHost.size() &&
                    fsync(fd_) == 0 && rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
      unlink(tmp.c_str());
      close(fd_);
      fd_ = -1;
    }
  }
  ~SwapEntry() {
    if (fd_ < 0) return;
    if (!HostExists(HostJoin(stage_, kJournalName)) && SameEntry(fd_, path_)) unlink(path_.c_str());
    close(fd_);
  }
  SwapEntry(const SwapEntry&) = delete;
  SwapEntry& operator=(const SwapEntry&) = delete;

 private:
  std::string stage_, path_;
  int fd_ = -1;
};

// Takes the entry of a staging folder off the list once its journal has gone, unless a
// swap that runs now holds it.
void DropEntry(const std::string& stageHost) {
  const std::string list = SwapListHost();
  if (list.empty()) return;
  const std::string path = EntryPath(list, stageHost);
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && SameEntry(fd, path)) unlink(path.c_str());
  close(fd);
}

void EmptyFolder(const std::string& host) {
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(host, ec)) std::filesystem::remove_all(e.path(), ec);
}

}  // namespace

namespace plat::test {
void StopStagedSwapAfter(int renames) { g_stopAfter.store(renames); }
}  // namespace plat::test

namespace plat {

StagedReplace::StagedReplace(const std::string& stagingFolder) : staging_(FullSuitePath(stagingFolder.c_str())) {
  while (staging_.size() > 3 && IsSep(staging_.back())) staging_.pop_back();
}

StagedReplace::~StagedReplace() {
  if (begun_ && !done_) Abandon();
}

bool StagedReplace::Fail(const std::string& error, const std::string& path) {
  error_ = error;
  failedPath_ = path;
  return false;
}

void StagedReplace::Abandon() {
  if (!begun_ || done_) return;
  done_ = true;
  std::string host = HostPath(staging_);
  if (HostIsFile(HostJoin(host, kJournalName))) return;  // a swap to put back next time
  RemoveTree(staging_);
}

bool StagedReplace::Begin() {
  error_.clear();
  failedPath_.clear();
  entries_.clear();
  std::string host = HostPath(staging_);
  if (host.empty() || IsDriveRoot(host)) return Fail("the staging folder is not usable", staging_);
  const std::string journal = HostJoin(host, kJournalName);
  if (HostIsFile(journal)) {
    std::string failed;
    switch (PutBackJournal(host, &failed)) {
      case PutBack::Done:
        break;
      case PutBack::Unreadable:
        return Fail("the journal of an interrupted replace cannot be read", SuitePath(journal));
      case PutBack::NotUndone:
        return Fail("an interrupted replace cannot be put back", SuitePath(failed));
      case PutBack::NotRemoved:
        return Fail("the journal cannot be removed", SuitePath(journal));
    }
    DropEntry(host);
  }
  if (HostIsDir(host))
    EmptyFolder(host);
  else if (!MakeDirs(staging_))
    return Fail("the staging folder cannot be made", staging_);
  if (!MakeDirs(JoinSuitePath(staging_, "new"))) return Fail("the staging folder cannot be made", staging_);
  begun_ = true;
  done_ = false;
  counter_ = 0;
  return true;
}

std::string StagedReplace::Stage(const std::string& target, const std::string& stagedName) {
  Entry e;
  e.target = FullSuitePath(target.c_str());
  std::string name = stagedName.empty() ? "new\\" + std::to_string(++counter_) : stagedName;
  if (!IsInsideName(name)) {
    e.badName = true;
    e.staged = name;
    entries_.push_back(std::move(e));
    return "";
  }
  e.staged = JoinSuitePath(staging_, name);
  size_t k = LastSuiteSep(e.staged);
  if (k != std::string::npos && k > staging_.size()) MakeDirs(e.staged.substr(0, k));
  entries_.push_back(e);
  return e.staged;
}

std::string StagedReplace::StageTree(const std::string& target, const std::string& stagedName) {
  std::string staged = Stage(target, stagedName);
  if (staged.empty()) return staged;
  entries_.back().tree = true;
  MakeDirs(staged);
  return staged;
}

void StagedReplace::Clear(const std::string& target) {
  Entry e;
  e.target = FullSuitePath(target.c_str());
  entries_.push_back(std::move(e));
}

std::string StagedReplace::StagedPathOf(const std::string& target) const {
  std::string t = FullSuitePath(target.c_str());
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (SjisEqualNoCase(it->target, t)) return it->staged;
  return "";
}

// The targets' host paths. A name that exists resolves to its spelling on disk; names that
// do not exist yet are one name for all targets whatever the case of their letters
// ("C:\D\new\a" and "C:\D\NEW\b" make one folder), as they are for the suite.
std::vector<std::string> StagedReplace::TargetHosts() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  std::unordered_map<std::string, std::string> made;  // ASCII-folded host path -> spelling
  for (const Entry& e : entries_) {
    const std::string host = HostPath(e.target);
    std::vector<std::string> missing;
    std::string cur = host;
    while (!cur.empty() && cur != "/" && !HostExists(cur)) {
      missing.push_back(HostBaseName(cur));
      cur = HostParent(cur);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      const std::string next = HostJoin(cur, *it);
      std::string key = next;
      for (char& c : key) c = (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c;
      cur = made.emplace(std::move(key), next).first->second;
    }
    out.push_back(host.empty() ? host : cur);
  }
  return out;
}

bool StagedReplace::CheckStaged() {
  if (!begun_ || done_) return Fail("the replace was not begun", staging_);
  const std::string stageHost = HostPath(staging_);
  const std::vector<std::string> hosts = TargetHosts();
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.badName) return Fail("a staged name leaves the staging folder", e.staged);
    const std::string& host = hosts[i];
    if (host.empty() || IsDriveRoot(host)) return Fail("a target is not usable", e.target);
    if (HostWithin(host, stageHost) || HostWithin(stageHost, host))
      return Fail("a target and the staging folder overlap", e.target);
    if (!seen.insert(host).second) return Fail("a target is named twice", e.target);
    // A file never takes a folder's place, nor a folder a file's.
    if (!e.staged.empty() && HostExists(host) && HostIsDir(host) != e.tree)
      return Fail("a target is of the other kind", e.target);
    if (!e.staged.empty()) {
      std::string s = HostPath(e.staged);
      if (e.tree ? !HostIsDir(s) : !HostIsFile(s)) return Fail("a staged file is missing", e.staged);
    }
  }
  // No target inside another one.
  for (const std::string& h : seen)
    for (std::string up = HostParent(h); !up.empty() && up != "/"; up = HostParent(up))
      if (seen.count(up)) return Fail("a target lies inside another target", SuitePath(h));
  if (check_ && !check_()) return Fail("the check refused the staged files", staging_);
  return true;
}

bool StagedReplace::Commit() {
  swapMs_ = 0;
  error_.clear();
  failedPath_.clear();
  if (!CheckStaged()) {
    Abandon();
    return false;
  }
  bool ok = Swap();
  Abandon();
  return ok;
}

bool StagedReplace::Swap() {
  const std::string stageHost = HostPath(staging_);
  struct stat sst;
  if (stat(stageHost.c_str(), &sst) != 0) return Fail("the staging folder is gone", staging_);

  struct Item {
    std::string target, staged;  // host paths
  };
  std::vector<Item> items;
  items.reserve(entries_.size());
  bool sameDevice = true;
  dev_t targetDev = 0;
  std::string nearBase;
  const std::vector<std::string> hosts = TargetHosts();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    Item it{hosts[i], e.staged.empty() ? std::string() : HostPath(e.staged)};
    std::string dir;
    dev_t dev;
    if (!ExistingAncestor(HostParent(it.target), dir, dev)) return Fail("a target's folder is missing", e.target);
    if (nearBase.empty()) {
      nearBase = dir;
      targetDev = dev;
    } else if (dev != targetDev) {
      return Fail("the targets lie on several file systems", e.target);
    }
    if (dev != sst.st_dev) sameDevice = false;
    items.push_back(std::move(it));
  }
  if (items.empty()) return true;

  // The folder the swap works in: the staging folder, or a folder of copies beside the
  // targets when the staging folder is on another file system.
  std::string work = stageHost;
  std::vector<Step> steps;
  if (!sameDevice) {
    std::string tmpl = HostJoin(nearBase, std::string(kNearPrefix) + "XXXXXX");
    if (!mkdtemp(tmpl.data())) return Fail("no folder for the copies beside the targets", SuitePath(nearBase));
    work = tmpl;
    int n = 0;
    for (Item& it : items) {
      if (it.staged.empty()) continue;
      std::string copy = HostJoin(work, std::to_string(++n));
      if (int err = CopyHostTree(it.staged, copy)) {
        std::error_code ec;
        std::filesystem::remove_all(work, ec);
        errno = err;
        return Fail("a staged file cannot be copied beside the targets", SuitePath(it.staged));
      }
      it.staged = copy;
    }
    steps.push_back({'N', work, {}});
  }
  const std::string hold = HostJoin(work, "hold");
  if (mkdir(hold.c_str(), 0700) != 0 && errno != EEXIST) return Fail("no holding folder", SuitePath(hold));

  // Folders a new target needs, outermost first.
  std::unordered_set<std::string> made;
  for (const Item& it : items) {
    if (it.staged.empty()) continue;
    std::vector<std::string> missing;
    for (std::string up = HostParent(it.target); !up.empty() && !HostIsDir(up); up = HostParent(up))
      missing.push_back(up);
    for (auto m = missing.rbegin(); m != missing.rend(); ++m)
      if (made.insert(*m).second) steps.push_back({'D', *m, {}});
  }
  int n = 0;
  for (const Item& it : items)
    if (HostExists(it.target)) steps.push_back({'R', it.target, HostJoin(hold, std::to_string(++n))});
  for (const Item& it : items)
    if (!it.staged.empty()) steps.push_back({'R', it.staged, it.target});

  const double start = NowMs();
  const std::string journalSuite = JoinSuitePath(staging_, kJournalName);
  const std::string journal = HostJoin(stageHost, kJournalName);
  // On the user's list before the journal exists, off it when the journal has gone.
  SwapEntry entry(stageHost);
  {
    const std::string text = JournalText(steps);
    AtomicFile j(journalSuite);
    if (!j.ok() || !j.Write(text.data(), text.size()) || !j.Commit()) {
      if (!work.empty() && work != stageHost) {
        std::error_code ec;
        std::filesystem::remove_all(work, ec);
      }
      return Fail("the journal cannot be written", journalSuite);
    }
  }

  const int stopAfter = g_stopAfter.load();
  std::vector<Step> taken;
  int renames = 0;
  for (const Step& s : steps) {
    if (s.kind == 'N') {
      taken.push_back(s);
      continue;
    }
    bool ok;
    if (s.kind == 'D') {
      ok = mkdir(s.from.c_str(), 0777) == 0 || (errno == EEXIST && HostIsDir(s.from));
    } else {
      if (stopAfter > 0 && renames == stopAfter) {
        done_ = true;  // as if the program had ended: the journal stays for the next replace
        return Fail("the swap was stopped", SuitePath(s.from));
      }
      if (HostExists(s.to)) {
        ok = false;
        errno = EEXIST;
      } else {
        ok = !FileFaultHit(FileStep::Rename) && rename(s.from.c_str(), s.to.c_str()) == 0;
      }
      ++renames;
    }
    if (!ok) {
      int err = errno;
      // The path the user knows is the target's, whichever side of the rename it is on.
      std::string failed = s.kind == 'R' && s.from.compare(0, work.size(), work) == 0 ? s.to : s.from;
      std::string back;
      bool undone = Undo(taken, &back);
      if (undone) unlink(journal.c_str());
      errno = err;
      std::string suite = SuitePath(failed);
      return Fail(std::string("a step of the swap failed: ") + std::strerror(err), suite.empty() ? failed : suite);
    }
    taken.push_back(s);
  }
  // The new state stands once the journal is gone; what was moved aside goes after it.
  swapMs_ = NowMs() - start;
  if (unlink(journal.c_str()) != 0) {
    int err = errno;
    std::string back;
    if (Undo(taken, &back)) unlink(journal.c_str());
    return Fail(std::string("the journal cannot be removed: ") + std::strerror(err), journalSuite);
  }
  std::error_code ec;
  std::filesystem::remove_all(hold, ec);
  if (work != stageHost) std::filesystem::remove_all(work, ec);
  return true;
}

int RecoverInterruptedSwaps() {
  const std::string list = SwapListHost();
  if (list.empty()) return 0;
  DIR* d = opendir(list.c_str());
  if (!d) return 0;
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  int recovered = 0;
  for (const std::string& name : names) {
    const std::string path = list + "/" + name;
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    // Locked: a swap running in another program right now.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !SameEntry(fd, path)) {
      close(fd);
      continue;
    }
    std::string stage;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) stage.assign(buf, (size_t)n);
    bool gone = true;
    if (!stage.empty() && stage[0] == '/' && HostExists(HostJoin(stage, kJournalName))) {
      std::string failed;
      gone = PutBackJournal(stage, &failed) == PutBack::Done;
      if (gone) ++recovered;
    }
    if (gone) unlink(path.c_str());
    close(fd);
  }
  return recovered;
}

}  // namespace plat
