// The address registry: handles fit a signed 32-bit slot, resolve while registered and
// never afterwards, and stay apart across threads.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "plat/addrhandle.h"

namespace {
TEST(AddressRegistry, HandlesResolveUntilReleased) {
  int a = 1, b = 2;
  const uint32_t ha = plat::RegisterAddress(&a);
  const uint32_t hb = plat::RegisterAddress(&b);
  const uint32_t ha2 = plat::RegisterAddress(&a);
  EXPECT_NE(ha, 0u);
  // Below 0x80000000 the top bit is clear, so the handle stays positive when held as a signed
  // 32-bit value.
  EXPECT_LT(ha, 0x80000000u);
  EXPECT_GE(ha, 0x10000u) << "far from small plain values";
  EXPECT_NE(ha, hb);
  EXPECT_NE(ha, ha2) << "each registration has its own handle";
  EXPECT_EQ(plat::ResolveAddress(ha), &a);
  EXPECT_EQ(plat::ResolveAddress(hb), &b);
  plat::ReleaseAddress(ha);
  EXPECT_EQ(plat::ResolveAddress(ha), nullptr);
  // Release goes by handle, not by address, so dropping ha must leave ha2 resolving to the same
  // variable.
  EXPECT_EQ(plat::ResolveAddress(ha2), &a) << "the other registration of a stays";
  plat::ReleaseAddress(hb);
  plat::ReleaseAddress(ha2);
  plat::ReleaseAddress(ha2);  // twice: ignored
  EXPECT_EQ(plat::RegisterAddress(nullptr), 0u);
  EXPECT_EQ(plat::ResolveAddress(0), nullptr);
  EXPECT_EQ(plat::ResolveAddress(12345), nullptr);
}

TEST(AddressRegistry, ScopedRegistrationEndsWithItsScope) {
  char text[] = "abc";
  // Declared outside the block so the number outlives the registration and can be tried again
  // afterwards.
  uint32_t h = 0;
  {
    plat::ScopedAddress s(text);
    h = s.handle();
    EXPECT_EQ(plat::ResolveAddress(h), text);
    EXPECT_GT(s.slot(), 0);
  }
  EXPECT_EQ(plat::ResolveAddress(h), nullptr);
}

TEST(AddressRegistry, ThreadsGetDistinctHandles) {
  constexpr int kThreads = 4, kEach = 2000;
  // Sized before the threads start: each thread touches only its own element t, so no lock is
  // needed here.
  std::vector<std::vector<uint32_t>> got(kThreads);
  std::vector<int> values(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        const uint32_t h = plat::RegisterAddress(&values[t]);
        // A failed resolve is stored as 0, which the EXPECT_NE after the join reports from the
        // main thread.
        if (plat::ResolveAddress(h) != &values[t]) got[t].push_back(0);
        got[t].push_back(h);
      }
    });
  for (auto& th : threads) th.join();
  std::set<uint32_t> all;
  for (auto& v : got)
    for (uint32_t h : v) {
      EXPECT_NE(h, 0u);
      all.insert(h);
      // Releases wait until every thread has finished registering, so all 4 * 2000 = 8000
      // registrations overlap and a repeated number cannot be mere reuse.
      plat::ReleaseAddress(h);
    }
  EXPECT_EQ(all.size(), (size_t)kThreads * kEach);
}
}  // namespace
