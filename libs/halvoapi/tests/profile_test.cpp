// Settings files with placeholders, not bound to a CAD window: the program folder for
// "%EXE_DIR%", the per-user copy for "%USER_LOCAL_APPDATA%" with its first copy, its
// refresh from a newer shipped file (".bak" first) and a refresh that fails half-way.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <string>

#include "halvoapi/halvoapi.h"
#include "plat/appdata.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "uldratest/testsupport.h"

namespace {
// Tests how settings file names with placeholders are resolved, and when a user's own copy is
// made, kept or replaced. Each test puts a shipped file beside the test program, reads or writes
// through the placeholder name, then looks at the real files. File times decide between keeping
// and refreshing, so the tests set them explicitly instead of waiting. The product name is set
// before each test and cleared after it.
std::string ProgramFolder() {
  char path[1024];
  GetModuleFileName(nullptr, path, sizeof path);
  std::string p = path;
  return p.substr(0, p.find_last_of('\\'));
}

// A folder of its own beside the test program (the "shipped" side), removed at the end.
struct Fixture : ::testing::Test {
  // Members are initialised in the order they are declared, so suite must stay first and sub must
  // come before the paths built from it.
  plat::test::TempSuite suite;
  // The process id keeps test programs that run at the same time out of each other's folders.
  std::string sub = "halvoapi_profile_" + std::to_string(getpid());
  std::string shippedDir = ProgramFolder() + "\\" + sub;
  std::string name = "%USER_LOCAL_APPDATA%" + sub + "\\app.ini";
  std::string shipped = shippedDir + "\\app.ini";
  std::string perUser() const { return plat::LocalAppDataFolder() + "\\Fenwo\\Prod\\" + sub + "\\app.ini"; }
  void SetUp() override {
    ASSERT_TRUE(plat::MakeDirs(shippedDir));
    QvCadApi_SetAppProductName("Prod");
  }
  // Tests in one process use the same folder name, so the files must go before the next test, and
  // the product name must not carry over.
  void TearDown() override {
    plat::RemoveTree(shippedDir);
    QvCadApi_SetAppProductName(nullptr);
  }
  std::string Get(const char* key, const std::string& file) {
    // The "?" tells an untouched buffer from the default "def", which means that the key was not
    // found.
    char buf[64] = "?";
    QvCadApi_GetPrivateProfileString("S", key, "def", buf, sizeof buf, file.c_str());
    return buf;
  }
  // Sets access and modification time alike, in whole seconds. A failed assertion in a helper like
  // this ends the helper, not the test that called it.
  void SetTime(const std::string& path, time_t t) {
    struct utimbuf u{t, t};
    ASSERT_EQ(0, utime(plat::HostPath(path).c_str(), &u));
  }
  time_t TimeOf(const std::string& path) {
    // Starts zeroed, so a file that does not exist gives time 0.
    struct stat st{};
    stat(plat::HostPath(path).c_str(), &st);
    return st.st_mtime;
  }
  // A per-user copy the user changed, then a shipped file newer than it.
  void UserCopyOlderThanShipped() {
    Ship("old", time(nullptr) - 2000);
    // This read creates the per-user copy, which the next lines then change. The resulting ages
    // are 1000 seconds for the copy and 10 for the shipped file, so the shipped one is newer.
    ASSERT_EQ(Get("K", name), "old");
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "mine", perUser().c_str()));
    SetTime(perUser(), time(nullptr) - 1000);
    Ship("new", time(nullptr) - 10);
  }
  void Ship(const char* value, time_t t) {
    ASSERT_TRUE(WritePrivateProfileString("S", "K", value, shipped.c_str()));
    // Must follow the write, which sets the file's time to now.
    SetTime(shipped, t);
  }
};

TEST_F(Fixture, NamesWithoutPlaceholderOrWithoutProductGoWhereTheySay) {
  ASSERT_TRUE(QvCadApi_WritePrivateProfileString("S", "K", "plain", "C:\\plain.ini"));
  EXPECT_TRUE(suite.Exists("C:\\plain.ini")) << "a name without placeholders is used unchanged";
  EXPECT_EQ(Get("K", "C:\\plain.ini"), "plain");

  ASSERT_TRUE(QvCadApi_WritePrivateProfileString("S", "K", "exe", ("%EXE_DIR%\\" + sub + "\\e.ini").c_str()));
  EXPECT_TRUE(plat::FileExists(shippedDir + "\\e.ini"));
  QvCadApi_SetAppProductName("");
  // Finds the value written through "%EXE_DIR%" above, so both placeholders lead to the same file
  // here.
  EXPECT_EQ(Get("K", "%USER_LOCAL_APPDATA%" + sub + "\\e.ini"), "exe")
      << "without a product name the per-user placeholder names the program folder";
  EXPECT_EQ(Get("missing", "%EXE_DIR%" + sub + "\\e.ini"), "def");
}

TEST_F(Fixture, FirstUseCopiesTheShippedFile) {
  Ship("shipped", time(nullptr) - 100);
  // Shows that the read on the next line is what creates the copy.
  EXPECT_FALSE(plat::FileExists(perUser()));
  EXPECT_EQ(Get("K", name), "shipped");
  EXPECT_TRUE(plat::FileExists(perUser()));
  // Nothing was replaced, so there must be no backup.
  EXPECT_FALSE(plat::FileExists(plat::LocalAppDataFolder() + "\\Fenwo\\Prod\\" + sub + "\\app.bak"));
}

TEST_F(Fixture, SameSecondAndNewerPerUserCopiesAreKept) {
  const time_t t = time(nullptr) - 1000;
  Ship("shipped", t);
  ASSERT_EQ(Get("K", name), "shipped");
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "mine", perUser().c_str()));
  // The write above moved the time to now. Setting it back to t tests the boundary: equal times do
  // not count as a newer shipped file.
  SetTime(perUser(), t);  // the same second as the shipped file
  EXPECT_EQ(Get("K", name), "mine");
  ASSERT_TRUE(QvCadApi_WritePrivateProfileString("S", "K", "written", name.c_str()));
  // t lies 1000 seconds back, so a later time proves that the write reached the per-user file.
  EXPECT_GT(TimeOf(perUser()), t);
  EXPECT_EQ(Get("K", name), "written") << "the user's newer copy is not replaced";
  EXPECT_FALSE(plat::FileExists(plat::LocalAppDataFolder() + "\\Fenwo\\Prod\\" + sub + "\\app.bak"));
}

TEST_F(Fixture, ANewerShippedFileReplacesTheCopyAfterABak) {
  UserCopyOlderThanShipped();
  EXPECT_EQ(Get("K", name), "new");
  const std::string bak = plat::LocalAppDataFolder() + "\\Fenwo\\Prod\\" + sub + "\\app.bak";
  char buf[32];
  // Reads the backup directly with an empty default, so a missing file or key cannot pass as
  // "mine".
  GetPrivateProfileString("S", "K", "", buf, sizeof buf, bak.c_str());
  EXPECT_STREQ(buf, "mine");
}

TEST_F(Fixture, AFailedReplaceLeavesThePerUserFileWhole) {
  UserCopyOlderThanShipped();
  {
    // The count picks the second rename, so it depends on how many renames the refresh does before
    // that step. The block ends the fault before the final read.
    plat::test::FileFault fault(plat::test::FileStep::Rename, 2);  // the copy over the per-user file
    char buf[32];
    QvCadApi_GetPrivateProfileString("S", "K", "def", buf, sizeof buf, name.c_str());
    // Without this check the test could not tell a failed replace from one that was never tried.
    EXPECT_TRUE(fault.Fired());
    EXPECT_STREQ(buf, "mine") << "the call goes on with the old per-user file";
  }
  // The old copy kept its old time, so the shipped file still counts as newer and the refresh runs
  // again.
  EXPECT_EQ(Get("K", name), "new") << "the next call refreshes it";
}

TEST_F(Fixture, WithoutAShippedFileThePerUserFileIsStillUsed) {
  // No shipped file of this name exists, so there is nothing to copy and the write itself has to
  // create the per-user file.
  const std::string alone = "%USER_LOCAL_APPDATA%" + sub + "\\alone.ini";
  ASSERT_TRUE(QvCadApi_WritePrivateProfileString("S", "K", "kept", alone.c_str()));
  EXPECT_EQ(Get("K", alone), "kept");
  EXPECT_TRUE(plat::FileExists(plat::LocalAppDataFolder() + "\\Fenwo\\Prod\\" + sub + "\\alone.ini"));
}
}  // namespace
