// A digitizer panel for tests: the fixed sheet and one page of trade 1 in the current
// folder, a material master with three materials and its panel list, a tablet on a
// pseudo-terminal (COM3) and a sound player window that records the voices.
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "degi_engine.h"
#include "plat/crt.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/wnd.h"
#include "tirnel3/fileops.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "tirnel3/settings_general.h"
#include "wembly3/wembly3.h"

// Positions of the panel's cells in the sheet files (0.1 units from the tablet's far
// edges, origin 0,0), each 50 x 30.
struct PanelCell {
  int code;
  int x, y;
  const char* text3;
  const char* text1;
  const char* text2;
  int n3;
};
inline const std::vector<PanelCell>& FixedCells() {
  static const std::vector<PanelCell> cells = {
      {1, 10, 10, "-", "1", "第1ﾍﾟｰｼﾞ", 0},   {1, 70, 10, "-", "2", "第2ﾍﾟｰｼﾞ", 0},
      {2, 130, 10, "-", "-", "-", 0},           {3, 190, 10, "-", "-", "-", 0},
      {4, 250, 10, "-", "-", "-", 0},           {5, 310, 10, "-", "-", "-", 0},
      {6, 370, 10, "-", "-", "-", 0},           {15, 430, 10, "-", "-", "-", 0},
      {7, 490, 10, "-", "-", "-", 0},           {9, 10, 50, "-", "-", "-", 0},
      {10, 70, 50, "-", "-", "-", 0},           {12, 130, 50, "-", "-", "-", 0},
      {13, 190, 50, "-", "-", "-", 0},          {14, 250, 50, "-", "-", "-", 0},
      {20, 310, 50, "-", "-", "1", 0},          {20, 370, 50, "-", "-", "2", 0},
      {20, 430, 50, "-", "-", "3", 0},          {20, 490, 50, "-", "-", "-1", 0},
      {40, 10, 90, "-", "-", "1.5", 0},         {50, 70, 90, "-", "1/50", "-", 0},
      {50, 130, 90, "-", "1/250", "-", 0},      {50, 190, 90, "-", "1/77", "-", 0},
      {30, 250, 90, "-", "-100P", "-", 0},      {30, 310, 90, "-", "芯数", "-", 0},
      {11, 370, 90, "-", "-", "電線管", 0},
  };
  return cells;
}
inline const std::vector<PanelCell>& PageCells() {
  static const std::vector<PanelCell> cells = {
      {60, 10, 200, "000010000001", "ＶＶＦ", "-", 0},
      {60, 70, 200, "000010000002", "ＩＶ", "-", 1},
      {61, 130, 200, "000010000003", "ＩＶ", "-100P", 0},
      {60, 190, 200, "000099999999", "ｺﾞﾑ", "-", 0},
      {60, 250, 200, "000077777777", "標準品", "-", 0},
  };
  return cells;
}

inline std::string SheetText(int sheet, const std::vector<PanelCell>& cells) {
  std::string t;
  if (sheet == 0) {
    t += "0\r\n0\r\n";
    for (int i = 0; i < 10; ++i) t += crt_format("ﾗﾍﾞﾙ%d\r\n", i + 1);
    for (int i = 0; i < 18; ++i) t += crt_format("%d,%d,%d|%d,%d,%d\r\n", i * 10, 0, 0, 255, 255 - i * 8, 200);
  }
  t += ": the panel of the tests\r\n0,0\r\n";
  for (const PanelCell& c : cells)
    t += crt_format("%d,%d,%d,50,30,%s,\"%s\",\"%s\",0,0,%d\r\n", c.code, c.x, c.y, c.text3, c.text1, c.text2, c.n3);
  return t;
}

// The raw tablet coordinates of the middle of a cell (counts per unit 10, 460 x 310).
inline LPARAM CellPress(int fx, int fy) {
  const int X = 4600 - fx + 25, Y = 3100 - fy - 15;
  return (static_cast<LPARAM>(Y) << 16) | X;
}
inline LPARAM DrawingPress(int X, int Y) { return (static_cast<LPARAM>(Y) << 16) | X; }
inline LPARAM Cell(int code, const char* text = nullptr) {
  for (const auto* list : {&FixedCells(), &PageCells()})
    for (const PanelCell& c : *list)
      if (c.code == code && (!text || std::strcmp(c.text1, text) == 0 || std::strcmp(c.text2, text) == 0))
        return CellPress(c.x, c.y);
  return 0;
}

// A material master of trade 1 (set 0 the user master, 1 the standard one): groups 2
// ("配線器具") and 1 ("電線管", item file 1), work kind 1, and three materials with CAD
// codes; the standard master's names begin with "標準".
inline void WriteDegiMaster(int set = 0) {
  mymkdir((const char*)GetMstDrv(1, set));
  ZaiGroupRec g[2]{};
  g[0].groupCode = 2;
  std::strcpy(g[0].name, "配線器具");
  g[0].fileNo = 2;
  g[1].groupCode = 1;
  std::strcpy(g[1].name, "電線管");
  g[1].fileNo = 1;
  UpdateZaiMst1(g, 2, 1, set);
  ZaiKindRec k{};
  k.kindCode = 1;
  std::strcpy(k.name, set == 0 ? "屋内配線" : "標準配線");
  UpdateZaiMst2_1(&k, 1, 1, 1, set);
  ZaiItemRec items[3]{};
  const char* names[3] = {"ＶＶＦ", "ＩＶ", "ＩＶ"};
  const char* specs[3] = {"2.0-2C", "1.6", "-100P"};
  for (int i = 0; i < 3; ++i) {
    items[i].cadCode1 = 1;
    items[i].cadCode2 = i + 1;
    items[i].itemNo = i + 1;
    std::strcpy(items[i].name, (std::string(set == 0 ? "" : "標準") + names[i]).c_str());
    std::strcpy(items[i].spec, specs[i]);
    std::strcpy(items[i].unit, "m");
    items[i].linkLetter = 'Z';
    items[i].salePrices[0] = 100 * (i + 1);
    items[i].costPrices[0] = 50 * (i + 1);
  }
  UpdateZaiMst3(items, 1, 1, 1, 3, 1, set);
}

// The panel of trade 1; list 1 names the user master's three materials and a code of a
// master file that does not exist, list 2 the standard master's first material under its
// own code and under the code list 1 has for it.
inline void WriteDegiPanel(plat::test::TempSuite& suite) {
  suite.Write("C:\\sht1\\pavrel1_0.sht", SheetText(0, FixedCells()));
  suite.Write("C:\\sht1\\pavrel1_1.sht", SheetText(1, PageCells()));
  suite.Write("C:\\pavrel1_1.tbl",
              "00001000000100100000\r\n00001000000200100001\r\n00001000000300100002\r\n00009999999900900000\r\n");
  suite.Write("C:\\pavrel1_2.tbl", "00001000000100100000\r\n00007777777700100000\r\n");
}

// The tablet's side of the line, on COM3.
struct PtyTablet {
  PtyTablet() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master);
    unlockpt(master);
    fcntl(master, F_SETFL, O_NONBLOCK);
    setenv("ULDRA_PORTS", (std::string("COM3=") + ptsname(master)).c_str(), 1);
  }
  // The digitizer settings of the suite: 460 x 310, 10 counts a unit, COM3.
  static void Settings() { SetDegitizerComIni(310, 460, 10, 3, 9600, 7, 2, 0); }
  ~PtyTablet() {
    close(master);
    unsetenv("ULDRA_PORTS");
  }
  void Send(const std::string& bytes) {
    if (write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) ADD_FAILURE() << "write";
  }
  void Press(LPARAM l, int button = 1) {
    Send(crt_format("%d,%d,%d\r\n", static_cast<int>(l & 0xFFFF), static_cast<int>((l >> 16) & 0xFFFF), button));
  }
  int master = -1;
};

// The sound player: records every voice it is asked to play.
class VoicePlayer : public CWnd {
 public:
  std::vector<int> voices;
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    if (msg == WEMBLY3_WM_PLAY) {
      voices.push_back(static_cast<int>(w));
      *r = 0;
      return TRUE;
    }
    return CWnd::OnMessage(msg, w, l, r);
  }
  // The voices posted so far, then cleared.
  std::vector<int> Take() {
    plat::PumpMessages(0);
    std::vector<int> v;
    v.swap(voices);
    return v;
  }
};
