// Global atoms and registered window messages, shared by all programs of the user.
//
// Both tables live in the user's runtime folder ($ULDRA_ATOM_DIR when set, else
// "uldra-atoms" in plat::RuntimeFolderHost()), so that a text turned into
// an atom by one program can be read by another, and a message name registered by two
// programs gives both the same number.
//
// Names are Shift-JIS, 1 to 255 bytes, compared without regard to the case of the ASCII
// letters (a trail byte is never folded). A string atom is 0xC000-0xFFFF and counts its
// references: each GlobalAddAtom of the name adds one, each GlobalDeleteAtom takes one,
// and the atom goes with the last. "#n" (n decimal, 1-0xBFFF) and MAKEINTATOM(n) are
// integer atoms: they are n itself and never enter the table.
#pragma once
#include "plat/wintypes.h"

typedef WORD ATOM;
#define MAKEINTATOM(i) ((const char*)(uintptr_t)(WORD)(i))

ATOM GlobalAddAtom(const char* name);       // 0 on failure (bad name, table full)
ATOM GlobalFindAtom(const char* name);      // 0 when the table does not hold it
// Copies the atom's name (cut to size - 1 bytes, never inside a character) and returns
// the bytes copied; 0 for an atom that does not exist. An integer atom gives "#n".
UINT GlobalGetAtomName(ATOM atom, char* buf, int size);
ATOM GlobalDeleteAtom(ATOM atom);           // 0 on success, else the atom
#define GlobalAddAtomA GlobalAddAtom
#define GlobalFindAtomA GlobalFindAtom
#define GlobalGetAtomNameA GlobalGetAtomName

// The message number for a name (0xC000-0xFFFF): the same for the same name in every
// program of the user, for as long as the user's session lasts. 0 on failure.
UINT RegisterWindowMessage(const char* name);
#define RegisterWindowMessageA RegisterWindowMessage
