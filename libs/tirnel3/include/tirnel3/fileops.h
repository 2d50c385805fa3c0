// File and folder services every program uses: folder chains, listings into caller
// arrays, deletion by pattern, sizes, free space, fixed-width field copies, dialog file
// lists and the join of a multi-disk backup set into the work folder.
//
// Paths are suite paths (drive letter, backslashes, Shift-JIS). Listings take the caller's
// capacity in slots and never write past it; a name longer than its slot allows is listed
// as the marker "ﾌｧｲﾙ名が長過ぎます。-" followed by its first 10 bytes (31 bytes in all).
#pragma once
#include "plat/wintypes.h"

class CWnd;

// Creates the folder and every missing parent. 1 for an empty path, 0 when the folder
// exists or was made, -1 when making it failed. A path without a backslash is made (or
// found) as it is, without looking for parents.
int mymkdir(const char* path);
// Plain files matching pattern (folder and wildcard) into 256-byte slots, names of more
// than 60 bytes marked; at most min(capacity, 99000). Returns the count.
int dir(char names[][256], const char* pattern, int capacity);
// The same into 32-byte slots, names of more than 30 bytes marked, at most max entries.
int dir_ext(char names[][32], const char* pattern, int max);
// Sub-folders (no "." or "..") matching pattern into 32-byte slots, at most capacity;
// a name of more than 31 bytes is marked.
int dirdirectory(char names[][32], const char* pattern, int capacity);
// Deletes every plain file of folder (ending with a backslash) matching pattern. 1 when
// all were deleted; 0 when one could not be deleted (those before it stay deleted).
int deletefile(const char* folder, const char* pattern);
// Length of the file in bytes; -1 when it cannot be opened.
long MyGetFileSize(const char* path);
// 1 when the file or folder exists.
int IsExist(const char* path);
// Free space of the disk that holds path: *freeBytes (0 when the query fails) and
// *freePercent (not written when it fails). Always returns 0.
int FreeSize(const char* path, double* freeBytes, int* freePercent);
// Zero-fills len + 1 bytes of dst and copies len bytes of src into it (a terminated copy
// of a fixed-width field; src ends early at a NUL). Returns dst.
char* mymemcpy(char* dst, const char* src, int len);
// len bytes of src, terminated, without trailing blanks, into dst. Returns dst.
char* GetBuff(char* dst, const char* src, int len);
// Fills list box listId of dialog with the files of pattern (listed as dir), without
// folder and, unless withExt is 1, without extension. Returns the count.
int MyDlgDirList(CWnd* dialog, const char* pattern, int listId, int withExt);
// The drive of a drive combo box ("[-c-]") as "c:" into drive (3 bytes); "" when empty.
void MyDlgDirSelectComboBox(HWND dialog, char* drive, int comboId);
// Joins backup set n ("%s%s-%d.lzh" of source, name, n, or its count volumes
// "%s%s-%d.lz%d") into the work folder as "%s%s-%d.lzh". Asks for each further disk.
// 1 when done; 0 when the user cancelled or a copy, read or write failed (no partial
// output is left then).
int SaveFdToWork(HWND owner, int n, const char* source, const char* name, int count);
