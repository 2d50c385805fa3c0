// Save sets on removable disks: a set of staged files goes to a disk as one LZH archive,
// split over several disks when it does not fit, and an index on the disk lists the sets
// of each program and level.
//
// On the disk: the index "FDSAVE.IDX" (Shift-JIS text, CR LF: the version line, then one
// tab-separated line a set: key "program,level", name, date text, comment, work stem,
// volume count, the 203-byte info block in hex), and the set's files: one volume is
// "<name>-<program>.lzh", a plain archive; N volumes are "<name>-<program>.lz1" ...
// ".lz<N>", each starting with the 14-byte save stamp "YYYYMMDDhhmmss"; volume 1 holds
// the stamp only and volumes 2 to N one piece of the archive each, so that joining the
// bytes after the stamps gives the archive back.
//
// The room of a disk is its free space, or the capacity in bytes that
// $ULDRA_MEDIUM_CAPACITY sets (for tests and for media smaller than their folder).
#pragma once
#include <cstdint>

#include "plat/cstring.h"
#include "plat/wintypes.h"

// Save and restore stage their files in this folder of the work folder, never in the
// work folder itself, and clear only it.
#define FD_STAGING_FOLDER "FDSTAGE\\"

constexpr int kFdSaveMaxSets = 420;   // sets of one program and level
constexpr int kFdSaveInfoSize = 203;  // the info block kept with each set

// 0: the disk holds an index of `version`; 1: of another version; 2: no index.
int IsFDSaveInfoOk(HWND owner, const char* drive, const char* version);

// The sets of (program, level): the count (0..420) and, for entry i, the name, the date
// text shown beside it, the comment, the work stem, the volume count and the info block
// at info + i * 203. The integer lists and spare texts are left as they are. Every list
// holds kFdSaveMaxSets entries.
int ReadFDSaveInfo(const char* drive, int program, int level, int* spare1, int* spare2, CString* names,
                   char* info, CString* comments, CString* dates, CString* spareTexts, CString* stems,
                   int* volumes);

// Removes the set from the index and its volumes from the disks, asking for each further
// disk. Non-zero when done; 0 when the disk holds no index or it could not be written.
int DeleteFDSaveInfo(const char* drive, int program, int level, const char* name);

// Archives every staged file whose name begins with `stem` and writes the set (asking
// for further disks when it must be split), then records it in the index: name (30
// bytes at most), comment (40), info block, volume count. 1 when the whole set is on the
// disks; 0 when it failed or was cancelled (an older set of the name is then left as it
// was, listed and whole: a new set of several disks is written beside it and takes its
// place only when complete).
int FdSaveFile(HWND owner, int program, int level, const char* drive, const char* name, const char* stem,
               const char* info, const char* comment);

// 1 when a record created on `date` ("%4d/%2d/%2d") is to be restored for the period
// from..to (year * 10000 + month * 100 + day); from = to = 0 means no period.
int IsFdSaveRestoreDateCheck(const char* date, int from, int to);

// A disk with room for one volume of a split archive: 1 when the drive's room is at least
// 1,000,000 bytes; otherwise asks for such a disk ("確認", OK/Cancel), measures again
// after OK and answers 0 on Cancel. A drive outside the drive table has no room.
int IsFd1000K(HWND owner, const char* drive);
// Volumes of `unit` thousand bytes (1000: 1,000,000 bytes) that an archive of `length`
// bytes needs, rounded up; 0 for an empty archive or a unit below 1.
int CalkNeedFds(int64_t length, int unit);
