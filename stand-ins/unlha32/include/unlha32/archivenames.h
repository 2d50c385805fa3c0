// The files an "a" command takes and the names the archive stores them under, and the
// checks every save makes of them: before the archive is made, that each name can be
// stored as it is and restored as the same file; after, that the archive holds each of
// them under exactly that name.
//
// An archive holds Shift-JIS names, and a restore resolves them without regard to the case
// of their letters. So a file whose name Shift-JIS cannot hold (the suite's listing shows a
// '?' in place of the character) or writes as the name of another character (U+301C and
// U+FF5E are one in Shift-JIS), a name holding a character no file name of the suite may
// hold, two files whose names differ only in the case of their letters, and a folder on the
// way with a second spelling beside it (data and DATA, which the suite takes for one) cannot
// all be saved: the save fails and says which files or folders they are.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plat/wintypes.h"
#include "unlha32/unlha32.h"

namespace unlha {

// A file an "a" command is given: its suite path and the name the archive stores it under.
struct ArchiveFile {
  std::string path;    // "C:\ULDRA\data\見積\25003.dt1"
  std::string stored;  // "data\見積\25003.dt1"
  bool link = false;   // a symbolic link (to a file or a folder): never read through
  bool odd = false;    // neither a file nor a folder (a FIFO, a socket, a device): never opened
  int64_t size = -1;   // a regular file's size as the walk found it
  // Where the walk found it: the folder it held (suite path ending with a separator, which
  // path begins with) and the file's device and inode then. The archiver, handed the list,
  // reads each file from that folder and only if it is still that file.
  std::string folder;
  uint64_t device = 0, inode = 0;
  // path leads back to the file the walk met: every name of it below `folder` is the one
  // the host holds (no other spelling), so the check of the names need not look it up.
  bool spelled = false;
};

// '*' and '?' over whole characters, without regard to the case of single-byte letters;
// "*.*" takes names without a dot too. The archiver's matching of its patterns.
bool MatchesPattern(const char* pattern, const char* name);

// The files of suite folder `folder` (ending with a separator) whose names match `mask`,
// stored as `prefix` + name, then those of its sub-folders (stored with the sub-folder's
// name after the prefix) when `recurse`: what the archiver's "a" takes for one pattern.
// The folder is held as its name leads (the caller named it) and walked by the platform's
// one walk (plat::HeldFolder::Walk): a link is listed as itself (link set: a link the mask
// matches, and with `recurse` every link) and never followed, an odd file likewise (odd
// set): whoever may write the folder may have put it there, and what it leads to is not the
// folder's. `sub`: a folder below `folder` (ending with a separator) whose files are taken,
// stored with its name after the prefix, reached from `folder` by name (a link on the way is
// listed, not followed, unless the user alone could have put it there). `leaveOut`: paths
// below `folder` never taken (the programs' lock files). `tick`, when given, is told now and
// then while the walk lists (plat::HeldFolder::SetTick): true from it stops the walk, and
// the function returns false.
bool CollectArchiveFiles(const std::string& folder, const std::string& prefix, const std::string& mask, bool recurse,
                         std::vector<ArchiveFile>& out, const std::string& sub = "",
                         const std::vector<std::string>& leaveOut = {}, const std::function<bool()>& tick = {});

// "" when every file can be archived under its name; otherwise the message that names the
// files that cannot (by their names on the disk, a character Shift-JIS lacks written as
// <U+00E9>) and the links among them, so that the caller fails before anything is written. `leftOut`: names of files
// the save leaves out wherever they lie (the programs' lock files): a second spelling of a
// folder that holds only such files loses nothing to the save. Each folder is looked at once
// for all the files in it. `tick`, when given, is told every few hundred files, so that the
// check of a big list is shown and stopped: true from it stops the check, which then returns
// "" with *stopped (when given) set.
std::string ArchiveNamesProblem(const std::vector<ArchiveFile>& files, const std::vector<std::string>& leftOut = {},
                                const std::function<bool()>& tick = {}, bool* stopped = nullptr);

// "" when the archive's listing (`listed`, one stored name each) holds every file's stored
// name byte for byte; otherwise the message that names what it lacks. `tick` and `stopped`
// as ArchiveNamesProblem's, told every few hundred names of either list.
std::string ArchiveLacks(const std::vector<ArchiveFile>& files, const std::vector<std::string>& listed,
                         const std::function<bool()>& tick = {}, bool* stopped = nullptr);

// A member as the archive stores it: its name byte for byte (Shift-JIS, folders separated
// by '\\', control characters and all) and whether it is a folder entry.
struct StoredMember {
  std::string name;
  bool folder = false;
};
// The members of the archive at suite path `archive`, read from its headers. False when it
// cannot be read or a header is damaged.
bool ReadStoredMembers(const std::string& archive, std::vector<StoredMember>& members);
// A stored name for a message: a control character, or a byte that starts no character (a
// lead byte without its trail byte), by its code as <1B>, the rest as it is.
std::string ShownStoredName(const std::string& name);
// The parts of a stored name as a path below the folder it is extracted into: split at '\\'
// and '/' outside double-byte characters, empty parts dropped as paths resolve them. False
// when the name could leave that folder: empty, rooted, a drive ("x:" at its start), a "."
// or ".." part; or when it holds a control character (a NUL would cut the name short where
// it is opened, so that "..\0x" opens "..", and escape sequences would end up in file
// names); or when a part is no name the host can hold as it is stored (a lead byte without
// its trail byte, a code no character has), which would be written under another name. A
// double-byte character is a lead byte and a trail byte, as the platform splits paths and as
// MatchesPattern takes characters. The extraction and every check of a restore's scope split
// names by this alone.
bool SplitStoredName(const std::string& name, std::vector<std::string>* parts);

// The archiver's entry (ArcCommand or the same function loaded by name).
using ArcCommandFn = int (*)(HWND, const char*, char*, DWORD);

// The stored names of the archive at `archive` by the archiver's listing "l". False when
// the listing failed; `answer`, when given, is the archiver's answer then
// (UNLHA_ERROR_STOPPED: its watcher stopped it).
bool ListArchive(ArcCommandFn command, HWND owner, const std::string& archive, size_t expectedBytes,
                 std::vector<std::string>& names, int* answer = nullptr);

// The archiver's entry that takes a caller's list (ArcAddListed or the same loaded by name).
using ArcAddListedFn = int (*)(HWND, const char*, const ArcListedFile*, unsigned long, char*, DWORD);

// "a" with `line` (switches and the archive, no patterns) of `files` as a walk listed them
// (CollectArchiveFiles), handed to the archiver with what the walk learnt: it archives them
// from that list and walks nothing again. The archiver's answer; `output` as ArcCommand's.
int ArchiveListed(ArcAddListedFn add, HWND owner, const std::string& line, const std::vector<ArchiveFile>& files,
                  char* output, DWORD outputSize);

// Lists the archive and compares: "" when it holds every file under its stored name,
// otherwise the message (a listing that failed says so). The archiver's listing reports to
// its watcher as it reads the headers; the comparison calls `tick`, when given, every
// few hundred names. With `stopped` given, a listing the watcher stopped, or a tick that
// answers true, ends the check: "" with *stopped set (without it, a stopped listing is a
// listing that failed).
std::string CheckArchiveHolds(ArcCommandFn command, HWND owner, const std::string& archive,
                              const std::vector<ArchiveFile>& files, const std::function<bool()>& tick = {},
                              bool* stopped = nullptr);

}  // namespace unlha
