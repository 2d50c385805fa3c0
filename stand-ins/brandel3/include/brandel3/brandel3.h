// Attached documents of an estimate or a ledger entry: one file per extension, named by
// the owner's base (folder and file stem) followed by the extension (".WVZ" for the
// conditions document, ".DOC" for the word-processor document).
#pragma once

// Copies base + ext from the source base to the target base, overwriting: 1 copied, 0
// no such document, -1 the copy failed (the target is then as it was).
int DocCopyFile(const char* sourceBase, const char* targetBase, const char* ext);
// Deletes base + ext: 1 deleted, 0 no such document, -1 it could not be deleted.
int DocDelFile(const char* base, const char* ext);
// 1 when the document base + ext exists, else 0.
int DocGetFileCnt(const char* base, const char* ext);
// Mode 1 opens the document with the desktop's opener; mode 2 starts the word processor
// of the suite settings ([SYSTEM] DOCPATH folder, program name [brandel3] WORDPROC,
// default "wordproc") with the document's host path as its one argument; a document that
// does not exist yet is passed on for the word processor to make, when its folder exists.
// Non-zero when started.
int ExeWord(const char* document, int mode);
// As ExeWord; when the program was started and process is not null, *process is its
// handle, for the caller to learn how it ended and to close.
int ExeWordProcess(const char* document, int mode, void** process);
