// Private helpers of the platform's file code (paths, files, find, profiles). Not a public
// header: only the platform's own .cpp files include it.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "plat/hooks.h"
#include "plat/wintypes.h"
#include "plat/cp932.h"

namespace plat::detail {

// The test build's file faults (plat/hooks.h): true, with errno set, when this step is to
// fail. Every open, stream write, sync and rename of the file layer asks it.
using plat::hook::FileStep;
inline bool FileStepsCounted() {
  const plat::hook::FileHooks* h = plat::hook::Hooks(plat::hook::g_file);
  return h && h->counting && h->counting();
}
inline bool FileFaultHit(FileStep step) {
  const plat::hook::FileHooks* h = plat::hook::Hooks(plat::hook::g_file);
  return h && h->stepFails && h->stepFails(step);
}
// True, with errno EACCES, when fd was opened for reading and is the file a test build makes
// unreadable.
inline bool UnreadableHit(int fd, int flags) {
  const plat::hook::FileHooks* h = plat::hook::Hooks(plat::hook::g_file);
  return h && h->readRefused && h->readRefused(fd, flags);
}
// True, with errno set, when a flock of hostPath is to fail.
inline bool LockFaultHit(const std::string& hostPath) {
  const plat::hook::FileHooks* h = plat::hook::Hooks(plat::hook::g_file);
  return h && h->lockRefused && h->lockRefused(hostPath);
}

// Whether the file system holding dir is one whose every change goes through this kernel
// and sends its change notice (local disks, memory); false for network and FUSE file
// systems, any type not known to be local, and a folder that cannot be asked.
bool NoticesCoverEveryChange(const std::string& dir);
// False while the tests have switched the kernel's change notices off
// (plat::test::UseChangeNotices).
bool ChangeNoticesOn();

// Whether a write to suitePath (at host path host) lands on a removable drive's medium:
// through a letter mapped as removable, or into a folder of the medium's file system by
// any other road (another letter, a link, a bind mount of the medium or of a folder on it),
// as the folder the write resolves to lies. *leaves (when given) is set when a folder link
// on a medium sends the write off it, by whichever letter, or when the folder of a path
// through a removable letter lies off the medium.
bool OnRemovableMedium(const std::string& suitePath, const std::string& host, bool* leaves = nullptr);

// Shift-JIS trail byte.
inline bool IsTrail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }
// Whether s[i] starts a double-byte character of the n-byte text: a lead byte followed by a
// byte that can be its second. A lead byte before "/" is a stray byte, so the "/" still
// separates (a name cannot hide a ".." behind it).
inline bool StartsDoubleByte(const char* s, size_t i, size_t n) {
  return i + 1 < n && IsDBCSLeadByte((unsigned char)s[i]) && IsTrail((unsigned char)s[i + 1]);
}
inline bool IsSep(char c) { return c == '\\' || c == '/'; }
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 32) : c; }

// Compares two Shift-JIS texts with ASCII letters folded; the second byte of a double-byte
// character is compared as it is. <0, 0, >0 like strcmp.
int SjisCompareNoCase(const std::string& a, const std::string& b);
bool SjisEqualNoCase(const std::string& a, const std::string& b);
// Same for UTF-8 text, where no byte of a multi-byte sequence is ASCII.
bool Utf8EqualNoCase(const std::string& a, const std::string& b);

// Position of the last separator ('\\' or '/') of a Shift-JIS path outside double-byte
// characters; npos when none.
size_t LastSuiteSep(const std::string& p);
// Length of the longest prefix of s not longer than max bytes that ends on a character
// boundary.
size_t SjisCutLen(const char* s, size_t len, size_t max);

// Win32 error code for an errno value.
DWORD Win32FromErrno(int e);
// errno failure of an operation on a host path: ENOENT turns into the Win32 "path not
// found" when the parent folder is missing too.
DWORD Win32FromErrnoForPath(int e, const std::string& host);
void SetLastErrorFromErrno(int e, const std::string& host);

// Host helpers.
std::string HostParent(const std::string& host);  // "" for "/" or a bare name
std::string HostBaseName(const std::string& host);
bool HostStat(const std::string& host, struct stat& st);  // follows links
bool HostIsDir(const std::string& host);
bool HostIsFile(const std::string& host);
bool SameHostFile(const std::string& a, const std::string& b);
// The process umask, read once.
unsigned CurrentUmask();

// Whether a folder is the user's alone: not a link, owned by the user, written by no one
// else by its mode bits nor by an ACL. groupOfOwn: a folder its group may write still
// counts when that group is the user's own (no other user is in it, by membership or as
// their primary group); the suite's private folders are never given that leeway.
// why, when given, says why not.
bool FolderIsUsersAlone(const std::string& host, bool groupOfOwn, std::string* why = nullptr);
bool FdFolderIsUsersAlone(int dirFd, bool groupOfOwn, std::string* why = nullptr);
// Whether the open file or folder carries an ACL beyond its mode bits (entries for named
// users or groups). fd must not be an O_PATH descriptor.
bool HasExtendedAcl(int fd);
bool UsersOwnGroup(gid_t gid);
// Makes a private folder of the suite's (work, staging, journals) and every missing parent;
// the folders it makes are 0700. Every folder that holds it, up to the root, is the user's or
// the system's and closed to other users but under the sticky bit; none of them is changed.
// The folder itself must end up the user's alone: one of the user's own that others may write
// (made by an earlier version, or under a loose umask) is made private when tighten is true,
// else refused. False, with why, when it is not.
bool MakePrivateHostFolder(const std::string& host, bool tighten, std::string* why = nullptr);
// Whether a link (what lstat said of it) in the open folder dirFd (O_PATH will do) could have
// been put there by the user alone: the user's own (or the system's), in a folder only the
// user (or the system) writes by its mode bits and ACL.
bool LinkIsUsersOwn(int dirFd, const struct stat& link);
// The host path a path leads to when every link met on the way (folder links among them) is
// the user's own (or the system's) and lies in a folder only the user writes, each link read
// once; "" otherwise, or when it leads nowhere.
std::string WhereOwnLinksLead(const std::string& host);
// The names of a host path, in order ("/a//b/c" gives a, b, c).
std::vector<std::string> HostNames(const std::string& path);

// The one rule for the names on the way below a folder, which every road into the data takes
// (the walk of a data folder, the staged replace's renames and fences, a restore's look before
// it writes): each name is opened from the folder above it, never through a link. A link met
// is refused: -1, errno ELOOP, *link (when given) its path below base (host names joined by
// '/'). With OwnLinks::Followed, a link the user alone could have put there (LinkIsUsersOwn)
// is followed where it and every link it leads through lead (WhereOwnLinksLead): the walk
// takes that for the folders its caller names on the way, where the user may have linked a
// folder of their own. With OwnLinks::Refused every link counts, the user's own too: inside a
// data folder others share, whoever may write it chose where a link leads.
// base: an open folder (O_PATH will do) at host path baseHost; rel: host names below it
// joined by '/' ("" base itself). The folder, O_PATH, or -1 with errno (ENOENT missing,
// ENOTDIR not a folder). With ENOTDIR, *notFolder (when given) names the part on the way that
// stands where a folder should (its path below base) and what it is (its st_mode): a file, a
// FIFO, a socket or a device, looked at as the walk met it.
enum class OwnLinks { Refused, Followed };
struct NotAFolder {
  std::string rel;
  unsigned mode = 0;
};
int OpenFolderBelow(int base, const std::string& baseHost, const std::string& rel, OwnLinks own,
                    std::string* link = nullptr, NotAFolder* notFolder = nullptr);
// Copies one regular file (content, mode, modification time) to a new temporary file beside
// dst and renames it over dst. Returns 0 or the errno. A copy without sync is complete or
// absent after a crash of the program, but may be lost with the machine (scratch copies).
// sourceFault, when given, is set true when the failure lay in opening or reading src.
int CopyHostFile(const std::string& src, const std::string& dst, bool sync = true, bool* sourceFault = nullptr);
// The same written straight to dst, made anew or cut to nothing first, with no temporary
// file: for a folder only the caller fills, which is replaced whole when complete. The
// copy's writing to the disk is started, not waited for: the caller syncs once for all.
// sourceOpened says whether src could be opened as a file.
int CopyHostFileInPlace(const std::string& src, const std::string& dst, bool* sourceFault, bool* sourceOpened);
// The same from a source already open (in, with its stat), which it closes.
int CopyFdInPlace(int in, const struct stat& st, const std::string& dst, bool* sourceFault);
// Copies a folder tree (for moves across file systems): each folder with its group and mode,
// each file written in place without a sync of its own; the caller syncs the file system
// once when the copy is to last. Returns 0 or the errno.
int CopyHostTree(const std::string& src, const std::string& dst);
// A host path whose last component is spelled as in suitePath (used for renames that only
// change the case of a name: HostPath would resolve it to the old spelling).
std::string HostPathKeepingLastName(const std::string& suitePath);

// Opens fd as a stdio stream. text: CR LF on disk, "\n" in memory (Ctrl-Z ends reading);
// mode is the POSIX mode ("r", "r+", "w", "w+", "a", "a+"). Takes ownership of fd; on
// failure closes it and returns nullptr.
FILE* OpenFdStream(int fd, const char* mode, bool text, bool append);

// Parsed Windows fopen mode.
struct OpenMode {
  int flags = 0;             // O_* flags
  const char* posix = "r";   // mode for the stream
  bool text = true;
  bool append = false;
  bool valid = false;
};
OpenMode ParseOpenMode(const char* mode);
// Opens fd as the stream of a file opened by path in mode m, taking ownership of fd as
// OpenFdStream does; size is the file's size when known, else -1. A small binary file not
// in append mode gets a stream that keeps its position itself and has no descriptor to ask
// (fileno gives -1).
FILE* OpenFileStream(int fd, const OpenMode& m, int64_t size = -1);
// Opens a host path as Windows does: a folder cannot be opened (EACCES). Returns the fd or
// -1 with errno. size, when given, receives the file's size where the open learnt it,
// else -1.
int OpenHostFd(const std::string& host, int flags, int64_t* size = nullptr);
// The same without asking the fault seam, for a caller that asked it already.
int OpenHostFdNow(const std::string& host, int flags, int64_t* size = nullptr);
// Opens suite path suitePath as OpenHostFd(HostPath(suitePath), flags) does, but tries the
// path as spelled first and looks for another spelling only when that is not found. host,
// when given, receives the host path (as HostPath gives it where the open failed).
int OpenSuiteFd(const char* suitePath, int flags, std::string* host = nullptr, int64_t* size = nullptr);
// stat() of the file suite path suitePath names, without regard to case; false when
// there is none.
bool SuiteStat(const std::string& suitePath, struct stat& st);
// The host path of suitePath, calling use(path spelled as given) first: when use succeeds
// or fails for another reason than a missing name, that path is the answer and *used is
// true. Otherwise the path is looked up without regard to case, as HostPath does; *used
// then says whether that found nothing else (errno is then use's).
std::string HostPathTryingSpelled(const char* suitePath, const std::function<bool(const std::string&)>& use,
                                  bool* used);

// Renames from (below the open folder fromDir, or AT_FDCWD) to to (below toDir) only when
// nothing is at to: 0, or -1 with errno (EEXIST when something is). Where the file system
// refuses the kernel's no-replace rename, a file gets its new name as a second name made
// exclusively (a hard link, which fails on any name there) and then loses the old one: cut
// short in between, both names hold the one file and the old one is still to go. A folder,
// or a file on a file system without second names, is then renamed after its new name was
// seen free. The caller asks the fault seam where it wants to.
int RenameNoReplaceAt(int fromDir, const std::string& from, int toDir, const std::string& to);
inline bool RenameNoReplace(const std::string& from, const std::string& to) {
  return RenameNoReplaceAt(AT_FDCWD, from, AT_FDCWD, to) == 0;
}

// Time conversions.
uint64_t FileTimeFromUnix(int64_t sec, int64_t nsec);

}  // namespace plat::detail
