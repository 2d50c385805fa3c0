// A member of 1.2 GB both ways, kept cheap: the file is sparse, the archive a few hundred
// bytes or a few megabytes, and the extracted file comes out sparse again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "plat/files.h"
#include "plat/testsupport.h"
#include "unlha32/unlha32.h"

namespace {

constexpr uint64_t kBig = 1200000000ull;

bool HaveLhasa() { return std::system("command -v lha > /dev/null 2>&1") == 0; }

TEST(BigMember, ASparseMemberOf1200MBGoesBothWays) {
  // Half a minute of processor time: run where ULDRA_BIG_TESTS is set.
  if (!std::getenv("ULDRA_BIG_TESTS")) GTEST_SKIP() << "set ULDRA_BIG_TESTS=1 to run";
  plat::test::TempSuite suite;
  // Ours archives a sparse file of 1.2 GB of zeros; lhasa checks the archive.
  suite.Write("C:\\IN\\zeros.bin", "");
  std::filesystem::resize_file(suite.host("C:\\IN\\zeros.bin"), kBig);
  char out[256];
  ASSERT_EQ(ArcCommand(nullptr, "a C:\\Z.lzh C:\\IN\\zeros.bin", out, sizeof out), 0) << out;
  EXPECT_LT(plat::FileSize("C:\\Z.lzh"), int64_t(16) << 20);
  if (HaveLhasa()) {
    std::string cmd = "lha tq '" + suite.host("C:\\Z.lzh") + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  // And extracts it again: all 1.2 GB, checked by size and check sum on the way.
  std::filesystem::remove(suite.host("C:\\IN\\zeros.bin"));
  ASSERT_EQ(ArcCommand(nullptr, "x C:\\Z.lzh C:\\OUT\\", out, sizeof out), 0) << out;
  EXPECT_EQ(plat::FileSize("C:\\OUT\\zeros.bin"), int64_t(kBig));
  std::filesystem::remove(suite.host("C:\\OUT\\zeros.bin"));
}

}  // namespace
