// The first start of a new installation with the real programs on a private X server under
// a window manager (scripts/with-wm; headless it is skipped): pirsel1.ini names no system
// folder, the launcher warns and starts quenz, quenz's "環境PATH ERR" box is answered and the
// sheet 動作環境 opens by itself; drive C: and a folder are typed on its page 動作環境 and
// the sheet confirmed. The folder tree of the system then stands on disk and pirsel1.ini
// holds the nine [DIR] texts, and the estimate cabinet started afterwards keeps its files
// there. Keys and clicks go through xdotool, as the user's would.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "initsheet.h"
#include "plat/cp932.h"
#include "plat/files.h"
#include "plat/profile.h"
#include "plat/dialogdriver.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "quenzfixture.h"

CQuenzApp theApp;

namespace {

namespace fs = std::filesystem;

constexpr const char* kLauncherTitle = "積算システム";
constexpr const char* kQuenzTitle = "基本構成設定";
constexpr const char* kSheetTitle = "動作環境";
constexpr const char* kCabinetTitle = "見積書作成「取引先選択」";
constexpr UINT kEstimates = 2770;   // the launcher's 見積書作成
// Dark points along the tab row that show the tabs' labels drawn (nine labels give dozens).
constexpr int kLabelPoints = 8;

struct Point {
  int x = 0, y = 0;
};

class FirstRunTest : public QuenzWindow {
 protected:
  void SetUp() override {
    QuenzWindow::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "no xdotool";
    const char* dir = std::getenv("ULDRA_SUITE_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
    suiteDir_ = dir;
    for (const char* p : {"start/start", "quenz/quenz", "sound/sound"})
      if (!fs::exists(suiteDir_ / p)) GTEST_SKIP() << p << " is not built";
    // The programs beside each other, as installed, and the real launcher in its folder.
    const fs::path sys = Host("C:\\ULDRA");
    for (const char* p : {"quenz", "sound", "varo3"})
      if (fs::exists(suiteDir_ / p)) fs::create_directory_symlink(suiteDir_ / p, sys / p);
    const fs::path launcher = Host(std::string(kStart) + "\\start");
    fs::remove(launcher);
    fs::create_symlink(suiteDir_ / "start/start", launcher);
    Put(std::string(kStart) + "\\start.ini", "[HISTORY]\r\n解像度表示=0\r\n");
  }
  void TearDown() override {
    programs_.EndAll(HasFailure());
    QuenzWindow::TearDown();
  }

  bool Xdo(std::vector<std::string> args) { return xdo_.Run(std::move(args)); }
  bool Type(const std::string& text) { return xdo_.Type(text); }
  bool Key(const std::string& key) { return xdo_.Key(key); }
  // Waits for the window of this title, gives it the keyboard through the window manager.
  bool Activate(const std::string& title) {
    return xdo_.Activate(title);
  }
  // A click at p inside the window of this title (p from the window's own corner). The
  // window on the screen: the sheet this test measured may linger unmapped under its title.
  bool ClickIn(const std::string& title, Point p) {
    return Xdo({"search", "--sync", "--onlyvisible", "--name", plat::test::ExactTitlePattern(title), "mousemove", "--window", "%1", "--sync",
                std::to_string(p.x), std::to_string(p.y)}) &&
           Xdo({"click", "1"});
  }
  // The dark points of the labels of the sheet's tabs, along the middle of the tab row:
  // none where the sheet is not drawn yet (its face only, or the white window behind it).
  int TabLabelPoints(unsigned long sheet) {
    int dark = 0;
    for (unsigned rgb : plat::test::ScreenRow(sheet, 0, tab_.y, sheetWidth_))
      dark += (rgb & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60 && ((rgb >> 16) & 0xFF) < 0x60;
    return dark;
  }
  // Once the sheet is drawn on the screen, its tabs labelled. Says so.
  bool WaitSheetDrawn(unsigned long sheet) {
    int looks = 0;
    const bool drawn = plat::test::WaitUntil([&] {
      ++looks;
      return TabLabelPoints(sheet) >= kLabelPoints;
    }, 90000);
    std::printf("[ idle ] %s: %s (%d looks)\n", kSheetTitle, drawn ? "the sheet drawn, the labels of its tabs" : "never drawn",
                looks);
    std::fflush(stdout);
    return drawn;
  }
  // A click at p inside window as the user gives it after the program has done its work:
  // once quenz shows the arrow at `idle` (p itself, or beside a text box, over which the
  // pointer is the text cursor).
  bool ClickWhenIdle(unsigned long window, Point p, Point idle, const char* what) {
    return xdo_.WaitForArrowAt(window, idle.x, idle.y, what) && xdo_.ClickAt(window, p.x, p.y);
  }
  // A message box answered with its default button, as the user's Enter key does.
  bool Answer(const std::string& caption) { return Activate(caption) && Key("Return"); }
  HWND WaitForWindow(const std::string& title, int ms = 90000) {
    HWND w = nullptr;
    plat::test::WaitUntil([&] { return (w = FindWindow(nullptr, title.c_str())) != nullptr; }, ms);
    return w;
  }
  void Look(const std::string& name) { xdo_.Look(plat::test::RunOutputFolder("quenz-firstrun"), name); }

  // Where the sheet has its second tab and the drive and folder boxes of that page, from
  // the sheet's corner, and its width: the sheet opened here, on this screen under this
  // window manager, as quenz opens it. The tab is found by clicking along the tab row.
  void MeasureSheet() {
    Open();
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    bool measured = false;
    driver_->On(IDD_INIT_DRIVE, [&](CDialog& d) {
      auto& sheet = *dynamic_cast<CPropertySheet*>(dynamic_cast<CPropertyPage&>(d).GetSheet());
      plat::PumpMessages(100);
      POINT corner{0, 0};
      ::ClientToScreen(sheet.m_hWnd, &corner);
      POINT pageCorner{0, 0};
      ::ClientToScreen(d.m_hWnd, &pageCorner);
      RECT pageRect{};
      ::GetClientRect(d.m_hWnd, &pageRect);
      const int row = (int)(pageCorner.y - corner.y) / 2;
      for (int x = 4; x < pageRect.right && sheet.GetActiveIndex() != 1; x += 8) {
        if (!ClickIn(kSheetTitle, {x, row})) break;
        plat::test::WaitUntil([&] {
          plat::PumpMessages(20);
          return sheet.GetActiveIndex() != 0;
        }, 1500);
        if (sheet.GetActiveIndex() > 1) {
          // A later tab: the second one lies to the left of here; start over closer.
          plat::test::SelectSheetPage(sheet, 0);
          plat::PumpMessages(50);
          x -= 12;
        }
        if (sheet.GetActiveIndex() == 1) tab_ = {x, row};
      }
      if (sheet.GetActiveIndex() != 1) {
        plat::test::PressButton(sheet, IDCANCEL);
        return;
      }
      CDialog& page = *sheet.GetActivePage();
      // The middle of a box, and the page's face just left of it.
      auto at = [&](int id, int left) {
        HWND h = page.GetDlgItem(id)->m_hWnd;
        RECT r{};
        ::GetClientRect(h, &r);
        POINT p{left ? -left : r.right / 2, r.bottom / 2};
        ::ClientToScreen(h, &p);
        return Point{(int)(p.x - corner.x), (int)(p.y - corner.y)};
      };
      drive_ = at(2901, 0);
      folder_ = at(297, 0);
      besideDrive_ = at(2901, 4);
      besideFolder_ = at(297, 4);
      // The places are right when a click there gives the box the keyboard.
      for (int id : {2901, 297}) {
        ClickIn(kSheetTitle, id == 2901 ? drive_ : folder_);
        const HWND box = page.GetDlgItem(id)->m_hWnd;
        measured = plat::test::WaitUntil([&] {
          plat::PumpMessages(20);
          return ::GetFocus() == box;
        }, 20000);
        if (!measured) break;
      }
      RECT client{};
      ::GetClientRect(sheet.m_hWnd, &client);
      sheetWidth_ = (int)client.right;
      measured = measured && TabLabelPoints(plat::test::NativeWindowId(sheet.m_hWnd)) >= kLabelPoints;
      plat::test::PressButton(sheet, IDCANCEL);
    });
    Cmd(ID_SHOKI);
    ASSERT_TRUE(measured) << "the tab and the boxes of the page were not found";
    CloseFrame();
  }

  std::string DirText(const char* key) {
    char buf[128] = {};
    GetPrivateProfileString("DIR", key, "", buf, sizeof buf, kIni);
    return buf;
  }

  fs::path suiteDir_;
  Point tab_, drive_, folder_, besideDrive_, besideFolder_;
  int sheetWidth_ = 0;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

TEST_F(FirstRunTest, TheLauncherStartsQuenzWhichBuildsTheSystemFolder) {
  ASSERT_NO_FATAL_FAILURE(MeasureSheet());
  // A new installation: pirsel1.ini without its [DIR] section.
  Put(kIni, "[SYSTEM]\r\nTITLE=積算システム\r\n[ANIME]\r\nｱﾆﾒ有り=0\r\n");
  ASSERT_FALSE(plat::IsDirectory("C:\\SEKISAN"));
  programs_.Start({Host(std::string(kStart) + "\\start")}, {"ULDRA_CWD=C:\\ULDRA\\start"});

  // The launcher finds no system folder: its box, its warning, and it starts quenz.
  ASSERT_TRUE(Answer("環境PATH ERR")) << "the launcher's box:" << plat::test::RegisteredTitles();
  Look("1-warning");
  ASSERT_TRUE(Answer("警告")) << plat::test::RegisteredTitles();
  // quenz finds none either: its box while its window is being made, then the sheet by
  // itself.
  ASSERT_TRUE(Answer("環境PATH ERR")) << "quenz's box:" << plat::test::RegisteredTitles();
  HWND sheet = WaitForWindow(kSheetTitle);
  ASSERT_NE(sheet, nullptr) << "the sheet did not open:" << plat::test::RegisteredTitles();
  ASSERT_TRUE(Activate(kSheetTitle));
  // The sheet on the screen (the one measured here may linger unmapped under its title).
  const unsigned long shown = xdo_.WaitShown(kSheetTitle, 90000);
  ASSERT_NE(shown, 0u) << "the sheet is not on the screen";
  // The user clicks once the sheet is drawn and quenz shows the arrow: a click before the
  // sheet is drawn is not its.
  ASSERT_TRUE(WaitSheetDrawn(shown));
  Look("2-sheet");

  // Page 動作環境: drive C: and the folder \SEKISAN typed, Enter confirms the sheet.
  ASSERT_TRUE(ClickWhenIdle(shown, tab_, tab_, "the tab 動作環境 of the sheet"));
  ASSERT_TRUE(ClickWhenIdle(shown, drive_, besideDrive_, "beside the drive box of page 動作環境"));
  ASSERT_TRUE(Type("C:"));
  ASSERT_TRUE(ClickWhenIdle(shown, folder_, besideFolder_, "beside the folder box of page 動作環境"));
  ASSERT_TRUE(Type("\\SEKISAN"));
  Look("3-page103");
  ASSERT_TRUE(Key("Return"));
  // The page was shown: quenz asks for a fresh start.
  ASSERT_TRUE(Answer("確認")) << plat::test::RegisteredTitles();

  struct Dir {
    const char* key;
    const char* text;
  } dirs[] = {{"DATA", "C:\\SEKISAN\\DATA\\"},     {"MASTER", "C:\\SEKISAN\\MASTER\\"},
              {"WORK", "C:\\SEKISAN\\WORK\\"},     {"BMP", "C:\\SEKISAN\\BMP\\"},
              {"WAV", "C:\\SEKISAN\\WAV\\"},       {"LAYOUT", "C:\\SEKISAN\\LAYOUT\\"},
              {"LOGO", "C:\\SEKISAN\\LOGO\\"},     {"MAIL", "C:\\SEKISAN\\MAIL\\"},
              {"PIRSEL", "C:\\SEKISAN\\"}};
  ASSERT_TRUE(plat::test::WaitUntil([&] { return DirText("PIRSEL") == "C:\\SEKISAN\\"; }, 60000))
      << "PIRSEL: " << DirText("PIRSEL");
  for (const Dir& d : dirs) EXPECT_EQ(DirText(d.key), d.text) << d.key;
  for (const char* f : {"DATA", "MASTER", "WORK", "BMP", "WAV", "LAYOUT", "LOGO"})
    EXPECT_TRUE(plat::IsDirectory(std::string("C:\\SEKISAN\\") + f)) << f;
  for (const char* f : {"DATA\\見積", "DATA\\請求", "DATA\\単票", "MASTER\\電気\\1", "MASTER\\建築\\4"})
    EXPECT_TRUE(plat::IsDirectory(std::string("C:\\SEKISAN\\") + f)) << f;
  EXPECT_FALSE(plat::IsDirectory("C:\\SEKISAN\\MAIL")) << "the mail folder is left to its program";
  Look("4-done");

  HWND quenz = WaitForWindow(kQuenzTitle);
  ASSERT_NE(quenz, nullptr) << plat::test::RegisteredTitles();
  PostMessage(quenz, WM_CLOSE, 0, 0);
  EXPECT_TRUE(plat::test::WaitUntil([&] { return !IsWindow(quenz); }, 60000));

  // The launcher started again finds the system folder and starts the cabinet, which
  // keeps its year's file in the new data folder.
  if (!fs::exists(suiteDir_ / "varo3/varo3")) GTEST_SKIP() << "varo3 is not built";
  programs_.Start({Host(std::string(kStart) + "\\start")}, {"ULDRA_CWD=C:\\ULDRA\\start"});
  HWND launcher = WaitForWindow(kLauncherTitle);
  ASSERT_NE(launcher, nullptr) << plat::test::RegisteredTitles();
  PostMessage(launcher, WM_COMMAND, kEstimates, 0);
  HWND varo3 = WaitForWindow(kCabinetTitle);
  ASSERT_NE(varo3, nullptr) << "the cabinet never came up:" << plat::test::RegisteredTitles();
  auto yearFile = [&] {
    for (const auto& e : fs::directory_iterator(Host("C:\\SEKISAN\\DATA")))
      if (e.path().extension() == ".grp") return e.path().filename().string();
    return std::string();
  };
  EXPECT_TRUE(plat::test::WaitUntil([&] { return !yearFile().empty(); }, 60000)) << "no year file in DATA";
  EXPECT_EQ(FindWindow(nullptr, "エラー"), nullptr);
  Look("5-varo3");
  PostMessage(varo3, WM_CLOSE, 0, 0);
  EXPECT_TRUE(plat::test::WaitUntil([&] { return !IsWindow(varo3); }, 60000));
}

}  // namespace
