// The system save of the data, started from the menu of the real program on a private X
// server under a window manager (scripts/with-wm; headless it is skipped), a folder of the
// test standing in for the removable disk A:. The key that answers the question before the
// save is that question's alone: neither the key let go nor its repeats while it is held
// reach the progress box that opens once the save has run a while, so the box never asks
// whether to stop, and the save ends with its archive on the disk. Keys and clicks go
// through xdotool, as the user's would.
// The year's save, taken with Shift held on 了解, meets another local user's link at a kind's
// folder of a data folder shared with others: the box names the link and the disk gets no
// archive of the user's private files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "uldratest/xservertest.h"
#include "quenzfixture.h"
#include "dlg_syssave.h"
#include "plat/cp932.h"
#include "plat/dialogdriver.h"
#include "sysarchive.h"

CQuenzApp theApp;

namespace {

namespace fs = std::filesystem;

constexpr const char* kQuenzTitle = "基本構成設定";
constexpr const char* kSaveTitle = "システム保管";
constexpr const char* kAsk = "警告";      // the disk question, and the progress box's 中止 question
constexpr const char* kDone = "確認";     // the end of the save, or its failure
constexpr const char* kYearTitle = "ｼｽﾃﾑ保管/復元(年別)";

struct Point {
  int x = 0, y = 0;
};

class SaveKeysTest : public QuenzWindow {
 protected:
  void SetUp() override {
    QuenzWindow::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "no xdotool";
    const char* dir = std::getenv("ULDRA_SUITE_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
    quenz_ = fs::path(dir) / "quenz/quenz";
    if (!fs::exists(quenz_)) GTEST_SKIP() << "quenz is not built";
    Settings("");
    medium_ = Host("D:\\") + "/floppy";
    fs::create_directories(medium_);
  }
  void TearDown() override {
    programs_.EndAll(HasFailure());
    QuenzWindow::TearDown();
  }

  // The window's inside corner on the screen, as the X server has it.
  static Point Corner(unsigned long window) {
    const plat::test::ServerWindow s = plat::test::SettledOnTheServer(window);
    return {(int)s.outside.left + s.left, (int)s.outside.top + s.top};
  }
  static Point From(Point corner, const RECT& screen) {
    return {(int)(screen.left + screen.right) / 2 - corner.x, (int)(screen.top + screen.bottom) / 2 - corner.y};
  }

  // Where the menu item ｼｽﾃﾑ保管/復元 lies in the window, and 了解 and 取消 in the save
  // dialog, with the colour of the dialog's face: measured on the program's own window
  // opened here, on this screen under this window manager, as the program opens it.
  void Measure() {
    plat::SetDrive('A', medium_, true);
    Open();
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    HMENU bar = ::GetMenu(frameHwnd_);
    ASSERT_NE(bar, nullptr);
    int pos = -1;
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i)
      if (MenuHas(CMenu::FromHandle(::GetSubMenu(bar, i)), ID_SYSSAVE)) pos = i;
    ASSERT_GE(pos, 0);
    RECT item{};
    ASSERT_TRUE(::GetMenuItemRect(frameHwnd_, bar, (UINT)pos, &item));
    menu_ = From(Corner(plat::test::NativeWindowId(frameHwnd_)), item);
    bool measured = false;
    driver_->On(128, [&](CDialog& d) {
      plat::PumpMessages(50);
      plat::test::SyncWithWindowManager();
      plat::PumpMessages(50);
      const unsigned long id = plat::test::NativeWindowId(d.m_hWnd);
      const Point corner = Corner(id);
      RECT ok{}, cancel{};
      ::GetWindowRect(::GetDlgItem(d.m_hWnd, IDOK), &ok);
      ok_ = From(corner, ok);
      ::GetWindowRect(::GetDlgItem(d.m_hWnd, IDCANCEL), &cancel);
      cancel_ = From(corner, cancel);
      // Between the two buttons: the dialog's face alone.
      face_ = From(corner, RECT{ok.right, ok.top, cancel.left, ok.bottom});
      measured = plat::test::ScreenPixel(id, face_.x, face_.y, &faceColour_);
      plat::test::PressButton(d, IDCANCEL);
    });
    Cmd(ID_SYSSAVE);
    ASSERT_TRUE(measured) << "the save dialog was not measured";
    // The year dialog: the first year of its list.
    measured = false;
    driver_->On(156, [&](CDialog& d) {
      plat::PumpMessages(50);
      plat::test::SyncWithWindowManager();
      plat::PumpMessages(50);
      RECT list{};
      ::GetWindowRect(::GetDlgItem(d.m_hWnd, 1055), &list);
      const Point corner = Corner(plat::test::NativeWindowId(d.m_hWnd));
      firstYear_ = {(int)list.left + 12 - corner.x, (int)list.top + 6 - corner.y};
      measured = list.right > list.left;
      plat::test::PressButton(d, IDCANCEL);
    });
    CYearSelDlg(frame_).DoModal();
    ASSERT_TRUE(measured) << "the year dialog was not measured";
    CloseFrame();
    boxes_.reset();
  }

  // The data folder with `files` files of `each` random letters of four: the coder finds
  // short matches everywhere and takes its time over them, so the save runs long enough
  // for its progress box.
  void BigData(int files, size_t each) {
    const std::string data = (const char*)GetDataDrv(0);
    for (int f = 0; f < files; ++f) {
      std::string bytes(each, '\0');
      unsigned x = 2654435761u * (unsigned)(f + 1);
      for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = "ACGT"[x >> 30];
      }
      Put(data + "big" + std::to_string(f) + ".dt1", bytes);
      dataBytes_ += each;
    }
  }

  // With boxes, the file where the boxes quenz shows are recorded.
  int StartQuenz(const std::string& boxes = "") {
    std::string drives = std::getenv("ULDRA_DRIVES") ? std::getenv("ULDRA_DRIVES") : "";
    drives += ";A=!" + medium_;
    std::vector<std::string> env = {"ULDRA_CWD=C:\\ULDRA\\start", "ULDRA_DRIVES=" + drives};
    if (!boxes.empty()) env.push_back("ULDRA_BOX_RECORD=" + boxes);
    const int pid = programs_.Start({quenz_.string()}, env);
    return pid;
  }
  bool WaitGone(unsigned long window, int ms = 60000) {
    return plat::test::WaitUntil([&] {
      for (unsigned long id : xdo_.ShownOf(pid_))
        if (id == window) return false;
      return true;
    }, ms);
  }
  // Once the window manager gave the window the keyboard, and the user has seen it: a box
  // takes no key sooner.
  bool WaitKeyboard(unsigned long window, int ms = 60000) {
    return plat::test::WaitUntil([&] { return xdo_.Focused() == window; }, ms) &&
           xdo_.Run({"sleep", plat::test::XdoTool::kReactionPause});
  }
  // Once the dialog is drawn: its face shows where nothing else of it lies.
  bool WaitDrawn(unsigned long dialog, int ms = 60000) {
    return plat::test::WaitUntil([&] {
      unsigned rgb = 0;
      return plat::test::ScreenPixel(dialog, face_.x, face_.y, &rgb) && rgb == faceColour_;
    }, ms);
  }

  // The progress box is drawn: its bar shows white or blue.
  bool BoxDrawn(unsigned long box) {
    // Where the screen cannot be read, the user lets go once the box is there.
    if (plat::test::FindOnPath("import").empty()) return true;
    int w = 0, h = 0;
    unsigned rgb = 0;
    if (!xdo_.SizeOf(box, &w, &h) || !plat::test::ScreenPixel(box, w * 30 / 187, h * 24 / 52, &rgb)) return false;
    return rgb == RGB(255, 255, 255) || rgb == RGB(0, 0, 255);
  }

  // The save dialog from the menu, with two clicks: the bar's item, then the first of its
  // three entries, ｼｽﾃﾑ保管.
  unsigned long OpenSaveDialog(unsigned long frame) {
    if (!xdo_.ClickWhenIdle(frame, menu_.x, menu_.y, "ｼｽﾃﾑ保管/復元 of the menu bar")) return 0;
    unsigned long popup = 0;
    plat::test::WaitUntil([&] {
      for (unsigned long id : xdo_.ShownOf(pid_))
        if (id != frame) popup = id;
      return popup != 0;
    }, 60000);
    int w = 0, h = 0;
    if (!popup || !xdo_.SizeOf(popup, &w, &h)) return 0;
    if (!xdo_.ClickAt(popup, w / 2, h / 6)) return 0;
    return xdo_.WaitShown(kSaveTitle);
  }

  fs::path quenz_;
  std::string medium_;
  size_t dataBytes_ = 0;
  Point menu_, ok_, cancel_, face_, firstYear_;
  unsigned faceColour_ = 0;
  int pid_ = 0;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

TEST_F(SaveKeysTest, TheKeyThatAnswersTheQuestionNeverStopsTheSave) {
  ASSERT_NO_FATAL_FAILURE(Measure());
  BigData(4, size_t(16) << 20);
  pid_ = StartQuenz();
  ASSERT_GT(pid_, 0);
  const unsigned long frame = xdo_.WaitShown(kQuenzTitle);
  ASSERT_NE(frame, 0u) << "quenz did not come up";
  ASSERT_TRUE(xdo_.Run({"windowactivate", "--sync", std::to_string(frame)}));
  const std::string shots = plat::test::RunOutputFolder("quenz-savekeys");

  // How the user answers: one press and its release; held until the progress box is up,
  // the X server repeating it meanwhile; the keypad's Enter.
  struct Answer {
    const char* name;
    bool held;
  } answers[] = {{"Return", false}, {"Return", true}, {"KP_Enter", false}};
  constexpr int kWalks = 2;
  for (const Answer& a : answers)
    for (int walk = 1; walk <= kWalks; ++walk) {
      const std::string what = std::string(a.name) + (a.held ? " held" : "") + ", walk " + std::to_string(walk);
      SCOPED_TRACE(what);
      for (const auto& e : fs::directory_iterator(medium_)) fs::remove_all(e.path());
      const unsigned long dialog = OpenSaveDialog(frame);
      ASSERT_NE(dialog, 0u) << "the save dialog did not open from the menu";
      ASSERT_TRUE(WaitDrawn(dialog)) << "the save dialog was not drawn";
      ASSERT_TRUE(xdo_.ClickWhenIdle(dialog, ok_.x, ok_.y, "了解 of the save dialog"));
      const unsigned long ask = xdo_.WaitShown(kAsk);
      ASSERT_NE(ask, 0u) << "the disk question did not come";
      ASSERT_TRUE(WaitKeyboard(ask)) << "the disk question did not get the keyboard";
      // A held key repeats, as a user's does, until it is let go.
      std::optional<plat::test::KeysRepeatWhileHeld> repeating;
      if (a.held) {
        repeating.emplace();
        ASSERT_TRUE(xdo_.Run({"keydown", a.name}));
      } else {
        ASSERT_TRUE(xdo_.Key(a.name));
      }
      ASSERT_TRUE(WaitGone(ask)) << "the key did not answer the disk question";
      // The save runs: its progress box comes within a second; the 中止 question would
      // come over it, titled as the disk question was.
      unsigned long box = 0;
      bool stopAsked = false, released = !a.held;
      unsigned long done = 0;
      ASSERT_TRUE(plat::test::WaitUntil([&] {
        const std::vector<unsigned long> asked = xdo_.Shown(kAsk), ended = xdo_.Shown(kDone);
        stopAsked = !asked.empty();
        done = ended.empty() ? 0 : ended.front();
        if (!box && !stopAsked && !done)
          for (unsigned long id : xdo_.ShownOf(pid_))
            if (id != frame && id != dialog) {
              box = id;
              xdo_.Look(shots, "box " + what);
            }
        // Held on until the box is drawn (its bar white or blue) and a little longer.
        if (box && !released && BoxDrawn(box)) released = xdo_.Run({"sleep", "0.5", "keyup", a.name});
        return stopAsked || done != 0;
      }, 300000)) << "the save never ended";
      if (!released) xdo_.Run({"keyup", a.name});
      repeating.reset();
      if (stopAsked) xdo_.Look(shots, "stop asked " + what);
      EXPECT_NE(box, 0u) << "the progress box never showed: the save was too short to show the road";
      ASSERT_FALSE(stopAsked) << "the key that answered the disk question reached the progress box";
      const fs::path archive = fs::path(medium_) / "data1.lzh";
      EXPECT_TRUE(fs::exists(archive) && fs::file_size(archive) >= dataBytes_ / 5)
          << "the save did not end with its archive on the disk";
      // The end box answered, the dialog closed: the program waits in its window again.
      ASSERT_TRUE(WaitKeyboard(done)) << "the end box did not get the keyboard";
      ASSERT_TRUE(xdo_.Key("Return"));
      ASSERT_TRUE(WaitGone(done));
      ASSERT_TRUE(WaitKeyboard(dialog)) << "the save dialog did not get the keyboard back";
      ASSERT_TRUE(xdo_.ClickWhenIdle(dialog, cancel_.x, cancel_.y, "取消 of the save dialog"));
      ASSERT_TRUE(WaitGone(dialog)) << "取消 did not close the save dialog";
    }
}

TEST_F(SaveKeysTest, AnotherUsersLinkAtAKindsFolderFailsTheYearsSaveFromItsMenu) {
  if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  ASSERT_NO_FATAL_FAILURE(Measure());
  const std::string data = (const char*)GetDataDrv(0);
  for (const char* f : {"06.grp", "見積\\060101a1.dt1", "請求\\060202a1.dt1", "単票\\060303a1.dt1"})
    Put(data + f, "2006");
  Put("C:\\PRIV\\06secret.dt1", "the user's alone");
  const std::string priv = Host("C:\\PRIV");
  ASSERT_EQ(chmod(priv.c_str(), 0700), 0);
  // The data folder shared with others, the folders above it the user's alone.
  std::string hostData = Host(data);
  while (hostData.size() > 1 && hostData.back() == '/') hostData.pop_back();
  fs::path top = Host("D:\\");
  if (!top.has_filename()) top = top.parent_path();
  top = top.parent_path();  // the test's folder, which holds the drives
  for (fs::path up = fs::path(hostData).parent_path();; up = up.parent_path()) {
    ASSERT_EQ(chmod(up.c_str(), 0755), 0) << up;
    if (up == top || up == up.root_path()) break;
  }
  ASSERT_EQ(chmod(hostData.c_str(), 0777), 0);
  const std::string boxes = Host("C:\\boxes.txt");
  pid_ = StartQuenz(boxes);
  ASSERT_GT(pid_, 0);
  const unsigned long frame = xdo_.WaitShown(kQuenzTitle);
  ASSERT_NE(frame, 0u) << "quenz did not come up";
  ASSERT_TRUE(xdo_.Run({"windowactivate", "--sync", std::to_string(frame)}));
  for (const char* kind : {"見積", "請求", "単票"}) {
    SCOPED_TRACE(plat::SjisToUtf8(kind));
    const std::string folder = Host(data + kind), aside = hostData + "/aside";
    fs::rename(folder, aside);
    ASSERT_EQ(plat::test::AsOtherUser([&] { return symlink(priv.c_str(), folder.c_str()) == 0 ? 0 : 1; }), 0);
    for (const auto& e : fs::directory_iterator(medium_)) fs::remove_all(e.path());
    const size_t before = plat::test::RecordedBoxes(boxes).size();

    const unsigned long dialog = OpenSaveDialog(frame);
    ASSERT_NE(dialog, 0u) << "the save dialog did not open from the menu";
    ASSERT_TRUE(WaitDrawn(dialog)) << "the save dialog was not drawn";
    // 了解 with Shift held: the year's save.
    ASSERT_TRUE(xdo_.WaitForArrowAt(dialog, ok_.x, ok_.y, "了解 of the save dialog"));
    ASSERT_TRUE(xdo_.Run({"keydown", "shift"}));
    ASSERT_TRUE(xdo_.ClickAt(dialog, ok_.x, ok_.y));
    const unsigned long years = xdo_.WaitShown(kYearTitle);
    ASSERT_TRUE(xdo_.Run({"keyup", "shift"}));
    ASSERT_NE(years, 0u) << "the year dialog did not come";
    ASSERT_TRUE(WaitKeyboard(years)) << "the year dialog did not get the keyboard";
    // 1997 clicked, then nine lines down: 2006, and Return for 了解.
    ASSERT_TRUE(xdo_.ClickWhenIdle(years, firstYear_.x, firstYear_.y, "1997 of the year list"));
    std::vector<std::string> keys = {"key", "--delay", "80"};
    keys.insert(keys.end(), 9, "Down");
    keys.push_back("Return");
    ASSERT_TRUE(xdo_.Run(keys));
    ASSERT_TRUE(WaitGone(years)) << "Return did not take the year";

    // The disk question answered with Return; then the save's word.
    std::string said;
    for (size_t seen = before; said.empty();) {
      std::vector<plat::test::RecordedBox> shown;
      ASSERT_TRUE(plat::test::WaitUntil([&] { return (shown = plat::test::RecordedBoxes(boxes)).size() > seen; },
                                        120000))
          << "the save said nothing";
      const plat::test::RecordedBox box = shown[seen++];
      const unsigned long w = xdo_.WaitShown(box.caption);
      ASSERT_NE(w, 0u) << plat::SjisToUtf8(box.text);
      ASSERT_TRUE(WaitKeyboard(w)) << plat::SjisToUtf8(box.text);
      ASSERT_TRUE(xdo_.Key("Return"));
      ASSERT_TRUE(WaitGone(w)) << plat::SjisToUtf8(box.text);
      if (box.caption != kAsk) said = box.text;
    }
    EXPECT_NE(said.find("リンク"), std::string::npos) << plat::SjisToUtf8(said);
    EXPECT_NE(said.find(kind), std::string::npos) << plat::SjisToUtf8(said);
    for (const auto& e : fs::recursive_directory_iterator(medium_)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(bytes.find("secret"), std::string::npos) << e.path();
      EXPECT_EQ(bytes.find("the user's alone"), std::string::npos) << e.path();
    }
    ASSERT_TRUE(WaitKeyboard(dialog)) << "the save dialog did not get the keyboard back";
    ASSERT_TRUE(xdo_.ClickWhenIdle(dialog, cancel_.x, cancel_.y, "取消 of the save dialog"));
    ASSERT_TRUE(WaitGone(dialog)) << "取消 did not close the save dialog";
    fs::remove(folder);
    fs::rename(aside, folder);
  }
}

}  // namespace
