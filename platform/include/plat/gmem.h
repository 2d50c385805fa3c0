// Movable global memory with handles: blocks the programs pass around (device modes,
// DIBs, drawing blocks). A handle stays valid until GlobalFree; Lock gives the block's
// address (blocks never move while locked; our blocks never move at all).
#pragma once
#include <cstddef>
#include "plat/wintypes.h"

typedef struct PlatGlobal* HGLOBAL;
enum : UINT { GMEM_FIXED = 0x0000, GMEM_MOVEABLE = 0x0002, GMEM_ZEROINIT = 0x0040,
              GHND = 0x0042, GPTR = 0x0040, GMEM_SHARE = 0x2000, GMEM_DDESHARE = 0x2000 };

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);      // nullptr on failure; zero-filled with GMEM_ZEROINIT
HGLOBAL GlobalReAlloc(HGLOBAL h, size_t bytes, UINT flags);
void* GlobalLock(HGLOBAL h);                        // nullptr for an invalid handle
BOOL GlobalUnlock(HGLOBAL h);                       // TRUE while still locked
size_t GlobalSize(HGLOBAL h);                       // 0 for an invalid handle
HGLOBAL GlobalFree(HGLOBAL h);                      // nullptr on success, h when invalid
UINT GlobalFlags(HGLOBAL h);                        // lock count in the low byte
HGLOBAL GlobalHandle(const void* p);                // the handle of a locked block's address
