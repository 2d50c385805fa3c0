// The numbered drawing files of an estimate or a ledger entry: "%s-%d.%s" of the base
// (the owner's folder and file stem), the drawing number 1..25 and the extension of the
// drawing kind. -1 as a drawing number stands for every number 1..25.
#pragma once

enum { RZF_MAX_DRAWINGS = 25 };

// "tcf" for a kind other than 0, "rzf" for 0, without the dot, into buf (at least 4
// bytes); returns buf.
char* GetzelvoExt(char* buf, int kind);
// Both numbers -1: copies drawing n of the source base to drawing n of the target base
// for every n = 1..25 that exists and returns how many were copied; otherwise copies the
// one pair named (1 copied, 0 not). Existing targets are overwritten.
int RzfCopyFile(const char* sourceBase, int sourceNo, const char* targetBase, int targetNo, int kind);
// Number of files "<base>-*.<ext>" of the kind's extension.
int RzfGetFileCnt(const char* base, int kind);
// Number -1: deletes drawings 1..25 of the base and returns how many were deleted;
// otherwise deletes the one drawing (1 deleted, 0 not).
int RzfDelFile(const char* base, int no, int kind);
// 1 when the path's extension is ".otcf" in any letter case (a symbol drawing), else 0.
int IsFileRZF(const char* path);
// Converts "<base>.rzf" (the oldest form) into "<base>.rzx" and deletes the source when
// the new file was written. The save result: 1 written, 0 the writer failed, -1/-2/-3
// the drawing library could not be loaded, lacks the entry or could not be released;
// the reader's 0 when the source cannot be read (nothing is written then).
int zelvoVer1toVer3(const char* basePath);
// Kept for callers of the drawing exchange export: writes nothing, answers 1.
int RzfSaveDXF(const void* unused1, const void* unused2, int unused3, int unused4);
// Answers 1 (the argument is not read).
int MyFQorvGetRzfCount(const void* unused);
