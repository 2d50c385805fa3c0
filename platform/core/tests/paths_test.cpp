// Suite paths over the host file system: drive table, mapping both ways, current drive
// and folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "plat/filestamp.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"

namespace fs = std::filesystem;

// Shift-JIS bytes (this test compiles as UTF-8): both 表 and ソ end with 0x5C, the
// backslash; ア and ヂ differ only in a trail byte that looks like 'A' / 'a'.
#define HYO "\x95\x5C"
#define SO "\x83\x5C"
#define SOFUTO "\x83\x5C\x83\x74\x83\x67"  // ソフト
#define A_KANA "\x83\x41"
#define DI_KANA "\x83\x61"

namespace {

class PathsTest : public ::testing::Test {
 protected:
  plat::test::TempSuite suite;
  std::string root = suite.root();
  void SetUp() override {
    fs::create_directories(root + "/C/Data/表/ソフト");
    std::ofstream(root + "/C/Data/表/ソフト/file.TXT") << "x";
    fs::create_directories(root + "/C/ア");
    fs::create_directories(root + "/D/sub");
  }
};

TEST_F(PathsTest, HostPathTable) {
  struct Row {
    const char* suite;
    const char* host;  // below the temporary root; nullptr: unmapped
  } rows[] = {
      // existing components resolve whatever their case; trail 0x5C is no separator
      {"C:\\DATA\\" HYO "\\" SOFUTO "\\FILE.txt", "/C/Data/表/ソフト/file.TXT"},
      {"c:/data/" HYO "/" SOFUTO "/new.txt", "/C/Data/表/ソフト/new.txt"},
      // folders spelled as on disk, the last name in another case or missing
      {"C:\\Data\\" HYO "\\" SOFUTO "\\FILE.txt", "/C/Data/表/ソフト/file.TXT"},
      {"C:\\Data\\NEW.txt", "/C/Data/NEW.txt"},
      {"C:\\Data\\" HYO "\\" SOFUTO "\\file.TXT\\x", "/C/Data/表/ソフト/file.TXT/x"},
      // missing components keep their spelling
      {"C:\\DATA\\NewDir\\Sub", "/C/Data/NewDir/Sub"},
      // a drive root with a doubled backslash before the name
      {"C:\\\\pirsel1.ini", "/C/pirsel1.ini"},
      {"C:\\", "/C"},
      {"C:", "/C"},
      // ".." never climbs above the drive root
      {"C:\\..\\..\\x", "/C/x"},
      {"C:\\Data\\..\\..\\..\\Data", "/C/Data"},
      {"C:\\DATA\\.\\" HYO "\\..\\" HYO, "/C/Data/表"},
      // the trail byte of ヂ is not folded onto ア
      {"C:\\" A_KANA, "/C/ア"},
      {"C:\\" DI_KANA, "/C/ヂ"},
      {"D:\\SUB\\a.b", "/D/sub/a.b"},
      {"\\data", "/C/Data"},
      {"E:\\x", nullptr},
  };
  for (const Row& r : rows) {
    std::string got = plat::HostPath(r.suite);
    if (!r.host) {
      EXPECT_EQ(got, "") << r.suite;
    } else {
      EXPECT_EQ(got, root + r.host) << r.suite;
    }
  }
}

// A file's stamp, by a path spelled as on disk or not: the file's own identity, size and
// times (through a link, the file it points at); nothing for a folder or a missing file.
TEST_F(PathsTest, StampOfAFile) {
  const std::string file = root + "/C/Data/表/ソフト/file.TXT";
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  fs::create_symlink(file, root + "/C/link.txt");
  for (const char* path : {"C:\\Data\\" HYO "\\" SOFUTO "\\file.TXT", "c:\\data\\" HYO "\\" SOFUTO "\\FILE.txt",
                           "C:\\link.txt"}) {
    SCOPED_TRACE(path);
    plat::FileStamp stamp;
    ASSERT_TRUE(plat::StampOfFile(path, &stamp));
    EXPECT_EQ(stamp.ino, (uint64_t)st.st_ino);
    EXPECT_EQ(stamp.size, 1);
    EXPECT_EQ(stamp.mtimeNsec, st.st_mtim.tv_nsec);
    EXPECT_EQ(stamp.ctimeSec, st.st_ctim.tv_sec);
  }
  plat::FileStamp stamp;
  EXPECT_FALSE(plat::StampOfFile("C:\\Data", &stamp));
  EXPECT_FALSE(plat::StampOfFile("C:\\Data\\none.txt", &stamp));
  EXPECT_FALSE(plat::StampOfFile("Q:\\x.txt", &stamp));
  // Settled: the last change lies more than two seconds back.
  EXPECT_FALSE(plat::ChangeSettled(st.st_mtim.tv_sec, st.st_ctim.tv_sec));
  EXPECT_TRUE(plat::ChangeSettled(st.st_mtim.tv_sec - 3, st.st_ctim.tv_sec - 3));
  EXPECT_FALSE(plat::ChangeSettled(st.st_mtim.tv_sec - 3, st.st_ctim.tv_sec));
}

TEST_F(PathsTest, RelativePathsFollowTheCurrentFolder) {
  ASSERT_EQ(_chdir("c:\\data\\" HYO), 0);
  char buf[MAX_PATH];
  ASSERT_NE(_getcwd(buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "C:\\Data\\" HYO);  // the spelling on disk
  EXPECT_EQ(fs::current_path(), fs::canonical(root + "/C/Data/表"));  // children inherit it

  EXPECT_EQ(plat::HostPath(SOFUTO "\\file.txt"), root + "/C/Data/表/ソフト/file.TXT");
  EXPECT_EQ(plat::HostPath("..\\x"), root + "/C/Data/x");
  EXPECT_EQ(plat::HostPath("..\\..\\..\\..\\y"), root + "/C/y");
  EXPECT_EQ(plat::HostPath("."), root + "/C/Data/表");
  EXPECT_EQ(plat::FullSuitePath("a\\.\\b\\..\\c\\"), "C:\\Data\\" HYO "\\a\\c");

  // Another drive keeps its own folder.
  ASSERT_EQ(_chdir("D:\\sub"), 0);
  EXPECT_EQ(_getdrive(), 4);
  EXPECT_EQ(plat::HostPath("f"), root + "/D/sub/f");
  EXPECT_EQ(plat::HostPath("C:f"), root + "/C/Data/表/f");
  ASSERT_NE(_getdcwd(3, buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "C:\\Data\\" HYO);
  ASSERT_EQ(_chdrive(3), 0);
  ASSERT_NE(_getcwd(buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "C:\\Data\\" HYO);

  EXPECT_EQ(_chdir("C:\\missing"), -1);
  EXPECT_EQ(_chdir("C:\\Data\\" HYO "\\" SOFUTO "\\file.txt"), -1);  // a file
  EXPECT_EQ(_chdrive(5), -1);                                          // E: unmapped
  EXPECT_EQ(_getdrive(), 3);

  // Buffers: too small gives ERANGE; nullptr allocates.
  char small[4];
  EXPECT_EQ(_getcwd(small, sizeof small), nullptr);
  char* dyn = _getcwd(nullptr, 0);
  ASSERT_NE(dyn, nullptr);
  EXPECT_STREQ(dyn, "C:\\Data\\" HYO);
  free(dyn);
}

TEST_F(PathsTest, WindowsCurrentDirectoryAndFullPathNames) {
  ASSERT_TRUE(SetCurrentDirectory("C:\\Data"));
  char buf[64];
  EXPECT_EQ(GetCurrentDirectory(sizeof buf, buf), 7u);
  EXPECT_STREQ(buf, "C:\\Data");
  EXPECT_EQ(GetCurrentDirectory(7, buf), 8u);  // the size needed, with the NUL
  EXPECT_FALSE(SetCurrentDirectory("C:\\nowhere"));

  char* part = nullptr;
  EXPECT_EQ(GetFullPathName("x\\..\\y.ini", sizeof buf, buf, &part), 13u);
  EXPECT_STREQ(buf, "C:\\Data\\y.ini");
  ASSERT_NE(part, nullptr);
  EXPECT_STREQ(part, "y.ini");
  EXPECT_EQ(GetFullPathName("sub\\", sizeof buf, buf, &part), 12u);
  EXPECT_STREQ(buf, "C:\\Data\\sub\\");
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(GetFullPathName("d:\\a\\b", 4, buf, nullptr), 7u);
}

TEST_F(PathsTest, SuitePathTakesTheLongestDriveFolder) {
  EXPECT_EQ(plat::SuitePath(root + "/C/Data/表/ソフト"), "C:\\Data\\" HYO "\\" SOFUTO);
  EXPECT_EQ(plat::SuitePath(root + "/C"), "C:\\");
  EXPECT_EQ(plat::SuitePath(root + "/C/../D/sub"), "D:\\sub");
  // Z: holds every other host path.
  std::string z = plat::SuitePath("/usr/bin");
  EXPECT_EQ(z, "Z:\\usr\\bin");
  plat::SetDrive('Q', root + "/C/Data");
  EXPECT_EQ(plat::SuitePath(root + "/C/Data/表"), "Q:\\" HYO);
  EXPECT_EQ(plat::SuitePath(root + "/C/Database"), "C:\\Database");
  plat::SetDrive('Z', "");
  EXPECT_EQ(plat::SuitePath("/usr/bin"), "");
}

// A host path reached through symbolic links maps by where the links lead, as they lead
// at the time of each call; a link that leads nowhere, and names below a missing folder or
// a file, keep their own spelling from there on.
TEST_F(PathsTest, SuitePathFollowsLinksAsTheyAreNow) {
  std::ofstream(root + "/C/plain.txt") << "x";
  fs::create_directory_symlink(root + "/C/Data", root + "/elsewhere");
  fs::create_directory_symlink(root + "/elsewhere", root + "/chain");
  fs::create_directory_symlink(root + "/nowhere", root + "/dangling");
  fs::create_directory_symlink(root + "/D", root + "/dlink");
  plat::SetDrive('Q', root + "/dlink/sub");
  std::string z = "Z:";
  for (char c : root) z += c == '/' ? '\\' : c;
  struct Row {
    std::string host, suite;
  } rows[] = {
      {root + "/elsewhere/" "表", "C:\\Data\\" HYO},
      {root + "/elsewhere/missing/x", "C:\\Data\\missing\\x"},
      {root + "/chain/" "表/ソフト", "C:\\Data\\" HYO "\\" SOFUTO},
      {root + "/dangling/x", z + "\\dangling\\x"},
      {root + "/C/plain.txt/x", "C:\\plain.txt\\x"},
      {root + "/D/sub/f", "Q:\\f"},   // the drive whose folder, followed, is the deepest
      {root + "/D/other", "D:\\other"},
  };
  for (const Row& r : rows) EXPECT_EQ(plat::SuitePath(r.host), r.suite) << r.host;
  // Switched by another program between two calls.
  fs::remove(root + "/elsewhere");
  fs::create_directory_symlink(root + "/D", root + "/elsewhere");
  EXPECT_EQ(plat::SuitePath(root + "/chain/sub"), "Q:\\");
  EXPECT_EQ(plat::SuitePath(root + "/elsewhere/x"), "D:\\x");
  plat::SetDrive('Q', "");
}

TEST_F(PathsTest, SplitAndJoin) {
  EXPECT_EQ(plat::SplitSuitePath("C:\\A\\\\" HYO "\\b\\"), (std::vector<std::string>{"C:", "A", HYO, "b"}));
  EXPECT_EQ(plat::SplitSuitePath("a/" SO "x"), (std::vector<std::string>{"a", SO "x"}));
  struct Row {
    const char *folder, *name, *joined;
  } rows[] = {
      {"C:\\A", "b.ini", "C:\\A\\b.ini"},
      {"C:\\A\\", "b.ini", "C:\\A\\b.ini"},
      {"C:\\A\\", "\\b.ini", "C:\\A\\b.ini"},
      {"C:\\" HYO, "x", "C:\\" HYO "\\x"},  // 0x5C at the end is half of 表
      {"C:\\" HYO "\\", "x", "C:\\" HYO "\\x"},
      {"", "x", "x"},
  };
  for (const Row& r : rows) EXPECT_EQ(plat::JoinSuitePath(r.folder, r.name), r.joined) << r.folder;
}

TEST_F(PathsTest, DriveTableFromEnvironmentAndFile) {
  setenv("ULDRA_DRIVES", ("C=" + root + "/C;A=!" + root + "/floppy;Z=").c_str(), 1);
  plat::ReloadDriveTable();
  EXPECT_EQ(GetDriveType("C:\\"), (UINT)DRIVE_FIXED);
  EXPECT_EQ(GetDriveType("A:\\"), (UINT)DRIVE_REMOVABLE);  // no medium in, still a drive
  EXPECT_TRUE(plat::IsRemovableDrive('a'));
  EXPECT_EQ(GetDriveType("D:\\"), (UINT)DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(GetDriveType("Z:\\"), (UINT)DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(GetDriveType("C:\\Data"), (UINT)DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(GetLogicalDrives(), (1u << 0) | (1u << 2));
  EXPECT_EQ(plat::HostPath("A:\\x"), root + "/floppy/x");

  // Without the variable, the configuration file.
  unsetenv("ULDRA_DRIVES");
  fs::create_directories(root + "/home/.config/uldra");
  std::ofstream(root + "/home/.config/uldra/drives.ini")
      << "# drives\r\n[drives]\r\nc = " << root << "/D\r\n\r\nB=!~/fd\r\n";
  EXPECT_EQ(plat::DriveTableFile(), root + "/home/.config/uldra/drives.ini");
  plat::ReloadDriveTable();
  EXPECT_EQ(plat::DriveFolder('C'), root + "/D");
  EXPECT_EQ(plat::DriveFolder('b'), root + "/home/fd");
  EXPECT_EQ(plat::DriveFolder('Z'), "/");
  EXPECT_EQ(GetDriveType("B:"), (UINT)DRIVE_REMOVABLE);
  EXPECT_EQ(plat::MappedDrives(), (std::vector<char>{'B', 'C', 'Z'}));
}

// An edited table file takes effect at the next look-up (a removable drive added while
// the program runs), keeping what SetDrive set and the current folder of an unchanged C:.
TEST_F(PathsTest, AnEditedTableFileIsReadAgain) {
  unsetenv("ULDRA_DRIVES");
  unsetenv("ULDRA_CWD");
  const std::string table = root + "/home/.config/uldra/drives.ini";
  fs::create_directories(root + "/home/.config/uldra");
  fs::create_directories(root + "/stick");
  std::ofstream(table) << "C=" << root << "/C\n";
  plat::ReloadDriveTable();
  plat::SetDrive('Q', root + "/D");
  ASSERT_EQ(_chdir("C:\\Data"), 0);
  EXPECT_EQ(GetDriveType("A:\\"), (UINT)DRIVE_NO_ROOT_DIR);

  std::ofstream(table) << "C=" << root << "/C\nA=!" << root << "/stick\nD=" << root << "/D\n";
  EXPECT_EQ(GetDriveType("A:\\"), (UINT)DRIVE_REMOVABLE);
  EXPECT_EQ(plat::HostPath("a:\\x.lzh"), root + "/stick/x.lzh");
  EXPECT_EQ(plat::DriveFolder('D'), root + "/D");
  EXPECT_EQ(plat::DriveFolder('Q'), root + "/D");
  char buf[MAX_PATH];
  EXPECT_STREQ(_getcwd(buf, sizeof buf), "C:\\Data");

  // A: pointed at another folder; C: moved loses its current folder; a removed file
  // unmaps the letters it held.
  fs::create_directories(root + "/usb");
  std::ofstream(table) << "C=" << root << "/D\nA=!" << root << "/usb\n";
  EXPECT_EQ(plat::HostPath("A:\\x.lzh"), root + "/usb/x.lzh");
  EXPECT_EQ(plat::DriveFolder('D'), "");
  EXPECT_STREQ(_getdcwd(3, buf, sizeof buf), "C:\\");
  fs::remove(table);
  EXPECT_EQ(plat::DriveFolder('A'), "");
  EXPECT_EQ(plat::DriveFolder('Q'), root + "/D");
}

// A command that names many files holds the table steady: an edit made meanwhile is read at
// the first look-up after the command, the table file not looked at for each path.
TEST_F(PathsTest, ASteadyTableIsReadOnceForTheCommand) {
  unsetenv("ULDRA_DRIVES");
  const std::string table = root + "/home/.config/uldra/drives.ini";
  fs::create_directories(root + "/home/.config/uldra");
  std::ofstream(table) << "C=" << root << "/C\n";
  plat::ReloadDriveTable();
  {
    std::ofstream(table) << "C=" << root << "/D\n";
    plat::DriveTableSteady command;  // made after the edit: the table as it is now
    EXPECT_EQ(plat::HostPath("C:\\x"), root + "/D/x");
    std::ofstream(table) << "C=" << root << "/C\nA=!" << root << "/stick\n";
    {
      plat::DriveTableSteady nested;
      EXPECT_EQ(plat::HostPath("C:\\x"), root + "/D/x");
    }
    EXPECT_EQ(plat::DriveFolder('A'), "");
    EXPECT_EQ(plat::HostPath("C:\\x"), root + "/D/x");
  }
  EXPECT_EQ(plat::HostPath("C:\\x"), root + "/C/x");
  EXPECT_EQ(plat::DriveFolder('A'), root + "/stick");
}

TEST_F(PathsTest, CurrentFolderAtStart) {
  // $ULDRA_CWD (UTF-8 on the host) names the folder...
  setenv("ULDRA_CWD", "C:\\DATA\\表|D:\\sub", 1);
  plat::ReloadDriveTable();
  char buf[MAX_PATH];
  EXPECT_STREQ(_getcwd(buf, sizeof buf), "C:\\Data\\" HYO);
  EXPECT_STREQ(_getdcwd(4, buf, sizeof buf), "D:\\sub");
  EXPECT_EQ(plat::CurrentDirsForChild(), "C:\\Data\\表|D:\\sub");

  // ...else the host working folder, mapped back.
  unsetenv("ULDRA_CWD");
  ASSERT_EQ(chdir((root + "/D/sub").c_str()), 0);
  plat::ReloadDriveTable();
  EXPECT_STREQ(_getcwd(buf, sizeof buf), "D:\\sub");
  EXPECT_EQ(_getdrive(), 4);

  // A folder that does not exist is not taken.
  setenv("ULDRA_CWD", "C:\\gone", 1);
  plat::ReloadDriveTable();
  EXPECT_STREQ(_getcwd(buf, sizeof buf), "D:\\sub");
}

TEST_F(PathsTest, ModuleFileName) {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  exe[n] = 0;
  std::string expect = "Z:" + std::string(exe);
  for (char& c : expect)
    if (c == '/') c = '\\';
  char buf[4096];
  DWORD len = GetModuleFileName(nullptr, buf, sizeof buf);
  EXPECT_EQ(std::string(buf, len), expect);
  // A drive that holds the program's folder names it shorter.
  plat::SetDrive('T', fs::path(exe).parent_path().string());
  len = GetModuleFileName(nullptr, buf, sizeof buf);
  EXPECT_EQ(std::string(buf, len), "T:\\" + fs::path(exe).filename().string());
  // Cut to the buffer, terminated, result = size.
  EXPECT_EQ(GetModuleFileName(nullptr, buf, 4), 4u);
  EXPECT_STREQ(buf, "T:\\");
}

}  // namespace
