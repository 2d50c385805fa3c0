// The CAD stand-in running a plug-in that lets the user choose elements with the selection
// box: this test is the user, with two clicks on the view (a window round the middle of the
// paper) and OK in the panel, sent to the stand-in's window from this process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plat/files.h"
#include "plat/profile.h"
#include "uldratest/testbuilds.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"

namespace {
using plat::test::TempSuite;

std::set<std::string> Split(const std::string& s) {
  std::set<std::string> out;
  std::stringstream in(s);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) out.insert(item);
  return out;
}

// The stand-in in a CAD folder of the suite, running the selecting plug-in: its window, or
// null when it did not come up.
HWND StartWithPlugin(TempSuite& suite, plat::test::ProgramOwner& owner, std::vector<std::string> env, int* pid) {
  plat::MakeDirs("C:\\CAD\\SETTEI");
  if (symlink(plat::test::CadStandIn().c_str(), suite.host("C:\\CAD\\main").c_str()) != 0) return nullptr;
  env.push_back("QT_QPA_PLATFORM=offscreen");
  *pid = owner.Start({suite.host("C:\\CAD\\main"), "-cmd", "cadtestselect"}, env);
  if (*pid <= 0) return nullptr;
  HWND cad = nullptr;
  for (int i = 0; i < 600 && !cad; ++i) {
    cad = FindWindow(nullptr, "図面編集");
    if (!cad) usleep(100 * 1000);
  }
  // The plug-in names what it drew just before it opens the box; what is posted after that
  // reaches the box.
  for (int i = 0; i < 600 && !suite.Exists("C:\\CAD\\SETTEI\\chosen.ini"); ++i) usleep(100 * 1000);
  return cad;
}

TEST(CadMainSelection, AWindowAndOkChooseTheElementsInside) {
  TempSuite suite;
  plat::test::ProgramOwner owner;
  int pid = 0;
  const HWND cad = StartWithPlugin(suite, owner, {}, &pid);
  ASSERT_NE(cad, nullptr);
  // The view lies right of the panel (about 200 pixels) in the 800 x 400 window: a window
  // from near its top-left corner to near its bottom-right corner holds the paper's middle.
  const int x1 = 300, y1 = 20, x2 = 780, y2 = 380;
  EXPECT_TRUE(PostMessage(cad, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, y1)));
  EXPECT_TRUE(PostMessage(cad, WM_LBUTTONUP, 0, MAKELPARAM(x1, y1)));
  EXPECT_TRUE(PostMessage(cad, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x2, y2)));
  EXPECT_TRUE(PostMessage(cad, WM_LBUTTONUP, 0, MAKELPARAM(x2, y2)));
  EXPECT_TRUE(PostMessage(cad, WM_COMMAND, MAKELONG(6, BN_CLICKED), 0));   // OK in the panel
  char drawn[256] = {}, chosen[256] = {};
  for (int i = 0; i < 600 && !chosen[0]; ++i) {
    usleep(100 * 1000);
    GetPrivateProfileString("SELECT", "CHOSEN", "", chosen, sizeof chosen, "C:\\CAD\\SETTEI\\chosen.ini");
  }
  owner.EndAll();
  GetPrivateProfileString("SELECT", "DRAWN", "", drawn, sizeof drawn, "C:\\CAD\\SETTEI\\chosen.ini");
  GetPrivateProfileString("SELECT", "CHOSEN", "", chosen, sizeof chosen, "C:\\CAD\\SETTEI\\chosen.ini");
  EXPECT_EQ(Split(drawn).size(), 3u);
  EXPECT_EQ(Split(chosen), Split(drawn)) << "the three short lines, not the long one";
}

// Pictures to look at: the box in grid units with a rubber band following the cursor after
// the first corner, and the box in panel units.
TEST(CadMainSelection, PicturesOfTheBoxInBothLayoutsAndARubberBand) {
  for (int layout : {0, 1}) {
    TempSuite suite;
    const std::string shot =
        plat::test::RunOutputFolder("cadmain") + (layout ? "/select_pixels.png" : "/select_grid.png");
    unlink(shot.c_str());
    plat::test::ProgramOwner owner;
    int pid = 0;
    const HWND cad = StartWithPlugin(
        suite, owner,
        {"ULDRA_CAD_CLOSE_MS=4000", "ULDRA_CAD_SHOT=" + shot, "ULDRA_CAD_LAYOUT=" + std::to_string(layout)}, &pid);
    ASSERT_NE(cad, nullptr);
    PostMessage(cad, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 120));
    PostMessage(cad, WM_LBUTTONUP, 0, MAKELPARAM(400, 120));
    PostMessage(cad, WM_MOUSEMOVE, 0, MAKELPARAM(650, 300));
    // The stand-in takes the picture and closes by itself.
    owner.WaitForExit(pid, 60000);
    EXPECT_EQ(access(shot.c_str(), F_OK), 0) << shot;
    owner.EndAll();
  }
}
}  // namespace
