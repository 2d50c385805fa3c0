// The periodic backup of 積算終了: when it is due, where the archives go and what they
// hold (read back by Debian's lhasa), and what a failed archive leaves behind.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/faultinject.h"
#include "plat/filelock.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/process.h"
#include "uldratest/fileexchange.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "progressbox/longwork.h"
#include "progressbox/progressdlg.h"
#include "startbackup.h"
#include "startids.h"
#include "startres.h"
#include "startfixture.h"
#include "plat/stagedfaults.h"
#include "plat/dialogdriver.h"
#include "tirnel3/datalock.h"
#include "tirnel3/datarestore.h"
#include "tirnel3/dataswap.h"
#include "tirnel3/settings.h"
#include "unlha32/archivenames.h"
#include "uldratest/stagedkill.h"

namespace fs = std::filesystem;

namespace {

TEST(BackupDueTest, IntervalsAndBoundaries) {
  struct Case {
    int interval, bktime, today;
    bool due;
  } cases[] = {
      {0, 0, 20261213, false},         // interval 0: never
      {0, 20200101, 20261213, false},
      {14, 0, 20261213, true},         // never backed up
      {14, 20261130, 20261213, false}, // 13 days
      {14, 20261129, 20261213, true},  // 14 days
      {14, 20261118, 20261201, false}, // across a month: 13 days
      {14, 20261117, 20261201, true},
      {14, 20261219, 20270101, false}, // across a year: 13 days
      {14, 20261218, 20270101, true},
      {1, 20240228, 20240229, true},   // leap day
      {14, 20271213, 20261213, false}, // a last backup in the future
  };
  for (const Case& c : cases) {
    BackupInfo info;
    info.interval = c.interval;
    EXPECT_EQ(IsBackupDue(info, c.bktime, c.today), c.due) << c.interval << " " << c.bktime << " " << c.today;
  }
}

TEST(BackupDueTest, DestinationIsTheThirdCharacterOfTheDriveText) {
  BackupInfo info;
  info.drive = "0:";
  EXPECT_EQ(BackupDestination(info), "");
  info.drive = "[-d-]";
  EXPECT_EQ(BackupDestination(info), "d:\\");
}

int Today() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

class BackupTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    boxes_ = std::make_unique<plat::MessageBoxScript>();
    // Estimates of two years and one user master per trade.
    data_ = {{"data\\25001.dt1", "estimate 25 one"},
             {"data\\25002.atr", std::string(3000, 'a') + "b"},
             {"data\\24001.dt1", "estimate 24"},
             {"data\\見積\\25003.dt1", "in a sub-folder"}};
    masters_ = {{"master\\電気\\1\\zai001-3.mst", "denki"},
                {"master\\水道\\1\\zai001-3.mst", "suidou"},
                {"master\\設備\\1\\zai001-3.mst", "setsubi"},
                {"master\\建築\\1\\zai001-3.mst", "kenchiku"}};
    for (auto& [path, bytes] : data_) Put(kSys + path, bytes);
    for (auto& [path, bytes] : masters_) Put(kSys + path, bytes);
  }
  void TearDown() override {
    boxes_.reset();
    StartFixture::TearDown();
  }
  void Settings(const std::string& info, int bktime = 0) {
    std::string text = "[SYSTEM]\r\n";
    if (!info.empty()) text += "ﾊﾞｯｸｱｯﾌﾟINFO=" + info + "\r\n";
    if (bktime) text += crt_format("BKTIME=%d\r\n", bktime);
    WriteSettings(text);
  }
  // The members lhasa extracts from the archive, by path with '/' (Shift-JIS).
  std::map<std::string, std::string> Lhasa(const std::string& archive) {
    std::map<std::string, std::string> members;
    const fs::path out = fs::path(suite_->root()) / ("lhasa-" + std::to_string(++runs_));
    fs::create_directories(out);
    const std::string cmd = "cd '" + out.string() + "' && lha xq '" + Host(archive) + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << archive;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      members[fs::relative(e.path(), out).string()] = s.str();
    }
    return members;
  }
  static std::map<std::string, std::string> Slashed(const std::map<std::string, std::string>& files,
                                                    const std::string& prefix = "") {
    std::map<std::string, std::string> out;
    for (auto& [path, bytes] : files) {
      if (!prefix.empty() && path.rfind(prefix, 0) != 0) continue;
      std::string p = path;
      for (char& c : p)
        if (c == '\\') c = '/';
      out[p] = bytes;
    }
    return out;
  }
  void ExpectMaster(const std::string& archive, int n) {
    const char* trades[] = {"電気", "水道", "設備", "建築"};
    const std::string key = std::string("master\\") + trades[n - 1] + "\\1\\zai001-3.mst";
    EXPECT_EQ(Lhasa(archive), Slashed({{key, masters_[key]}})) << archive;
  }
  bool HaveLhasa() { return std::system("command -v lha > /dev/null 2>&1") == 0; }

  std::unique_ptr<plat::MessageBoxScript> boxes_;
  std::map<std::string, std::string> data_, masters_;
  int runs_ = 0;
};

TEST_F(BackupTest, NotDueOrDeclinedMakesNothing) {
  Settings("0:,0,1,0,0");  // interval 0
  EXPECT_EQ(PeriodicBackup(nullptr), 0);
  EXPECT_TRUE(boxes_->boxes().empty());
  Settings("0:,0,1,14,0");
  boxes_->Answer(IDNO);
  EXPECT_EQ(PeriodicBackup(nullptr), 0);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "定期バックアップを行いますか？\n（データが多いと数十分かかる場合もあります。）");
  EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
  EXPECT_EQ(boxes_->boxes()[0].type & MB_TYPEMASK, (UINT)MB_YESNO);
  EXPECT_FALSE(Has("C:\\ULDRA\\data1.lzh"));
  EXPECT_EQ(GetBackupDateIni(), 0);
}

TEST_F(BackupTest, WhereTheArchivesGo) {
  if (!HaveLhasa()) GTEST_SKIP() << "lhasa is not installed";
  struct Case {
    const char* info;
    const char* dataFolder;
    const char* masterFolder;
  } cases[] = {
      {"", "C:\\ULDRA\\", nullptr},                        // defaults: "0:", no masters
      {"0:,0,1,14,1", "C:\\ULDRA\\", "C:\\ULDRA\\"},      // short drive text: both in the system folder
      {"[-d-],0,1,14,0", "D:\\", "D:\\"},                 // a drive letter
      {"[-d-],0,1,14,1", "C:\\ULDRA\\", "D:\\"},          // the system-folder flag moves data only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    for (const char* f : {"C:\\ULDRA\\", "D:\\"})
      for (const char* a : {"data1.lzh", "mst1.lzh", "mst2.lzh", "mst3.lzh", "mst4.lzh"})
        DeleteFile((std::string(f) + a).c_str());
    Settings(c.info);
    boxes_->Answer(IDYES);
    ASSERT_EQ(PeriodicBackup(nullptr), 1) << boxes_->boxes().back().text;
    EXPECT_EQ(GetBackupDateIni(), Today());
    char cwd[256] = {};
    _getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(cwd, kStart) << "the current folder is given back";
    EXPECT_EQ(Lhasa(std::string(c.dataFolder) + "data1.lzh"), Slashed(data_));
    EXPECT_FALSE(Has(ArchiveTempName(std::string(c.dataFolder) + "data1.lzh")));
    for (int n = 1; n <= 4; ++n) {
      const std::string mst = crt_format("mst%d.lzh", n);
      if (c.masterFolder)
        ExpectMaster(c.masterFolder + mst, n);
      else
        EXPECT_FALSE(Has(std::string("C:\\ULDRA\\") + mst) || Has("D:\\" + mst));
    }
  }
}

// The data folder and the backup folder shared with an office's group (2775, a colleague's
// ACL passed on) and a user working with umask 002: the backup changes the sharing of neither,
// nor of the work folder it writes in.
TEST_F(BackupTest, TheBackupKeepsTheSharingOfTheFoldersItReadsAndWrites) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  const plat::test::WithUmask sharedWork(002);
  const std::vector<std::string> shared = {"C:\\ULDRA\\data\\", "C:\\ULDRA\\data\\見積\\", "D:\\"};
  for (const std::string& f : shared)
    if (!plat::test::ShareWithGroup(Host(f))) GTEST_SKIP() << "no ACLs here: " << f;
  std::vector<std::string> folders = shared;
  folders.push_back((const char*)GetWorkDrv());
  std::map<std::string, std::string> before;
  for (const std::string& f : folders) before[f] = plat::test::SharingOf(Host(f));
  for (const char* info : {"[-d-],0,1,14,0", "[-d-],1,1,14,0"}) {
    SCOPED_TRACE(info);
    Settings(info);
    boxes_->Answer(IDYES);
    ASSERT_EQ(PeriodicBackup(nullptr), 1) << boxes_->boxes().back().text;
    for (const std::string& f : folders) EXPECT_EQ(plat::test::SharingOf(Host(f)), before[f]) << f;
  }
}

TEST_F(BackupTest, YearSettingNamesTheArchiveWithYearAndTodayAndReplacesOneOfTheSameDay) {
  if (!HaveLhasa()) GTEST_SKIP() << "lhasa is not installed";
  const int today = Today();
  const std::string name = crt_format("D:\\data2025%04d%02d%02d-1.lzh", today / 10000, today / 100 % 100, today % 100);
  Put(name, "an archive made earlier today that is not one");
  // A drawing filed by year and month below the estimates is no year file.
  Put(std::string(kSys) + "data\\見積\\2504\\250401.tif", "drawing");
  Settings("[-d-],2025,0,14,0", 20200101);
  boxes_->Answer(IDYES);
  ASSERT_EQ(PeriodicBackup(nullptr), 1);
  auto only25 = data_;
  only25.erase("data\\24001.dt1");
  EXPECT_EQ(Lhasa(name), Slashed(only25))
      << "only the files whose names begin with 25, in the data folder and the folders of its kinds";
  EXPECT_FALSE(Has("D:\\data1.lzh"));
}

// A new installation's data folder holds folders but no files: the backup has nothing to
// hold, so it is done, with no archive and no failure.
TEST_F(BackupTest, AnEmptyDataFolderIsNothingToBackUp) {
  if (!HaveLhasa()) GTEST_SKIP() << "lhasa is not installed";
  for (auto& [path, bytes] : data_) DeleteFile((kSys + path).c_str());
  Settings("0:,0,0,14,0", 20200101);
  boxes_->Answer(IDYES);
  EXPECT_EQ(PeriodicBackup(nullptr), 1);
  ASSERT_EQ(boxes_->boxes().size(), 1u) << boxes_->boxes().back().text;
  EXPECT_EQ(GetBackupDateIni(), Today());
  EXPECT_FALSE(Has("C:\\ULDRA\\data1.lzh"));
}

// A restore of the data killed inside its swap whose journal was then cut: the data folder
// is half swapped. The backup refuses, says why, and leaves the last backup's data1.lzh and
// BKTIME; once the folder the restore left is taken away, it backs up again.
TEST_F(BackupTest, AHalfSwappedDataFolderIsNotBackedUp) {
  // The lock files beside the data are no data: the backup leaves them out.
  for (const std::string& lock : DataLockFiles()) Put(lock, "held");
  Settings("0:,0,0,14,1", 20200101);
  boxes_->Answer(IDYES);
  ASSERT_EQ(PeriodicBackup(nullptr), 1);
  const std::string last = Get("C:\\ULDRA\\data1.lzh");
  ASSERT_FALSE(last.empty());
  std::vector<unlha::StoredMember> members;
  ASSERT_TRUE(unlha::ReadStoredMembers("C:\\ULDRA\\data1.lzh", members));
  std::set<std::string> stored;
  for (const unlha::StoredMember& m : members) stored.insert(m.name);
  EXPECT_EQ(stored, (std::set<std::string>{"data\\25001.dt1", "data\\25002.atr", "data\\24001.dt1",
                                           "data\\見積\\25003.dt1"}));
  SetBackupDateIni(20200101);
  // The restore's swap of two files, killed after its first rename.
  auto restore = [] {
    plat::StagedReplace swap(DataRestoreStaging());
    if (!swap.Begin()) return false;
    for (const char* f : {"C:\\ULDRA\\data\\25001.dt1", "C:\\ULDRA\\data\\見積\\25003.dt1"})
      if (!plat::WriteWholeFile(swap.Stage(f), "restored")) return false;
    return swap.Commit();
  };
  std::string point;
  for (int n = 1; n < 100 && point != "first rename"; ++n) {
    const int status = plat::test::RunInChild(
        [&] {
          plat::test::KillStagedSwapAt(n);
          return restore();
        },
        &point);
    ASSERT_NE(status, 0) << "the swap ended before its first rename";
  }
  const std::string journal = plat::HostPath(DataRestoreStaging() + "\\journal");
  ASSERT_TRUE(fs::exists(journal));
  fs::resize_file(journal, fs::file_size(journal) - 4);
  plat::RecoverInterruptedSwaps();
  const std::string half = Get("C:\\ULDRA\\data\\25001.dt1") + "|" + Get("C:\\ULDRA\\data\\見積\\25003.dt1");

  boxes_->Answer(IDYES);
  EXPECT_EQ(PeriodicBackup(nullptr), -1);
  const std::string folder = plat::SuitePath(plat::HostPath(DataRestoreStaging()));
  ASSERT_FALSE(boxes_->boxes().empty());
  EXPECT_EQ(boxes_->boxes().back().text,
            "定期バックアップに失敗しました。\n" + UnsettledRestoreText(folder, "バックアップ"));
  EXPECT_EQ(Get("C:\\ULDRA\\data1.lzh"), last);
  EXPECT_EQ(GetBackupDateIni(), 20200101);
  EXPECT_EQ(Get("C:\\ULDRA\\data\\25001.dt1") + "|" + Get("C:\\ULDRA\\data\\見積\\25003.dt1"), half);

  fs::remove_all(plat::HostPath(DataRestoreStaging()));
  boxes_->Answer(IDYES);
  EXPECT_EQ(PeriodicBackup(nullptr), 1);
  EXPECT_NE(Get("C:\\ULDRA\\data1.lzh"), last);
}

// With the work folder on another file system (in memory), a restore's swap stages in a folder
// of copies inside the data folder, where the files it replaced wait for a cleanup of their
// own. A backup made meanwhile holds the data alone: a restore of it would bring that folder
// back as data.
TEST_F(BackupTest, TheSwapsFolderOfCopiesInTheDataFolderIsNoDataForABackupMadeBeforeItIsGone) {
  char shm[] = "/dev/shm/uldra-work-XXXXXX";
  ASSERT_NE(mkdtemp(shm), nullptr);
  struct stat there {}, data {};
  ASSERT_EQ(stat(shm, &there), 0);
  ASSERT_EQ(stat(Host("C:\\ULDRA\\data").c_str(), &data), 0);
  if (there.st_dev == data.st_dev) {
    fs::remove_all(shm);
    GTEST_SKIP() << "/dev/shm is on the file system of the test's folders";
  }
  setenv("XDG_DATA_HOME", shm, 1);
  // The cleanup waits until the test lets it go.
  plat::test::SlowStagedCleanups(-1);
  {
    plat::StagedReplace swap(DataRestoreStaging());
    swap.SetStagingBeside("C:\\ULDRA\\data");
    swap.SetCleanupAfterwards(true);
    ASSERT_TRUE(swap.Begin()) << swap.Error();
    for (const char* f : {"C:\\ULDRA\\data\\25001.dt1", "C:\\ULDRA\\data\\見積\\25003.dt1"})
      ASSERT_TRUE(plat::WriteWholeFile(swap.Stage(f), "restored"));
    ASSERT_TRUE(swap.Commit()) << swap.Error() << " " << swap.FailedPath();
  }
  auto copiesFolders = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Host("C:\\ULDRA\\data")))
      if (e.path().filename().string().rfind(".staged-", 0) == 0) names.push_back(e.path().filename().string());
    return names;
  };
  ASSERT_EQ(copiesFolders().size(), 1u) << "no folder of copies beside the data while its cleanup waits";
  Settings("0:,0,0,14,1", 20200101);
  boxes_->Answer(IDYES);
  EXPECT_EQ(PeriodicBackup(nullptr), 1) << boxes_->boxes().back().text;
  std::vector<unlha::StoredMember> members;
  ASSERT_TRUE(unlha::ReadStoredMembers("C:\\ULDRA\\data1.lzh", members));
  std::set<std::string> stored;
  for (const unlha::StoredMember& m : members) stored.insert(m.name);
  EXPECT_EQ(stored, (std::set<std::string>{"data\\25001.dt1", "data\\25002.atr", "data\\24001.dt1",
                                           "data\\見積\\25003.dt1"}))
      << "the swap's folder of copies was backed up as data";
  EXPECT_EQ(copiesFolders().size(), 1u) << "the folder of copies went before the backup";
  plat::test::SlowStagedCleanups(0);
  plat::FinishStagedCleanups();
  EXPECT_EQ(copiesFolders(), std::vector<std::string>{});
  EXPECT_EQ(Get("C:\\ULDRA\\data\\見積\\25003.dt1"), "restored");
  fs::remove_all(shm);
}

// The backup archives the data under the cabinets' and the ledgers' locks: it waits while
// another program holds one, and writes nothing before it has both. Behind a system save or
// restore at work in another program it makes nothing and says why at once, to be offered
// again the next time.
TEST_F(BackupTest, TheBackupArchivesUnderTheDataLocksAndNotBehindARestore) {
  Settings("0:,0,0,14,1", 20200101);
  {
    plat::FileLock restoring(SaveRestoreWorkLockFile());  // a restore of another program at work
    ASSERT_TRUE(restoring.TryLock());
    boxes_->Answer(IDYES);
    EXPECT_EQ(PeriodicBackup(nullptr), -1);
    ASSERT_EQ(boxes_->boxes().size(), 2u);
    EXPECT_NE(boxes_->boxes()[1].text.find("ｼｽﾃﾑ復元が実行中"), std::string::npos) << boxes_->boxes()[1].text;
    EXPECT_FALSE(Has("C:\\ULDRA\\data1.lzh"));
    EXPECT_EQ(GetBackupDateIni(), 20200101);
  }
  for (const std::string& lock : DataLockFiles()) {
    SCOPED_TRACE(lock);
    DeleteFile("C:\\ULDRA\\data1.lzh");
    plat::MakeDirs(lock.substr(0, lock.rfind('\\')));
    plat::test::LockHeldElsewhere other(plat::HostPath(lock));
    ASSERT_TRUE(other.held());
    bool nothingYet = false;
    SetDataLockWaitHook([&](const std::string&) {
      nothingYet = !Has("C:\\ULDRA\\data1.lzh");
      other.Release();
    });
    boxes_->Clear();
    boxes_->Answer(IDYES);
    const int result = PeriodicBackup(nullptr);
    SetDataLockWaitHook(nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(nothingYet);
    EXPECT_TRUE(Has("C:\\ULDRA\\data1.lzh"));
    SetBackupDateIni(20200101);
  }
}

// The backup while another program holds a lock of the data: its progress is begun before
// the wait and kept up through it, and a stop given there ends the backup as a stop does
// (nothing written, BKTIME kept, the stop said, no box of the lock); not stopped, the backup
// goes on once the other program let go. Each lock of the data, both ways.
TEST_F(BackupTest, TheWaitForADataLockIsShownAndStoppedInTheBackupsProgress) {
  // The progress the launcher shows: each step tells the test, which answers whether the user
  // stopped.
  struct Shown : WorkProgress {
    std::function<bool()> step;
    bool stopped = false;
    bool Step(const char*, int64_t, int64_t) override { return stopped = stopped || step(); }
    bool Stopped() const override { return stopped; }
  };
  for (const std::string& lock : DataLockFiles()) {
    for (const bool stop : {true, false}) {
      SCOPED_TRACE(lock + (stop ? ", stopped" : ", let go"));
      Settings("0:,0,0,14,1", 20200101);
      DeleteFile("C:\\ULDRA\\data1.lzh");
      plat::MakeDirs(lock.substr(0, lock.rfind('\\')));
      plat::test::LockHeldElsewhere other(plat::HostPath(lock));
      ASSERT_TRUE(other.held());
      bool begun = false, waiting = false, begunFirst = false;
      int stepsWaiting = 0;
      SetDataLockWaitHook([&](const std::string&) {
        waiting = true;
        begunFirst = begun;
      });
      boxes_.reset();  // no answer of the case before is left
      boxes_ = std::make_unique<plat::MessageBoxScript>();
      boxes_->Answer(IDYES);
      // A box of the lock (none is wanted) is answered キャンセル.
      boxes_->Answer(IDCANCEL);
      const int result = PeriodicBackup(nullptr, [&](const char*) {
        begun = true;
        auto shown = std::make_unique<Shown>();
        shown->step = [&] {
          if (!waiting || !other.held()) return false;
          // The third step of the wait: the user's click, or the other program's end.
          if (++stepsWaiting < 3) return false;
          if (stop) return true;
          other.Release();
          return false;
        };
        return shown;
      });
      SetDataLockWaitHook(nullptr);
      EXPECT_TRUE(begunFirst) << "the wait began before the backup's progress";
      EXPECT_EQ(stepsWaiting, 3) << "the progress was not kept up while the backup waited";
      std::vector<std::string> said;
      for (const auto& b : boxes_->boxes()) said.push_back(b.text);
      if (stop) {
        EXPECT_EQ(result, 0);
        ASSERT_EQ(said.size(), 2u) << ::testing::PrintToString(said);
        EXPECT_EQ(said[1], "定期バックアップを中止しました。");
        EXPECT_FALSE(Has("C:\\ULDRA\\data1.lzh"));
        EXPECT_EQ(GetBackupDateIni(), 20200101);
      } else {
        EXPECT_EQ(result, 1) << ::testing::PrintToString(said);
        EXPECT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        EXPECT_TRUE(Has("C:\\ULDRA\\data1.lzh"));
      }
    }
  }
}

// A failed archive costs nothing of the previous backup and leaves BKTIME; the master
// series stops at its first failure.
TEST_F(BackupTest, FailedArchivesKeepThePreviousBackup) {
  if (!HaveLhasa()) GTEST_SKIP() << "lhasa is not installed";
  Settings("[-d-],0,1,14,0", 20200101);
  boxes_->Answer(IDYES);
  ASSERT_EQ(PeriodicBackup(nullptr), 1);
  const std::string oldData = Get("D:\\data1.lzh");
  const std::string oldMst2 = Get("D:\\mst2.lzh");
  Put("C:\\ULDRA\\data\\25009.dt1", "new since the last backup");
  for (int n = 3; n <= 4; ++n) DeleteFile(crt_format("D:\\mst%d.lzh", n).c_str());
  SetBackupDateIni(20200101);

  // Renames of a run: the archiver's own temporary file, then ours over the archive, for
  // data1, mst1, mst2 ... The 5th is the archiver's of mst2: its write never completes.
  {
    plat::test::FileFault fault(plat::test::FileStep::Rename, 5);
    boxes_->Answer(IDYES);
    EXPECT_EQ(PeriodicBackup(nullptr), -1);
    EXPECT_TRUE(fault.Fired());
  }
  ASSERT_EQ(boxes_->boxes().size(), 3u);
  EXPECT_EQ(boxes_->boxes()[2].text.rfind("定期バックアップに失敗しました。\n", 0), 0u) << boxes_->boxes()[2].text;
  EXPECT_EQ(boxes_->boxes()[2].caption, "定期バックアップ");
  EXPECT_EQ(GetBackupDateIni(), 20200101);
  EXPECT_NE(Get("D:\\data1.lzh"), oldData) << "the data archive itself succeeded";
  EXPECT_EQ(Get("D:\\mst2.lzh"), oldMst2) << "the failed master archive is the old one";
  EXPECT_FALSE(Has("D:\\mst3.lzh"));
  EXPECT_FALSE(Has("D:\\mst4.lzh"));
  EXPECT_FALSE(Has(ArchiveTempName("D:\\mst2.lzh")));

  // The data archive fails: the earlier data1.lzh is still there and readable.
  const std::string before = Get("D:\\data1.lzh");
  {
    plat::test::FileFault fault(plat::test::FileStep::Write, 1);
    boxes_->Answer(IDYES);
    EXPECT_EQ(PeriodicBackup(nullptr), -1);
  }
  EXPECT_EQ(Get("D:\\data1.lzh"), before);
  EXPECT_EQ(Lhasa("D:\\data1.lzh").size(), data_.size() + 1);
  EXPECT_FALSE(Has(ArchiveTempName("D:\\data1.lzh")));
  EXPECT_EQ(GetBackupDateIni(), 20200101);
}

// Another user of a shared backup folder can foresee the name of the archive's temporary
// (the launcher's id and start are there to read) and puts a link there to an archive of
// theirs, and puts it back as soon as it is removed (here the removal fails, as if the link
// came back at once): the user's archive never goes into the other user's file, takes
// nothing of theirs in, and what is left is the user's own file.
TEST_F(BackupTest, ALinkAtTheTemporarysNameIsNeverWrittenThrough) {
  if (!HaveLhasa()) GTEST_SKIP() << "lhasa is not installed";
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  const uid_t nobody = 65534;
  // Their archive: one of these data with a member of theirs more.
  Put(std::string(kSys) + "data\\planted.dt1", "theirs");
  Settings("[-d-],0,0,14,0", 20200101);
  boxes_->Answer(IDYES);
  ASSERT_EQ(PeriodicBackup(nullptr), 1);
  DeleteFile((std::string(kSys) + "data\\planted.dt1").c_str());
  const std::string theirs = suite_->root() + "/theirs.lzh";
  fs::rename(Host("D:\\data1.lzh"), theirs);
  auto bytesOf = [](const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string theirBytes = bytesOf(theirs);
  ASSERT_FALSE(theirBytes.empty());
  ASSERT_EQ(chown(theirs.c_str(), nobody, nobody), 0);
  ASSERT_EQ(chmod(theirs.c_str(), 0666), 0);
  ASSERT_EQ(chmod(Host("D:\\").c_str(), 01777), 0);
  const std::string temp = Host(ArchiveTempName("D:\\data1.lzh"));
  ASSERT_EQ(symlink(theirs.c_str(), temp.c_str()), 0);
  ASSERT_EQ(lchown(temp.c_str(), nobody, nobody), 0);

  SetBackupDateIni(20200101);
  {
    plat::test::FileFault fault(plat::test::FileStep::Remove, 1);
    boxes_->Answer(IDYES);
    EXPECT_EQ(PeriodicBackup(nullptr), 1) << boxes_->boxes().back().text;
  }
  EXPECT_EQ(bytesOf(theirs), theirBytes);
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(Host("D:\\data1.lzh"))));
  EXPECT_EQ(Lhasa("D:\\data1.lzh"), Slashed(data_));
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
}

// Another user of a shared backup folder without the sticky bit keeps renaming a link of
// theirs over the name of the archive's temporary, to an archive of the user's they cannot
// read: the archive is made anew, and no backup that lands there (one they can read) ever
// holds a member of the user's other archive.
TEST_F(BackupTest, ALinkSwappedInForTheTemporaryBringsNothingOfTheUsersIn) {
  if (!HaveLhasa()) GTEST_SKIP() << "lhasa is not installed";
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  // The user's private archive: these data with a member more.
  Put(std::string(kSys) + "data\\private.dt1", "the user's alone");
  Settings("[-d-],0,0,14,0", 20200101);
  boxes_->Answer(IDYES);
  ASSERT_EQ(PeriodicBackup(nullptr), 1);
  DeleteFile((std::string(kSys) + "data\\private.dt1").c_str());
  const std::string privateFolder = suite_->root() + "/private", secret = privateFolder + "/secret.lzh";
  fs::create_directories(privateFolder);
  ASSERT_EQ(chmod(privateFolder.c_str(), 0700), 0);
  fs::rename(Host("D:\\data1.lzh"), secret);
  ASSERT_EQ(chmod(suite_->root().c_str(), 0755), 0);
  ASSERT_EQ(chmod(Host("D:\\").c_str(), 0777), 0);
  int leaked = 0, made = 0;
  {
    plat::test::OtherUserKeepsALink theirs(Host(ArchiveTempName("D:\\data1.lzh")), {secret});
    for (int i = 0; i < 25; ++i) {
      SetBackupDateIni(20200101);
      boxes_->Answer(IDYES);
      if (PeriodicBackup(nullptr) != 1) continue;
      ++made;
      struct stat st {};
      if (lstat(Host("D:\\data1.lzh").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      for (const auto& [name, bytes] : Lhasa("D:\\data1.lzh")) leaked += name.find("private") != std::string::npos;
    }
    ASSERT_GT(theirs.Stop(), 0) << "the other user never put a link there";
  }
  std::cout << made << " of 25 backups made, " << leaked << " held a member of the user's other archive\n";
  EXPECT_EQ(leaked, 0);
}

// A folder link in the data folder (another user's, to files of the user's outside the data)
// is never read through: the backup fails, names it, and the last backup stays.
TEST_F(BackupTest, ALinkInTheDataFolderFailsTheBackupWithItsName) {
  Settings("[-d-],0,0,14,0", 20200101);
  boxes_->Answer(IDYES);
  ASSERT_EQ(PeriodicBackup(nullptr), 1);
  const std::string last = Get("D:\\data1.lzh");
  Put("C:\\PRIV\\mail.txt", "the user's alone");
  fs::create_directory_symlink(Host("C:\\PRIV"), Host(std::string(kSys) + "data") + "/drawings");
  SetBackupDateIni(20200101);
  boxes_->Answer(IDYES);
  EXPECT_EQ(PeriodicBackup(nullptr), -1);
  const std::string said = boxes_->boxes().back().text;
  EXPECT_NE(said.find("リンクがあります。"), std::string::npos) << said;
  EXPECT_NE(said.find("drawings"), std::string::npos) << said;
  EXPECT_EQ(Get("D:\\data1.lzh"), last);
  EXPECT_FALSE(Has(ArchiveTempName("D:\\data1.lzh")));
}

// Between the backup's walk of the data and the archiver's read of a file, the file becomes
// another, a link to a file of the user's or a FIFO: the archiver reads the walk's list, not
// the folder again, so it meets the change at that file, names it and the last backup stays.
TEST_F(BackupTest, AFileExchangedAfterTheWalkFailsTheBackupWithItsName) {
  struct Hook : WorkProgress {
    std::function<void(const std::string&)> seen;
    bool Step(const char* text, int64_t, int64_t) override {
      seen(text ? text : "");
      return false;
    }
    bool Stopped() const override { return false; }
  };
  Settings("[-d-],0,0,14,0", 20200101);
  boxes_->Answer(IDYES);
  ASSERT_EQ(PeriodicBackup(nullptr), 1);
  const std::string last = Get("D:\\data1.lzh");
  Put("C:\\PRIV\\mail.txt", "the user's alone");
  // The last member the walk lists.
  const std::string named = std::string(kSys) + "data\\見積\\25003.dt1", file = Host(named);
  for (const plat::test::FileExchange& k : plat::test::FileExchanges(file, named, Host("C:\\PRIV\\mail.txt"))) {
    SCOPED_TRACE(k.how);
    bool changed = false;
    auto begin = [&](const char*) -> std::unique_ptr<WorkProgress> {
      auto hook = std::make_unique<Hook>();
      hook->seen = [&](const std::string& text) {
        if (changed || text.rfind("データを保管しています。 1/", 0) != 0) return;
        fs::rename(file, file + ".kept");
        changed = k.make();
      };
      return hook;
    };
    SetBackupDateIni(20200101);
    boxes_->Clear();
    boxes_->Answer(IDYES);
    EXPECT_EQ(PeriodicBackup(nullptr, begin), -1);
    EXPECT_TRUE(changed);
    ASSERT_FALSE(boxes_->boxes().empty());
    EXPECT_EQ(boxes_->boxes().back().text, "定期バックアップに失敗しました。\n" + k.said);
    EXPECT_EQ(Get("D:\\data1.lzh"), last);
    EXPECT_FALSE(Has(ArchiveTempName("D:\\data1.lzh")));
    fs::remove(file);
    fs::rename(file + ".kept", file);
  }
  EXPECT_EQ(Get("C:\\PRIV\\mail.txt"), "the user's alone");
}

// Another user of a shared backup folder without the sticky bit keeps renaming an archive
// of theirs over the name of the archive's temporary: the backup is what the archiver wrote
// or the launcher says it was replaced and that the folder lets others replace backups;
// never does their archive stand as the backup after a backup said done.
TEST_F(BackupTest, AnArchiveRenamedOverTheTemporaryNeverStandsAsTheBackup) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  Settings("[-d-],0,0,14,0", 20200101);
  ASSERT_EQ(chmod(suite_->root().c_str(), 0755), 0);
  ASSERT_EQ(chmod(Host("D:\\").c_str(), 0777), 0);
  const std::string folder = Host("D:\\"), temp = Host(ArchiveTempName("D:\\data1.lzh"));
  int stop[2];
  ASSERT_EQ(pipe(stop), 0);
  const int pid = plat::test::StartAsOtherUser([&] {
    close(stop[1]);
    for (long n = 0;; ++n) {
      pollfd pf{stop[0], POLLIN, 0};
      if (poll(&pf, 1, 0) > 0) return 0;
      const std::string mine = folder + "/their." + std::to_string(n);
      if (FILE* f = std::fopen(mine.c_str(), "w")) {
        std::fputs("their archive", f);
        std::fclose(f);
      }
      if (rename(mine.c_str(), temp.c_str()) != 0) unlink(mine.c_str());
    }
  });
  close(stop[0]);
  int done = 0, theirsStood = 0, refused = 0;
  for (int i = 0; i < 30; ++i) {
    SetBackupDateIni(20200101);
    boxes_->Answer(IDYES);
    const int result = PeriodicBackup(nullptr);
    struct stat st {};
    const bool theirs = lstat(Host("D:\\data1.lzh").c_str(), &st) == 0 && st.st_uid != geteuid();
    if (result == 1) {
      ++done;
      theirsStood += theirs;
    } else if (boxes_->boxes().back().text.find("他のユーザーもバックアップを置き換えられます") != std::string::npos) {
      ++refused;
    }
  }
  close(stop[1]);
  EXPECT_EQ(plat::test::WaitForOtherUser(pid), 0);
  std::cout << done << " of 30 backups said done, " << refused << " said the folder lets others replace them\n";
  EXPECT_EQ(theirsStood, 0);
}

// In a data folder shared with others, another user puts a link at the name of a kind's
// folder (見積, 請求, 単票) to a private folder of the user's: the year's backup meets the
// folder by its name below the data folder, fails, names the link and writes no archive.
TEST_F(BackupTest, AnotherUsersLinkAtAKindsFolderFailsTheYearsBackup) {
  if (!HaveLhasa()) GTEST_SKIP() << "lhasa is not installed";
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  const std::string priv = suite_->root() + "/private";
  fs::create_directories(priv);
  std::ofstream(priv + "/25secret.dt1") << "the user's alone";
  ASSERT_EQ(chmod(priv.c_str(), 0700), 0);
  const std::string data = Host(std::string(kSys) + "data");
  for (fs::path up = fs::path(data).parent_path();; up = up.parent_path()) {
    ASSERT_EQ(chmod(up.c_str(), 0755), 0) << up;
    if (up == fs::path(suite_->root()) || up == up.root_path()) break;
  }
  ASSERT_EQ(chmod(data.c_str(), 0777), 0);
  Settings("[-d-],2025,0,14,0", 20200101);
  const int today = Today();
  const std::string archive = crt_format("D:\\data2025%04d%02d%02d-1.lzh", today / 10000, today / 100 % 100, today % 100);
  for (const char* kind : {"見積", "請求", "単票"}) {
    SCOPED_TRACE(kind);
    plat::MakeDirs(std::string(kSys) + "data\\" + kind + "\\");
    const std::string folder = Host(std::string(kSys) + "data\\" + kind), aside = data + "/aside";
    fs::rename(folder, aside);
    ASSERT_EQ(plat::test::AsOtherUser([&] { return symlink(priv.c_str(), folder.c_str()) == 0 ? 0 : 1; }), 0);
    SetBackupDateIni(20200101);
    boxes_->Answer(IDYES);
    EXPECT_EQ(PeriodicBackup(nullptr), -1);
    const std::string said = boxes_->boxes().back().text;
    EXPECT_NE(said.find("リンク"), std::string::npos) << said;
    EXPECT_NE(said.find(kind), std::string::npos) << said;
    EXPECT_FALSE(Has(archive));
    if (Has(archive)) {
      for (const auto& [name, bytes] : Lhasa(archive)) EXPECT_EQ(name.find("secret"), std::string::npos) << name;
      DeleteFile(archive.c_str());
    }
    fs::remove(folder);
    fs::rename(aside, folder);
  }
}

// Another user of a shared backup folder without the sticky bit keeps renaming the user's
// previous backup over the name of the new one's temporary: a backup that says done holds
// the data as they are now, never the previous backup's.
TEST_F(BackupTest, ThePreviousBackupRenamedOverTheTemporaryNeverStandsAsTheNewOne) {
  if (!HaveLhasa()) GTEST_SKIP() << "lhasa is not installed";
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  Settings("[-d-],0,0,14,0", 20200101);
  boxes_->Answer(IDYES);
  ASSERT_EQ(PeriodicBackup(nullptr), 1);
  ASSERT_EQ(chmod(suite_->root().c_str(), 0755), 0);
  ASSERT_EQ(chmod(Host("D:\\").c_str(), 0777), 0);
  const std::string previous = Host("D:\\data1.lzh"), temp = Host(ArchiveTempName("D:\\data1.lzh"));
  // The other user acts while told to ('g'), rests when told to ('p', answered once they
  // rest), ends at 'q'.
  int ctl[2], ack[2];
  ASSERT_EQ(pipe(ctl), 0);
  ASSERT_EQ(pipe(ack), 0);
  const int pid = plat::test::StartAsOtherUser([&] {
    close(ctl[1]);
    close(ack[0]);
    bool acting = false;
    for (;;) {
      pollfd pf{ctl[0], POLLIN, 0};
      if (poll(&pf, 1, acting ? 0 : -1) > 0) {
        char c = 'q';
        if (read(ctl[0], &c, 1) != 1 || c == 'q') return 0;
        acting = c == 'g';
        if (write(ack[1], "k", 1) != 1) return 1;
      }
      // Only once the archiver has made the temporary, so that theirs goes over it.
      if (acting && access(temp.c_str(), F_OK) == 0) rename(previous.c_str(), temp.c_str());
    }
  });
  close(ctl[0]);
  close(ack[1]);
  auto tell = [&](char c) {
    char k = 0;
    return write(ctl[1], &c, 1) == 1 && read(ack[0], &k, 1) == 1;
  };
  int done = 0, stale = 0;
  for (int i = 0; i < 20; ++i) {
    const std::string now = "estimate 25 one, round " + std::to_string(i);
    Put(std::string(kSys) + "data\\25001.dt1", now);
    SetBackupDateIni(20200101);
    boxes_->Answer(IDYES);
    ASSERT_TRUE(tell('g'));
    const int result = PeriodicBackup(nullptr);
    ASSERT_TRUE(tell('p'));
    // What a refused backup left at the temporary's name goes, as the next start takes it.
    fs::remove(temp);
    if (result != 1) continue;
    ++done;
    // They may have moved the new backup away since it stood (as they may remove it): what
    // stands there is never the previous one.
    if (!Has("D:\\data1.lzh")) continue;
    const auto members = Lhasa("D:\\data1.lzh");
    const auto at = members.find("data/25001.dt1");
    stale += at == members.end() || at->second != now;
  }
  const char q = 'q';
  EXPECT_EQ(write(ctl[1], &q, 1), 1);
  close(ctl[1]);
  close(ack[0]);
  EXPECT_EQ(plat::test::WaitForOtherUser(pid), 0);
  std::cout << done << " of 20 backups said done, " << stale << " of them held the previous backup\n";
  EXPECT_EQ(stale, 0);
}

// What the user sees at each step of a backup: the wait cursor, the progress box and its
// line. The launcher's own long-work frame runs underneath; the box opens at once here
// (it waits a few seconds in use). At step stopAt the user presses 中止 and answers はい.
struct SeenStep {
  bool wait = false;
  bool box = false;
  std::string text;
  int64_t done = 0, total = 0;
};
class WatchedBackup : public WorkProgress {
 public:
  WatchedBackup(const char* what, std::vector<SeenStep>& seen, size_t stopAt)
      : work_(nullptr, CLongWork::Box{IDD_START_PROGRESS, IDC_START_PROGRESS_TEXT, IDC_START_PROGRESS_BAR}, what, true),
        seen_(seen), stopAt_(stopAt) {}
  bool Step(const char* text, int64_t done, int64_t total) override {
    const bool stopped = work_.Step(text, done, total);
    SeenStep s;
    s.wait = plat::test::WaitCursorShown();
    s.box = work_.box() && g_pProgressDlg == work_.box() && ::IsWindowVisible(work_.box()->m_hWnd);
    if (s.box) {
      char line[256] = {};
      work_.box()->GetDlgItemText(IDC_START_PROGRESS_TEXT, line, sizeof line);
      s.text = line;
    }
    s.done = done, s.total = total;
    seen_.push_back(s);
    if (seen_.size() == stopAt_ && work_.box()) plat::test::PressButton(*work_.box(), IDCANCEL);
    return stopped;
  }
  bool Stopped() const override { return work_.Stopped(); }
  bool ConfirmStop() override { return work_.ConfirmStop(); }

 private:
  CLongWork work_;
  std::vector<SeenStep>& seen_;
  size_t stopAt_;
};

TEST_F(BackupTest, ProgressShowsWhileItRunsAndStopLeavesTheOldArchives) {
  if (!HaveLhasa()) GTEST_SKIP() << "lhasa is not installed";
  RegisterStartResources();
  CLongWork::SetBoxDelay(0);
  std::vector<SeenStep> seen;
  size_t stopAt = 0;
  auto begin = [&](const char* what) -> std::unique_ptr<WorkProgress> {
    return std::make_unique<WatchedBackup>(what, seen, stopAt);
  };
  Settings("[-d-],0,1,14,0", 20200101);
  boxes_->Answer(IDYES);
  ASSERT_EQ(PeriodicBackup(nullptr, begin), 1) << boxes_->boxes().back().text;
  // The data listed and its names checked, four data files and the archive's last byte, then
  // one master file and its last byte in each of four archives.
  ASSERT_EQ(seen.size(), 14u);
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(seen[i].wait);
    EXPECT_TRUE(seen[i].box);
  }
  EXPECT_EQ(seen[0].text, "データを保管しています。");
  EXPECT_EQ(seen[0].total, 0);
  EXPECT_EQ(seen[1].text, "データを保管しています。 1/4");
  EXPECT_EQ(seen[4].text, "データを保管しています。 4/4");
  EXPECT_EQ(seen[5].text, "データを保管しています。 4/4");
  EXPECT_EQ(seen[5].done, seen[5].total);
  EXPECT_EQ(seen[6].text, "マスタを保管しています。 1/1");
  // The bytes before each data member grow to all but the last member's.
  for (size_t i = 2; i < 5; ++i) EXPECT_GT(seen[i].done, seen[i - 1].done);
  EXPECT_EQ(seen[1].total, 15 + 3001 + 11 + 15);
  EXPECT_FALSE(plat::test::WaitCursorShown()) << "the wait cursor goes with the work";
  EXPECT_EQ(g_pProgressDlg, nullptr) << "the box goes with the work";

  // 中止 in the middle of the data archive: nothing new stands, no temporary file stays.
  const std::string oldData = Get("D:\\data1.lzh");
  const std::string oldMst1 = Get("D:\\mst1.lzh");
  Put("C:\\ULDRA\\data\\25009.dt1", "new since the last backup");
  SetBackupDateIni(20200101);
  seen.clear();
  stopAt = 2;
  boxes_->Answer(IDYES);
  boxes_->Answer(IDYES);  // 中止しますか？
  EXPECT_EQ(PeriodicBackup(nullptr, begin), 0);
  EXPECT_EQ(seen.size(), 3u) << "the work ends at the step after 中止";
  ASSERT_EQ(boxes_->boxes().size(), 4u);
  EXPECT_EQ(boxes_->boxes()[2].text, "中止しますか？");
  EXPECT_EQ(boxes_->boxes()[3].text, "定期バックアップを中止しました。");
  EXPECT_EQ(Get("D:\\data1.lzh"), oldData);
  EXPECT_EQ(Get("D:\\mst1.lzh"), oldMst1);
  EXPECT_FALSE(Has(ArchiveTempName("D:\\data1.lzh")));
  EXPECT_EQ(GetBackupDateIni(), 20200101);
  EXPECT_FALSE(plat::test::WaitCursorShown());
  EXPECT_EQ(g_pProgressDlg, nullptr);
  CLongWork::SetBoxDelay(CLongWork::kDefaultBoxDelay);
}

// 中止 clicked while the data is archived under its locks stops the archive at once; its
// question comes once the locks are let go, so that another program can take them while it
// is up. いいえ archives the data again and the backup ends whole; はい ends it with the old
// archives as they were and no temporary left.
TEST_F(BackupTest, StopIsAskedOnceTheDataLocksAreLetGo) {
  if (!HaveLhasa()) GTEST_SKIP() << "lhasa is not installed";
  RegisterStartResources();
  CLongWork::SetBoxDelay(0);
  struct Reset {
    ~Reset() {
      CLongWork::SetBoxDelay(CLongWork::kDefaultBoxDelay);
      plat::SetMessageBoxAnswerer({});
    }
  } reset;
  std::vector<SeenStep> seen;
  auto begin = [&](const char* what) -> std::unique_ptr<WorkProgress> {
    return std::make_unique<WatchedBackup>(what, seen, 2);
  };
  struct Asked {
    std::string text;
    bool locksFree;  // another program could take both data locks while it was up
  };
  std::vector<Asked> asked;
  int stop = IDNO;
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& box) {
    bool free = true;
    for (const std::string& lock : DataLockFiles()) {
      plat::test::LockHeldElsewhere probe(plat::HostPath(lock));
      free = free && probe.held();
    }
    asked.push_back({box.text, free});
    return box.text == "中止しますか？" ? stop : plat::DefaultButton(box.type);
  });
  Settings("[-d-],0,1,14,0", 20200101);
  ASSERT_EQ(PeriodicBackup(nullptr, begin), 1) << asked.back().text;
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].text, "中止しますか？");
  EXPECT_TRUE(asked[1].locksFree) << "the question came with the data locks held";
  EXPECT_EQ(Lhasa("D:\\data1.lzh"), Slashed(data_));
  EXPECT_EQ(GetBackupDateIni(), Today());

  const std::string oldData = Get("D:\\data1.lzh");
  Put("C:\\ULDRA\\data\\25009.dt1", "new since the last backup");
  SetBackupDateIni(20200101);
  seen.clear();
  asked.clear();
  stop = IDYES;
  EXPECT_EQ(PeriodicBackup(nullptr, begin), 0);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1].text, "中止しますか？");
  EXPECT_TRUE(asked[1].locksFree) << "the question came with the data locks held";
  EXPECT_EQ(asked[2].text, "定期バックアップを中止しました。");
  EXPECT_EQ(Get("D:\\data1.lzh"), oldData);
  EXPECT_FALSE(Has(ArchiveTempName("D:\\data1.lzh")));
  // What the stopped archiver wrote went too, once the locks were let go.
  for (const auto& e : fs::directory_iterator(Host("D:\\")))
    EXPECT_EQ(plat::AtomicTempTarget(e.path().filename().string()), "") << e.path();
  EXPECT_EQ(GetBackupDateIni(), 20200101);
}

// An installation that earlier versions of ./run left with both data/ and DATA/ (the
// cabinet in data/, the estimates in DATA/, one file under both). The suite takes them for
// one folder, so its backup cannot hold both: it fails with the two spellings named before
// anything is written. Joined by scripts/join-spellings into the one DATA/ (nothing lost,
// the older of two files of one name beside it), its backup holds every file of data\ and
// its sub-folders.
class TwoSpellingsTest : public BackupTest {
 protected:
  // Host files below C:\ULDRA\ by Shift-JIS relative path.
  using Files = std::map<std::string, std::string>;
  void SetUp() override {
    BackupTest::SetUp();
    ASSERT_TRUE(plat::RemoveTree("C:\\ULDRA\\data"));
    for (auto& [rel, bytes] : before_) {
      const fs::path p = Top() / plat::SjisToUtf8(rel);
      fs::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary) << bytes;
    }
    // The copy in data/ is the older of the two attribute files.
    const utimbuf old{1577836800, 1577836800};  // 2020-01-01
    ASSERT_EQ(utime((Top() / plat::SjisToUtf8("data/見積/26010101.atr")).c_str(), &old), 0);
  }
  fs::path Top() { return fs::path(Host("C:\\ULDRA")); }
  Files HostFiles() {
    Files out;
    for (const auto& e : fs::recursive_directory_iterator(Top())) {
      const std::string rel = plat::Utf8ToSjis(fs::relative(e.path(), Top()).string());
      if (rel.rfind("start", 0) == 0 || rel.rfind("master", 0) == 0 || rel.rfind("data1.lzh", 0) == 0) continue;
      if (e.is_directory()) continue;
      // The lock files the backup takes are no data.
      const std::string name = e.path().filename().string();
      if (name == "stems.lck" || name == "daichou.lck") continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      out[rel] = bytes.str();
    }
    return out;
  }
  // Runs the join over C:\ULDRA\ with DATA as the installation's spelling; its terminal
  // output.
  std::string Join() {
    const std::string out = suite_->root() + "/join.txt";
    const int pid = programs_.Start({"/bin/bash", "-c", "exec \"$0\" \"$1\" DATA > \"$2\" 2>&1",
                                     std::string(ULDRA_SOURCE_DIR) + "/scripts/join-spellings", Top().string(), out});
    EXPECT_GT(pid, 0);
    const int status = programs_.WaitForExit(pid, 120000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(out, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  const Files before_ = {{"data/26.grp", "groups"},
                         {"data/2601.tan", "shelves"},
                         {"data/260101.hik", "drawers"},
                         {"data/見積/26010101.atr", "attributes, older"},
                         {"DATA/見積/26010101.atr", "attributes, newer"},
                         {"DATA/見積/26010101.dt1", "estimate 1"},
                         {"DATA/見積/26010111.dt1", "estimate 2"},
                         {"DATA/請求/26010201.dt1", "invoice"},
                         {"DATA/単票/1.tnp", "sheet"}};
  const Files joined_ = {{"DATA/26.grp", "groups"},
                         {"DATA/2601.tan", "shelves"},
                         {"DATA/260101.hik", "drawers"},
                         {"DATA/見積/26010101.atr.older", "attributes, older"},
                         {"DATA/見積/26010101.atr", "attributes, newer"},
                         {"DATA/見積/26010101.dt1", "estimate 1"},
                         {"DATA/見積/26010111.dt1", "estimate 2"},
                         {"DATA/請求/26010201.dt1", "invoice"},
                         {"DATA/単票/1.tnp", "sheet"}};
};

TEST_F(TwoSpellingsTest, BackupFailsUntilJoinedThenHoldsEveryFile) {
  if (!HaveLhasa()) GTEST_SKIP() << "lhasa is not installed";
  ASSERT_EQ(HostFiles(), before_);
  Settings("0:,0,0,14,0", 20200101);
  boxes_->Answer(IDYES);
  EXPECT_EQ(PeriodicBackup(nullptr), -1);
  ASSERT_EQ(boxes_->boxes().size(), 2u);
  const std::string said = boxes_->boxes()[1].text;
  EXPECT_EQ(said, "定期バックアップに失敗しました。\n大文字と小文字だけが違う名前のフォルダがあります。一つのフォルダにまとめてください。(DATA\\、data\\)");
  EXPECT_EQ(GetBackupDateIni(), 20200101);
  EXPECT_FALSE(Has("C:\\ULDRA\\data1.lzh"));
  EXPECT_FALSE(Has(ArchiveTempName("C:\\ULDRA\\data1.lzh")));
  EXPECT_EQ(HostFiles(), before_);

  const std::string said1 = plat::Utf8ToSjis(Join());
  EXPECT_NE(said1.find("data into DATA"), std::string::npos) << said1;
  EXPECT_NE(said1.find("DATA/見積/26010101.atr is the newer; the older is DATA/見積/26010101.atr.older"), std::string::npos)
      << said1;
  EXPECT_EQ(HostFiles(), joined_);
  EXPECT_FALSE(fs::exists(Top() / "data"));
  EXPECT_EQ(Join(), "") << "a joined installation stays as it is";
  EXPECT_EQ(HostFiles(), joined_);

  boxes_->Clear();
  boxes_->Answer(IDYES);
  ASSERT_EQ(PeriodicBackup(nullptr), 1) << boxes_->boxes().back().text;
  EXPECT_EQ(GetBackupDateIni(), Today());
  Files archived;
  for (auto& [rel, bytes] : joined_) archived["data" + rel.substr(4)] = bytes;
  EXPECT_EQ(Lhasa("C:\\ULDRA\\data1.lzh"), archived);
}

// Names the archive cannot hold as they are fail the backup before anything is written,
// and the message names the files as the disk names them: two names that differ only in
// case (a restore takes them as one file), a name Shift-JIS cannot hold, and two such
// names that the suite lists under one name.
TEST_F(BackupTest, NamesTheArchiveCannotHoldFailTheBackupAndAreNamed) {
  if (!HaveLhasa()) GTEST_SKIP() << "lhasa is not installed";
  struct Case {
    const char* what;
    std::vector<std::string> hostNames;  // UTF-8, in the data folder
    std::string said;
  } cases[] = {
      {"case pair", {"A0001.dt1", "a0001.dt1"},
       "大文字と小文字だけが違う名前のファイルは別々に書庫に格納できません。(data\\A0001.dt1、data\\a0001.dt1)"},
      {"no Shift-JIS", {"caf\xc3\xa9.txt"}, "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(data\\caf<U+00E9>.txt)"},
      {"two that list as one", {"caf\xc3\xa9.txt", "caf\xc3\xa8.txt"},
       "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(data\\caf<U+00E8>.txt、data\\caf<U+00E9>.txt)"},
      {"wave dashes written alike", {"a\xe3\x80\x9c.txt", "a\xef\xbd\x9e.txt"},
       "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(data\\a～.txt、data\\a～.txt)"},
      {"minus signs written alike", {"b\xe2\x88\x92.txt", "b\xef\xbc\x8d.txt"},
       "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(data\\b－.txt、data\\b－.txt)"},
  };
  Settings("[-d-],0,0,14,0", 20200101);
  const fs::path data = Host("C:\\ULDRA\\data");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& n : c.hostNames) std::ofstream(data / n, std::ios::binary) << n;
    boxes_->Clear();
    boxes_->Answer(IDYES);
    EXPECT_EQ(PeriodicBackup(nullptr), -1);
    ASSERT_EQ(boxes_->boxes().size(), 2u);
    EXPECT_EQ(boxes_->boxes()[1].text, "定期バックアップに失敗しました。\n" + c.said);
    EXPECT_EQ(GetBackupDateIni(), 20200101);
    EXPECT_FALSE(Has("D:\\data1.lzh"));
    EXPECT_FALSE(Has(ArchiveTempName("D:\\data1.lzh")));
    for (const std::string& n : c.hostNames) fs::remove(data / n);
  }
  // Without them the backup is made and holds every file.
  boxes_->Clear();
  boxes_->Answer(IDYES);
  ASSERT_EQ(PeriodicBackup(nullptr), 1) << boxes_->boxes().back().text;
  EXPECT_EQ(Lhasa("D:\\data1.lzh"), Slashed(data_));
}

// A second spelling of the data folder made while the suite runs, holding only a file of a
// name data/ has too: the backup fails with the spellings named and writes nothing.
TEST_F(BackupTest, ASecondSpellingOfTheDataFolderFailsTheBackup) {
  Settings("[-d-],0,0,14,0", 20200101);
  const fs::path twin = fs::path(Host("C:\\ULDRA")) / "DATA" / "\xe8\xa6\x8b\xe7\xa9\x8d";
  fs::create_directories(twin);
  std::ofstream(twin / "25003.dt1", std::ios::binary) << "a second copy";
  boxes_->Answer(IDYES);
  EXPECT_EQ(PeriodicBackup(nullptr), -1);
  ASSERT_EQ(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[1].text,
            "定期バックアップに失敗しました。\n大文字と小文字だけが違う名前のフォルダがあります。一つのフォルダにまとめてください。(DATA\\、data\\)");
  EXPECT_EQ(GetBackupDateIni(), 20200101);
  EXPECT_FALSE(Has("D:\\data1.lzh"));
  EXPECT_FALSE(Has("D:\\data1.lzh.tmp"));
}

TEST_F(BackupTest, ShutdownAgreementLivesInStartIni) {
  EXPECT_EQ(GetShutdownIni(), 0);
  SetShutdownIni(1);
  EXPECT_EQ(GetShutdownIni(), 1);
  EXPECT_NE(Get("C:\\ULDRA\\start\\start.ini").find("SHUTDOWN=1"), std::string::npos);
}

// The names in host folder dir.
std::set<std::string> NamesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// A process id that no process has now: a child that has ended.
long EndedProcess(plat::test::ProgramOwner& owner) {
  const int pid = owner.Start({"/bin/true"});
  EXPECT_NE(owner.WaitForExit(pid, 60000), -1);
  return pid;
}

TEST_F(BackupTest, TheStartRemovesWhatAKilledBackupLeftAndNothingElse) {
  plat::test::ProgramOwner owner;
  const long dead = EndedProcess(owner);
  const long self = (long)getpid();
  const unsigned long long selfStart = plat::ProcessStartTime(self);
  ASSERT_NE(selfStart, 0u);
  const auto mark = [](long pid, unsigned long long start) { return crt_format("%ld-%llu", pid, start); };
  struct Case {
    std::string name;
    bool stays;
    bool folder;
  } cases[] = {
      {".data1.lzh." + mark(dead, 4711) + ".tmp.tmp-Ab12Cd", false, false},
      {"data1.lzh." + mark(dead, 4711) + ".tmp", false, false},
      {".data202420261215-1.lzh." + mark(dead, 4711) + ".tmp.tmp-zz99ZZ", false, false},
      {"mst3.lzh." + mark(dead, 4711) + ".tmp", false, false},
      // This process's id with another start: the system gave the id to a new process.
      {".mst1.lzh." + mark(self, selfStart + 1) + ".tmp.tmp-Qq11Ww", false, false},
      // A launcher that runs (this process) is backing up into these.
      {".data1.lzh." + mark(self, selfStart) + ".tmp.tmp-Xy34Zz", true, false},
      {"mst2.lzh." + mark(self, selfStart) + ".tmp", true, false},
      // Left under the one name earlier launchers used.
      {"data1.lzh.tmp", false, false},
      {".data1.lzh.tmp.tmp-Kq20Zx", false, false},
      {".mst2.lzh.tmp.tmp-Aa00Bb", false, false},
      // Not a backup's temporary file.
      {"data1.lzh", true, false},
      {"data1.lzh.tmp.tmp-Kq20Zx", true, false},
      {".data1.lzh.tmp", true, false},
      {".data1.lzh.tmp-AbCdEf", true, false},
      {".notes.txt." + mark(dead, 4711) + ".tmp.tmp-abcdef", true, false},
      {"data1.lzh." + mark(dead, 4711) + ".tmp.tmp-Ab12Cd", true, false},
      {".data1.lzh." + mark(dead, 4711) + ".tmp", true, false},
      {"mst5.lzh." + mark(dead, 4711) + ".tmp", true, false},
      {".mst4.lzh." + mark(dead, 4711) + ".tmp.tmp-Folder", true, true},
  };
  const std::string dir = Host("C:\\ULDRA");
  std::set<std::string> stays = NamesIn(dir);
  for (const Case& c : cases) {
    if (c.folder) fs::create_directory(fs::path(dir) / c.name);
    else std::ofstream(fs::path(dir) / c.name) << "part of an archive";
    if (c.stays) stays.insert(c.name);
  }
  // The destination D:\ has its own leftovers.
  Put("D:\\mst1.lzh." + mark(dead, 4711) + ".tmp", "left");
  Put("D:\\keep.txt", "kept");
  Settings("[-D-],0,1,14,0");
  RemoveDeadBackupTempsAtStart();
  EXPECT_EQ(NamesIn(dir), stays);
  EXPECT_EQ(NamesIn(Host("D:\\")), (std::set<std::string>{"keep.txt"}));
}

// The test program is the second launcher: started again with this variable naming a
// folder, it archives a large file there and waits, inside the file, for the word to go on.
constexpr char kPeerVar[] = "ULDRA_BACKUP_PEER";

class HeldBackup : public WorkProgress {
 public:
  explicit HeldBackup(std::string gate) : gate_(std::move(gate)) {}
  bool Step(const char*, int64_t done, int64_t) override {
    if (done > 0 && !held_) {
      held_ = true;
      std::ofstream(gate_ + "/inside");
      plat::test::WaitUntil([&] { return fs::exists(gate_ + "/go"); }, 120000);
    }
    return false;
  }
  bool Stopped() const override { return false; }

 private:
  std::string gate_;
  bool held_ = false;
};

int RunBackupPeer(const char* gate) {
  HeldBackup progress(gate);
  BackupArchiver arc;
  arc.Watch(&progress, "data");
  std::string message;
  const int result = arc.MakeArchive(nullptr, "a C:\\ULDRA\\data1.lzh C:\\ULDRA\\big.bin", "C:\\ULDRA\\data1.lzh", 256,
                                     message);
  if (result != 0) std::fprintf(stderr, "the peer's backup failed: %s\n", message.c_str());
  return result == 0 ? 0 : 1;
}

struct BackupPeer {
  BackupPeer() {
    if (const char* gate = std::getenv(kPeerVar)) std::exit(RunBackupPeer(gate));
  }
} g_backupPeer;

TEST_F(BackupTest, ALauncherStartingWhileAnotherBacksUpKeepsTheOthersTemporaryFile) {
  plat::test::ProgramOwner owner;
  const std::string gate = suite_->root() + "/gate";
  fs::create_directories(gate);
  Put("C:\\ULDRA\\big.bin", "");
  fs::resize_file(Host("C:\\ULDRA\\big.bin"), uint64_t(24) << 20);
  const long dead = EndedProcess(owner);
  Put(crt_format("C:\\ULDRA\\.data1.lzh.%ld-4711.tmp.tmp-Ab12Cd", dead), "left by a killed launcher");
  const int peer = owner.StartSelf({std::string(kPeerVar) + "=" + gate});
  ASSERT_GT(peer, 0);
  ASSERT_TRUE(plat::test::WaitUntil([&] { return fs::exists(gate + "/inside"); }, 60000)) << "the peer's backup";
  const std::string peers = crt_format(".data1.lzh.%d-%llu.tmp.tmp-", peer, plat::ProcessStartTime(peer));
  auto peersTemp = [&] {
    for (const std::string& n : NamesIn(Host("C:\\ULDRA")))
      if (n.rfind(peers, 0) == 0) return true;
    return false;
  };
  ASSERT_TRUE(peersTemp()) << peers;
  // This launcher starts while the other backs up.
  RemoveDeadBackupTempsAtStart();
  EXPECT_TRUE(peersTemp()) << "the running launcher's archive went";
  EXPECT_FALSE(Has(crt_format("C:\\ULDRA\\.data1.lzh.%ld-4711.tmp.tmp-Ab12Cd", dead)));
  std::ofstream(gate + "/go");
  EXPECT_EQ(owner.WaitForExit(peer, 120000), 0) << "the other launcher's backup";
  EXPECT_TRUE(Has("C:\\ULDRA\\data1.lzh"));
  EXPECT_FALSE(peersTemp());
}

}  // namespace
