// The symbol choice 10002: bitmap and CAD symbol lists, their scroll ranges, the buttons'
// entries, the group names and the refusal of OK without a choice.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "dlg_rowattr.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "dlg_rzfsymbol.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/startup.h"

namespace {
using plat::test::DialogDriver;
using plat::test::PressButton;

// Runs the modal symbol choice against files laid out in a temporary suite. A test writes bitmaps,
// and for CAD symbols an ini with its folders, then registers a callback for dialog 10002 and
// calls SelectSymbol. That call returns only once the callback has closed the dialog with button 1
// (OK) or 2 (cancel), so checks on the open dialog sit in the callback and checks on the returned
// name and kind come after it. The files must exist before SelectSymbol, since the dialog builds
// its lists from them.
class SymbolDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSystemDrv("C:\\");
    char buf[300] = {};
    bmp_ = std::string(GetPathIni(buf)) + "bmp\\";
    ASSERT_TRUE(plat::MakeDirs(bmp_));
  }
  // The two-digit numbers make name order equal to index order, so a test can work out which file
  // a button shows. A second call with a larger n overwrites the first files and adds the rest: 24
  // and then 40 leaves 40, not 64.
  void Bitmaps(int n) {
    for (int i = 0; i < n; ++i) {
      char name[32];
      snprintf(name, sizeof name, "s%02d.bmp", i);
      suite_.Write(bmp_ + name, "BM");
    }
  }
  int Range(CDialog& d) {
    // Starting at -1 makes a scroll bar that reports nothing fail the check on lo.
    int lo = -1, hi = -1;
    static_cast<CScrollBar*>(d.GetDlgItem(182))->GetScrollRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    return hi;
  }
  plat::test::TempSuite suite_;
  plat::MessageBoxScript boxes_;
  std::string bmp_;
};

TEST(SymbolLastTopTest, RowsOfEight) {
  // The 24 buttons stand in rows of eight, and top counts rows. From 24 symbols on, the last top
  // is the number of rows beyond the first three, rounded up: 25 gives 1, 33 gives 2, and 1000
  // gives 976 / 8 = 122. Below 24 the answer is 1, even for an empty list.
  struct Case {
    int n, last;
  } cases[] = {{0, 1}, {23, 1}, {24, 0}, {25, 1}, {32, 1}, {33, 2}, {40, 2}, {1000, 122}};
  for (const Case& c : cases) EXPECT_EQ(SymbolLastTop(c.n), c.last) << c.n;
}

TEST_F(SymbolDialog, BitmapsScrollAndChooseByButton) {
  Bitmaps(23);
  DialogDriver driver;
  driver.On(10002, [&](CDialog& dd) {
    auto& d = static_cast<CRzfSymbolDlg&>(dd);
    EXPECT_FALSE(d.GetDlgItem(8106)->IsWindowVisible()) << "no CAD symbols offered";
    EXPECT_FALSE(d.GetDlgItem(183)->IsWindowVisible());
    EXPECT_EQ(Range(d), 1);
    d.OnVScroll(SB_LINEDOWN, 0, nullptr);
    d.OnVScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(d.m_bmp.top, 1) << "not beyond the last top row";
    // A button shows entry top * 8 + its index. With top 1, button 0 is s08 and button 14 is s22;
    // button 15 would be entry 23, one past the 23 bitmaps, so it is empty.
    PressButton(d, kSymbolButtons[0]);
    EXPECT_EQ(d.m_chosen, "s08.bmp");
    PressButton(d, kSymbolButtons[14]);
    EXPECT_EQ(d.m_chosen, "s22.bmp");
    PressButton(d, kSymbolButtons[15]);
    EXPECT_EQ(d.m_chosen, "") << "an empty button clears the choice";
    // OK without a choice shows the message and leaves the dialog open, which is why the presses
    // below still reach it.
    PressButton(d, 1);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text, "ｼﾝﾎﾞﾙが選択されていません。");
    PressButton(d, kSymbolButtons[3]);
    PressButton(d, 1);
  });
  char name[260] = {};
  int kind = 0;
  EXPECT_EQ(1, SelectSymbol(name, &kind, 0));
  EXPECT_STREQ(name, "s11.bmp");
  EXPECT_EQ(kind, 1);
}

TEST_F(SymbolDialog, ScrollRangesFollowTheCount) {
  for (int n : {24, 40}) {
    Bitmaps(n);
    DialogDriver driver;
    // Stays -1 if the callback never runs, so the comparison after SelectSymbol fails in that case
    // too.
    int range = -1;
    driver.On(10002, [&](CDialog& d) {
      range = Range(d);
      PressButton(d, 2);
    });
    char name[260] = {};
    int kind = 0;
    EXPECT_EQ(0, SelectSymbol(name, &kind, 0));
    EXPECT_EQ(range, n == 24 ? 0 : 2) << n;
  }
}

TEST_F(SymbolDialog, CadSymbolsByGroup) {
  Bitmaps(3);
  SetVeskoIni("C:\\CAD\\", 1);
  // [SYSTEM] lists the groups by section name. A group's NAME supplies its caption, shown with
  // ｼﾝﾎﾞﾙ added; 照明 has no NAME, so its section name is the caption. The drawings written below
  // sit in the group's DIR and begin with its DEFCODE.
  suite_.Write("C:\\CAD\\DENKID\\symbl.ini",
               "[SYSTEM]\r\nSC1=DEFAULT\r\nSC2=照明\r\n[DEFAULT]\r\nNAME=一般\r\nDIR=ippan\\\r\nDEFCODE=1001\r\n"
               "[照明]\r\nDIR=light\\\r\nDEFCODE=1002\r\n");
  for (int i = 0; i < 40; ++i) {
    char name[40];
    snprintf(name, sizeof name, "C:\\CAD\\DENKID\\light\\1002s%02d.otcf", i);
    suite_.Write(name, "x");
  }
  suite_.Write("C:\\CAD\\DENKID\\ippan\\1001a.otcf", "x");
  // Same folder and code, but the wrong extension: the first group must still count one symbol.
  suite_.Write("C:\\CAD\\DENKID\\ippan\\1001b.rzf", "x");
  DialogDriver driver;
  driver.On(10002, [&](CDialog& dd) {
    auto& d = static_cast<CRzfSymbolDlg&>(dd);
    ASSERT_EQ(d.m_groupCount, 2);
    EXPECT_EQ(d.m_groupNames[0], "一般ｼﾝﾎﾞﾙ");
    EXPECT_EQ(d.m_groupNames[1], "照明");
    EXPECT_EQ(d.m_cad.count, 1) << "symbol drawings are .otcf";
    EXPECT_FALSE(d.GetDlgItem(183)->IsWindowVisible());
    PressButton(d, 8106);
    EXPECT_EQ(d.m_mode, 2);
    EXPECT_TRUE(d.GetDlgItem(183)->IsWindowVisible());
    // The group choice is a second modal dialog inside the first. Its callback has to be in place
    // before button 183 is pressed, because that press does not return until dialog 10001 is
    // closed.
    DialogDriver inner;
    inner.On(10001, [](CDialog& g) {
      plat::test::SetCheck(g, 8105, 0);
      plat::test::SetCheck(g, 8106, 1);
      PressButton(g, 1);
    });
    PressButton(d, 183);
    EXPECT_EQ(d.m_group, 1);
    EXPECT_EQ(d.m_cad.count, 40);
    EXPECT_EQ(Range(d), 2);
    d.OnVScroll(SB_THUMBPOSITION, 2, nullptr);
    // Top 2 and the last button give 2 * 8 + 23 = 39, the last of the 40 drawings.
    PressButton(d, kSymbolButtons[23]);
    EXPECT_EQ(d.m_chosen, "1002s39.otcf");
    PressButton(d, 1);
  });
  char name[260] = {};
  int kind = 0;
  EXPECT_EQ(1, SelectSymbol(name, &kind, 1));
  EXPECT_STREQ(name, "1002s39.otcf");
  EXPECT_EQ(kind, 2);
}

// The dialog in both modes, with the suite's screen bitmaps and symbol drawings of ours.
TEST_F(SymbolDialog, Screenshots) {
  namespace fs = std::filesystem;
  for (auto& f : fs::directory_iterator(fs::path(ULDRA_SOURCE_DIR) / "apps/varo4/res/bmp"))
    if (f.path().extension() == ".bmp") fs::copy_file(f.path(), suite_.host(bmp_) + "/" + f.path().filename().string());
  SetVeskoIni("C:\\CAD\\", 1);
  suite_.Write("C:\\CAD\\DENKID\\symbl.ini", "[SYSTEM]\r\nSC1=DEFAULT\r\n[DEFAULT]\r\nDIR=ippan\\\r\nDEFCODE=1001\r\n");
  ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\DENKID\\ippan"));
  for (int k = 0; k < 3; ++k) {   // a lamp: a circle with a cross, in three sizes
    QorvDbHandle h{};
    ASSERT_TRUE(QorvCreateDB(&h));
    QorvDbInfo* info = QorvGetDbInfoPtr(0, &h);
    info->paperWidth = info->paperHeight = 20, info->scale = 1;
    info->colors[0].red = info->colors[0].green = info->colors[0].blue = 255;
    QorvElement c{};
    qorv_rec::SetKind(c, QORV_CIRCLE);
    // Radii 3, 5 and 7: the largest circle is 14 across and fits the 20 by 20 paper.
    qorv_rec::SetF64(c, QE_RADIUS, 3.0 + 2 * k);
    QorvAppendElement(&c, &h);
    // Two diagonals through the origin make the cross. The factor 0.7 is just under 1/√2, so the
    // ends stay inside the circle: for radius 3 they lie at 2.1, 2.1, about 2.97 from the centre.
    for (int d = 0; d < 2; ++d) {
      QorvElement l{};
      qorv_rec::SetKind(l, QORV_LINE);
      const double r = 3.0 + 2 * k;
      qorv_rec::SetF64(l, QE_X1, -r * 0.7);
      qorv_rec::SetF64(l, QE_Y1, d ? r * 0.7 : -r * 0.7);
      qorv_rec::SetF64(l, QE_X2, r * 0.7);
      qorv_rec::SetF64(l, QE_Y2, d ? -r * 0.7 : r * 0.7);
      QorvAppendElement(&l, &h);
    }
    int32_t status = 0;
    const std::string path = "C:\\CAD\\DENKID\\ippan\\1001lamp" + std::to_string(k) + ".otcf";
    ASSERT_EQ(1, QorvSaveFileOfRZU(path.c_str(), &h, &status));
    QorvDeleteDB(&h);
  }
  const std::string out = plat::test::RunOutputFolder("varo4-cad-shots");
  DialogDriver driver;
  driver.On(10002, [&](CDialog& d) {
    d.ShowWindow(SW_SHOW);
    d.RedrawWindow();
    // Lets the pending paint messages run before the window is captured.
    plat::PumpMessages(30);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, out + "/dlg-10002-bitmaps.png"));
    PressButton(d, 8106);
    d.RedrawWindow();
    plat::PumpMessages(30);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, out + "/dlg-10002-cad.png"));
    PressButton(d, 2);
  });
  char name[260] = {};
  int kind = 0;
  // The result is ignored: the callback cancels, and this test is after the pictures only.
  SelectSymbol(name, &kind, 1);
}
}  // namespace
