// The conversion from version 6 end to end, from installations written by the generator:
// what the target holds afterwards, what it keeps, the refusals, and a source file that
// exists but cannot be read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "convver6.h"
#include "morvelfixture.h"
#include "plat/profile.h"
#include "tirnel3/datarestore.h"

using morveltest::MorvelTest;
namespace fs = std::filesystem;

namespace {

const char* kInstallation = R"(
  "jisha": {"lines": {"1": {"0": "新会社", "1": "住所"}, "2": {"3": "二組目"}},
            "attrs": {"0": "10,20,30,40,1,2,3,face"}, "footer": "1,1,1,1,1,1,1,f"},
  "data_files": ["cabinet.dat", "shelf.dat"],
  "estimates": [{"holder": "見積", "stem": "a001", "children": 3},
                {"holder": "請求", "stem": "b002", "children": 1}],
  "sheets": ["c003"],
  "holder_files": [{"holder": "見積", "name": "a001.wvz"}, {"holder": "見積", "name": "a001.rzx"},
                   {"holder": "単票", "name": "c003.doc"}],
  "layouts": {"groups": ["", "本社"], "files": ["A見積.lyt", "表紙縦.lyt", "封筒長3.lyt", "X他.lyt"]},
  "masters": {"trades": [1, 2], "subs": [1], "groups": 2, "lines": 3},
  "program_inis": ["addprn.ini", "rekto.ini", "quenz.ini", "fuutou.ini", "samvet.ini", "varo3.ini", "varo4.ini"]
)";

class Ver6Test : public MorvelTest {
 protected:
  void OldTargetData() {
    Put("C:\\NEW\\DATA\\見積\\zz.atr", "old estimate");
    Put("C:\\NEW\\DATA\\old.dat", "old");
    Put("C:\\NEW\\LAYOUT\\A古い.lyt", "old layout");
    Put("C:\\NEW\\MASTER\\電気\\1\\zairyou1.mst", "target groups\r\n");
    Put("C:\\NEW\\MASTER\\電気\\1\\zai009-3.mst", "target items of a group the source lacks\r\n");
    Put("C:\\NEW\\MASTER\\電気\\2\\zairyou1.mst", "kept: the source has no sub-folder 2\r\n");
    Put("C:\\NEW\\varo5.ini", "[X]\r\nY=target\r\n");
    Put("C:\\NEW\\varo3.ini", "[X]\r\nY=target\r\n");
  }
};

TEST_F(Ver6Test, TargetHoldsTheSourceDataAndKeepsWhatTheSourceLacks) {
  MakeOld(kInstallation);
  OldTargetData();
  std::vector<std::string> status;
  ConvReport report;
  ASSERT_EQ(ConvertVer6(nullptr, [&](const std::string& s) { status.push_back(s); }, kTarget, kSource, &report), 1);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(report.failures.empty());
  const std::vector<std::string> texts = {"請求ホルダーの削除中", "見積ホルダーの削除中", "単票ホルダーの削除中",
                                          "レイアウトファイルの変換中...", "材料ファイルの変換中...",
                                          "住所情報の変換中..."};
  EXPECT_EQ(status, texts);

  // The data folder and the holders hold exactly the source's files.
  const morveltest::Tree before = [&] {
    morveltest::Tree t;
    morveltest::Snap(Host("D:\\OLD\\DATA"), "", &t);
    return t;
  }();
  morveltest::Tree after;
  morveltest::Snap(Host("C:\\NEW\\DATA"), "", &after);
  EXPECT_EQ(after, before);

  // Layouts: the listed prefixes and the envelopes (a group has a name), not the others.
  EXPECT_EQ(Get("C:\\NEW\\LAYOUT\\A見積.lyt"), Get("D:\\OLD\\LAYOUT\\A見積.lyt"));
  EXPECT_TRUE(Has("C:\\NEW\\LAYOUT\\表紙縦.lyt"));
  EXPECT_TRUE(Has("C:\\NEW\\LAYOUT\\封筒長3.lyt"));
  EXPECT_TRUE(Has("C:\\NEW\\LAYOUT\\layout.ini"));
  EXPECT_TRUE(Has("C:\\NEW\\LAYOUT\\logo.bmp"));
  EXPECT_FALSE(Has("C:\\NEW\\LAYOUT\\X他.lyt"));
  EXPECT_EQ(Get("C:\\NEW\\LAYOUT\\A古い.lyt"), "old layout");   // one the source lacks stays

  // Masters: copied where the source has them, the target's own kept where it has not.
  EXPECT_EQ(Get("C:\\NEW\\MASTER\\電気\\1\\zairyou1.mst"), Get("D:\\OLD\\MASTER\\電気\\1\\zairyou1.mst"));
  EXPECT_EQ(Get("C:\\NEW\\MASTER\\水道\\1\\zai002-3.mst"), Get("D:\\OLD\\MASTER\\水道\\1\\zai002-3.mst"));
  EXPECT_TRUE(Has("C:\\NEW\\MASTER\\電気\\1\\zai009-3.mst"));
  EXPECT_EQ(Get("C:\\NEW\\MASTER\\電気\\2\\zairyou1.mst"), "kept: the source has no sub-folder 2\r\n");
  EXPECT_EQ(Get("C:\\NEW\\MASTER\\電気\\kouji1.mst"), Get("D:\\OLD\\MASTER\\電気\\kouji1.mst"));

  // Program settings replaced; the one the source lacks stays.
  EXPECT_EQ(Get("C:\\NEW\\varo3.ini"), Get("D:\\OLD\\varo3.ini"));
  EXPECT_EQ(Get("C:\\NEW\\addprn.ini"), Get("D:\\OLD\\addprn.ini"));
  EXPECT_EQ(Get("C:\\NEW\\varo5.ini"), "[X]\r\nY=target\r\n");

  // Company information replaced, the other settings kept.
  char buf[100];
  const char* ini = "C:\\NEW\\pirsel1.ini";
  GetPrivateProfileString("自社情報", "0", "?", buf, sizeof buf, ini);
  EXPECT_STREQ(buf, "新会社");
  GetPrivateProfileString("自社情報", "5", "?", buf, sizeof buf, ini);
  EXPECT_STREQ(buf, "");
  GetPrivateProfileString("自社情報2", "3", "?", buf, sizeof buf, ini);
  EXPECT_STREQ(buf, "二組目");
  GetPrivateProfileString("TAX", "RITU", "?", buf, sizeof buf, ini);
  EXPECT_STREQ(buf, "10");
  GetPrivateProfileString("DIR", "DATA", "?", buf, sizeof buf, ini);
  EXPECT_STREQ(buf, "C:\\NEW\\DATA\\");
  EXPECT_FALSE(Has(Staging()));
}

TEST_F(Ver6Test, MissingSettingsFilesRefuseWithTheTargetUntouched) {
  // A settings file that is there but cannot be read refuses too: read as empty, it would
  // put every folder at the default "1".
  struct Case {
    bool source, target;
    const char* unreadable;
    const char* text;
  } cases[] = {{false, true, nullptr, "変換元もpirsel1.iniファイルがありません。"},
               {true, false, nullptr, "変換先のpirsel1.iniファイルがありません。"},
               {true, true, "D:\\OLD\\pirsel1.ini", "[D:\\OLD\\pirsel1.ini]を読めません。"},
               {true, true, "C:\\NEW\\pirsel1.ini", "[C:\\NEW\\pirsel1.ini]を読めません。"}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    if (c.source) MakeOld("");
    if (!c.target) _unlink("C:\\NEW\\pirsel1.ini");
    OldTargetData();
    const morveltest::Tree before = Snapshot(kTarget);
    boxes.Clear();
    std::unique_ptr<plat::test::UnreadableFile> unreadable;
    if (c.unreadable) unreadable = std::make_unique<plat::test::UnreadableFile>(Host(c.unreadable));
    EXPECT_EQ(ConvertVer6(nullptr, nullptr, kTarget, kSource), 0);
    unreadable.reset();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.text);
    EXPECT_EQ(boxes.boxes()[0].caption, "エラー");
    EXPECT_EQ(Snapshot(kTarget), before);
  }
}

// What an office files in folders of its data folder and of the holders (drawings, scans)
// comes along with the data; the target's own files there stay beside them, and a folder
// whose name cannot become a target name is named in the report.
TEST_F(Ver6Test, TheFilesOfTheDataFoldersSubFoldersComeAlong) {
  MakeOld(kInstallation);
  Put("D:\\OLD\\DATA\\図面\\2603\\平面図.tif", "drawing");
  Put("D:\\OLD\\DATA\\図面\\2603\\古い\\a.txt", "older");
  Put("D:\\OLD\\DATA\\見積\\a001\\scan.jpg", "scan");
  Put("D:\\OLD\\DATA\\単票\\写真\\c003.jpg", "photo");
  Put("C:\\NEW\\DATA\\図面\\own.tif", "the target's own drawing");
  fs::create_directories(Host("D:\\OLD\\DATA\\") + "/x\\y");
  std::ofstream(Host("D:\\OLD\\DATA\\") + "/x\\y/z.txt") << "z";
  ConvReport report;
  ASSERT_EQ(ConvertVer6(nullptr, nullptr, kTarget, kSource, &report), 1);
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_NE(report.failures[0].find("x\\y"), std::string::npos) << report.failures[0];
  EXPECT_EQ(Get("C:\\NEW\\DATA\\図面\\2603\\平面図.tif"), "drawing");
  EXPECT_EQ(Get("C:\\NEW\\DATA\\図面\\2603\\古い\\a.txt"), "older");
  EXPECT_EQ(Get("C:\\NEW\\DATA\\見積\\a001\\scan.jpg"), "scan");
  EXPECT_EQ(Get("C:\\NEW\\DATA\\単票\\写真\\c003.jpg"), "photo");
  EXPECT_EQ(Get("C:\\NEW\\DATA\\図面\\own.tif"), "the target's own drawing");
}

TEST_F(Ver6Test, UnreadableSourceFilesAndUnusableNamesAreCountedNotPassedOver) {
  MakeOld(kInstallation);
  // A settings file that is a folder exists and cannot be read; a name with a backslash
  // in it (a host file name) cannot become a target name.
  plat::MakeDirs("D:\\OLD\\varo5.ini\\");
  Put("D:\\OLD\\DATA\\見積\\keep.atr", "k");
  {
    std::ofstream(Host("D:\\OLD\\DATA\\見積\\") + "/a\\b.atr") << "x";
  }
  ConvReport report;
  ASSERT_EQ(ConvertVer6(nullptr, nullptr, kTarget, kSource, &report), 1);
  ASSERT_EQ(report.failures.size(), 2u) << report.failures[0];
  EXPECT_NE(report.failures[0].find("a\\b.atr"), std::string::npos);
  EXPECT_NE(report.failures[1].find("varo5.ini"), std::string::npos);
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\keep.atr"));
  EXPECT_TRUE(Has("C:\\NEW\\varo3.ini"));
}

// Another user who may write the old data folder puts links and a FIFO in it: a link to a
// folder of the user's private files (drawings), a link to a private file, a link to a holder itself,
// and a FIFO. The conversion copies no file through a link nor waits on the FIFO (which it
// would do holding the target's data locks): each is named in the report, the rest comes.
TEST_F(Ver6Test, LinksAndOddFilesInTheOldDataAreNamedNeverFollowedNorWaitedOn) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  MakeOld(kInstallation);
  ASSERT_NO_FATAL_FAILURE(OtherUsersLinksInTheOldData());
  const std::string data = Host("D:\\OLD\\DATA");
  ConvReport report;
  std::atomic<bool> ended{false};
  int result = -1;
  std::thread run([&] {
    result = ConvertVer6(nullptr, nullptr, kTarget, kSource, &report);
    ended = true;
  });
  const bool inTime = plat::test::WaitUntil([&] { return ended.load(); }, 60000);
  // Let a conversion waiting on the FIFO go, as often as it waits, so that the test can end.
  while (!ended) {
    const int w = open((data + "/fifo.dat").c_str(), O_WRONLY | O_NONBLOCK);
    if (w >= 0) close(w);
    usleep(10000);
  }
  run.join();
  EXPECT_TRUE(inTime) << "the conversion waited on the FIFO";
  ASSERT_EQ(result, 1);
  std::string failures;
  for (const std::string& f : report.failures) failures += f + "\n";
  EXPECT_EQ(report.failures.size(), 4u) << failures;
  for (const char* named : {"drawings (リンクのため変換しません)", "mail.dat (リンクのため変換しません)",
                            "loop (リンクのため変換しません)", "fifo.dat (通常のファイルではありません)"})
    EXPECT_NE(failures.find(named), std::string::npos) << named << "\n" << failures;
  EXPECT_EQ(OtherUsersLinksTaken(), std::vector<std::string>{});
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\a001.wvz"));
}

// Every data folder the suite has used holds its lock files; they are no data: the
// conversion neither copies the old ones nor replaces the target's, and goes on.
TEST_F(Ver6Test, TheLockFilesOfTheOldDataStayOut) {
  MakeOld(kInstallation);
  for (const std::string& lock : DataLockNames()) {
    Put("D:\\OLD\\DATA\\" + lock, "the old installation's lock");
    Put("C:\\NEW\\DATA\\" + lock, "the target's lock");
  }
  ConvReport report;
  ASSERT_EQ(ConvertVer6(nullptr, nullptr, kTarget, kSource, &report), 1) << report.stopped;
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes().front().text;
  EXPECT_TRUE(report.failures.empty());
  for (const std::string& lock : DataLockNames()) EXPECT_EQ(Get("C:\\NEW\\DATA\\" + lock), "the target's lock") << lock;
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\a001.wvz"));
}

// The installation folder that holds the data may be one the user shares: the conversion
// stages in the user's own work folder and leaves that folder's mode, owner and names as
// they were. The target holds the converted data from a first run, so that a run again
// adds no name of its own to it.
TEST_F(Ver6Test, AConversionIntoASharedFolderLeavesItsModeAndNames) {
  MakeOld(kInstallation);
  ASSERT_EQ(ConvertVer6(nullptr, nullptr, kTarget, kSource), 1);
  const std::string folder = Host("C:\\NEW");
  auto names = [&] {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(folder)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  };
  const std::string noOther = plat::test::OtherUserWhyNot();
  const uid_t me = geteuid();
  struct Case {
    const char* how;
    mode_t mode;
    uid_t owner;
    gid_t group;
    bool needsOther;
  };
  const Case cases[] = {
      {"the user's, open to all", 0777, me, getegid(), false},
      {"the user's, shared with a group", 02775, me, 4242, true},
      {"another user's, open to all", 0777, plat::test::kOtherUid, plat::test::kOtherUid, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    if (c.needsOther && !noOther.empty()) {
      std::printf("skipped \"%s\": %s\n", c.how, noOther.c_str());
      continue;
    }
    ASSERT_EQ(chown(folder.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
    const std::vector<std::string> before = names();
    ConvReport report;
    EXPECT_EQ(ConvertVer6(nullptr, nullptr, kTarget, kSource, &report), 1) << report.stopped << " " << report.detail;
    plat::FinishStagedCleanups();
    EXPECT_EQ(names(), before);
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode) << "its mode was changed";
    EXPECT_EQ(st.st_uid, c.owner);
    EXPECT_EQ(st.st_gid, c.group);
    EXPECT_FALSE(Has(Staging()));
    boxes.Clear();
    ASSERT_EQ(chown(folder.c_str(), me, getegid()), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  }
}

// A target installation on another drive the user chose (another file system than the work
// folder): the conversion still works, and the folder of copies it writes beside the data
// there on the way is gone once it stands. The installation folder keeps its mode.
TEST_F(Ver6Test, AConversionOntoAnotherFileSystemWorksAndLeavesNothingBeside) {
  MakeOld(kInstallation);
  char shm[] = "/dev/shm/uldra-stick-XXXXXX";
  ASSERT_NE(mkdtemp(shm), nullptr);
  struct stat here {}, there {};
  ASSERT_EQ(stat(Host("C:\\NEW").c_str(), &here), 0);
  ASSERT_EQ(stat(shm, &there), 0);
  if (here.st_dev == there.st_dev) {
    fs::remove_all(shm);
    GTEST_SKIP() << "/dev/shm is on the file system of the test's folders";
  }
  ASSERT_EQ(chmod(shm, 0777), 0);
  plat::SetDrive('E', shm, true);
  Put("E:\\NEW\\pirsel1.ini",
      "[DIR]\r\nDATA=E:\\NEW\\DATA\\\r\nLAYOUT=E:\\NEW\\LAYOUT\\\r\nPIRSEL=E:\\NEW\\\r\n"
      "MASTER=E:\\NEW\\MASTER\\\r\n[TAX]\r\nRITU=10\r\n");
  for (const char* h : {"見積", "請求", "単票"}) plat::MakeDirs(std::string("E:\\NEW\\DATA\\") + h + "\\");
  plat::MakeDirs("E:\\NEW\\LAYOUT\\");
  Put("E:\\NEW\\DATA\\old.dat", "old");
  const std::string folder = std::string(shm) + "/NEW";
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  ConvReport report;
  EXPECT_EQ(ConvertVer6(nullptr, nullptr, "E:\\NEW\\", kSource, &report), 1) << report.stopped << " " << report.detail;
  plat::FinishStagedCleanups();
  EXPECT_TRUE(Has("E:\\NEW\\DATA\\見積\\a001.wvz"));
  EXPECT_FALSE(Has("E:\\NEW\\DATA\\old.dat"));
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(shm))
    if (e.path().filename().string().rfind(".staged", 0) == 0 || e.path().filename().string().find('~') != std::string::npos)
      left.push_back(e.path().string());
  EXPECT_EQ(left, std::vector<std::string>{});
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0777u);
  EXPECT_FALSE(Has(plat::StagingFolderFor("E:\\NEW\\DATA\\")));
  plat::SetDrive('E', "");
  fs::remove_all(shm);
}

}  // namespace
