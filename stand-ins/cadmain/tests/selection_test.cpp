// The element-selection box driven by scripted events against the stand-in's drawing: window
// and pick selection, add and remove, select all and clear, the mode check buttons, the
// right button, OK and Cancel, the mode flags, the filter dialogs and the Rulmet form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cadhost.h"
#include "cadmain_core.h"
#include "halvoapidb/qorvdb.h"
#include "plat/bitmap.h"
#include "plat/dc.h"
#include "plat/menu.h"
#include "halvoapi/halvoapi.h"
#include "halvoapi/ui.h"
#include "plat/dialog.h"
#include "plat/modres.h"
#include "plat/msgbox.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"

namespace {
using plat::test::TempSuite;

struct Words {
  int32_t w[15] = {0xB, 0x7FFFFFFF, -1, -1, 0xFFFFFE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

class Selection : public ::testing::Test {
 protected:
  TempSuite suite;
  CadHostWindow cad{CadHost::kDrawing};
  CadHost& host() { return cad.host(); }
  int32_t inside1 = 0, inside2 = 0, outside = 0, far = 0;
  std::vector<std::function<void()>> script;   // run one by one when the wait finds nothing
  size_t next = 0;
  void SetUp() override {
    VoSetPara2(cad.hwnd(), nullptr);
    host().SetAttributes(3, 0, 0, 0, "");
    inside1 = VoAPD_LINE({10, 10, 0}, {20, 10, 0});
    host().SetAttributes(5, 0, 0, 0, "");
    inside2 = VoAPD_LINE({10, 20, 0}, {20, 30, 0});
    outside = VoAPD_LINE({10, 40, 0}, {80, 40, 0});   // crosses the window's edge
    far = VoAPD_LINE({100, 100, 0}, {110, 110, 0});
    host().onWait = [this] {
      if (next >= script.size()) return false;
      script[next++]();
      return true;
    };
    // The mode buttons outlive a call: every test starts from button 10 alone.
    int32_t flags = 1, error = 0;
    script = {[&] { Control(7); }};
    Run2(Words{}, &flags, &error);
    script.clear(), next = 0;
  }
  void TearDown() override {
    host().onWait = nullptr;
    VoSetPara2(nullptr, nullptr);
  }
  void Point(double x, double y) {
    uint8_t d[24] = {};
    std::memcpy(d, &x, 8);
    std::memcpy(d + 8, &y, 8);
    host().PushEvent(512, d);
  }
  void Control(int id, int value = 0) {
    int32_t d[6] = {id, value, 0, 0, 0, 0};
    host().PushEvent(8192, d);
  }
  void Pick(int32_t elm) {
    uint8_t d[24] = {};
    std::memcpy(d + kVoEventElement, &elm, 4);
    host().PushEvent(4096, d);
  }
  void Right() { host().PushEvent(2, nullptr); }
  void Window() { Point(0, 0), Point(50, 50); }
  int32_t Run(const Words& w) {
    return VoSEL_PBOX(w.w[0], w.w[1], w.w[2], w.w[3], w.w[4], w.w[5], w.w[6], w.w[7], w.w[8], w.w[9], w.w[10],
                      w.w[11], w.w[12], w.w[13], w.w[14]);
  }
  int32_t Run2(const Words& w, int32_t* flags, int32_t* error) {
    return VoSEL_PBOX2(w.w[0], w.w[1], w.w[2], w.w[3], w.w[4], w.w[5], w.w[6], w.w[7], w.w[8], w.w[9], w.w[10],
                       w.w[11], w.w[12], w.w[13], w.w[14], flags, error);
  }
  std::set<int32_t> Elements(int32_t set) {
    std::set<int32_t> out;
    for (int32_t e = VoGET_MARKINDEX(set, 0); e; e = VoGET_MARKINDEX(set, e)) out.insert(e);
    return out;
  }
  // The search mask the drawing holds after the call.
  std::vector<uint32_t> Mask() {
    std::vector<uint32_t> m(15);
    VoGET_SERCHMASK(m.data());
    return m;
  }
};

TEST_F(Selection, WindowSelectionAddsTheElementsInsideAndReturnsThem) {
  script = {[&] { Window(); }, [&] {
              EXPECT_EQ(host().Highlighted(), (std::vector<int32_t>{inside1, inside2}));
              EXPECT_TRUE(host().Locked());
              Control(6);
            }};
  const int32_t set = Run(Words{});
  ASSERT_NE(set, 0);
  EXPECT_EQ(Elements(set), (std::set<int32_t>{inside1, inside2}));
  EXPECT_EQ(host().PanelWidth(), 0) << "the box is gone";
  EXPECT_FALSE(host().Locked());
  EXPECT_EQ(host().Highlighted().size(), 2u) << "the caller's set stays highlighted";
  VoMARK_FREE(set);
}

TEST_F(Selection, BoxLayoutsMenuAndPrompts) {
  struct Case {
    int layout;
    std::vector<int> ids;
    size_t menu;
  } cases[] = {
      {0, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 14},
      {1, {1, 2, 3, 4, 5, 6, 7}, 0},
  };
  for (const Case& c : cases) {
    host().SetLayoutMode(c.layout);
    script = {[&] {
      EXPECT_EQ(host().PanelIds(), c.ids);
      EXPECT_EQ(host().MenuItems().size(), c.menu);
      EXPECT_EQ(host().status(), "窓の始点を指示してください");
      EXPECT_EQ(host().EventMask(), 0x2202);
      Point(0, 0);
    },
              [&] {
                EXPECT_EQ(host().EventMask(), 0x2212) << "the rubber band follows";
                EXPECT_EQ(host().status(), "窓の終点を指示してください");
                Control(7);
              }};
    next = 0;
    EXPECT_EQ(Run(Words{}), 0);
  }
  const CadHost::PanelControl* ok = nullptr;
  host().SetLayoutMode(0);
  script = {[&] {
    ok = host().Panel(6);
    ASSERT_NE(ok, nullptr);
    // Grid (8, 8) size (8, 1) with row height 26: (98, 228) 96 x 26, 4 pixels into the panel.
    EXPECT_EQ(ok->rect.left, 98 + 4);
    EXPECT_EQ(ok->rect.top, 228 + 4);
    EXPECT_EQ(ok->rect.right - ok->rect.left, 96);
    EXPECT_EQ(ok->text, "OK");
    EXPECT_EQ(host().MenuItems()[0], (std::pair<int, std::string>{21, "追加"}));
    Control(7);
  }};
  next = 0;
  Run(Words{});
}

TEST_F(Selection, ColourAllWordAndTheColourBitmapInTheSearchMask) {
  struct Case {
    uint32_t word5;
    uint32_t bitmap0;
    uint32_t sentWord5, sentBitmap0;
  } cases[] = {
      {0xFFFFFE, 0, 0xFFFFFF, 0xFFFFFFFF},   // low bit clear: still every colour
      {0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFFFF},
      {0, 0x8, 0, 0x8},                      // one colour: 0 and the bitmap
  };
  for (const Case& c : cases) {
    Words w;
    w.w[4] = (int32_t)c.word5;
    w.w[7] = (int32_t)c.bitmap0;
    script = {[&] { Window(); }, [&] { Control(7); }};
    next = 0;
    Run(w);
    const auto m = Mask();
    EXPECT_EQ(m[4], c.sentWord5) << c.word5;
    EXPECT_EQ(m[7], c.sentBitmap0) << c.word5;
    EXPECT_EQ(m[0], 1u) << "inside only";
    EXPECT_EQ(m[1], 0x8467Fu) << "the kinds of the table";
  }
}

TEST_F(Selection, ModeButtonsAndTheirLocks) {
  struct Case {
    const char* what;
    int32_t flags;
    std::vector<std::pair<int, int>> clicks;   // id, the box's new value
    int b10, b11, b12;
  } cases[] = {
      {"10 off alone stays on", 0xB, {{10, 0}}, 1, 0, 0},
      {"11 on beside 10", 0xB, {{11, 1}}, 1, 1, 0},
      {"then 10 off", 0xB, {{11, 1}, {10, 0}}, 0, 1, 0},
      {"12 on turns 10 and 11 off", 0xB, {{11, 1}, {12, 1}}, 0, 0, 1},
      {"12 off alone stays on", 0xB, {{12, 1}, {12, 0}}, 0, 0, 1},
      {"10 back on from picks", 0xB, {{12, 1}, {10, 1}}, 1, 0, 0},
      {"locked 11 stays off", 0x9, {{11, 1}}, 1, 0, 0},
      {"menu 25 toggles 12", 0xB, {{25, 0}}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // Start each case from button 10 alone.
    int32_t flags = 1, error = 0;
    script = {[&] { Control(7); }};
    next = 0;
    Run2(Words{}, &flags, &error);
    Words w;
    w.w[0] = c.flags;
    script.clear();
    // One click at a time, as the user makes them: a check button of the box changes as it
    // is clicked; the menu's ids come as events alone.
    for (auto [id, v] : c.clicks)
      script.push_back([&, id = id, v = v] {
        if (id >= 10 && id <= 12 && host().Panel(id)->value != v) host().UsePanelControl(id);
        else Control(id, v);
      });
    script.push_back([&] {
                EXPECT_EQ(host().Panel(10)->value, c.b10) << c.what;
                EXPECT_EQ(host().Panel(11)->value, c.b11) << c.what;
                EXPECT_EQ(host().Panel(12)->value, c.b12) << c.what;
                EXPECT_EQ(host().EventMask(), c.b12 ? 0x3002 : 0x2202) << c.what;
                Control(6);
                Pick(inside1);
                Window();
              });
    script.push_back([&] { Control(6); });
    next = 0;
    flags = 1;
    const int32_t set = Run2(w, &flags, &error);
    EXPECT_EQ(error, 0) << c.what;
    EXPECT_EQ(flags, (c.b10 ? 1 : 0) | (c.b11 ? 2 : 0) | (c.b12 ? 8 : 0)) << c.what;
    if (set) VoMARK_FREE(set);
  }
}

TEST_F(Selection, RightButtonOkBeforeElementsAndAnEmptiedSet) {
  // A right button after the first corner drops it; without one it ends the call.
  script = {[&] { Point(0, 0), Right(); },
            [&] {
              EXPECT_EQ(host().status(), "窓の始点を指示してください");
              EXPECT_EQ(host().EventMask(), 0x2202);
              Right();
            }};
  EXPECT_EQ(Run(Words{}), 0);
  EXPECT_EQ(host().PanelWidth(), 0);

  // OK before any element: the box stays.
  next = 0;
  script = {[&] { Control(6); },
            [&] {
              EXPECT_GT(host().PanelWidth(), 0) << "still open";
              Control(1, 0);
              Window();
            },
            [&] {
              EXPECT_EQ(host().Highlighted().size(), 2u);
              Control(1, 1);   // remove
              Window();
            },
            [&] {
              EXPECT_TRUE(host().Highlighted().empty());
              Control(6);
            }};
  const int32_t set = Run(Words{});
  ASSERT_NE(set, 0) << "an emptied set is returned";
  EXPECT_EQ(VoCOUNT_MARKINDEX(set), 0);
  VoMARK_FREE(set);
}

TEST_F(Selection, SelectAllClearAndPicks) {
  script = {[&] { Control(8); },
            [&] {
              EXPECT_EQ(host().Highlighted().size(), 4u);
              Control(9);
            },
            [&] {
              EXPECT_TRUE(host().Highlighted().empty());
              Control(26);   // select all from the menu
              Control(6);
            }};
  int32_t set = Run(Words{});
  EXPECT_EQ(Elements(set), (std::set<int32_t>{inside1, inside2, outside, far}));
  VoMARK_FREE(set);
  VoDSP_HILIGHT_CLEAR();

  // Picks: mode flags 8 start with buttons 10 and 11 off.
  Words w;
  int32_t flags = 8, error = 5;
  next = 0;
  script = {[&] {
              EXPECT_EQ(host().Panel(10)->value, 0);
              EXPECT_EQ(host().Panel(11)->value, 0);
              EXPECT_EQ(host().Panel(12)->value, 1);
              EXPECT_EQ(host().Selecting(), 1);
              Pick(far);
            },
            [&] { Pick(inside2); }, [&] { Control(6); }};
  set = Run2(w, &flags, &error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(flags, 8);
  EXPECT_EQ(Elements(set), (std::set<int32_t>{far, inside2}));
  EXPECT_EQ(host().Selecting(), 0);
  EXPECT_EQ(Mask()[0], 3u);
  EXPECT_EQ(Mask()[5], 255u);
  VoMARK_FREE(set);
  VoDSP_HILIGHT_CLEAR();

  // Cancel leaves the flags as they were and reports 1.
  flags = 8, error = 0;
  next = 0;
  script = {[&] { Pick(far); }, [&] { Control(7); }};
  EXPECT_EQ(Run2(w, &flags, &error), 0);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(flags, 8);
  EXPECT_TRUE(host().Highlighted().empty()) << "the discarded set is unhighlighted";

  // A failed wait: -1.
  next = 0;
  script = {};
  EXPECT_EQ(Run2(w, &flags, &error), 0);
  EXPECT_EQ(error, -1);
}

TEST_F(Selection, FilterDialogsNarrowTheSearch) {
  plat::test::DialogDriver driver;
  // Kinds: lines off; an excluded kind (text, bit 0x20) stays off even after All.
  driver.On(0x7E01, [](CDialog& d) {
    EXPECT_EQ(IsDlgButtonChecked(d.m_hWnd, 105), 0u) << "excluded";
    plat::test::PressButton(d, 100);   // All: everything was selected, so all clear
    EXPECT_EQ(IsDlgButtonChecked(d.m_hWnd, 101), 0u);
    plat::test::PressButton(d, 100);   // and all again
    EXPECT_EQ(IsDlgButtonChecked(d.m_hWnd, 101), 1u);
    EXPECT_EQ(IsDlgButtonChecked(d.m_hWnd, 105), 0u) << "still excluded";
    plat::test::SetCheck(d, 101, 0);
    plat::test::PressButton(d, 138);
  });
  Words w;
  w.w[1] = 0x7FFFFFFF & ~0x20;
  script = {[&] { Control(3); },
            [&] { Window(); },
            [&] { Control(7); }};
  EXPECT_EQ(Run(w), 0);
  EXPECT_EQ(Mask()[1], 0x8467Fu & ~0x20u & ~0x1u) << "no lines, no texts";
  EXPECT_EQ(driver.opened(), (std::vector<int>{0x7E01}));

  // Colours: previous from page 0 shows page 7, next from 7 page 0; Cancel restores.
  driver.On(0x7E03, [](CDialog& d) {
    plat::test::PressButton(d, 155);
    plat::test::SetCheck(d, 201, 0);   // colour 224 off on page 7
    plat::test::PressButton(d, 156);   // page 0
    plat::test::PressButton(d, 171);   // Cancel: all back
  });
  driver.On(0x7E03, [](CDialog& d) {
    plat::test::SetCheck(d, 204, 0);   // colour 3 off on page 0
    plat::test::PressButton(d, 170);
  });
  next = 0;
  script = {[&] { Control(4); }, [&] { Control(4); }, [&] { Window(); }, [&] { Control(7); }};
  Run(Words{});
  const auto m = Mask();
  EXPECT_EQ(m[4], 0u);
  EXPECT_EQ(m[7], 0xFFFFFFF7u) << "colour 3 only is off";
  EXPECT_EQ(m[14], 0xFFFFFFFFu) << "the cancelled change on page 7 is undone";
}

TEST_F(Selection, RulmetFormMoveCommandAndEmptyOk) {
  int32_t flags = 1, error = 9;
  Words w;
  // Without the Rulmet library loaded its dialogs are missing: -1.
  script = {[&] { Control(4); }};
  EXPECT_EQ(VoSEL_PBOX2_Ex(w.w[0], w.w[1], w.w[2], w.w[3], w.w[4], w.w[5], w.w[6], w.w[7], w.w[8], w.w[9], w.w[10],
                           w.w[11], w.w[12], w.w[13], w.w[14], &flags, &error, 0),
            0);
  EXPECT_EQ(error, -1);
  EXPECT_EQ(flags, 1) << "unchanged after an error";

  // Move-command form: three check buttons and "移動コマンド終了"; a window ends it at once.
  next = 0;
  script = {[&] {
    EXPECT_EQ(host().PanelIds(), (std::vector<int>{7, 10, 11, 12}));
    EXPECT_EQ(host().Panel(7)->text, "移動コマンド終了");
    EXPECT_TRUE(host().MenuItems().empty());
    Window();
  }};
  int32_t set = VoSEL_PBOX2_Ex(w.w[0], w.w[1], w.w[2], w.w[3], w.w[4], w.w[5], w.w[6], w.w[7], w.w[8], w.w[9],
                               w.w[10], w.w[11], w.w[12], w.w[13], w.w[14], &flags, &error, 1);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Elements(set), (std::set<int32_t>{inside1, inside2}));
  VoMARK_FREE(set);

  // Option bit 1: OK with nothing chosen ends with 0 and error 0; without it the box stays.
  next = 0;
  script = {[&] { Control(6); }};
  EXPECT_EQ(VoSEL_PBOX2_Ex(w.w[0], w.w[1], w.w[2], w.w[3], w.w[4], w.w[5], w.w[6], w.w[7], w.w[8], w.w[9], w.w[10],
                           w.w[11], w.w[12], w.w[13], w.w[14], &flags, &error, 2),
            0);
  EXPECT_EQ(error, 0);
  // The Rulmet colour word goes to word 5 as the 23-colour mask.
  w.w[4] = 0x6;   // colours 1 and 2
  next = 0;
  script = {[&] { Window(); }, [&] { Control(7); }};
  VoSEL_PBOX2_Ex(w.w[0], w.w[1], w.w[2], w.w[3], w.w[4], w.w[5], w.w[6], w.w[7], w.w[8], w.w[9], w.w[10], w.w[11],
                 w.w[12], w.w[13], w.w[14], &flags, &error, 0);
  EXPECT_EQ(Mask()[4], 0x6u);
}
// The right button opens the box's menu at the cursor while no rubber band follows it; the
// chosen item acts as the box control of that id, a menu closed without a choice does
// nothing, and with a rubber band the right button drops the first corner. The add/remove
// choice shows as one radio button per choice.
TEST_F(Selection, RightButtonMenuAndTheRadioButtonsOfTheBox) {
  std::vector<UINT> answers = {26, 0};   // select all, then closed without a choice
  int shown = 0;
  std::vector<UINT> ids;
  plat::SetPopupMenuAnswerer([&](HMENU menu, int, int) -> UINT {
    ++shown;
    ids.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    return answers.empty() ? 0 : answers[shown - 1];
  });
  std::vector<HWND> radios;
  script = {[&] {
              const CadHost::PanelControl* group = host().Panel(1);
              ASSERT_NE(group, nullptr);
              radios = group->radios;
              ASSERT_EQ(radios.size(), 2u);
              char text[32] = {};
              GetWindowText(radios[1], text, sizeof text);
              EXPECT_EQ(text, group->text.substr(group->text.find(',') + 1)) << "the second choice";
              EXPECT_EQ(SendMessage(radios[0], BM_GETCHECK, 0, 0), BST_CHECKED);
              EXPECT_EQ(SendMessage(radios[1], BM_GETCHECK, 0, 0), BST_UNCHECKED);
              host().ClickView(200, 100, true);
            },
            [&] {
              EXPECT_EQ(shown, 1);
              EXPECT_EQ(ids, (std::vector<UINT>{21, 22, 0, 23, 24, 25, 0, 28, 29, 30, 0, 26, 27, 0}));
              EXPECT_EQ(host().Highlighted().size(), 4u) << "select all from the menu";
              // The user clicks the second radio: remove.
              SendMessage(cad.hwnd(), WM_COMMAND, MAKELONG(1, BN_CLICKED), (LPARAM)radios[1]);
              Window();
            },
            [&] {
              EXPECT_EQ(host().Highlighted(), (std::vector<int32_t>{outside, far}));
              EXPECT_EQ(SendMessage(radios[0], BM_GETCHECK, 0, 0), BST_UNCHECKED);
              EXPECT_EQ(SendMessage(radios[1], BM_GETCHECK, 0, 0), BST_CHECKED);
              host().ClickView(200, 100, true);   // closed without a choice
              Point(0, 0);
            },
            [&] {
              EXPECT_EQ(shown, 2);
              EXPECT_EQ(host().EventMask(), 0x2212);
              host().ClickView(200, 100, true);   // drops the first corner, no menu
            },
            [&] {
              EXPECT_EQ(shown, 2);
              EXPECT_EQ(host().EventMask(), 0x2202);
              Control(6);
            }};
  const int32_t set = Run(Words{});
  plat::SetPopupMenuAnswerer(nullptr);
  EXPECT_EQ(next, script.size());
  EXPECT_EQ(Elements(set), (std::set<int32_t>{outside, far}));
  VoMARK_FREE(set);
  // After the call the menu is empty again: the right button is a plain right button.
  EXPECT_TRUE(host().MenuItems().empty());
}

// Highlighted elements show in the highlight colour (magenta, or the colour the command
// names), elements shown in a colour of the table in that colour, the rest as drawn.
TEST_F(Selection, HighlightAndColouredElementsAreDrawnInTheirColours) {
  QorvDbInfo* info = QorvGetDbInfoPtr(0, host().drawing());
  ASSERT_NE(info, nullptr);
  info->colors[6].red = 0, info->colors[6].green = 128, info->colors[6].blue = 255;
  info->colors[7].red = 255, info->colors[7].green = 128, info->colors[7].blue = 0;
  const RECT view = host().ViewRect();
  double cx, cy, s;
  ViewTransform(host().drawing(), view, host().viewPart(), &cx, &cy, &s);
  const double ox = view.left + (view.right - view.left) / 2, oy = view.top + (view.bottom - view.top) / 2;
  // Whether colour c shows within a pixel of the drawing point (x, y).
  auto shows = [&](double x, double y, COLORREF c) {
    HDC mem = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = view.right + 4;
    bi.bmiHeader.biHeight = -(view.bottom + 4);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    DrawView(mem, host().drawing(), nullptr, view, host().viewPart());
    host().PaintOverlay(mem);
    const int px = (int)(ox + (x - cx) * s), py = (int)(oy - (y - cy) * s);
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) found = found || GetPixel(mem, px + dx, py + dy) == c;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return found;
  };
  const COLORREF magenta = RGB(255, 0, 255), blue = RGB(0, 128, 255), orange = RGB(255, 128, 0);
  EXPECT_FALSE(shows(15, 10, magenta));
  VoDSP_HILIGHT_ON(inside1);
  VoDSP_ONECOL(inside2, 6);
  EXPECT_TRUE(shows(15, 10, magenta)) << "highlighted";
  EXPECT_TRUE(shows(15, 25, blue)) << "in colour 6";
  EXPECT_FALSE(shows(40, 40, magenta)) << "neither";
  EXPECT_FALSE(shows(40, 40, blue));
  VoSET_HILIGHT_COL(7, 2);   // the highlight in colour 7
  EXPECT_TRUE(shows(15, 10, orange));
  VoSET_HILIGHT_COL(-1, 0);  // the default again
  // A mark set's elements highlighted, and shown in a colour.
  const int32_t m = VoMARK_MAKE();
  VoSET_MARKINDEX(m, outside);
  VoSET_MARKINDEX(m, far);
  VoDSP_HILIGHT_MON(m);
  EXPECT_TRUE(shows(40, 40, magenta));
  EXPECT_TRUE(shows(105, 105, magenta));
  VoDSP_HILIGHT_CLEAR();
  EXPECT_FALSE(shows(15, 10, magenta));
  EXPECT_FALSE(shows(105, 105, magenta));
  VoDSP_MARKCOL(m, 7);
  EXPECT_TRUE(shows(105, 105, orange));
  EXPECT_TRUE(shows(15, 25, blue)) << "still in colour 6";
  VoDSP_ALL();
  EXPECT_FALSE(shows(105, 105, orange)) << "the whole drawing again in its own colours";
  EXPECT_FALSE(shows(15, 25, blue));
  VoMARK_FREE(m);
}
}  // namespace
