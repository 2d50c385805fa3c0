// The single-sheet road with the real programs on a private X server under a window
// manager (scripts/with-wm; headless it is skipped): the launcher starts VARO5, a new
// ledger (101) and a new entry (118) are made, a click on the entry hands it to varo4,
// an amount is typed into the sheet, the sheet is printed and saved, and 台帳一覧 brings
// VARO5 back on the same ledger, whose entry record then holds the amount and the
// printed mark. Once for an estimate ledger (varo4 as kind 3) and once for an invoice
// ledger (kind 4). Keys and clicks go through xdotool, as the user's would.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plat/cp932.h"
#include "plat/paint.h"
#include "plat/gdi.h"
#include "plat/windowpictures.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "tirnel3/param.h"
#include "varo5winfixture.h"

CVaro5App theApp;

namespace {

namespace fs = std::filesystem;

constexpr const char* kLauncherTitle = "積算システム";
constexpr const char* kVaro5Title = "単票見積・請求書作成";
constexpr UINT kTanpyou = 2772;          // the launcher's 単票見積/請求書作成
constexpr UINT kVaro4Save = 32868;       // 保存
constexpr UINT kVaro4Print = 32772;      // 印刷
constexpr UINT kVaro4Ledgers = 32798;    // 台帳一覧
constexpr int kPrintButton = 148;        // the print dialog's 印刷

struct Point {
  int x = 0, y = 0;
};

class RoadTest : public Varo5WindowTest {
 protected:
  void SetUp() override {
    Varo5WindowTest::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "no xdotool";
    const char* dir = std::getenv("ULDRA_SUITE_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "no suite folder";
    suiteDir_ = dir;
    for (const char* p : {"start/start", "varo5/varo5", "varo4/varo4", "sound/sound"})
      if (!fs::exists(suiteDir_ / p)) GTEST_SKIP() << p << " is not built";
    // An installation as ./run prepares it: the programs beside each other, the data of
    // a new installation, the PDF printer as the standard printer.
    const fs::path sys = Host("C:\\ULDRA");
    for (const char* p : {"varo5", "varo4", "sound"}) fs::create_directory_symlink(suiteDir_ / p, sys / p);
    fs::copy(fs::path(ULDRA_SOURCE_DIR) / "data/install", sys,
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    fs::remove(sys / "start/start");
    fs::create_symlink(suiteDir_ / "start/start", sys / "start/start");
    pdfDir_ = Host("C:\\PDF");
    fs::create_directories(pdfDir_);
    setenv("ULDRA_PDF_DIR", pdfDir_.c_str(), 1);
    Put(kIni, std::string("[DIR]\r\nDATA=C:\\ULDRA\\DATA\\\r\nMASTER=C:\\ULDRA\\MASTER\\\r\nWORK=C:\\ULDRA\\WORK\\\r\n"
                          "BMP=C:\\ULDRA\\BMP\\\r\nLAYOUT=C:\\ULDRA\\LAYOUT\\\r\nMAIL=C:\\ULDRA\\MAIL\\\r\n"
                          "PIRSEL=C:\\ULDRA\\\r\n[SYSTEM]\r\nTITLE=積算システム\r\nGENGOU=令和\r\n[TAX]\r\nRITU=10\r\n"
                          "[ANIME]\r\nｱﾆﾒ有り=0\r\n[PRINTER1]\r\nDRV=PDF (") +
                          pdfDir_ + "),winspool,PDF:\r\nSTDPRN=1\r\n");
    Put(std::string(kStart) + "\\start.ini", "[HISTORY]\r\n解像度表示=0\r\n");
    plat::MakeDirs("C:\\ULDRA\\WORK");
  }
  void TearDown() override {
    programs_.EndAll(HasFailure());
    unsetenv("ULDRA_PDF_DIR");
    Varo5WindowTest::TearDown();
  }

  bool Xdo(std::vector<std::string> args) { return xdo_.Run(std::move(args)); }
  bool Type(const std::string& text) { return xdo_.Type(text); }
  bool Key(const std::string& key) { return xdo_.Key(key); }
  // One click at p on the screen, once the program shows the arrow there.
  bool Click(Point p, const char* what) { return xdo_.ClickWhenIdle(0, p.x, p.y, what); }
  bool Activate(const std::string& title) { return xdo_.Activate(title); }
  // The user's look before typing into the window of this title on the screen, just
  // opened: the arrow at (x, y) of it (at x, y from the right where they are negative).
  bool IdleIn(const std::string& title, int x, int y, const char* what) {
    const std::vector<unsigned long> ids = xdo_.Shown(title);
    int w = 0, h = 0;
    if (ids.empty() || !xdo_.SizeOf(ids.front(), &w, &h)) return false;
    return xdo_.WaitForArrowAt(ids.front(), x < 0 ? w + x : x, y < 0 ? h + y : y, what);
  }
  HWND WaitForWindow(const std::string& title, int ms = 90000) {
    HWND w = nullptr;
    plat::test::WaitUntil([&] { return (w = FindWindow(nullptr, title.c_str())) != nullptr; }, ms);
    return w;
  }
  bool WaitGone(HWND w, int ms = 90000) {
    return plat::test::WaitUntil([&] { return !IsWindow(w); }, ms);
  }
  void Look(const std::string& name) { xdo_.Look(plat::test::RunOutputFolder("varo5-road"), name); }

  // Where VARO5's maximised window has its 新しく作成する button and its first entry: the
  // program opened here, on this screen under this window manager, as the real one opens.
  void MeasureScreen() {
    Open();
    ASSERT_TRUE(plat::test::SyncWithWindowManager());
    RECT last{}, now{};
    // The manager maximises the window; its place settles.
    int steady = 0;
    plat::test::WaitUntil([&] {
      plat::PumpMessages(50);
      ::GetWindowRect(screen_->m_entries[0].m_hWnd, &now);
      const bool same = now.left == last.left && now.top == last.top && now.right == last.right &&
                        now.bottom == last.bottom && now.right > now.left;
      last = now;
      steady = same ? steady + 1 : 0;
      return steady >= 3;
    }, 20000);
    auto centre = [](HWND h) {
      RECT r;
      ::GetClientRect(h, &r);
      POINT p{(r.right - r.left) / 2, (r.bottom - r.top) / 2};
      ::ClientToScreen(h, &p);
      return Point{(int)p.x, (int)p.y};
    };
    newEntry_ = centre(screen_->m_newEntry.m_hWnd);
    entry0_ = centre(screen_->m_entries[0].m_hWnd);
    ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    plat::PumpMessages(30);
    frameHwnd_ = nullptr;
    FreeVaro5Blocks();
  }

  std::vector<TanpLedgerRecord> Ledgers() {
    std::vector<TanpLedgerRecord> v(TANP_LEDGERS);
    Tanpyou1Read(nullptr, v.data(), 3);
    return v;
  }
  TanpEntryRecord EntryOf(const TanpLedgerRecord& l, int place) {
    std::vector<TanpEntryRecord> v(TANP_ENTRIES);
    Tanpyou2Read(nullptr, FieldText(l.fileName).c_str(), v.data(), 3);
    return v[(size_t)place];
  }

  // The road for one ledger kind: 見積書 (invoice false) or 請求書.
  void Road(bool invoice) {
    ASSERT_NO_FATAL_FAILURE(MeasureScreen());
    programs_.Start({Host("C:\\ULDRA\\start\\start")}, {"ULDRA_CWD=C:\\ULDRA\\start"});
    HWND launcher = WaitForWindow(kLauncherTitle);
    ASSERT_NE(launcher, nullptr) << "the launcher's window never came:" << plat::test::RegisteredTitles();
    PostMessage(launcher, WM_COMMAND, kTanpyou, 0);
    HWND varo5 = WaitForWindow(kVaro5Title);
    ASSERT_NE(varo5, nullptr) << "VARO5 never came up:" << plat::test::RegisteredTitles();
    ASSERT_TRUE(WaitGone(launcher)) << "the launcher handed over";
    Look(invoice ? "i1-varo5" : "e1-varo5");

    // 新規台帳の作成 (101): the kind by the arrow keys in its group, the name typed.
    ASSERT_TRUE(Activate(kVaro5Title));
    PostMessage(varo5, WM_COMMAND, ID_V5_NEWLEDGER, 0);
    HWND d101 = WaitForWindow("新しく台帳を作成する");
    ASSERT_NE(d101, nullptr) << plat::test::RegisteredTitles();
    ASSERT_TRUE(Activate("新しく台帳を作成する"));
    ASSERT_TRUE(IdleIn("新しく台帳を作成する", 8, 8, "the face of 新しく台帳を作成する")) << "VARO5 stayed busy";
    if (invoice) ASSERT_TRUE(Key("Right"));
    ASSERT_TRUE(Key("Tab"));
    ASSERT_TRUE(Type("ROAD"));
    Look(invoice ? "i2-dialog101" : "e2-dialog101");
    PostMessage(d101, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitGone(d101)) << plat::test::RegisteredTitles();
    TanpLedgerRecord ledger{};
    ASSERT_TRUE(plat::test::WaitUntil([&] { return (ledger = Ledgers()[0]).kind != 0; }, 30000));
    EXPECT_EQ(ledger.kind, invoice ? 1 : 2);
    EXPECT_EQ(FieldText(ledger.name), "ROAD");
    EXPECT_EQ(FieldText(ledger.fileName), "ta001");

    // 新しく作成する (118) with what it proposes.
    ASSERT_TRUE(Activate(kVaro5Title));
    ASSERT_TRUE(Click(newEntry_, "新しく作成する of VARO5")) << "VARO5 stayed busy";
    const std::string caption = invoice ? "新しく請求書を作成する" : "新しく見積書を作成する";
    HWND d118 = WaitForWindow(caption);
    ASSERT_NE(d118, nullptr) << plat::test::RegisteredTitles();
    Look(invoice ? "i3-dialog118" : "e3-dialog118");
    PostMessage(d118, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitGone(d118)) << plat::test::RegisteredTitles();
    TanpEntryRecord entry{};
    ASSERT_TRUE(plat::test::WaitUntil([&] { return (entry = EntryOf(ledger, 0)).kind != 0; }, 30000));
    EXPECT_EQ(entry.kind, invoice ? 1 : 2);
    EXPECT_EQ(FieldText(entry.stem), "ta001001");
    EXPECT_EQ(entry.total, 0.0);
    EXPECT_EQ(entry.printed, 0);

    // A click on the entry: the hand-off through param.txt, VARO5 goes and varo4 comes.
    ASSERT_TRUE(Activate(kVaro5Title));
    ASSERT_TRUE(Click(entry0_, "the first entry of VARO5")) << "VARO5 stayed busy";
    ASSERT_TRUE(WaitGone(varo5)) << plat::test::RegisteredTitles();
    char block[PARAM_LINES][PARAM_SLOT] = {};
    ParamFileRead(block);
    EXPECT_STREQ(block[0], invoice ? "4" : "3") << "the kind varo4 starts as";
    EXPECT_STREQ(block[2], "0,(null),ta001,ta001001");
    const std::string title = FieldText(entry.customer) + "- No." + FieldText(entry.number) + " - " +
                              FieldText(entry.kouji) + "(" + FieldText(entry.kenmei) + ")";
    HWND varo4 = WaitForWindow(title);
    ASSERT_NE(varo4, nullptr) << "varo4 never came up as " << title << ":" << plat::test::RegisteredTitles();
    ASSERT_TRUE(Activate(title));
    // The menu bar right of its items.
    ASSERT_TRUE(IdleIn(title, -200, 8, "the menu bar of varo4")) << "varo4 stayed busy";
    Look(invoice ? "i4-varo4" : "e4-varo4");

    // A row typed into the sheet: name, quantity 3 and unit price 1,250 (3,750 yen).
    ASSERT_TRUE(Type("PIPE"));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Type("3"));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Key("Return"));
    ASSERT_TRUE(Type("1250"));
    ASSERT_TRUE(Key("Return"));
    Look(invoice ? "i5-typed" : "e5-typed");
    PostMessage(varo4, WM_COMMAND, kVaro4Save, 0);
    EXPECT_TRUE(plat::test::WaitUntil([&] { return EntryOf(ledger, 0).total == 3750.0; }, 60000))
        << "saved: " << EntryOf(ledger, 0).total;

    // Printed on the PDF printer: the entry is marked printed.
    PostMessage(varo4, WM_COMMAND, kVaro4Print, 0);
    HWND print = WaitForWindow("印刷");
    ASSERT_NE(print, nullptr) << plat::test::RegisteredTitles();
    Look(invoice ? "i6-print" : "e6-print");
    PostMessage(print, WM_COMMAND, MAKEWPARAM(kPrintButton, BN_CLICKED), 0);
    EXPECT_TRUE(plat::test::WaitUntil([&] { return EntryOf(ledger, 0).printed == 1; }, 60000)) << plat::test::RegisteredTitles();
    PostMessage(print, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitGone(print)) << plat::test::RegisteredTitles();

    // 台帳一覧: VARO5 again, on the same ledger, its entry with the amount and the mark.
    PostMessage(varo4, WM_COMMAND, kVaro4Ledgers, 0);
    ASSERT_TRUE(WaitGone(varo4)) << plat::test::RegisteredTitles();
    varo5 = WaitForWindow(kVaro5Title);
    ASSERT_NE(varo5, nullptr) << "VARO5 did not come back:" << plat::test::RegisteredTitles();
    entry = EntryOf(ledger, 0);
    EXPECT_EQ(entry.total, 3750.0);
    EXPECT_EQ(entry.printed, 1);
    EXPECT_EQ(GetDaichouV5(), 0) << "VARO5 opens the same ledger";
    ASSERT_TRUE(Activate(kVaro5Title));
    Look(invoice ? "i7-back" : "e7-back");
    PostMessage(varo5, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitGone(varo5));
  }

  fs::path suiteDir_;
  std::string pdfDir_;
  Point newEntry_, entry0_;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

TEST_F(RoadTest, AnEstimateLedgerToVaro4AndBack) { Road(false); }
TEST_F(RoadTest, AnInvoiceLedgerToVaro4AndBack) { Road(true); }

// 画面ｻｲｽﾞ by its keys (Ctrl+S three quarters, Ctrl+Shift+S nine tenths of the screen's
// height, again the whole screen): the window takes the height, and the ledger screen is
// laid out into what the window leaves, all four entries inside it.
TEST_F(RoadTest, ScreenSizeKeysShrinkTheWindowAndTheScreenFollows) {
  Open();
  ASSERT_TRUE(plat::test::SyncWithWindowManager());
  HDC dc = ::GetDC(nullptr);
  const int screenH = GetDeviceCaps(dc, VERTRES);
  ::ReleaseDC(nullptr, dc);
  auto settle = [&] {
    RECT last{}, now{};
    plat::test::WaitUntil([&] {
      plat::PumpMessages(50);
      ::GetWindowRect(frameHwnd_, &now);
      const bool same = now.left == last.left && now.top == last.top && now.right == last.right &&
                        now.bottom == last.bottom;
      last = now;
      return same;
    }, 20000);
  };
  settle();
  struct Step {
    const char* keys;
    int num, den;   // the window's height as a part of the screen's
    const char* shot;
  } steps[] = {{"ctrl+s", 3, 4, "size-34"}, {"ctrl+shift+s", 9, 10, "size-910"}, {"ctrl+s", 1, 1, "size-full"}};
  for (const Step& s : steps) {
    ASSERT_TRUE(Activate(kVaro5Title));
    // Once the window, laid out anew, shows the arrow.
    RECT b{};
    ::GetWindowRect(screen_->m_newEntry.m_hWnd, &b);
    ASSERT_TRUE(xdo_.WaitForArrowAt(0, (int)(b.left + b.right) / 2, (int)(b.top + b.bottom) / 2,
                                    "新しく作成する of VARO5", 120000, [] { plat::PumpMessages(20); }));
    ASSERT_TRUE(Key(s.keys));
    settle();
    RECT frame, client, view, last;
    ::GetWindowRect(frameHwnd_, &frame);
    ::GetClientRect(view_->m_hWnd, &view);
    ::GetClientRect(screen_->m_hWnd, &client);
    ::GetWindowRect(screen_->m_entries[3].m_hWnd, &last);
    POINT bottom{0, view.bottom};
    ::ClientToScreen(view_->m_hWnd, &bottom);
    // The frame's rectangle, title bar and borders included, is the part asked for (give or
    // take the borders, which a maximised window has not yet): the whole window, its status
    // bar too, lies on the screen.
    EXPECT_NEAR((int)(frame.bottom - frame.top), screenH * s.num / s.den, 8) << s.keys;
    EXPECT_LE((int)frame.bottom, screenH) << s.keys;
    EXPECT_EQ(client.right, view.right) << s.keys;
    EXPECT_EQ(client.bottom, view.bottom) << s.keys;
    EXPECT_LE(last.bottom, bottom.y) << "the last entry inside the window: " << s.keys;
    EXPECT_TRUE(plat::test::SaveWindowPng(frameHwnd_, plat::test::RunOutputFolder("varo5-road") + "/" + s.shot + ".png"));
  }
}

}  // namespace
