// A conversion shown as long work: it reports at every file it writes, 中止 stops it at any
// step up to the swap with the target as it was and its data locks let go before anything is
// asked, the swap itself cannot be stopped, and a user who takes the stop back has the whole
// run again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "convver2.h"
#include "convver345.h"
#include "convver6.h"
#include "morvelfixture.h"
#include "plat/faultinject.h"
#include "plat/paths.h"
#include "plat/stagedreplace.h"
#include "progressbox/workprogress.h"
#include "tirnel3/datalock.h"

using morveltest::MorvelTest;

namespace {

// The progress of a run as a test sees it: 中止 is clicked at the step numbered stopAt (0:
// never; past the last step: at the last look before the swap).
class FakeWork : public WorkProgress {
 public:
  bool Step(const char* text, int64_t, int64_t) override {
    if (text) texts.push_back(text);
    ++steps;
    if (!stopped_ && !unstoppable_ && stopAt > 0 && steps >= stopAt) stopped_ = true;
    return stopped_;
  }
  bool Stopped() const override { return stopped_; }
  bool StoppedNow() override {
    if (!stopped_ && !unstoppable_ && stopAt > steps) stopped_ = true;
    return stopped_;
  }
  bool ConfirmStop() override {
    ++asked;
    locksHeldWhenAsked = DataLocksHeld();
    if (!stopped_) return false;
    if (takeBack) {
      stopped_ = false;
      stopAt = 0;
    }
    return stopped_;
  }
  void Unstoppable(const char* text) override {
    unstoppable_ = true;
    unstoppableTexts.push_back(text ? text : "");
  }
  void StoppableAgain() override { unstoppable_ = false; }

  int stopAt = 0;
  bool takeBack = false;
  int steps = 0;
  int asked = 0;
  bool locksHeldWhenAsked = false;
  std::vector<std::string> texts, unstoppableTexts;

 private:
  bool stopped_ = false;
  bool unstoppable_ = false;
};

const char* kInstallation = R"(
  "data_files": ["cabinet.dat", "shelf.dat"],
  "estimates": [{"holder": "見積", "stem": "a001", "children": 3},
                {"holder": "請求", "stem": "b002", "children": 1}],
  "sheets": ["c003"],
  "holder_files": [{"holder": "見積", "name": "a001.wvz"}, {"holder": "単票", "name": "c003.doc"}],
  "layouts": {"groups": ["", "本社"], "files": ["A見積.lyt", "表紙縦.lyt"]},
  "masters": {"trades": [1], "subs": [1], "groups": 2, "lines": 3},
  "program_inis": ["quenz.ini", "varo4.ini"]
)";

class StopTest : public MorvelTest {
 protected:
  void SetUp() override {
    MorvelTest::SetUp();
    MakeOld(kInstallation);
    Put("C:\\NEW\\DATA\\見積\\zz.atr", "old estimate");
    Put("C:\\NEW\\DATA\\old.dat", "old");
    Put("C:\\NEW\\LAYOUT\\A古い.lyt", "old layout");
  }
  int Convert(FakeWork& work, ConvReport* report = nullptr) {
    const int result = ConvertVer6(nullptr, ConvStatus(nullptr, &work), kTarget, kSource, report);
    plat::FinishStagedCleanups();
    return result;
  }
};

// Every file the run writes is a report; the put-back of a run cut short at the start and the
// swap at the end are announced as steps that cannot be stopped.
TEST_F(StopTest, ARunReportsEachFileAndCannotBeStoppedInItsSwap) {
  FakeWork work;
  ConvReport report;
  ASSERT_EQ(Convert(work, &report), 1) << report.stopped;
  // 3 + 1 + 1 sheet files and their attribute files, 2 holder files, 2 data files, 2 layouts,
  // the masters and settings: far more than the six status texts.
  EXPECT_GE(work.steps, 20);
  ASSERT_FALSE(work.texts.empty());
  EXPECT_EQ(work.texts.back().rfind("データを変換しています。（", 0), 0u) << work.texts.back();
  const std::vector<std::string> unstoppable = {"変換の準備をしています。（中止できません）",
                                                "データを入れ替えています。（中止できません）"};
  EXPECT_EQ(work.unstoppableTexts, unstoppable);
  EXPECT_EQ(work.asked, 0);
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\a001.wvz"));
}

// The walk of a folder of thousands of files reports as it lists them, before the first of
// them is copied (each report of the run counts the files done: the walk's come with one
// count), and 中止 among them ends the run with the target as it was.
TEST_F(StopTest, TheWalkOfABigFolderReportsEveryFewHundredNamesAndStops) {
  const std::string scans = std::string(kSource) + "DATA\\図面\\";
  for (int i = 0; i < 3000; ++i) Put(scans + "s" + std::to_string(i) + ".tif", "t");
  const morveltest::Tree before = Snapshot(kTarget);
  FakeWork full;
  ASSERT_EQ(Convert(full), 1);
  // The longest run of reports with one count of files done.
  size_t longest = 0, run = 0, at = 0;
  for (size_t i = 0; i < full.texts.size(); ++i) {
    run = i > 0 && full.texts[i] == full.texts[i - 1] ? run + 1 : 1;
    if (run > longest) longest = run, at = i;
  }
  EXPECT_GE(longest, 3000u / 256) << full.texts[at];
  // 中止 in the middle of that run: the walk ends there.
  FakeWork work;
  work.stopAt = static_cast<int>(at + 1 - longest / 2);
  RestoreTarget(before);
  boxes.Clear();
  ConvReport report;
  EXPECT_EQ(Convert(work, &report), 0);
  EXPECT_TRUE(report.stoppedByUser);
  EXPECT_EQ(work.steps, work.stopAt);
  EXPECT_EQ(Snapshot(kTarget), before);
}

// 中止 at the first report, halfway, at the last report and at the last look before the swap:
// the run ends with 0, the target is byte for byte as it was, nothing of the run's staging is
// left, the locks are free when the question comes, and the message says the run was stopped.
TEST_F(StopTest, StoppedAtAnyStepUpToTheSwapTheTargetStaysAsItWas) {
  FakeWork full;
  const morveltest::Tree before = Snapshot(kTarget);
  ASSERT_EQ(Convert(full), 1);
  const int last = full.steps;
  for (const int stopAt : {1, last / 2, last, last + 1}) {
    TearDown();
    SetUp();
    ASSERT_EQ(Snapshot(kTarget), before);
    boxes.Clear();
    FakeWork work;
    work.stopAt = stopAt;
    ConvReport report;
    const std::string where = "stopped at " + std::to_string(stopAt) + " of " + std::to_string(last);
    EXPECT_EQ(Convert(work, &report), 0) << where;
    EXPECT_EQ(Snapshot(kTarget), before) << where;
    EXPECT_FALSE(Has(Staging())) << where;
    EXPECT_EQ(work.asked, 1) << where;
    EXPECT_FALSE(work.locksHeldWhenAsked) << where;
    EXPECT_FALSE(DataLocksHeld()) << where;
    // The swap was never begun.
    EXPECT_EQ(work.unstoppableTexts, std::vector<std::string>{"変換の準備をしています。（中止できません）"}) << where;
    EXPECT_EQ(report.stopped, "変換を中止しました。") << where;
    EXPECT_TRUE(report.stoppedByUser) << where;
    ASSERT_EQ(boxes.boxes().size(), 1u) << where;
    EXPECT_EQ(boxes.boxes()[0].text, "変換を中止しました。変換先のデータは変換前のままです。") << where;
    EXPECT_EQ(boxes.boxes()[0].caption, "確認") << where;
  }
}

// The files below the old data folder that the process holds open.
int OpenBelow(const std::string& folder) {
  const std::string real = std::filesystem::canonical(plat::HostPath(folder)).string();
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    n += std::filesystem::read_symlink(e.path(), ec).string().rfind(real + "/", 0) == 0 && !ec ? 1 : 0;
  }
  return n;
}

// An old data folder of hundreds of files, copied several at once: 中止 at steps among its
// copies, and a write failing among them, each with copies under way. The run ends with the
// target as it was, nothing staged left once the cleanup ran, the locks free at the question
// or the box, and no file of the old data held open. Version 6 walks its data folder, version
// 4 lists its drawings and version 2 its layouts: each goes through the same copies.
class CopiesStopTest : public StopTest {
 protected:
  void StopsAndFailuresAmongCopies(int version) {
    const std::string data = std::string(kSource) + "DATA\\";
    const std::string page(64 * 1024, 'p');
    if (version == 6) {
      for (int i = 0; i < 240; ++i) Put(data + "図面\\" + std::to_string(i % 4) + "\\z" + std::to_string(i) + ".tif", page);
      for (int i = 0; i < 120; ++i) Put(data + "見積\\scan" + std::to_string(i) + ".wvz", page);
    } else {
      plat::RemoveTree(kSource);
      MakeOld(version == 4 ? R"("cabinet": [{"year": 1998, "groups": [{"name": "本社"}]}],
                                "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 1})"
                           : R"("v2cabinet": [{"letter": "a", "groups": [{"name": "一課"}]}],
                                "layouts": {"files": ["A見積.lyt"]},
                                "v2masters": {"folders": [1], "groups": 1, "lines": 1})",
              version);
      const std::string layouts = std::string(kSource) + "LAYOUT\\";
      for (int i = 0; i < 240; ++i)
        Put(version == 4 ? data + "見積\\b" + std::to_string(1000 + i) + ".rzf" : layouts + "A" + std::to_string(i) + ".lyt", page);
      for (int i = 0; i < 120; ++i)
        Put(version == 4 ? data + "単票\\t" + std::to_string(i) + ".rzf" : layouts + "表" + std::to_string(i) + ".lyt", page);
    }
    const auto convert = [&](FakeWork& work, ConvReport* report) {
      const ConvStatus status(nullptr, &work);
      const int result = version == 6   ? ConvertVer6(nullptr, status, kTarget, kSource, report)
                         : version == 4 ? ConvertVer4(nullptr, status, kTarget, kSource, report)
                                        : ConvertVer2(nullptr, status, kTarget, kSource, report);
      plat::FinishStagedCleanups();
      return result;
    };
    const morveltest::Tree before = Snapshot(kTarget);
    const morveltest::Tree old = Snapshot(kSource);
    FakeWork full;
    ConvReport first;
    ASSERT_EQ(convert(full, &first), 1) << first.stopped << (boxes.boxes().empty() ? "" : boxes.boxes().back().text);
    ASSERT_TRUE(first.failures.empty()) << first.failures.front();
    ASSERT_GT(full.steps, 360);
    const std::vector<std::pair<plat::test::FileStep, int>> steps =
        plat::test::FileStepsOf([&] {
          FakeWork again;
          ASSERT_EQ(convert(again, nullptr), 1);
        });
    int writes = 0;
    for (const auto& [step, n] : steps) writes += step == plat::test::FileStep::Write ? 1 : 0;
    ASSERT_GT(writes, 700);  // two a copy at least (the bytes, then the end)
    struct Case {
      int stopAt, failedWrite;
    };
    for (const Case c : {Case{40, 0}, Case{200, 0}, Case{full.steps - 20, 0}, Case{0, 30}, Case{0, 200}, Case{0, 600}}) {
      const std::string where = "stop at " + std::to_string(c.stopAt) + ", write " + std::to_string(c.failedWrite);
      RestoreTarget(before);
      ASSERT_EQ(Snapshot(kTarget), before) << where;
      boxes.Clear();
      FakeWork work;
      work.stopAt = c.stopAt;
      ConvReport report;
      int result = -1;
      {
        std::unique_ptr<plat::test::FileFault> fault;
        if (c.failedWrite) fault = std::make_unique<plat::test::FileFault>(plat::test::FileStep::Write, c.failedWrite);
        result = convert(work, &report);
      }
      EXPECT_EQ(result, 0) << where;
      EXPECT_EQ(Snapshot(kTarget), before) << where;
      EXPECT_EQ(Snapshot(kSource), old) << where;
      EXPECT_FALSE(Has(Staging())) << where;
      EXPECT_FALSE(DataLocksHeld()) << where;
      EXPECT_EQ(OpenBelow(kSource), 0) << where;
      // Version 2 first tells that its expenses become amounts.
      ASSERT_EQ(boxes.boxes().size(), version == 2 ? 2u : 1u) << where;
      if (c.stopAt) {
        EXPECT_TRUE(report.stoppedByUser) << where;
        EXPECT_FALSE(work.locksHeldWhenAsked) << where;
      } else {
        EXPECT_EQ(boxes.boxes().back().caption, "エラー") << where;
        EXPECT_EQ(report.stopped.rfind("[C:\\NEW\\", 0), 0u) << where << ": " << report.stopped;
        EXPECT_NE(report.stopped.find("]を書けません。"), std::string::npos) << where << ": " << report.stopped;
      }
    }
  }
};

TEST_F(CopiesStopTest, StoppedOrFailedAmongCopiesUnderWayTheTargetStaysAsItWas) {
  for (const int version : {6, 4, 2}) {
    SCOPED_TRACE("version " + std::to_string(version));
    if (version != 6) {
      TearDown();
      SetUp();
    }
    StopsAndFailuresAmongCopies(version);
  }
}

// いいえ to the question: the run stopped all the same, so nothing of it stands and it is to
// be run again; the run that follows converts as one never stopped.
TEST_F(StopTest, TheStopTakenBackHasTheRunAgain) {
  const morveltest::Tree before = Snapshot(kTarget);
  FakeWork work;
  work.stopAt = 5;
  work.takeBack = true;
  EXPECT_EQ(Convert(work), kConvAgain);
  EXPECT_EQ(Snapshot(kTarget), before);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_FALSE(DataLocksHeld());
  ConvReport report;
  EXPECT_EQ(Convert(work, &report), 1) << report.stopped;
  EXPECT_TRUE(report.stopped.empty());
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\a001.wvz"));
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\old.dat"));
}

}  // namespace
