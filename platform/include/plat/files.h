// Files and folders by suite path: the framework's file classes and exception, C stdio
// with text mode, listings, copy/move/delete, attributes, sizes, times, free space and
// replacing a file only when its new content is complete.
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>
#include "plat/cstring.h"
#include "plat/wintypes.h"

// ---- C runtime style ----------------------------------------------------------------
namespace plat {
// fopen by suite path. Without 'b' in mode the stream is in text mode: "\n" is written as
// CR LF, CR LF reads as "\n" and Ctrl-Z (0x1A) ends the text on reading, as the Windows
// runtime has it. ftell/fseek of a text stream count the bytes of the file, so a position
// taken with ftell can be sought again. Modes r w a with + b t x (the runtime's other
// letters are accepted and ignored). A folder cannot be opened (EACCES). Returns nullptr
// (errno set) on failure.
FILE* fopen(const char* suitePath, const char* mode);
}  // namespace plat

int _access(const char* path, int mode);  // 0 exists (mode 0) / writable (2), -1 otherwise
int _unlink(const char* path);  // folders and read-only files: -1 with EACCES, as on Windows
int _rmdir(const char* path);
int _mkdir(const char* path);
// Fails (EACCES) when the target exists; a change of case only is a rename; files and
// folders move to another file system by copying.
int _rename(const char* from, const char* to);

// ---- Windows file functions ---------------------------------------------------------
enum : DWORD { FILE_ATTRIBUTE_READONLY = 0x01, FILE_ATTRIBUTE_HIDDEN = 0x02,
               FILE_ATTRIBUTE_SYSTEM = 0x04, FILE_ATTRIBUTE_DIRECTORY = 0x10,
               FILE_ATTRIBUTE_ARCHIVE = 0x20, FILE_ATTRIBUTE_NORMAL = 0x80 };
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

struct FILETIME { DWORD dwLowDateTime; DWORD dwHighDateTime; };  // 100 ns since 1601-01-01 UTC
struct SYSTEMTIME { WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds; };

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  char cFileName[MAX_PATH];        // Shift-JIS name
  char cAlternateFileName[14];
};
typedef struct PlatFind* HFIND;
#define INVALID_HFIND ((HFIND)nullptr)

// Wildcards '*' and '?' in the last component, matched without regard to case.
// "." and ".." are listed for folders as on Windows.
HFIND FindFirstFile(const char* pattern, WIN32_FIND_DATA* data);
BOOL FindNextFile(HFIND h, WIN32_FIND_DATA* data);
BOOL FindClose(HFIND h);

// Folders are FILE_ATTRIBUTE_DIRECTORY, files FILE_ATTRIBUTE_ARCHIVE; a file or folder
// without the owner's write bit is FILE_ATTRIBUTE_READONLY, a name starting with '.' is
// FILE_ATTRIBUTE_HIDDEN.
DWORD GetFileAttributes(const char* path);
BOOL SetFileAttributes(const char* path, DWORD attrs);  // read-only maps to the write bits
// Copies content, permissions and modification time into a temporary file beside the
// target, then renames it over the target (never a half-written target).
BOOL CopyFile(const char* from, const char* to, BOOL failIfExists);
// Files and folders; across file systems by copy and delete.
BOOL MoveFile(const char* from, const char* to);
enum : DWORD { MOVEFILE_REPLACE_EXISTING = 1, MOVEFILE_COPY_ALLOWED = 2, MOVEFILE_WRITE_THROUGH = 8 };
BOOL MoveFileEx(const char* from, const char* to, DWORD flags);
BOOL DeleteFile(const char* path);
BOOL CreateDirectory(const char* path, void* security);
BOOL RemoveDirectory(const char* path);
BOOL GetDiskFreeSpaceEx(const char* dir, uint64_t* freeToCaller, uint64_t* total, uint64_t* totalFree);
BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);
BOOL FileTimeToLocalFileTime(const FILETIME* ft, FILETIME* local);  // the zone's present offset
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* ft);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);        // -1, 0, 1
void GetSystemTimeAsFileTime(FILETIME* ft);
void GetLocalTime(SYSTEMTIME* st);
void GetSystemTime(SYSTEMTIME* st);
DWORD GetTickCount();  // milliseconds of the monotonic clock, wrapping at 2^32

namespace plat {
FILETIME FileTimeFromTimeT(time_t t);
time_t TimeTFromFileTime(const FILETIME& ft);

struct FileInfo {
  std::string name;       // Shift-JIS, as listed
  bool isDir = false;
  uint64_t size = 0;
  time_t mtime = 0;
  DWORD attrs = 0;
};
// Listing of a pattern ("C:\DIR\*.mst"), without "." and "..", sorted by name.
std::vector<FileInfo> ListFiles(const std::string& pattern);
// The same listing for a caller that needs no more than the names: each entry's kind is
// taken from the folder's own record of it, without asking the file for its details.
// host is the entry's host path as the folder spells it (for plat::CopyIntoFolder).
struct ListedName {
  std::string name;  // Shift-JIS, as listed
  std::string host;
  bool isDir = false;   // a folder, or a link that leads to one
  bool isLink = false;  // the entry itself is a symbolic link
};
std::vector<ListedName> ListNames(const std::string& pattern);
// Whether a listing of `pattern` (a wildcard, no folder) takes the entry `name`.
bool NameMatches(const std::string& pattern, const std::string& name);
bool FileExists(const std::string& path);    // a file or folder
bool IsDirectory(const std::string& path);
int64_t FileSize(const std::string& path);   // -1 when absent
bool MakeDirs(const std::string& path);      // every missing parent too
// A private folder of the suite's (the work folder): made 0700 with its missing parents, and
// one of the user's own found open to others made private. False when it is not the user's
// alone (another user's, a link, below a folder others may write): why then says what is wrong.
bool MakePrivateDirs(const std::string& path, std::string* why = nullptr);
bool RemoveTree(const std::string& path);    // a file or a folder tree; never a drive root
// Reads or writes a whole file in binary mode; the write goes through AtomicFile.
bool ReadWholeFile(const std::string& path, std::string& out);
// Reads a file from its start as ReadWholeFile does, but at most limit bytes; *fileSize
// (when given) receives the file's size as the open saw it, -1 when unknown.
bool ReadFileStart(const std::string& path, size_t limit, std::string& out, int64_t* fileSize = nullptr);
bool WriteWholeFile(const std::string& path, const std::string& data);
// Reads a whole file as a text stream reads it (CR LF as "\n", Ctrl-Z ending the text) in
// one pass, for readers that take the whole file anyway.
bool ReadTextFile(const std::string& path, std::string& out);
// Bytes read in binary mode made what a text stream would have read of them.
void ToStreamText(std::string& bytes);
// A scratch copy (a work copy the program can make again): CopyFile without the flush to
// the disk. The target is replaced whole or not at all; false with GetLastError set.
bool CopyScratchFile(const std::string& from, const std::string& to);

// What the writers of one command that writes many files into a few folders (an archiver's
// extraction) found of each folder they write into: whether it lies on a medium and the folder
// its own links lead to. A folder is looked at once, and taken as it was found for a later
// file in it as long as its path still leads to the very folder that was looked at.
class AtomicFileFolders {
 private:
  friend class AtomicFile;
  struct Folder {
    bool onMedium = false;
    std::string dir;  // the folder written into
    uint64_t device = 0, inode = 0;
  };
  std::unordered_map<std::string, Folder> folders_;  // drive letter and folder as named -> what it is
};

// A file that replaces its target only when complete: writes go to a temporary file
// beside the target; Commit() flushes, syncs and renames it over the target. Destroying
// an uncommitted writer removes the temporary file and leaves the target as it was.
class AtomicFile {
 public:
  explicit AtomicFile(const std::string& suitePath, bool text = false);
  // One of many files a command writes (folders: what it found of their folders so far).
  AtomicFile(const std::string& suitePath, AtomicFileFolders& folders);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  bool ok() const { return f_ != nullptr; }
  FILE* stream() { return f_; }
  bool Write(const void* data, size_t n);
  bool Puts(const char* s);
  bool Commit();  // false when any write or the replace failed; the target is then unchanged
  // The file this writer replaces, opened for reading (a writer that adds to what is there):
  // the file at the name, or the one an own link that the writer follows leads to; never
  // through a link the writer replaces instead. nullptr with errno ENOENT when there is none.
  FILE* OpenReplaced() const;
  // The file a successful Commit put at the name, as the file system knows it (device and
  // inode numbers): a caller that reads the file again by name, in a folder others may write,
  // tells it from a file put there since. False before a successful Commit.
  bool Committed(uint64_t* device, uint64_t* inode) const;

  // Binary writers that patch what they wrote or leave holes: the position, a write at
  // a position (the stream then goes on at the end), a run of zero bytes left unwritten
  // (a hole of a sparse file) and a cut of the file to a size.
  uint64_t Tell() const { return pos_; }
  bool WriteAt(uint64_t at, const void* data, size_t n);
  bool Skip(uint64_t n);
  bool Truncate(uint64_t size);

  // Several files made complete together: Close() ends the writing without a sync (the
  // temporary file stays), the caller syncs once for all of them (SyncFileSystemOf), then
  // Publish() renames each over its target. A closed writer never published is removed.
  bool Close();
  bool Publish();
  // Ends the writer and leaves its temporary file where it is, for whoever clears the folder
  // (a staging folder its owner removes whole, off the thread that waits): nothing is removed.
  void Leave();

 private:
  friend size_t PublishAll(const std::vector<AtomicFile*>& files, const std::function<void(size_t done)>& tick);
  void Open(const std::string& suitePath, AtomicFileFolders* folders);
  std::string target_, temp_;
  FILE* f_ = nullptr;
  bool failed_ = false;
  bool closed_ = false;
  bool text_ = false;
  uint64_t pos_ = 0, size_ = 0;
  uint64_t device_ = 0, inode_ = 0;
  bool committed_ = false;
};

// The final name whose AtomicFile temporary is named `name` (both names as a folder lists
// them), "" when it names none: a writer killed before its end leaves its temporary, and the
// program that cleans the folder up knows which final names are its own.
std::string AtomicTempTarget(const std::string& name);

// What writers of the file `target` (a suite path) left beside it (AtomicFile::Leave, an
// archiver stopped with -k): their temporaries, and with `withTarget` the file itself, removed
// on a thread of its own from Start on, so that nobody waits while a big file's blocks are let
// go; the object's end (or Wait) waits for it. Only regular files go, never through a link.
class WritingsRemover {
 public:
  WritingsRemover() = default;
  ~WritingsRemover() { Wait(); }
  WritingsRemover(const WritingsRemover&) = delete;
  WritingsRemover& operator=(const WritingsRemover&) = delete;
  void Start(const std::string& target, bool withTarget = false);
  // The removal done (at once when none was started); how many files went.
  int Wait();

 private:
  std::thread thread_;
  int removed_ = 0;
};

// Flushes to the disk every file written on the file system that holds the path (one
// sync for a batch of files); false when it failed.
bool SyncFileSystemOf(const std::string& suitePath);
// Publish() of closed writers in their order, stopping at the first that fails: the
// number published (files.size() when all were). The old files they replace are let go
// together at the end, by a few threads: dropping a file's blocks can take milliseconds.
// tick (when set) is told every few hundred files how many are in place: tens of thousands
// of renames take seconds.
size_t PublishAll(const std::vector<AtomicFile*>& files, const std::function<void(size_t done)>& tick = nullptr);
}  // namespace plat

// ---- The framework's file classes ------------------------------------------------------
// CFileException is thrown by value: catch (CFileException& e). m_cause comes from the
// system error (ENOENT fileNotFound, or badPath when the folder is missing too; ENOTDIR
// badPath; EACCES, EPERM, EROFS and folders accessDenied; EMFILE tooManyOpenFiles;
// ENOSPC diskFull; EIO hardIO ...), m_lOsError is the Windows error code, m_strFileName
// the path as the caller gave it. Opening: modeCreate truncates unless modeNoTruncate is
// given; without modeCreate the file must exist; share flags are accepted and ignored.
class CFileException {
 public:
  enum Cause { none = 0, genericException = 1, fileNotFound = 2, badPath = 3, tooManyOpenFiles = 4,
               accessDenied = 5, invalidFile = 6, removeCurrentDir = 7, directoryFull = 8,
               badSeek = 9, hardIO = 10, sharingViolation = 11, lockViolation = 12,
               diskFull = 13, endOfFile = 14 };
  CFileException(int cause = none, long osError = -1, const char* fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName ? fileName : "") {}
  int m_cause;
  long m_lOsError;
  CString m_strFileName;
  void Delete() {}
};

class CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002,
    shareCompat = 0x0000, shareExclusive = 0x0010, shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030, shareDenyNone = 0x0040, modeNoInherit = 0x0080,
    modeCreate = 0x1000, modeNoTruncate = 0x2000,
    typeText = 0x4000, typeBinary = 0x8000 };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile();
  // Throws CFileException when the file cannot be opened.
  CFile(const char* path, unsigned flags);
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Returns false and fills *error (when given) instead of throwing.
  virtual BOOL Open(const char* path, unsigned flags, CFileException* error = nullptr);
  virtual void Close();   // throws on a failed flush
  void Abort();           // closes, never throws
  virtual UINT Read(void* buf, UINT count);          // bytes read; 0 at end
  virtual void Write(const void* buf, UINT count);   // throws on failure
  virtual int64_t Seek(int64_t offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  int64_t SeekToEnd() { return Seek(0, end); }
  int64_t GetPosition() const;
  int64_t GetLength() const;
  void SetLength(int64_t len);
  void Flush();
  CString GetFilePath() const { return path_; }
  CString GetFileName() const;
  bool IsOpen() const { return f_ != nullptr; }

  static void Remove(const char* path);                 // throws on failure
  static void Rename(const char* from, const char* to); // throws on failure
  static BOOL GetStatus(const char* path, struct CFileStatus& status);

 protected:
  BOOL OpenAs(const char* path, unsigned flags, bool text, CFileException* error);
  FILE* f_ = nullptr;
  CString path_;   // the full suite path (GetFilePath)
  bool text_ = false;
  int fd_ = -1;
};

struct CFileStatus {
  time_t m_ctime = 0, m_mtime = 0, m_atime = 0;
  int64_t m_size = 0;
  BYTE m_attribute = 0;
  char m_szFullName[MAX_PATH] = {};
};

// A text-mode file by default (CR LF on disk, "\n" in memory).
class CStdioFile : public CFile {
 public:
  CStdioFile() = default;
  CStdioFile(const char* path, unsigned flags);
  BOOL Open(const char* path, unsigned flags, CFileException* error = nullptr) override;
  // Reads up to max-1 bytes or through the next "\n" (kept, as fgets); nullptr at end.
  char* ReadString(char* buf, UINT max);
  // Reads one line without its "\n"; false at end of file.
  BOOL ReadString(CString& line);
  void WriteString(const char* s);  // throws on failure
};
