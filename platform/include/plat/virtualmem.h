// The page allocator: committed, zero-filled blocks of whole pages, for the pools of the
// libraries. Blocks of 2 MB and more start on a 2 MB boundary and are backed by large
// pages where the system allows it, so that the first touch of many records costs few
// page faults. All calls are thread-safe.
#pragma once
#include <cstddef>
#include "plat/wintypes.h"

enum : DWORD { MEM_COMMIT = 0x1000, MEM_RESERVE = 0x2000, MEM_RELEASE = 0x8000, PAGE_READWRITE = 0x04 };

// address must be null (the system chooses); type MEM_COMMIT and/or MEM_RESERVE (both
// commit here); protect PAGE_READWRITE. nullptr on failure.
void* VirtualAlloc(void* address, size_t size, DWORD type, DWORD protect);
// Releases a whole block (type MEM_RELEASE, size 0). FALSE for an address no block starts at.
BOOL VirtualFree(void* address, size_t size, DWORD type);
