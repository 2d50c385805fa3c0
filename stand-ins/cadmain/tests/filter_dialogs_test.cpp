// The selection box's filter dialogs driven headless through the box: what OK reads, what
// Cancel restores, excluded items, the colour pages, the Rulmet colour dialog; and pictures
// of the four dialogs to look at.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cadhost.h"
#include "cadmain/cadprotocol.h"
#include "halvoapi/halvoapi.h"
#include "halvoapi/ui.h"
#include "plat/addrhandle.h"
#include "plat/dialog.h"
#include "plat/modres.h"
#include "plat/paint.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"

namespace {
using plat::test::TempSuite;

class FilterDialogs : public ::testing::Test {
 protected:
  TempSuite suite;
  CadHostWindow cad{CadHost::kDrawing};
  plat::test::DialogDriver driver;
  std::vector<std::function<void()>> script;
  size_t next = 0;
  int32_t words[15] = {0xB, 0x7FFFFFFF, -1, -1, 0xFFFFFE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  void SetUp() override {
    VoSetPara2(cad.hwnd(), nullptr);
    // The CAD's colour scheme, as a plug-in takes it.
    const auto block = (uint32_t)SendMessage(cad.hwnd(), 2625, kCadConfigBlockColours, 0);
    Volib_SetTheConfigDataPtr(plat::ResolveAddress(block));
    Volib_InitCadApi(0);
    ASSERT_EQ(Volib_GetPanelColor(), RGB(212, 208, 200));
    VoAPD_LINE({10, 10, 0}, {20, 10, 0});
    cad.host().onWait = [this] {
      if (next >= script.size()) return false;
      script[next++]();
      return true;
    };
  }
  void TearDown() override {
    Volib_SetTheConfigDataPtr(nullptr);
    cad.host().onWait = nullptr;
    VoSetPara2(nullptr, nullptr);
  }
  void Control(int id) {
    int32_t d[6] = {id, 0, 0, 0, 0, 0};
    cad.host().PushEvent(8192, d);
  }
  void Window() {
    uint8_t d[24] = {};
    cad.host().PushEvent(512, d);
    const double x = 50;
    std::memcpy(d, &x, 8), std::memcpy(d + 8, &x, 8);
    cad.host().PushEvent(512, d);
  }
  // Opens the dialogs of the given box controls in turn, searches once and cancels the box;
  // the search mask sent with the window.
  std::vector<uint32_t> Through(std::vector<int> controls, uint32_t options = 0, bool rulmet = false) {
    script.clear(), next = 0;
    for (int c : controls) script.push_back([this, c] { Control(c); });
    script.push_back([this] { Window(); });
    script.push_back([this] { Control(7); });
    int32_t flags = 1, error = 0;
    const int32_t* w = words;
    if (rulmet)
      VoSEL_PBOX2_Ex(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11], w[12], w[13], w[14],
                     &flags, &error, options);
    else
      VoSEL_PBOX(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11], w[12], w[13], w[14]);
    std::vector<uint32_t> m(15);
    VoGET_SERCHMASK(m.data());
    return m;
  }
  static void Shot(CDialog& d, const char* name) {
    plat::test::SaveWindowPng(d.m_hWnd, plat::test::RunOutputFolder("cadmain") + "/" + name);
  }
};

TEST_F(FilterDialogs, KindsExcludedStayOffLineTypesAndWidthsReadOnOk) {
  words[1] = 0x7FFFFFFF & ~0x20;   // texts may not be chosen
  driver.On(0x7E01, [](CDialog& d) {
    Shot(d, "vo_dlg_in.png");
    char caption[64] = {};
    GetWindowText(d.m_hWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "要素");
    plat::test::SetCheck(d, 105, 1);
    EXPECT_EQ(IsDlgButtonChecked(d.m_hWnd, 105), 0u) << "an excluded kind cannot be checked";
    plat::test::PressButton(d, 100);
    plat::test::PressButton(d, 100);
    EXPECT_EQ(IsDlgButtonChecked(d.m_hWnd, 105), 0u);
    plat::test::PressButton(d, 138);
  });
  driver.On(0x7E02, [](CDialog& d) {
    Shot(d, "vo_dlg_in2.png");
    plat::test::SetCheck(d, 201, 0);   // line type 0
    plat::test::SetCheck(d, 232, 0);   // line type 31
    plat::test::PressButton(d, 140);
  });
  driver.On(0x7E04, [](CDialog& d) {
    Shot(d, "vo_dlg_in4.png");
    plat::test::SetCheck(d, 302, 0);
    plat::test::PressButton(d, 221);   // Cancel: 中線 stays chosen
  });
  driver.On(0x7E04, [](CDialog& d) {
    EXPECT_EQ(IsDlgButtonChecked(d.m_hWnd, 302), 1u);
    plat::test::SetCheck(d, 303, 0);
    plat::test::PressButton(d, 220);
  });
  const auto m = Through({28, 5, 13, 13});
  EXPECT_EQ(m[1], 0x8467Fu & ~0x20u);
  EXPECT_EQ(m[2], 0x7FFFFFFEu);
  EXPECT_EQ(m[3], 0xFFFBu) << "太線 off";
  EXPECT_EQ(driver.opened(), (std::vector<int>{0x7E01, 0x7E02, 0x7E04, 0x7E04}));
  // The next call starts again from the caller's masks.
  EXPECT_EQ(Through({})[2], 0xFFFFFFFFu);
}

TEST_F(FilterDialogs, ColourPagesWrapAndAllFlipsEveryChoosableColour) {
  words[4] = 0;
  for (int i = 7; i < 15; ++i) words[i] = -1;
  words[7] = ~0x2;                     // colour 1 excluded
  int shownFirst = -1, afterPrev = -1, afterNext = -1;
  driver.On(0x7E03, [&](CDialog& d) {
    Shot(d, "vo_dlg_in3_page0.png");
    shownFirst = IsDlgButtonChecked(d.m_hWnd, 202);   // colour 1: excluded, unchecked
    plat::test::PressButton(d, 155);                  // page 7
    Shot(d, "vo_dlg_in3_page7.png");
    afterPrev = IsDlgButtonChecked(d.m_hWnd, 201);
    plat::test::SetCheck(d, 201, 0);                  // colour 224
    plat::test::PressButton(d, 156);                  // page 0
    afterNext = IsDlgButtonChecked(d.m_hWnd, 201);
    plat::test::PressButton(d, 170);
  });
  auto m = Through({4});
  EXPECT_EQ(shownFirst, 0);
  EXPECT_EQ(afterPrev, 1);
  EXPECT_EQ(afterNext, 1);
  EXPECT_EQ(m[4], 0u);
  EXPECT_EQ(m[7], ~0x2u);
  EXPECT_EQ(m[14], ~0x1u) << "colour 224 off";

  // All clears every choosable colour when all are chosen, and chooses them all again.
  driver.On(0x7E03, [&](CDialog& d) {
    EXPECT_EQ(IsDlgButtonChecked(d.m_hWnd, 201), 1u) << "the dialog opens on page 0 again after a wrap";
    plat::test::PressButton(d, 150);
    plat::test::PressButton(d, 170);
  });
  m = Through({4});
  EXPECT_EQ(m[7], 0u);
  EXPECT_EQ(m[14], 0u);
}

TEST_F(FilterDialogs, RulmetColourDialogFromItsModule) {
  // The CAD's Rulmet library, with the colour template of this library's kind.
  HMODULE own = GetModuleHandle("HalvoApi.dll");
  ASSERT_NE(own, nullptr);
  HRSRC r = FindResourceEx(own, RT_DIALOG, "VO_DLG_IN3", plat::kLangJapanese);
  ASSERT_NE(r, nullptr);
  const auto* colours = (const plat::DialogTemplate*)LockResource(LoadResource(own, r));
  const plat::LangDialog dialogs[] = {{plat::kLangJapanese, "Vo_DLG_IN3", colours}};
  const plat::ModuleResourceSet rulmet{"Rulmet_LIB.DLL", nullptr, 0, dialogs, 1};
  plat::ModuleResourceRegistrar reg(rulmet);
  words[4] = 0x6;   // colours 1 and 2 of 23
  driver.On(0x7E03, [](CDialog& d) {
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d.m_hWnd, 224))) << "23 rows";
    EXPECT_EQ(IsDlgButtonChecked(d.m_hWnd, 201), 1u);
    EXPECT_EQ(IsDlgButtonChecked(d.m_hWnd, 203), 0u) << "colour 3 is excluded";
    plat::test::PressButton(d, 302);   // the swatch of colour 2: off
    EXPECT_EQ(IsDlgButtonChecked(d.m_hWnd, 202), 0u);
    plat::test::PressButton(d, 170);
  });
  const auto m = Through({4}, 0, true);
  EXPECT_EQ(m[4], 0x2u);
}
// A filter dialog opens up and left of the cursor and stays inside the work area of the
// screen that holds the cursor, wherever the cursor is.
TEST_F(FilterDialogs, PlacedByTheCursorInsideItsScreen) {
  RECT a{};
  ASSERT_TRUE(GetWorkAreaAt(POINT{10, 10}, &a));
  const int midX = (a.left + a.right) / 2, midY = (a.top + a.bottom) / 2;
  struct Case {
    POINT cursor;
    const char* where;
  } cases[] = {
      {{midX, midY}, "middle"},       {{a.left + 5, midY}, "left edge"},  {{a.right - 3, midY}, "right edge"},
      {{midX, a.top + 5}, "top edge"}, {{midX, a.bottom - 3}, "bottom edge"}, {{a.right - 3, a.bottom - 3}, "corner"},
  };
  for (const Case& c : cases) {
    SetCursorPos(c.cursor.x, c.cursor.y);
    POINT at{};
    GetCursorPos(&at);
    if (at.x != c.cursor.x || at.y != c.cursor.y) GTEST_SKIP() << "the cursor cannot be moved here";
    RECT r{};
    driver.On(0x7E01, [&](CDialog& d) {
      GetWindowRect(d.m_hWnd, &r);
      plat::test::PressButton(d, 139);
    });
    Through({3});
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Up and left by 100, pulled back inside the area: the hand rule of the placement.
    int x = c.cursor.x - 100, y = c.cursor.y - 100;
    if (x < a.left) x = a.left;
    if (y < a.top) y = a.top;
    if (x + w > a.right - 1) x = a.right - 1 - w;
    if (y + h > a.bottom - 1) y = a.bottom - 1 - h;
    // The window gains its frame when it is shown, after it was placed: a few pixels.
    const int frame = 4;
    EXPECT_NEAR(r.left, x, frame) << c.where;
    EXPECT_NEAR(r.top, y, frame) << c.where;
    EXPECT_GE(r.left, a.left) << c.where;
    EXPECT_GE(r.top, a.top) << c.where;
    EXPECT_LE(r.right, a.right + frame) << c.where;
    EXPECT_LE(r.bottom, a.bottom + frame) << c.where;
  }
}
}  // namespace
