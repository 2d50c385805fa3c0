// Global memory handles: lifecycle, locks, sizes, reallocation, lookups, threads.
#include "plat/allocfail.h"
#include "plat/gmem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

TEST(GlobalMemory, Lifecycle) {
  size_t before = plat::GlobalBlockCount();
  HGLOBAL h = GlobalAlloc(GHND, 100);
  ASSERT_NE(h, nullptr);
  EXPECT_LT((uintptr_t)h, (uintptr_t)1 << 31);  // fits a 32-bit field
  EXPECT_EQ(GlobalSize(h), 100u);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
  auto* p = (unsigned char*)GlobalLock(h);
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 100; i++) EXPECT_EQ(p[i], 0) << i;  // zero-filled
  std::memset(p, 0xAB, 100);
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
  EXPECT_EQ(GlobalLock(h), p);  // a second lock, same address
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_TRUE(GlobalUnlock(h));   // still locked once
  EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
  EXPECT_FALSE(GlobalUnlock(h));  // not locked at all
  EXPECT_NE(GetLastError(), (DWORD)ERROR_SUCCESS);
  EXPECT_EQ(plat::GlobalBlockCount(), before + 1);
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(plat::GlobalBlockCount(), before);
  // A freed handle stays invalid: nothing reuses it soon.
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_EQ(GlobalFlags(h), (UINT)GMEM_INVALID_HANDLE);
  EXPECT_EQ(GlobalHandle(p), nullptr);
  HGLOBAL h2 = GlobalAlloc(GHND, 10);
  EXPECT_NE(h2, h);
  GlobalFree(h2);
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
  EXPECT_EQ(GlobalLock(nullptr), nullptr);
  EXPECT_EQ(GlobalLock((HGLOBAL)(uintptr_t)0x7FFFFFF0), nullptr);
}

TEST(GlobalMemory, FixedBlocksAreHandlesToo) {
  HGLOBAL h = GlobalAlloc(GPTR, 16);
  ASSERT_NE(h, nullptr);
  void* p = GlobalLock(h);
  ASSERT_NE(p, nullptr);
  EXPECT_NE((void*)h, p);
  EXPECT_EQ(GlobalHandle(p), h);
  GlobalUnlock(h);
  GlobalFree(h);
  HGLOBAL z = GlobalAlloc(GMEM_MOVEABLE, 0);  // an empty block still has an address
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(GlobalSize(z), 0u);
  EXPECT_NE(GlobalLock(z), nullptr);
  GlobalUnlock(z);
  GlobalFree(z);
}

TEST(GlobalMemory, ReAlloc) {
  HGLOBAL h = GlobalAlloc(GHND, 8);
  auto* p = (char*)GlobalLock(h);
  std::memcpy(p, "ABCDEFGH", 8);
  // Growing a locked block needs leave to move it.
  EXPECT_EQ(GlobalReAlloc(h, 64, GMEM_ZEROINIT), nullptr);
  EXPECT_EQ(GlobalSize(h), 8u);
  // Shrinking stays in place even while locked.
  EXPECT_EQ(GlobalReAlloc(h, 4, 0), h);
  EXPECT_EQ(GlobalSize(h), 4u);
  EXPECT_EQ(GlobalLock(h), p);
  GlobalUnlock(h);
  GlobalUnlock(h);
  HGLOBAL same = GlobalReAlloc(h, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT);
  EXPECT_EQ(same, h);  // the handle stays, the block may move
  EXPECT_EQ(GlobalSize(h), 4096u);
  auto* q = (char*)GlobalLock(h);
  EXPECT_EQ(std::string(q, 4), "ABCD");
  for (int i = 4; i < 4096; i++) ASSERT_EQ(q[i], 0) << i;
  EXPECT_EQ(GlobalHandle(q), h);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalReAlloc(h, 10, GMEM_MODIFY | GMEM_MOVEABLE), h);  // attributes only
  EXPECT_EQ(GlobalSize(h), 4096u);
  GlobalFree(h);
  EXPECT_EQ(GlobalReAlloc(h, 10, GMEM_MOVEABLE), nullptr);
}

// The lock stamp tells a block that may have been written from one that was not: any lock,
// resize or new block gives a stamp never given before; reading the stamp or unlocking
// does not.
TEST(GlobalMemory, LockStampChangesWithEveryLockAndResize) {
  HGLOBAL h = GlobalAlloc(GHND, 16);
  const uint64_t made = plat::GlobalLockStamp(h);
  EXPECT_NE(made, 0u);
  EXPECT_EQ(plat::GlobalLockStamp(h), made);
  GlobalLock(h);
  const uint64_t locked = plat::GlobalLockStamp(h);
  EXPECT_GT(locked, made);
  GlobalUnlock(h);
  EXPECT_EQ(plat::GlobalLockStamp(h), locked);
  EXPECT_EQ(GlobalReAlloc(h, 8, 0), h);
  const uint64_t shrunk = plat::GlobalLockStamp(h);
  EXPECT_GT(shrunk, locked);
  EXPECT_EQ(GlobalReAlloc(h, 8, GMEM_MODIFY | GMEM_MOVEABLE), h);  // attributes only
  EXPECT_EQ(plat::GlobalLockStamp(h), shrunk);
  GlobalFree(h);
  EXPECT_EQ(plat::GlobalLockStamp(h), 0u);
  // A block made later under the same handle number has a stamp of its own.
  HGLOBAL again = GlobalAlloc(GHND, 16);
  EXPECT_GT(plat::GlobalLockStamp(again), shrunk);
  GlobalFree(again);
}

// The record of what a block was made from stays with it through locks and a growth that
// moves it, is replaced or cleared by the next one, is read only at its own length, is
// refused beyond its room, and goes with the block.
TEST(GlobalMemory, WhatABlockWasMadeFromStaysWithIt) {
  HGLOBAL h = GlobalAlloc(GHND, 16);
  const uint64_t record = 0x1122334455667788ull;
  uint64_t got = 0;
  EXPECT_EQ(plat::GlobalGetMadeFrom(h, &got, sizeof got), 0u) << "a new block has none";
  ASSERT_TRUE(plat::GlobalSetMadeFrom(h, &record, sizeof record));
  GlobalLock(h);
  GlobalUnlock(h);
  ASSERT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE), h);
  EXPECT_EQ(plat::GlobalGetMadeFrom(h, &got, sizeof got), sizeof got);
  EXPECT_EQ(got, record);
  uint32_t shorter = 0;
  EXPECT_EQ(plat::GlobalGetMadeFrom(h, &shorter, sizeof shorter), 0u);
  EXPECT_EQ(shorter, 0u) << "nothing copied at another length";
  const uint32_t other = 7;
  ASSERT_TRUE(plat::GlobalSetMadeFrom(h, &other, sizeof other));
  EXPECT_EQ(plat::GlobalGetMadeFrom(h, &got, sizeof got), 0u);
  EXPECT_EQ(plat::GlobalGetMadeFrom(h, &shorter, sizeof shorter), sizeof shorter);
  EXPECT_EQ(shorter, 7u);
  ASSERT_TRUE(plat::GlobalSetMadeFrom(h, nullptr, 0));
  EXPECT_EQ(plat::GlobalGetMadeFrom(h, &shorter, sizeof shorter), 0u);
  unsigned char full[plat::kMadeFromBytes + 1] = {1};
  EXPECT_TRUE(plat::GlobalSetMadeFrom(h, full, plat::kMadeFromBytes));
  EXPECT_FALSE(plat::GlobalSetMadeFrom(h, full, sizeof full)) << "longer than the room";
  EXPECT_EQ(plat::GlobalGetMadeFrom(h, full, plat::kMadeFromBytes), plat::kMadeFromBytes) << "the last one kept";
  ASSERT_TRUE(plat::GlobalSetMadeFrom(h, &record, sizeof record));
  GlobalFree(h);
  EXPECT_FALSE(plat::GlobalSetMadeFrom(h, &record, sizeof record));
  EXPECT_EQ(plat::GlobalGetMadeFrom(h, &got, sizeof got), 0u);
}

// A block whose bookkeeping cannot be had fails as an allocation does: null, nothing left
// behind, never an exception.
TEST(GlobalMemory, AllocationsThatFailGiveNull) {
  const size_t before = plat::GlobalBlockCount();
  HGLOBAL grown = GlobalAlloc(GHND, 8);
  long failures = plat::test::SweepAllocationFailures(
      [] {}, [] { if (HGLOBAL h = GlobalAlloc(GHND, 32)) GlobalFree(h); },
      [&](long nth, bool threw) { EXPECT_FALSE(threw) << "allocation " << nth; });
  EXPECT_GT(failures, 0) << "the block tables allocate";
  failures = plat::test::SweepAllocationFailures(
      [&] { ASSERT_NE(GlobalReAlloc(grown, 8, GMEM_MOVEABLE), nullptr); },
      [&] { GlobalReAlloc(grown, 4096, GMEM_MOVEABLE); },
      [&](long nth, bool threw) {
        EXPECT_FALSE(threw) << "allocation " << nth;
        EXPECT_TRUE(GlobalSize(grown) == 4096 || GlobalSize(grown) == 8) << "allocation " << nth;
        EXPECT_NE(GlobalLock(grown), nullptr);
        GlobalUnlock(grown);
      });
  EXPECT_GT(failures, 0);
  GlobalFree(grown);
  EXPECT_EQ(plat::GlobalBlockCount(), before);
}

TEST(GlobalMemory, ThreadSafe) {
  size_t before = plat::GlobalBlockCount();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; t++) {
    threads.emplace_back([t] {
      for (int i = 0; i < 2000; i++) {
        HGLOBAL h = GlobalAlloc(GHND, (size_t)(i % 64 + 1));
        auto* p = (unsigned char*)GlobalLock(h);
        p[0] = (unsigned char)t;
        EXPECT_EQ(GlobalHandle(p), h);
        GlobalUnlock(h);
        h = GlobalReAlloc(h, 200, GMEM_MOVEABLE);
        p = (unsigned char*)GlobalLock(h);
        EXPECT_EQ(p[0], (unsigned char)t);
        GlobalUnlock(h);
        EXPECT_EQ(GlobalFree(h), nullptr);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(plat::GlobalBlockCount(), before);
}

}  // namespace
