// The user's application-data folders as suite paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "plat/appdata.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"

namespace fs = std::filesystem;

namespace {

std::string ZPath(const std::string& host) {
  std::string s = "Z:" + host;
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

TEST(AppData, FoldersFollowTheXdgVariables) {
  plat::test::TempSuite suite;
  const std::string home = suite.root() + "/home";
  // Through Z: while no other drive holds them.
  EXPECT_EQ(plat::RoamingAppDataFolder(), ZPath(home + "/.local/share"));
  EXPECT_EQ(plat::LocalAppDataFolder(), ZPath(home + "/.local/state"));
  EXPECT_EQ(plat::ConfigFolderHost(), home + "/.config/uldra");

  // A drive that holds the home folder names them shorter.
  plat::SetDrive('H', home);
  EXPECT_EQ(plat::RoamingAppDataFolder(), "H:\\.local\\share");
  EXPECT_EQ(plat::LocalAppDataFolder(), "H:\\.local\\state");

  // The usual defaults when the variables are not set.
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_STATE_HOME");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", (suite.root() + "/C/user").c_str(), 1);
  EXPECT_EQ(plat::RoamingAppDataFolder(), "C:\\user\\.local\\share");
  EXPECT_EQ(plat::LocalAppDataFolder(), "C:\\user\\.local\\state");
  EXPECT_EQ(plat::ConfigFolderHost(), suite.root() + "/C/user/.config/uldra");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(plat::RoamingAppDataFolder(), "C:\\user\\.local\\share");
}

TEST(AppData, ShellFolders) {
  plat::test::TempSuite suite;
  plat::SetDrive('H', suite.root() + "/home");
  char path[MAX_PATH];
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, 0, path), 0);
  EXPECT_STREQ(path, "H:\\.local\\share");
  EXPECT_FALSE(plat::IsDirectory(path));  // named, not made
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), 0);
  EXPECT_STREQ(path, "H:\\.local\\state");
  EXPECT_TRUE(plat::IsDirectory(path));
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, 0, path), 0);
  EXPECT_STREQ(path, "H:\\");
  fs::create_directories(suite.root() + "/home/Documents");
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, 0, path), 0);
  EXPECT_STREQ(path, "H:\\Documents");
  EXPECT_LT(SHGetFolderPath(nullptr, 0x77, nullptr, 0, path), 0);  // unknown folder: a failure code

  // The work folder of the suite lands in the roaming folder.
  std::string work = std::string(plat::RoamingAppDataFolder()) + "\\uldra\\WORK\\";
  EXPECT_TRUE(plat::MakeDirs(work));
  EXPECT_TRUE(fs::is_directory(suite.root() + "/home/.local/share/uldra/WORK"));
}

}  // namespace
