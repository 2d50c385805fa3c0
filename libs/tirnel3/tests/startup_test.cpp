// Start folder, settings file, system folder and the folder getters.
#include "tirnel3/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "plat/appdata.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "uldratest/testsupport.h"
#include "tirnel3/testing/installation.h"

namespace {

// The settings file names D:\SYS\ as the system folder and carries a title.
class StartupTest : public tirnel3::test::InstallationTest {
 protected:
  StartupTest() : InstallationTest("[DIR]\r\nPIRSEL=D:\\SYS\\\r\n[SYSTEM]\r\nTITLE=見積システム\r\n") {}
};

}  // namespace

TEST_F(StartupTest, StartFolderAndSettingsFile) {
  EXPECT_STREQ(SetCwd(), "C:\\ULDRA\\start");
  EXPECT_EQ(IniFilePath(), "C:\\ULDRA\\start\\pirsel1.ini");
  char buf[MAX_PATH] = {};
  EXPECT_EQ(GetIniFile(buf), buf);
  EXPECT_STREQ(buf, "C:\\ULDRA\\start\\pirsel1.ini");
  EXPECT_STREQ(GetPathIni(buf), "D:\\SYS\\");
  EXPECT_STREQ(GetSystemTitle(buf), "見積システム");
}

TEST_F(StartupTest, SystemFolderIsStoredAsGiven) {
  CString& stored = SetSystemDrv("E:\\X\\");
  EXPECT_EQ(&stored, &GetSysDrv());
  EXPECT_EQ(GetSysDrv(), "E:\\X\\");
  SetSystemDrv("D:\\SYS\\");
}

TEST_F(StartupTest, FolderGetters) {
  struct Case {
    const char* name;
    CString& (*getter)();
    const char* want;
  };
  const Case cases[] = {
      {"GetSysDrv", GetSysDrv, "D:\\SYS\\"},
      {"GetTanaDrv", GetTanaDrv, "D:\\SYS\\data\\"},
      {"GetGrpDrv", GetGrpDrv, "D:\\SYS\\data\\"},
      {"GetBmpDrv", GetBmpDrv, "D:\\SYS\\BMP\\"},
      {"GetLayoutDrv", GetLayoutDrv, "D:\\SYS\\LAYOUT\\"},
      {"GetMailDrv", GetMailDrv, "D:\\SYS\\MAIL\\"},
      {"GetWaveDrv", GetWaveDrv, "D:\\SYS\\WAV\\"},
      {"GetLogoDrv", GetLogoDrv, "D:\\SYS\\LOGO\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.getter(), c.want) << c.name;
}

TEST_F(StartupTest, DataFoldersByKind) {
  struct Case {
    int kind;
    const char* want;
  };
  const Case cases[] = {
      {1, "D:\\SYS\\DATA\\見積\\"}, {2, "D:\\SYS\\DATA\\請求\\"}, {3, "D:\\SYS\\DATA\\単票\\"},
      {4, "D:\\SYS\\DATA\\単票\\"}, {0, "D:\\SYS\\DATA\\"},        {5, "D:\\SYS\\DATA\\"},
      {7, "D:\\SYS\\DATA\\"},       {-1, "D:\\SYS\\DATA\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetDataDrv(c.kind), c.want) << c.kind;
}

TEST_F(StartupTest, MasterFoldersByTradeAndSet) {
  struct Case {
    int trade, sub;
    const char* want;
  };
  const Case cases[] = {
      {1, -1, "D:\\SYS\\MASTER\\電気\\"},   {2, -1, "D:\\SYS\\MASTER\\水道\\"},
      {3, -1, "D:\\SYS\\MASTER\\設備\\"},   {4, -1, "D:\\SYS\\MASTER\\建築\\"},
      {2, 0, "D:\\SYS\\MASTER\\水道\\1\\"}, {1, 3, "D:\\SYS\\MASTER\\電気\\4\\"},
      {4, 1, "D:\\SYS\\MASTER\\建築\\2\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetMstDrv(c.trade, c.sub), c.want) << c.trade << "," << c.sub;
  // Trade 10 is the work folder, whatever the set.
  std::string work = GetWorkDrv().c_str();
  EXPECT_EQ(GetMstDrv(10, 5), work.c_str());
  EXPECT_EQ(GetMstDrv(10, -1), work.c_str());
}

TEST_F(StartupTest, EachGetterOwnsItsString) {
  CString& data = GetDataDrv(1);
  EXPECT_EQ(data, "D:\\SYS\\DATA\\見積\\");
  CString& bmp = GetBmpDrv();
  CString& mst = GetMstDrv(1, -1);
  CString kept = data;  // a caller that keeps a folder copies it
  EXPECT_EQ(&GetDataDrv(2), &data);
  EXPECT_EQ(data, "D:\\SYS\\DATA\\請求\\");  // the same getter overwrote it
  EXPECT_EQ(kept, "D:\\SYS\\DATA\\見積\\");
  EXPECT_EQ(bmp, "D:\\SYS\\BMP\\");           // other getters did not
  EXPECT_EQ(mst, "D:\\SYS\\MASTER\\電気\\");
  CString& work = GetWorkDrv();
  std::string workText = work.c_str();
  GetMstDrv(10, 0);
  GetMstDrv(3, 2);
  EXPECT_EQ(work, workText.c_str());  // the work folder through GetMstDrv leaves GetWorkDrv's
  EXPECT_EQ(data, "D:\\SYS\\DATA\\請求\\");
  EXPECT_NE(&GetTanaDrv(), &GetGrpDrv());
}

TEST_F(StartupTest, WorkFolderIsCreatedInTheUsersApplicationData) {
  std::string roaming = plat::RoamingAppDataFolder();
  ASSERT_FALSE(roaming.empty());
  EXPECT_FALSE(plat::IsDirectory(roaming + "\\uldra"));  // a fresh profile
  EXPECT_EQ(GetWorkDrv(), (roaming + "\\uldra\\WORK\\").c_str());
  EXPECT_TRUE(plat::IsDirectory(roaming + "\\uldra\\WORK"));
  // Taken away between two calls (by another program): the next call makes it again.
  ASSERT_TRUE(plat::RemoveTree(roaming + "\\uldra"));
  EXPECT_EQ(GetWorkDrv(), (roaming + "\\uldra\\WORK\\").c_str());
  EXPECT_TRUE(plat::IsDirectory(roaming + "\\uldra\\WORK"));
}

TEST_F(StartupTest, WorkFolderFallsBackUnderTheSystemFolder) {
  // No drive holds the user's data folder (the test's home lies outside C: and D:, and
  // Z: is taken off the table): the folder cannot be named.
  setenv("ULDRA_DRIVES", (std::string(getenv("ULDRA_DRIVES")) + ";Z=").c_str(), 1);
  plat::ReloadDriveTable();
  char path[MAX_PATH] = {};
  if (SHGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, 0, path) == 0 && path[0] != 0)
    GTEST_SKIP() << "the platform still names an application-data folder: " << path;
  EXPECT_EQ(GetWorkDrv(), "D:\\SYS\\WORK\\");
  EXPECT_TRUE(plat::IsDirectory("D:\\SYS\\WORK"));
}

TEST_F(StartupTest, ReadQuenzFileChecksTheSystemFolderSetting) {
  plat::MessageBoxScript boxes;
  EXPECT_TRUE(ReadQuenzFile());
  EXPECT_TRUE(boxes.boxes().empty());

  suite().Write("C:\\ULDRA\\start\\pirsel1.ini", "[DIR]\r\nPIRSEL=\r\n");
  EXPECT_FALSE(ReadQuenzFile());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
  EXPECT_EQ(boxes.boxes()[0].text, "");
  EXPECT_EQ(boxes.boxes()[0].caption, "環境PATH ERR");
  EXPECT_EQ(boxes.boxes()[0].type, (UINT)MB_OK);

  ASSERT_TRUE(DeleteFile("C:\\ULDRA\\start\\pirsel1.ini"));
  EXPECT_FALSE(ReadQuenzFile());
  EXPECT_EQ(boxes.boxes().size(), 2u);
}

TEST_F(StartupTest, SetPathIniWritesNineKeysAndReturns4) {
  char block[9][100] = {};
  const char* values[9] = {"D:\\SYS\\DATA\\", "D:\\SYS\\MASTER\\", "D:\\SYS\\WORK\\",
                           "D:\\SYS\\BMP\\",  "D:\\SYS\\WAV\\",    "D:\\SYS\\LAYOUT\\",
                           "D:\\SYS\\LOGO\\", "D:\\SYS\\MAIL\\",   "E:\\NEW\\"};
  for (int i = 0; i < 9; ++i) strcpy(block[i], values[i]);
  memset(block[7], 'M', 100);  // no terminator within its 100 bytes: cut, never read past
  EXPECT_EQ(SetPathIni(block), 4);
  const char* keys[9] = {"DATA", "MASTER", "WORK", "BMP", "WAV", "LAYOUT", "LOGO", "MAIL", "PIRSEL"};
  const std::string ini = IniFilePath();
  for (int i = 0; i < 9; ++i) {
    char buf[200] = {};
    GetPrivateProfileString("DIR", keys[i], "?", buf, sizeof buf, ini.c_str());
    if (i == 7)
      EXPECT_EQ(std::string(buf), std::string(99, 'M'));
    else
      EXPECT_STREQ(buf, values[i]) << keys[i];
  }
  char buf[100];
  EXPECT_STREQ(GetPathIni(buf), "E:\\NEW\\");
  // The keys are written in their fixed order.
  std::string text = suite().Read("C:\\ULDRA\\start\\pirsel1.ini");
  size_t last = 0;
  for (const char* k : {"DATA=", "MASTER=", "WORK=", "BMP=", "WAV=", "LAYOUT=", "LOGO=", "MAIL="}) {
    size_t at = text.find(std::string("\n") + k);
    ASSERT_NE(at, std::string::npos) << k;
    EXPECT_GT(at, last) << k;
    last = at;
  }
}

TEST_F(StartupTest, SetPathIniReturns4EvenWhenTheWritesFail) {
  // The settings file's name is taken by a folder: every write fails.
  ASSERT_TRUE(DeleteFile("C:\\ULDRA\\start\\pirsel1.ini"));
  ASSERT_TRUE(plat::MakeDirs("C:\\ULDRA\\start\\pirsel1.ini"));
  char block[9][100] = {};
  EXPECT_EQ(SetPathIni(block), 4);
}

TEST_F(StartupTest, PathIniIsCutTo99Bytes) {
  std::string longValue(150, 'p');
  suite().Write("C:\\ULDRA\\start\\pirsel1.ini", "[DIR]\r\nPIRSEL=" + longValue + "\r\n");
  char buf[100];
  GetPathIni(buf);
  EXPECT_EQ(std::string(buf), std::string(99, 'p'));
}

TEST_F(StartupTest, DriveRootStartFolderDoublesTheBackslash) {
  ASSERT_EQ(0, _chdir("C:\\"));
  EXPECT_STREQ(SetCwd(), "C:\\");
  EXPECT_EQ(IniFilePath(), "C:\\\\pirsel1.ini");
  suite().Write("C:\\pirsel1.ini", "[DIR]\r\nPIRSEL=D:\\ROOT\\\r\n");
  char buf[100];
  EXPECT_STREQ(GetPathIni(buf), "D:\\ROOT\\");
}

TEST_F(StartupTest, LongStartFolderWorks) {
  std::string folder = "C:\\" + std::string(70, 'a') + "\\" + std::string(70, 'b') + "\\開始";
  ASSERT_TRUE(plat::MakeDirs(folder));
  ASSERT_EQ(0, _chdir(folder.c_str()));
  EXPECT_EQ(std::string(SetCwd()), folder);
  EXPECT_GT(IniFilePath().size(), 63u);
  suite().Write(folder + "\\pirsel1.ini", "[DIR]\r\nPIRSEL=D:\\LONG\\\r\n");
  char buf[100];
  EXPECT_STREQ(GetPathIni(buf), "D:\\LONG\\");
  EXPECT_TRUE(ReadQuenzFile());
  std::string big(IniFilePath().size() + 1, '\0');
  EXPECT_EQ(std::string(GetIniFile(big.data(), (int)big.size())), folder + "\\pirsel1.ini");
  // A buffer too small for the path gets no part of it (a cut path names another file),
  // and nothing is written past its end; the old form passes the 64 bytes its callers have.
  for (int size : {64, (int)IniFilePath().size()}) {
    SCOPED_TRACE(size);
    std::string guarded(300, '#');
    if (size == 64) GetIniFile(guarded.data());
    else GetIniFile(guarded.data(), size);
    EXPECT_EQ(guarded[0], '\0');
    EXPECT_EQ(guarded.substr((size_t)size), std::string(300 - (size_t)size, '#'));
  }
}

TEST_F(StartupTest, CadcmdIniIsTheLocalApplicationDataFolder) {
  plat::MessageBoxScript boxes;
  CString& folder = GetCadcmdIni();
  EXPECT_EQ(folder, plat::LocalAppDataFolder().c_str());
  EXPECT_FALSE(folder.IsEmpty());
  EXPECT_EQ(&GetCadcmdIni(), &folder);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(StartupTest, CadcmdIniKeepsItsResultWhenTheFolderCannotBeNamed) {
  plat::MessageBoxScript boxes;
  std::string before = GetCadcmdIni().c_str();
  ASSERT_FALSE(before.empty());
  setenv("ULDRA_DRIVES", (std::string(getenv("ULDRA_DRIVES")) + ";Z=").c_str(), 1);
  plat::ReloadDriveTable();
  char path[MAX_PATH] = {};
  if (SHGetFolderPath(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path) == 0 && path[0] != 0)
    GTEST_SKIP() << "the platform still names the local application-data folder: " << path;
  for (int call = 1; call <= 2; ++call) {
    EXPECT_EQ(GetCadcmdIni(), before.c_str());
    ASSERT_EQ(boxes.boxes().size(), (size_t)call);
    EXPECT_EQ(boxes.boxes().back().text, "環境フォルダを取得出来ませんでした。");
    EXPECT_EQ(boxes.boxes().back().caption, "エラー");
    EXPECT_EQ(boxes.boxes().back().owner, nullptr);
  }
}

namespace {

// Asks for the work folder in a child process, as a program does at its start: the box it
// showed (empty when none) and whether it went on with the folder.
struct WorkAsked {
  bool used = false;
  std::string box;
};

WorkAsked AskWorkFolderInAChild() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& r) {
      (void)!write(pipeFds[1], r.text.data(), r.text.size());
      return IDOK;
    });
    GetWorkDrv();
    _exit(0);
  }
  close(pipeFds[1]);
  WorkAsked got;
  char buf[1024];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) got.box.append(buf, (size_t)n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  got.used = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return got;
}

}  // namespace

// A work folder that is not the user's alone is never used: the program says which folder
// and what is wrong with it, and ends. Another user's folder put in its place, and a link,
// are both refused; one of the user's own left open to others is made private and used.
TEST_F(StartupTest, AWorkFolderThatIsNotTheUsersAloneIsNeverUsed) {
  const std::string uldra = plat::HostPath(plat::RoamingAppDataFolder() + "\\uldra");
  const std::string work = uldra + "/WORK";
  const std::string elsewhere = suite().root() + "/elsewhere";
  const std::string noOther = plat::test::OtherUserWhyNot();
  struct Case {
    const char* what;
    bool needsRoot;
    std::function<void()> plant;
    const char* fault;  // nullptr: used
  };
  const std::vector<Case> cases = {
      {"a link", false, [&] { ASSERT_EQ(symlink(elsewhere.c_str(), work.c_str()), 0); }, "リンクか、フォルダではないものです。"},
      {"the user's own, open to all", false,
       [&] {
         ASSERT_EQ(mkdir(work.c_str(), 0700), 0);
         ASSERT_EQ(chmod(work.c_str(), 0777), 0);
       },
       nullptr},
      {"another user's", true,
       [&] {
         ASSERT_EQ(mkdir(work.c_str(), 0700), 0);
         ASSERT_EQ(chown(work.c_str(), plat::test::kOtherUid, plat::test::kOtherUid), 0);
       },
       "他のユーザーのフォルダです。"},
      {"in another user's folder others may write", true,
       [&] {
         ASSERT_EQ(mkdir(work.c_str(), 0700), 0);
         ASSERT_EQ(chown(uldra.c_str(), plat::test::kOtherUid, plat::test::kOtherUid), 0);
         ASSERT_EQ(chmod(uldra.c_str(), 0777), 0);
       },
       "このフォルダのある場所が他のユーザーのフォルダです。"},
  };
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !noOther.empty()) {
      std::cout << "[ note ] " << c.what << " is not tried: " << noOther << "\n";
      continue;
    }
    std::filesystem::remove_all(uldra);
    std::filesystem::create_directories(uldra);
    ASSERT_EQ(chmod(uldra.c_str(), 0700), 0);
    c.plant();
    const WorkAsked got = AskWorkFolderInAChild();
    if (!c.fault) {
      EXPECT_TRUE(got.used);
      EXPECT_EQ(got.box, "");
      struct stat st;
      ASSERT_EQ(stat(work.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0700u);
      continue;
    }
    EXPECT_FALSE(got.used);
    EXPECT_NE(got.box.find("uldra\\WORK"), std::string::npos) << got.box;
    EXPECT_NE(got.box.find(c.fault), std::string::npos) << got.box;
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  }
}
