// The framework's file classes: CFile (binary by default), CStdioFile (text by default)
// and CFileException with causes taken from the system error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fsutil.h"
#include "plat/files.h"
#include "plat/paths.h"

using namespace plat::detail;

namespace {

// The framework's cause for a system error; missing folders are a bad path.
int CauseFromErrno(int e, const std::string& host) {
  // ENOENT alone cannot tell a missing file from a missing folder, so the path is examined to
  // choose between fileNotFound and badPath.
  switch (e) {
    case ENOENT: return Win32FromErrnoForPath(e, host) == ERROR_PATH_NOT_FOUND ? CFileException::badPath
                                                                                : CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return CFileException::accessDenied;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return CFileException::diskFull;
    case EBUSY:
    case ETXTBSY: return CFileException::sharingViolation;
    case EAGAIN: return CFileException::lockViolation;
    case EIO: return CFileException::hardIO;
    case ESPIPE: return CFileException::badSeek;
    case EBADF: return CFileException::invalidFile;
    case EEXIST: return CFileException::accessDenied;
    default: return CFileException::genericException;
  }
}

// The host path only helps to classify the error; the exception carries the name exactly as the
// caller gave it.
CFileException MakeException(int e, const std::string& host, const char* name) {
  return CFileException(CauseFromErrno(e, host), (long)Win32FromErrnoForPath(e, host), name);
}

// A cause of 0 or more replaces the one from the table, while the Win32 code still comes from e.
// With -1 the table's cause stands.
[[noreturn]] void Throw(int e, const CString& path, int cause = -1) {
  std::string host = plat::HostPath(path.str());
  CFileException ex = MakeException(e, host, path.c_str());
  if (cause >= 0) ex.m_cause = cause;
  throw ex;
}

// fileno gives -1 for a stream without a descriptor. The fallback is the descriptor it was
// duplicated from, which refers to the same open file.
int FdOf(FILE* f, int fallback) {
  int fd = f ? fileno(f) : -1;
  return fd >= 0 ? fd : fallback;
}

}  // namespace

CFile::CFile() = default;

CFile::CFile(const char* path, unsigned flags) {
  CFileException ex;
  if (!Open(path, flags, &ex)) throw ex;
}

// Close can throw, and an exception leaving a destructor ends the program, so Abort is used. A
// caller that must learn of a failed last write has to call Close itself.
CFile::~CFile() {
  if (f_) Abort();
}

// Text needs typeText without typeBinary; with both set the file is binary.
BOOL CFile::Open(const char* path, unsigned flags, CFileException* error) {
  if (f_) Abort();
  text_ = (flags & typeText) != 0 && (flags & typeBinary) == 0;
  return OpenAs(path, flags, text_, error);
}

BOOL CFile::OpenAs(const char* path, unsigned flags, bool text, CFileException* error) {
  if (f_) Abort();
  text_ = text;
  std::string host;
  int access = flags & 3;
  int of = access == modeWrite ? O_WRONLY : access == modeReadWrite ? O_RDWR : O_RDONLY;
  // modeNoTruncate matters only together with modeCreate: modeCreate | modeWrite empties an
  // existing file, and adding modeNoTruncate keeps its contents.
  if (flags & modeCreate) {
    of |= O_CREAT;
    if (!(flags & modeNoTruncate)) of |= O_TRUNC;
  }
  // share flags: accepted and ignored, as one process is the only user of its files.
  int fd = OpenSuiteFd(path ? path : "", of, &host);
  if (fd < 0) {
    int e = errno;
    if (error) *error = MakeException(e, host, path ? path : "");
    SetLastErrorFromErrno(e, host);
    return FALSE;
  }
  const char* mode = access == modeRead ? "r" : access == modeWrite ? "w" : "r+";
  // The stream owns a second descriptor; ours stays for the length (a text stream has
  // no descriptor of its own to ask).
  int sfd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  FILE* f = sfd < 0 ? nullptr : OpenFdStream(sfd, mode, text, false);
  if (!f) {
    // Taken before close, which may change errno.
    int e = errno;
    close(fd);
    SetLastErrorFromErrno(e, host);
    if (error) *error = MakeException(e, host, path ? path : "");
    return FALSE;
  }
  // The members are set only after both descriptors and the stream exist, so after a failed open
  // f_ is still null and the object counts as closed.
  f_ = f;
  fd_ = fd;
  path_ = plat::FullSuitePath(path);
  return TRUE;
}

// Both handles are released before anything is thrown, so the object is closed even on failure and
// a second Close does nothing.
void CFile::Close() {
  if (!f_) return;
  FILE* f = f_;
  f_ = nullptr;
  int e = 0;
  // fclose writes out what is still buffered, so a full disk may first show up here.
  if (fclose(f) != 0) e = errno ? errno : EIO;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (e) Throw(e, path_);
}

// Releases the same handles as Close but reports no failure. Buffered data is not discarded:
// fclose still tries to write it.
void CFile::Abort() {
  if (f_) fclose(f_);
  f_ = nullptr;
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

UINT CFile::Read(void* buf, UINT count) {
  if (!f_) throw CFileException(CFileException::fileNotFound, ERROR_INVALID_HANDLE, path_.c_str());
  if (count == 0) return 0;
  size_t n = fread(buf, 1, count, f_);
  // A short count means either the end of the file or an error; only ferror tells them apart.
  if (n < count && ferror(f_)) {
    int e = errno ? errno : EIO;
    clearerr(f_);
    // EBADF here means the stream is not open for reading, so accessDenied replaces the table's
    // invalidFile.
    Throw(e, path_, e == EBADF ? CFileException::accessDenied : -1);
  }
  if (n < count) clearerr(f_);  // at the end; the next read just gives 0 again
  return (UINT)n;
}

void CFile::Write(const void* buf, UINT count) {
  if (!f_) throw CFileException(CFileException::fileNotFound, ERROR_INVALID_HANDLE, path_.c_str());
  if (count == 0) return;
  // Cleared so that an older error is not taken for this one; if fwrite leaves it at 0, the
  // failure counts as a full disk.
  errno = 0;
  size_t n = fwrite(buf, 1, count, f_);
  if (n == count) return;
  int e = errno ? errno : ENOSPC;
  clearerr(f_);
  Throw(e, path_, e == EBADF ? CFileException::accessDenied : -1);
}

int64_t CFile::Seek(int64_t offset, UINT from) {
  if (!f_) throw CFileException(CFileException::fileNotFound, ERROR_INVALID_HANDLE, path_.c_str());
  int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  // The cause is badSeek whatever errno says. A target before the start gives EINVAL, which the
  // table would turn into genericException.
  if (fseeko(f_, (off_t)offset, whence) != 0) Throw(errno ? errno : EINVAL, path_, CFileException::badSeek);
  return GetPosition();
}

int64_t CFile::GetPosition() const {
  if (!f_) return -1;
  return (int64_t)ftello(f_);
}

int64_t CFile::GetLength() const {
  if (!f_) return 0;
  // fstat sees only what has reached the file: with 100 bytes there and 10 more appended in the
  // buffer, it would say 100 instead of 110.
  fflush(f_);
  struct stat st;
  if (fstat(FdOf(f_, fd_), &st) != 0) return 0;
  return (int64_t)st.st_size;
}

void CFile::SetLength(int64_t len) {
  if (!f_) throw CFileException(CFileException::fileNotFound, ERROR_INVALID_HANDLE, path_.c_str());
  // Buffered bytes must go out before the cut; written afterwards, they could lengthen the file
  // again.
  fflush(f_);
  if (ftruncate(FdOf(f_, fd_), (off_t)len) != 0) Throw(errno, path_);
}

void CFile::Flush() {
  if (!f_) return;
  if (fflush(f_) != 0) Throw(errno ? errno : EIO, path_);
}

CString CFile::GetFileName() const {
  const std::string& p = path_.str();
  size_t k = LastSuiteSep(p);
  // With the last separator at index 7 the name starts at 8; without a separator the whole path is
  // the name.
  return CString(k == std::string::npos ? p : p.substr(k + 1));
}

void CFile::Remove(const char* path) {
  if (_unlink(path) == 0) return;
  int e = errno;
  std::string host = plat::HostPath(path ? path : "");
  throw MakeException(e, host, path ? path : "");
}

void CFile::Rename(const char* from, const char* to) {
  if (MoveFile(from, to)) return;
  DWORD w = GetLastError();
  // Any other error, whatever its kind, becomes accessDenied; the exact code stays in the
  // exception.
  int cause = w == ERROR_FILE_NOT_FOUND ? CFileException::fileNotFound
              : w == ERROR_PATH_NOT_FOUND ? CFileException::badPath
                                          : CFileException::accessDenied;
  throw CFileException(cause, (long)w, from ? from : "");
}

BOOL CFile::GetStatus(const char* path, CFileStatus& status) {
  std::string host = plat::HostPath(path ? path : "");
  struct stat st;
  if (!HostStat(host, st)) return FALSE;
  status.m_ctime = st.st_ctime;
  status.m_mtime = st.st_mtime;
  status.m_atime = st.st_atime;
  status.m_size = S_ISDIR(st.st_mode) ? 0 : (int64_t)st.st_size;
  DWORD a = GetFileAttributes(path);
  // INVALID_FILE_ATTRIBUTES has all bits set and would be masked to 0x3F, every attribute at once,
  // so it is turned into 0 first.
  status.m_attribute = a == INVALID_FILE_ATTRIBUTES ? 0 : (BYTE)(a & 0x3F);
  std::string full = plat::FullSuitePath(path);
  // The limit of MAX_PATH - 1 leaves a byte for the terminating NUL.
  size_t k = SjisCutLen(full.c_str(), full.size(), MAX_PATH - 1);
  memcpy(status.m_szFullName, full.data(), k);
  status.m_szFullName[k] = 0;
  return TRUE;
}

// ---- CStdioFile -------------------------------------------------------------------------

CStdioFile::CStdioFile(const char* path, unsigned flags) {
  CFileException ex;
  if (!Open(path, flags, &ex)) throw ex;
}

BOOL CStdioFile::Open(const char* path, unsigned flags, CFileException* error) {
  // The reverse of CFile's default: text unless typeBinary is given.
  return OpenAs(path, flags, (flags & typeBinary) == 0, error);
}

char* CStdioFile::ReadString(char* buf, UINT max) {
  if (!f_ || !buf || max == 0) return nullptr;
  if (max == 1) {
    // No room for a character: fgets would give an empty text forever.
    buf[0] = 0;
    return nullptr;
  }
  // max includes the NUL, so 10 reads at most 9 characters and a longer line continues in the next
  // call. Unlike the CString overload, this one keeps the newline.
  char* r = fgets(buf, (int)max, f_);
  if (!r && ferror(f_)) {
    int e = errno ? errno : EIO;
    clearerr(f_);
    Throw(e, path_);
  }
  return r;
}

BOOL CStdioFile::ReadString(CString& line) {
  line.Empty();
  if (!f_) return FALSE;
  std::string& s = line.str();
  // Tells an empty line from the end: "a\n\nb" gives "a", "" and "b" with TRUE, then FALSE. A last
  // line without a newline still counts.
  bool any = false;
  for (;;) {
    int c = fgetc(f_);
    if (c == EOF) {
      if (ferror(f_)) {
        int e = errno ? errno : EIO;
        clearerr(f_);
        Throw(e, path_);
      }
      break;
    }
    any = true;
    if (c == '\n') break;
    s += (char)c;
  }
  return any ? TRUE : FALSE;
}

// Adds no newline. Null is ignored even on a closed file, while any other text, even an empty one,
// makes Write throw there.
void CStdioFile::WriteString(const char* s) {
  if (!s) return;
  Write(s, (UINT)strlen(s));
}
