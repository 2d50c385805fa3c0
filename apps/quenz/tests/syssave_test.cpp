// The system save, restore and periodic-backup restore as model functions: a folder of
// the test stands in for the removable disk A:, the answerer records every box.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bkrestore.h"
#include "lzh_archive.h"
#include "lzh_crafted.h"
#include "nolvik3/nolvik3.h"
#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/faultinject.h"
#include "plat/filelock.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "plat/stagedfaults.h"
#include "sysarchive.h"
#include "sysrestore.h"
#include "syssave.h"
#include "tirnel3/datalock.h"
#include "tirnel3/datarestore.h"
#include "tirnel3/fileops.h"
#include "tirnel3/ledger.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "tirnel3/stemlock.h"
#include "tirnel3/testing/installation.h"
#include "unlha32/archivenames.h"
#include "unlha32/unlha32.h"
#include "uldratest/fileexchange.h"
#include "uldratest/testsupport.h"

namespace {

namespace fs = std::filesystem;
using plat::test::FileFault;
using plat::test::FileStep;

const char kData[] = "C:\\ULDRA\\DATA\\";
const char kMitu[] = "C:\\ULDRA\\DATA\\見積\\";
const char kSeikyu[] = "C:\\ULDRA\\DATA\\請求\\";
const char kTanpyo[] = "C:\\ULDRA\\DATA\\単票\\";

struct Box {
  std::string text, caption;
  UINT type;
};

const char kOverwrite[] = "このFDには以前に保管したデータがあります。\n保管を続けると、そのデータは消去されます。よろしいですか？";
const char kWorkBusy[] = "ほかのｼｽﾃﾑ保管またはｼｽﾃﾑ復元が実行中です。\n終わってから、もう一度実行してください。";
const char kEarlierGone[] = "以前に保管したデータは上書きされたため、FDには復元できる保管データがありません。";

class SysArchiveTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    fs::create_directories(Host("D:\\") + "/floppy");
    plat::SetDrive('A', Host("D:\\") + "/floppy", true);
    for (const char* f : {kMitu, kSeikyu, kTanpyo, "C:\\ULDRA\\BMP\\", "C:\\ULDRA\\LAYOUT\\"}) plat::MakeDirs(f);
    for (const char* t : {"電気", "水道", "設備", "建築"})
      for (int s = 1; s <= 4; ++s) plat::MakeDirs(std::string("C:\\ULDRA\\MASTER\\") + t + "\\" + std::to_string(s));
    // Boxes of the disk library go through the platform's answerer.
    boxes_ = std::make_unique<plat::MessageBoxScript>();
    c.drive = "A:";
    c.ask = [this](const char* text, const char* caption, UINT type) {
      // Nobody waits on the user: no box while this program holds a data lock.
      if (DataLocksHeld()) underLock.push_back(text);
      asked.push_back({text, caption ? caption : "", type});
      if (!answers.empty()) {
        int a = answers.front();
        answers.pop_front();
        return a;
      }
      return plat::DefaultButton(type);
    };
    work = (const char*)GetWorkDrv();
  }
  void TearDown() override {
    EXPECT_EQ(underLock, std::vector<std::string>{}) << "boxes shown while a data lock was held";
    boxes_.reset();
    unsetenv("ULDRA_MEDIUM_CAPACITY");
    InstallationTest::TearDown();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const Box& b : asked) t.push_back(b.text);
    return t;
  }
  std::string Last() const { return asked.empty() ? "" : asked.back().text; }
  bool Asked(const std::string& text) const {
    for (const Box& b : asked)
      if (b.text == text) return true;
    return false;
  }
  // A little data tree of two years.
  void DataTree() {
    Put(std::string(kData) + "06.grp", "group 2006");
    Put(std::string(kData) + "07.grp", "group 2007");
    Put(std::string(kMitu) + "060101a1.dt1", "estimate 2006");
    Put(std::string(kMitu) + "070101a1.dt1", "estimate 2007");
    Put(std::string(kSeikyu) + "060202a1.dt1", "invoice 2006");
    Put(std::string(kTanpyo) + "060303a1.dt1", "sheet 2006");
  }
  // Random bytes the coder cannot shrink, so that the archive's length is known.
  static std::string Noise(size_t n, unsigned seed) {
    std::string s(n, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (char& ch : s) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      ch = static_cast<char>(x);
    }
    return s;
  }
  // The member names Debian's lhasa lists for an archive (one per line of its listing).
  std::string Lhasa(const std::string& suitePath) {
    if (std::system("command -v lha > /dev/null 2>&1") != 0) return "";
    const std::string log = Host("D:\\") + "/lhasa.log";
    const std::string cmd = "lha l '" + Host(suitePath) + "' > '" + log + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << suitePath;
    std::string out;
    plat::ReadWholeFile("D:\\lhasa.log", out);
    return out;
  }
  static bool HasLhasa() { return std::system("command -v lha > /dev/null 2>&1") == 0; }

  SysContext c;
  std::vector<Box> asked;
  std::vector<std::string> underLock;
  std::deque<int> answers;
  std::string work;
  // The names in the work folder that begin with prefix.
  std::vector<std::string> WorkNamesBeginning(const std::string& prefix) {
    std::vector<std::string> names;
    for (const plat::ListedName& f : plat::ListNames(work + "*"))
      if (f.name.rfind(prefix, 0) == 0) names.push_back(f.name);
    return names;
  }
  // What writers left in the work folder: their hidden temporaries, a new safety copy.
  std::vector<std::string> LeftInWork() {
    std::vector<std::string> names;
    for (const plat::ListedName& f : plat::ListNames(work + "*"))
      if (!plat::AtomicTempTarget(f.name).empty() || f.name == "bk_data1.lzh.new") names.push_back(f.name);
    return names;
  }
  std::unique_ptr<plat::MessageBoxScript> boxes_;
};

// Progress that the user stops at its stopAt-th step (0: never); steps counts them.
struct Stopper : WorkProgress {
  int* steps = nullptr;
  int stopAt = 0;
  bool stopped = false;
  bool Step(const char*, int64_t, int64_t) override {
    if (++*steps == stopAt) stopped = true;
    return stopped;
  }
  bool Stopped() const override { return stopped; }
  static std::function<std::unique_ptr<WorkProgress>(const char*)> At(int& steps, int& stopAt) {
    return [&steps, &stopAt](const char*) {
      auto s = std::make_unique<Stopper>();
      s->steps = &steps;
      s->stopAt = stopAt;
      return std::unique_ptr<WorkProgress>(std::move(s));
    };
  }
};

// Progress that notes what its box would say: each new text of a step, the turns into and
// out of steps that cannot be stopped, and where the bar stands while such a step runs.
struct Watcher : WorkProgress {
  std::vector<std::string>* said = nullptr;
  std::vector<std::pair<int64_t, int64_t>>* bar = nullptr;
  std::string last;
  bool Step(const char* text, int64_t, int64_t) override {
    if (text && last != text) said->push_back(last = text);
    return false;
  }
  bool Stopped() const override { return false; }
  void Unstoppable(const char* text) override { said->push_back(last = std::string("unstoppable: ") + (text ? text : "")); }
  void StoppableAgain() override { said->push_back(last = "stoppable again"); }
  void KeepPainted(int64_t done, int64_t total) override {
    if (total > 0 && bar) bar->emplace_back(done, total);
  }
  static std::function<std::unique_ptr<WorkProgress>(const char*)> Into(std::vector<std::string>& said,
                                                                        std::vector<std::pair<int64_t, int64_t>>* bar) {
    return [&said, bar](const char*) {
      auto w = std::make_unique<Watcher>();
      w->said = &said;
      w->bar = bar;
      return std::unique_ptr<WorkProgress>(std::move(w));
    };
  }
};

TEST(FdVolumeHeaderTest, FormatAndParse) {
  SYSTEMTIME t{};
  t.wYear = 2026;
  t.wMonth = 12;
  t.wDay = 4;
  t.wHour = 3;
  t.wMinute = 5;
  t.wSecond = 9;
  const FdVolumeHeader h = MakeFdVolumeHeader(3, t);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h), 16), "0320261204030509");
  std::string ident;
  EXPECT_EQ(ParseFdVolumeHeader(&h, 16, &ident), 3);
  EXPECT_EQ(ident, "20261204030509");
  EXPECT_EQ(ParseFdVolumeHeader(&h, 15, &ident), 0);
  EXPECT_EQ(ParseFdVolumeHeader("x3abcdefghijklmn", 16, &ident), 0);
  EXPECT_EQ(ParseFdVolumeHeader("00abcdefghijklmn", 16, &ident), 0);
  // Volumes of 1,000,000 bytes, rounded up; lengths beyond 32 bits count too.
  const struct { int64_t length; int n; } counts[] = {
      {0, 0}, {1, 1}, {1000000, 1}, {1000001, 2}, {99000000, 99}, {99000001, 100}, {5000000000LL, 5000}};
  for (const auto& k : counts) EXPECT_EQ(CalkNeedFds(k.length, 1000), k.n) << k.length;
}

TEST_F(SysArchiveTest, TheRoomOfARemovableDriveIsItsMediumCapacity) {
  setenv("ULDRA_MEDIUM_CAPACITY", "1200000", 1);
  double bytes = -1;
  int percent = -1;
  SysFreeSize("A:\\", &bytes, &percent);
  EXPECT_EQ(bytes, 1200000.0);
  EXPECT_EQ(percent, 100);
  SysFreeSize("D:\\", &bytes, &percent);  // a fixed drive keeps its own free space
  EXPECT_GT(bytes, 1200000.0);
  SysFreeSize("Q:\\", &bytes, &percent);  // outside the drive table
  EXPECT_EQ(bytes, 0.0);
  EXPECT_EQ(percent, 0);
}

TEST_F(SysArchiveTest, IsFd1000KMeasuresTheRoomAndAsksForAnotherDisk) {
  EXPECT_EQ(IsFd1000K(nullptr, "A:"), 1);
  setenv("ULDRA_MEDIUM_CAPACITY", "999999", 1);
  boxes_->Answer(IDOK);
  boxes_->Answer(IDCANCEL);
  EXPECT_EQ(IsFd1000K(nullptr, "A:"), 0);
  ASSERT_EQ(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[0].text, "1M以上空き容量のあるFDをセットして下さい。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
  unsetenv("ULDRA_MEDIUM_CAPACITY");
  boxes_->Answer(IDCANCEL);
  EXPECT_EQ(IsFd1000K(nullptr, "Q:"), 0);  // outside the drive table
}

TEST_F(SysArchiveTest, DataSaveArchivesTheTreeAndCopiesItWhole) {
  DataTree();
  Put(std::string(kData) + "old.lzh", "left over");
  EXPECT_EQ(SysSaveData(c, 20000000.0), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"見積/請求書保管ＦＤを用意してください。\n実行しますか．",
                                               "データの保管が終了しました。"}));
  EXPECT_EQ(asked[0].caption, "警告");
  EXPECT_FALSE(Has(std::string(kData) + "old.lzh"));
  ASSERT_TRUE(Has("A:\\data1.lzh"));
  EXPECT_FALSE(Has(work + "data1.lzh")) << "the work folder keeps no copy of the archive";
  if (HasLhasa()) {
    const std::string list = Lhasa("A:\\data1.lzh");
    // lhasa shows the Shift-JIS folder names as "?"; the members lie below the data folder.
    for (const std::string m : {" 06.grp", "/070101a1.dt1", "/060202a1.dt1", "/060303a1.dt1"})
      EXPECT_NE(list.find(m), std::string::npos) << m << "\n" << list;
    EXPECT_EQ(list.find("old.lzh"), std::string::npos);
    EXPECT_EQ(list.find("ULDRA"), std::string::npos);
    EXPECT_NE(list.find(" 6 files"), std::string::npos);
  }
  // No: nothing happens.
  asked.clear();
  DeleteFile("A:\\data1.lzh");
  answers = {IDNO};
  EXPECT_EQ(SysSaveData(c, 20000000.0), 0);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_FALSE(Has("A:\\data1.lzh"));
}

TEST_F(SysArchiveTest, YearSaveTakesTheYearsFilesOnly) {
  DataTree();
  EXPECT_EQ(SysSaveDataByYear(c, 2006, 20000000.0), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"データの保管が終了しました。"}));  // no question
  ASSERT_TRUE(Has("A:\\2006_data1.lzh"));
  EXPECT_FALSE(Has(work + "2006_data1.lzh"));
  if (HasLhasa()) {
    const std::string list = Lhasa("A:\\2006_data1.lzh");
    for (const std::string m : {" 06.grp", "/060101a1.dt1", "/060202a1.dt1", "/060303a1.dt1"})
      EXPECT_NE(list.find(m), std::string::npos) << m << "\n" << list;
    for (const std::string m : {"07.grp", "070101a1.dt1"}) EXPECT_EQ(list.find(m), std::string::npos) << m;
  }
}

TEST_F(SysArchiveTest, AWorkArchiveOfAMillionBytesGoesWholeOneByteMoreIsSplit) {
  Put(work + "data1.lzh", Noise(1000000, 1));
  EXPECT_EQ(SysCopyWorkToFd(c, "data1", 1200000.0), 1);
  EXPECT_TRUE(Get("A:\\data1.lzh") == Get(work + "data1.lzh"));
  EXPECT_TRUE(asked.empty());

  const std::string big = Noise(1000001, 2);
  Put(work + "data1.lzh", big);
  EXPECT_EQ(SysCopyWorkToFd(c, "data1", 1200000.0), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1M以上空き容量のFDをもう-1-枚用意しておいて下さい。", kOverwrite,
                                               "1M以上空き容量のあるFDに交換して下さい。"}));
  EXPECT_EQ(asked[0].caption, "保管");
  EXPECT_EQ(asked[2].caption, "確認");
  EXPECT_FALSE(Has("A:\\data1.lzh")) << "the earlier whole save went with the first volume";
  const std::string v1 = Get("A:\\data1.lz1"), v2 = Get("A:\\data1.lz2");
  ASSERT_EQ(v1.size(), 1000016u);
  ASSERT_EQ(v2.size(), 17u);
  EXPECT_EQ(v1.substr(0, 16), v2.substr(0, 16));
  EXPECT_EQ(v1.substr(0, 2), "02");
  EXPECT_TRUE(v1.substr(16) + v2.substr(16) == big);
  // The same archive on a drive with room for it is copied whole, and the volumes go.
  asked.clear();
  EXPECT_EQ(SysCopyWorkToFd(c, "data1", 10000000.0), 1);
  EXPECT_TRUE(Get("A:\\data1.lzh") == big);
  EXPECT_EQ(Texts(), (std::vector<std::string>{kOverwrite}));
  EXPECT_FALSE(Has("A:\\data1.lz1"));
  EXPECT_FALSE(Has("A:\\data1.lz2"));
}

// A medium with room for ten million bytes and more still takes an archive only as large
// as its room: a larger one is split into volumes of the millions that fit, and a failed
// write says why.
TEST_F(SysArchiveTest, AnArchiveLargerThanTheMediumIsSplitToFitIt) {
  std::string big = Noise(10500000, 7);
  Put(work + "data1.lzh", big);
  answers = {IDOK, IDOK};
  ASSERT_EQ(SysCopyWorkToFd(c, "data1", 10000000.0), 1);
  EXPECT_FALSE(Has("A:\\data1.lzh"));
  // (10,000,000 - 65,536 - 16) bytes of room hold nine whole millions.
  const std::string v1 = Get("A:\\data1.lz1"), v2 = Get("A:\\data1.lz2");
  EXPECT_EQ(v1.size(), 9000016u);
  EXPECT_EQ(v2.size(), 1500016u);
  EXPECT_EQ(v1.substr(0, 2), "02");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1M以上空き容量のFDをもう-1-枚用意しておいて下さい。",
                                               "1M以上空き容量のあるFDに交換して下さい。"}));
  // The restore joins them back.
  DeleteFile((work + "data1.lzh").c_str());
  asked.clear();
  answers = {IDOK};
  ASSERT_EQ(SysCopyFdToWork(c, "data1"), 1);
  EXPECT_TRUE(Get(work + "data1.lzh") == big);

  // Why a write failed: no room left, the medium gone, or neither.
  struct Case {
    const char* capacity;
    bool removed;
    const char* why;
  } cases[] = {
      {"5", false, "保管先の媒体の空き容量が足りません。"},
      {nullptr, true, "保管先の媒体が取り外されました。"},
      {nullptr, false, "保管先の媒体に書き込めません。"},
  };
  Put(work + "data1.lzh", "small archive");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    if (k.capacity) setenv("ULDRA_MEDIUM_CAPACITY", k.capacity, 1);
    SysCopyOutcome outcome;
    {
      FileFault fault(FileStep::Write, 1);
      if (k.removed) fs::rename(Host("D:\\") + "/floppy", Host("D:\\") + "/away");
      EXPECT_EQ(SysCopyWorkToFd(c, "data1", 20000000.0, nullptr, &outcome), 0);
      if (k.removed) fs::rename(Host("D:\\") + "/away", Host("D:\\") + "/floppy");
    }
    EXPECT_EQ(outcome.why, k.why);
    EXPECT_FALSE(outcome.stopped);
    unsetenv("ULDRA_MEDIUM_CAPACITY");
  }
  asked.clear();
  SysShowSaveResult(c, 0, "保管先の媒体が取り外されました。");
  EXPECT_EQ(Last(), "データの保管に失敗しました。\n保管先の媒体が取り外されました。");
}

// A save stopped at any step leaves the archive on the disk as it was and nothing in the
// work folder; the steps come as the archive's members and then the copy.
TEST_F(SysArchiveTest, AStoppedSaveLeavesTheEarlierArchive) {
  DataTree();
  int steps = 0;
  int stopAt = 0;
  c.beginWork = Stopper::At(steps, stopAt);
  answers = {IDYES};
  ASSERT_EQ(SysSaveData(c, 20000000.0), 1);
  const int all = steps;
  EXPECT_EQ(all, 8) << "six members, the archive's last byte and one piece of the copy";
  asked.clear();
  for (stopAt = 1; stopAt <= all; ++stopAt) {
    SCOPED_TRACE(stopAt);
    Put("A:\\data1.lzh", "earlier archive");
    steps = 0;
    answers = {IDYES};
    EXPECT_EQ(SysSaveData(c, 20000000.0), 0);
    std::vector<std::string> said{"見積/請求書保管ＦＤを用意してください。\n実行しますか．", "データの保管を中止しました。"};
    if (stopAt == all) said.insert(said.begin() + 1, kOverwrite);  // stopped in the copy
    EXPECT_EQ(Texts(), said) << "said as stopped, once, in the program's own words";
    EXPECT_EQ(Get("A:\\data1.lzh"), "earlier archive");
    EXPECT_FALSE(Has(work + "data1.lzh"));
    EXPECT_EQ(LeftInWork(), std::vector<std::string>{}) << "what the stopped archiver wrote stays";
    asked.clear();
  }
  ArcSetProgress(nullptr, nullptr);
}

// Once the copy onto the medium stands nothing of the save can be stopped: each step after
// it says what it does, and 中止 is not offered again.
TEST_F(SysArchiveTest, TheStepsAfterTheCopyOntoTheMediumSayWhatTheyDoAndCannotBeStopped) {
  DataTree();
  std::vector<std::string> said;
  c.beginWork = Watcher::Into(said, nullptr);
  const struct {
    const char* what;
    bool earlier;
    std::vector<std::string> said;
  } cases[] = {
      {"onto an empty medium", false,
       {"データを書庫にしています。 1/6", "FDに書き込んでいます。", "unstoppable: 書き込みを仕上げています。（中止できません）",
        "unstoppable: 保管を仕上げています。（中止できません）", "unstoppable: 保管を仕上げています。（中止できません）"}},
      {"over an earlier save", true,
       {"データを書庫にしています。 1/6", "FDに書き込んでいます。", "unstoppable: 書き込みを仕上げています。（中止できません）",
        "unstoppable: 以前に保管したデータを消去しています。（中止できません）",
        "unstoppable: 保管を仕上げています。（中止できません）"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    DeleteFile("A:\\data1.lzh");
    if (k.earlier) Put("A:\\data1.lzh", "earlier archive");
    said.clear();
    answers = {IDYES, IDYES};
    ASSERT_EQ(SysSaveData(c, 2e7), 1);
    // The archiver's members after the first are steps of the same kind.
    std::vector<std::string> seen;
    for (const std::string& t : said)
      if (t.rfind("データを書庫にしています。 ", 0) != 0 || t == "データを書庫にしています。 1/6") seen.push_back(t);
    EXPECT_EQ(seen, k.said);
  }
  ArcSetProgress(nullptr, nullptr);
}

TEST_F(SysArchiveTest, SplitAsksForEveryFurtherDiskAndCancelKeepsTheEarlierVolumes) {
  const std::string big = Noise(3000001, 3);  // four volumes
  Put(work + "data1.lzh", big);
  answers = {IDOK, IDOK, IDOK, IDOK};
  EXPECT_EQ(SysCopyWorkToFd(c, "data1", 0.0), 1);
  EXPECT_EQ(asked.front().text, "1M以上空き容量のFDをもう-3-枚用意しておいて下さい。");
  EXPECT_EQ(asked.size(), 4u);
  std::string joined;
  for (int i = 1; i <= 4; ++i) {
    const std::string v = Get(crt_format("A:\\data1.lz%d", i));
    EXPECT_EQ(v.substr(0, 16), Get("A:\\data1.lz1").substr(0, 16));
    joined += v.substr(16);
  }
  EXPECT_TRUE(joined == big);

  for (int i = 1; i <= 4; ++i) DeleteFile(crt_format("A:\\data1.lz%d", i).c_str());
  asked.clear();
  answers = {IDOK, IDOK, IDCANCEL};  // the note, the first change, Cancel at the second
  SysCopyOutcome outcome;
  EXPECT_EQ(SysShowSaveResult(c, SysCopyWorkToFd(c, "data1", 0.0, nullptr, &outcome), outcome), 0);
  EXPECT_TRUE(Has("A:\\data1.lz1"));
  EXPECT_TRUE(Has("A:\\data1.lz2"));
  EXPECT_FALSE(Has("A:\\data1.lz3"));
  EXPECT_EQ(Last(), "データの保管を中止しました。");
  EXPECT_EQ(asked.back().type & MB_ICONMASK, (UINT)MB_ICONINFORMATION);

  // A disk the library refuses for too little room, and the user gives up: stopped, and why.
  for (int i = 1; i <= 4; ++i) DeleteFile(crt_format("A:\\data1.lz%d", i).c_str());
  asked.clear();
  c.ask = [&](const char* text, const char*, UINT type) {
    asked.push_back({text, "", type});
    if (std::string(text) == "1M以上空き容量のあるFDに交換して下さい。") setenv("ULDRA_MEDIUM_CAPACITY", "999999", 1);
    return plat::DefaultButton(type);
  };
  boxes_->Answer(IDCANCEL);  // the library's own question for a disk with room
  EXPECT_EQ(SysShowSaveResult(c, SysCopyWorkToFd(c, "data1", 0.0, nullptr, &outcome), outcome), 0);
  EXPECT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(Last(), "データの保管を中止しました。\n保管先の媒体の空き容量が足りません。");
  EXPECT_TRUE(Has("A:\\data1.lz1"));
  EXPECT_FALSE(Has("A:\\data1.lz2"));
}

TEST_F(SysArchiveTest, AnArchiveOfMoreThan99VolumesIsRefusedBeforeAnythingIsWritten) {
  Put(work + "data1.lzh", "");
  fs::resize_file(Host(work + "data1.lzh"), 99000001);  // sparse
  EXPECT_EQ(SysCopyWorkToFd(c, "data1", 0.0), 0);
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(Has("A:\\data1.lz1"));
  EXPECT_EQ(SysCopyWorkToFd(c, "nothing", 0.0), 0);  // no work archive
}

TEST_F(SysArchiveTest, AFailedWriteOnTheDiskLeavesTheEarlierFile) {
  const std::string big = Noise(1500000, 4);
  Put(work + "data1.lzh", big);
  // A volume that cannot be written whole ends the split; no later volume comes.
  Put("A:\\data1.lz1", "earlier volume");
  {
    FileFault fault(FileStep::Write, 2);
    EXPECT_EQ(SysCopyWorkToFd(c, "data1", 0.0), 0);
    EXPECT_TRUE(fault.Fired());
  }
  EXPECT_EQ(Get("A:\\data1.lz1"), "earlier volume");
  EXPECT_FALSE(Has("A:\\data1.lz2"));
  // The whole copy: write and rename.
  Put("A:\\data1.lzh", "earlier archive");
  for (FileStep step : {FileStep::Write, FileStep::Rename}) {
    FileFault fault(step, 1);
    EXPECT_EQ(SysCopyWorkToFd(c, "data1", 20000000.0), 0);
    EXPECT_TRUE(fault.Fired());
    EXPECT_EQ(Get("A:\\data1.lzh"), "earlier archive");
  }
  // The work archive that the archiver cannot put in place: its text, nothing on the disk.
  Put("C:\\ULDRA\\DATA\\06.grp", "group");
  {
    FileFault fault(FileStep::Rename, 1);
    asked.clear();
    EXPECT_EQ(SysSaveData(c, 20000000.0), 0);
    EXPECT_TRUE(fault.Fired());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].text, "データの保管が終了しました。");
  }
  EXPECT_EQ(Get("A:\\data1.lzh"), "earlier archive");
  // An archive written on the disk by the archiver: the earlier one is moved aside and
  // comes back when the archiver fails.
  Put("C:\\ULDRA\\BMP\\zai.bmp", "picture");
  Put("A:\\bmp.lzh", "earlier symbols");
  {
    FileFault fault(FileStep::Rename, 2);  // the archiver's own rename of its new archive
    asked.clear();
    EXPECT_EQ(SysSaveSymbols(c), 0);
    EXPECT_TRUE(fault.Fired());
  }
  EXPECT_EQ(Get("A:\\bmp.lzh"), "earlier symbols");
  EXPECT_FALSE(Has("A:\\bmp.lzh.bak"));
  {
    FileFault fault(FileStep::Rename, 1);  // the move aside itself
    asked.clear();
    EXPECT_EQ(SysSaveSymbols(c), 0);
    EXPECT_EQ(Last(), "データの保管に失敗しました。");
  }
  EXPECT_EQ(Get("A:\\bmp.lzh"), "earlier symbols");
  asked.clear();
  EXPECT_EQ(SysSaveSymbols(c), 1);
  EXPECT_NE(Get("A:\\bmp.lzh"), "earlier symbols");
  EXPECT_FALSE(Has("A:\\bmp.lzh.bak"));
}

// The data archive that cannot be written into the work folder fails the save: a full file
// system is said as a full medium is, naming the folder to make room in; another failure in
// the archiver's words. The medium and the work folder keep nothing of it.
TEST_F(SysArchiveTest, AFullWorkFolderFailsTheSaveAndSaysSo) {
  DataTree();
  Put("A:\\data1.lzh", "earlier archive");
  const struct {
    int err;
    std::string said;
  } cases[] = {
      {ENOSPC, "データの保管に失敗しました。\n作業フォルダの空き容量が足りません。(" + work + ")"},
      {EIO, "書庫ファイルに書き込めません。(" + work + "data1.lzh)"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.err);
    {
      FileFault fault(FileStep::Write, 1, k.err);
      asked.clear();
      answers = {IDYES};
      EXPECT_EQ(SysSaveData(c, 20000000.0), 0);
      EXPECT_TRUE(fault.Fired());
    }
    EXPECT_EQ(Last(), k.said);
    EXPECT_EQ(Get("A:\\data1.lzh"), "earlier archive");
    EXPECT_FALSE(Has(work + "data1.lzh"));
  }
}

// Names an archive cannot hold as they are fail the save before anything is written, and
// the message names the files as the disk names them: two names that differ only in case
// (a restore takes them as one file), a name Shift-JIS cannot hold, and two such names that
// the suite lists under one name. The data save and a save straight onto the disk alike.
TEST_F(SysArchiveTest, NamesTheArchiveCannotHoldFailTheSaveAndAreNamed) {
  struct Case {
    const char* what;
    std::vector<std::string> hostNames;  // UTF-8
    std::string said;                    // with the folder below the saved one in front
  } cases[] = {
      {"case pair", {"A0001.dt1", "a0001.dt1"},
       "大文字と小文字だけが違う名前のファイルは別々に書庫に格納できません。(%sA0001.dt1、%sa0001.dt1)"},
      {"no Shift-JIS", {"caf\xc3\xa9.txt"}, "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(%scaf<U+00E9>.txt)"},
      {"two that list as one", {"caf\xc3\xa9.txt", "caf\xc3\xa8.txt"},
       "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(%scaf<U+00E8>.txt、%scaf<U+00E9>.txt)"},
      {"wave dashes written alike", {"a\xe3\x80\x9c.txt", "a\xef\xbd\x9e.txt"},
       "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(%sa～.txt、%sa～.txt)"},
      {"minus signs written alike", {"b\xe2\x88\x92.txt", "b\xef\xbc\x8d.txt"},
       "書庫に格納できない名前のファイルがあります。名前を変えるか、別の場所に移してください。(%sb－.txt、%sb－.txt)"},
  };
  struct Saver {
    const char* what;
    std::string folder, below;  // where the files go; its path inside the saved folder
    std::function<int()> save;
    std::string archive;        // on the disk
  };
  DataTree();
  Put("C:\\ULDRA\\LAYOUT\\mitu.lyt", "layout");
  Put("A:\\layout.lzh", "an earlier save");
  const Saver savers[] = {
      {"data", kMitu, "見積\\", [&] { return SysSaveData(c, 20000000.0); }, "A:\\data1.lzh"},
      {"layouts", "C:\\ULDRA\\LAYOUT\\", "", [&] { return SysSaveLayouts(c); }, "A:\\layout.lzh"},
  };
  for (const Saver& v : savers) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(v.what) + ": " + k.what);
      const fs::path folder = Host(v.folder);
      for (const std::string& n : k.hostNames) std::ofstream(folder / n, std::ios::binary) << n;
      const std::string before = Has(v.archive) ? Get(v.archive) : "";
      asked.clear();
      EXPECT_EQ(v.save(), 0);
      std::string said = k.said;
      for (size_t at; (at = said.find("%s")) != std::string::npos;) said.replace(at, 2, v.below);
      EXPECT_EQ(Last(), "データの保管に失敗しました。\n" + said);
      EXPECT_EQ(Has(v.archive) ? Get(v.archive) : "", before);
      EXPECT_FALSE(Has(work + "data1.lzh"));
      EXPECT_TRUE(Has("C:\\ULDRA\\LAYOUT\\mitu.lyt"));
      for (const std::string& n : k.hostNames) fs::remove(folder / n);
    }
  }
  asked.clear();
  EXPECT_EQ(SysSaveLayouts(c), 1);
  EXPECT_EQ(Last(), "データの保管が終了しました。");
}

// A second spelling of the data folder beside it (made while the suite runs) holding a file
// of a name the data folder has too: the save fails with both spellings named and leaves
// the disk as it was.
TEST_F(SysArchiveTest, ASecondSpellingOfTheDataFolderFailsTheSave) {
  DataTree();
  Put("A:\\data1.lzh", "an earlier save");
  const fs::path twin = fs::path(Host("C:\\ULDRA")) / "data" / "\xe8\xa6\x8b\xe7\xa9\x8d";
  fs::create_directories(twin);
  std::ofstream(twin / "070101a1.dt1", std::ios::binary) << "a second copy";
  EXPECT_EQ(SysSaveData(c, 20000000.0), 0);
  EXPECT_EQ(Last(), "データの保管に失敗しました。\n大文字と小文字だけが違う名前のフォルダがあります。一つのフォルダにまとめてください。(C:\\ULDRA\\DATA\\、C:\\ULDRA\\data\\)");
  EXPECT_EQ(Get("A:\\data1.lzh"), "an earlier save");
  EXPECT_FALSE(Has(work + "data1.lzh"));
  EXPECT_EQ(Get(std::string(kMitu) + "070101a1.dt1"), "estimate 2007");
}

// Only a second spelling that holds files of the save counts: an empty one beside the
// data folder or beside one of its sub-folders loses nothing and stops no save.
TEST_F(SysArchiveTest, AnEmptySecondSpellingStopsNoSave) {
  DataTree();
  Put(std::string(kMitu) + "SUB\\060505a1.dt1", "in SUB");
  fs::create_directories(fs::path(Host(kMitu)) / "sub");
  fs::create_directories(fs::path(Host("C:\\ULDRA")) / "data");
  EXPECT_EQ(SysSaveData(c, 20000000.0), 1);
  EXPECT_EQ(Last(), "データの保管が終了しました。");
  // Once the second one holds a file too, the save stops and says what to do.
  std::ofstream(fs::path(Host(kMitu)) / "sub" / "060606a1.dt1", std::ios::binary) << "in sub";
  Put("A:\\data1.lzh", "an earlier save");
  EXPECT_EQ(SysSaveData(c, 20000000.0), 0);
  EXPECT_EQ(Last(), "データの保管に失敗しました。\n大文字と小文字だけが違う名前のフォルダがあります。"
                    "一つのフォルダにまとめてください。(見積\\SUB\\、見積\\sub\\)");
  EXPECT_EQ(Get("A:\\data1.lzh"), "an earlier save");
}

TEST_F(SysArchiveTest, MasterSymbolAndLayoutArchivesHoldTheirFilesOnly) {
  const std::string user = "C:\\ULDRA\\MASTER\\水道\\1\\", trade = "C:\\ULDRA\\MASTER\\水道\\";
  Put(user + "zai001.mst", "pipe");
  Put(user + "zai002.mst", "valve");
  Put(user + "other.txt", "not a material");
  for (const char* n : {"bikou.mst", "color.mst", "histry.mst", "hokyu.mst", "keihi.mst", "kouji1.mst", "kouji2.mst",
                        "tanni.mst", "stranger.mst"})
    Put(trade + n, n);
  Put("C:\\ULDRA\\LAYOUT\\mitu.lyt", "layout");
  Put("C:\\ULDRA\\LAYOUT\\sub\\x.lyt", "layout in a folder");
  EXPECT_EQ(SysSaveMaterials(c, 11248), 1);  // ﾕｰｻﾞ 水道
  EXPECT_EQ(asked[0].text, "ﾕｰｻﾞ材料保管ＦＤを用意してください。\n実行しますか．");
  EXPECT_EQ(SysSaveOtherMasters(c, 11265), 1);
  EXPECT_EQ(SysSaveLayouts(c), 1);
  EXPECT_EQ(Last(), "データの保管が終了しました。");
  ASSERT_TRUE(Has("A:\\mst12.lzh"));
  ASSERT_TRUE(Has("A:\\sonota2.lzh"));
  ASSERT_TRUE(Has("A:\\layout.lzh"));
  if (HasLhasa()) {
    std::string list = Lhasa("A:\\mst12.lzh");
    EXPECT_NE(list.find("zai001.mst"), std::string::npos) << list;
    EXPECT_EQ(list.find("other.txt"), std::string::npos) << list;
    list = Lhasa("A:\\sonota2.lzh");
    EXPECT_NE(list.find("tanni.mst"), std::string::npos) << list;
    EXPECT_NE(list.find(" 8 files"), std::string::npos) << list;
    EXPECT_EQ(list.find("stranger.mst"), std::string::npos) << list;
    list = Lhasa("A:\\layout.lzh");
    EXPECT_NE(list.find("sub/x.lyt"), std::string::npos) << list;
  }
  // The questions of the classes.
  const struct { int radio; const char* q; } qs[] = {
      {11251, "標準材料保管ＦＤを用意してください。\n実行しますか．"},
      {11255, "外部1材料保管ＦＤを用意してください。\n実行しますか．"},
      {11259, "外部材料保管ＦＤを用意してください。\n実行しますか．"}};
  for (const auto& q : qs) {
    asked.clear();
    answers = {IDNO};
    EXPECT_EQ(SysSaveMaterials(c, q.radio), 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, q.q);
  }
}

// Another user of a shared drive puts a link of theirs at the save's name whenever it is
// free, to an archive of the user's they cannot read: the save is made anew, never adds to
// what the link leads to, and no save holds a member of the user's other archive.
TEST_F(SysArchiveTest, ALinkPutAtTheSavesNameBringsNothingOfTheUsersIn) {
  if (!HasLhasa()) GTEST_SKIP() << "lhasa is not installed";
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  Put("C:\\ULDRA\\LAYOUT\\mitu.lyt", "layout");
  Put("C:\\PRIV\\private.lyt", "the user's alone");
  char out[256] = {};
  ASSERT_EQ(ArcCommand(nullptr, "a C:\\PRIV\\secret.lzh C:\\PRIV\\private.lyt", out, sizeof out), 0) << out;
  const std::string privateFolder = Host("C:\\PRIV");
  ASSERT_EQ(chmod(privateFolder.c_str(), 0700), 0);
  const std::string secret = privateFolder + "/secret.lzh";
  // A shared drive of the office (not removable media).
  const std::string shared = Host("D:\\") + "/shared";
  fs::create_directories(shared);
  plat::SetDrive('E', shared);
  c.drive = "E:";
  for (const std::string& f : {fs::path(Host("D:\\")).parent_path().string(), Host("D:\\")})
    ASSERT_EQ(chmod(f.c_str(), 0755), 0);
  ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
  int leaked = 0, made = 0;
  {
    plat::test::OtherUserKeepsALink theirs(shared + "/layout.lzh", {secret}, false);
    for (int i = 0; i < 25; ++i) {
      answers.assign(4, IDYES);
      if (SysSaveLayouts(c) != 1) continue;
      ++made;
      struct stat st {};
      if (lstat((shared + "/layout.lzh").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      leaked += Lhasa("E:\\layout.lzh").find("private.lyt") != std::string::npos;
    }
    ASSERT_GT(theirs.Stop(), 0) << "the other user never put a link there";
  }
  plat::SetDrive('E', "");
  printf("%d of 25 saves made, %d held a member of the user's other archive\n", made, leaked);
  EXPECT_EQ(leaked, 0);
  EXPECT_GT(made, 0);
}

// A folder link in the data folder (another user's, or a folder of theirs saved with the
// data and swapped for a link since) is never read, cleared or written through: the save
// fails and names it, and so does the restore, before anything of the data changes. A link
// that leads to itself is named the same way.
TEST_F(SysArchiveTest, ALinkInTheDataFolderIsNeitherSavedNorRestoredThrough) {
  DataTree();
  Put("C:\\PRIV\\mail.txt", "the user's alone");
  const std::string priv = Host("C:\\PRIV"), drawings = Host(kMitu) + "/\xe5\x9b\xb3\xe9\x9d\xa2";  // 図面 on the disk
  auto privateFiles = [&] {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(priv)) names.push_back(e.path().filename().string());
    return names;
  };
  Put("A:\\data1.lzh", "an earlier save");
  fs::create_directory_symlink(priv, drawings);
  EXPECT_EQ(SysSaveData(c, 20000000.0), 0);
  EXPECT_NE(Last().find("データの保管に失敗しました。\nリンクがあります。"), std::string::npos) << Last();
  EXPECT_NE(Last().find("見積\\図面"), std::string::npos) << Last();
  EXPECT_EQ(Get("A:\\data1.lzh"), "an earlier save");
  EXPECT_FALSE(Has(work + "data1.lzh"));

  // Saved as a folder of the data, then put back as a link, or as a link to itself.
  fs::remove(drawings);
  Put(std::string(kMitu) + "図面\\a.txt", "drawing");
  answers.assign(4, IDYES);
  ASSERT_EQ(SysSaveData(c, 20000000.0), 1) << Last();
  for (const char* how : {"a folder link", "a loop", "another user's folder link"}) {
    SCOPED_TRACE(how);
    const bool loop = how == std::string("a loop"), theirs = how == std::string("another user's folder link");
    fs::remove_all(drawings);
    if (theirs) {
      if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
      // The other user may write the folder of estimates.
      for (fs::path up = fs::path(Host(kMitu)).parent_path(); up.has_relative_path(); up = up.parent_path()) {
        struct stat st;
        ASSERT_EQ(stat(up.c_str(), &st), 0);
        ASSERT_EQ(chmod(up.c_str(), st.st_mode | 0055), 0);
      }
      ASSERT_EQ(chmod(Host(kMitu).c_str(), 0777), 0);
      ASSERT_EQ(plat::test::AsOtherUser([&] { return symlink(priv.c_str(), drawings.c_str()) == 0 ? 0 : 1; }), 0);
    } else if (loop) {
      fs::create_directory_symlink(drawings, drawings);
    } else {
      fs::create_directory_symlink(priv, drawings);
    }
    Put(std::string(kMitu) + "060101a1.dt1", "changed");
    asked.clear();
    answers.assign(4, IDYES);
    EXPECT_EQ(SysRestoreData(c), 0);
    // The safety copy of the data as it is meets the link first, or the swap does.
    EXPECT_NE(Last().find("リンク"), std::string::npos) << Last();
    EXPECT_NE(Last().find("見積\\図面"), std::string::npos) << Last();
    EXPECT_EQ(privateFiles(), std::vector<std::string>{"mail.txt"});
    EXPECT_EQ(Get("C:\\PRIV\\mail.txt"), "the user's alone");
    EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "changed");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(drawings)));
  }
}

// Progress that hands each step's text to `seen` and never stops.
struct StepHook : WorkProgress {
  std::function<void(const std::string&)> seen;
  bool Step(const char* text, int64_t, int64_t) override {
    seen(text ? text : "");
    return false;
  }
  bool Stopped() const override { return false; }
  static std::function<std::unique_ptr<WorkProgress>(const char*)> Into(std::function<void(const std::string&)> seen) {
    return [seen](const char*) {
      auto h = std::make_unique<StepHook>();
      h->seen = seen;
      return std::unique_ptr<WorkProgress>(std::move(h));
    };
  }
};

// The save, the year's save and the restore walk the data once: the walk reports as it goes
// (every few hundred entries), and the archiver, handed the walk's list, archives from it
// without a walk, and so without a report of one, before its first member. The saves' check
// of the names between them reports too, every few hundred names.
TEST_F(SysArchiveTest, TheDataIsWalkedOnceBySaveAndRestore) {
  DataTree();
  for (int i = 0; i < 600; ++i) Put(crt_format("%s06%04da1.dt1", kMitu, i), "e");
  const struct {
    const char* what;
    std::function<int()> run;
    const char *walking, *archiving, *naming;
  } cases[] = {
      {"save", [&] { return SysSaveData(c, 2e7); }, "保管するファイルを調べています。", "データを書庫にしています。",
       "保管するファイルの名前を確かめています。"},
      {"year save", [&] { return SysSaveDataByYear(c, 2006, 2e7); }, "保管するファイルを調べています。",
       "データを書庫にしています。", "保管するファイルの名前を確かめています。"},
      {"restore", [&] { return SysRestoreData(c); }, "復元前のﾌｧｲﾙを調べています。", "復元前のﾃﾞｰﾀを控えています。",
       nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    int walking = 0, listing = 0, members = 0, naming = 0;
    c.beginWork = StepHook::Into([&](const std::string& text) {
      walking += text == k.walking;
      listing += text == k.archiving;
      members += text.rfind(std::string(k.archiving) + " ", 0) == 0;
      naming += k.naming && text == k.naming;
    });
    answers.assign(4, IDYES);
    ASSERT_EQ(k.run(), 1) << Last();
    EXPECT_GE(walking, 2) << "the walk reports as it goes";
    EXPECT_EQ(listing, 0) << "the archiver walked the data again";
    EXPECT_GT(members, 600);
    if (k.naming) EXPECT_GE(naming, 2) << "the check of the names reports as it goes";
  }
  c.beginWork = nullptr;
}

// Between the walk and the read of a file another user exchanges it for another file, a link
// to a file of the user's, or a FIFO: the save names it and fails, the earlier save stays.
TEST_F(SysArchiveTest, AFileExchangedAfterTheWalkIsRefusedByName) {
  DataTree();
  Put("C:\\PRIV\\mail.txt", "the user's alone");
  const std::string file = Host(std::string(kSeikyu) + "060202a1.dt1"), named = std::string(kSeikyu) + "060202a1.dt1";
  for (const plat::test::FileExchange& k : plat::test::FileExchanges(file, named, Host("C:\\PRIV\\mail.txt"))) {
    SCOPED_TRACE(k.how);
    Put("A:\\data1.lzh", "an earlier save");
    bool changed = false;
    // At the archiver's first member, the walk long done.
    c.beginWork = StepHook::Into([&](const std::string& text) {
      if (changed || text.rfind("データを書庫にしています。 1/", 0) != 0) return;
      fs::rename(file, file + ".kept");
      changed = k.make();
    });
    asked.clear();
    answers.assign(4, IDYES);
    EXPECT_EQ(SysSaveData(c, 2e7), 0);
    EXPECT_TRUE(changed);
    EXPECT_EQ(Last(), k.said);
    EXPECT_EQ(Get("A:\\data1.lzh"), "an earlier save");
    EXPECT_FALSE(Has(work + "data1.lzh"));
    fs::remove(file);
    fs::rename(file + ".kept", file);
  }
  c.beginWork = nullptr;
  EXPECT_EQ(Get("C:\\PRIV\\mail.txt"), "the user's alone");
}

// In a data folder shared with others, another user puts a link at the name of a kind's
// folder (見積, 請求, 単票) to a private folder of the user's: the year's save and restore
// meet the folder by its name below the data folder, name the link and take nothing through
// it.
TEST_F(SysArchiveTest, AnotherUsersLinkAtAKindsFolderIsNeitherSavedNorRestoredThroughByTheYear) {
  if (!HasLhasa()) GTEST_SKIP() << "lhasa is not installed";
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  DataTree();
  ASSERT_EQ(SysSaveDataByYear(c, 2006, 20000000.0), 1) << Last();
  Put("C:\\PRIV\\06secret.dt1", "the user's alone");
  const std::string priv = Host("C:\\PRIV");
  ASSERT_EQ(chmod(priv.c_str(), 0700), 0);
  const std::string data = Host(kData);
  fs::path top = Host("D:\\");
  if (!top.has_filename()) top = top.parent_path();
  top = top.parent_path();  // the test's folder, which holds the drives
  for (fs::path up = fs::path(data).parent_path();; up = up.parent_path()) {
    ASSERT_EQ(chmod(up.c_str(), 0755), 0) << up;
    if (up == top || up == up.root_path()) break;
  }
  ASSERT_EQ(chmod(data.c_str(), 0777), 0);
  const std::string earlier = Get("A:\\2006_data1.lzh");
  for (const char* kind : {kMitu, kSeikyu, kTanpyo}) {
    SCOPED_TRACE(kind);
    const std::string folder = Host(kind), aside = data + "/aside";
    fs::rename(folder, aside);
    ASSERT_EQ(plat::test::AsOtherUser([&] { return symlink(priv.c_str(), folder.c_str()) == 0 ? 0 : 1; }), 0);
    const std::string name = plat::SplitSuitePath(kind).back();
    asked.clear();
    boxes_->Clear();
    EXPECT_EQ(SysSaveDataByYear(c, 2006, 20000000.0), 0);
    // The ledgers' lock file lies in 単票: the data lock meets the link first and names it.
    const std::string said = boxes_->boxes().empty() ? Last() : boxes_->boxes().back().text;
    EXPECT_NE(said.find("リンク"), std::string::npos) << plat::SjisToUtf8(said);
    EXPECT_NE(said.find(name), std::string::npos) << plat::SjisToUtf8(said);
    EXPECT_EQ(Get("A:\\2006_data1.lzh"), earlier);
    EXPECT_EQ(Lhasa("A:\\2006_data1.lzh").find("secret"), std::string::npos);
    asked.clear();
    answers.assign(4, IDYES);
    boxes_->Clear();
    EXPECT_EQ(SysRestoreDataByYear(c, 2006), 0);
    const std::string restoreSaid = boxes_->boxes().empty() ? Last() : boxes_->boxes().back().text;
    EXPECT_NE(restoreSaid.find("リンク"), std::string::npos) << plat::SjisToUtf8(restoreSaid);
    EXPECT_EQ(Get("C:\\PRIV\\06secret.dt1"), "the user's alone");
    std::vector<std::string> inPriv;
    for (auto& e : fs::directory_iterator(priv)) inPriv.push_back(e.path().filename().string());
    EXPECT_EQ(inPriv, std::vector<std::string>{"06secret.dt1"});
    fs::remove(folder);
    fs::rename(aside, folder);
  }
}

// A staging folder another user made in the work folder (an earlier version let them in)
// blocks the restore, and the box says whose it is: never that it holds the user's data.
TEST_F(SysArchiveTest, AStagingFolderOfAnotherUserIsSaidToBeTheirs) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  DataTree();
  answers.assign(4, IDYES);
  ASSERT_EQ(SysSaveData(c, 20000000.0), 1);
  const std::string staging = Host(SysRestoreStaging());
  for (bool journal : {false, true}) {
    SCOPED_TRACE(journal ? "with a journal of theirs" : "without");
    fs::remove_all(staging);
    fs::create_directories(staging + "/new");
    std::ofstream(staging + "/new/070101a1.dt1") << "their estimate";
    if (journal) std::ofstream(staging + "/journal") << "not the user's";
    for (auto& e : fs::recursive_directory_iterator(staging))
      ASSERT_EQ(lchown(e.path().c_str(), plat::test::kOtherUid, plat::test::kOtherUid), 0);
    ASSERT_EQ(chown(staging.c_str(), plat::test::kOtherUid, plat::test::kOtherUid), 0);
    Put(std::string(kMitu) + "060101a1.dt1", "changed");
    asked.clear();
    answers.assign(4, IDYES);
    EXPECT_EQ(SysRestoreData(c), 0);
    EXPECT_NE(Last().find("他のユーザー"), std::string::npos) << Last();
    EXPECT_NE(Last().find("あなたのデータではありません"), std::string::npos) << Last();
    EXPECT_EQ(Last().find("元のデータ"), std::string::npos) << Last();
    EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "changed");
  }
  fs::remove_all(staging);
}

// An office shares its data folder and the medium's folder with its group (2775, the group
// and an ACL for a colleague, passed on to what is made in them) and the user works with
// umask 002: the saves, the restores and the undo keep every such folder's mode, set-group
// bit, group and ACLs, and the suite's own folders stay as they were. A folder the restore
// brings back is made as the shared folder makes its folders: the office's group, set-group.
TEST_F(SysArchiveTest, FoldersSharedWithTheOfficeKeepTheirSharing) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  const plat::test::WithUmask sharedWork(002);
  DataTree();
  const std::string drawings = std::string(kMitu) + "図面\\";
  std::vector<std::string> shared = {kData, kMitu, kSeikyu, kTanpyo, "A:\\"};
  for (const std::string& f : shared)
    if (!plat::test::ShareWithGroup(Host(f))) GTEST_SKIP() << "no ACLs here: " << f;
  Put(drawings + "a.txt", "drawing");
  shared.push_back(drawings);
  std::vector<std::string> folders = shared;
  folders.push_back(work);
  folders.push_back(plat::JoinSuitePath(work, ".."));
  std::map<std::string, std::string> before;
  for (const std::string& f : folders) before[f] = plat::test::SharingOf(Host(f));
  EXPECT_EQ(before[drawings], before[kMitu]) << "a folder made in the shared folder is shared alike";
  auto same = [&](const char* after) {
    for (const std::string& f : folders) EXPECT_EQ(plat::test::SharingOf(Host(f)), before[f]) << f << " after " << after;
  };
  answers.assign(8, IDYES);
  ASSERT_EQ(SysSaveData(c, 20000000.0), 1) << Last();
  same("the save");
  ASSERT_EQ(SysSaveDataByYear(c, 2006, 20000000.0), 1) << Last();
  same("the year's save");
  Put(std::string(kMitu) + "060101a1.dt1", "changed");
  fs::remove_all(Host(drawings));
  answers.assign(8, IDYES);
  ASSERT_EQ(SysRestoreData(c), 1) << Last();
  plat::FinishStagedCleanups();
  EXPECT_EQ(Get(drawings + "a.txt"), "drawing");
  same("the restore");
  answers.assign(8, IDYES);
  ASSERT_EQ(SysUndoRestore(c, IDC_SYS_DATA, true), 1) << Last();
  plat::FinishStagedCleanups();
  EXPECT_FALSE(Has(drawings + "a.txt"));
  for (const std::string& f : folders)
    if (f != drawings) EXPECT_EQ(plat::test::SharingOf(Host(f)), before[f]) << f << " after the undo";
  answers.assign(8, IDYES);
  ASSERT_EQ(SysRestoreDataByYear(c, 2006), 1) << Last();
  plat::FinishStagedCleanups();
  same("the year's restore");
}

// The files a restore, its undo and a year's restore put into the data folders the office
// shares (2775, an ACL for a colleague passed on, umask 002) are shared as a file the suite's
// programs save anew there is: the folder's group, a mode the group may write, the ACL the
// folder passes on. Colleagues go on saving over them.
TEST_F(SysArchiveTest, FilesARestorePutsInSharedFoldersAreSharedAsANewlySavedOne) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  const plat::test::WithUmask sharedWork(002);
  const std::vector<std::string> folders = {kData, kMitu, kSeikyu, kTanpyo};
  std::map<std::string, std::string> fresh;
  for (const std::string& f : folders) {
    if (!plat::test::ShareWithGroup(Host(f))) GTEST_SKIP() << "no ACLs here: " << f;
    // What a save gives a new file there.
    ASSERT_TRUE(plat::WriteWholeFile(f + "fresh.txt", "new"));
    fresh[f] = plat::test::SharingOf(Host(f + "fresh.txt"));
    struct stat st {};
    ASSERT_EQ(stat(Host(f + "fresh.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, plat::test::kOtherUid) << f;
    ASSERT_TRUE(DeleteFile((f + "fresh.txt").c_str()));
  }
  const std::vector<std::pair<std::string, std::string>> files = {
      {kData, "06.grp"}, {kData, "07.grp"}, {kMitu, "060101a1.dt1"}, {kMitu, "070101a1.dt1"},
      {kSeikyu, "060202a1.dt1"}, {kTanpyo, "060303a1.dt1"}};
  for (const auto& [folder, name] : files) ASSERT_TRUE(plat::WriteWholeFile(folder + name, "saved " + name));
  auto shared = [&](const char* after) {
    for (const auto& [folder, name] : files)
      EXPECT_EQ(plat::test::SharingOf(Host(folder + name)), fresh[folder]) << folder << name << " after " << after;
  };
  shared("the saves");
  answers.assign(8, IDYES);
  ASSERT_EQ(SysSaveData(c, 20000000.0), 1) << Last();
  ASSERT_TRUE(plat::WriteWholeFile(std::string(kMitu) + "060101a1.dt1", "changed"));
  answers.assign(8, IDYES);
  ASSERT_EQ(SysRestoreData(c), 1) << Last();
  plat::FinishStagedCleanups();
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "saved 060101a1.dt1");
  shared("the restore");
  answers.assign(8, IDYES);
  ASSERT_EQ(SysUndoRestore(c, IDC_SYS_DATA, true), 1) << Last();
  plat::FinishStagedCleanups();
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "changed");
  shared("the undo");
  answers.assign(8, IDYES);
  ASSERT_EQ(SysSaveDataByYear(c, 2006, 20000000.0), 1) << Last();
  answers.assign(8, IDYES);
  ASSERT_EQ(SysRestoreDataByYear(c, 2006), 1) << Last();
  plat::FinishStagedCleanups();
  shared("the year's restore");
}

TEST_F(SysArchiveTest, CompanyInformationGoesToTheDiskAndBack) {
  for (int set = 1; set <= 3; ++set) {
    SetJishaInfoIni(0, crt_format("会社%d", set).c_str(), set);
    SetFooterInfoIni(crt_format("footer%d", set).c_str(), set);
  }
  SetJishaInfoIni(10, "ロゴ", 1);
  SetJishaInfoAttrIni(3, 10, 20, 30, 40, 1, 2, 3, "ＭＳ ゴシック");
  SetFooterInfoAttrIni(11, 12, 13, 14, 2, 1, 4, "ＭＳ 明朝");
  EXPECT_EQ(SysSaveJishaInfo(c), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"自社情報ﾌｧｲﾙ保管ＦＤを用意してください。\n実行しますか．"}));
  char buf[256];
  EXPECT_STREQ(_GetJishaInfoIni(0, buf, 1, "A:jisha.ini"), "会社1");
  EXPECT_STREQ(_GetJishaInfoIni(0, buf, 2, "A:jisha.ini"), "会社2");
  EXPECT_STREQ(_GetJishaInfoIni(0, buf, 3, "A:jisha.ini"), "");
  EXPECT_STREQ(_GetJishaInfoIni(10, buf, 1, "A:jisha.ini"), "ロゴ");
  int v[7];
  char face[128];
  _GetFooterInfoAttrIni(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face, "A:jisha.ini");
  EXPECT_EQ(std::vector<int>(v, v + 7), (std::vector<int>{0, 0, 0, 0, 2, 1, 4}));
  _GetJishaInfoAttrIni(3, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face, "A:jisha.ini");
  EXPECT_EQ(std::vector<int>(v, v + 7), (std::vector<int>{10, 20, 30, 40, 1, 2, 3}));

  // A write that fails is reported; the earlier file stays.
  const std::string before = Get("A:\\jisha.ini");
  SetJishaInfoIni(0, "新会社", 1);
  {
    FileFault fault(FileStep::Rename, 1);
    asked.clear();
    EXPECT_EQ(SysSaveJishaInfo(c), 0);
    EXPECT_EQ(Last(), "データの保管に失敗しました。");
  }
  EXPECT_EQ(Get("A:\\jisha.ini"), before);

  // The restore from a file that lacks keys writes empty texts and zero attributes.
  Put("A:\\jisha.ini", "[自社情報]\r\n0=戻った会社\r\n");
  asked.clear();
  EXPECT_EQ(SysRestoreJishaInfo(c), 1);
  EXPECT_TRUE(Texts().size() == 1u);
  EXPECT_STREQ(GetJishaInfoIni(0, buf, 1), "戻った会社");
  EXPECT_STREQ(GetJishaInfoIni(0, buf, 2), "");
  EXPECT_STREQ(GetJishaInfoIni(10, buf, 1), "");
  EXPECT_STREQ(GetFooterInfoIni(buf, 1), "");
  EXPECT_STREQ(GetJishaInfoIni(0, buf, 3), "会社3");  // sets 3 to 6 are not touched
  GetJishaInfoAttrIni(3, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], face);
  EXPECT_EQ(std::vector<int>(v, v + 7), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
  DeleteFile("A:\\jisha.ini");
  asked.clear();
  EXPECT_EQ(SysRestoreJishaInfo(c), 0);
  EXPECT_EQ(Last(), "復元用自社情報ﾌｧｲﾙがありません。");
}

// ---- Restore -------------------------------------------------------------------------------

TEST_F(SysArchiveTest, DataRestoreReplacesTheTreeAndTheUndoBringsTheOldFilesBack) {
  DataTree();
  ASSERT_EQ(SysSaveData(c, 20000000.0), 1);
  // Afterwards: a file changed, one added, one gone.
  Put(std::string(kMitu) + "060101a1.dt1", "changed");
  Put(std::string(kSeikyu) + "080101a1.dt1", "new one");
  DeleteFile((std::string(kTanpyo) + "060303a1.dt1").c_str());
  asked.clear();
  plat::test::SlowStagedCleanups(4000);
  EXPECT_EQ(SysRestoreData(c), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"見積/請求書－復元用ＦＤを用意してください。\n実行しますか．",
                                               "データの復元が終了しました。"}));
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "estimate 2006");
  EXPECT_EQ(Get(std::string(kTanpyo) + "060303a1.dt1"), "sheet 2006");
  EXPECT_FALSE(Has(std::string(kSeikyu) + "080101a1.dt1"));
  EXPECT_TRUE(Has(work + "bk_data1.lzh"));
  // The files it replaced go on their own thread, as long as that takes at a big office, from
  // a folder of their own: the undo at once waits for none of it (it used to wait with the
  // data's locks held and nothing shown).
  EXPECT_FALSE(Has(SysRestoreStaging()));
  // The undo extracts the safety copy over the folder.
  asked.clear();
  EXPECT_EQ(SysUndoRestore(c, IDC_SYS_DATA, true), 1);
  EXPECT_EQ(plat::test::StagedCleanupsRunning(), 2) << "the undo waited for the restore's cleanup";
  plat::test::SlowStagedCleanups(0);
  plat::FinishStagedCleanups();
  EXPECT_EQ(WorkNamesBeginning("QRESTORE"), std::vector<std::string>{});
  EXPECT_EQ(Texts(), (std::vector<std::string>{"データを復元する前の状態にしました。"}));
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "changed");
  EXPECT_EQ(Get(std::string(kSeikyu) + "080101a1.dt1"), "new one");
  asked.clear();
  EXPECT_EQ(SysUndoRestore(c, 11247, false), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"指定されるﾃﾞｰﾀ/ﾏｽﾀは復元されていません。"}));
  EXPECT_EQ(asked[0].caption, "復元取消");
  asked.clear();
  EXPECT_EQ(SysUndoRestore(c, IDC_SYS_JISHA, true), 0);
  EXPECT_TRUE(asked.empty());
}

// With the work folder on another file system (in memory), a restore's swap copies what it
// staged into a folder beside the data, inside the data folder, where the files it replaced
// wait for their removal on a thread of their own. A save made meanwhile archives the data
// alone: that folder is the swap's, and a restore of the save would bring it back as data.
TEST_F(SysArchiveTest, TheSwapsFolderOfCopiesInTheDataFolderIsNoDataForASaveMadeBeforeItIsGone) {
  char shm[] = "/dev/shm/uldra-work-XXXXXX";
  ASSERT_NE(mkdtemp(shm), nullptr);
  struct stat there {}, data {};
  ASSERT_EQ(stat(shm, &there), 0);
  ASSERT_EQ(stat(Host(kData).c_str(), &data), 0);
  if (there.st_dev == data.st_dev) {
    fs::remove_all(shm);
    GTEST_SKIP() << "/dev/shm is on the file system of the test's folders";
  }
  setenv("XDG_DATA_HOME", shm, 1);
  DataTree();
  ASSERT_EQ(SysSaveData(c, 20000000.0), 1) << Last();
  const std::string first = Get("A:\\data1.lzh");
  Put(std::string(kMitu) + "060101a1.dt1", "changed");
  answers.assign(4, IDYES);
  // The cleanup waits until the test lets it go.
  plat::test::SlowStagedCleanups(-1);
  ASSERT_EQ(SysRestoreData(c), 1) << Last();
  auto copiesFolders = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Host(kData)))
      if (e.path().filename().string().rfind(".staged-", 0) == 0) names.push_back(e.path().filename().string());
    return names;
  };
  ASSERT_EQ(copiesFolders().size(), 1u) << "no folder of copies beside the data while its cleanup waits";
  DeleteFile("A:\\data1.lzh");
  answers.assign(4, IDYES);
  EXPECT_EQ(SysSaveData(c, 20000000.0), 1) << Last();
  const std::string second = Get("A:\\data1.lzh");
  // The member names stand in the archive's headers as they are.
  EXPECT_NE(second.find("060101a1.dt1"), std::string::npos);
  EXPECT_EQ(second.find(".staged-"), std::string::npos) << "the swap's folder of copies was saved as data";
  EXPECT_EQ(first.find(".staged-"), std::string::npos);
  EXPECT_EQ(copiesFolders().size(), 1u) << "the folder of copies went before the save";
  plat::test::SlowStagedCleanups(0);
  plat::FinishStagedCleanups();
  EXPECT_EQ(copiesFolders(), std::vector<std::string>{});
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "estimate 2006");
  fs::remove_all(shm);
}

TEST_F(SysArchiveTest, RestoreJoinsVolumesAndRefusesAWholeArchiveBesideThem) {
  DataTree();
  Put(std::string(kData) + "big.bin", Noise(1200000, 5));
  ASSERT_EQ(SysSaveData(c, 0.0), 1);  // split in two
  ASSERT_TRUE(Has("A:\\data1.lz2"));
  const std::string archive = Get("A:\\data1.lz1").substr(16) + Get("A:\\data1.lz2").substr(16);
  asked.clear();
  EXPECT_EQ(SysCopyFdToWork(c, "data1"), 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"-2-枚目のFDをｾｯﾄして下さい。"}));
  EXPECT_TRUE(Get(work + "data1.lzh") == archive);
  // A whole archive beside the volumes is another save: nothing says which is the later.
  Put("A:\\data1.lzh", "whole");
  asked.clear();
  SysJoinOutcome both;
  EXPECT_EQ(SysCopyFdToWork(c, "data1", nullptr, &both), 0);
  EXPECT_EQ(both.message, "このFDには別々に保管したデータが混在しているため、復元できません。\n（data1.lzh、data1.lz1、data1.lz2）");
  EXPECT_TRUE(Get(work + "data1.lzh") == archive);
  EXPECT_TRUE(asked.empty());
  DeleteFile("A:\\data1.lzh");

  // A second disk with a volume of another save is refused, saying why, until the right
  // one is in the drive (the first disk holds the first volume only).
  const std::string v2 = Get("A:\\data1.lz2");
  std::string foreign = v2;
  foreign[15] = foreign[15] == '9' ? '8' : '9';
  DeleteFile("A:\\data1.lz2");
  asked.clear();
  int question = 0;
  c.ask = [&](const char* text, const char*, UINT) {
    asked.push_back({text, "", 0});
    ++question;
    Put("A:\\data1.lz2", question == 3 ? v2 : foreign);  // the right disk comes at the third question
    return IDOK;
  };
  Put(work + "data1.lzh", "earlier work archive");
  EXPECT_EQ(SysCopyFdToWork(c, "data1"), 1);
  EXPECT_EQ(question, 3);
  const std::string notThis = "セットされたFDはこの保管の-2-枚目ではありません。\n-2-枚目のFDをｾｯﾄして下さい。";
  EXPECT_EQ(Texts(), (std::vector<std::string>{"-2-枚目のFDをｾｯﾄして下さい。", notThis, notThis}));
  EXPECT_TRUE(Get(work + "data1.lzh") == archive);
  // Cancel: no joined archive is left, and the restore says it was stopped.
  DeleteFile("A:\\data1.lz2");
  Put(work + "data1.lzh", "earlier work archive");
  question = 0;
  c.ask = [&](const char*, const char*, UINT) {
    Put("A:\\data1.lz2", foreign);
    return ++question < 3 ? IDOK : IDCANCEL;
  };
  SysJoinOutcome joined;
  EXPECT_EQ(SysCopyFdToWork(c, "data1", nullptr, &joined), 0);
  EXPECT_EQ(question, 3);
  EXPECT_EQ(joined.message, "データ復元を中止しました。");
  EXPECT_EQ(Get(work + "data1.lzh"), "earlier work archive");
  // The identification alone does not make a volume: its count must be one.
  const std::string ident = v2.substr(2, 14);
  for (const char* count : {"02", "  ", "00", "x2"}) {
    Put("A:\\data1.lz2", count + v2.substr(2));
    EXPECT_EQ(SysIsSameFdVolume("A:", "data1.lz2", ident), std::string(count) == "02" ? 1 : 0) << count;
  }
}

// One medium for saves in turn, whole and in volumes: the question comes before an earlier
// save there is replaced, the medium then holds the new save only, and a split save that
// ends after its first volume says that no whole save is left.
TEST_F(SysArchiveTest, AMediumReusedForAnotherSaveHoldsThatSaveOnly) {
  const std::string small = Noise(5000, 8), big = Noise(1500000, 9);
  const std::string note = "1M以上空き容量のFDをもう-1-枚用意しておいて下さい。";
  const std::string change = "1M以上空き容量のあるFDに交換して下さい。";
  const std::string done = "データの保管が終了しました。";
  const struct {
    const char* what;
    const std::string& archive;
    double freeBytes;
    std::deque<int> answers;
    std::vector<std::string> said;
    std::vector<std::string> medium;
  } steps[] = {
      {"whole onto an empty medium", small, 2e7, {}, {done}, {"data1.lzh"}},
      {"split over the whole", big, 1.2e6, {}, {note, kOverwrite, change, done}, {"data1.lz1", "data1.lz2"}},
      {"whole over the split", small, 2e7, {}, {kOverwrite, done}, {"data1.lzh"}},
      {"split over the whole again", big, 1.2e6, {}, {note, kOverwrite, change, done}, {"data1.lz1", "data1.lz2"}},
      {"split over the split, Cancel after the first volume", big, 1.2e6, {IDOK, IDYES, IDCANCEL},
       {note, kOverwrite, change, std::string("データの保管を中止しました。\n") + kEarlierGone}, {"data1.lz1"}},
      {"No keeps the earlier files", small, 2e7, {IDNO}, {kOverwrite, "データの保管を中止しました。"}, {"data1.lz1"}},
  };
  std::string firstVolume;
  for (const auto& k : steps) {
    SCOPED_TRACE(k.what);
    Put(work + "data1.lzh", k.archive);
    asked.clear();
    answers = k.answers;
    SysCopyOutcome outcome;
    const int result = SysCopyWorkToFd(c, "data1", k.freeBytes, nullptr, &outcome);
    SysShowSaveResult(c, result, outcome);
    EXPECT_EQ(Texts(), k.said);
    std::vector<std::string> medium;
    for (const plat::FileInfo& f : plat::ListFiles("A:\\data1.*")) medium.push_back(f.name);
    EXPECT_EQ(medium, k.medium);
    // The volume that replaced another save's first volume is of another save.
    if (Has("A:\\data1.lz1")) {
      const std::string head = Get("A:\\data1.lz1").substr(0, 16);
      if (k.answers.size() == 3) EXPECT_NE(head, firstVolume);
      firstVolume = head;
    }
  }
  EXPECT_EQ(asked.back().type & MB_ICONMASK, (UINT)MB_ICONINFORMATION);

  // A first volume that cannot be written leaves the earlier save whole, and says nothing
  // of it; a whole archive that cannot be put in place leaves the earlier volumes.
  Put(work + "data1.lzh", small);
  answers = {};
  ASSERT_EQ(SysCopyWorkToFd(c, "data1", 2e7), 1);
  const struct {
    const std::string& archive;
    double freeBytes;
    FileStep step;
    std::string earlier;
  } faults[] = {{big, 1.2e6, FileStep::Write, "data1.lzh"}, {small, 2e7, FileStep::Rename, "data1.lz1"}};
  for (const auto& k : faults) {
    SCOPED_TRACE(k.earlier);
    if (k.earlier == "data1.lz1") {
      Put(work + "data1.lzh", big);
      ASSERT_EQ(SysCopyWorkToFd(c, "data1", 1.2e6), 1);
    }
    const std::string before = Get("A:\\" + k.earlier);
    Put(work + "data1.lzh", k.archive);
    SysCopyOutcome outcome;
    {
      FileFault fault(k.step, 1);
      EXPECT_EQ(SysCopyWorkToFd(c, "data1", k.freeBytes, nullptr, &outcome), 0);
      EXPECT_TRUE(fault.Fired());
    }
    EXPECT_FALSE(outcome.earlierGone);
    EXPECT_TRUE(Get("A:\\" + k.earlier) == before);
  }
}

// What the restore takes from a medium that an earlier version of the save left with more
// than one save of the data: a whole archive beside volumes is refused whatever the files'
// times say (copied media, wrong clocks); so are volumes of two saves, a medium without the
// first volume and a volume cut short, saying why, with the data as it was.
TEST_F(SysArchiveTest, TheRestoreTakesTheNewestSaveOnTheMediumOrSaysWhyNot) {
  DataTree();
  const std::string estimate = std::string(kMitu) + "060101a1.dt1";
  answers = {IDYES};
  ASSERT_EQ(SysSaveData(c, 2e7), 1);
  const std::string olderWhole = Get("A:\\data1.lzh");
  Put(estimate, "newer");
  Put(std::string(kData) + "big.bin", Noise(1200000, 10));
  ASSERT_EQ(SysSaveData(c, 0.0), 1);
  ASSERT_FALSE(Has("A:\\data1.lzh"));
  const std::string v1 = Get("A:\\data1.lz1"), v2 = Get("A:\\data1.lz2");
  // The older whole archive beside the newer volumes, its file written before them or
  // after them (a copy that did not keep times, a clock set wrong).
  Put("A:\\data1.lzh", olderWhole);
  const auto now = fs::file_time_type::clock::now();
  const auto kDay = std::chrono::duration_cast<fs::file_time_type::duration>(std::chrono::seconds(86400));
  for (const bool wholeNewer : {false, true}) {
    SCOPED_TRACE(wholeNewer);
    fs::last_write_time(Host("A:\\data1.lzh"), now + (wholeNewer ? 1 : -1) * kDay);
    Put(estimate, "changed");
    asked.clear();
    EXPECT_EQ(SysRestoreData(c), 0);
    EXPECT_EQ(Get(estimate), "changed");
    EXPECT_FALSE(Asked("-2-枚目のFDをｾｯﾄして下さい。"));
    EXPECT_EQ(Last(), "このFDには別々に保管したデータが混在しているため、復元できません。\n（data1.lzh、data1.lz1、data1.lz2）");
    EXPECT_TRUE(Has("A:\\data1.lzh"));
  }
  DeleteFile("A:\\data1.lzh");
  asked.clear();
  EXPECT_EQ(SysRestoreData(c), 1);
  EXPECT_EQ(Get(estimate), "newer");

  std::string foreign = v2;
  foreign[15] = foreign[15] == '9' ? '8' : '9';
  const struct {
    const char* what;
    std::string lz1, lz2;
    std::string said;
  } refused[] = {
      {"volumes of two saves", v1, foreign, "このFDには別々に保管したデータが混在しているため、復元できません。"},
      {"no first volume", "", v2, "データ復元用ファイルがありません。"},
      {"a first volume without its header", "not a volume", v2, "データ復元用ファイルがありません。"},
      {"the first volume cut short", v1.substr(0, v1.size() - 1000), v2, "data1.lz1（-1-枚目のFD）が壊れています。"},
      {"the last volume cut short", v1, v2.substr(0, v2.size() - 10), "data1.lz2（-2-枚目のFD）が壊れています。"},
  };
  for (const auto& k : refused) {
    SCOPED_TRACE(k.what);
    DeleteFile("A:\\data1.lz1");
    if (!k.lz1.empty()) Put("A:\\data1.lz1", k.lz1);
    Put("A:\\data1.lz2", k.lz2);
    Put(estimate, "changed");
    asked.clear();
    EXPECT_EQ(SysRestoreData(c), 0);
    EXPECT_EQ(Last(), k.said);
    EXPECT_EQ(asked.back().caption, "確認");
    EXPECT_EQ(Get(estimate), "changed");
    EXPECT_FALSE(Has(work + "data1.lzh"));
  }
  // The joined archive that cannot be put in the work folder.
  Put("A:\\data1.lz1", v1);
  Put("A:\\data1.lz2", v2);
  asked.clear();
  {
    FileFault fault(FileStep::Rename, 1);
    EXPECT_EQ(SysRestoreData(c), 0);
    EXPECT_TRUE(fault.Fired());
  }
  EXPECT_EQ(Last(), "データの復元に失敗しました。");
  EXPECT_EQ(Get(estimate), "changed");
}

// 中止 at any step of a data restore (reading the medium, the safety copy, the extraction,
// the staging of what it extracted) ends it there, says so, and leaves the data as it was.
TEST_F(SysArchiveTest, AStoppedRestoreLeavesTheDataAsItWas) {
  DataTree();
  answers = {IDYES};
  ASSERT_EQ(SysSaveData(c, 2e7), 1);
  const std::string estimate = std::string(kMitu) + "060101a1.dt1";
  int steps = 0, stopAt = 0;
  c.beginWork = Stopper::At(steps, stopAt);
  Put(estimate, "changed");
  ASSERT_EQ(SysRestoreData(c), 1);
  plat::FinishStagedCleanups();  // the files it replaced are gone, and its staging folder
  const int all = steps;
  EXPECT_EQ(all, 1 + 7 + 6 + 3 + 1 + 6) << "one piece read, six members kept and the copy's last byte, six extracted, "
                                          "their scope and links checked, the drawers' marks noted, six staged";
  for (stopAt = 1; stopAt <= all; ++stopAt) {
    SCOPED_TRACE(stopAt);
    Put(estimate, "changed");
    steps = 0;
    asked.clear();
    EXPECT_EQ(SysRestoreData(c), 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"見積/請求書－復元用ＦＤを用意してください。\n実行しますか．",
                                                 "データ復元を中止しました。"}));
    EXPECT_EQ(Get(estimate), "changed");
    EXPECT_FALSE(Has(SysRestoreStaging()));
    EXPECT_EQ(LeftInWork(), std::vector<std::string>{}) << "what the stopped safety copy wrote stays";
  }
  ArcSetProgress(nullptr, nullptr);
}

// The restore's swap of the files cannot be stopped and takes seconds for many files: the
// bar moves with the files put in place while it runs.
TEST_F(SysArchiveTest, TheBarFollowsTheSwapOfTheRestoredFiles) {
  DataTree();
  for (int i = 0; i < 30; ++i) Put(std::string(kTanpyo) + crt_format("s%02d.dt3", i), crt_format("sheet %d", i));
  answers = {IDYES};
  ASSERT_EQ(SysSaveData(c, 2e7), 1);
  std::vector<std::string> said;
  std::vector<std::pair<int64_t, int64_t>> bar;
  c.beginWork = Watcher::Into(said, &bar);
  // Each step of the swap as on a slow disk: over a second and a half for the 36 files.
  plat::test::SlowStagedSwapSteps(20);
  const int restored = SysRestoreData(c);
  plat::test::SlowStagedSwapSteps(0);
  ASSERT_EQ(restored, 1);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "unstoppable: データを入れ替えています。（中止できません）");
  ASSERT_FALSE(bar.empty()) << "the bar stood still through the swap";
  std::set<int64_t> places;
  for (size_t i = 0; i < bar.size(); ++i) {
    EXPECT_EQ(bar[i].second, bar[0].second) << "one count of steps";
    EXPECT_LE(bar[i].first, bar[i].second);
    if (i) EXPECT_GE(bar[i].first, bar[i - 1].first) << "the bar went back";
    places.insert(bar[i].first);
  }
  // At least 72 renames (aside, into place): the bar is seen at many places, past the middle.
  EXPECT_GE(bar[0].second, 72);
  EXPECT_GE(places.size(), 5u);
  EXPECT_GE(bar.back().first * 2, bar.back().second);
}

// The same for an archive the archiver writes straight onto the disk and its restore: the
// earlier archive and the folder stay as they were, and the message says it was stopped.
TEST_F(SysArchiveTest, AStoppedSymbolSaveOrRestoreLeavesBothSidesAsTheyWere) {
  const std::string picture = "C:\\ULDRA\\BMP\\zai.bmp";
  Put(picture, "picture");
  Put("A:\\bmp.lzh", "earlier symbols");
  int steps = 0, stopAt = 1;
  c.beginWork = Stopper::At(steps, stopAt);
  EXPECT_EQ(SysSaveSymbols(c), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"材料ｼﾝﾎﾞﾙ保管ＦＤを用意してください。\n実行しますか．",
                                               "データの保管を中止しました。"}));
  EXPECT_EQ(Get("A:\\bmp.lzh"), "earlier symbols");
  stopAt = 0;
  ASSERT_EQ(SysSaveSymbols(c), 1);
  for (stopAt = 1; stopAt <= 2; ++stopAt) {  // the safety copy's member, the extraction's
    SCOPED_TRACE(stopAt);
    Put(picture, "changed");
    steps = 0;
    asked.clear();
    EXPECT_EQ(SysRestoreSymbols(c), 0);
    EXPECT_EQ(Last(), "データ復元を中止しました。");
    EXPECT_EQ(asked.back().caption, "確認");
    EXPECT_EQ(Get(picture), "changed");
  }
  ArcSetProgress(nullptr, nullptr);
}

// A second restore stopped at any step (reading the medium, the safety copy, the
// extraction) keeps the safety copy of the first: 復元取消 then goes back to what was there
// before the first restore. A second restore that stands gives the copy to go back to.
TEST_F(SysArchiveTest, AStoppedRestoreKeepsTheEarlierSafetyCopy) {
  DataTree();
  answers = {IDYES};
  ASSERT_EQ(SysSaveData(c, 2e7), 1);
  const std::string estimate = std::string(kMitu) + "060101a1.dt1";
  int steps = 0, stopAt = 0;
  c.beginWork = Stopper::At(steps, stopAt);
  Put(estimate, "before the first restore");
  ASSERT_EQ(SysRestoreData(c), 1);
  const int all = steps;
  ASSERT_GT(all, 2);
  for (stopAt = 1; stopAt <= all; ++stopAt) {
    SCOPED_TRACE(stopAt);
    Put(estimate, "changed after it");
    steps = 0;
    EXPECT_EQ(SysRestoreData(c), 0);
    EXPECT_EQ(Get(estimate), "changed after it");
    asked.clear();
    EXPECT_TRUE(SysHasSafetyCopy(IDC_SYS_DATA));
    EXPECT_EQ(SysUndoRestore(c, IDC_SYS_DATA, true), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"データを復元する前の状態にしました。"}));
    EXPECT_EQ(Get(estimate), "before the first restore");
  }
  stopAt = 0;
  Put(estimate, "before the second restore");
  ASSERT_EQ(SysRestoreData(c), 1);
  ASSERT_EQ(SysUndoRestore(c, IDC_SYS_DATA, true), 1);
  EXPECT_EQ(Get(estimate), "before the second restore");
  EXPECT_FALSE(Has(work + "bk_data1.lzh.new"));
  ArcSetProgress(nullptr, nullptr);
}

// A medium of an earlier version where a save of three volumes was written over one of
// four: the later save is restored and the older save's fourth volume is named and left
// alone. The older save's first volume with the later one's others is a medium of two saves.
TEST_F(SysArchiveTest, AShorterSaveOverALongerOneIsRestoredAndTheLeftoverNamed) {
  DataTree();
  const std::string estimate = std::string(kMitu) + "060101a1.dt1";
  const std::string big = std::string(kData) + "big.bin";
  Put(big, Noise(3000001, 13));
  answers = {IDYES};
  ASSERT_EQ(SysSaveData(c, 0.0), 1);
  ASSERT_TRUE(Has("A:\\data1.lz4"));
  const std::string older1 = Get("A:\\data1.lz1"), older4 = Get("A:\\data1.lz4");
  Put(big, Noise(2500000, 14));
  Put(estimate, "newer");
  answers = {IDYES};
  ASSERT_EQ(SysSaveData(c, 0.0), 1);
  ASSERT_TRUE(Has("A:\\data1.lz3"));
  ASSERT_FALSE(Has("A:\\data1.lz4"));
  Put("A:\\data1.lz4", older4);

  Put(estimate, "changed");
  asked.clear();
  EXPECT_EQ(SysRestoreData(c), 1);
  EXPECT_EQ(Get(estimate), "newer");
  EXPECT_EQ(Last(), "データの復元が終了しました。\ndata1.lz4は別の保管のファイルのため、使用していません。");
  EXPECT_FALSE(Asked("-4-枚目のFDをｾｯﾄして下さい。"));
  EXPECT_TRUE(Get("A:\\data1.lz4") == older4);

  Put("A:\\data1.lz1", older1);
  Put(estimate, "changed");
  asked.clear();
  EXPECT_EQ(SysRestoreData(c), 0);
  EXPECT_EQ(Last(), "このFDには別々に保管したデータが混在しているため、復元できません。");
  EXPECT_EQ(Get(estimate), "changed");
}

// An earlier save whose file stays on the medium (it cannot be removed): the save ends
// there, says so, and asks its question once; it is not reported complete.
TEST_F(SysArchiveTest, AnEarlierSaveThatCannotBeRemovedFailsTheSave) {
  const std::string small = Noise(5000, 11), big = Noise(1500000, 12);
  const std::string note = "1M以上空き容量のFDをもう-1-枚用意しておいて下さい。";
  const std::string cannot = "以前に保管したデータ（%s）を消去できないため、FDには別々に保管したデータが残っています。";
  const struct {
    const char* what;
    const std::string& earlier;
    double earlierFree;
    const std::string& archive;
    double freeBytes;
    std::vector<std::string> said;
    std::vector<std::string> medium;
  } cases[] = {
      {"volumes over a whole archive", small, 2e7, big, 1.2e6,
       {note, kOverwrite, "データの保管に失敗しました。\n" + crt_format(cannot.c_str(), "data1.lzh")},
       {"data1.lz1", "data1.lzh"}},
      {"a whole archive over volumes", big, 1.2e6, small, 2e7,
       {kOverwrite, "データの保管に失敗しました。\n" + crt_format(cannot.c_str(), "data1.lz1")},
       {"data1.lz1", "data1.lzh"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    for (const plat::FileInfo& f : plat::ListFiles("A:\\data1.*")) DeleteFile(("A:\\" + f.name).c_str());
    Put(work + "data1.lzh", k.earlier);
    ASSERT_EQ(SysCopyWorkToFd(c, "data1", k.earlierFree), 1);
    Put(work + "data1.lzh", k.archive);
    asked.clear();
    SysCopyOutcome outcome;
    {
      FileFault fault(FileStep::Remove, 1);
      EXPECT_EQ(SysShowSaveResult(c, SysCopyWorkToFd(c, "data1", k.freeBytes, nullptr, &outcome), outcome), 0);
      EXPECT_TRUE(fault.Fired());
    }
    EXPECT_EQ(Texts(), k.said);
    EXPECT_EQ(asked.back().type & MB_ICONMASK, (UINT)MB_ICONERROR);
    std::vector<std::string> medium;
    for (const plat::FileInfo& f : plat::ListFiles("A:\\data1.*")) medium.push_back(f.name);
    EXPECT_EQ(medium, k.medium);
  }
}

// What a killed save or restore left goes before the next one: its own temporary files
// only, and nothing while a save or restore of another program works (it is told so). A
// safety copy stays while a program keeps it for 復元取消; that of a restore killed after
// its swap, which no program keeps, goes.
TEST_F(SysArchiveTest, TheTemporariesOfAKilledSaveGoBeforeTheNextOne) {
  const std::vector<std::string> dead = {work + ".data1.lzh.tmp-Ab12Cd",    "A:\\.data1.lzh.tmp-x1Y2z3",
                                         "A:\\.data1.lz2.tmp-QQQQQQ",       "A:\\.2006_data1.lzh.tmp-A1b2C3",
                                         "A:\\.mst11.lzh.tmp-abcdef",       work + ".bk_data1.lzh.new.tmp-zzzzzz",
                                         work + "bk_data1.lzh.new"};
  const std::vector<std::string> kept = {work + ".other.lzh.tmp-abcdef", work + ".data1.lzh.tmp-abc",
                                         "A:\\data1.lzh.tmp-abcdef", "A:\\notes.txt", "A:\\bk_data1.lzh"};
  const std::vector<std::string> safety = {work + "bk_data1.lzh", work + "BK_MST11.LZH", work + "bk_layout.lzh"};
  for (const std::string& f : dead) Put(f, "left behind");
  for (const std::string& f : kept) Put(f, "kept");
  for (const std::string& f : safety) Put(f, "safety copy");
  DataTree();
  {
    plat::FileLock other(SysWorkLockFile());  // another program's save at work
    ASSERT_TRUE(other.TryLock());
    asked.clear();
    answers = {IDYES};
    EXPECT_EQ(SysSaveData(c, 2e7), 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"見積/請求書保管ＦＤを用意してください。\n実行しますか．",
                                                 kWorkBusy}));
  }
  for (const std::string& f : dead) EXPECT_TRUE(Has(f)) << f;
  SysHoldSafetyCopies();
  answers = {IDYES};
  ASSERT_EQ(SysSaveData(c, 2e7), 1);
  for (const std::string& f : dead) EXPECT_FALSE(Has(f)) << f;
  for (const std::string& f : kept) EXPECT_TRUE(Has(f)) << f;
  for (const std::string& f : safety) EXPECT_TRUE(Has(f)) << f;
  SysReleaseSafetyCopies();
  answers = {IDYES};
  ASSERT_EQ(SysSaveData(c, 2e7), 1);
  for (const std::string& f : safety) EXPECT_FALSE(Has(f)) << f;
  for (const std::string& f : kept) EXPECT_TRUE(Has(f)) << f;
}

// Two programs restoring the data at once. The first, from two disks, waits at its disk
// change while the second begins: the second is told that another save or restore works and
// changes nothing; the first then ends whole, with its safety copy beside.
TEST_F(SysArchiveTest, ASecondRestoreWhileOneWorksIsToldSoAndTheFirstEndsWhole) {
  DataTree();
  Put(std::string(kData) + "big.bin", Noise(1200000, 5));
  ASSERT_EQ(SysSaveData(c, 0.0), 1);  // split in two on A:
  ASSERT_TRUE(Has("A:\\data1.lz2"));
  fs::create_directories(Host("D:\\") + "/floppy2");
  plat::SetDrive('B', Host("D:\\") + "/floppy2", true);
  SysContext second = c;
  second.drive = "B:";
  Put(std::string(kMitu) + "060101a1.dt1", "the second's estimate");
  ASSERT_EQ(SysSaveData(second, 2e7), 1);  // whole on B:
  Put(std::string(kMitu) + "060101a1.dt1", "current");
  Put(std::string(kSeikyu) + "080101a1.dt1", "current new");
  DeleteFile((work + "bk_data1.lzh").c_str());

  int atDisk[2], go[2], report[2];
  ASSERT_EQ(pipe(atDisk), 0);
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(report), 0);
  std::fflush(nullptr);
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    SysContext own = c;
    std::string said;
    own.ask = [&](const char* text, const char*, UINT type) {
      said += std::string(text) + "\n--\n";
      if (std::string(text) == "-2-枚目のFDをｾｯﾄして下さい。") {
        char b = 0;
        if (write(atDisk[1], "w", 1) != 1 || read(go[0], &b, 1) != 1) _exit(3);
      }
      return plat::DefaultButton(type);
    };
    const int result = SysRestoreData(own);
    said += std::to_string(result);
    const bool written = write(report[1], said.data(), said.size()) == (ssize_t)said.size();
    _exit(written ? 0 : 4);
  }
  close(atDisk[1]);
  close(go[0]);
  close(report[1]);
  struct pollfd waiting{atDisk[0], POLLIN, 0};
  ASSERT_EQ(poll(&waiting, 1, 60000), 1) << "the first restore never reached its disk change";
  asked.clear();
  EXPECT_EQ(SysRestoreData(second), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"見積/請求書－復元用ＦＤを用意してください。\n実行しますか．", kWorkBusy}));
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "current");
  EXPECT_TRUE(Has(std::string(kSeikyu) + "080101a1.dt1"));
  ASSERT_EQ(write(go[1], "g", 1), 1);
  std::string said;
  char buf[4096];
  for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;) said.append(buf, (size_t)n);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(said, "見積/請求書－復元用ＦＤを用意してください。\n実行しますか．\n--\n-2-枚目のFDをｾｯﾄして下さい。\n--\n"
                  "データの復元が終了しました。\n--\n1");
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "estimate 2006");
  EXPECT_FALSE(Has(std::string(kSeikyu) + "080101a1.dt1"));
  EXPECT_FALSE(Has(work + "data1.lzh"));
  // The safety copy holds what the first restore replaced.
  std::vector<unlha::StoredMember> kept;
  ASSERT_TRUE(unlha::ReadStoredMembers(work + "bk_data1.lzh", kept));
  bool holdsCurrent = false;
  for (const unlha::StoredMember& m : kept) holdsCurrent = holdsCurrent || m.name == "請求\\080101a1.dt1";
  EXPECT_TRUE(holdsCurrent);
  for (int fd : {atDisk[0], go[1], report[0]}) close(fd);
}

TEST_F(SysArchiveTest, AnUnreadableVolumeFailsTheJoinButTheRestAreAskedFor) {
  Put(work + "data1.lzh", Noise(2500000, 6));  // three volumes
  ASSERT_EQ(SysCopyWorkToFd(c, "data1", 0.0), 1);
  DeleteFile((work + "data1.lzh").c_str());
  std::unique_ptr<FileFault> fault;
  asked.clear();
  c.ask = [&](const char* text, const char*, UINT) {
    asked.push_back({text, "", 0});
    // The second disk: its identification is read (first open), then it cannot be read.
    if (std::string(text) == "-2-枚目のFDをｾｯﾄして下さい。") fault = std::make_unique<FileFault>(FileStep::Open, 2);
    return IDOK;
  };
  EXPECT_EQ(SysCopyFdToWork(c, "data1"), 0);
  ASSERT_TRUE(fault && fault->Fired());
  EXPECT_EQ(Texts(), (std::vector<std::string>{"-2-枚目のFDをｾｯﾄして下さい。", "-3-枚目のFDをｾｯﾄして下さい。"}));
  EXPECT_FALSE(Has(work + "data1.lzh"));
  // The data restore stops there and the folder is untouched.
  fault.reset();
  Put(std::string(kMitu) + "keep.dt1", "keep");
  c.ask = [&](const char* text, const char*, UINT type) {
    asked.push_back({text, "", 0});
    if (std::string(text) == "-2-枚目のFDをｾｯﾄして下さい。") DeleteFile("A:\\data1.lz2");
    return type == MB_OKCANCEL && !Has("A:\\data1.lz2") ? IDCANCEL : plat::DefaultButton(type);
  };
  asked.clear();
  EXPECT_EQ(SysRestoreData(c), 0);
  EXPECT_EQ(Last(), "データ復元を中止しました。");
  EXPECT_EQ(Get(std::string(kMitu) + "keep.dt1"), "keep");
}

// The year's restore takes back the year's files of the cabinet's and the ledgers' folders
// (the sheets without clearing them), never a file of a folder below them such as a drawing
// filed by year and month, and it keeps the way back: 復元取消 brings the data back as it was.
TEST_F(SysArchiveTest, YearRestoreClearsTheYearOutsideTheSheetsAndKeepsTheWayBack) {
  DataTree();
  const std::string drawings = std::string(kData) + "図面\\0604\\";
  Put(drawings + "060401.tif", "drawing of April 2006");
  ASSERT_EQ(SysSaveDataByYear(c, 2006, 20000000.0), 1);
  Put(std::string(kMitu) + "069999a1.dt1", "2006 added later");
  Put(std::string(kTanpyo) + "069999a1.dt1", "2006 sheet added later");
  Put(std::string(kMitu) + "060101a1.dt1", "changed");
  Put(drawings + "060401.tif", "drawing changed since");
  Put(drawings + "060402.tif", "drawing added since");
  asked.clear();
  EXPECT_EQ(SysRestoreDataByYear(c, 2006), 1);
  EXPECT_EQ(Last(), "データの復元が終了しました。");
  EXPECT_FALSE(Has(std::string(kMitu) + "069999a1.dt1"));
  EXPECT_TRUE(Has(std::string(kTanpyo) + "069999a1.dt1"));
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "estimate 2006");
  EXPECT_EQ(Get(std::string(kMitu) + "070101a1.dt1"), "estimate 2007");
  EXPECT_EQ(Get(drawings + "060401.tif"), "drawing changed since");
  EXPECT_EQ(Get(drawings + "060402.tif"), "drawing added since");
  EXPECT_EQ(SysYearsOnDisk("A:"), (std::vector<std::string>{"2006年"}));
  asked.clear();
  EXPECT_EQ(SysUndoRestore(c, IDC_SYS_DATA, true), 1);
  EXPECT_EQ(Last(), "データを復元する前の状態にしました。");
  EXPECT_EQ(Get(std::string(kMitu) + "069999a1.dt1"), "2006 added later");
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "changed");
  EXPECT_EQ(Get(drawings + "060402.tif"), "drawing added since");
}

TEST_F(SysArchiveTest, AnotherTradesArchiveRestoresIntoTheChosenFolder) {
  const std::string stdWater = "C:\\ULDRA\\MASTER\\水道\\2\\", userElec = "C:\\ULDRA\\MASTER\\電気\\1\\";
  Put(stdWater + "zai001.mst", "standard water");
  ASSERT_EQ(SysSaveMaterials(c, 11252), 1);  // 標準 水道: mst22.lzh
  Put("A:\\MST99.LZH", "unknown");
  Put("A:\\readme.txt", "no archive");
  EXPECT_EQ(SysRestoreSources("A:", 1), (std::vector<std::string>{"水道材料 (標準)"}));
  EXPECT_TRUE(SysRestoreSources("A:", 2).empty());
  EXPECT_EQ(SysArchiveOfLabel("水道材料 (標準)"), "mst22.lzh");
  EXPECT_EQ(SysArchiveOfLabel("電気材料 (その他ﾏｽﾀ)"), "sonota1.lzh");
  EXPECT_EQ(SysArchiveOfLabel("電気材料"), "");

  Put(userElec + "zai001.mst", "user electric");
  Put(userElec + "zai777.mst", "user electric only");
  Put(userElec + "keep.txt", "not a material");
  asked.clear();
  EXPECT_EQ(SysRestoreMaterials(c, 11247, "mst22.lzh"), 1);
  EXPECT_EQ(Get(userElec + "zai001.mst"), "standard water");
  EXPECT_FALSE(Has(userElec + "zai777.mst"));
  EXPECT_EQ(Get(userElec + "keep.txt"), "not a material");
  EXPECT_TRUE(Has(work + "bk_mst11.lzh"));
  EXPECT_EQ(SysUndoRestore(c, 11247, true), 1);
  EXPECT_EQ(Get(userElec + "zai777.mst"), "user electric only");
  EXPECT_EQ(Get(userElec + "zai001.mst"), "user electric");
  // The chosen archive missing from the disk: the radio's own message.
  asked.clear();
  EXPECT_EQ(SysRestoreMaterials(c, 11258, "mst11.lzh"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"復元用外部1建築材料マスタがありません。"}));
  asked.clear();
  EXPECT_EQ(SysRestoreOtherMasters(c, 11266, "sonota3.lzh"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"復元外工事項目等ﾏｽﾀがありません。"}));
  // A name that is no known archive never reaches the archiver.
  EXPECT_EQ(SysRestoreMaterials(c, 11247, "..\\evil.lzh"), 0);
}

TEST_F(SysArchiveTest, RestoreIntoAnEmptyFolderNeedsNoSafetyCopy) {
  DataTree();
  ASSERT_EQ(SysSaveData(c, 20000000.0), 1);
  Put(work + "bk_data1.lzh", "an old safety copy");
  for (const char* f : {kData, kMitu, kSeikyu, kTanpyo}) deletefile(f, "*.*");
  asked.clear();
  EXPECT_EQ(SysRestoreData(c), 1);
  EXPECT_EQ(Get(std::string(kSeikyu) + "060202a1.dt1"), "invoice 2006");
  EXPECT_FALSE(Has(work + "bk_data1.lzh"));
  // Nothing to go back to: 復元取消 says so, and the dialog does not offer it.
  EXPECT_FALSE(SysHasSafetyCopy(IDC_SYS_DATA));
  asked.clear();
  EXPECT_EQ(SysUndoRestore(c, IDC_SYS_DATA, true), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"復元前のﾃﾞｰﾀが控えられていないため、元に戻せるものがありません。"}));
  EXPECT_EQ(asked[0].caption, "復元取消");
}

TEST_F(SysArchiveTest, AFailedRestoreLeavesTheTargetUntouched) {
  const std::string bmp = "C:\\ULDRA\\BMP\\";
  Put(bmp + "a.bmp", "old a");
  Put(bmp + "b.bmp", "old b");
  // A damaged archive, and one with a member that leaves the folder.
  std::string evil;
  unlha::AppendMember(evil, "a.bmp", "new a", 0);
  unlha::AppendMember(evil, "..\\escape.bmp", "bad", 0);
  unlha::FinishArchive(evil);
  std::string good;
  unlha::AppendMember(good, "a.bmp", "new a", 0);
  unlha::AppendMember(good, "c.bmp", "new c", 0);
  unlha::FinishArchive(good);
  std::string damaged = good;
  damaged[damaged.size() / 2] ^= 0x55;
  // A few hundred bytes whose members say they expand past the free space of the disk.
  std::string huge;
  unlha::AppendMember(huge, "a.bmp", "new a", 0);
  uint64_t room = 0;
  ASSERT_TRUE(GetDiskFreeSpaceEx("C:\\", &room, nullptr, nullptr));
  for (uint64_t n = 0; n <= room / 0xFFFFFFF0u + 1; ++n)
    unlha::AppendHeaderOnly(huge, "big" + std::to_string(n) + ".bmp", 0xFFFFFFF0u);
  unlha::FinishArchive(huge);
  for (const std::string& archive : {damaged, evil, huge}) {
    Put("A:\\bmp.lzh", archive);
    asked.clear();
    EXPECT_EQ(SysRestoreSymbols(c), 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].text, "データの復元が終了しました。");
    EXPECT_EQ(Get(bmp + "a.bmp"), "old a");
    EXPECT_EQ(Get(bmp + "b.bmp"), "old b");
    EXPECT_FALSE(Has("C:\\ULDRA\\escape.bmp"));
    EXPECT_FALSE(Has(bmp + "big0.bmp"));
  }
  EXPECT_EQ(asked[1].text, "展開先の空き容量が足りません。");
  // A move into the folder that fails puts the old files back.
  Put("A:\\bmp.lzh", good);
  {
    FileFault fault(FileStep::Rename, 4);
    asked.clear();
    EXPECT_EQ(SysRestoreSymbols(c), 0);
    EXPECT_TRUE(fault.Fired());
  }
  EXPECT_EQ(Last(), "データの復元に失敗しました。");
  EXPECT_EQ(Get(bmp + "a.bmp"), "old a");
  EXPECT_EQ(Get(bmp + "b.bmp"), "old b");
  EXPECT_FALSE(Has(bmp + "c.bmp"));
  asked.clear();
  EXPECT_EQ(SysRestoreSymbols(c), 1);
  EXPECT_EQ(Get(bmp + "a.bmp"), "new a");
  EXPECT_EQ(Get(bmp + "c.bmp"), "new c");
  EXPECT_FALSE(Has(bmp + "b.bmp"));
  DeleteFile("A:\\bmp.lzh");
  asked.clear();
  EXPECT_EQ(SysRestoreSymbols(c), 0);
  EXPECT_EQ(Last(), "データ復元用ファイルがありません。");
}

// The lock files of the data as another program holds them: their bytes and the file itself.
struct HeldLock {
  std::string path, bytes;
  ino_t inode = 0;
};

std::string Bytes(const std::string& path) {
  std::string bytes;
  plat::ReadWholeFile(path, bytes);
  return bytes;
}

std::vector<HeldLock> HoldDataLocks() {
  std::vector<HeldLock> locks;
  for (const std::string& path : {StemLockFile(), TanpyouLockFile(nullptr, 3)}) {
    EXPECT_TRUE(plat::WriteWholeFile(path, "held by another program: " + path)) << path;
    struct stat st {};
    EXPECT_EQ(stat(plat::HostPath(path).c_str(), &st), 0) << path;
    locks.push_back({path, Bytes(path), st.st_ino});
  }
  return locks;
}

// Each lock file is the same file with the same bytes: neither cleared nor swapped.
void ExpectLocksAsHeld(const std::vector<HeldLock>& locks) {
  for (const HeldLock& l : locks) {
    struct stat st {};
    EXPECT_EQ(stat(plat::HostPath(l.path).c_str(), &st), 0) << l.path;
    EXPECT_EQ(st.st_ino, l.inode) << l.path;
    EXPECT_EQ(Bytes(l.path), l.bytes) << l.path;
  }
}

std::set<std::string> StoredNames(const std::string& archive) {
  std::vector<unlha::StoredMember> members;
  EXPECT_TRUE(unlha::ReadStoredMembers(archive, members)) << archive;
  std::set<std::string> names;
  for (const unlha::StoredMember& m : members) names.insert(m.name);
  return names;
}

// A folder of the user's in the data folder (drawings kept beside the estimates) goes into
// the save and comes back with the restore, and 復元取消 takes it back to what it was. The
// lock files beside the data are no data: not archived, and the restore and its undo
// leave them as the other programs hold them.
TEST_F(SysArchiveTest, WhatTheDataSaveTakesTheRestorePutsBackButTheLockFiles) {
  DataTree();
  Put(std::string(kData) + "図面\\plan.tif", "drawing");
  Put(std::string(kData) + "図面\\古い\\1998.tif", "old drawing");
  Put(std::string(kMitu) + "0604\\060401.tif", "drawing filed by year and month");
  const std::vector<HeldLock> locks = HoldDataLocks();
  ASSERT_EQ(SysSaveData(c, 20000000.0), 1);
  const std::set<std::string> stored = StoredNames("A:\\data1.lzh");
  EXPECT_EQ(stored, (std::set<std::string>{"06.grp", "07.grp", "見積\\060101a1.dt1", "見積\\070101a1.dt1",
                                           "請求\\060202a1.dt1", "単票\\060303a1.dt1", "図面\\plan.tif",
                                           "図面\\古い\\1998.tif", "見積\\0604\\060401.tif"}));
  ASSERT_EQ(SysSaveDataByYear(c, 2006, 20000000.0), 1);
  EXPECT_EQ(StoredNames("A:\\2006_data1.lzh"),
            (std::set<std::string>{"06.grp", "見積\\060101a1.dt1", "請求\\060202a1.dt1", "単票\\060303a1.dt1"}));

  Put(std::string(kData) + "図面\\plan.tif", "redrawn");
  Put(std::string(kData) + "図面\\new.tif", "added");
  asked.clear();
  EXPECT_EQ(SysRestoreData(c), 1);
  EXPECT_EQ(Last(), "データの復元が終了しました。");
  EXPECT_EQ(Get(std::string(kData) + "図面\\plan.tif"), "drawing");
  EXPECT_EQ(Get(std::string(kData) + "図面\\古い\\1998.tif"), "old drawing");
  EXPECT_FALSE(Has(std::string(kData) + "図面\\new.tif"));
  ExpectLocksAsHeld(locks);
  asked.clear();
  EXPECT_EQ(SysUndoRestore(c, IDC_SYS_DATA, true), 1);
  EXPECT_EQ(Last(), "データを復元する前の状態にしました。");
  EXPECT_EQ(Get(std::string(kData) + "図面\\plan.tif"), "redrawn");
  EXPECT_EQ(Get(std::string(kData) + "図面\\new.tif"), "added");
  ExpectLocksAsHeld(locks);
}

// Archives as the Windows suite makes them of the same folders (older header levels, the
// folders in the members' names) and as an earlier save made them with the lock files in:
// each restores whole, and a member named as a lock file is passed over.
TEST_F(SysArchiveTest, ArchivesOfTheSameFoldersMadeElsewhereRestoreWhole) {
  DataTree();
  Put("C:\\ULDRA\\BMP\\a.bmp", "old a");
  Put("C:\\ULDRA\\LAYOUT\\a.lyt", "old layout");
  const std::vector<HeldLock> locks = HoldDataLocks();
  const BackupPlace place{"A:\\", "A:\\"};
  struct Case {
    const char* what;
    const char* archive;
    std::vector<std::pair<std::string, std::string>> members;
    std::function<int()> restore;
    std::string folder;  // where the members land
  };
  const std::vector<Case> cases = {
      {"data", "data1.lzh",
       {{"06.grp", "group"}, {"見積\\060101a1.dt1", "estimate"}, {"図面\\plan.tif", "drawing"},
        {"stems.lck", "an old save's lock"}, {"単票\\daichou.lck", "an old save's ledger lock"}},
       [&] { return SysRestoreData(c); }, kData},
      {"data backup", "data1.lzh",
       {{"data\\06.grp", "group"}, {"data\\図面\\plan.tif", "drawing"}, {"data\\stems.lck", "lock"}},
       [&] { return SysRestoreBackupData(c, place, "data1.lzh"); }, "C:\\ULDRA\\"},
      {"symbols", "bmp.lzh", {{"a.bmp", "new a"}, {"sub\\x.bmp", "in a folder"}}, [&] { return SysRestoreSymbols(c); },
       "C:\\ULDRA\\BMP\\"},
      {"layouts", "layout.lzh", {{"a.lyt", "new layout"}, {"sub\\x.lyt", "in a folder"}},
       [&] { return SysRestoreLayouts(c); }, "C:\\ULDRA\\LAYOUT\\"},
  };
  for (const Case& k : cases) {
    for (int level = 0; level <= 1; ++level) {
      SCOPED_TRACE(std::string(k.what) + ", header level " + std::to_string(level));
      std::string a;
      for (const auto& [name, bytes] : k.members) unlha::AppendOldMember(a, name, bytes, level);
      unlha::FinishArchive(a);
      Put(std::string("A:\\") + k.archive, a);
      asked.clear();
      EXPECT_EQ(k.restore(), 1);
      EXPECT_EQ(Last(), "データの復元が終了しました。");
      for (const auto& [name, bytes] : k.members)
        if (name.find(".lck") == std::string::npos) EXPECT_EQ(Get(k.folder + name), bytes) << name;
      ExpectLocksAsHeld(locks);
    }
  }
}

// ---- Periodic backups ------------------------------------------------------------------------

class BackupRestoreTest : public SysArchiveTest {
 protected:
  // The launcher's archives, made with its command lines with the system folder current.
  void Backup(const std::string& target, const std::string& dated, int fy) {
    ASSERT_EQ(_chdir("C:\\ULDRA"), 0);
    char out[256];
    ASSERT_EQ(ArcCommand(nullptr, crt_format("a -rx %sdata1.lzh data\\*.*", target.c_str()).c_str(), out, 256), 0);
    if (!dated.empty())
      ASSERT_EQ(ArcCommand(nullptr, crt_format("a -rx %s%s data\\%02d*.*", target.c_str(), dated.c_str(), fy % 100).c_str(),
                           out, 256),
                0);
    ASSERT_EQ(ArcCommand(nullptr, crt_format("a -xc %smst1.lzh master\\電気\\1\\*.*", target.c_str()).c_str(), out, 256), 0);
    ASSERT_EQ(_chdir("C:\\"), 0);
  }
};

TEST_F(BackupRestoreTest, PlacesFollowTheLaunchersDestinations) {
  const std::string sys = (const char*)GetSysDrv();
  SetBackupInfoIni("[-A-]", 0, 1, 14, 1);
  EXPECT_EQ(SysBackupPlace().data, sys);
  EXPECT_EQ(SysBackupPlace().masters, "A:\\");
  SetBackupInfoIni("[-A-]", 0, 1, 14, 0);
  EXPECT_EQ(SysBackupPlace().data, "A:\\");
  SetBackupInfoIni("0:", 0, 1, 14, 0);
  EXPECT_EQ(SysBackupPlace().data, sys);
  EXPECT_EQ(SysBackupPlace().masters, sys);
}

TEST_F(BackupRestoreTest, EntriesAreDatedArchivesSortedByFiscalYearAndDate) {
  for (const char* n : {"data200620070331-1.lzh", "data200520060331-1.lzh", "data200620061001-1.lzh", "data1.lzh",
                        "data-1.lzh", "dataABCD20060331-1.lzh", "data2006200603-1.lzh"})
    Put(std::string("A:\\") + n, "x");
  EXPECT_EQ(SysBackupEntries("A:\\"),
            (std::vector<std::string>{"2005年度-2006年03月31日複写", "2006年度-2006年10月01日複写",
                                      "2006年度-2007年03月31日複写"}));
  EXPECT_EQ(SysBackupArchiveOfEntry("2005年度-2006年03月31日複写"), "data200520060331-1.lzh");
  EXPECT_EQ(SysBackupArchiveOfEntry("2005年度-2006年0"), "");
}

TEST_F(BackupRestoreTest, ADatedEntryReplacesOnlyThatYearInAllFourFolders) {
  DataTree();
  Put("C:\\ULDRA\\MASTER\\電気\\1\\zai001.mst", "material");
  Backup("A:\\", "data200620070331-1.lzh", 2006);
  Put(std::string(kTanpyo) + "069999a1.dt1", "2006 later");
  Put(std::string(kMitu) + "060101a1.dt1", "changed");
  Put(std::string(kMitu) + "070101a1.dt1", "2007 changed");
  BackupPlace place{"A:\\", "A:\\"};
  EXPECT_EQ(SysRestoreBackupData(c, place, SysBackupArchiveOfEntry("2006年度-2007年03月31日複写")), 1);
  EXPECT_EQ(Last(), "データの復元が終了しました。");
  EXPECT_FALSE(Has(std::string(kTanpyo) + "069999a1.dt1"));
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "estimate 2006");
  EXPECT_EQ(Get(std::string(kMitu) + "070101a1.dt1"), "2007 changed");
  // 全て: the whole tree.
  EXPECT_EQ(SysRestoreBackupData(c, place, "data1.lzh"), 1);
  EXPECT_EQ(Get(std::string(kMitu) + "070101a1.dt1"), "estimate 2007");
  // Missing archive.
  asked.clear();
  EXPECT_EQ(SysRestoreBackupData(c, BackupPlace{"D:\\", "D:\\"}, "data1.lzh"), 0);
  EXPECT_EQ(Last(), "データ復元用ファイルがありません。");
}

TEST_F(BackupRestoreTest, AMasterRestoreEmptiesTheTradesUserFolderFirst) {
  const std::string user = "C:\\ULDRA\\MASTER\\電気\\1\\";
  Put(user + "zai001.mst", "backed up");
  DataTree();
  const std::string sys = (const char*)GetSysDrv();
  Backup(sys, "", 0);  // the default drive text "0:": everything in the system folder
  Put(user + "zai001.mst", "changed");
  Put(user + "zai002.mst", "added later");
  SetBackupInfoIni("0:", 0, 1, 14, 0);
  EXPECT_EQ(SysRestoreBackupMaterials(c, SysBackupPlace(), 1), 1);
  EXPECT_EQ(Get(user + "zai001.mst"), "backed up");
  EXPECT_FALSE(Has(user + "zai002.mst"));
  EXPECT_EQ(SysRestoreBackupData(c, SysBackupPlace(), "data1.lzh"), 1);
  asked.clear();
  EXPECT_EQ(SysRestoreBackupMaterials(c, SysBackupPlace(), 2), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"復元用標準水道材料マスタがありません。"}));
}

// The data save reads the data, and the data restore takes its safety copy and swaps it,
// only under the cabinets' and the ledgers' locks. While another program holds one, they
// wait; when the user leaves the wait nothing is archived and nothing of the data changes;
// a lock the system refuses is said once and stops them likewise.
TEST_F(SysArchiveTest, DataSaveAndRestoreWorkOnlyUnderTheDataLocks) {
  DataTree();
  ASSERT_EQ(SysSaveData(c, 20000000.0), 1);
  const std::string saved = Get("A:\\data1.lzh");
  const std::string changed = std::string(kMitu) + "060101a1.dt1";
  Put(changed, "changed");
  const std::string stems = plat::HostPath(StemLockFile()), ledgers = plat::HostPath(TanpyouLockFile(nullptr, 3));
  auto save = [&] { return SysSaveData(c, 20000000.0); };
  auto restore = [&] { return SysRestoreData(c); };
  for (const std::string& lock : {stems, ledgers}) {
    SCOPED_TRACE(lock);
    // Left waits: nothing written.
    for (bool saving : {true, false}) {
      SCOPED_TRACE(saving ? "save" : "restore");
      boxes_->Clear();
      if (saving) DeleteFile("A:\\data1.lzh");
      plat::test::LockHeldElsewhere other(lock);
      ASSERT_TRUE(other.held());
      boxes_->Answer(IDCANCEL);
      EXPECT_EQ(saving ? save() : restore(), 0);
      EXPECT_EQ(Get(changed), "changed");
      EXPECT_EQ(Has("A:\\data1.lzh"), !saving);
      EXPECT_FALSE(Has(work + "data1.lzh"));
      EXPECT_FALSE(Has(work + "bk_data1.lzh"));
      ASSERT_EQ(boxes_->boxes().size(), 1u);
      EXPECT_NE(boxes_->boxes()[0].text.find(lock.substr(lock.rfind('/') + 1)), std::string::npos)
          << boxes_->boxes()[0].text;
      EXPECT_EQ(boxes_->boxes()[0].type & MB_TYPEMASK, (UINT)MB_RETRYCANCEL);
      if (!saving) continue;
      Put("A:\\data1.lzh", saved);
    }
    // A refused lock: said once, nothing written.
    for (int err : {ENOLCK, EBADF}) {
      SCOPED_TRACE(strerror(err));
      boxes_->Clear();
      plat::test::LockFault fault(err, lock);
      EXPECT_EQ(restore(), 0);
      EXPECT_EQ(Get(changed), "changed");
      EXPECT_FALSE(Has(work + "bk_data1.lzh"));
      ASSERT_EQ(boxes_->boxes().size(), 1u);
      EXPECT_NE(boxes_->boxes()[0].text.find(strerror(err)), std::string::npos) << boxes_->boxes()[0].text;
    }
  }
  // A wait that ends: the restore goes on once the other program let go, not before.
  {
    plat::test::LockHeldElsewhere other(stems);
    ASSERT_TRUE(other.held());
    bool untouched = false;
    SetDataLockWaitHook([&](const std::string&) {
      untouched = Get(changed) == "changed" && !Has(work + "bk_data1.lzh");
      other.Release();
    });
    EXPECT_EQ(restore(), 1);
    SetDataLockWaitHook(nullptr);
    EXPECT_TRUE(untouched);
    EXPECT_EQ(Get(changed), "estimate 2006");
  }
}

// Every road that swaps the data (the system restore, its undo, the restore of a backup whole
// or of a year) takes the cabinets' and the ledgers' locks itself: while another program
// holds one it waits with nothing of the data changed and goes on once that program let go;
// a lock the system refuses is said once and nothing is written.
TEST_F(BackupRestoreTest, EveryRoadThatSwapsTheDataWaitsForTheDataLocks) {
  DataTree();
  Put("C:\\ULDRA\\MASTER\\電気\\1\\zai001.mst", "material");
  ASSERT_EQ(SysSaveData(c, 20000000.0), 1);
  Backup("D:\\", "data200620070331-1.lzh", 2006);
  const BackupPlace place{"D:\\", "D:\\"};
  const std::string file = std::string(kMitu) + "060101a1.dt1";
  const std::string added = std::string(kMitu) + "069999a1.dt1";
  struct Road {
    const char* what;
    std::function<void()> prepare;  // leaves the file as `before`
    std::function<int()> swap;
    std::string before, after;
  };
  const std::vector<Road> roads = {
      {"system restore", [&] { Put(file, "changed"); }, [&] { return SysRestoreData(c); }, "changed", "estimate 2006"},
      {"undo",
       [&] {
         Put(file, "changed");
         ASSERT_EQ(SysRestoreData(c), 1);
       },
       [&] { return SysUndoRestore(c, IDC_SYS_DATA, true); }, "estimate 2006", "changed"},
      {"backup, whole", [&] { Put(file, "changed"); }, [&] { return SysRestoreBackupData(c, place, "data1.lzh"); },
       "changed", "estimate 2006"},
      {"backup, a year", [&] { Put(file, "changed"); },
       [&] { return SysRestoreBackupData(c, place, "data200620070331-1.lzh"); }, "changed", "estimate 2006"},
  };
  const std::string stems = plat::HostPath(StemLockFile()), ledgers = plat::HostPath(TanpyouLockFile(nullptr, 3));
  for (const Road& road : roads) {
    for (const std::string& lock : {stems, ledgers}) {
      SCOPED_TRACE(std::string(road.what) + ", " + lock);
      // Refused: said once, nothing written.
      road.prepare();
      Put(added, "added meanwhile");
      boxes_->Clear();
      asked.clear();
      {
        plat::test::LockFault fault(ENOLCK, lock);
        EXPECT_EQ(road.swap(), 0);
      }
      EXPECT_EQ(Get(file), road.before);
      EXPECT_EQ(Get(added), "added meanwhile");
      ASSERT_EQ(boxes_->boxes().size(), 1u);
      EXPECT_NE(boxes_->boxes()[0].text.find(strerror(ENOLCK)), std::string::npos) << boxes_->boxes()[0].text;
      EXPECT_FALSE(Asked("データの復元が終了しました。"));
      // Held by another program: the road waits, then goes on.
      road.prepare();
      Put(added, "added meanwhile");
      plat::test::LockHeldElsewhere other(lock);
      ASSERT_TRUE(other.held());
      int waits = 0;
      bool untouched = false;
      SetDataLockWaitHook([&](const std::string&) {
        ++waits;
        untouched = Get(file) == road.before && Has(added);
        other.Release();
      });
      const int result = road.swap();
      SetDataLockWaitHook(nullptr);
      EXPECT_EQ(result, 1);
      EXPECT_EQ(waits, 1);
      EXPECT_TRUE(untouched);
      EXPECT_EQ(Get(file), road.after);
    }
  }
}

}  // namespace

namespace {

// Progress that, as the restore turns to its swap, has another user exchange a folder of the
// data for a link of theirs: after every look the restore made before its staging.
struct LinkAtTheSwap : WorkProgress {
  std::string at, to;
  int* planted = nullptr;
  bool Step(const char*, int64_t, int64_t) override { return false; }
  bool Stopped() const override { return false; }
  void Unstoppable(const char* text) override {
    if (!text || std::string(text).find("データを入れ替えています") != 0 || *planted) return;
    *planted = plat::test::AsOtherUser([this] {
                 return rename(at.c_str(), (at + ".theirs").c_str()) == 0 && symlink(to.c_str(), at.c_str()) == 0 ? 0 : 1;
               }) == 0
                   ? 1
                   : -1;
  }
};

}  // namespace

// A folder of the data exchanged for another user's link between the restore's staging and its
// swap: the swap writes nothing through it, the data stays as it was and the box names the link.
TEST_F(SysArchiveTest, ALinkPutInBetweenTheStagingAndTheSwapIsNotWrittenThrough) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  DataTree();
  Put(std::string(kMitu) + "図面\\a.txt", "drawing");
  answers.assign(4, IDYES);
  ASSERT_EQ(SysSaveData(c, 20000000.0), 1) << Last();
  Put("C:\\PRIV\\mail.txt", "the user's alone");
  const std::string priv = Host("C:\\PRIV"), drawings = Host(std::string(kMitu) + "図面");
  // The other user may write the folder of estimates.
  for (fs::path up = fs::path(Host(kMitu)).parent_path(); up.has_relative_path(); up = up.parent_path()) {
    struct stat st;
    ASSERT_EQ(stat(up.c_str(), &st), 0);
    ASSERT_EQ(chmod(up.c_str(), st.st_mode | 0055), 0);
  }
  ASSERT_EQ(chmod(Host(kMitu).c_str(), 0777), 0);
  Put(std::string(kMitu) + "060101a1.dt1", "changed");
  int planted = 0;
  c.beginWork = [&](const char*) {
    auto w = std::make_unique<LinkAtTheSwap>();
    w->at = drawings;
    w->to = priv;
    w->planted = &planted;
    return std::unique_ptr<WorkProgress>(std::move(w));
  };
  asked.clear();
  answers.assign(4, IDYES);
  EXPECT_EQ(SysRestoreData(c), 0);
  ASSERT_EQ(planted, 1) << "the other user could not put the link there";
  EXPECT_NE(Last().find("データの復元に失敗しました。"), std::string::npos) << Last();
  EXPECT_NE(Last().find("リンク"), std::string::npos) << Last();
  EXPECT_NE(Last().find("見積\\図面"), std::string::npos) << Last();
  std::vector<std::string> privNames;
  for (auto& e : fs::directory_iterator(priv)) privNames.push_back(e.path().filename().string());
  EXPECT_EQ(privNames, std::vector<std::string>{"mail.txt"});
  EXPECT_EQ(Get("C:\\PRIV\\mail.txt"), "the user's alone");
  EXPECT_EQ(Get(std::string(kMitu) + "060101a1.dt1"), "changed");
  EXPECT_EQ(Get(std::string(kMitu) + "図面.theirs\\a.txt"), "drawing");
}

namespace {

// Called after each rename of this program that was made (through renameat2, the swap's):
// the folder it renamed out of, by its descriptor. While it runs, renames go on unwatched.
std::function<void(int fromDir)> g_afterRename;

}  // namespace

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
  using Real = int (*)(int, const char*, int, const char*, unsigned int);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "renameat2"));
  const int r = real(fromDir, from, toDir, to, flags);
  // Renames the watcher itself makes (through its own calls) are not watched.
  static thread_local bool watching = false;
  if (r == 0 && g_afterRename && !watching) {
    const int err = errno;
    watching = true;
    g_afterRename(fromDir);
    watching = false;
    errno = err;
  }
  return r;
}

// The folder of estimates itself exchanged for another user's link while the swap runs, once
// the swap has moved the first estimate out of it: the swap cannot go on, and cannot put that
// estimate back through the link either. The box says that the restore is unsettled, where the
// old files are and how they come back; nothing is written through the link; once the link is
// gone and the folder back, the next start puts the data back as it was before the restore.
TEST_F(SysArchiveTest, ALinkAtTheEstimatesFolderDuringTheSwapIsSaidAsAnUnsettledRestore) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  DataTree();
  answers.assign(4, IDYES);
  ASSERT_EQ(SysSaveData(c, 20000000.0), 1) << Last();
  Put("C:\\PRIV\\mail.txt", "the user's alone");
  const std::string priv = Host("C:\\PRIV");
  std::string mitu = Host(kMitu);
  while (mitu.size() > 1 && mitu.back() == '/') mitu.pop_back();
  // The other user may write the data folder and the folder of estimates.
  for (fs::path up = fs::path(mitu).parent_path(); up.has_relative_path(); up = up.parent_path()) {
    struct stat st;
    ASSERT_EQ(stat(up.c_str(), &st), 0);
    ASSERT_EQ(chmod(up.c_str(), st.st_mode | 0055), 0);
  }
  ASSERT_EQ(chmod(fs::path(mitu).parent_path().c_str(), 0777), 0);
  ASSERT_EQ(chmod(mitu.c_str(), 0777), 0);
  Put(std::string(kMitu) + "060101a1.dt1", "changed");
  Put(std::string(kMitu) + "080101a1.dt1", "made since the save");
  const std::map<std::string, std::string> before = {
      {"060101a1.dt1", "changed"}, {"070101a1.dt1", "estimate 2007"}, {"080101a1.dt1", "made since the save"}};
  const std::string real = fs::canonical(mitu).string();
  int planted = 0;
  g_afterRename = [&](int fromDir) {
    char at[4096] = {};
    if (planted != 0 || readlink(("/proc/self/fd/" + std::to_string(fromDir)).c_str(), at, sizeof at - 1) <= 0 ||
        real != at)
      return;
    planted = plat::test::AsOtherUser([&] {
                return rename(mitu.c_str(), (mitu + ".theirs").c_str()) == 0 && symlink(priv.c_str(), mitu.c_str()) == 0
                           ? 0
                           : 1;
              }) == 0
                  ? 1
                  : -1;
  };
  asked.clear();
  answers.assign(4, IDYES);
  const int restored = SysRestoreData(c);
  g_afterRename = nullptr;
  EXPECT_EQ(restored, 0);
  ASSERT_EQ(planted, 1) << "the other user could not put the link there";
  const std::string said = Last();
  EXPECT_NE(said.find("リンク"), std::string::npos) << plat::SjisToUtf8(said);
  EXPECT_NE(said.find("見積"), std::string::npos) << plat::SjisToUtf8(said);
  EXPECT_NE(said.find("元の状態に戻せませんでした"), std::string::npos) << plat::SjisToUtf8(said);
  EXPECT_NE(said.find("QRESTORE"), std::string::npos) << plat::SjisToUtf8(said);
  EXPECT_NE(said.find("起動したときに元の状態に戻します"), std::string::npos) << plat::SjisToUtf8(said);
  std::vector<std::string> privNames;
  for (auto& e : fs::directory_iterator(priv)) privNames.push_back(e.path().filename().string());
  EXPECT_EQ(privNames, std::vector<std::string>{"mail.txt"}) << "written through the link";

  // The user takes the link away and puts the folder back; the next start puts the rest back.
  fs::remove(mitu);
  fs::rename(mitu + ".theirs", mitu);
  EXPECT_EQ(plat::RecoverInterruptedSwaps(), 1);
  std::map<std::string, std::string> now;
  for (auto& e : fs::directory_iterator(mitu))
    if (e.is_regular_file()) now[e.path().filename().string()] = Get(std::string(kMitu) + e.path().filename().string());
  EXPECT_EQ(now, before);
  EXPECT_EQ(UnsettledDataRestore(), "");
}
