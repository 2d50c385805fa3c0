// Files and folders by suite path: stdio with text mode, the runtime's file calls, the
// Windows file functions, the plat:: helpers and AtomicFile.
#include "plat/files.h"
#include "plat/filepatch.h"
#include "plat/folderfile.h"
#include "plat/heldfolder.h"
#include "plat/scratchcopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

#include "fsutil.h"
#include "plat/cp932.h"
#include "plat/paths.h"

using namespace plat::detail;

namespace {

bool IsReadOnlyMode(mode_t m) { return (m & S_IWUSR) == 0; }

// A drive root or the host root: RemoveTree refuses them.
bool IsDriveRootHost(const std::string& host) {
  if (host == "/" || host.empty()) return true;
  for (char c : plat::MappedDrives()) {
    std::string f = plat::DriveFolder(c);
    if (f == host || SameHostFile(f, host)) return true;
  }
  return false;
}

bool Fail(DWORD code) {
  SetLastError(code);
  return false;
}

}  // namespace

namespace plat {

FILE* fopen(const char* suitePath, const char* mode) {
  OpenMode m = ParseOpenMode(mode);
  if (!m.valid || !suitePath) {
    errno = EINVAL;
    return nullptr;
  }
  int64_t size = -1;
  int fd = OpenSuiteFd(suitePath, m.flags, nullptr, &size);
  if (fd < 0) return nullptr;
  return OpenFileStream(fd, m, size);
}

FILE* fopenInFolder(const std::string& hostFolder, const std::string& sjisName, const char* mode) {
  OpenMode m = ParseOpenMode(mode);
  if (!m.valid || hostFolder.empty() || sjisName.empty()) {
    errno = EINVAL;
    return nullptr;
  }
  int64_t size = -1;
  int fd = OpenHostFd(hostFolder + "/" + SjisToUtf8(sjisName), m.flags, &size);
  if (fd < 0) return nullptr;
  return OpenFileStream(fd, m, size);
}

CopyInto CopyIntoFolder(const std::string& fromHost, const std::string& hostFolder, const std::string& sjisName) {
  if (fromHost.empty()) return CopyInto::SourceMissing;
  if (hostFolder.empty() || sjisName.empty()) return CopyInto::TargetFault;
  bool sourceFault = false, opened = false;
  const int err = CopyHostFileInPlace(fromHost, hostFolder + "/" + SjisToUtf8(sjisName), &sourceFault, &opened);
  errno = err;
  if (err == 0) return CopyInto::Done;
  if (!sourceFault) return CopyInto::TargetFault;
  if (opened) return CopyInto::SourceFault;
  return err == ENOENT || err == ENOTDIR ? CopyInto::SourceMissing : CopyInto::SourceUnopened;
}

CopyInto CopyIntoFolder(HeldFolder& held, const std::string& from, const std::string& hostFolder,
                        const std::string& sjisName, std::string* link) {
  if (hostFolder.empty() || sjisName.empty()) return CopyInto::TargetFault;
  struct stat st;
  const int in = held.OpenDescriptor(from, link, &st);
  if (in < 0) return errno == ENOENT || errno == ENOTDIR ? CopyInto::SourceMissing : CopyInto::SourceUnopened;
  return CopyOpenedIntoFolder(in, st, hostFolder, sjisName);
}

CopyInto CopyOpenedIntoFolder(int in, const struct stat& st, const std::string& hostFolder,
                              const std::string& sjisName) {
  if (hostFolder.empty() || sjisName.empty()) {
    close(in);
    return CopyInto::TargetFault;
  }
  bool sourceFault = false;
  const int err = CopyFdInPlace(in, st, hostFolder + "/" + SjisToUtf8(sjisName), &sourceFault);
  errno = err;
  if (err == 0) return CopyInto::Done;
  return sourceFault ? CopyInto::SourceFault : CopyInto::TargetFault;
}

}  // namespace plat

// ---- C runtime ------------------------------------------------------------------------

int _access(const char* path, int mode) {
  std::string host = plat::HostPath(path ? path : "");
  if (host.empty()) {
    errno = ENOENT;
    return -1;
  }
  int am = F_OK;
  if (mode & 2) am |= W_OK;
  if (mode & 4) am |= R_OK;
  if (access(host.c_str(), am) != 0) return -1;
  struct stat st;
  if ((mode & 2) && stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && IsReadOnlyMode(st.st_mode)) {
    errno = EACCES;  // the read-only attribute, also for a user the system lets write
    return -1;
  }
  return 0;
}

int _unlink(const char* path) {
  std::string host = plat::HostPath(path ? path : "");
  struct stat st;
  if (host.empty() || lstat(host.c_str(), &st) != 0) {
    errno = ENOENT;
    return -1;
  }
  if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && IsReadOnlyMode(st.st_mode))) {
    errno = EACCES;  // folders and read-only files are not deleted, as on Windows
    return -1;
  }
  if (FileFaultHit(FileStep::Remove)) return -1;
  return unlink(host.c_str());
}

int _rmdir(const char* path) {
  std::string host = plat::HostPath(path ? path : "");
  if (host.empty()) {
    errno = ENOENT;
    return -1;
  }
  if (IsDriveRootHost(host)) {
    errno = EACCES;
    return -1;
  }
  if (rmdir(host.c_str()) != 0) {
    if (errno == EEXIST) errno = ENOTEMPTY;
    return -1;
  }
  return 0;
}

int _mkdir(const char* path) {
  std::string host = plat::HostPath(path ? path : "");
  if (host.empty()) {
    errno = ENOENT;
    return -1;
  }
  return mkdir(host.c_str(), 0777);
}

int _rename(const char* from, const char* to) {
  if (!from || !to) {
    errno = EINVAL;
    return -1;
  }
  if (MoveFileEx(from, to, MOVEFILE_COPY_ALLOWED)) return 0;
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
    case ERROR_INVALID_PARAMETER: errno = EINVAL; break;
    default: errno = EACCES; break;  // an existing target among them, as the runtime says
  }
  return -1;
}

// ---- Windows file functions -------------------------------------------------------------

DWORD GetFileAttributes(const char* path) {
  std::string host = plat::HostPath(path ? path : "");
  struct stat st;
  if (!HostStat(host, st)) {
    SetLastErrorFromErrno(errno ? errno : ENOENT, host);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD a = 0;
  if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
  else a |= FILE_ATTRIBUTE_ARCHIVE;
  if (IsReadOnlyMode(st.st_mode)) a |= FILE_ATTRIBUTE_READONLY;
  std::string base = HostBaseName(host);
  if (!base.empty() && base[0] == '.' && !IsDriveRootHost(host)) a |= FILE_ATTRIBUTE_HIDDEN;
  return a;
}

BOOL SetFileAttributes(const char* path, DWORD attrs) {
  std::string host = plat::HostPath(path ? path : "");
  struct stat st;
  if (!HostStat(host, st)) return Fail(Win32FromErrnoForPath(ENOENT, host));
  mode_t m = st.st_mode & 07777;
  if (attrs & FILE_ATTRIBUTE_READONLY) m &= ~(mode_t)0222;
  else if (IsReadOnlyMode(st.st_mode)) m |= (S_IWUSR | (0222 & ~CurrentUmask()));
  if (m != (st.st_mode & 07777) && chmod(host.c_str(), m) != 0) {
    SetLastErrorFromErrno(errno, host);
    return FALSE;
  }
  return TRUE;
}

namespace {
BOOL CopyOneFile(const char* from, const char* to, BOOL failIfExists, bool sync, bool* sourceFault = nullptr) {
  bool readFault = false;
  if (!sourceFault) sourceFault = &readFault;
  *sourceFault = true;
  std::string src = plat::HostPath(from ? from : ""), dst = plat::HostPath(to ? to : "");
  struct stat st;
  if (!HostStat(src, st)) return Fail(Win32FromErrnoForPath(ENOENT, src));
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  *sourceFault = false;
  if (dst.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  struct stat dt;
  if (HostStat(dst, dt)) {
    if (failIfExists) return Fail(ERROR_FILE_EXISTS);
    if (S_ISDIR(dt.st_mode) || IsReadOnlyMode(dt.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (dt.st_dev == st.st_dev && dt.st_ino == st.st_ino) return Fail(ERROR_SHARING_VIOLATION);
  }
  if (!HostIsDir(HostParent(dst))) return Fail(ERROR_PATH_NOT_FOUND);
  int e = CopyHostFile(src, dst, sync, sourceFault);
  if (e) {
    SetLastErrorFromErrno(e, dst);
    return FALSE;
  }
  return TRUE;
}
}  // namespace

BOOL CopyFile(const char* from, const char* to, BOOL failIfExists) {
  return CopyOneFile(from, to, failIfExists, true);
}

bool plat::CopyScratchFile(const std::string& from, const std::string& to) {
  return CopyOneFile(from.c_str(), to.c_str(), FALSE, false);
}

plat::CopyFault plat::CopyScratchFileTellingFault(const std::string& from, const std::string& to) {
  bool sourceFault = false;
  if (CopyOneFile(from.c_str(), to.c_str(), FALSE, false, &sourceFault)) return CopyFault::None;
  return sourceFault ? CopyFault::Source : CopyFault::Target;
}

int plat::ReadFileAt(const std::string& path, uint64_t offset, void* data, size_t n, size_t* got) {
  *got = 0;
  const int fd = OpenSuiteFd(path.c_str(), O_RDWR);
  if (fd < 0) return 0;
  char* p = static_cast<char*>(data);
  bool ok = true;
  while (*got < n) {
    if (FileFaultHit(FileStep::Read)) {
      ok = false;
      break;
    }
    const ssize_t r = pread(fd, p + *got, n - *got, (off_t)(offset + *got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ok = false;
      break;
    }
    if (r == 0) break;
    *got += (size_t)r;
  }
  const int err = errno;
  close(fd);
  errno = err;
  return ok ? 1 : -1;
}

int plat::WriteFileAt(const std::string& path, uint64_t offset, const void* data, size_t n) {
  const std::string host = HostPath(path);
  if (host.empty()) {
    errno = ENOENT;
    return 0;
  }
  if (FileFaultHit(FileStep::Open)) return 0;
  const int fd = open(host.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    errno = EACCES;
    return 0;
  }
  const char* p = static_cast<const char*>(data);
  size_t done = 0;
  bool ok = true;
  while (done < n) {
    if (FileFaultHit(FileStep::Write)) {
      ok = false;
      break;
    }
    const ssize_t w = pwrite(fd, p + done, n - done, (off_t)(offset + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ok = false;
      break;
    }
    done += (size_t)w;
  }
  // A record that was to extend the file and failed leaves no part of it behind.
  if (!ok && offset >= (uint64_t)st.st_size) {
    const int err = errno;
    [[maybe_unused]] const int cut = ftruncate(fd, st.st_size);
    errno = err;
  }
  if (close(fd) != 0) ok = false;
  return ok ? 1 : -1;
}

BOOL MoveFileEx(const char* from, const char* to, DWORD flags) {
  if (!from || !to || !*from || !*to) return Fail(ERROR_INVALID_PARAMETER);
  std::string src = plat::HostPath(from);
  struct stat st;
  if (src.empty() || lstat(src.c_str(), &st) != 0) return Fail(Win32FromErrnoForPath(ENOENT, src));
  std::string dst = plat::HostPath(to);
  if (dst.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  struct stat dt;
  bool dstExists = lstat(dst.c_str(), &dt) == 0;
  if (dstExists && dt.st_dev == st.st_dev && dt.st_ino == st.st_ino) {
    // The same entry: a change of case only ("a.txt" -> "A.TXT"), or nothing at all.
    std::string spelled = HostPathKeepingLastName(to);
    if (spelled == src) return TRUE;
    if (FileFaultHit(FileStep::Rename) || rename(src.c_str(), spelled.c_str()) != 0) {
      SetLastErrorFromErrno(errno, spelled);
      return FALSE;
    }
    return TRUE;
  }
  if (dstExists) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
    if (S_ISDIR(dt.st_mode) || S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (IsReadOnlyMode(dt.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  }
  if (!HostIsDir(HostParent(dst))) return Fail(ERROR_PATH_NOT_FOUND);
  if (S_ISDIR(st.st_mode)) {
    // A folder may not move into itself.
    std::string d = dst + "/";
    if (d.compare(0, src.size() + 1, src + "/") == 0) return Fail(ERROR_ACCESS_DENIED);
  }
  if (FileFaultHit(FileStep::Rename)) {
    SetLastErrorFromErrno(errno, dst);
    return FALSE;
  }
  if (rename(src.c_str(), dst.c_str()) == 0) {
    if (flags & MOVEFILE_WRITE_THROUGH) sync();
    return TRUE;
  }
  if (errno != EXDEV) {
    SetLastErrorFromErrno(errno, dst);
    return FALSE;
  }
  if (!(flags & MOVEFILE_COPY_ALLOWED)) return Fail(ERROR_NOT_SAME_DEVICE);
  // Another file system: copy, then remove the original once the copy is complete.
  int e = S_ISDIR(st.st_mode) ? CopyHostTree(src, dst) : CopyHostFile(src, dst);
  if (!e && S_ISDIR(st.st_mode) && (flags & MOVEFILE_WRITE_THROUGH)) sync();
  if (e) {
    if (S_ISDIR(st.st_mode)) {
      std::error_code ec;
      std::filesystem::remove_all(dst, ec);
    }
    SetLastErrorFromErrno(e, dst);
    return FALSE;
  }
  std::error_code ec;
  std::filesystem::remove_all(src, ec);
  return TRUE;
}

BOOL MoveFile(const char* from, const char* to) { return MoveFileEx(from, to, MOVEFILE_COPY_ALLOWED); }

BOOL DeleteFile(const char* path) {
  if (_unlink(path) == 0) return TRUE;
  std::string host = plat::HostPath(path ? path : "");
  SetLastErrorFromErrno(errno, host);
  return FALSE;
}

BOOL CreateDirectory(const char* path, void*) {
  std::string host = plat::HostPath(path ? path : "");
  if (host.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  if (mkdir(host.c_str(), 0777) == 0) return TRUE;
  if (errno == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
  SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : Win32FromErrno(errno));
  return FALSE;
}

BOOL RemoveDirectory(const char* path) {
  if (_rmdir(path) == 0) return TRUE;
  int e = errno;
  std::string host = plat::HostPath(path ? path : "");
  if (e == ENOTDIR) return Fail(ERROR_DIRECTORY);
  SetLastErrorFromErrno(e, host);
  return FALSE;
}

BOOL GetDiskFreeSpaceEx(const char* dir, uint64_t* freeToCaller, uint64_t* total, uint64_t* totalFree) {
  std::string host = plat::HostPath(dir && *dir ? dir : "\\");
  struct statvfs sv;
  if (host.empty() || !HostIsDir(host) || statvfs(host.c_str(), &sv) != 0) return Fail(ERROR_PATH_NOT_FOUND);
  uint64_t unit = sv.f_frsize ? sv.f_frsize : sv.f_bsize;
  if (freeToCaller) *freeToCaller = (uint64_t)sv.f_bavail * unit;
  if (total) *total = (uint64_t)sv.f_blocks * unit;
  if (totalFree) *totalFree = (uint64_t)sv.f_bfree * unit;
  return TRUE;
}

// ---- plat:: helpers ---------------------------------------------------------------------

namespace plat {

bool FileExists(const std::string& path) {
  struct stat st;
  return SuiteStat(path, st);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return SuiteStat(path, st) && S_ISDIR(st.st_mode);
}

int64_t FileSize(const std::string& path) {
  struct stat st;
  if (!SuiteStat(path, st) || S_ISDIR(st.st_mode)) return -1;
  return (int64_t)st.st_size;
}

bool MakeDirs(const std::string& path) {
  if (path.empty()) return false;
  // Walk down from the root of the path's drive, creating what is missing.
  std::string full = FullSuitePath(path.c_str());
  if (IsDirectory(full)) return true;  // the usual case: made before
  std::vector<std::string> comps = SplitSuitePath(full);
  if (comps.empty()) return false;
  std::string cur = comps[0] + "\\";
  for (size_t i = 1; i < comps.size(); ++i) {
    cur = JoinSuitePath(cur, comps[i]);
    std::string host = HostPath(cur);
    if (host.empty()) return false;
    if (HostIsDir(host)) continue;
    if (mkdir(host.c_str(), 0777) != 0 && !(errno == EEXIST && HostIsDir(host))) return false;
  }
  return IsDirectory(full);
}

bool MakePrivateDirs(const std::string& path, std::string* why) {
  if (why) why->clear();
  std::string host = path.empty() ? std::string() : HostPath(FullSuitePath(path.c_str()));
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  if (host.empty()) {
    if (why) *why = "it has no place";
    return false;
  }
  return MakePrivateHostFolder(host, true, why);
}

bool RemoveTree(const std::string& path) {
  std::string host = HostPath(path);
  if (host.empty() || IsDriveRootHost(host)) return false;  // never a whole drive
  std::error_code ec;
  std::filesystem::remove_all(host, ec);
  struct stat st;
  return lstat(host.c_str(), &st) != 0;
}

bool ReadFileStart(const std::string& path, size_t limit, std::string& out, int64_t* fileSize) {
  out.clear();
  if (fileSize) *fileSize = -1;
  int64_t size = -1;
  int fd = OpenSuiteFd(path.c_str(), O_RDONLY, nullptr, &size);
  if (fd < 0) return false;
  if (fileSize) *fileSize = size;
  // Read straight into the text, asking one byte more than the size the open saw: a
  // regular file that gives fewer than asked is at its end, so a file of known size takes
  // one read. One that grew meanwhile is read on to its end, or to the limit.
  size_t have = 0;
  size_t first = size >= 0 ? (size_t)size + 1 : 65536;
  out.resize(std::min(first, limit));
  while (have < limit) {
    if (have == out.size()) out.resize(std::min(limit, out.size() * 2));
    const size_t ask = out.size() - have;
    ssize_t r = FileFaultHit(FileStep::Read) ? -1 : read(fd, out.data() + have, ask);
    if (r < 0) {
      if (errno == EINTR) continue;
      close(fd);
      out.resize(have);
      return false;
    }
    if (r == 0) break;
    have += (size_t)r;
    if (size >= 0 && (size_t)r < ask) break;
  }
  out.resize(have);
  close(fd);
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  return ReadFileStart(path, SIZE_MAX, out, nullptr);
}

bool ReadTextFile(const std::string& path, std::string& out) {
  if (!ReadWholeFile(path, out)) {
    out.clear();
    return false;
  }
  ToStreamText(out);
  return true;
}

void ToStreamText(std::string& out) {
  // Ctrl-Z ends the text.
  const size_t eof = out.find('\x1A');
  if (eof != std::string::npos) out.resize(eof);
  // CR LF becomes "\n" in place; a CR not followed by LF stays.
  char* d = out.data();
  const char* s = d;
  const char* end = d + out.size();
  char* w = d;
  while (s < end) {
    const char* cr = (const char*)memchr(s, '\r', (size_t)(end - s));
    const char* stop = cr ? cr : end;
    if (w != s) memmove(w, s, (size_t)(stop - s));
    w += stop - s;
    if (!cr) break;
    if (cr + 1 < end && cr[1] == '\n') {
      *w++ = '\n';
      s = cr + 2;
    } else {
      *w++ = '\r';
      s = cr + 1;
    }
  }
  out.resize((size_t)(w - d));
}

bool WriteWholeFile(const std::string& path, const std::string& data) {
  AtomicFile f(path);
  if (!f.ok()) return false;
  f.Write(data.data(), data.size());
  return f.Commit();
}

// ---- AtomicFile -------------------------------------------------------------------------

namespace {

std::string RealHostPath(const std::string& host) {
  char real[PATH_MAX];
  return !host.empty() && realpath(host.c_str(), real) ? std::string(real) : std::string();
}

bool IsInside(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  if (folder == "/") return true;
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

}  // namespace

namespace {

// Where a folder lies: the file system it is on (as the mount table names it) and its
// path within that file system, the same by whichever mount or bind mount it is reached.
struct FsPlace {
  std::string dev, path;
};

struct MountEntry {
  std::string dev, root, point;
};

// The mount table's fields escape blanks and backslashes as octal numbers.
std::string MountField(const std::string& f) {
  std::string out;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] == '\\' && i + 3 < f.size() && f[i + 1] >= '0' && f[i + 1] <= '3' && f[i + 2] >= '0' && f[i + 2] <= '7' && f[i + 3] >= '0' && f[i + 3] <= '7') {
      out += (char)((f[i + 1] - '0') * 64 + (f[i + 2] - '0') * 8 + (f[i + 3] - '0'));
      i += 3;
    } else {
      out += f[i];
    }
  }
  return out;
}

std::vector<MountEntry> ReadMounts() {
  std::vector<MountEntry> mounts;
  const int fd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return mounts;
  std::string text;
  char buf[8192];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, (size_t)n);
  }
  close(fd);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> fields;
    size_t f = at;
    while (f < end && fields.size() < 5) {
      size_t sp = text.find(' ', f);
      if (sp == std::string::npos || sp > end) sp = end;
      fields.push_back(text.substr(f, sp - f));
      f = sp + 1;
    }
    if (fields.size() == 5) mounts.push_back({fields[2], MountField(fields[3]), MountField(fields[4])});
    at = end + 1;
  }
  return mounts;
}

// The place of a resolved folder: the mount it lies under (the last mounted of those at the
// longest mount point). false when the table does not say.
bool PlaceOf(const std::vector<MountEntry>& mounts, const std::string& real, FsPlace& place) {
  const MountEntry* best = nullptr;
  for (const MountEntry& m : mounts)
    if (IsInside(real, m.point) && (!best || m.point.size() >= best->point.size())) best = &m;
  if (!best) return false;
  const std::string rest = best->point == "/" ? (real == "/" ? "" : real) : real.substr(best->point.size());
  place.dev = best->dev;
  place.path = best->root == "/" ? (rest.empty() ? "/" : rest) : best->root + rest;
  return true;
}

// The removable drives' media as places, and which of them holds a resolved folder.
class Media {
 public:
  Media() {
    for (char c : MappedDrives())
      if (IsRemovableDrive(c)) AddDrive(c);
  }
  bool empty() const { return folders_.empty(); }
  // The index of the medium that holds the resolved folder, -1 for none.
  int Holding(const std::string& real) const {
    if (real.empty()) return -1;
    FsPlace place;
    const bool placed = !mounts_.empty() && PlaceOf(mounts_, real, place);
    for (size_t i = 0; i < folders_.size(); ++i) {
      if (IsInside(real, folders_[i])) return (int)i;
      if (placed && !places_[i].dev.empty() && place.dev == places_[i].dev && IsInside(place.path, places_[i].path))
        return (int)i;
    }
    return -1;
  }
  int IndexOf(char letter) const {
    for (size_t i = 0; i < letters_.size(); ++i)
      if (letters_[i] == letter) return (int)i;
    return -1;
  }

 private:
  void AddDrive(char c) {
    const std::string real = RealHostPath(DriveFolder(c));
    if (real.empty()) return;
    if (mounts_.empty()) mounts_ = ReadMounts();
    FsPlace place;
    if (mounts_.empty() || !PlaceOf(mounts_, real, place)) place = {};
    letters_.push_back((char)toupper((unsigned char)c));
    folders_.push_back(real);
    places_.push_back(place);
  }
  std::vector<MountEntry> mounts_;
  std::vector<char> letters_;
  std::vector<std::string> folders_;
  std::vector<FsPlace> places_;
};

// Follows the folders of a host path as the system does: true when a folder link that lies
// on a medium leads off that medium. *real gets the folder the path resolves to.
bool ALinkOnAMediumLeadsOff(const Media& media, const std::string& folder, std::string* real) {
  std::string cur = "/";
  size_t at = 0;
  while (at <= folder.size()) {
    size_t end = folder.find('/', at);
    if (end == std::string::npos) end = folder.size();
    const std::string part = folder.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = HostParent(cur).empty() ? "/" : HostParent(cur);
      continue;
    }
    const std::string next = (cur == "/" ? "" : cur) + "/" + part;
    struct stat st;
    if (lstat(next.c_str(), &st) != 0) break;
    if (!S_ISLNK(st.st_mode)) {
      cur = next;
      continue;
    }
    const std::string to = RealHostPath(next);
    if (to.empty()) break;
    const int on = media.Holding(cur);
    if (on >= 0 && media.Holding(to) != on) return true;
    cur = to;
  }
  if (real) *real = RealHostPath(folder);
  return false;
}

}  // namespace

namespace detail {

bool OnRemovableMedium(const std::string& suitePath, const std::string& host, bool* leaves) {
  if (leaves) *leaves = false;
  const std::string full = FullSuitePath(suitePath.c_str());
  const bool byLetter = full.size() >= 2 && full[1] == ':' && IsRemovableDrive(full[0]);
  const Media media;
  if (media.empty()) return byLetter;
  std::string parent;
  const bool off = ALinkOnAMediumLeadsOff(media, HostParent(host), &parent);
  const int holding = media.Holding(parent);
  if (byLetter) {
    // Through the medium's own letter: a write that ends off it leaves it.
    if (leaves) *leaves = off || (!parent.empty() && holding != media.IndexOf((char)toupper((unsigned char)full[0])));
    return true;
  }
  if (off) {
    if (leaves) *leaves = true;
    return true;
  }
  return holding >= 0;
}

}  // namespace detail

namespace {

// Whether only the user (or the system) may add, remove or rename entries in the open
// folder, by its mode bits and its ACL. dirFd must not be an O_PATH descriptor.
bool OnlyTheUserWrites(int dirFd) {
  struct stat st;
  if (fstat(dirFd, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (st.st_uid != geteuid() && st.st_uid != 0) return false;
  if (st.st_mode & S_IWOTH) return false;
  if ((st.st_mode & S_IWGRP) && !UsersOwnGroup(st.st_gid)) return false;
  return !HasExtendedAcl(dirFd);
}

}  // namespace

namespace detail {

bool LinkIsUsersOwn(int dirFd, const struct stat& link) {
  if (link.st_uid != geteuid() && link.st_uid != 0) return false;
  const int folder = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool alone = OnlyTheUserWrites(folder);
  close(folder);
  return alone;
}

// The file a link at host leads to when every link met on the way (the one at host, those it
// leads through, folder links among them) is the user's own (or the system's) and lies in a
// folder only the user writes; "" otherwise, or when it leads nowhere. The path is walked
// name by name from open folders, each link read once through the descriptor that was
// judged, so that a link swapped meanwhile is never the one followed.
std::vector<std::string> HostNames(const std::string& path) {
  std::vector<std::string> names;
  for (size_t at = 0; at <= path.size();) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    if (end > at) names.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return names;
}

std::string WhereOwnLinksLead(const std::string& host) {
  if (host.empty() || host[0] != '/') return "";
  std::vector<std::string> todo;  // the names still to walk, the next one last
  auto push = [&todo](const std::string& path) {
    const std::vector<std::string> names = HostNames(path);
    todo.insert(todo.end(), names.rbegin(), names.rend());
  };
  push(host);
  int dir = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  std::string cur = "/";
  int links = 0;
  std::string result;
  auto into = [&](int fd, const std::string& path) {
    close(dir);
    dir = fd;
    cur = path;
  };
  while (dir >= 0) {
    if (todo.empty()) {
      result = cur;
      break;
    }
    const std::string name = todo.back();
    todo.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      const int up = openat(dir, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (up < 0) break;
      into(up, HostParent(cur).empty() ? "/" : HostParent(cur));
      continue;
    }
    const int fd = openat(dir, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) break;
    struct stat st;
    if (fstat(fd, &st) != 0) {
      close(fd);
      break;
    }
    const std::string path = (cur == "/" ? "" : cur) + "/" + name;
    if (S_ISDIR(st.st_mode)) {
      into(fd, path);
      continue;
    }
    if (!S_ISLNK(st.st_mode)) {
      close(fd);
      if (todo.empty()) result = path;
      break;
    }
    const bool trusted = LinkIsUsersOwn(dir, st);
    char to[PATH_MAX];
    const ssize_t n = trusted && ++links <= 40 ? readlinkat(fd, "", to, sizeof to) : -1;
    close(fd);
    if (n <= 0 || n >= (ssize_t)sizeof to) break;
    const std::string target(to, (size_t)n);
    if (target[0] == '/') {
      const int root = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (root < 0) break;
      into(root, "/");
    }
    push(target);
  }
  if (dir >= 0) close(dir);
  return result;
}

}  // namespace detail

namespace {

// A temporary is named ".<final name>.tmp-XXXXXX", the X's letters and digits.
constexpr char kTempSuffix[] = ".tmp-";
constexpr size_t kTempTail = sizeof kTempSuffix - 1 + 6;

// The mode a new file takes: the old file's when it is the user's own, else what a new file
// of the user's gets (another user's file, reached by a link, hands on no mode: theirs may
// let anyone read it). A link still at the target is one replaced as a link (on a medium):
// it hands on no mode either.
mode_t TargetMode(const std::string& target) {
  struct stat st;
  return lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()
             ? st.st_mode & 07777
             : (mode_t)(0666 & ~CurrentUmask());
}

}  // namespace

std::string AtomicTempTarget(const std::string& name) {
  if (name.size() < 2 + kTempTail || name[0] != '.') return "";
  const size_t at = name.size() - kTempTail;
  if (name.compare(at, sizeof kTempSuffix - 1, kTempSuffix) != 0) return "";
  for (size_t i = at + sizeof kTempSuffix - 1; i < name.size(); ++i)
    if (!isalnum((unsigned char)name[i])) return "";
  return name.substr(1, at - 1);
}

void WritingsRemover::Start(const std::string& target, bool withTarget) {
  Wait();
  const std::string host = HostPath(target);
  const size_t slash = host.rfind('/');
  if (host.empty() || slash == std::string::npos) return;
  const std::string folder = slash == 0 ? "/" : host.substr(0, slash), name = host.substr(slash + 1);
  auto remove = [this, folder, name, withTarget] {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
      struct stat st;
      if ((AtomicTempTarget(e->d_name) != name && !(withTarget && name == e->d_name)) || fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISREG(st.st_mode))
        continue;
      if (unlinkat(dirfd(dir), e->d_name, 0) == 0) ++removed_;
    }
    closedir(dir);
  };
  try {
    thread_ = std::thread(remove);
  } catch (...) {
    remove();  // no thread to be had: here
  }
}

int WritingsRemover::Wait() {
  if (thread_.joinable()) thread_.join();
  return removed_;
}

AtomicFile::AtomicFile(const std::string& suitePath, bool text) {
  text_ = text;
  Open(suitePath, nullptr);
}

AtomicFile::AtomicFile(const std::string& suitePath, AtomicFileFolders& folders) { Open(suitePath, &folders); }

void AtomicFile::Open(const std::string& suitePath, AtomicFileFolders* folders) {
  target_ = HostPath(suitePath);
  if (target_.empty()) return;
  // What was found of the folder for an earlier file of the same command, while its path
  // still leads to that very folder.
  const AtomicFileFolders::Folder* known = nullptr;
  std::string key;
  if (folders) {
    const std::string full = FullSuitePath(suitePath.c_str());
    key = (full.size() >= 2 && full[1] == ':' ? full.substr(0, 1) : std::string()) + HostParent(target_);
    const auto found = folders->folders_.find(key);
    struct stat now;
    if (found != folders->folders_.end() && stat(found->second.dir.c_str(), &now) == 0 && S_ISDIR(now.st_mode) &&
        (uint64_t)now.st_dev == found->second.device && (uint64_t)now.st_ino == found->second.inode)
      known = &found->second;
  }
  // A symbolic link at the name: in the user's own folders the file it points at is
  // replaced, as the user meant by making it. On a medium the link came with the medium and
  // may point at any file the user can write: there the link itself is replaced, and a
  // folder link that leads off the medium is not written through at all.
  // Elsewhere the same holds for a link another user could have made: one not the user's
  // own, or in a folder others may write (a shared backup folder).
  bool leaves = false;
  const bool onMedium = known ? known->onMedium : OnRemovableMedium(suitePath, target_, &leaves);
  if (leaves) return;
  struct stat lst;
  const bool present = lstat(target_.c_str(), &lst) == 0;
  bool followLink = false;
  if (!onMedium && present && S_ISLNK(lst.st_mode)) {
    const std::string real = WhereOwnLinksLead(target_);
    followLink = !real.empty();
    if (followLink) target_ = real;
  }
  std::string dir = HostParent(target_);
  // Nothing at the name (a new file, as every member of an extraction into an empty folder)
  // is no folder: it is not looked up again.
  const bool targetIsDir =
      present && (!S_ISLNK(lst.st_mode) || !followLink) ? S_ISDIR(lst.st_mode) : present && HostIsDir(target_);
  if (dir.empty() || targetIsDir) return;
  if (followLink) known = nullptr;  // the folder the link leads to is another
  if (!known && !HostIsDir(dir)) return;
  if (!onMedium && !followLink) {
    // A folder link on the way is followed as one at the name is: only where it and every
    // link it leads through are the user's own in folders only the user writes. The folder
    // it was read to is the one written, so a link swapped after the walk is not followed.
    const std::string real = known ? known->dir : WhereOwnLinksLead(dir);
    if (real.empty()) return;
    if (real != dir) {
      dir = real;
      target_ = (dir == "/" ? std::string() : dir) + "/" + HostBaseName(target_);
    }
  }
  if (folders && !known && !followLink) {
    struct stat st;
    if (stat(dir.c_str(), &st) == 0)
      folders->folders_[key] = AtomicFileFolders::Folder{onMedium, dir, (uint64_t)st.st_dev, (uint64_t)st.st_ino};
  }
  temp_ = (dir == "/" ? std::string() : dir) + "/." + HostBaseName(target_) + kTempSuffix + "XXXXXX";
  int fd = FileFaultHit(FileStep::Open) ? -1 : mkostemp(temp_.data(), O_CLOEXEC);
  if (fd < 0) {
    temp_.clear();
    return;
  }
  f_ = OpenFdStream(fd, "w", text_, false);
  if (!f_) {
    unlink(temp_.c_str());
    temp_.clear();
  }
}

AtomicFile::~AtomicFile() {
  if (f_) {
    ::fclose(f_);
    f_ = nullptr;
  }
  if (!temp_.empty()) unlink(temp_.c_str());
}

bool AtomicFile::Write(const void* data, size_t n) {
  if (!f_) return false;
  if (n && fwrite(data, 1, n, f_) != n) failed_ = true;
  pos_ += n;
  if (pos_ > size_) size_ = pos_;
  // A large file starts going to the disk while it is still being written: the sync of
  // Commit then waits for the last few megabytes only. A stream without a descriptor of
  // its own (text, the fault seam) leaves it all to that sync.
  constexpr uint64_t kWritebackStep = 2u << 20;
  if (!failed_ && !text_ && (pos_ - n) / kWritebackStep != pos_ / kWritebackStep) {
    const int fd = fileno(f_);
    if (fd >= 0 && fflush(f_) == 0) sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  return !failed_;
}

bool AtomicFile::WriteAt(uint64_t at, const void* data, size_t n) {
  if (!f_ || failed_ || at > size_) return false;
  if (fseeko(f_, (off_t)at, SEEK_SET) != 0) return failed_ = true, false;
  pos_ = at;
  bool ok = Write(data, n);
  if (ok && fseeko(f_, (off_t)size_, SEEK_SET) != 0) failed_ = true;
  pos_ = size_;
  return !failed_;
}

bool AtomicFile::Skip(uint64_t n) {
  if (!f_ || failed_) return false;
  if (n && fseeko(f_, (off_t)(pos_ + n), SEEK_SET) != 0) return failed_ = true, false;
  pos_ += n;
  if (pos_ > size_) size_ = pos_;
  return true;
}

bool AtomicFile::Truncate(uint64_t size) {
  if (!f_ || failed_ || size > size_) return false;
  // By name: a stream of the fault seam has no descriptor of its own.
  if (fflush(f_) != 0 || truncate(temp_.c_str(), (off_t)size) != 0 || fseeko(f_, (off_t)size, SEEK_SET) != 0)
    return failed_ = true, false;
  pos_ = size_ = size;
  return true;
}

bool AtomicFile::Close() {
  if (!f_) return false;
  bool ok = !failed_ && fflush(f_) == 0 && !ferror(f_);
  // Holes at the end are made part of the file. A text stream leaves no holes, and its
  // size on disk counts the CR of every line feed, which size_ does not.
  if (ok && !text_ && truncate(temp_.c_str(), (off_t)size_) != 0) ok = false;
  if (ok) {
    if (chmod(temp_.c_str(), TargetMode(target_)) != 0) ok = false;
  }
  if (::fclose(f_) != 0) ok = false;
  f_ = nullptr;
  closed_ = ok;
  if (!ok) failed_ = true;
  return ok;
}

void AtomicFile::Leave() {
  if (f_) ::fclose(f_);
  f_ = nullptr;
  temp_.clear();
  closed_ = false;
}

bool AtomicFile::Publish() {
  if (!closed_ || temp_.empty()) return false;
  if (FileFaultHit(FileStep::Rename) || rename(temp_.c_str(), target_.c_str()) != 0) return false;
  temp_.clear();
  closed_ = false;
  return true;
}

namespace {

// Closes the descriptors, spread over a few threads when there are many.
void CloseSideBySide(std::vector<int>& fds) {
  constexpr size_t kPerThread = 8, kMaxThreads = 8;
  const size_t threads = std::max<size_t>(1, std::min(kMaxThreads, fds.size() / kPerThread));
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t)
    pool.emplace_back([&fds, t, threads] {
      for (size_t i = t; i < fds.size(); i += threads) close(fds[i]);
    });
  for (size_t i = 0; i < fds.size(); i += threads) close(fds[i]);
  for (std::thread& t : pool) t.join();
  fds.clear();
}

}  // namespace

size_t PublishAll(const std::vector<AtomicFile*>& files, const std::function<void(size_t done)>& tick) {
  // A descriptor held on each file about to be replaced keeps it alive past its rename, so
  // the renames stay quick; the closes then free the old files side by side. Only so many
  // are held at a time: the process's other work still needs descriptors.
  constexpr size_t kMaxHeld = 256;
  std::vector<int> held;
  size_t done = 0;
  for (AtomicFile* f : files) {
    if (!f->closed_ || f->temp_.empty()) break;
    if (held.size() == kMaxHeld) CloseSideBySide(held);
    const int fd = open(f->target_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) held.push_back(fd);
    if (!f->Publish()) break;
    if (++done % 256 == 0 && tick) tick(done);
  }
  CloseSideBySide(held);
  return done;
}

bool SyncFileSystemOf(const std::string& suitePath) {
  std::string host = HostPath(suitePath);
  if (host.empty()) return false;
  std::string dir = HostIsDir(host) ? host : HostParent(host);
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = !FileFaultHit(FileStep::Sync) && syncfs(fd) == 0;
  close(fd);
  return ok;
}

FILE* AtomicFile::OpenReplaced() const {
  if (target_.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  if (FileFaultHit(FileStep::Open)) return nullptr;
  const int fd = open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) errno = ENOENT;  // a link this writer puts its file in place of
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* f = OpenFdStream(fd, "rb", false, false);
  if (!f) close(fd);
  return f;
}

bool AtomicFile::Puts(const char* s) { return Write(s, s ? strlen(s) : 0); }

bool AtomicFile::Commit() {
  if (!f_) return false;
  bool ok = !failed_ && fflush(f_) == 0 && !ferror(f_);
  int own = -1;
  if (ok) {
    // A text stream (or one of the fault seam) has no descriptor of its own: sync by name.
    int fd = text_ ? -1 : fileno(f_);
    if (fd < 0) fd = own = open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    const mode_t mode = TargetMode(target_);
    if (fd < 0 || fchmod(fd, mode) != 0 || FileFaultHit(FileStep::Sync) || fdatasync(fd) != 0) ok = false;
    struct stat st;
    if (ok && fstat(fd, &st) == 0) {
      device_ = (uint64_t)st.st_dev;
      inode_ = (uint64_t)st.st_ino;
    } else {
      ok = false;
    }
  }
  if (::fclose(f_) != 0) ok = false;
  f_ = nullptr;
  if (own >= 0) close(own);
  if (ok && (FileFaultHit(FileStep::Rename) || rename(temp_.c_str(), target_.c_str()) != 0)) ok = false;
  if (!ok) {
    unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  // The folder is not synced: the rename is atomic either way (old or new content), and
  // a sync per settings write would make the suite's many small writes slow.
  temp_.clear();
  committed_ = true;
  return true;
}

bool AtomicFile::Committed(uint64_t* device, uint64_t* inode) const {
  if (!committed_) return false;
  *device = device_;
  *inode = inode_;
  return true;
}

}  // namespace plat
