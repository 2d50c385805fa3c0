// Private helpers shared by the platform's path, file, listing and profile code.
#include "fsutil.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "plat/cp932.h"
#include "plat/paths.h"

namespace plat::detail {

int SjisCompareNoCase(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    unsigned char ca = (unsigned char)a[i], cb = (unsigned char)b[j];
    if (IsDBCSLeadByte(ca) && i + 1 < a.size()) {
      if (!(IsDBCSLeadByte(cb) && j + 1 < b.size())) return (int)ca - (int)(unsigned char)AsciiUpper((char)cb);
      if (ca != cb) return (int)ca - (int)cb;
      unsigned char ta = (unsigned char)a[i + 1], tb = (unsigned char)b[j + 1];
      if (ta != tb) return (int)ta - (int)tb;  // a trail byte is never folded
      i += 2;
      j += 2;
      continue;
    }
    if (IsDBCSLeadByte(cb) && j + 1 < b.size()) return (int)(unsigned char)AsciiUpper((char)ca) - (int)cb;
    unsigned char ua = (unsigned char)AsciiUpper((char)ca), ub = (unsigned char)AsciiUpper((char)cb);
    if (ua != ub) return (int)ua - (int)ub;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool SjisEqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && SjisCompareNoCase(a, b) == 0;
}

bool Utf8EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

size_t LastSuiteSep(const std::string& p) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < p.size(); ++i) {
    if (StartsDoubleByte(p.data(), i, p.size())) {
      ++i;
      continue;
    }
    if (IsSep(p[i])) last = i;
  }
  return last;
}

size_t SjisCutLen(const char* s, size_t len, size_t max) {
  if (len <= max) return len;
  size_t i = 0;
  while (i < max) {
    size_t w = (IsDBCSLeadByte((unsigned char)s[i]) && i + 1 < len) ? 2 : 1;
    if (i + w > max) break;
    i += w;
  }
  return i;
}

DWORD Win32FromErrno(int e) {
  switch (e) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EIO: return ERROR_GEN_FAILURE;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return ERROR_NOT_READY;
    default: return ERROR_GEN_FAILURE;
  }
}

DWORD Win32FromErrnoForPath(int e, const std::string& host) {
  if (e == ENOENT) {
    if (host.empty()) return ERROR_PATH_NOT_FOUND;
    std::string parent = HostParent(host);
    if (!parent.empty() && !HostIsDir(parent)) return ERROR_PATH_NOT_FOUND;
  }
  return Win32FromErrno(e);
}

void SetLastErrorFromErrno(int e, const std::string& host) { SetLastError(Win32FromErrnoForPath(e, host)); }

std::string HostParent(const std::string& host) {
  size_t k = host.rfind('/');
  if (k == std::string::npos) return "";
  if (k == 0) return host.size() > 1 ? "/" : "";
  return host.substr(0, k);
}

std::string HostBaseName(const std::string& host) {
  size_t k = host.rfind('/');
  return k == std::string::npos ? host : host.substr(k + 1);
}

bool HostStat(const std::string& host, struct stat& st) { return !host.empty() && stat(host.c_str(), &st) == 0; }

bool HostIsDir(const std::string& host) {
  struct stat st;
  return HostStat(host, st) && S_ISDIR(st.st_mode);
}

bool HostIsFile(const std::string& host) {
  struct stat st;
  return HostStat(host, st) && !S_ISDIR(st.st_mode);
}

bool SameHostFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return HostStat(a, sa) && HostStat(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

unsigned CurrentUmask() {
  // Read without changing it (umask() would race with other threads creating files), and
  // once: nothing in the suite sets it after start.
  static const unsigned mask = [] {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("Umask:", 0) == 0) return (unsigned)strtoul(line.c_str() + 6, nullptr, 8);
    }
    return 022u;
  }();
  return mask;
}

namespace {

int WriteAll(int fd, const char* p, size_t n) {
  if (FileFaultHit(FileStep::Write)) return errno;
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += w;
    n -= (size_t)w;
  }
  return 0;
}

// A new temporary file beside target, ".<name>.tmp-XXXXXX", made with the given mode (the
// umask applies): a copy made with the mode of its source then needs no change of mode.
int TempBeside(const std::string& target, std::string& temp, mode_t mode) {
  std::string dir = HostParent(target);
  if (dir.empty()) dir = ".";
  const std::string stem = (dir == "/" ? std::string() : dir) + "/." + HostBaseName(target) + ".tmp-";
  if (FileFaultHit(FileStep::Open)) return -1;
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char r[6];
    if (getrandom(r, sizeof r, 0) != (ssize_t)sizeof r) return -1;
    temp = stem;
    for (unsigned char c : r) temp += kLetters[c % 62];
    const int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Starts the writing of a copy to the disk without waiting for it, on a thread of its own:
// sync_file_range() hands the file's pages to the disk on the caller's time and waits
// whenever the disk's queue is full, which would hold the copying up. Best effort: the sync
// the caller makes once for all its copies is what makes them stand. A forked child (which
// has no such thread) starts each on its own time.
class WritebackStarter {
 public:
  static void Start(int fd) {
    static WritebackStarter* const starter = new WritebackStarter;  // never destroyed: its thread outlives main
    if (!starter->Hand(fd)) sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }

 private:
  // At most so many copies' descriptors wait for the thread; more are started on the caller's time.
  static constexpr size_t kMaxWaiting = 256;

  WritebackStarter() {
    try {
      std::thread([this] { Run(); }).detach();
      owner_ = getpid();
    } catch (...) {
    }
  }
  bool Hand(int fd) {
    if (owner_ == 0 || getpid() != owner_) return false;
    const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return false;
    try {
      std::lock_guard<std::mutex> lock(mutex_);
      if (waiting_.size() < kMaxWaiting) {
        waiting_.push_back(copy);
        ready_.notify_one();
        return true;
      }
    } catch (const std::bad_alloc&) {
      // No room to list it: started on the caller's time, as when the list is full.
    }
    close(copy);
    return false;
  }
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] { return !waiting_.empty(); });
      const int fd = waiting_.front();
      waiting_.pop_front();
      lock.unlock();
      sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      close(fd);
      lock.lock();
    }
  }

  pid_t owner_ = 0;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<int> waiting_;
};

// Copies the bytes of in to out from their current offsets. Returns 0 or the errno; a
// failure of the reading side sets sourceFault. The kernel copies within the file system
// where it can; a copy it refuses (another file system, a special file) or that fails goes
// on by reads and writes, which also tell which side failed.
int CopyBytes(int in, int out, bool* sourceFault) {
  constexpr size_t kChunk = 1 << 20;
  bool kernel = true;
  std::vector<char> buf;
  for (;;) {
    if (FileFaultHit(FileStep::Read)) {
      *sourceFault = true;
      return errno;
    }
    if (kernel) {
      if (FileFaultHit(FileStep::Write)) return errno;
      const ssize_t n = copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
      if (n > 0) continue;
      if (n == 0) return 0;
      if (errno == EINTR) continue;
      kernel = false;  // and the same chunk by reads and writes
      buf.resize(65536);
    }
    const ssize_t r = read(in, buf.data(), buf.size());
    if (r < 0) {
      if (errno == EINTR) continue;
      *sourceFault = true;
      return errno;
    }
    if (r == 0) return 0;
    if (int err = WriteAll(out, buf.data(), (size_t)r)) return err;
  }
}

// Opens src for a copy: its fd and what fstat saw, or -1 with the errno in err. A folder
// is refused with EACCES.
int OpenCopySource(const std::string& src, struct stat& st, int& err) {
  const int in = FileFaultHit(FileStep::Open) ? -1 : open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in >= 0 && UnreadableHit(in, O_RDONLY)) {
    close(in);
    err = EACCES;
    return -1;
  }
  if (in < 0) {
    err = errno;
    return -1;
  }
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EACCES : errno;
    close(in);
    return -1;
  }
  return in;
}

// Gives the copy out the mode and times of its source: the mode only where the file was
// not made with it already (madeWith: the mode it was created with, or -1).
int CopyMetadata(int out, const struct stat& st, long madeWith) {
  const mode_t want = st.st_mode & 07777;
  if ((madeWith < 0 || ((mode_t)madeWith & ~(mode_t)CurrentUmask()) != want) && fchmod(out, want) != 0) return errno;
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  futimens(out, times);
  return 0;
}

}  // namespace

int CopyHostFile(const std::string& src, const std::string& dst, bool sync, bool* sourceFault) {
  bool readFault = false;
  if (!sourceFault) sourceFault = &readFault;
  *sourceFault = true;
  struct stat st;
  int err = 0;
  const int in = OpenCopySource(src, st, err);
  if (in < 0) return err;
  *sourceFault = false;
  std::string temp;
  const mode_t made = st.st_mode & 0777;
  int out = TempBeside(dst, temp, made);
  if (out < 0) {
    int e = errno;
    close(in);
    return e;
  }
  err = CopyBytes(in, out, sourceFault);
  close(in);
  if (!err) err = CopyMetadata(out, st, made);
  if (!err && sync && (FileFaultHit(FileStep::Sync) || fsync(out) != 0)) err = errno;
  if (close(out) != 0 && !err) err = errno;
  if (!err && (FileFaultHit(FileStep::Rename) || rename(temp.c_str(), dst.c_str()) != 0)) err = errno;
  if (err) unlink(temp.c_str());
  return err;
}

int CopyHostFileInPlace(const std::string& src, const std::string& dst, bool* sourceFault, bool* sourceOpened) {
  *sourceFault = true;
  *sourceOpened = false;
  struct stat st;
  int err = 0;
  const int in = OpenCopySource(src, st, err);
  if (in < 0) return err;
  *sourceOpened = true;
  return CopyFdInPlace(in, st, dst, sourceFault);
}

int CopyFdInPlace(int in, const struct stat& st, const std::string& dst, bool* sourceFault) {
  *sourceFault = false;
  int err = 0;
  const mode_t made = st.st_mode & 0777;
  long madeWith = made;
  int out = FileFaultHit(FileStep::Open) ? -1 : open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, made);
  if (out < 0 && errno == EEXIST) {  // written before in this folder: it keeps its own mode
    out = open(dst.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    madeWith = -1;
  }
  if (out < 0) {
    err = errno;
    close(in);
    return err;
  }
  err = CopyBytes(in, out, sourceFault);
  close(in);
  // The copy starts on its way to the disk at once, while the next files are copied: the
  // caller's one sync for all of them then waits for the last few only, where a tree of
  // gigabytes left to that sync would wait for all of it.
  if (!err && st.st_size > 0) WritebackStarter::Start(out);
  if (!err) err = CopyMetadata(out, st, madeWith);
  if (close(out) != 0 && !err) err = errno;
  return err;
}

int CopyHostTree(const std::string& src, const std::string& dst) {
  struct stat st;
  if (lstat(src.c_str(), &st) != 0) return errno;
  if (S_ISLNK(st.st_mode)) {
    std::string target(4096, '\0');
    ssize_t n = readlink(src.c_str(), target.data(), target.size());
    if (n < 0) return errno;
    target.resize((size_t)n);
    return symlink(target.c_str(), dst.c_str()) == 0 ? 0 : errno;
  }
  if (!S_ISDIR(st.st_mode)) {
    // Into a folder the copy made: written in place, and synced by the caller once for the
    // whole tree (a sync per file costs a tree of thousands of files minutes).
    bool sourceFault = false, sourceOpened = false;
    return CopyHostFileInPlace(src, dst, &sourceFault, &sourceOpened);
  }
  const bool made = mkdir(dst.c_str(), 0700) == 0;
  if (!made && errno != EEXIST) return errno;
  DIR* d = opendir(src.c_str());
  if (!d) return errno;
  int err = 0;
  while (dirent* e = readdir(d)) {
    std::string nm = e->d_name;
    if (nm == "." || nm == "..") continue;
    if ((err = CopyHostTree(src + "/" + nm, dst + "/" + nm)) != 0) break;
  }
  closedir(d);
  if (err || !made) return err;
  // The copy of a folder is the folder: its group and every mode bit (neither the umask nor
  // the folder it is made in decides them), the group first, which may clear the set-group bit.
  struct stat now;
  if (lstat(dst.c_str(), &now) != 0) return errno;
  if (now.st_gid != st.st_gid && lchown(dst.c_str(), (uid_t)-1, st.st_gid) != 0) return errno;
  return chmod(dst.c_str(), st.st_mode & 07777) == 0 ? 0 : errno;
}

std::string HostPathKeepingLastName(const std::string& suitePath) {
  std::string host = plat::HostPath(suitePath);
  if (host.empty()) return host;
  size_t k = LastSuiteSep(suitePath);
  std::string last = k == std::string::npos ? suitePath : suitePath.substr(k + 1);
  if (k == std::string::npos && suitePath.size() >= 2 && suitePath[1] == ':') last = suitePath.substr(2);
  if (last.empty() || last == "." || last == "..") return host;
  std::string parent = HostParent(host);
  if (parent.empty()) return host;
  return (parent == "/" ? std::string() : parent) + "/" + plat::SjisToUtf8(last);
}

OpenMode ParseOpenMode(const char* mode) {
  OpenMode m;
  if (!mode || !*mode) return m;
  bool plus = false, excl = false;
  char kind = mode[0];
  for (const char* p = mode + 1; *p && *p != ','; ++p) {
    switch (*p) {
      case '+': plus = true; break;
      case 'b': m.text = false; break;
      case 't': m.text = true; break;
      case 'x': excl = true; break;
      default: break;  // c, n, N, S, R, T, D, e: accepted and ignored
    }
  }
  switch (kind) {
    case 'r':
      m.flags = plus ? O_RDWR : O_RDONLY;
      m.posix = plus ? "r+" : "r";
      break;
    case 'w':
      m.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      m.posix = plus ? "w+" : "w";
      break;
    case 'a':
      m.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      m.posix = plus ? "a+" : "a";
      m.append = true;
      break;
    default:
      return m;
  }
  if (excl) m.flags |= O_EXCL;
  m.valid = true;
  return m;
}

int OpenHostFd(const std::string& host, int flags, int64_t* size) {
  if (host.empty()) {
    errno = ENOENT;
    return -1;
  }
  if (FileFaultHit(FileStep::Open)) return -1;
  return OpenHostFdNow(host, flags, size);
}

int OpenSuiteFd(const char* suitePath, int flags, std::string* host, int64_t* size) {
  std::string own;
  if (!host) host = &own;
  // A file that is made must not get a second spelling beside one that is there. While a
  // test counts opens to fail one, every open goes the one way.
  if ((flags & O_CREAT) || FileStepsCounted()) {
    *host = plat::HostPath(suitePath);
    return OpenHostFd(*host, flags, size);
  }
  int fd = -1;
  bool used = false;
  *host = HostPathTryingSpelled(
      suitePath, [&](const std::string& h) { return (fd = OpenHostFdNow(h, flags, size)) >= 0; }, &used);
  if (used) return fd;
  if (host->empty()) {
    errno = ENOENT;
    return -1;
  }
  return OpenHostFdNow(*host, flags, size);
}

int OpenHostFdNow(const std::string& host, int flags, int64_t* size) {
  if (size) *size = -1;
  int fd = open(host.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (UnreadableHit(fd, flags)) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  // As Windows: a folder is not a file. The system refuses a folder opened for writing
  // itself; one opened for reading only is looked at.
  struct stat st;
  if ((flags & O_ACCMODE) == O_RDONLY && fstat(fd, &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      close(fd);
      errno = EACCES;
      return -1;
    }
    if (size && S_ISREG(st.st_mode)) *size = (int64_t)st.st_size;
  }
  return fd;
}

uint64_t FileTimeFromUnix(int64_t sec, int64_t nsec) {
  const int64_t kEpochDiff = 11644473600LL;  // seconds from 1601-01-01 to 1970-01-01
  int64_t t = (sec + kEpochDiff) * 10000000LL + nsec / 100;
  return t < 0 ? 0 : (uint64_t)t;
}

}  // namespace plat::detail
