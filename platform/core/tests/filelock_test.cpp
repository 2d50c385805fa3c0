// The lock between programs: a second holder is told it is busy until the first lets go,
// and a holder that goes lets go with it.
#include <gtest/gtest.h>

#include "plat/filelock.h"
#include "uldratest/testsupport.h"

TEST(FileLock, ASecondHolderWaitsForTheFirst) {
  plat::test::TempSuite suite;
  plat::FileLock a("C:\\x.lck"), b("C:\\X.LCK");
  ASSERT_TRUE(a.TryLock());
  EXPECT_FALSE(b.TryLock());
  EXPECT_TRUE(b.Busy());
  a.Unlock();
  EXPECT_TRUE(b.TryLock());
  {
    plat::FileLock c("C:\\x.lck");
    EXPECT_FALSE(c.TryLock());
    b.Unlock();
    EXPECT_TRUE(c.Lock());
  }
  EXPECT_TRUE(a.TryLock()) << "a holder that went still holds the lock";
  plat::FileLock d("Y:\\unmapped\\x.lck");
  EXPECT_FALSE(d.TryLock());
  EXPECT_FALSE(d.Busy());
}

TEST(FileLock, SharedHoldersKeepOutTheOneThatWantsItAlone) {
  plat::test::TempSuite suite;
  plat::FileLock a("C:\\x.lck"), b("C:\\x.lck"), alone("C:\\x.lck");
  ASSERT_TRUE(a.LockShared());
  ASSERT_TRUE(b.LockShared());
  EXPECT_FALSE(alone.TryLock());
  EXPECT_TRUE(alone.Busy());
  a.Unlock();
  EXPECT_FALSE(alone.TryLock()) << "one shared holder is left";
  b.Unlock();
  EXPECT_TRUE(alone.TryLock());
  alone.Unlock();
  plat::FileLock d("Y:\\unmapped\\x.lck");
  EXPECT_FALSE(d.LockShared());
}
