// The installed varo4 driven as the user drives it: started as the cabinet starts it on a
// private X server under a window manager (scripts/with-wm; headless the tests are skipped),
// clicks and keys through xdotool. The estimate window of the test's own process measures
// where the program has what the test clicks.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "estwindow.h"
#include "handover.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"

inline constexpr const char* kEstimateTitle = "取引先- No.7 - 工事(件名)";   // the estimate's window
inline constexpr const char* kItemChoiceTitle = "編集項目選択";            // the box the start opens with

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
  // Level 1 of the estimate: one material with an amount, 照明器具 1 x 1,500, over empty rows.
  void WriteOneMaterial() {
    auto s = Blank();
    s->rows[0] = VRow(3, "照明器具", 1, 1500);
    WriteLevel1(s.get());
  }
  // varo4 started on the estimate as the cabinet starts it, the item choice answered 全項目へ
  // by its key: the estimate's window, given the keyboard; 0 where it did not come.
  unsigned long StartAtAllItems(int* pid) {
    WriteOneMaterial();
    if ((*pid = StartAsTheCabinet()) <= 0) return 0;
    if (!xdo_.WaitShown(kItemChoiceTitle, 60000) || !xdo_.Activate(kItemChoiceTitle) || !xdo_.Key("Escape")) return 0;
    const unsigned long frame = xdo_.WaitShown(kEstimateTitle, 60000);
    if (!frame || !plat::test::WaitUntil([&] { return xdo_.Shown(kItemChoiceTitle).empty(); }, 60000)) return 0;
    return xdo_.Activate(kEstimateTitle) ? frame : 0;
  }

  // varo4 started on estimate A0001 of drawer T0001H as the cabinet starts it, in the start
  // folder whose settings name the data and hold nothing else but the settings given (the
  // sections' lines), with more of its environment if given; its process id.
  int StartAsTheCabinet(const std::vector<std::string>& env = {}, const std::string& settings = "") {
    // A window of these titles from before (the one measured here, the varo4 ended before)
    // can stay on the X server a moment after it was closed: the windows found after the
    // start must be the ones started here, not one that answers no click and takes no key.
    if (!plat::test::WaitUntil([&] {
          plat::PumpMessages(10);
          return xdo_.Shown(kEstimateTitle).empty() && xdo_.Shown(kItemChoiceTitle).empty();
        }, 30000))
      return 0;
    HandOverAsTheCabinet(data, 0x1234, 0x1234);
    suite.Write("C:\\pirsel1.ini", "[DIR]\r\nPIRSEL=C:\\\r\n" + settings);
    std::vector<std::string> environment{"ULDRA_CWD=C:\\"};
    environment.insert(environment.end(), env.begin(), env.end());
    return programs_.Start({program_}, environment);
  }

  std::string program_;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};
