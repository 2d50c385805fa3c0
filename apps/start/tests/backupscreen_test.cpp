// The periodic backup of 積算終了 on a real screen (scripts/with-wm; skipped offscreen): the
// question is answered with the keyboard, and while the archives are written the X server
// shows the progress box and no longer the question, under the wait cursor. A picture of
// the screen during the work goes to the run's output folder.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plat/crt.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/windowpictures.h"
#include "uldratest/xdotest.h"
#include "progressbox/longwork.h"
#include "progressbox/progressdlg.h"
#include "startbackup.h"
#include "startfixture.h"
#include "startids.h"
#include "startres.h"
#include "tirnel3/settings.h"

namespace {

struct Seen {
  bool question = true;   // the question's window still viewable on the X server
  bool box = false;
  bool wait = false;
  bool drawn = false;     // the box's face on the screen as the program painted it
};

class ShownBackup : public WorkProgress {
 public:
  ShownBackup(const char* what, plat::test::XdoTool& xdo, std::vector<Seen>& seen)
      : work_(nullptr, CLongWork::Box{IDD_START_PROGRESS, IDC_START_PROGRESS_TEXT, IDC_START_PROGRESS_BAR}, what, true),
        xdo_(xdo), seen_(seen) {}
  bool Step(const char* text, int64_t done, int64_t total) override {
    const bool stopped = work_.Step(text, done, total);
    Seen s;
    // xdotool asks the X server, which shows what the program has handed it so far.
    s.question = xdo_.Run({"search", "--onlyvisible", "--name", plat::test::ExactTitlePattern("確認")});
    s.box = work_.box() && ::IsWindowVisible(work_.box()->m_hWnd);
    s.wait = plat::test::WaitCursorShown();
    if (s.box && seen_.empty()) {
      // A point of the box's face away from its text: the screen shows the colour the box
      // painted there (a box mapped but not yet drawn shows black).
      const COLORREF painted = plat::test::WindowPixel(work_.box()->m_hWnd, 3, 3);
      unsigned shown = 0;
      s.drawn = plat::test::ScreenPixel(plat::test::NativeWindowId(work_.box()->m_hWnd), 3, 3, &shown) &&
                shown == painted;
    } else {
      s.drawn = true;
    }
    if (seen_.empty()) xdo_.Look(plat::test::RunOutputFolder("startbackup"), "backup-during-work");
    seen_.push_back(s);
    return stopped;
  }
  bool Stopped() const override { return work_.Stopped(); }

 private:
  CLongWork work_;
  plat::test::XdoTool& xdo_;
  std::vector<Seen>& seen_;
};

// The backup's question is modal: a Return that never comes would hold the test to the
// runner's limit with nothing said. Past its own limit this names the step and ends the run.
class StepLimit {
 public:
  explicit StepLimit(std::chrono::seconds limit) : thread_([this, limit] {
    std::unique_lock<std::mutex> lock(mu_);
    if (!cv_.wait_for(lock, limit, [this] { return over_; })) {
      std::fprintf(stderr, "no progress past this step within %lld s: %s\n", (long long)limit.count(), step_);
      std::fflush(stderr);
      std::_Exit(1);
    }
  }) {}
  ~StepLimit() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      over_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }
  void At(const char* step) {
    std::lock_guard<std::mutex> lock(mu_);
    step_ = step;
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool over_ = false;
  const char* step_ = "the launcher's window shown";
  std::thread thread_;
};

class BackupScreen : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    plat::InitWindowLayer();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (plat::test::FindOnPath("xdotool").empty() || plat::test::FindOnPath("import").empty())
      GTEST_SKIP() << "needs xdotool and ImageMagick's import";
  }
  void TearDown() override {
    CLongWork::SetBoxDelay(CLongWork::kDefaultBoxDelay);
    StartFixture::TearDown();
  }
};

TEST_F(BackupScreen, TheAnsweredQuestionIsOffTheScreenWhileTheProgressBoxShows) {
  RegisterStartResources();
  CLongWork::SetBoxDelay(0);
  for (int i = 0; i < 6; ++i) Put(crt_format("C:\\ULDRA\\data\\2500%d.dt1", i), std::string(20000 + i, 'e'));
  for (const char* t : {"電気", "水道", "設備", "建築"})
    Put(std::string("C:\\ULDRA\\master\\") + t + "\\1\\zai001-3.mst", t);
  WriteSettings("[SYSTEM]\r\nﾊﾞｯｸｱｯﾌﾟINFO=[-d-],0,1,14,0\r\nBKTIME=20200101\r\n");
  // The launcher's window, over which the question opens.
  CWnd frame;
  StepLimit limit(std::chrono::seconds(200));
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "ULDRA", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 680, 520}, nullptr, 0));
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  limit.At("the question shown, waiting for xdotool to activate it and type Return");
  plat::test::XdoTool xdo(programs_);
  // The user: once the question is up and has the keyboard, Return (はい is its default).
  const int user = programs_.Start({plat::test::FindOnPath("xdotool"), "search", "--sync", "--onlyvisible", "--name",
                                    plat::test::ExactTitlePattern("確認"), "windowactivate", "--sync", "sleep",
                                    plat::test::XdoTool::kReactionPause, "key",
                                    "--delay", "80", "Return"});
  ASSERT_GT(user, 0);
  std::vector<Seen> seen;
  // Boxes after the question (a failure) are recorded, not left on the screen.
  std::unique_ptr<plat::MessageBoxScript> later;
  const int result = PeriodicBackup(frame.m_hWnd, [&](const char* what) -> std::unique_ptr<WorkProgress> {
    limit.At("the question answered, the archives being written");
    later = std::make_unique<plat::MessageBoxScript>();
    return std::make_unique<ShownBackup>(what, xdo, seen);
  });
  ASSERT_TRUE(later) << "the question was not answered はい";
  std::string said;
  for (const auto& b : later->boxes()) said += b.text + "|";
  EXPECT_EQ(1, result) << said;
  EXPECT_EQ("", said);
  ASSERT_FALSE(seen.empty());
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(seen[i].question) << "the answered question still on the screen during the work";
    EXPECT_TRUE(seen[i].box) << "the progress box";
    EXPECT_TRUE(seen[i].wait) << "the wait cursor";
    EXPECT_TRUE(seen[i].drawn) << "the progress box drawn on the screen when the work holds the thread";
  }
  EXPECT_NE(20200101, GetBackupDateIni()) << "the backup was made";
  frame.DestroyWindow();
}

}  // namespace
