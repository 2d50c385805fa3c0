// The symbol selection of the material-names editor: bitmap symbols of the bitmap folder
// and CAD symbols of the symbol library by group, the grid's scroll and click rules, and
// what the editor receives.
#include <string>
#include <vector>

#include "auxfixture.h"
#include "dlg_symbolsel.h"
#include "plat/files.h"

// Drives the symbol selection dialog 172 over folders the tests fill themselves, since the grid's
// scroll range and cell indexes follow from the files present. A test writes its bitmaps, settings
// and library files, opens the editor, then hands Run an action that plays the user inside the
// dialog. The action ends the dialog with OK or 取消, after which Run returns and name and kind hold
// what the editor would get. Values seen while the dialog is open are kept in locals for the
// checks that follow.
CQuenzApp theApp;

namespace {

// A 2 x 2 24-bit bitmap file of one colour.
std::string SmallBmp(uint32_t bgr) {
  std::string b;
  // Appends the low n bytes of v, lowest byte first, as the bitmap headers need: put(54, 4) gives
  // 36 00 00 00 in hex. Higher bits are dropped.
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  b += "BM";
  // File size: 14 bytes of file header, 40 of info header and 16 of pixels. The pixels start at 14
  // + 40 = 54.
  put(14 + 40 + 16, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(2, 4);
  put(2, 4);
  put(1, 2);
  put(24, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (int row = 0; row < 2; ++row) {
    put(bgr, 3);
    put(bgr, 3);
    // Bitmap rows are padded to a multiple of four bytes: two pixels take 6, so 2 more make 8.
    put(0, 2);
  }
  return b;
}

class SymbolSelect : public AidWindow {
 protected:
  void Bitmaps(int n) {
    // Clears earlier files so that exactly n symbols are listed. The two-digit names keep name
    // order equal to index order, which lets a test expect s15.bmp at index 15.
    plat::RemoveTree("C:\\ULDRA\\bmp");
    plat::MakeDirs("C:\\ULDRA\\bmp");
    for (int i = 0; i < n; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "C:\\ULDRA\\bmp\\s%02d.bmp", i);
      ASSERT_TRUE(plat::WriteWholeFile(name, SmallBmp(0x102030u * (uint32_t)(i + 1))));
    }
  }
  // Runs the selection from the names editor with the action in the dialog.
  int Run(std::function<void(CSymbolSelDlg&)> action, std::string* name, int* kind) {
    // The action has to be registered before the call below, which opens the dialog and comes back
    // only when it has closed.
    driver_->On(172, [action](CDialog& d) { action(dynamic_cast<CSymbolSelDlg&>(d)); });
    return RunSymbolSelect(Ed(), name, kind);
  }
  static void Scroll(CSymbolSelDlg& d, UINT code, int pos = 0) {
    ::SendMessage(d.m_hWnd, WM_VSCROLL, MAKEWPARAM(code, pos), (LPARAM)::GetDlgItem(d.m_hWnd, 182));
  }
  static void Button(CSymbolSelDlg& d, int id) { ::SendMessage(d.m_hWnd, WM_COMMAND, (WPARAM)id, 0); }
  static int ScrollMax(CSymbolSelDlg& d) {
    int lo = 0, hi = 0;
    ::GetScrollRange(::GetDlgItem(d.m_hWnd, 182), SB_CTL, &lo, &hi);
    return hi;
  }
};

TEST_F(SymbolSelect, LastFirstRowOfTheGrid) {
  // From 24 symbols up the values fit rows of eight with three rows in view: 25 symbols need 4
  // rows, 4 - 3 = 1, and 1000 need 125, 125 - 3 = 122. Shorter lists, even an empty one, expect 1.
  struct Case { int n, last; } cases[] = {{0, 1}, {23, 1}, {24, 0}, {25, 1}, {32, 1}, {33, 2}, {1000, 122}};
  for (const Case& c : cases) EXPECT_EQ(CSymbolSelDlg::LastFirstRow(c.n), c.last) << c.n;
}

TEST_F(SymbolSelect, BitmapsScrollByRowsAndAClickTakesTheNameUnderIt) {
  Bitmaps(23);
  OpenEditor();
  std::string name;
  int kind = 0;
  int rangeMax = -1, shown = -1;
  bool cadVisible = true;
  std::vector<std::string> boxes;
  const int ok = Run(
      [&](CSymbolSelDlg& d) {
        rangeMax = ScrollMax(d);
        cadVisible = ::IsWindowVisible(::GetDlgItem(d.m_hWnd, 293)) != 0;
        Scroll(d, SB_LINEDOWN);
        Scroll(d, SB_LINEDOWN);   // not past the last first row
        shown = d.m_bmpTop;
        // A cell's index is the top row times 8 plus its offset from control 410, here 1 * 8 + 7 =
        // 15.
        Button(d, 410 + 7);       // index 15
        EXPECT_EQ(d.m_strSelect, "s15.bmp");
        // 1 * 8 + 15 = 23, while the last of the 23 files has index 22.
        Button(d, 410 + 15);      // index 23: past the end, the selection empties
        EXPECT_EQ(d.m_strSelect, "");
        Button(d, IDOK);          // refused
        EXPECT_FALSE(boxes_->boxes().empty());
        // Back at row 0 the offset is the index itself, so the next click takes s02.bmp. That this
        // works shows the refused OK left the dialog open.
        Scroll(d, SB_LINEUP);
        Button(d, 410 + 2);
        Button(d, IDOK);
      },
      &name, &kind);
  EXPECT_EQ(rangeMax, 1);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(cadVisible) << "no CAD link";
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "ｼﾝﾎﾞﾙが選択されていません。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(name, "s02.bmp");
  EXPECT_EQ(kind, 1);

  // 取消 gives nothing.
  EXPECT_EQ(Run([](CSymbolSelDlg& d) { Button(d, 410); Button(d, IDCANCEL); }, &name, &kind), 0);
  // name still held s02.bmp from the first run, so 取消 must empty it even though a cell was
  // clicked.
  EXPECT_EQ(name, "");
}

TEST_F(SymbolSelect, CadSymbolsByGroupWithTheCadLink) {
  Bitmaps(33);
  Settings(
      "[SYSTEM]\r\nDESIGNER=1\r\nVESKO=C:\\ULDRA\\\r\n");
  // SC1 and SC2 list the groups; each group's section gives its folder and the code its file names
  // start with. DEFAULT is shown as 一般ｼﾝﾎﾞﾙ.
  Put("C:\\ULDRA\\DENKID\\symbl.ini",
      "[SYSTEM]\r\nSC1=DEFAULT\r\nSC2=照明\r\n[DEFAULT]\r\nDIR=std\\\r\nDEFCODE=0000\r\n"
      "[照明]\r\nDIR=light\\\r\nDEFCODE=1001\r\n");
  for (const char* f : {"0000a.otcf", "0000b.otcf"}) Put(std::string("C:\\ULDRA\\DENKID\\std\\") + f, "");
  for (int i = 0; i < 26; ++i) Put("C:\\ULDRA\\DENKID\\light\\1001l" + std::to_string(10 + i) + ".otcf", "");
  OpenEditor();
  std::string name;
  int kind = 0;
  std::vector<std::string> groups;
  int bmpMax = -1, cadMax = -1, lightMax = -1;
  bool groupShown = true;
  const int ok = Run(
      [&](CSymbolSelDlg& d) {
        groups = d.m_groupNames;
        bmpMax = ScrollMax(d);
        groupShown = ::IsWindowVisible(::GetDlgItem(d.m_hWnd, 183)) != 0;
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(d.m_hWnd, 293)));
        // Row 2 is the last first row for 33 bitmaps (5 rows - 3), so the click below takes 2 * 8
        // + 8 = 24.
        Scroll(d, SB_THUMBPOSITION, 2);
        Button(d, 410 + 8);   // bitmap 24
        Button(d, 293);
        cadMax = ScrollMax(d);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(d.m_hWnd, 183)));
        EXPECT_EQ(d.m_strSelect, "s24.bmp") << "the selection survives switching the kind";
        // Registered before control 183 is pressed, because the group dialog 2351 opens and closes
        // within that press. Its 293 is a check box of its own, not the selection dialog's button
        // of that number.
        driver_->On(2351, [](CDialog& g) {
          g.CheckDlgButton(291, 0);
          g.CheckDlgButton(293, 1);
          ::SendMessage(g.m_hWnd, WM_COMMAND, IDOK, 0);
        });
        Button(d, 183);
        lightMax = ScrollMax(d);
        Scroll(d, SB_LINEDOWN);
        // The names run from 1001l10 to 1001l35, so index 1 * 8 + 1 = 9 is 1001l19.otcf.
        Button(d, 410 + 1);   // index 9
        Button(d, IDOK);
      },
      &name, &kind);
  EXPECT_EQ(groups, (std::vector<std::string>{"一般ｼﾝﾎﾞﾙ", "照明"}));
  EXPECT_EQ(bmpMax, 2);
  EXPECT_FALSE(groupShown);
  EXPECT_EQ(cadMax, 1);
  EXPECT_EQ(lightMax, 1);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(name, "1001l19.otcf");
  EXPECT_EQ(kind, 2);
}

// Checks no values; it only takes pictures of the dialog, first with bitmaps and then with CAD
// symbols.
TEST_F(SymbolSelect, Pictures) {
  Bitmaps(12);
  Settings("[SYSTEM]\r\nDESIGNER=1\r\nVESKO=C:\\ULDRA\\\r\n");
  Put("C:\\ULDRA\\DENKID\\symbl.ini", "[SYSTEM]\r\nSC1=DEFAULT\r\n[DEFAULT]\r\nDIR=std\\\r\nDEFCODE=0000\r\n");
  Put("C:\\ULDRA\\DENKID\\std\\0000a.otcf", "");
  OpenEditor();
  std::string name;
  int kind = 0;
  Run(
      [&](CSymbolSelDlg& d) {
        QuenzShot(d.m_hWnd, "172-symbolsel-bmp.png");
        Button(d, 293);
        QuenzShot(d.m_hWnd, "172-symbolsel-cad.png");
        Button(d, IDCANCEL);
      },
      &name, &kind);
}

}  // namespace
