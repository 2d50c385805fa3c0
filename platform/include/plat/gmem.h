// Movable global memory with handles: blocks the programs pass around (device modes,
// DIBs, drawing blocks). A handle stays valid until GlobalFree; Lock gives the block's
// address (blocks never move while locked; ours move only when GlobalReAlloc grows them).
//
// A handle is a small number (below 2^31) cast to HGLOBAL, so that a 32-bit field of a
// binding record can hold it; it is never the block's address, not even for GMEM_FIXED
// or GPTR: always reach the block through GlobalLock. Blocks are zero-filled; a block
// grows by GlobalReAlloc (it moves then: a locked block only with GMEM_MOVEABLE in the
// flags). All calls are thread-safe.
#pragma once
#include <cstddef>
#include <cstdint>
#include "plat/wintypes.h"

typedef struct PlatGlobal* HGLOBAL;
enum : UINT { GMEM_FIXED = 0x0000, GMEM_MOVEABLE = 0x0002, GMEM_ZEROINIT = 0x0040,
              GHND = 0x0042, GPTR = 0x0040, GMEM_SHARE = 0x2000, GMEM_DDESHARE = 0x2000,
              GMEM_NOCOMPACT = 0x0010, GMEM_NODISCARD = 0x0020, GMEM_MODIFY = 0x0080,
              GMEM_DISCARDABLE = 0x0100, GMEM_LOCKCOUNT = 0x00FF, GMEM_INVALID_HANDLE = 0x8000 };

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);      // nullptr on failure; zero-filled with GMEM_ZEROINIT
HGLOBAL GlobalReAlloc(HGLOBAL h, size_t bytes, UINT flags);
void* GlobalLock(HGLOBAL h);                        // nullptr for an invalid handle
BOOL GlobalUnlock(HGLOBAL h);                       // TRUE while still locked
size_t GlobalSize(HGLOBAL h);                       // 0 for an invalid handle
HGLOBAL GlobalFree(HGLOBAL h);                      // nullptr on success, h when invalid
UINT GlobalFlags(HGLOBAL h);                        // lock count in the low byte; GMEM_INVALID_HANDLE when invalid
HGLOBAL GlobalHandle(const void* p);                // the handle of a locked block's address

namespace plat {
size_t GlobalBlockCount();  // blocks alive (tests check for leaks with it)
// A number given anew, larger than any before, whenever the block is made, locked or resized:
// a block whose stamp is the same as before was not written through a lock since. 0 for
// an invalid handle.
uint64_t GlobalLockStamp(HGLOBAL h);
// What a block's contents were made from: a small record that the code which filled the
// block (a decoder) keeps with it, such as the source it decoded and the block's lock stamp
// at the time, so that code in any module that meets the block later (a library loaded
// twice, or loaded anew) can tell whether the contents are still what was made from that
// source. The record is the maker's own bytes, not part of the contents: neither a lock nor
// a resize changes it, and it goes with the block. Setting replaces it (null or no bytes:
// none); false for an invalid handle or a record longer than kMadeFromBytes.
// GlobalGetMadeFrom copies it out when it is exactly `bytes` long and returns that length,
// else 0.
inline constexpr size_t kMadeFromBytes = 64;
bool GlobalSetMadeFrom(HGLOBAL h, const void* record, size_t bytes);
size_t GlobalGetMadeFrom(HGLOBAL h, void* record, size_t bytes);
}  // namespace plat
