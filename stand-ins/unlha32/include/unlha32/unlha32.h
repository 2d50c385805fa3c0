// The suite's LZH archiver, called as a library: one command line per call.
//
//   a [-r] [-x] [-f] [-k] [-c] [-n] [-m] [-!name ...] archive [pattern ...]
//       adds the files of the current folder that match the patterns ("*.*" when none;
//       a pattern may carry a folder, "data\*.*"); -r also takes the sub-folders, -x keeps
//       the relative folder names in the archive; -! leaves out the file whose stored name
//       (with -x its folders too) is the name, letters folded. A member of the same name is replaced;
//       the archive is rewritten whole and replaces the old one only when complete. Only
//       the file the new archive replaces is read, never through a link it replaces; -f
//       makes the archive anew and reads nothing at its name. -k: what a stopped or failed
//       command wrote stays beside the archive (its hidden temporary) for the caller to
//       remove; otherwise it goes before the answer.
//   x [-x] [-c] [-m] [-n] [-k] [-w<folder>] archive [target\] [pattern ...]
//       extracts the matching members with their folders into the target folder (the
//       current folder when none is given; a target ends with '\' or names a folder).
//       -k: the target is a folder the caller clears whole (a staging folder): what a
//       stopped or failed extraction staged stays there, not removed before the answer,
//       and what it extracted is not synced here: the caller syncs the folder before it
//       puts anything of it in place.
//   e [...] archive [target\] [pattern ...]
//       the same without the members' folders.
//   l archive
//       lists the members, one name a line, into the output.
// An archive name without an extension takes ".lzh". Members with an absolute, drive or
// ".." path are refused and nothing is extracted then; a damaged member extracts nothing;
// members whose sizes add up to more than the free space of the target's file system are
// refused before anything is written, and no member ever expands past the size its header
// gives.
// Files of 4 GiB or more are refused when archiving. Extraction stages each member beside
// its target and renames the members into place only when all of them came out whole.
// The answer is 0 for success; otherwise the output holds the message, cut to its size.
#pragma once
#include "plat/wintypes.h"

extern "C" {
int ArcCommand(HWND owner, const char* commandLine, char* output, DWORD outputSize);
// A file of a caller's walk, handed to ArcAddListed with what the walk learnt of it.
typedef struct ArcListedFile {
  const char* folder;  // the folder the walk held: a suite path ("" the current folder)
  const char* path;    // the file: `folder` and the names below it as the walk met them
  const char* stored;  // the name the archive stores it under
  long long size;      // its size as the walk found it (-1 unknown)
  unsigned long long device, inode;  // the file the walk found
} ArcListedFile;
// "a" of the files a caller's walk listed, without a walk of its own: `commandLine` is "a"
// with its switches and the archive, no patterns (-x, -r and -! are the caller's: the list
// holds what it takes, under the names it gives). Each file is read from the folder the walk
// held, name by name below it (no link followed on the way or at its name, no odd file
// opened), and only while it is the file the walk found: one that became a link, an odd file
// or another file since is refused by name, and the command writes nothing. Answers as
// ArcCommand does.
int ArcAddListed(HWND owner, const char* commandLine, const ArcListedFile* files, unsigned long count, char* output,
                 DWORD outputSize);
int ArcCommandAlt(HWND owner, const char* commandLine, char* output, DWORD outputSize);
// Mode switches of the interface; kept and answered, they change nothing here.
int ArcModeSwitchA(int mode);
int ArcModeSwitchB(int mode);
// Called by "a", "x" and "e" before each member they take and, within a member, about
// every megabyte of it (by "a" also while it lists the files, and by every command while it
// reads the headers of an archive, "l" too, as member 0 of 0 with no bytes): its stored name, its number (1-based) of the count, and the bytes
// done (the members before it and what is done of this one) of all of them. A non-zero
// answer stops the command within that megabyte: nothing it was writing stands (the old archive, the files
// already in place stay as they were) and it answers UNLHA_ERROR_STOPPED. fn nullptr removes
// the watcher; one watcher for the process.
typedef int (*ArcProgressFn)(void* context, const char* name, unsigned index, unsigned count,
                             unsigned long long doneBytes, unsigned long long totalBytes);
void ArcSetProgress(ArcProgressFn fn, void* context);
// The archive the last command of the calling thread made, if it was an "a" that succeeded:
// the device and inode numbers of the file it put at the archive's name, so that a caller
// that opens the archive again by name (in a folder others may write) knows it is that file.
// 1 with the numbers set; 0 when that command made no archive.
int ArcWrittenArchive(unsigned long long* device, unsigned long long* inode);
}

// Results other than 0.
enum : int {
  UNLHA_ERROR_COMMAND = 0x8001,
  UNLHA_ERROR_NO_ARCHIVE = 0x8002,
  UNLHA_ERROR_DAMAGED = 0x8003,
  UNLHA_ERROR_NO_FILES = 0x8004,
  UNLHA_ERROR_UNSAFE_PATH = 0x8005,
  UNLHA_ERROR_WRITE = 0x8006,
  UNLHA_ERROR_READ = 0x8007,
  UNLHA_ERROR_TOO_LARGE = 0x8008,  // a file of 4 GiB or more: the archive's sizes are 32-bit
  UNLHA_ERROR_NO_ROOM = 0x8009,    // the members would expand past the target's free space, or the archive found its file system full
  UNLHA_ERROR_STOPPED = 0x800A,    // the progress watcher stopped the command
};
