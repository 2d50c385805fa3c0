// The digitizer's monitors: the panel monitor's place, caption, check box, scale fields
// and painted cells; the length monitor's multiplier; the area monitor's board values;
// and the traces both draw, on a recording device.
#include <gtest/gtest.h>

#include <string>

#include "degipanel.h"
#include "dlg_degimon.h"
#include "dlgtext.h"
#include "dunmar3/dunmar3.h"
#include "plat/dc.h"
#include "plat/dialog.h"
#include "plat/gdi.h"
#include "plat/fonts.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

namespace {

class DegiMonitors : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCwd();
    SetSystemDrv("C:\\");
    SetIniFolder();
    WriteDegiPanel(suite);
    ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_OVERLAPPED, RECT{0, 0, 100, 100}, nullptr, 0));
    DegiEngine().view = view.m_hWnd;
  }
  void TearDown() override {
    PavrelMonitorCmd(view.m_hWnd, 11, 0, 0);
    DegiLengthMonitorCmd(view.m_hWnd, 11, 0, 0);
    DegiAreaMonitorCmd(view.m_hWnd, 11, 0, 0);
    DegiEngine().view = nullptr;
  }
  CPavrelMonitor* Panel() { return static_cast<CPavrelMonitor*>(DegiPavrelMonitor()); }

  plat::test::TempSuite suite;
  plat::MessageBoxScript boxes;
  CWnd view;
};

TEST_F(DegiMonitors, PanelMonitorPlaceCaptionAndFields) {
  SetHistPavrelPos(1500, -20, 0, 0, 1);
  ASSERT_EQ(PavrelMonitorCmd(view.m_hWnd, 10, (3 << 16) | 1, 0), 1);
  RECT r{};
  Panel()->GetWindowRect(&r);
  EXPECT_EQ(r.left, 1000);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(MonGet(41), "1");
  EXPECT_FALSE(Panel()->GetDlgItem(1119)->IsWindowVisible());   // started without Shift
  char label[32] = {};
  Panel()->GetDlgItemText(1257, label, sizeof label);
  EXPECT_STREQ(label, "ｼｰﾄﾍﾟｰｼﾞ");   // trade 3 has no fixed sheet: the window's own label
  PavrelMonitorCmd(view.m_hWnd, 0, 3, 3);
  PavrelMonitorCmd(view.m_hWnd, 39, 0, 2);
  char caption[32] = {};
  Panel()->GetWindowText(caption, sizeof caption);
  EXPECT_STREQ(caption, "Tarnok(設備)");
  // The scale fields take numbers only.
  struct Case {
    const char* typed;
    const char* kept;
    bool told;
  };
  for (const Case& c : {Case{"0.5", "0.5", false}, Case{".25", "0.25", false}, Case{"1/2", "12", true},
                       Case{"３０", "30", false}, Case{"－５", "-5", false}, Case{"１．５", "1.5", false},
                       Case{"30", "30", false}}) {
    boxes.Clear();
    plat::test::SetControlText(*Panel(), 1015, c.typed);
    EXPECT_EQ(MonGet(4), c.kept) << c.typed;
    EXPECT_EQ(boxes.boxes().size(), c.told ? 1u : 0u) << c.typed;
    if (c.told) EXPECT_EQ(boxes.boxes()[0].caption + boxes.boxes()[0].text, "ｴﾗｰ数値の入力が正しくありません。");
  }
  PavrelMonitorCmd(view.m_hWnd, 11, 0, 0);
  EXPECT_EQ(DegiPavrelMonitor(), nullptr);
  int l = 0, t = 0, rr = 0, b = 0, check = 0;
  GetHistPavrelPos(&l, &t, &rr, &b, &check);
  EXPECT_EQ(l, 1000);
  EXPECT_EQ(check, 1);
  // Started with Shift held, the coordinates are shown.
  ASSERT_EQ(PavrelMonitorCmd(view.m_hWnd, 10, (1 << 16) | 0, 0), 1);
  EXPECT_TRUE(Panel()->GetDlgItem(1119)->IsWindowVisible());
  // The length and area monitors hang below the panel monitor and follow it.
  ASSERT_EQ(DegiLengthMonitorCmd(view.m_hWnd, 10, (1 << 16) | 0, 0), 1);
  ASSERT_EQ(DegiAreaMonitorCmd(view.m_hWnd, 10, (1 << 16) | 0, 0), 1);
  Panel()->MoveWindow(200, 100, r.right - r.left, r.bottom - r.top, TRUE);
  RECT panel{}, length{}, area{};
  Panel()->GetWindowRect(&panel);
  plat::test::WaitUntil([&] {
    plat::PumpMessages(20);
    DegiAreaMonitor()->GetWindowRect(&area);
    return area.top == panel.bottom;
  }, 10000);
  DegiLengthMonitor()->GetWindowRect(&length);
  EXPECT_EQ(length.left, panel.left);
  EXPECT_EQ(length.top, panel.bottom);
  EXPECT_EQ(area.left, panel.left);
  EXPECT_EQ(area.top, panel.bottom);
}

TEST_F(DegiMonitors, CellsPaintInTheSheetsColours) {
  ASSERT_EQ(PavrelMonitorCmd(view.m_hWnd, 10, (1 << 16) | 1, 0), 1);
  MonSetText(97, "不正な位置です。");
  MonSet(2, 2);
  HDC dc = plat::CreateRecordingDC(600, 300);
  Panel()->PaintCell(dc, 1120);
  Panel()->PaintCell(dc, 1121);
  const auto fills = plat::RecordedCalls(dc, "FillRect");
  const auto texts = plat::RecordedCalls(dc, "DrawText");
  ASSERT_EQ(fills.size(), 2u);
  ASSERT_EQ(texts.size(), 2u);
  RECT cell{};
  ASSERT_TRUE(Panel()->CellRect(1120, &cell));
  plat::PumpMessages(20);
  EXPECT_EQ(plat::test::WindowPixel(Panel()->m_hWnd, cell.right - 2, cell.top + 1), RGB(255, 255 - 17 * 8, 200));
  char label[32] = {};
  Panel()->GetDlgItemText(1257, label, sizeof label);
  EXPECT_STREQ(label, "ﾗﾍﾞﾙ1");   // the fixed sheet's label line
  EXPECT_EQ(texts[0].textColor, RGB(170, 0, 0));
  EXPECT_EQ(texts[0].text, "不正な位置です。");
  EXPECT_STREQ(texts[0].font.lfFaceName, "ＭＳ 明朝");
  EXPECT_EQ(texts[1].text, "途中距離");
  EXPECT_EQ(texts[1].textColor, RGB(50, 0, 0));   // the mode's colour 5
  DeleteDC(dc);
}

TEST_F(DegiMonitors, MultiplierDigitsAndBoardValues) {
  ASSERT_EQ(DegiLengthMonitorCmd(view.m_hWnd, 10, (1 << 16) | 1, 0), 1);
  DegiLengthMonitorCmd(view.m_hWnd, 98, 0, 0);
  EXPECT_EQ(LenGet(8), "1");
  std::vector<std::string> seen;
  for (int d : {-1, 1, 2, 5}) {
    LenSet(8, d);
    seen.push_back(LenGet(8));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0", "1", "12", "5"}));

  SetHistPavrelArea(2.5, 1.82, 0.91);
  ASSERT_EQ(DegiAreaMonitorCmd(view.m_hWnd, 10, (1 << 16) | 1, 0), 1);
  DegiAreaMonitorCmd(view.m_hWnd, 98, 0, 0);
  CDialog* area = DegiAreaMonitor();
  EXPECT_EQ(ItemText(area, 1016), "1.66");
  AreaSetText(43, "12.00");
  EXPECT_EQ(ItemText(area, 1010), "7.23");   // divided by the written 1.66
  EXPECT_EQ(ItemText(area, 1312), "30.00");
  area->CheckRadioButton(8105, 8107, 8107);
  EXPECT_EQ(AreaGet(46), "7.23");
  // A board of 0 gives a count of 0.
  plat::test::SetControlText(*area, 1012, "0");
  plat::test::PressButton(*area, 1313);
  EXPECT_EQ(ItemText(area, 1010), "0.00");
  plat::test::SetControlText(*area, 1011, "3");
  DegiAreaMonitorCmd(view.m_hWnd, 11, 0, 0);
  double h = 0, len = 0, w = 0;
  GetHistPavrelArea(&h, &len, &w);
  EXPECT_DOUBLE_EQ(h, 3);
  EXPECT_DOUBLE_EQ(len, 0);
  EXPECT_DOUBLE_EQ(w, 0.91);
}

// The standard controls ask for their colours: the sheet's pair 0 for texts and read-only
// fields, 7 for the scale fields, the mode's pair for the distance (pair 0 in the area
// mode), 15 for the multiplier and 8 for rise and fall; other fields keep their own.
TEST_F(DegiMonitors, ControlsTakeTheSheetsColourPairs) {
  ASSERT_EQ(PavrelMonitorCmd(view.m_hWnd, 10, (1 << 16) | 1, 0), 1);
  ASSERT_EQ(DegiLengthMonitorCmd(view.m_hWnd, 10, (1 << 16) | 1, 0), 1);
  ASSERT_EQ(DegiAreaMonitorCmd(view.m_hWnd, 10, (1 << 16) | 1, 0), 1);
  // The pair a control is given (-1: none), and the text colour with it.
  auto ask = [](CDialog* d, int id, UINT msg) {
    HDC dc = plat::CreateRecordingDC(10, 10);
    const LRESULT brush = ::SendMessage(d->m_hWnd, msg, (WPARAM)dc, (LPARAM)d->GetDlgItem(id)->m_hWnd);
    const COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
    DeleteDC(dc);
    if (!brush) return -1;
    const int pair = GetRValue(text) / 10;
    EXPECT_EQ(text, RGB(pair * 10, 0, 0)) << id;
    EXPECT_EQ(back, RGB(255, 255 - pair * 8, 200)) << id;
    return pair;
  };
  CDialog* panel = DegiPavrelMonitor();
  CDialog* length = DegiLengthMonitor();
  CDialog* area = DegiAreaMonitor();
  struct Case {
    CDialog* monitor;
    int id;
    UINT msg;
    int pair;
  } cases[] = {
      {panel, 1257, WM_CTLCOLORSTATIC, 0},  {panel, 1119, WM_CTLCOLORSTATIC, 0}, {panel, 1014, WM_CTLCOLOREDIT, 7},
      {panel, 1015, WM_CTLCOLOREDIT, 7},    {length, 1262, WM_CTLCOLORSTATIC, 0}, {length, 1007, WM_CTLCOLOREDIT, 3},
      {length, 1008, WM_CTLCOLOREDIT, 15},  {length, 1009, WM_CTLCOLOREDIT, 8},   {area, 1311, WM_CTLCOLOREDIT, -1},
      {area, 1011, WM_CTLCOLORSTATIC, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.pair, ask(c.monitor, c.id, c.msg)) << c.id;
  MonSet(2, 3);
  EXPECT_EQ(6, ask(length, 1007, WM_CTLCOLOREDIT)) << "カウント";
  MonSet(2, 6);
  EXPECT_EQ(0, ask(length, 1007, WM_CTLCOLOREDIT)) << "面積";
  MonSet(2, 1);

  // As they show: the distance on the mode's background, the labels on the window's.
  plat::PumpMessages(50);
  const std::string out = plat::test::RunOutputFolder("varo4");
  EXPECT_TRUE(plat::test::SaveWindowPng(panel->m_hWnd, out + "/degi-colours-panel.png"));
  EXPECT_TRUE(plat::test::SaveWindowPng(length->m_hWnd, out + "/degi-colours-length.png"));
  EXPECT_TRUE(plat::test::SaveWindowPng(area->m_hWnd, out + "/degi-colours-area.png"));
  EXPECT_EQ(plat::test::WindowPixel(length->GetDlgItem(1262)->m_hWnd, 1, 1), RGB(255, 255, 200));
}

TEST(DegiTraces, PointsLinesAndPolygons) {
  auto draw = [](int state, bool area) {
    HDC dc = plat::CreateRecordingDC(200, 100);
    DegiDrawTrace(dc, 0, 0, 200, 100, state, area);
    std::vector<std::vector<plat::GdiCall>> calls{plat::RecordedCalls(dc, "LineTo"), plat::RecordedCalls(dc, "Ellipse"),
                                                  plat::RecordedCalls(dc, "Polygon")};
    DeleteDC(dc);
    return calls;
  };
  // One point: the zero extent still draws, with a circle of radius w / 100.
  CalcDegiPosCntInit();
  CalcDegiPosSet(500, 500, 0);
  auto one = draw(2, false);
  ASSERT_EQ(one[1].size(), 1u);
  EXPECT_EQ(one[1][0].args[2] - one[1][0].args[0], 4);
  // Five points in separate segments: lines 0-1 and 2-3, point 4 alone.
  CalcDegiPosCntInit();
  for (int i = 0; i < 5; ++i) CalcDegiPosSet(i * 100.0, (i % 2) * 100.0, i);
  auto segments = draw(3, false);
  EXPECT_EQ(segments[0].size(), 2u);
  EXPECT_EQ(segments[1].size(), 5u);
  EXPECT_EQ(draw(1, false)[0].size(), 0u);   // a count draws points only
  EXPECT_EQ(draw(2, false)[0].size(), 4u);
  // A closed square: the filled polygon and a black circle at every stored point, the
  // closing one included.
  CalcDegiPosCntInit();
  const double sq[5][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
  for (int i = 0; i < 5; ++i) CalcDegiPosSet(sq[i][0], sq[i][1], i);
  auto closed = draw(8, true);
  ASSERT_EQ(closed[2].size(), 1u);
  EXPECT_EQ(closed[2][0].brushColor, RGB(0, 255, 0));
  size_t black = 0;
  for (const auto& c : closed[1]) black += c.penColor == RGB(0, 0, 0);
  EXPECT_EQ(black, 10u);   // five on the polyline pass, five over the filled polygon
  // The refused edge: a red line to the clash point and a red circle there.
  CalcDegiPosCntInit();
  AreaVoCAL_INIT(0.0001, 0.003);
  DegiAreaRec rec{};
  CalcDegiPosSet(0, 0, 0);
  CalcDegiPosSet(1000, 0, 1);
  CalcDegiPosSet(1000, 1000, 2);
  ASSERT_EQ(MyChkLineLine(&rec, 1000, 1000, 500, -500), 0);
  auto clash = draw(7, true);
  ASSERT_FALSE(clash[0].empty());
  EXPECT_EQ(clash[0].back().penColor, RGB(255, 0, 0));
  EXPECT_EQ(clash[1].back().brushColor, RGB(255, 0, 0));
}

}  // namespace
