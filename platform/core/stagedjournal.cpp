// The journal of a swap and the user's list of swaps under way. A swap writes both before
// its first rename (stagedreplace.cpp); the put-back reads them back, as outside input, at a
// program's start and at the next Begin() of the staging folder (stagedputback.cpp). Also the
// staging folder's lock, which a replace and a put-back of the same folder both take.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "fsutil.h"
#include "plat/appdata.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/stagedreplace.h"
#include "staged.h"

using namespace plat::detail;

namespace plat::detail::staged {

// Writes a small file of the swap's whole: it is written beside its name, synced and renamed
// over it (the platform's replace-when-complete writer), so that a file read back is always
// whole. False when any of it failed; the old file, if any, is then unchanged.
bool WriteHostWhole(const std::string& host, const std::string& text) {
  const std::string suite = plat::SuitePath(host);
  return !suite.empty() && plat::WriteWholeFile(suite, text);
}

// ---- The journal ---------------------------------------------------------------------------
// One line per step, in the order taken: "D <dir>" a folder made for a target, "R <from>
// <to>" a rename, "N <dir>" a folder of copies beside the targets. Each path is written as
// "<length>:<bytes>" so that no byte of a name can break a line. The last line counts the
// steps: "E <count>" for a swap under way, "S <count>" in a folder of copies once its swap
// stood (what the folder holds is no longer needed). A journal without it, or with another
// count, was cut short and is refused. (Step: staged.h.)

void PutPath(std::string& out, const std::string& p) {
  out += std::to_string(p.size());
  out += ':';
  out += p;
}

std::string JournalText(const std::vector<Step>& steps, bool stood) {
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
  out += stood ? 'S' : 'E';
  out += ' ' + std::to_string(steps.size()) + '\n';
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
  if (out[0] != '/' || out.find('\0') != std::string::npos) return false;
  // The inside checks compare names: a "." or ".." step would lead out of the folder
  // the name seems to lie in.
  for (size_t from = 1; from <= out.size();) {
    size_t end = out.find('/', from);
    if (end == std::string::npos) end = out.size();
    const std::string step = out.substr(from, end - from);
    if (step.empty() || step == "." || step == "..") return false;
    from = end + 1;
  }
  return true;
}

// Whether a host path read back from one of our notes is whole: absolute, without "." or "..".
bool GetPathOk(const std::string& p) {
  const std::string text = std::to_string(p.size()) + ":" + p;
  std::string out;
  size_t at = 0;
  return GetPath(text, at, out) && at == text.size();
}

// Reads a journal: "" and its steps (and whether its swap stood), else why it is refused.
std::string ParseJournal(const std::string& text, std::vector<Step>& steps, bool* stood) {
  steps.clear();
  if (stood) *stood = false;
  const size_t head = sizeof kJournalHead - 1;
  if (text.compare(0, sizeof kJournalHeadWithoutEnd - 1, kJournalHeadWithoutEnd) == 0)
    return "it was written by an earlier version and may have been cut short";
  if (text.compare(0, head, kJournalHead) != 0) return "it is not a journal";
  size_t at = head;
  while (at < text.size()) {
    Step s;
    s.kind = text[at++];
    if (s.kind == 'E' || s.kind == 'S') {
      // The end line: the count of the steps above it, and nothing after it.
      if (at >= text.size() || text[at++] != ' ') break;
      size_t count = 0, digits = 0;
      while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 7) {
        count = count * 10 + (size_t)(text[at++] - '0');
        ++digits;
      }
      if (digits == 0 || count != steps.size() || at + 1 != text.size() || text[at] != '\n') break;
      if (stood) *stood = s.kind == 'S';
      return "";
    }
    if (s.kind != 'R' && s.kind != 'D' && s.kind != 'N') break;
    if (at >= text.size() || text[at++] != ' ' || !GetPath(text, at, s.from)) break;
    if (s.kind == 'R' && (at >= text.size() || text[at++] != ' ' || !GetPath(text, at, s.to))) break;
    if (at >= text.size() || text[at++] != '\n') break;
    steps.push_back(std::move(s));
  }
  steps.clear();
  return "it is damaged or cut short";
}

// Every step of a journal is checked before any is taken, so that a damaged journal, or
// one another hand wrote, never moves or removes anything else: every rename goes between
// the staging folder (or a folder of copies of ours that the journal names) and a target
// inside the suite's folders, every folder it may remove was made for such a target, and
// every folder on the way is reached without a link. "" when the journal passes, else why.
// stageMayBeGone: the journal is the one beside the targets, and the staging folder may have
// gone with its file system.
// The first folder on the way to path (from the root) that is a link, "" when none is.
std::string FirstLinkOnTheWay(const std::string& path) {
  std::string at;
  for (size_t from = 1; from < path.size();) {
    size_t end = path.find('/', from);
    if (end == std::string::npos) break;  // the last name is not on the way
    at = path.substr(0, end);
    struct stat st;
    if (lstat(at.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return at;
    from = end + 1;
  }
  return "";
}

std::string CheckJournal(const std::vector<Step>& steps, const std::string& stageHost, bool stageMayBeGone,
                         std::string* where) {
  const std::vector<std::string> roots = SuiteRoots();
  struct stat st;
  if (!InSuiteFolders(stageHost, roots)) return "the staging folder lies outside the suite's folders";
  if (lstat(stageHost.c_str(), &st) == 0 ? !S_ISDIR(st.st_mode) : !(stageMayBeGone && errno == ENOENT))
    return "the staging folder lies outside the suite's folders";
  std::vector<std::string> areas{stageHost};
  for (const Step& s : steps) {
    if (s.kind != 'N') continue;
    if (!IsNearName(HostBaseName(s.from)) || !InSuiteFolders(s.from, roots) ||
        CheckNear(s.from, stageHost) == Near::NotOurs) {
      if (where) *where = s.from;
      return "a folder of copies it names is not one of ours";
    }
    areas.push_back(s.from);
  }
  auto inArea = [&](const std::string& p) {
    for (const std::string& a : areas)
      if (p != a && HostWithin(p, a)) return true;
    return false;
  };
  auto holdsArea = [&](const std::string& p) {
    for (const std::string& a : areas)
      if (HostWithin(a, p)) return true;
    return false;
  };
  std::vector<std::string> placed;  // the targets its renames put in place
  for (const Step& s : steps) {
    if (s.kind != 'R') continue;
    const bool fromOurs = inArea(s.from);
    if (fromOurs == inArea(s.to)) return "a rename does not go between the staging folder and a target";
    const std::string& ours = fromOurs ? s.from : s.to;
    const std::string& target = fromOurs ? s.to : s.from;
    if (!ReachedWithoutLinks(ours)) return "a rename leaves the staging folder through a link";
    if (!InSuiteFolders(target, roots) || holdsArea(target)) {
      // A folder on the way put in as a link since (a shared data folder's): said by its name.
      if (where) *where = FirstLinkOnTheWay(target);
      return where && !where->empty() ? "a folder on the way to a target is a link" : "a rename reaches outside the suite's folders";
    }
    if (fromOurs) placed.push_back(target);
  }
  for (const Step& s : steps) {
    if (s.kind != 'D') continue;
    if (!InSuiteFolders(s.from, roots) || inArea(s.from) || holdsArea(s.from))
      return "a folder it would remove lies outside the suite's folders";
    bool forTarget = false;
    for (const std::string& p : placed) forTarget = forTarget || (p != s.from && HostWithin(p, s.from));
    if (!forTarget) return "a folder it would remove was not made for a target";
  }
  return "";
}

// A folder the swap made for a target is named, by its identity, in the folder the swap
// works in: a put-back removes only such a folder, and only when it is empty again.
std::string MadeName(const struct stat& st) {
  return std::to_string((unsigned long long)st.st_dev) + "-" + std::to_string((unsigned long long)st.st_ino);
}
// The note holds the path the folder is placed at, so that a folder left empty by a swap
// whose journals were lost is still found and taken away.
bool NoteMade(const std::string& work, const std::string& dir, const std::string& placedAt) {
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0) return false;
  const std::string made = HostJoin(work, kMadeFolder);
  if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
  Fd fd(open(HostJoin(made, MadeName(st)).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  return fd.ok() && write(fd.get(), placedAt.data(), placedAt.size()) == (ssize_t)placedAt.size();
}
bool Placed::Has(const struct stat& st) const {
  return known && std::binary_search(ids.begin(), ids.end(), MadeName(st));
}
bool WasMade(const std::vector<std::string>& areas, const struct stat& st) {
  const std::string name = MadeName(st);
  for (const std::string& a : areas) {
    Fd dir = OpenDirNoFollow(HostJoin(a, kMadeFolder));
    struct stat m;
    if (dir.ok() && fstatat(dir.get(), name.c_str(), &m, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(m.st_mode)) return true;
  }
  return false;
}

// Reads a journal whole, not through a link (a list of paths: a few megabytes at most). A
// file that is not the user's own is not read: *notOwn says so.
bool ReadHostFile(const std::string& host, std::string& out, bool* notOwn, size_t limit) {
  out.clear();
  *notOwn = false;
  const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    *notOwn = true;
    close(fd);
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || out.size() > limit) {
      ok = false;
      break;
    }
    if (n == 0) break;
    out.append(buf, (size_t)n);
  }
  close(fd);
  return ok;
}

// An old file moved aside is held under its number and, where the name allows, the path it
// came from ("3=%2Fhome%2Fu%2FDATA%2Fa.grp"): should every journal be lost, the name still
// says where it belongs.
std::string HeldName(int n, const std::string& from) {
  std::string name = std::to_string(n) + "=";
  for (char c : from) {
    if (c == '/') name += "%2F";
    else if (c == '%') name += "%25";
    else name += c;
  }
  return name.size() <= NAME_MAX ? name : std::to_string(n);
}
// The path a held name says its file came from, "" when it does not say.
std::string HeldFrom(const std::string& name) {
  const size_t eq = name.find('=');
  if (eq == std::string::npos) return "";
  std::string from;
  for (size_t i = eq + 1; i < name.size(); ++i) {
    if (name.compare(i, 3, "%2F") == 0) from += '/', i += 2;
    else if (name.compare(i, 3, "%25") == 0) from += '%', i += 2;
    else from += name[i];
  }
  return from;
}

// ---- The user's list of swaps under way ----------------------------------------------------
// One file per running swap in the user's state folder, named after its staging folder and
// holding that folder's host path, then, on a second line, the folder of copies beside the
// targets when the swap makes one, then the lock files that protect the swap's targets (the
// data locks its program held when it began), which a start takes before it puts the swap
// back. The swap holds an exclusive lock on it while it runs. A
// program that starts while the swap runs cannot take the lock and leaves it alone; the lock
// goes with the program, so the entry of a swap cut short is free to be put back.
std::string StateSub(const char* name) {
  const std::string state = plat::StateFolderHost();
  return state.empty() ? std::string() : state + "/" + name;
}
std::string SwapListHost() { return StateSub("swaps"); }

std::string EntryName(const std::string& stageHost) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : stageHost) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char name[24];
  snprintf(name, sizeof name, "%016llx", (unsigned long long)h);
  return name;
}
std::string EntryPath(const std::string& list, const std::string& stageHost) { return list + "/" + EntryName(stageHost); }

bool ListedAsFolderOfCopies(uint64_t device, uint64_t inode) {
  const std::string list = SwapListHost();
  DIR* d = list.empty() ? nullptr : opendir(list.c_str());
  if (!d) return false;
  bool listed = false;
  for (dirent* e; !listed && (e = readdir(d));) {
    if (std::string(e->d_name) == "." || std::string(e->d_name) == "..") continue;
    Fd fd(openat(dirfd(d), e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat est, nst;
    if (!fd.ok() || fstat(fd.get(), &est) != 0 || !S_ISREG(est.st_mode) || est.st_uid != geteuid()) continue;
    EntryText entry;
    listed = ReadEntry(fd.get(), entry) && !entry.near.empty() && lstat(entry.near.c_str(), &nst) == 0 &&
             S_ISDIR(nst.st_mode) && (uint64_t)nst.st_dev == device && (uint64_t)nst.st_ino == inode;
  }
  closedir(d);
  return listed;
}

// Whether fd is still the file at path (an entry removed and made anew is another file).
bool SameEntry(int fd, const std::string& path) {
  struct stat a, b;
  return fstat(fd, &a) == 0 && lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
         S_ISREG(b.st_mode);
}

std::string EntryTextOf(const EntryText& e) {
  std::string text = kEntryHead + std::to_string(kEntryFormat) + "\n" + e.stage + "\n" + e.near + "\n";
  for (const EntryLock& lock : e.locks) text += kEntryLock + lock.host + "\t" + lock.shown + "\n";
  for (const std::string& id : e.placed.ids) text += kEntryPlaced + id + "\n";
  for (size_t i = 0; i < e.placed.held.size(); ++i) {
    text += kEntryHeld + std::to_string(i + 1) + " ";
    for (char c : e.placed.held[i]) {
      if (c == '%') text += "%25";
      else if (c == '\n') text += "%0A";
      else text += c;
    }
    text += "\n";
  }
  return text;
}

// A held line's path read back; false when an escape in it is none that EntryTextOf writes.
static bool UnescapeHeld(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    if (in.compare(i, 3, "%25") == 0) out += '%';
    else if (in.compare(i, 3, "%0A") == 0) out += '\n';
    else return false;
    i += 2;
  }
  return true;
}

std::string NotHeldFrom(const std::string& heldName, const std::string& target, const Placed& placed) {
  const std::string said = HeldFrom(heldName);
  bool ok = said.empty() || said == target;
  if (ok && placed.heldKnown) {
    // The number the name begins with, up to its '=' (or the whole name).
    size_t n = 0, i = 0;
    for (; i < heldName.size() && heldName[i] >= '0' && heldName[i] <= '9' && n <= placed.held.size(); ++i)
      n = n * 10 + (size_t)(heldName[i] - '0');
    ok = i > 0 && (i == heldName.size() || heldName[i] == '=') && n >= 1 && n <= placed.held.size() &&
         placed.held[n - 1] == target;
  }
  return ok ? std::string() : Utf8ToSjis("入れ替えで移したファイルの元の場所ではありません");
}

// Whether an identity read back is one MadeName writes: digits, a dash, digits.
static bool IsIdentity(const std::string& id) {
  const size_t dash = id.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == id.size() || id.size() > 41) return false;
  for (size_t i = 0; i < id.size(); ++i)
    if (i != dash && (id[i] < '0' || id[i] > '9')) return false;
  return true;
}

// Reads an entry: the line of its format, its staging folder, the folder of copies (empty
// when none), then one line per lock file (its host path, a tab and the suite path it is known
// by) and one per copy the swap puts in place (its identity). Entries of earlier formats have
// no line of their format, or one of format 2, and note no copy; the earliest name no lock
// file. False when it is none of ours (a path that is not absolute, a line of another kind,
// more than a few lock files, a format of a later version, more than a swap of a few hundred
// thousand files notes).
bool ReadEntry(int fd, EntryText& e) {
  e = EntryText();
  std::string text;
  char buf[8192];
  ssize_t n;
  constexpr size_t kMostBytes = 64u << 20;
  while ((n = pread(fd, buf, sizeof buf, (off_t)text.size())) > 0) {
    if (text.size() + (size_t)n > kMostBytes) return false;
    text.append(buf, (size_t)n);
  }
  if (n < 0) return false;
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  size_t first = 0;
  if (!lines.empty() && lines[0].compare(0, sizeof kEntryHead - 1, kEntryHead) == 0) {
    const std::string format = lines[0].substr(sizeof kEntryHead - 1);
    if (format != "2" && format != "3" && format != std::to_string(kEntryFormat)) return false;
    e.format = format[0] - '0';
    first = 1;
  } else {
    e.format = 1;
  }
  e.placed.known = e.format >= 3;
  e.placed.heldKnown = e.format >= 4;
  if (lines.size() <= first || lines[first].empty() || lines[first][0] != '/' ||
      lines[first].find('\0') != std::string::npos)
    return false;
  e.stage = lines[first];
  if (lines.size() > first + 1) e.near = lines[first + 1];
  if (!e.near.empty() && (e.near[0] != '/' || e.near.find('\0') != std::string::npos)) return false;
  constexpr size_t kMostLocks = 8;
  for (size_t i = first + 2; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (e.placed.known && line.compare(0, sizeof kEntryPlaced - 1, kEntryPlaced) == 0) {
      std::string id = line.substr(sizeof kEntryPlaced - 1);
      if (!IsIdentity(id)) return false;
      e.placed.ids.push_back(std::move(id));
      continue;
    }
    // Held files come in their order, each one's number on its line.
    if (e.placed.heldKnown && line.compare(0, sizeof kEntryHeld - 1, kEntryHeld) == 0) {
      const std::string number = std::to_string(e.placed.held.size() + 1) + " ";
      if (line.compare(sizeof kEntryHeld - 1, number.size(), number) != 0) return false;
      std::string target;
      if (!UnescapeHeld(line.substr(sizeof kEntryHeld - 1 + number.size()), target) || target.empty() ||
          target[0] != '/' || target.find('\0') != std::string::npos)
        return false;
      e.placed.held.push_back(std::move(target));
      continue;
    }
    if (line.compare(0, sizeof kEntryLock - 1, kEntryLock) != 0 || e.locks.size() >= kMostLocks) return false;
    EntryLock lock;
    lock.host = line.substr(sizeof kEntryLock - 1);
    if (const size_t tab = lock.host.rfind('\t'); tab != std::string::npos) {
      lock.shown = lock.host.substr(tab + 1);
      lock.host.resize(tab);
    }
    if (lock.host.empty() || lock.host[0] != '/' || lock.host.find('\0') != std::string::npos ||
        lock.shown.find('\0') != std::string::npos)
      return false;
    // A lock file named twice is taken once: a second hold of it would wait on the first.
    if (std::any_of(e.locks.begin(), e.locks.end(), [&](const EntryLock& l) { return l.host == lock.host; })) continue;
    e.locks.push_back(std::move(lock));
  }
  std::sort(e.placed.ids.begin(), e.placed.ids.end());
  return true;
}

// The entry of one running swap. Made locked under a name of its own and then renamed into
// place, so that no program ever finds it unlocked while the swap runs. At the end it goes
// when the journal and the folder of copies have gone (the swap stands or was put back);
// otherwise it stays for the next program start.
SwapEntry::SwapEntry(const std::string& stageHost, const std::vector<EntryLock>& locks)
    : journal_(HostJoin(stageHost, kJournalName)) {
  text_.stage = stageHost;
  text_.locks = locks;
  const std::string list = SwapListHost();
  if (list.empty() || !MakePrivateHostFolder(list, true)) return;
  path_ = EntryPath(list, stageHost);
  const std::string tmp = path_ + ".new" + std::to_string((long)getpid());
  fd_ = open(tmp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return;
  const std::string text = EntryTextOf(text_);
  const bool ok = flock(fd_, LOCK_EX) == 0 && write(fd_, text.data(), text.size()) == (ssize_t)text.size() &&
                  fsync(fd_) == 0 && rename(tmp.c_str(), path_.c_str()) == 0;
  if (!ok) {
    unlink(tmp.c_str());
    close(fd_);
    fd_ = -1;
  }
}

// Names the folder of copies before it is made, so that a start after a kill finds it.
bool SwapEntry::SetNear(const std::string& near) {
  text_.near = near;
  if (fd_ < 0) return false;
  const std::string text = EntryTextOf(text_);
  return pwrite(fd_, text.data(), text.size(), 0) == (ssize_t)text.size() && ftruncate(fd_, (off_t)text.size()) == 0 &&
         fsync(fd_) == 0;
}

// Notes the copies the swap puts in place. Written as the folder of copies is named, and
// synced before the journal that names the renames is written.
bool SwapEntry::SetPlaced(const Placed& placed) {
  text_.placed = placed;
  text_.placed.known = text_.placed.heldKnown = true;
  std::sort(text_.placed.ids.begin(), text_.placed.ids.end());
  if (fd_ < 0) return false;
  const std::string text = EntryTextOf(text_);
  return !FileFaultHit(FileStep::Write) && pwrite(fd_, text.data(), text.size(), 0) == (ssize_t)text.size() &&
         ftruncate(fd_, (off_t)text.size()) == 0 && !FileFaultHit(FileStep::Sync) && fsync(fd_) == 0;
}

bool SwapEntry::SetAside() {
  if (fd_ < 0 || !SameEntry(fd_, path_)) return false;
  for (int tries = 0; tries < 100; ++tries) {
    const std::string aside = path_ + kEntryStoodInfix + RandomNearName().substr(sizeof kNearPrefix - 1);
    if (RenameNoReplaceAt(AT_FDCWD, path_, AT_FDCWD, aside) == 0) {
      path_ = aside;
      // The staging folder is the next swap's now: its journal says nothing of this one.
      journal_.clear();
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

SwapEntry::~SwapEntry() {
  if (fd_ < 0) return;
  // Nothing here allocates: a destructor that threw would end the program.
  if ((journal_.empty() || !HostExists(journal_)) && (text_.near.empty() || !HostExists(text_.near)) && SameEntry(fd_, path_))
    unlink(path_.c_str());
  close(fd_);
}

// The lock of a staging folder: held by a replace from Begin to its end, and by every
// put-back of the folder's journal, so that a program's start and another program's replace
// never both act on one journal. The lock files stay (a few bytes per staging folder): a lock
// file removed while another program waits on it would part the two.
int TakeStagingLock(const std::string& stageHost, bool wait) {
  const std::string dir = StateSub("swaplocks");
  if (dir.empty() || !MakePrivateHostFolder(dir, true)) return -1;
  const std::string path = dir + "/" + EntryName(stageHost);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  while (flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
    if (errno == EINTR) continue;
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace plat::detail::staged

