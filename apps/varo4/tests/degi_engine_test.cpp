// The digitizer take-off engine with the tablet on a pseudo-terminal: the panel files,
// the dispatch of presses, the measuring modes with their numbers and voices, the
// refusals, and the material and quantity a take-off gives.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include "degicomm/degicomm.h"
#include "degipanel.h"
#include "dlg_degimon.h"
#include "dunmar3/dunmar3.h"
#include "plat/msgbox.h"
#include "tirnel3/cadtable.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

namespace {

// The view's stand-in: every press goes through the dispatch, the last result is kept.
class DispatchWindow : public CWnd {
 public:
  int result = -1;
  int presses = 0;
  ZaiGroupRec group{};
  ZaiKindRec kind{};
  ZaiItemRec item{};
  double quantity = 0;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    if (msg == WM_DEGI_POINT) {
      ++presses;
      if (!DegiEngine().started || !DegiEngine().loaded) return *r = 0, TRUE;
      result = DegiDispatchPoint(m_hWnd, &group, &kind, &item, &quantity, static_cast<int>(w),
                                 static_cast<int>(l & 0xFFFF), static_cast<int>((l >> 16) & 0xFFFF));
      *r = 0;
      return TRUE;
    }
    return CWnd::OnMessage(msg, w, l, r);
  }
};

class DegiEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCwd();
    SetSystemDrv("C:\\");
    SetIniFolder();
    WriteDegiPanel(suite);
    WriteDegiMaster(0);
    WriteDegiMaster(1);
    PtyTablet::Settings();
    ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_OVERLAPPED, RECT{0, 0, 100, 100}, nullptr, 0));
    ASSERT_TRUE(player.CreateEx(0, nullptr, "player", WS_OVERLAPPED, RECT{0, 0, 10, 10}, nullptr, 0));
    DegiBeginSession(view.m_hWnd, player.m_hWnd, 1, 1);
    DegiSetInputState(0);
    ASSERT_EQ(DegiConnect(view.m_hWnd), 1);
    ASSERT_EQ(DegiLoadPanel(view.m_hWnd, 1), 1);
    player.Take();
  }
  void TearDown() override {
    DegiEndSession(view.m_hWnd);
    DegiCloseZaiMst();
    DegiDisconnect(view.m_hWnd);
  }
  // A press delivered as the link delivers it.
  int Press(LPARAM l) {
    view.result = -1;
    ::SendMessage(view.m_hWnd, WM_DEGI_POINT, 1, l);
    return view.result;
  }
  std::string Length() { return LenGet(6); }
  std::string Message() { return static_cast<CPavrelMonitor*>(DegiPavrelMonitor())->m_message; }

  plat::test::TempSuite suite;
  plat::MessageBoxScript boxes;
  PtyTablet tablet;
  DispatchWindow view;
  VoicePlayer player;
};

TEST(DegiPanelFiles, SheetsAndListsAreReadByTheirColumns) {
  PavrelCell table[kPavrelCellMax];
  int count = 0, p1 = 0, p2 = 0;
  const std::string page =
      ":a comment\r\n10,20\r\n: another\r\n60,100,200,50,30,000010000001,\"ＶＶＦ\",\"2.0\",1,2,3\r\n";
  ASSERT_EQ(DegiParseSheet(page.data(), page.size(), 1, 4600, 3100, table, &count, &p1, &p2), 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(table[0].code, 60);
  EXPECT_EQ(table[0].x, 4490);
  EXPECT_EQ(table[0].y, 2880);
  EXPECT_EQ(table[0].width, 50);
  EXPECT_EQ(table[0].height, 30);
  EXPECT_STREQ(table[0].text3, "000010000001");
  EXPECT_STREQ(table[0].text1, "ＶＶＦ");
  EXPECT_EQ(table[0].number3, 3);
  // Longer texts are cut on a character boundary; cells past the table's room are not kept.
  std::string many = "0,0\r\n";
  for (int i = 0; i < kPavrelCellMax + 2; ++i)
    many += "60,1,1,1,1,0123456789abcdefgh,\"" + std::string(50, 'x') + "あいうえおかきくけこあいうえお\",\"t\",0,0,0\r\n";
  const std::string fixed = many;
  ASSERT_EQ(DegiParseSheet(fixed.data(), fixed.size(), 1, 4600, 3100, table, &count, nullptr, nullptr), 1);
  EXPECT_EQ(count, kPavrelCellMax);
  EXPECT_STREQ(table[kPavrelCellMax - 1].text3, "0123456789abcd");
  EXPECT_EQ(std::strlen(table[kPavrelCellMax - 1].text1), 78u);   // 50 bytes and 14 characters of two
  // A cell off the panel is refused: its corner beyond the tablet's extent either way (also
  // where the origin would carry it past the int range), a size larger than the tablet.
  const struct {
    const char* origin;
    const char* cell;
    bool kept;
  } lines[] = {
      {"0,0", "60,4600,3100,4600,3100", true},   {"10,20", "60,4590,3080,0,0", true},
      {"0,0", "60,4601,0,1,1", false},           {"0,0", "60,0,3101,1,1", false},
      {"0,0", "60,-1,0,1,1", false},             {"0,0", "60,0,-1,1,1", false},
      {"10,0", "60,2147483647,0,1,1", false},    {"0,10", "60,0,2147483647,1,1", false},
      {"-10,0", "60,-2147483648,0,1,1", false},  {"2147483647,0", "60,10,0,1,1", false},
      {"0,0", "60,1,1,4601,1", false},           {"0,0", "60,1,1,1,3101", false},
      {"0,0", "60,1,1,-1,1", false},             {"0,0", "60,1,1,1,-2147483648", false},
  };
  for (const auto& l : lines) {
    const std::string text = std::string(l.origin) + "\r\n" + l.cell + ",c,\"a\",\"b\",0,0,0\r\n";
    count = -1;
    ASSERT_EQ(DegiParseSheet(text.data(), text.size(), 1, 4600, 3100, table, &count, nullptr, nullptr), 1);
    EXPECT_EQ(count, l.kept ? 1 : 0) << l.origin << " " << l.cell;
  }
  // A list line is read by position.
  PavrelListEntry list[2];
  const std::string tbl = "00001234567800100042\r\n";
  ASSERT_EQ(DegiParseList(tbl.data(), tbl.size(), list, 2), 1);
  EXPECT_STREQ(list[0].code, "000012345678");
  EXPECT_EQ(list[0].master, 1);
  EXPECT_EQ(list[0].line, 42);
}

TEST_F(DegiEngineTest, PressesShowTheirPlaceAndFindTheirCell) {
  CDialog* mon = DegiPavrelMonitor();
  ASSERT_NE(mon, nullptr);
  char caption[64] = {};
  mon->GetWindowText(caption, sizeof caption);
  EXPECT_STREQ(caption, "Tarnok(電気)");
  EXPECT_EQ(MonGet(1), "1");
  Press(DrawingPress(1000, 2000));
  char shown[64] = {};
  mon->GetDlgItemText(1119, shown, sizeof shown);
  EXPECT_STREQ(shown, "X=360.0 Y=110.0");
  // Page 2 is missing: the page table stays, the message and its voice come, and the
  // next press on the drawing is dropped with 264 until the clear cell.
  Press(Cell(1, "2"));
  EXPECT_EQ(MonGet(1), "1");
  EXPECT_EQ(player.Take(), std::vector<int>{262});
  EXPECT_EQ(DegiEngine().errorPending, 1);
  Press(DrawingPress(1000, 1000));
  EXPECT_EQ(player.Take(), std::vector<int>{264});
  Press(Cell(12));
  EXPECT_EQ(DegiEngine().errorPending, 0);
  EXPECT_EQ(player.Take(), std::vector<int>{211});
  // A press exactly on a border belongs to no cell.
  EXPECT_EQ(Press(DrawingPress(4600 - 370, 3100 - 90 - 15)), 0);
  EXPECT_EQ(Press(Cell(11)), 2);
  EXPECT_STREQ(view.group.name, "電線管");
}

TEST_F(DegiEngineTest, ScalesAndMultipliersAreSpoken) {
  struct Case {
    const char* scale;
    const char* den;
    std::vector<int> voices;
  };
  for (const Case& c : {Case{"1/250", "250", {425}}, Case{"1/50", "50", {405}}, Case{"1/77", "", {}}}) {
    Press(Cell(50, c.scale));
    EXPECT_EQ(MonGet(3), "1") << c.scale;
    EXPECT_EQ(MonGet(4), c.den) << c.scale;
    EXPECT_EQ(player.Take(), c.voices) << c.scale;
  }
  // Without a denominator no length mode starts.
  Press(Cell(4));
  EXPECT_EQ(DegiEngine().mode, 0);
  EXPECT_EQ(player.Take(), std::vector<int>{266});
  EXPECT_EQ(DegiEngine().errorPending, 1);
  Press(Cell(12));
  player.Take();
  Press(Cell(20, "-1"));
  EXPECT_EQ(LenGet(8), "0");
  player.Take();
  Press(Cell(20, "1"));
  EXPECT_EQ(player.Take(), std::vector<int>{301});
  Press(Cell(20, "2"));
  EXPECT_EQ(LenGet(8), "12");
  EXPECT_EQ(player.Take(), (std::vector<int>{310, 302}));
  Press(Cell(20, "3"));
  EXPECT_EQ(LenGet(8), "3");   // 123 is 100 or more
  EXPECT_EQ(DegiSizeSoundNo("-100P"), 810);
  EXPECT_EQ(DegiSizeSoundNo("-1C"), 601);
  EXPECT_EQ(DegiSizeSoundNo("350A"), 520);
  EXPECT_EQ(DegiSizeSoundNo("-9C"), 0);
}

TEST_F(DegiEngineTest, LengthsCountsAndRiseFall) {
  Press(Cell(50, "1/50"));
  // Mode 1: two points 1000 tenth-units apart at 1/50.
  Press(Cell(4));
  EXPECT_EQ(DegiEngine().mode, 1);
  Press(DrawingPress(1000, 1000));
  Press(DrawingPress(2000, 1000));
  EXPECT_EQ(Length(), "5.0");
  EXPECT_EQ(MonGet(39), "2");
  Press(Cell(10));
  EXPECT_EQ(Length(), "0.0");
  Press(Cell(10));   // one undo step only
  EXPECT_EQ(Message(), "取り消しできません。");
  Press(Cell(12));
  Press(Cell(9));
  EXPECT_EQ(DegiEngine().mode, 0);
  // Mode 2: A B C D measures |AB| + |CD|; the display runs 始点, 終点.
  Press(Cell(5));
  std::vector<std::string> marks;
  for (LPARAM p : {DrawingPress(1000, 1000), DrawingPress(1000, 2000), DrawingPress(3000, 1000), DrawingPress(3000, 1500)}) {
    Press(p);
    marks.push_back(MonGet(39));
  }
  EXPECT_EQ(marks, (std::vector<std::string>{"始点", "終点", "始点", "終点"}));
  EXPECT_EQ(Length(), "7.5");
  Press(Cell(9));
  // Count: three points.
  Press(Cell(6));
  for (int i = 0; i < 3; ++i) Press(DrawingPress(1000 + i * 100, 1000));
  EXPECT_EQ(Length(), "3.0");
  Press(Cell(10));
  EXPECT_EQ(Length(), "2.0");
  EXPECT_EQ(CalcDegiPosCntGet(), 2);
  Press(Cell(9));
  // Rise and fall of 1.5 with three points, then an undo.
  Press(Cell(40));
  EXPECT_EQ(DegiEngine().mode, 5);
  for (int i = 0; i < 3; ++i) Press(DrawingPress(1000 + i * 100, 1000));
  EXPECT_EQ(Length(), "4.5");
  Press(Cell(10));
  EXPECT_EQ(Length(), "3.0");
  // A take-off into the cell: length times multiplier, one decimal.
  Press(Cell(9));
  LenSetText(6, "12.3");
  LenSet(8, -1);
  LenSet(8, 3);
  EXPECT_EQ(Press(Cell(3)), 3);
  EXPECT_DOUBLE_EQ(view.quantity, 36.9);
  // Scale correction: two points 1000 apart give 0.100 whatever the scale was.
  Press(Cell(7));
  EXPECT_EQ(DegiEngine().mode, 4);
  Press(DrawingPress(1000, 1000));
  Press(DrawingPress(1000, 2000));
  EXPECT_EQ(MonGet(3), "0.100");
  Press(Cell(9));
  // A second scale cell now asks first; No keeps the corrected scale.
  boxes.Answer(IDNO);
  Press(Cell(50, "1/250"));
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().text, "図面尺度を変更してもいいですか");
  EXPECT_EQ(MonGet(4), "50");
}

TEST_F(DegiEngineTest, AreaSquareRepeatsAndCrossings) {
  Press(Cell(50, "1/50"));
  Press(Cell(15));
  EXPECT_EQ(DegiEngine().mode, 6);
  EXPECT_TRUE(DegiAreaMonitor()->IsWindowVisible());
  EXPECT_FALSE(DegiLengthMonitor()->IsWindowVisible());
  // A square of side 10 drawing units: 2000 tenth-units of paper at 1/50.
  const LPARAM corners[] = {DrawingPress(1000, 1000), DrawingPress(3000, 1000), DrawingPress(3000, 3000),
                            DrawingPress(1000, 3000)};
  for (LPARAM p : corners) Press(p);
  EXPECT_EQ(MonGet(39), "4");
  player.Take();
  Press(corners[1]);
  EXPECT_EQ(Message(), "この位置は既に指定されています。");
  EXPECT_TRUE(player.Take().empty());   // told without a voice
  Press(Cell(12));
  Press(Cell(9));
  EXPECT_EQ(DegiEngine().mode, 0);
  EXPECT_EQ(AreaGet(46), "100.00");
  DegiAreaMonitor()->CheckRadioButton(8105, 8107, 8107);
  EXPECT_EQ(AreaGet(46), "100.00");   // board 1 x 1
  // The quantity of an area reads the chosen value, one decimal.
  AreaSetText(43, "12.34");
  DegiAreaMonitor()->CheckRadioButton(8105, 8107, 8105);
  EXPECT_EQ(Press(Cell(3)), 3);
  EXPECT_DOUBLE_EQ(view.quantity, 12.3);
  // A multiplier digit after an area take-off is refused.
  player.Take();
  Press(Cell(20, "2"));
  EXPECT_EQ(player.Take(), std::vector<int>{250});
  // A crossing edge is refused, drawn with its clash point, and not stored.
  Press(Cell(15));
  for (LPARAM p : {DrawingPress(1000, 1000), DrawingPress(3000, 3000), DrawingPress(3000, 1000)}) Press(p);
  player.Take();
  Press(DrawingPress(1000, 3000));
  EXPECT_EQ(Message(), "不正な位置です。");
  EXPECT_EQ(player.Take(), std::vector<int>{273});
  EXPECT_EQ(CalcDegiPosCntGet(), 3);
  EXPECT_EQ(DegiAreaMonitor() ? static_cast<CDegiAreaMonitor*>(DegiAreaMonitor())->m_drawState : 0, 7);
}

// The area keeps 250 points: the 251st is refused with the refusal voice and a message,
// the count stays, and the closed polygon is worked out from every point it shows.
TEST_F(DegiEngineTest, AreaPointPastTheStoreIsRefused) {
  Press(Cell(50, "1/50"));
  Press(Cell(15));
  ASSERT_EQ(DegiEngine().mode, 6);
  // A comb of 250 points over a straight base, so that no edge crosses another.
  for (int i = 0; i < 250; ++i) {
    const int y = (i == 0 || i == 249) ? 1000 : (i % 2 ? 1500 : 2500);
    Press(DrawingPress(1000 + 10 * i, y));
  }
  ASSERT_EQ(CalcDegiPosCntGet(), 250);
  EXPECT_EQ(MonGet(39), "250");
  player.Take();
  Press(DrawingPress(3600, 1200));
  EXPECT_EQ(Message(), "これ以上点を指定できません。");
  EXPECT_EQ(player.Take(), std::vector<int>{250});
  EXPECT_EQ(CalcDegiPosCntGet(), 250);
  EXPECT_EQ(MonGet(39), "250");
  Press(Cell(12));   // the message is taken note of
  Press(Cell(9));
  EXPECT_EQ(DegiEngine().mode, 0);
  EXPECT_EQ(CalcDegiPosCntGet(), 251);   // the closing point joins them all
  EXPECT_NE(AreaGet(46), "0.00");
}

TEST_F(DegiEngineTest, TakeOffResolvesTheMaterial) {
  Press(Cell(50, "1/50"));
  Press(Cell(4));
  Press(DrawingPress(1000, 1000));
  Press(DrawingPress(2000, 1000));
  Press(Cell(9));
  // Without a material: refused.
  EXPECT_EQ(Press(Cell(2)), 0);
  EXPECT_EQ(Message(), "材料名称が拾い出されていません。");
  Press(Cell(12));
  Press(Cell(60, "ＶＶＦ"));
  EXPECT_EQ(MonGet(5), "ＶＶＦ");
  EXPECT_EQ(MonGet(13), "000010000001");
  ASSERT_EQ(Press(Cell(2)), 1);
  EXPECT_STREQ(view.item.name, "ＶＶＦ");
  EXPECT_STREQ(view.item.spec, "2.0-2C");
  EXPECT_EQ(view.group.groupCode, 1);
  EXPECT_STREQ(view.kind.name, "屋内配線");
  EXPECT_DOUBLE_EQ(view.quantity, 5.0);
  // A material that takes a size: refused without one, resolved through its sized cell.
  Press(Cell(60, "ＩＶ"));
  EXPECT_EQ(Press(Cell(2)), 0);
  EXPECT_EQ(Message(), "芯数又はｻｲｽﾞが設定されていません。");
  Press(Cell(12));
  player.Take();
  Press(Cell(30, "-100P"));
  EXPECT_EQ(player.Take(), std::vector<int>{810});
  ASSERT_EQ(Press(Cell(2)), 1);
  EXPECT_STREQ(view.item.spec, "-100P");
  // A code of list 1 is never looked up in list 2; a code of list 2 only comes from the
  // standard master, with its work kind.
  Press(Cell(60, "ＶＶＦ"));
  ASSERT_EQ(Press(Cell(2)), 1);
  EXPECT_STREQ(view.item.name, "ＶＶＦ");
  Press(Cell(60, "標準品"));
  ASSERT_EQ(Press(Cell(2)), 1);
  EXPECT_STREQ(view.item.name, "標準ＶＶＦ");
  EXPECT_STREQ(view.kind.name, "標準配線");
  // A code whose master file is missing gives only the name.
  Press(Cell(60, "ｺﾞﾑ"));
  ASSERT_EQ(Press(Cell(2)), 1);
  EXPECT_STREQ(view.item.name, "ｺﾞﾑ");
  EXPECT_EQ(view.item.spec[0], 0);
}

TEST_F(DegiEngineTest, PressesFromTheTabletAndTheSessionsEnd) {
  Press(Cell(50, "1/50"));
  Press(Cell(4));
  tablet.Press(DrawingPress(1000, 1000));
  tablet.Press(DrawingPress(2000, 1000));
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(10);
    return Length() == "5.0";
  }, 20000));
  // The session ends but the link stays: presses are ignored, nothing is touched.
  DegiEndSession(view.m_hWnd);
  EXPECT_EQ(DegiPavrelMonitor(), nullptr);
  const int before = view.presses;
  view.result = -1;
  tablet.Press(DrawingPress(3000, 1000));
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(10);
    return view.presses > before;
  }, 20000));
  EXPECT_EQ(view.result, -1);
}

}  // namespace

namespace {

TEST_F(DegiEngineTest, PressesWhileTheScaleBoxIsOpenAreDropped) {
  Press(Cell(50, "1/50"));
  Press(Cell(7));   // a scale correction: the next scale change asks first
  Press(Cell(9));
  int seen = 0;
  plat::SetMessageBoxAnswerer([&](const plat::MessageBoxRecord& r) {
    EXPECT_EQ(r.text, "図面尺度を変更してもいいですか");
    // The box's own message loop receives the tablet's presses meanwhile.
    const int before = view.presses;
    Press(Cell(4));
    tablet.Press(DrawingPress(1000, 1000));
    plat::test::WaitUntil([&] {
      plat::PumpMessages(10);
      return view.presses >= before + 2;
    }, 20000);
    seen = view.presses - before;
    return IDYES;
  });
  Press(Cell(7));
  plat::SetMessageBoxAnswerer({});
  EXPECT_EQ(seen, 2);
  // Neither press was handled: the correction starts afresh, nothing measured.
  EXPECT_EQ(DegiEngine().mode, 4);
  EXPECT_EQ(MonGet(39), "0");
  EXPECT_EQ(CalcDegiPosCntGet(), 0);
}

}  // namespace

namespace {

// The panels a new installation starts with: every trade's fixed sheet has its header
// and control cells, and every material of its first page is in the panel lists made from
// the shipped masters.
TEST(DegiShippedPanels, PagesNameMaterialsOfTheMasters) {
  namespace fs = std::filesystem;
  plat::test::TempSuite suite;
  SetCwd();
  SetSystemDrv("C:\\");
  fs::copy(fs::path(ULDRA_SOURCE_DIR) / "data/install/MASTER", suite.host("C:\\MASTER"), fs::copy_options::recursive);
  for (int k = 1; k <= 4; ++k) {
    const std::string dir = std::string(ULDRA_SOURCE_DIR) + "/data/panel/sht" + std::to_string(k) + "/";
    auto read = [](const std::string& path) {
      std::ifstream f(path, std::ios::binary);
      return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    };
    std::vector<PavrelCell> cells(kPavrelCellMax);
    int count = 0, tens = 0, page = 0;
    const std::string fixed = read(dir + "pavrel" + std::to_string(k) + "_0.sht");
    ASSERT_EQ(DegiParseSheet(fixed.data(), fixed.size(), 0, 4600, 3100, cells.data(), &count, &tens, &page), 1) << k;
    EXPECT_EQ(tens, 300);
    EXPECT_EQ(page, 500);
    EXPECT_GT(count, 40) << k;
    DegiSheetLook look;
    DegiParseSheetLook(fixed.data(), fixed.size(), &look);
    EXPECT_EQ(look.labels[0], "ｼｰﾄﾍﾟｰｼﾞ");
    EXPECT_EQ(look.back[17], RGB(192, 0, 0));
    std::string lists;
    for (int set = 0; set < 2; ++set) {
      const std::string name = crt_format("pavrel%d_%d.tbl", k, set + 1);
      MakePavrelTable(name.c_str(), k, set);
      lists += suite.Read("C:\\" + name);
    }
    const std::string pageText = read(dir + "pavrel" + std::to_string(k) + "_1.sht");
    ASSERT_EQ(DegiParseSheet(pageText.data(), pageText.size(), 1, 4600, 3100, cells.data(), &count, nullptr, nullptr), 1);
    ASSERT_GT(count, 0) << k;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(cells[i].code, 60);
      EXPECT_NE(lists.find(cells[i].text3), std::string::npos) << k << " " << cells[i].text3;
    }
  }
}

}  // namespace
