// Another local user who may write the old installation's folders puts a FIFO or a link to
// a private file of the user's at a place each version's conversion reads: the settings of
// the layouts, a trade master, a program's settings, a year's group file, a drawing or a
// document. The conversion opens neither: it ends (with the new data's locks let go), names
// each in its report and copies nothing of the private file. And a data folder shared with
// the office's group stays shared after the conversion replaced it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "convver2.h"
#include "convver345.h"
#include "convver6.h"
#include "morvelfixture.h"

using morveltest::MorvelTest;
namespace fs = std::filesystem;

namespace {

const char* const kPrivate = "the user's alone: not for the office";

// A small installation of each version with every file kind the places below name.
std::string Installation(int version) {
  if (version == 2) return R"("layouts": {"files": ["A見積.lyt"]}, "v2masters": {"folders": [1, 11], "groups": 1, "lines": 1})";
  std::string json = R"("layouts": {"groups": ["", "本社"], "files": ["A見積.lyt"]},
                        "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 1})";
  if (version == 6) json += R"(, "program_inis": ["varo3.ini"])";
  return json;
}

int Convert(int version, ConvReport* report) {
  switch (version) {
    case 2: return ConvertVer2(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\", report);
    case 3: return ConvertVer3(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\", report);
    case 4: return ConvertVer4(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\", report);
    case 5: return ConvertVer5(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\", report);
    default: return ConvertVer6(nullptr, nullptr, "C:\\NEW\\", "D:\\OLD\\", report);
  }
}

class OtherUsersTest : public MorvelTest {
 protected:
  // The other user puts a FIFO (fifo) or a link to the user's private C:\PRIV\mail.txt at
  // `place` (a path below D:\OLD\), in a folder that user may write.
  void PutAt(const std::string& place, bool fifo) {
    Put("C:\\PRIV\\mail.txt", kPrivate);
    const std::string priv = Host("C:\\PRIV");
    ASSERT_EQ(chmod(priv.c_str(), 0700), 0);
    const fs::path at = Host(kSource + place);
    fs::create_directories(at.parent_path());
    fs::remove(at);
    for (fs::path up = at.parent_path();; up = up.parent_path()) {
      ASSERT_EQ(chmod(up.c_str(), up == at.parent_path() ? 0777 : 0755), 0) << up;
      if (up == fs::path(suite_->root()) || up == up.root_path()) break;
    }
    ASSERT_EQ(plat::test::AsOtherUser([&] {
                return (fifo ? mkfifo(at.c_str(), 0666) : symlink((priv + "/mail.txt").c_str(), at.c_str())) == 0 ? 0 : 1;
              }),
              0);
  }

  // The conversion in a thread of its own: it must end by itself. One that waits on the FIFO
  // is let go (a writer opened at it, as often as it waits), so that the test ends.
  int ConvertInTime(int version, const std::string& place, ConvReport* report, bool* inTime) {
    std::atomic<bool> ended{false};
    int result = -1;
    std::thread run([&] {
      result = Convert(version, report);
      ended = true;
    });
    *inTime = plat::test::WaitUntil([&] { return ended.load(); }, 120000);
    const std::string fifo = Host(kSource + place);
    while (!ended) {
      const int w = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (w >= 0) close(w);
      usleep(10000);
    }
    run.join();
    return result;
  }

  // Files below the target that hold the private text.
  std::vector<std::string> PrivateTaken() {
    std::vector<std::string> taken;
    for (const auto& e : fs::recursive_directory_iterator(Host("C:\\NEW"))) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      if (s.str().find(kPrivate) != std::string::npos) taken.push_back(e.path().string());
    }
    return taken;
  }
};

TEST_F(OtherUsersTest, AFifoOrALinkWhereverTheConversionReadsIsNamedNeverOpened) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  struct Place {
    int version;
    const char* at;  // below the old installation's folder
  };
  const Place places[] = {
      {6, "LAYOUT\\layout.ini"}, {6, "MASTER\\電気\\kouji1.mst"}, {6, "varo3.ini"},
      {5, "LAYOUT\\layout.ini"}, {5, "MASTER\\電気\\kouji1.mst"}, {5, "MASTER\\電気\\1\\zairyou1.mst"},
      {5, "DATA\\98.grp"},       {4, "DATA\\見積\\b01.doc"},     {4, "DATA\\見積\\b01.rzf"},
      {3, "DATA\\見積\\b01.rzf"}, {2, "DATA\\見積\\b01.rzf"},     {2, "LAYOUT\\layout.ini"},
  };
  for (const Place& p : places) {
    for (const bool fifo : {true, false}) {
      SCOPED_TRACE(std::to_string(p.version) + " " + p.at + (fifo ? " FIFO" : " link"));
      TearDown();
      SetUp();
      ASSERT_NO_FATAL_FAILURE(MakeOld(Installation(p.version), p.version));
      ASSERT_NO_FATAL_FAILURE(PutAt(p.at, fifo));
      ConvReport report;
      bool inTime = false;
      const int result = ConvertInTime(p.version, p.at, &report, &inTime);
      EXPECT_TRUE(inTime) << "the conversion waited on the FIFO, holding the new data's locks";
      EXPECT_EQ(result, 1) << report.stopped;
      std::string failures;
      for (const std::string& f : report.failures) failures += f + "\n";
      const std::string named = std::string(kSource) + p.at + (fifo ? " (通常のファイルではありません)" : " (リンクのため変換しません)");
      EXPECT_NE(failures.find(named), std::string::npos) << failures;
      EXPECT_EQ(PrivateTaken(), std::vector<std::string>{});
    }
  }
}

// The office shares the data folder's holders with its group (set-group folders the group
// may write): the holders the conversion replaces keep their group, mode and set-group bit,
// on the work folder's file system and on another one (in memory), where what was staged is
// copied beside the data first.
TEST_F(OtherUsersTest, HoldersSharedWithTheGroupStaySharedAfterTheConversion) {
  if (geteuid() != 0) GTEST_SKIP() << "the tests do not run as root: no other group can be given, skipped";
  MakeOld(Installation(6));
  const gid_t office = plat::test::kOtherUid;
  char shm[] = "/dev/shm/uldra-shared-XXXXXX";
  ASSERT_NE(mkdtemp(shm), nullptr);
  plat::SetDrive('E', shm, true);
  Put("E:\\NEW\\pirsel1.ini", "[DIR]\r\nDATA=E:\\NEW\\DATA\\\r\nLAYOUT=E:\\NEW\\LAYOUT\\\r\nPIRSEL=E:\\NEW\\\r\n");
  for (const char* target : {"C:\\NEW\\", "E:\\NEW\\"}) {
    SCOPED_TRACE(target);
    for (const char* holder : {"見積", "請求", "単票"}) {
      const std::string folder = std::string(target) + "DATA\\" + holder;
      plat::MakeDirs(folder + "\\");
      ASSERT_EQ(chown(Host(folder).c_str(), (uid_t)-1, office), 0);
      ASSERT_EQ(chmod(Host(folder).c_str(), 02775), 0);
    }
    ConvReport report;
    ASSERT_EQ(ConvertVer6(nullptr, nullptr, target, kSource, &report), 1) << report.stopped;
    for (const char* holder : {"見積", "請求", "単票"}) {
      struct stat st {};
      ASSERT_EQ(lstat(Host(std::string(target) + "DATA\\" + holder).c_str(), &st), 0) << holder;
      EXPECT_EQ(st.st_mode & 07777, 02775u) << holder;
      EXPECT_EQ(st.st_gid, office) << holder;
    }
  }
  fs::remove_all(shm);
}

}  // namespace
