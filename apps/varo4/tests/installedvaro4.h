// The installed varo4 driven as the user drives it: started as the cabinet starts it on a
// private X server under a window manager (scripts/with-wm; headless the tests are skipped),
// clicks and keys through xdotool. The estimate window of the test's own process measures
// where the program has what the test clicks.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "estwindow.h"
#include "handover.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"

class InstalledVaro4 : public EstWindow {
 protected:
  void SetUp() override {
    EstWindow::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "no xdotool";
    const char* dir = std::getenv("ULDRA_SUITE_DIR");
    namespace fs = std::filesystem;
    if (!dir || !*dir || !fs::exists(fs::path(dir) / "varo4/varo4")) GTEST_SKIP() << "varo4 is not built";
    program_ = (fs::path(dir) / "varo4/varo4").string();
  }
  void TearDown() override {
    programs_.EndAll(HasFailure());
    EstWindow::TearDown();
  }
  // varo4 started on estimate A0001 of drawer T0001H as the cabinet starts it, in the start
  // folder whose settings name the data; its process id.
  int StartAsTheCabinet() {
    HandOverAsTheCabinet(data, 0x1234, 0x1234);
    suite.Write("C:\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\\r\n");
    return programs_.Start({program_}, {"ULDRA_CWD=C:\\"});
  }

  std::string program_;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};
