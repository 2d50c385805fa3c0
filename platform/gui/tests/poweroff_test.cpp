// The power-off request: a test's handler in the process; a program a test starts takes
// the test support's power-off, which records the request and never reaches the login
// manager; and nothing installed reads a test's setting from the environment.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>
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

// The installed programs and libraries, and the tools ./run runs from the build before the
// launcher starts (join-spellings), read none of the tests' settings: a test seam lives in
// the test support's own builds. Every name of the suite's own that such a file carries is
// one of the settings a user may give, or a name on the window system.
TEST(PowerOffTest, NothingInstalledReadsATestSetting) {
  const char* dir = std::getenv("ULDRA_SUITE_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "needs the built installation ($ULDRA_SUITE_DIR)";
  static const std::set<std::string> kSettings = {
      "ULDRA_DRIVES",           // the drive table, for a run of its own
      "ULDRA_CWD",              // the current folders a program hands to the program it starts
      "ULDRA_PORTS",            // the serial port table
      "ULDRA_PDF_DIR",          // the PDF printer's folder
      "ULDRA_NO_CUPS",          // the machine's print queues left out
      "ULDRA_SOUND_DEVICE",     // the sound device
      "ULDRA_WINDOW_REGISTRY",  // where the user's running programs list their windows
      "ULDRA_ATOM_DIR",         // where the user's atom tables live
      "ULDRA_MEDIUM_CAPACITY",  // the room of a folder that stands for a removable disk
      "ULDRA_SERVER_TIME",      // a window property (the server's clock), not a setting
      "ULDRA_QUESTION_DRAWN",   // a window property (a question's first picture), not a setting
  };
  namespace fs = std::filesystem;
  std::set<std::string> found;
  int looked = 0;
  std::vector<fs::directory_entry> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) files.push_back(e);
  const fs::path join = fs::path(dir).parent_path() / "tools" / "join-spellings";
  ASSERT_TRUE(fs::is_regular_file(join)) << join;
  files.emplace_back(join);
  for (const auto& e : files) {
    if (!e.is_regular_file() || (e.status().permissions() & fs::perms::owner_exec) == fs::perms::none) continue;
    ++looked;
    const std::string bytes = ReadAll(e.path().string());
    // A program built on the test framework (the pictures for a look) is the tests' own.
    if (bytes.find("gtest_filter") != std::string::npos) continue;
    for (size_t at = bytes.find("ULDRA_"); at != std::string::npos; at = bytes.find("ULDRA_", at + 1)) {
      size_t end = at + 6;
      while (end < bytes.size() && (std::isupper((unsigned char)bytes[end]) || std::isdigit((unsigned char)bytes[end]) ||
                                    bytes[end] == '_'))
        ++end;
      const std::string name = bytes.substr(at, end - at);
      if (!kSettings.count(name)) found.insert(e.path().filename().string() + ": " + name);
    }
  }
  EXPECT_GT(looked, 10);
  std::string list;
  for (const std::string& f : found) list += f + "; ";
  EXPECT_EQ(list, "");
}

}  // namespace
