// The digitizer through the estimate window: 20003 connects a tablet on a pseudo-terminal
// and loads the panel, presses from the tablet become a priced material row after the
// sheet's last material row and a quantity in the current cell, 20005/20006 show and hide
// the monitors, saving ends the session but keeps the tablet, 20004 lets it go.
#include <cstdlib>
#include <cstring>
#include <string>

#include "degicomm/degicomm.h"
#include "degipanel.h"
#include "dlg_degimon.h"
#include "plat/dialog.h"
#include "plat/serial.h"
#include "plat/window.h"
#include "plat/windowpictures.h"
#include "sheetedit.h"
#include "estwindow.h"
#include "varo4ids.h"

CVaro4App theApp;

namespace {

class DegiView : public EstWindow {
 protected:
  void SetUp() override {
    ViewEnv::SetUp();
    WriteDegiPanel(suite);
    WriteDegiMaster();
    tablet.Settings();
    ASSERT_TRUE(player.CreateEx(0, nullptr, "player", WS_OVERLAPPED, RECT{0, 0, 10, 10}, nullptr, 0));
  }
  void TearDown() override {
    CloseWindow();
    DegiEndSession(nullptr);
    DegiDisconnect(nullptr);
    ViewEnv::TearDown();
  }
  void Open() {
    OpenWindow();
    if (!view_) return;
    view_->m_soundWnd = player.m_hWnd;
  }
  // Presses on the tablet, then waits until the view has handled them.
  bool Until(const std::function<bool()>& done) {
    return plat::test::WaitUntil([&] {
      plat::PumpMessages(10);
      return done();
    }, 20000);
  }

  PtyTablet tablet;
  VoicePlayer player;
};

TEST_F(DegiView, TakeOffsIntoARowAndACell) {
  WriteLevel1([&] {
    auto s = Blank();
    s->rows[0] = VRow(1, "既存材料1", 2, 100);
    s->rows[1] = VRow(1, "既存材料2", 3, 100);
    s->rows[2] = VRow(32, "");
    return s;
  }().get());
  Open();
  Cmd(20003);
  ASSERT_EQ(view_->m_degiOpen, 1);
  ASSERT_NE(DegiPavrelMonitor(), nullptr);
  // A second start is told that the monitor runs.
  boxes.Clear();
  Cmd(20003);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().text, "ﾃﾞｼﾞﾓﾆﾀは既に起動されています。");

  // A length at 1/50 taken off into a material row.
  const int before = WhatIsEndOfZairyou(Sheet());
  for (LPARAM p : {Cell(50, "1/50"), Cell(4), DrawingPress(1000, 1000), DrawingPress(2000, 1000), Cell(9),
                   Cell(60, "ＶＶＦ"), Cell(2)})
    tablet.Press(p);
  ASSERT_TRUE(Until([&] { return std::strcmp(Sheet()->rows[before].name, "ＶＶＦ") == 0; }));
  const SheetRow& row = Sheet()->rows[before];
  EXPECT_EQ(row.kind, 1);
  EXPECT_FLOAT_EQ(row.takeoffQty, 5.0f);
  EXPECT_STREQ(row.spec, "2.0-2C");
  EXPECT_EQ(Sheet()->rows[before + 1].kind, 32);   // the row that stood there moved down
  EXPECT_STREQ(Sheet()->rows[before - 1].name, "既存材料2");
  // The take-off's points went into the history file.
  const std::string hist = suite.Read(std::string((const char*)GetWorkDrv()) + "degihist.txt");
  EXPECT_EQ(hist, "1,5,5,電線,電線\r\n1,10,5,電線,電線\r\n");

  // The same length into a quantity cell: the editor moves one row down.
  SheetCellPos cell{-1, 0};
  for (int c = 0; c <= view_->LastColumn(); ++c)
    if (view_->GetColumnKind(view_->m_topRow, SheetCellPos{c, 0}) == 4) cell = SheetCellPos{c, 0};
  ASSERT_GE(cell.col, 0);
  view_->MoveCellEdit(cell, 0, 0);
  tablet.Press(Cell(3));
  ASSERT_TRUE(Until([&] { return view_->m_curCell.row == 1; }));
  char text[64] = {};
  view_->GetDocument()->GetCellText(view_->m_topRow, 4, 0, text);
  EXPECT_EQ(crt_atof(text), 5.0) << text;
  // A quantity on a cell that is no quantity column: voice 267.
  view_->MoveCellEdit(SheetCellPos{1, 1}, 0, 0);
  player.Take();
  tablet.Press(Cell(3));
  ASSERT_TRUE(Until([&] { return !player.voices.empty() && player.voices.back() == 267; }));

  // A material name cell selects that group in the view's name list, user master first.
  view_->TogglePanel(0);
  view_->SetMstKind(1);
  tablet.Press(Cell(11));
  ASSERT_TRUE(Until([&] { return view_->m_lowerPane == 1; }));
  EXPECT_EQ(view_->m_mstKind, 0);
  ASSERT_NE(view_->m_pZaiList[0], nullptr);
  EXPECT_EQ(view_->m_pZaiList[0]->GetCurSel(), 1);

  // The monitors hide and show with the view's switch.
  Cmd(20006);
  EXPECT_FALSE(DegiPavrelMonitor()->IsWindowVisible());
  Cmd(20005);
  EXPECT_TRUE(DegiPavrelMonitor()->IsWindowVisible());
  EXPECT_TRUE(DegiLengthMonitor()->IsWindowVisible());

  // Saving ends the session and keeps the tablet: presses are ignored.
  boxes.Clear();
  Cmd(32868);
  EXPECT_EQ(DegiPavrelMonitor(), nullptr);
  EXPECT_EQ(view_->m_degiOpen, 1);
  tablet.Press(Cell(4));
  tablet.Press(DrawingPress(1000, 1000));
  plat::PumpMessages(100);
  Cmd(20004);
  EXPECT_EQ(view_->m_degiOpen, 0);
  // The port is free again.
  plat::SerialPort other;
  EXPECT_EQ(other.Open(3), plat::SerialPort::kOpened);
}

TEST_F(DegiView, MonitorPictures) {
  Open();
  Cmd(20003);
  ASSERT_EQ(view_->m_degiOpen, 1);
  const std::string out = plat::test::RunOutputFolder("degi-monitors");
  for (LPARAM p : {Cell(50, "1/50"), Cell(60, "ＩＶ"), Cell(30, "-100P"), Cell(15), DrawingPress(1000, 1000),
                   DrawingPress(3000, 1000), DrawingPress(3000, 3000), DrawingPress(1500, 3000)})
    tablet.Press(p);
  ASSERT_TRUE(Until([&] { return MonGet(39) == "4"; }));
  tablet.Press(DrawingPress(2500, 500));   // crosses the first edge: the clash point
  ASSERT_TRUE(Until([&] { return static_cast<CPavrelMonitor*>(DegiPavrelMonitor())->m_message == "不正な位置です。"; }));
  plat::PumpMessages(50);
  EXPECT_TRUE(plat::test::SaveWindowPng(DegiPavrelMonitor()->m_hWnd, out + "/pavrel.png"));
  EXPECT_TRUE(plat::test::SaveWindowPng(DegiAreaMonitor()->m_hWnd, out + "/area-clash.png"));
  // The message cell paints in the sheet's colour 17 (text 170,0,0 on 255,119,200).
  for (LPARAM p : {Cell(12), Cell(9)}) tablet.Press(p);
  ASSERT_TRUE(Until([&] { return DegiEngine().mode == 0; }));
  plat::PumpMessages(50);
  EXPECT_TRUE(plat::test::SaveWindowPng(DegiAreaMonitor()->m_hWnd, out + "/area-closed.png"));
  RECT trace = DegiTraceRect(DegiAreaMonitor());
  EXPECT_EQ(plat::test::WindowPixel(DegiAreaMonitor()->m_hWnd, (trace.left + trace.right) / 2,
                                    (trace.top + trace.bottom) / 2),
            RGB(0, 255, 0));   // the closed polygon is filled green
  EXPECT_EQ(plat::test::WindowPixel(DegiAreaMonitor()->m_hWnd, 1, 1), RGB(255, 255, 200));   // background 0
  for (LPARAM p : {Cell(4), DrawingPress(1000, 1000), DrawingPress(2000, 1500), DrawingPress(2500, 1000)})
    tablet.Press(p);
  ASSERT_TRUE(Until([&] { return MonGet(39) == "3"; }));
  plat::PumpMessages(50);
  EXPECT_TRUE(plat::test::SaveWindowPng(DegiLengthMonitor()->m_hWnd, out + "/length.png"));
  Cmd(20004);
}

}  // namespace
