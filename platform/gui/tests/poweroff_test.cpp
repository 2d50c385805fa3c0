// The power-off request: a test's handler in the process; a program a test starts takes
// the test support's power-off, which records the request and never reaches the login
// manager; and nothing installed reads a test's setting from the environment.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plat/poweroff.h"
#include "uldratest/testsupport.h"

namespace {

const char kChildVar[] = "POWEROFF_TEST_CHILD";

// This program started again by a test: it asks for the power-off and ends with 10 when the
// request was accepted, 11 when refused.
struct PowerOffChild : ::testing::Environment {
  void SetUp() override {
    if (!std::getenv(kChildVar)) return;
    std::_Exit(plat::RequestPowerOff() ? 10 : 11);
  }
};
::testing::Environment* const g_child = ::testing::AddGlobalTestEnvironment(new PowerOffChild);

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PowerOffTest, AHandlerInTheProcessAnswers) {
  int calls = 0;
  plat::SetPowerOffHandler([&] { return ++calls == 1; });
  EXPECT_TRUE(plat::RequestPowerOff());
  EXPECT_FALSE(plat::RequestPowerOff());
  EXPECT_EQ(calls, 2);
  plat::SetPowerOffHandler(nullptr);
}

// A program a test starts records its request where the test asks, answered as the test
// says, and without a record file the request is refused.
TEST(PowerOffTest, AProgramATestStartsNeverPowersTheMachineOff) {
  plat::test::TempSuite suite;
  const std::string record = suite.root() + "/poweroff.txt";
  plat::test::ProgramOwner owner;
  auto run = [&](const std::vector<std::string>& env) {
    std::vector<std::string> all{std::string(kChildVar) + "=1"};
    all.insert(all.end(), env.begin(), env.end());
    const int status = owner.WaitForExit(owner.StartSelf(all), 120000);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run({"ULDRA_POWEROFF_RECORD=" + record}), 10);
  EXPECT_EQ(run({"ULDRA_POWEROFF_RECORD=" + record, "ULDRA_POWEROFF_ANSWER=refuse"}), 11);
  EXPECT_EQ(ReadAll(record), "poweroff\npoweroff\n");
  EXPECT_EQ(run({}), 11);
}

// The installed programs and libraries read none of the tests' settings: a test seam
// lives in the test support's own builds.
TEST(PowerOffTest, NothingInstalledReadsATestSetting) {
  const char* dir = std::getenv("ULDRA_SUITE_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "needs the built installation ($ULDRA_SUITE_DIR)";
  namespace fs = std::filesystem;
  std::string found;
  int looked = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || (e.status().permissions() & fs::perms::owner_exec) == fs::perms::none) continue;
    ++looked;
    const std::string bytes = ReadAll(e.path().string());
    // A program built on the test framework (the pictures for a look) is the tests' own.
    if (bytes.find("gtest_filter") != std::string::npos) continue;
    for (const char* seam : {"ULDRA_TEST_", "ULDRA_POWEROFF_", "ULDRA_BOX_RECORD"})
      if (bytes.find(seam) != std::string::npos) found += e.path().filename().string() + ": " + seam + "; ";
  }
  EXPECT_GT(looked, 10);
  EXPECT_EQ(found, "");
}

}  // namespace
