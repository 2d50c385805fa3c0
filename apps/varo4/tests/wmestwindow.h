// An estimate window for tests of the mouse and keyboard through the X server: they need a
// window manager (scripts/with-wm) and are skipped without one; the units master holds the
// five units the palettes offer.
#pragma once
#include <string>

#include "estwindow.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "tirnel3/smallmst.h"
#include "tirnel3/startup.h"

class WmEstWindow : public EstWindow {
 protected:
  void SetUp() override {
    EstWindow::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    plat::MakeDirs(GetMstDrv(1, -1).c_str());
    char units[5][TANNI_SLOT] = {"m", "本", "個", "式", "台"};
    ASSERT_EQ(UpdateTanniMst(units, 5, 1), 1);
  }
};
