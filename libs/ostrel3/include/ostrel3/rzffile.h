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
