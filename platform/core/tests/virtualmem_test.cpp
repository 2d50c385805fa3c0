// The page allocator: zero-filled writable blocks, large ones on a 2 MB boundary, released
// once; wrong arguments refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "plat/virtualmem.h"

// Each pass takes one block through allocation, zero check, fill, two refused releases, the real
// release and a repeat; the calls after the loop need no block.
TEST(VirtualMem, BlocksAreZeroFilledAndReleasedOnce) {
  for (size_t size : {size_t(1), size_t(4096), size_t(70000), size_t(2) << 20, (size_t(3) << 20) + 5}) {
    SCOPED_TRACE(size);
    auto* p = static_cast<uint8_t*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(p, nullptr);
    if (size >= (size_t(2) << 20)) {
      EXPECT_EQ((uintptr_t)p % (2u << 20), 0u);
    }
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[size - 1], 0);
    // Writes every byte, so a later pass handed the same memory uncleared would fail its zero
    // checks.
    std::memset(p, 0x5A, size);
    // A release needs the exact base address and size 0; both refusals must leave the block
    // allocated, or the third call could not return TRUE.
    EXPECT_EQ(VirtualFree(p + 1, 0, MEM_RELEASE), FALSE);
    EXPECT_EQ(VirtualFree(p, size, MEM_RELEASE), FALSE);
    EXPECT_EQ(VirtualFree(p, 0, MEM_RELEASE), TRUE);
    EXPECT_EQ(VirtualFree(p, 0, MEM_RELEASE), FALSE);
  }
  int here = 0;
  EXPECT_EQ(VirtualAlloc(&here, 4096, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(VirtualAlloc(nullptr, 4096, 0, PAGE_READWRITE), nullptr);
  EXPECT_EQ(VirtualFree(nullptr, 0, MEM_RELEASE), FALSE);
}
