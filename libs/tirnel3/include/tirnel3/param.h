// The parameter hand-off file and program start.
//
// "param.txt" in the work folder holds 20 lines; in memory it is a parameter block of 20
// slots of 250 bytes, slot k holding line k without its line end. Line 1 is the
// execution type. A line longer than a slot holds (249 bytes) is cut at a character
// boundary and the rest of that line is dropped, so every later line keeps its number.
#pragma once
#include "plat/wintypes.h"

enum { PARAM_LINES = 20, PARAM_SLOT = 250 };

// Fills the block from the file, creating the file empty when it is missing. A file that
// cannot be opened or created raises CFileException (plat/files.h) to the caller.
void ParamFileRead(char block[][PARAM_SLOT]);
void ParamFileRead(void* block);
// Writes the 20 slots as 20 lines; the file is replaced only when the new one is
// complete. Raises CFileException when it cannot be written.
void ParamFileWrite(const char block[][PARAM_SLOT]);
void ParamFileWrite(const void* block);
// Line 1 (at most 29 bytes) in a buffer of the library that the next call overwrites;
// "" when the file does not exist (it is not created).
char* GetExecType();
// Replaces line 1 by type ("%d") and writes the file back. Raises CFileException.
void SetExecType(int type);
// Starts command; when it is not found, the program of the same name under the sibling
// folder (folder "..\start 1" with command "start 1" starts "..\start\start" with "1").
// Returns 1 when started, 0 after a message box saying why not.
int MyWinExec(const char* folder, const char* command);
