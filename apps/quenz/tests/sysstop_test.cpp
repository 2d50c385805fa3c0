// 中止 of ｼｽﾃﾑ保管 and ｼｽﾃﾑ復元 in the real quenz on a private X server under a window manager
// (scripts/with-wm; headless it is skipped), reached from the menu and the dialog with
// clicks. The data folder holds a few large files of bytes that do not compress, so that
// the work runs many seconds. Once the progress box is drawn the user clicks 中止 once, held
// as a user holds it: the question must come. はい then stops the work, and the data, the
// earlier save and the work folder are as they were. Where the work must outlast the opening
// of its box however fast the machine is, the archiver holds the making of its archive until
// the box is drawn. The time from the release of the button to the question on the screen is
// printed (and recorded as a test property); run alone it must be under half a second.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "plat/cp932.h"
#include "plat/crt.h"
#include "plat/files.h"
#include "plat/menu.h"
#include "plat/paths.h"
#include "tirnel3/datarestore.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "quenzfixture.h"

CQuenzApp theApp;

namespace {

namespace fs = std::filesystem;

constexpr const char* kQuenzTitle = "基本構成設定";
constexpr const char* kData = "C:\\ULDRA\\DATA\\";
// The large files of the data folder are of bytes that do not compress (megabytes each).
constexpr int kLargeMegabytes = 32;
// A file of zeros (megabytes; an archive holds no file of 4 GB).
constexpr int kZeroMegabytes = 3500;

struct Point {
  int x = 0, y = 0;
};

// Every file below a host folder by path relative to it, with its size and a hash of its
// bytes (of its write time for a file of zeros, which is not read); the programs' lock files,
// made as a save or restore takes its locks, are no data and left out.
std::map<std::string, std::pair<uintmax_t, size_t>> Digests(const fs::path& root) {
  std::map<std::string, std::pair<uintmax_t, size_t>> all;
  if (!fs::exists(root)) return all;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || e.path().extension() == ".lck") continue;
    const uintmax_t size = e.file_size();
    size_t hash = 0;
    if (size > (uintmax_t(kLargeMegabytes) << 20)) {
      hash = (size_t)e.last_write_time().time_since_epoch().count();
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      hash = std::hash<std::string>()(s.str());
    }
    all[fs::relative(e.path(), root).string()] = {size, hash};
  }
  return all;
}

// The names of a host folder (files and folders, not below).
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  if (fs::exists(folder))
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class SysStopTest : public QuenzWindow {
 protected:
  void SetUp() override {
    QuenzWindow::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "no xdotool";
    const char* dir = std::getenv("ULDRA_SUITE_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
    suiteDir_ = dir;
    if (!fs::exists(suiteDir_ / "quenz/quenz")) GTEST_SKIP() << "quenz is not built";
    Settings("");
    for (const char* f : {"見積", "請求", "単票"}) plat::MakeDirs(std::string(kData) + f + "\\");
    for (const char* t : {"電気", "水道", "設備", "建築"})
      for (int s = 1; s <= 4; ++s) plat::MakeDirs(std::string("C:\\ULDRA\\MASTER\\") + t + "\\" + std::to_string(s));
    plat::MakeDirs("C:\\ULDRA\\WORK\\");
    floppy_ = Host("D:\\") + "/floppy";
    fs::create_directories(floppy_);
  }
  void TearDown() override {
    programs_.EndAll(HasFailure());
    QuenzWindow::TearDown();
  }

  // Fourteen estimates, `large` large files of bytes that do not compress and `zeroFiles`
  // (up to two) files of zeros, which take the archiver long and the disk nothing (they
  // have no blocks).
  void FillData(unsigned seed, int large, int zeroFiles) {
    for (int i = 1; i <= 14; ++i)
      Put(std::string(kData) + (i % 2 ? "見積\\" : "請求\\") + crt_format("2501%02da1.dt1", i),
          crt_format("estimate %d of run %u\r\n", i, seed));
    std::mt19937_64 random(seed);
    std::string bytes((size_t)kLargeMegabytes << 20, '\0');
    for (int i = 1; i <= large; ++i) {
      for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        const uint64_t v = random();
        std::memcpy(&bytes[at], &v, 8);
      }
      Put(std::string(kData) + crt_format("見積\\2502%02da1.dt1", i), bytes);
    }
    for (int i = 1; i <= 2; ++i) {
      const std::string zeros = std::string(kData) + crt_format("見積\\2503%02da1.dt1", i);
      if (i <= zeroFiles) {
        Put(zeros, "");
        fs::resize_file(Host(zeros), uint64_t(kZeroMegabytes) << 20);
      } else {
        fs::remove(Host(zeros));
      }
    }
  }

  // Where the pop-up "ｼｽﾃﾑ保管/復元" stands on quenz's menu bar, from the frame's corner:
  // quenz's own window opened here, on this screen, by the first test that asks (each quenz
  // started on this screen has the same menu bar).
  void MeasureMenuBar() {
    static Point measured;
    if (measured.x > 0) {
      menuItem_ = measured;
      return;
    }
    Open();
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    const plat::test::ServerWindow server = plat::test::SettledOnTheServer(plat::test::NativeWindowId(frameHwnd_));
    ASSERT_TRUE(server.viewable);
    HMENU menu = ::GetMenu(frameHwnd_);
    ASSERT_NE(menu, nullptr);
    bool found = false;
    for (UINT pos = 0; pos < 40 && !found; ++pos) {
      char text[64] = {};
      if (GetMenuString(menu, pos, text, sizeof text, MF_BYPOSITION) <= 0) continue;
      if (std::string(text) != "ｼｽﾃﾑ保管/復元") continue;
      RECT r{};
      ASSERT_TRUE(GetMenuItemRect(frameHwnd_, menu, pos, &r));
      menuItem_ = {(int)(r.left + r.right) / 2 - (int)(server.outside.left + server.left),
                   (int)(r.top + r.bottom) / 2 - (int)(server.outside.top + server.top)};
      found = true;
    }
    ASSERT_TRUE(found) << "no ｼｽﾃﾑ保管/復元 on the menu bar";
    CloseFrame();
    measured = menuItem_;
  }

  // quenz as the launcher starts it, with the floppy drive A:; its frame's X id once it is
  // on the screen.
  void StartQuenz(const std::vector<std::string>& more = {}) {
    ASSERT_NO_FATAL_FAILURE(LaunchQuenz(more));
    ASSERT_TRUE(plat::test::WaitUntil([&] { return !(frame_ = Visible(kQuenzTitle)).empty(); }, 90000))
        << "quenz's window never came";
  }

  // quenz started as the launcher starts it, not waited for.
  void LaunchQuenz(const std::vector<std::string>& more = {}) {
    const std::string drives = std::string(std::getenv("ULDRA_DRIVES")) + ";A=!" + floppy_;
    std::vector<std::string> env{"ULDRA_CWD=C:\\ULDRA\\start", "ULDRA_DRIVES=" + drives};
    env.insert(env.end(), more.begin(), more.end());
    // On the archiver built for tests, which holds where the settings ask.
    for (const std::string& e : plat::test::HeldArchiverEnvironment()) env.push_back(e);
    quenz_ = programs_.Start({(suiteDir_ / "quenz/quenz").string()}, env);
    ASSERT_GT(quenz_, 0);
  }
  // quenz's window closed by the user's Alt+F4, and quenz ended.
  void EndQuenz() {
    ASSERT_FALSE(frame_.empty());
    ASSERT_TRUE(xdo_.Run({"windowactivate", "--sync", frame_, "sleep", plat::test::XdoTool::kReactionPause}) &&
                xdo_.Key("alt+F4"));
    ASSERT_GE(programs_.WaitForExit(quenz_, 120000), 0) << "quenz did not end";
    quenz_ = -1;
    frame_.clear();
  }
  // The X id of the visible window of this title, "" when there is none now.
  std::string Visible(const std::string& title) {
    const std::vector<unsigned long> ids = xdo_.Shown(title);
    return ids.empty() ? std::string() : std::to_string(ids.front());
  }
  std::string WaitVisible(const std::string& title, int ms = 60000) {
    std::string id;
    plat::test::WaitUntil([&] { return !(id = Visible(title)).empty(); }, ms);
    return id;
  }
  std::vector<std::string> VisibleWindowsOfQuenz() {
    std::vector<std::string> ids;
    for (unsigned long id : xdo_.ShownOf(quenz_)) ids.push_back(std::to_string(id));
    return ids;
  }
  std::string NameOf(const std::string& id) { return xdo_.NameOf(std::strtoul(id.c_str(), nullptr, 10)); }
  Point SizeOf(const std::string& id) {
    Point size;
    if (!xdo_.SizeOf(std::strtoul(id.c_str(), nullptr, 10), &size.x, &size.y)) return {};
    return size;
  }
  bool ClickAt(const std::string& window, Point p) {
    return xdo_.ClickAt(std::strtoul(window.c_str(), nullptr, 10), p.x, p.y);
  }
  // A click where quenz may still be busy: given once it shows the arrow there.
  bool ClickWhenIdle(const std::string& window, Point p, const char* what) {
    return xdo_.ClickWhenIdle(std::strtoul(window.c_str(), nullptr, 10), p.x, p.y, what);
  }
  // A message box answered with its default button, as the user's Enter key does.
  bool Answer(const std::string& caption) { return xdo_.Activate(caption) && xdo_.Key("Return"); }

  // ｼｽﾃﾑ保管 (item 0) or ｼｽﾃﾑ復元 (item 1) of the menu, clicked; the dialog's X id.
  std::string OpenFromMenu(int item, const char* dialogTitle) {
    const std::vector<std::string> before = VisibleWindowsOfQuenz();
    if (!ClickWhenIdle(frame_, menuItem_, "ｼｽﾃﾑ保管/復元 of the menu bar")) return "";
    std::string popup;
    plat::test::WaitUntil([&] {
      for (const std::string& id : VisibleWindowsOfQuenz())
        if (std::find(before.begin(), before.end(), id) == before.end()) popup = id;
      return !popup.empty();
    }, 30000);
    if (popup.empty()) return "";
    // The pop-up's three items are of one height.
    const Point size = SizeOf(popup);
    if (!ClickAt(popup, {size.x / 2, size.y * (2 * item + 1) / 6})) return "";
    return WaitVisible(dialogTitle);
  }
  // 了解 of the save and the restore dialog (206, 134, 50 x 14 of 322 x 154).
  bool ClickOk(const std::string& dialog) {
    const Point size = SizeOf(dialog);
    return ClickWhenIdle(dialog, {size.x * 231 / 322, size.y * 141 / 154}, "了解 of the dialog");
  }
  // The progress box once it is on the screen with its bar drawn (white or blue): the
  // window of quenz named by the program, other than those given.
  std::string DrawnProgressBox(const std::vector<std::string>& others) {
    std::string box;
    plat::test::WaitUntil([&] {
      for (const std::string& id : VisibleWindowsOfQuenz()) {
        if (std::find(others.begin(), others.end(), id) != others.end()) continue;
        const std::string name = NameOf(id);
        // The box has no caption of its own: it is named by the program.
        if (name == "quenz") box = id;
      }
      return !box.empty();
    }, 60000);
    if (box.empty()) {
      for (const std::string& id : VisibleWindowsOfQuenz()) std::printf("window %s '%s'\n", id.c_str(), NameOf(id).c_str());
      Look("no-box");
      return "";
    }
    const Point size = SizeOf(box);
    const bool drawn = plat::test::WaitUntil([&] {
      unsigned rgb = 0;
      return plat::test::ScreenPixel(std::stoul(box), size.x * 30 / 187, size.y * 24 / 52, &rgb) &&
             (rgb == RGB(255, 255, 255) || rgb == RGB(0, 0, 255));
    }, 60000);
    return drawn ? box : "";
  }
  // One click on 中止 (68, 35, 50 x 13 of the box's 187 x 52), held 150 ms; the milliseconds
  // from its release until "中止しますか？" (警告) is on the screen, -1 when it never came.
  bool PressStop(const std::string& box) {
    const Point size = SizeOf(box);
    return xdo_.Run({"mousemove", "--window", box, std::to_string(size.x * 93 / 187), std::to_string(size.y * 83 / 104),
                     "mousedown", "1", "sleep", "0.15", "mouseup", "1"});
  }
  long ClickStopOnce(const std::string& box, const char* what) {
    const plat::test::AloneStretch alone;
    if (!PressStop(box)) return -1;
    const DWORD released = GetTickCount();
    DWORD shown = 0;
    if (!plat::test::WaitUntil([&] {
          if (Visible("警告").empty()) return false;
          shown = GetTickCount();
          return true;
        }, 60000))
      return -1;
    const long ms = (long)(shown - released);
    std::printf("[ latency ] %s: from the click on the stop button to its question %ld ms\n", what, ms);
    std::fflush(stdout);
    RecordProperty(std::string(what) + "_click_to_question_ms", (int)ms);
    // Beside other tests or other work of the machine it is only told; with the machine to
    // itself the user must not wait for it.
    if (alone.Held()) {
      EXPECT_LT(ms, 500) << what << ": the question came late";
    }
    return ms;
  }
  static int StackedAt(const std::string& id) { return plat::test::StackedAt(std::strtoul(id.c_str(), nullptr, 10)); }
  static unsigned long ActiveWindow() { return plat::test::ManagersActiveWindow(); }
  // ｼｽﾃﾑ保管 of the data from the menu, its disk question answered: the dialog's X id, and
  // the progress box's once it is drawn ("" when it never was).
  std::string StartSave(std::string* dialog) {
    *dialog = OpenFromMenu(0, "システム保管");
    EXPECT_FALSE(dialog->empty()) << "the save dialog did not open from the menu";
    if (dialog->empty() || !ClickOk(*dialog)) return "";
    EXPECT_TRUE(Answer("警告")) << "見積/請求書保管ＦＤを用意してください。";
    if (!plat::test::WaitUntil([&] { return Visible("警告").empty(); }, 60000)) return "";
    return DrawnProgressBox({frame_, *dialog});
  }
  // はい to "中止しますか？", then the end box "データの保管を中止しました。" answered.
  void SaveStopped(const char* look) {
    ASSERT_TRUE(Answer("警告"));
    ASSERT_FALSE(WaitVisible("確認").empty()) << "データの保管を中止しました。";
    Look(look);
    ASSERT_TRUE(Answer("確認"));
    ASSERT_TRUE(plat::test::WaitUntil([&] { return Visible("確認").empty(); }, 60000));
  }
  // 中止しますか？ of a restore come with the data locks let go, はい to it and the end box
  // "データ復元を中止しました。" answered: the data folder as it was, and what the restore
  // staged gone from the work folder (on a thread of its own, afterwards).
  void RestoreStopped(const char* look, const std::map<std::string, std::pair<uintmax_t, size_t>>& data) {
    EXPECT_TRUE(DataLocksFree()) << "中止しますか？ came while the restore held the data locks";
    ASSERT_TRUE(Answer("警告"));
    ASSERT_FALSE(WaitVisible("確認").empty()) << "データ復元を中止しました。";
    Look(look);
    ASSERT_TRUE(Answer("確認"));
    ASSERT_TRUE(plat::test::WaitUntil([&] { return Visible("確認").empty(); }, 60000));
    EXPECT_TRUE(Digests(Host(kData)) == data) << "the data folder changed";
    EXPECT_TRUE(plat::test::WaitUntil([&] { return WorkNames().empty(); }, 120000))
        << "left in the work folder: " << ::testing::PrintToString(WorkNames());
  }
  // The medium and the data folder as they were, the work folder empty.
  void ExpectAsBefore(const std::map<std::string, std::pair<uintmax_t, size_t>>& medium,
                      const std::map<std::string, std::pair<uintmax_t, size_t>>& data) {
    EXPECT_TRUE(Digests(floppy_) == medium) << "the medium changed: " << ::testing::PrintToString(Names(floppy_));
    EXPECT_TRUE(Digests(Host(kData)) == data) << "the data folder changed";
    EXPECT_EQ(WorkNames(), std::vector<std::string>{}) << "left in the work folder";
  }
  // What the work folder holds besides the lock the save and restore share.
  std::vector<std::string> WorkNames() {
    std::vector<std::string> names;
    for (const std::string& n : Names(Host("C:\\ULDRA\\WORK")))
      if (n != "QSYSWORK.LCK") names.push_back(n);
    return names;
  }
  // The data folder as it is now, archived onto the medium as a save of the data.
  void SaveDataOntoTheMedium() {
    char cwd[1024] = {};
    ASSERT_NE(_getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(_chdir(kData), 0);
    char out[256] = {};
    const int r = ArcCommand(nullptr, "a -rx \"D:\\floppy\\data1.lzh\" *.*", out, sizeof out);
    _chdir(cwd);
    ASSERT_EQ(r, 0) << out;
  }
  // Whether another program could take both data locks now: nobody waits on a question.
  static bool DataLocksFree() {
    for (const std::string& lock : DataLockFiles()) {
      plat::test::LockHeldElsewhere probe(plat::HostPath(lock));
      if (!probe.held()) return false;
    }
    return true;
  }
  // The progress box of work that waits for a lock of the data another program holds, once it
  // is drawn: before the lock's box (確認), within a second of the last answer (held where the
  // machine is the test's alone, otherwise told).
  std::string BoxWhileTheLockWaits(const std::vector<std::string>& others, const char* what) {
    const plat::test::AloneStretch alone;
    const DWORD answered = GetTickCount();
    const std::string box = DrawnProgressBox(others);
    const long ms = (long)(GetTickCount() - answered);
    if (box.empty()) {
      for (const std::string& id : VisibleWindowsOfQuenz()) {
        const plat::test::ServerWindow w = plat::test::SettledOnTheServer(std::strtoul(id.c_str(), nullptr, 10));
        std::printf("window %s '%s' stacked %d viewable %d at %ld,%ld size %dx%d\n", id.c_str(), NameOf(id).c_str(),
                    StackedAt(id), (int)w.viewable, (long)w.outside.left, (long)w.outside.top, SizeOf(id).x, SizeOf(id).y);
      }
      Look(std::string(what) + "-no-box");
      return "";
    }
    std::printf("[ latency ] %s: from the last answer to the box drawn %ld ms\n", what, ms);
    std::fflush(stdout);
    RecordProperty(std::string(what) + "_answer_to_box_ms", (int)ms);
    EXPECT_TRUE(Visible("確認").empty()) << what << ": the lock's box came before the progress box";
    if (alone.Held()) {
      EXPECT_LT(ms, 1000) << what << ": the box came late";
    }
    return box;
  }
  // One click on 中止 of that box: its question comes while the work still waits, before the
  // lock's box, and quenz holds no lock of the data over it (the one the other program does
  // not hold is free).
  void StopTheWait(const std::string& box, const char* what, size_t othersLock) {
    ASSERT_GE(ClickStopOnce(box, what), 0) << what << ": the one click on 中止 was not taken";
    Look(std::string(what) + "-question");
    EXPECT_TRUE(Visible("確認").empty()) << what << ": the lock's box came before 中止 was taken";
    const std::string free = DataLockFiles()[1 - othersLock];
    plat::test::LockHeldElsewhere probe(plat::HostPath(free));
    EXPECT_TRUE(probe.held()) << what << ": 中止しますか？ came while quenz held " << free;
  }
  // The lock's box over the progress box; the other program lets go and 再試行 is answered:
  // the work's own 確認 (another box) once it ended.
  void RetryOnceLetGo(plat::test::LockHeldElsewhere& other, const char* look) {
    const std::string lockBox = WaitVisible("確認");
    ASSERT_FALSE(lockBox.empty()) << "the lock's box never came";
    Look(look);
    other.Release();
    ASSERT_TRUE(Answer("確認")) << "再試行";
    std::string done;
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      done = Visible("確認");
      return !done.empty() && done != lockBox;
    }, 600000)) << "the work did not end after 再試行";
  }
  // After 再試行 answered in the lock's box (lockBox) while the other program still holds
  // the lock: the progress box drawn on the screen again, above every other window of quenz.
  void BoxBackOnTop(const std::string& box, const std::string& lockBox, const char* what) {
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      const std::vector<std::string> shown = VisibleWindowsOfQuenz();
      if (std::find(shown.begin(), shown.end(), lockBox) != shown.end()) return false;
      if (std::find(shown.begin(), shown.end(), box) == shown.end()) return false;
      for (const std::string& id : shown)
        if (id != box && StackedAt(id) > StackedAt(box)) return false;
      return true;
    }, 60000)) << what << ": the progress box did not come back on top after 再試行";
    Look(what);
    const Point size = SizeOf(box);
    unsigned rgb = 0;
    EXPECT_TRUE(plat::test::WaitUntil([&] {
      return plat::test::ScreenPixel(std::stoul(box), size.x * 30 / 187, size.y * 24 / 52, &rgb) &&
             (rgb == RGB(255, 255, 255) || rgb == RGB(0, 0, 255));
    }, 60000)) << what << ": the progress box is not drawn after 再試行";
  }
  // Whether the text of 復元取消 of the restore dialog (8, 134, 60 x 14 of 322 x 154) is drawn
  // black, as an enabled button's is (a disabled one's is grey).
  bool UndoDrawnEnabled(const std::string& dialog) {
    const Point size = SizeOf(dialog);
    for (int y = 137; y <= 145; ++y)
      for (unsigned rgb : plat::test::ScreenRow(std::stoul(dialog), size.x * 12 / 322, size.y * y / 154, size.x * 52 / 322))
        if ((rgb & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60 && ((rgb >> 16) & 0xFF) < 0x60) return true;
    return false;
  }
  void Look(const std::string& name) { xdo_.Look(plat::test::RunOutputFolder("quenz-sysstop"), name); }
  // quenz's setting that holds the making of an archive at its last byte while
  // HoldArchiving() stands, telling the work it is there: the box opens, its bar drawn full.
  std::string ArchivingHeldSetting() { return "ULDRA_TEST_HOLD_ARCHIVING=" + Host(kHoldArchiving); }
  void HoldArchiving() { Put(kHoldArchiving, ""); }
  void ReleaseArchiving() { fs::remove(Host(kHoldArchiving)); }
  static constexpr const char* kHoldArchiving = "C:\\hold-archiving";

  fs::path suiteDir_;
  std::string floppy_;
  Point menuItem_;
  int quenz_ = -1;
  std::string frame_;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

// An earlier save on the medium; ｼｽﾃﾑ保管 of the data runs, stopped by one click while it
// archives: no archive of this save anywhere, the earlier save as it was, the data too.
TEST_F(SysStopTest, OneClickOnStopEndsTheSave) {
  ASSERT_NO_FATAL_FAILURE(MeasureMenuBar());
  FillData(1, 1, 2);
  ASSERT_EQ(MakeTestArchive("D:\\floppy\\data1.lzh", {{"240101a1.dt1", "the earlier save"}}), "");
  const auto medium = Digests(floppy_);
  const auto data = Digests(Host(kData));
  ASSERT_NO_FATAL_FAILURE(StartQuenz());

  std::string dialog;
  const std::string box = StartSave(&dialog);
  ASSERT_FALSE(box.empty()) << "no progress box drawn";
  ASSERT_TRUE(Visible("警告").empty()) << "a question came before 中止 was clicked";
  ASSERT_GE(ClickStopOnce(box, "save"), 0) << "the one click on 中止 was not taken";
  Look("save-question");
  EXPECT_TRUE(DataLocksFree()) << "中止しますか？ came while the save held the data locks";
  ASSERT_NO_FATAL_FAILURE(SaveStopped("save-stopped"));
  ExpectAsBefore(medium, data);
  EXPECT_FALSE(Visible("システム保管").empty()) << "the dialog stays for the next save";
}

// 中止 clicked while the save archives the data, and taken back: the question came with the
// data locks let go, and the save archives the data again and ends with the save on the
// medium, the data as it was and nothing left in the work folder.
TEST_F(SysStopTest, StopTakenBackArchivesTheDataAgain) {
  ASSERT_NO_FATAL_FAILURE(MeasureMenuBar());
  FillData(6, 1, 0);
  const auto data = Digests(Host(kData));
  // The archive of the data is held at its last byte, under the data locks, until 中止 was
  // clicked and asked.
  HoldArchiving();
  ASSERT_NO_FATAL_FAILURE(StartQuenz({ArchivingHeldSetting()}));

  std::string dialog;
  const std::string box = StartSave(&dialog);
  ASSERT_FALSE(box.empty()) << "no progress box drawn";
  ASSERT_GE(ClickStopOnce(box, "save_taken_back"), 0) << "the one click on 中止 was not taken";
  EXPECT_TRUE(DataLocksFree()) << "中止しますか？ came while the save held the data locks";
  ReleaseArchiving();
  // いいえ.
  ASSERT_TRUE(xdo_.Activate("警告") && xdo_.Key("alt+n"));
  ASSERT_FALSE(WaitVisible("確認", 600000).empty()) << "データの保管が終了しました。";
  Look("save-taken-back");
  EXPECT_FALSE(Names(floppy_).empty()) << "nothing on the medium";
  ASSERT_TRUE(Answer("確認"));
  EXPECT_TRUE(Digests(Host(kData)) == data) << "the data folder changed";
  EXPECT_EQ(WorkNames(), std::vector<std::string>{}) << "left in the work folder";
}

// ｼｽﾃﾑ保管 of the data over an earlier save, clicked once on 中止 while the work looks at
// no input: the archiver has written the last byte and its archive is being checked (held
// there until the window manager has passed the click on). The click is taken: its question
// comes, not the medium's question, and はい stops the save with everything as it was.
TEST_F(SysStopTest, OneClickOnStopWhileTheArchiveIsCheckedEndsTheSave) {
  ASSERT_NO_FATAL_FAILURE(MeasureMenuBar());
  // The archive's making is held until the box is drawn, its check until the click is passed on.
  FillData(5, 0, 0);
  ASSERT_EQ(MakeTestArchive("D:\\floppy\\data1.lzh", {{"240101a1.dt1", "the earlier save"}}), "");
  const auto medium = Digests(floppy_);
  const auto data = Digests(Host(kData));
  const std::string hold = Host("C:\\hold-listing");
  Put("C:\\hold-listing", "");
  HoldArchiving();
  ASSERT_NO_FATAL_FAILURE(StartQuenz({"ULDRA_TEST_HOLD_LISTING=" + hold, ArchivingHeldSetting()}));

  std::string dialog;
  const std::string box = StartSave(&dialog);
  ASSERT_FALSE(box.empty()) << "no progress box drawn";
  ReleaseArchiving();
  ASSERT_TRUE(plat::test::WaitUntil([&] { return fs::exists(hold + ".held"); }, 600000))
      << "the archive's check was never reached";
  ASSERT_TRUE(Visible("警告").empty() && Visible("確認").empty()) << "a question came before 中止 was clicked";
  ASSERT_TRUE(PressStop(box));
  // The window manager passes a click on to the program once it has looked at it itself.
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  fs::remove(hold);
  ASSERT_TRUE(plat::test::WaitUntil([&] { return !Visible("警告").empty() || !Visible("確認").empty(); }, 300000))
      << "no question came";
  Look("check-question");
  ASSERT_FALSE(Visible("警告").empty()) << "the click on 中止 was dropped: the medium's question came instead";
  ASSERT_NO_FATAL_FAILURE(SaveStopped("check-stopped"));
  ExpectAsBefore(medium, data);
}

// ｼｽﾃﾑ保管 over an earlier save onto a slow medium: the question whether to overwrite it
// comes while the box is up; after はい the box is above the dialog again, active, while the
// archive goes onto the medium, and one click on its 中止 asks whether to stop. はい leaves
// the earlier save as it was.
TEST_F(SysStopTest, AfterTheOverwriteQuestionTheBoxIsOnTopAndOneClickStopsTheCopy) {
  ASSERT_NO_FATAL_FAILURE(MeasureMenuBar());
  // The slow medium keeps the copy going; the archive's making is held until the box is drawn.
  FillData(4, 1, 0);
  ASSERT_EQ(MakeTestArchive("D:\\floppy\\data1.lzh", {{"240101a1.dt1", "the earlier save"}}), "");
  const auto medium = Digests(floppy_);
  const auto data = Digests(Host(kData));
  // The archive (over 32 MB) takes the medium about 16 s.
  HoldArchiving();
  ASSERT_NO_FATAL_FAILURE(StartQuenz({"LD_PRELOAD=" + plat::test::TestLibraryFolder() + "/libuldra_slowmedium.so",
                                      "ULDRA_TEST_SLOW_MEDIUM=2000000:" + floppy_, ArchivingHeldSetting()}));

  std::string dialog;
  const std::string box = StartSave(&dialog);
  ASSERT_FALSE(box.empty()) << "no progress box drawn";
  ReleaseArchiving();
  ASSERT_FALSE(WaitVisible("確認", 300000).empty()) << "このFDには以前に保管したデータがあります。";
  Look("overwrite-question");
  ASSERT_TRUE(Answer("確認")) << "はい, the default button";
  ASSERT_TRUE(plat::test::WaitUntil([&] { return Visible("確認").empty(); }, 60000));
  // The window manager's word: the box above the dialog, and active.
  const bool onTop = plat::test::WaitUntil(
      [&] { return StackedAt(box) > StackedAt(dialog) && ActiveWindow() == std::strtoul(box.c_str(), nullptr, 10); },
      5000);
  Look("after-overwrite-question");
  EXPECT_TRUE(onTop) << "box at " << StackedAt(box) << ", dialog at " << StackedAt(dialog) << ", active "
                     << ActiveWindow() << " (box " << box << ")";
  ASSERT_GE(StackedAt(box), 0) << "the box went before 中止 was clicked";
  const long ms = ClickStopOnce(box, "save_copy");
  ASSERT_GE(ms, 0) << "the one click on 中止 during the copy onto the medium was not taken";
  ASSERT_NO_FATAL_FAILURE(SaveStopped("copy-stopped"));
  ExpectAsBefore(medium, data);
}

// ｼｽﾃﾑ復元 of a save of other data, stopped by one click while the box is up: the data
// folder byte for byte as before, nothing left in the work folder. Run once more to the
// end, the box is pictured until it goes (its last step, the swap, cannot be stopped) and
// the data is the save's.
TEST_F(SysStopTest, OneClickOnStopEndsTheRestore) {
  ASSERT_NO_FATAL_FAILURE(MeasureMenuBar());
  // The save on the medium: the data of run 2, one large file and many small sheets to put
  // in place.
  FillData(2, 1, 0);
  for (int i = 0; i < 2000; ++i) Put(std::string(kData) + crt_format("単票\\s%04d.dt3", i), crt_format("sheet %d", i));
  ASSERT_NO_FATAL_FAILURE(SaveDataOntoTheMedium());
  const auto saved = Digests(Host(kData));
  // The data now: run 3's with three large files, without the sheets.
  fs::remove_all(Host(std::string(kData) + "単票"));
  plat::MakeDirs(std::string(kData) + "単票\\");
  FillData(3, 1, 2);
  const auto data = Digests(Host(kData));
  ASSERT_NE(data, saved);
  ASSERT_NO_FATAL_FAILURE(StartQuenz({ArchivingHeldSetting()}));

  const std::string dialog = OpenFromMenu(1, "システム復元");
  ASSERT_FALSE(dialog.empty()) << "the restore dialog did not open from the menu";
  auto begin = [&] {
    ASSERT_TRUE(ClickOk(dialog));
    ASSERT_TRUE(Answer("注意")) << "既存データが上書きされます。";
    ASSERT_TRUE(Answer("警告")) << "見積/請求書－復元用ＦＤを用意してください。";
    ASSERT_TRUE(plat::test::WaitUntil([&] { return Visible("警告").empty(); }, 60000));
  };
  ASSERT_NO_FATAL_FAILURE(begin());
  const std::string box = DrawnProgressBox({frame_, dialog});
  ASSERT_FALSE(box.empty()) << "no progress box drawn";
  ASSERT_TRUE(Visible("警告").empty()) << "a question came before 中止 was clicked";
  ASSERT_GE(ClickStopOnce(box, "restore"), 0) << "the one click on 中止 was not taken";
  ASSERT_NO_FATAL_FAILURE(RestoreStopped("restore-stopped", data));

  // Once more, to the end: pictures of the box as it runs, the last ones while it swaps.
  // The files of zeros only kept the stopped copy of the data busy: this run's copy is held
  // until the box is drawn instead.
  for (int i = 1; i <= 2; ++i) fs::remove(Host(std::string(kData) + crt_format("見積\\2503%02da1.dt1", i)));
  HoldArchiving();
  ASSERT_NO_FATAL_FAILURE(begin());
  const std::string again = DrawnProgressBox({frame_, dialog});
  ASSERT_FALSE(again.empty()) << "no progress box drawn";
  ReleaseArchiving();
  const std::string shots = plat::test::RunOutputFolder("quenz-sysstop");
  for (const auto& e : fs::directory_iterator(shots))
    if (e.path().filename().string().rfind("restore-end-", 0) == 0) fs::remove(e.path());
  const DWORD start = GetTickCount();
  int n = 0;
  // A look and a picture every 0.4 s: taken back to back, the pictures and the window
  // system's answers keep a busy machine from the restore they picture.
  // import holds the whole X server while it reads a window, and a window that goes meanwhile
  // (the box, as the restore ends) leaves it waiting there for good: nobody else, the test's
  // own looks included, gets an answer until it ends. It is ended after half a minute.
  DWORD last = 0;
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    if (n > 0 && GetTickCount() - last < 400) return false;
    last = GetTickCount();
    if (!Visible("確認").empty()) return true;
    const int pid = programs_.Start({plat::test::FindOnPath("timeout"), "-k", "5", "30", plat::test::FindOnPath("import"),
                                     "-window", again,
                                     shots + crt_format("/restore-end-%03d-%06lu.png", n++, (unsigned long)(GetTickCount() - start))});
    if (pid > 0) programs_.WaitForExit(pid, 60000);
    return false;
  }, 300000)) << "the restore did not end";
  Look("restore-done");
  ASSERT_TRUE(Answer("確認"));
  const auto now = Digests(Host(kData));
  std::string diff;
  for (const auto& [k, v] : now) if (!saved.count(k) || saved.at(k) != v) diff += " now:" + k;
  for (const auto& [k, v] : saved) if (!now.count(k)) diff += " gone:" + k;
  EXPECT_TRUE(now == saved) << "the data is not the save's" << diff;
}

// ｼｽﾃﾑ復元 of a save of thousands of files, clicked once on 中止 while it extracts (held
// before its last member, every other one staged): the question comes at once, with the data
// locks let go, and はい leaves the data as it was. What the extraction staged is not removed
// before the question: it goes with the staging folder on a thread of its own afterwards.
TEST_F(SysStopTest, OneClickOnStopWhileTheRestoreExtractsIsTakenAtOnce) {
  ASSERT_NO_FATAL_FAILURE(MeasureMenuBar());
  FillData(4, 1, 0);
  for (int i = 0; i < 3000; ++i)
    Put(std::string(kData) + crt_format("単票\\s%04d.dt3", i), std::string(20000, (char)('a' + i % 26)));
  ASSERT_NO_FATAL_FAILURE(SaveDataOntoTheMedium());
  fs::remove_all(Host(std::string(kData) + "単票"));
  plat::MakeDirs(std::string(kData) + "単票\\");
  FillData(5, 1, 0);
  const auto data = Digests(Host(kData));
  const std::string hold = Host("C:\\hold-extracting");
  Put("C:\\hold-extracting", "");
  ASSERT_NO_FATAL_FAILURE(StartQuenz({"ULDRA_TEST_HOLD_EXTRACTING=" + hold}));
  const std::string dialog = OpenFromMenu(1, "システム復元");
  ASSERT_FALSE(dialog.empty()) << "the restore dialog did not open from the menu";
  ASSERT_TRUE(ClickOk(dialog));
  ASSERT_TRUE(Answer("注意")) << "既存データが上書きされます。";
  ASSERT_TRUE(Answer("警告")) << "見積/請求書－復元用ＦＤを用意してください。";
  ASSERT_TRUE(plat::test::WaitUntil([&] { return Visible("警告").empty(); }, 60000));
  const std::string box = DrawnProgressBox({frame_, dialog});
  ASSERT_FALSE(box.empty()) << "no progress box drawn";
  ASSERT_TRUE(plat::test::WaitUntil([&] { return fs::exists(hold + ".held"); }, 300000))
      << "the extraction never came to its last member";
  const long ms = ClickStopOnce(box, "restore-extracting");
  fs::remove(hold);
  ASSERT_GE(ms, 0) << "the one click on 中止 was not taken";
  // However loaded the machine, not the seconds that removing the staged members took.
  EXPECT_LT(ms, 5000) << "the question came late";
  ASSERT_NO_FATAL_FAILURE(RestoreStopped("restore-stopped-extracting", data));
}

// ｼｽﾃﾑ保管 while another program holds the stems' lock: the progress box is on the screen,
// drawn, while the save waits for it, and one click on its 中止 ends the save as a stop does,
// nothing changed. Run again, the lock's box comes over the progress box, and once the other
// program let go 再試行 ends the save with the data on the medium.
TEST_F(SysStopTest, WhileAnotherProgramHoldsTheStemsTheSaveWaitsInItsBox) {
  ASSERT_NO_FATAL_FAILURE(MeasureMenuBar());
  FillData(8, 0, 0);
  ASSERT_EQ(MakeTestArchive("D:\\floppy\\data1.lzh", {{"240101a1.dt1", "the earlier save"}}), "");
  const auto medium = Digests(floppy_);
  const auto data = Digests(Host(kData));
  // The other program takes the lock once quenz is up (a start that finds a restore's leftovers
  // settles them under the locks).
  ASSERT_NO_FATAL_FAILURE(StartQuenz());
  plat::test::LockHeldElsewhere other(plat::HostPath(DataLockFiles()[0]));
  ASSERT_TRUE(other.held());
  const std::string dialog = OpenFromMenu(0, "システム保管");
  ASSERT_FALSE(dialog.empty()) << "the save dialog did not open from the menu";
  auto begin = [&] {
    ASSERT_TRUE(ClickOk(dialog));
    ASSERT_TRUE(Answer("警告")) << "見積/請求書保管ＦＤを用意してください。";
  };
  ASSERT_NO_FATAL_FAILURE(begin());
  const std::string box = BoxWhileTheLockWaits({frame_, dialog}, "save-waiting");
  ASSERT_FALSE(box.empty()) << "no progress box while the save waits for the lock";
  ASSERT_NO_FATAL_FAILURE(StopTheWait(box, "save-waiting", 0));
  ASSERT_NO_FATAL_FAILURE(SaveStopped("save-waiting-stopped"));
  ExpectAsBefore(medium, data);

  ASSERT_NO_FATAL_FAILURE(begin());
  const std::string again = BoxWhileTheLockWaits({frame_, dialog}, "save-waiting-again");
  ASSERT_FALSE(again.empty()) << "no progress box";
  // 再試行 while the other program still holds the lock: the box is back over the dialog.
  const std::string lockBox = WaitVisible("確認");
  ASSERT_FALSE(lockBox.empty()) << "the lock's box never came";
  ASSERT_TRUE(Answer("確認")) << "再試行";
  ASSERT_NO_FATAL_FAILURE(BoxBackOnTop(again, lockBox, "save-retried"));
  ASSERT_NO_FATAL_FAILURE(RetryOnceLetGo(other, "save-lock-box"));
  Look("save-after-the-wait");
  ASSERT_TRUE(Answer("確認")) << "データの保管が終了しました。";
  EXPECT_FALSE(Digests(floppy_) == medium) << "the save is not on the medium";
  EXPECT_TRUE(Digests(Host(kData)) == data) << "the data folder changed";
}

// ｼｽﾃﾑ復元 while another program holds the ledgers' lock (the restore lets the stems go while
// it waits): one click on 中止 of its box is taken while it waits, the data as it was; run
// again, 再試行 once the other program let go ends the restore with the save's data.
TEST_F(SysStopTest, WhileAnotherProgramHoldsTheLedgersTheRestoreWaitsInItsBox) {
  ASSERT_NO_FATAL_FAILURE(MeasureMenuBar());
  FillData(9, 0, 0);
  ASSERT_NO_FATAL_FAILURE(SaveDataOntoTheMedium());
  const auto saved = Digests(Host(kData));
  Put(std::string(kData) + "見積\\250199a1.dt1", "made since the save");
  const auto data = Digests(Host(kData));
  // The other program takes the lock once quenz is up (a start that finds a restore's leftovers
  // settles them under the locks).
  ASSERT_NO_FATAL_FAILURE(StartQuenz());
  plat::test::LockHeldElsewhere other(plat::HostPath(DataLockFiles()[1]));
  ASSERT_TRUE(other.held());
  const std::string dialog = OpenFromMenu(1, "システム復元");
  ASSERT_FALSE(dialog.empty()) << "the restore dialog did not open from the menu";
  auto begin = [&] {
    ASSERT_TRUE(ClickOk(dialog));
    ASSERT_TRUE(Answer("注意")) << "既存データが上書きされます。";
    ASSERT_TRUE(Answer("警告")) << "見積/請求書－復元用ＦＤを用意してください。";
  };
  EXPECT_FALSE(UndoDrawnEnabled(dialog)) << "復元取消 drawn enabled before any restore";
  ASSERT_NO_FATAL_FAILURE(begin());
  const std::string box = BoxWhileTheLockWaits({frame_, dialog}, "restore-waiting");
  ASSERT_FALSE(box.empty()) << "no progress box while the restore waits for the lock";
  ASSERT_NO_FATAL_FAILURE(StopTheWait(box, "restore-waiting", 1));
  ASSERT_TRUE(Answer("警告"));
  ASSERT_FALSE(WaitVisible("確認").empty()) << "データ復元を中止しました。";
  Look("restore-waiting-stopped");
  ASSERT_TRUE(Answer("確認"));
  ASSERT_TRUE(plat::test::WaitUntil([&] { return Visible("確認").empty(); }, 60000));
  EXPECT_TRUE(Digests(Host(kData)) == data) << "the data folder changed";
  EXPECT_TRUE(plat::test::WaitUntil([&] { return WorkNames().empty(); }, 120000))
      << "left in the work folder: " << ::testing::PrintToString(WorkNames());

  ASSERT_NO_FATAL_FAILURE(begin());
  ASSERT_FALSE(BoxWhileTheLockWaits({frame_, dialog}, "restore-waiting-again").empty()) << "no progress box";
  ASSERT_NO_FATAL_FAILURE(RetryOnceLetGo(other, "restore-lock-box"));
  Look("restore-after-the-wait");
  ASSERT_TRUE(Answer("確認")) << "データの復元が終了しました。";
  const auto now = Digests(Host(kData));
  std::string diff;
  for (const auto& [k, v] : now) if (!saved.count(k) || saved.at(k) != v) diff += " now:" + k;
  for (const auto& [k, v] : saved) if (!now.count(k)) diff += " gone:" + k;
  EXPECT_TRUE(now == saved) << "the data is not the save's" << diff;

  // 復元取消, offered now, clicked while the other program holds the lock again: while its box
  // is up only the box takes input, and the dialog's buttons under it look so.
  ASSERT_TRUE(plat::test::WaitUntil([&] { return Visible("確認").empty() && UndoDrawnEnabled(dialog); }, 60000))
      << "復元取消 not offered after the restore";
  plat::test::LockHeldElsewhere again(plat::HostPath(DataLockFiles()[1]));
  ASSERT_TRUE(again.held());
  const Point size = SizeOf(dialog);
  ASSERT_TRUE(ClickWhenIdle(dialog, {size.x * 38 / 322, size.y * 141 / 154}, "復元取消 of the dialog"));
  const std::string undoBox = BoxWhileTheLockWaits({frame_, dialog}, "undo-waiting");
  ASSERT_FALSE(undoBox.empty()) << "no progress box while 復元取消 waits for the lock";
  // 中止 first, as in the restore's wait: the lock's own box comes after a few quiet seconds,
  // and a click under it is rightly not taken; the looks at the screen come after the click.
  ASSERT_NO_FATAL_FAILURE(StopTheWait(undoBox, "undo-waiting", 1));
  EXPECT_FALSE(UndoDrawnEnabled(dialog)) << "復元取消 looks enabled under the progress box and its question";
  ASSERT_TRUE(Answer("警告"));
  ASSERT_FALSE(WaitVisible("確認").empty()) << "データ復元を中止しました。";
  ASSERT_TRUE(Answer("確認"));
  EXPECT_TRUE(plat::test::WaitUntil([&] { return Visible("確認").empty() && UndoDrawnEnabled(dialog); }, 60000))
      << "復元取消 not offered again after its stop";
  EXPECT_TRUE(Digests(Host(kData)) == saved) << "the stopped 復元取消 changed the data";
}

// quenz started while another program holds a lock of the data. With nothing of a restore
// left in the work folder its window comes and nothing asks about the lock. With a restore's
// staging folder left (a restore killed while it staged), the clean-up's progress box is drawn
// before anything else and takes one click on 中止 during the wait: quenz's window comes, the
// staging folder and the data as they were. Started once more, 再試行 answered while the
// other program still holds the lock brings the box back on top, taking 中止; once the other
// program lets go, the clean-up ends and the staging folder is gone.
TEST_F(SysStopTest, AnotherProgramHoldingADataLockKeepsNoStartOfQuenzWaiting) {
  FillData(10, 0, 0);
  const auto data = Digests(Host(kData));
  plat::test::LockHeldElsewhere other(plat::HostPath(DataLockFiles()[0]));
  ASSERT_TRUE(other.held());
  auto frameOrLockBox = [&] {
    std::string said;
    EXPECT_TRUE(plat::test::WaitUntil([&] {
      said = Visible("確認");
      return !said.empty() || !(frame_ = Visible(kQuenzTitle)).empty();
    }, 120000)) << "neither quenz's window nor a box came";
    return said;
  };
  ASSERT_NO_FATAL_FAILURE(LaunchQuenz());
  const std::string said = frameOrLockBox();
  if (!said.empty()) Look("start-nothing-left-box");
  ASSERT_TRUE(said.empty()) << "quenz's start waited for the data lock with nothing to settle";
  ASSERT_NO_FATAL_FAILURE(EndQuenz());

  const std::string staging = DataRestoreStaging();
  ASSERT_TRUE(plat::MakeDirs(staging + "\\new\\"));
  Put(staging + "\\new\\1", "what a restore killed while it staged left");
  // The clean-up's box, drawn before the lock's box and before quenz's window.
  auto startBox = [&](const char* what) {
    const DWORD launched = GetTickCount();
    const std::string box = DrawnProgressBox({});
    std::printf("[ latency ] %s: from quenz's start to the box drawn %ld ms\n", what, (long)(GetTickCount() - launched));
    EXPECT_TRUE(Visible("確認").empty()) << what << ": the lock's box came before the progress box";
    EXPECT_TRUE(Visible(kQuenzTitle).empty()) << what << ": quenz's window came before its clean-up";
    return box;
  };
  ASSERT_NO_FATAL_FAILURE(LaunchQuenz());
  const std::string box = startBox("start-waiting");
  ASSERT_FALSE(box.empty()) << "no progress box while quenz's start waits for the lock";
  ASSERT_NO_FATAL_FAILURE(StopTheWait(box, "start-waiting", 0));
  ASSERT_TRUE(Answer("警告")) << "中止しますか？";
  EXPECT_TRUE(frameOrLockBox().empty()) << "a box came after the clean-up was stopped";
  ASSERT_FALSE(frame_.empty());
  EXPECT_TRUE(fs::exists(Host(staging + "\\new\\1"))) << "the stopped clean-up changed the staging folder";
  EXPECT_TRUE(Digests(Host(kData)) == data) << "the data folder changed";
  ASSERT_NO_FATAL_FAILURE(EndQuenz());

  ASSERT_NO_FATAL_FAILURE(LaunchQuenz());
  const std::string again = startBox("start-waiting-again");
  ASSERT_FALSE(again.empty()) << "no progress box";
  const std::string lockBox = WaitVisible("確認");
  ASSERT_FALSE(lockBox.empty()) << "the lock's box never came";
  ASSERT_TRUE(Answer("確認")) << "再試行";
  ASSERT_NO_FATAL_FAILURE(BoxBackOnTop(again, lockBox, "start-retried"));
  ASSERT_GE(ClickStopOnce(again, "start-retried"), 0) << "the click on 中止 after 再試行 was not taken";
  ASSERT_TRUE(xdo_.Activate("警告") && xdo_.Key("n")) << "いいえ to 中止しますか？";
  other.Release();
  EXPECT_TRUE(frameOrLockBox().empty()) << "a box came after the other program let go";
  EXPECT_TRUE(plat::test::WaitUntil([&] { return !fs::exists(Host(staging)); }, 120000))
      << "the restore's staging folder stayed";
  EXPECT_TRUE(Digests(Host(kData)) == data) << "the data folder changed";
}

// The suite started again while ｼｽﾃﾑ復元 runs (a second double click on its icon): the new
// launcher leaves quenz at its work and says so, and a close request another program posts
// to quenz's window meanwhile does nothing. The restore then ends with the save's data.
TEST_F(SysStopTest, TheSuiteStartedAgainLeavesARestoreAtWork) {
  ASSERT_NO_FATAL_FAILURE(MeasureMenuBar());
  if (!fs::exists(suiteDir_ / "start/start")) GTEST_SKIP() << "the launcher is not built";
  FillData(7, 0, 0);
  ASSERT_NO_FATAL_FAILURE(SaveDataOntoTheMedium());
  const auto saved = Digests(Host(kData));
  Put(std::string(kData) + "見積\\250199a1.dt1", "made since the save");
  // The restore's safety copy is held at its last byte until the launcher has had its say.
  HoldArchiving();
  ASSERT_NO_FATAL_FAILURE(StartQuenz({ArchivingHeldSetting()}));
  const std::string dialog = OpenFromMenu(1, "システム復元");
  ASSERT_FALSE(dialog.empty()) << "the restore dialog did not open from the menu";
  ASSERT_TRUE(ClickOk(dialog));
  ASSERT_TRUE(Answer("注意")) << "既存データが上書きされます。";
  ASSERT_TRUE(Answer("警告")) << "見積/請求書－復元用ＦＤを用意してください。";
  ASSERT_FALSE(DrawnProgressBox({frame_, dialog}).empty()) << "no progress box drawn";

  const std::string drives = std::string(std::getenv("ULDRA_DRIVES")) + ";A=!" + floppy_;
  const int launcher = programs_.Start({(suiteDir_ / "start/start").string()},
                                       {"ULDRA_CWD=C:\\ULDRA\\start", "ULDRA_DRIVES=" + drives});
  ASSERT_GT(launcher, 0);
  std::string said;
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    for (unsigned long id : xdo_.ShownOf(launcher))
      if (xdo_.NameOf(id) == plat::SjisToUtf8("確認")) said = std::to_string(id);
    return !said.empty() || Visible(kQuenzTitle).empty();
  }, 120000)) << "the launcher said nothing";
  Look("suite-started-again");
  ASSERT_FALSE(Visible(kQuenzTitle).empty()) << "quenz's window was closed under its restore";
  // Answered as a user answers it: once it has been seen (a box takes no key typed sooner).
  ASSERT_TRUE(xdo_.Run({"windowactivate", "--sync", said, "sleep", plat::test::XdoTool::kReactionPause}) &&
              xdo_.Key("Return"));
  // The launcher's 確認 is answered before quenz's own 確認 is looked for.
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    for (unsigned long id : xdo_.ShownOf(launcher))
      if (std::to_string(id) == said) return false;
    return true;
  }, 60000)) << "the launcher's box stayed after Return";
  // Another program's close request while the restore works.
  const HWND quenzFrame = FindWindow(nullptr, kQuenzTitle);
  ASSERT_NE(quenzFrame, nullptr);
  ASSERT_TRUE(PostMessage(quenzFrame, WM_CLOSE, 0, 0));
  ReleaseArchiving();
  ASSERT_FALSE(WaitVisible("確認", 600000).empty()) << "データの復元が終了しました。";
  EXPECT_FALSE(Visible(kQuenzTitle).empty()) << "quenz's window was closed under its restore";
  ASSERT_TRUE(Answer("確認"));
  const auto now = Digests(Host(kData));
  std::string diff;
  for (const auto& [k, v] : now) if (!saved.count(k) || saved.at(k) != v) diff += " now:" + k;
  for (const auto& [k, v] : saved) if (!now.count(k)) diff += " gone:" + k;
  EXPECT_TRUE(now == saved) << "the data is not the save's" << diff;
}

}  // namespace
