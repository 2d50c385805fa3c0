// The power-off request: a test's handler, the recording file for started programs, and
// no request at all from a program under the test runner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "plat/poweroff.h"
#include "uldratest/testsupport.h"

namespace {

TEST(PowerOffTest, HandlerRecordFileAndTheTestRunnerGuard) {
  plat::test::TempSuite suite;
  int calls = 0;
  plat::SetPowerOffHandler([&] { return ++calls == 1; });
  EXPECT_TRUE(plat::RequestPowerOff());
  EXPECT_FALSE(plat::RequestPowerOff());
  EXPECT_EQ(calls, 2);
  plat::SetPowerOffHandler(nullptr);

  const std::string record = suite.root() + "/poweroff.txt";
  setenv("ULDRA_POWEROFF_RECORD", record.c_str(), 1);
  EXPECT_TRUE(plat::RequestPowerOff());
  setenv("ULDRA_POWEROFF_ANSWER", "refuse", 1);
  EXPECT_FALSE(plat::RequestPowerOff());
  unsetenv("ULDRA_POWEROFF_ANSWER");
  unsetenv("ULDRA_POWEROFF_RECORD");
  std::ifstream in(record);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "poweroff\npoweroff\n");

  // Under the test runner nothing reaches the login manager.
  const char* bin = std::getenv("ULDRA_TEST_BIN");
  const std::string saved = bin ? bin : "";
  setenv("ULDRA_TEST_BIN", saved.empty() ? "/nonexistent" : saved.c_str(), 1);
  EXPECT_FALSE(plat::RequestPowerOff());
  if (saved.empty()) unsetenv("ULDRA_TEST_BIN");
}

}  // namespace
