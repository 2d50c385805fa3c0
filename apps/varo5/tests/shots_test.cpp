// Pictures of what a user sees, left in the run's output folder ("varo5-shots", or
// $ULDRA_SHOT_DIR): the ledger screen with and without the CAD link, a picked ledger, a
// picked entry, the search frame, and the four dialogs. Their checks are what the
// pictures must show: the open book's colour and the picked entry's opened book.
#include <cstdlib>
#include <filesystem>

#include "plat/paint.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "uldratest/testsupport.h"
#include "varo5winfixture.h"

// Opens the ledger screen on prepared files, brings it into each state worth a picture and saves
// the window as a PNG, checking a few pixels on the way. The screen test runs once without and
// once with the CAD link; the dialog test takes its pictures from scripts that run while each
// dialog is open.
CVaro5App theApp;

namespace {

class ShotsTest : public Varo5WindowTest {
 protected:
  void SetUp() override {
    Varo5WindowTest::SetUp();
    namespace fs = std::filesystem;
    // The bitmaps go into the test's own C: drive before a test opens the screen, so the pictures
    // show the real artwork.
    fs::copy(fs::path(ULDRA_SOURCE_DIR) / "data/install/BMP", Host("C:\\ULDRA\\BMP"), fs::copy_options::recursive);
    std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
    l[0] = Ledger(1, 2, "本社ビル");
    l[1] = Ledger(2, 1, "請求台帳");
    // Slot 4 leaves two empty shelf places before it, so the pictures show gaps as well.
    l[4] = Ledger(3, 2, "倉庫");
    WriteLedgers(l);
    std::vector<TanpEntryRecord> e(TANP_ENTRIES);
    for (int i = 0; i < 5; ++i) e[(size_t)i] = Entry(1, i + 1, i == 1 ? 4 : 2, "空調設備工事");
    e[0].printed = 0;
    e[2].total = 12345678;
    WriteEntryFile(1, e);
    SetDaichouV5(0);
  }
  void Shot(HWND h, const char* name) {
    // Lets pending paint messages run first, or the picture could show the state before the last
    // command.
    plat::PumpMessages(30);
    EXPECT_TRUE(plat::test::SaveWindowPng(h, Varo5ShotDir() + "/" + name + ".png")) << name;
  }
};

class CadShotsTest : public ShotsTest, public ::testing::WithParamInterface<int> {};

TEST_P(CadShotsTest, LedgerScreenWithAndWithoutTheCadLink) {
  {
    const int cad = GetParam();
    // Set before Open, because the check below expects the CAD radio to have a window only when
    // the link is on.
    Varo5Program().cad = cad;
    Open();
    ::MoveWindow(frameHwnd_, 0, 0, 1280, 800, TRUE);
    plat::PumpMessages(50);
    Shot(frameHwnd_, cad ? "screen-cad" : "screen");
    EXPECT_EQ(screen_->m_actions[1].m_hWnd != nullptr, cad == 1) << "the CAD radio only with the link";
    if (cad == 1) {
      Menu(ID_V5_MOVE);
      EXPECT_EQ(screen_->m_mode, 4);
      ClickBook(4);
      EXPECT_EQ(screen_->m_mode, 5);
      Shot(frameHwnd_, "picked-ledger");
      const RECT& r = screen_->m_books[4].grab;
      (void)r;
      RECT c;
      ::GetClientRect(screen_->m_books[4].m_hWnd, &c);
      // Samples the middle of the second row from the bottom of the book.
      EXPECT_EQ(plat::test::WindowPixel(screen_->m_books[4].m_hWnd, c.right / 2, c.bottom - 2), RGB(0, 255, 0))
          << "the green bar of the picked ledger";
      Menu(ID_V5_CANCEL);
      Menu(ID_V5_COPYUP);
      ClickEntry(1);
      Shot(frameHwnd_, "picked-entry");
      Menu(ID_V5_CANCEL);
      // Sets up by hand what the search dialog would, with entry 2 as the hit; the repaint draws
      // the red frame, sampled one row below the top edge.
      screen_->m_searching = 1;
      Varo5().currentEntry = 2;
      screen_->RepaintEntries();
      Shot(frameHwnd_, "search-frame");
      RECT ec;
      ::GetClientRect(screen_->m_entries[2].m_hWnd, &ec);
      EXPECT_EQ(plat::test::WindowPixel(screen_->m_entries[2].m_hWnd, ec.right / 2, 1), RGB(255, 0, 0));
      screen_->m_searching = 0;
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Link, CadShotsTest, ::testing::Values(0, 1));

TEST_F(ShotsTest, TheFourDialogs) {
  Open();
  // Queues the script, so it must be called before the command that opens the dialog. The name is
  // captured by value since the script runs after this lambda has returned, and Cancel closes the
  // dialog.
  auto shoot = [this](int id, const char* name) {
    driver_->On(id, [this, name](CDialog& d) {
      EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, Varo5ShotDir() + "/" + name + ".png"));
      plat::test::PressButton(d, IDCANCEL);
    });
  };
  shoot(IDD_DAICHOUNEW, "dialog101");
  Menu(ID_V5_NEWLEDGER);
  shoot(IDD_TANPMITUNEW, "dialog118");
  screen_->NewEntry();
  shoot(IDD_DAICHOUCHG, "dialog116");
  Menu(ID_V5_CHANGE);
  ClickBook(0);
  shoot(IDD_TANPMITUCHG, "dialog119");
  Menu(ID_V5_CHANGE);
  ClickEntry(0);
  // Each script met its dialog and no other dialog appeared.
  EXPECT_TRUE(driver_->unanswered().empty());
  EXPECT_EQ(driver_->opened().size(), 4u);
}

}  // namespace
