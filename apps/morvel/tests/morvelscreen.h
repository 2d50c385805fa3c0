// The fixture of the tests that drive the installed converter under a window manager
// (scripts/with-wm; skipped offscreen): where the dialog's drive list shows [-d-], its folder
// list OLD, and its 了解 and 取消, measured on the converter's own dialog opened in the test.
#pragma once
#include <filesystem>
#include <string>

#include "morvelfixture.h"
#include "morvelids.h"
#include "morvelwin.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/dialogdriver.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"

namespace morveltest {

struct Point {
  int x = 0, y = 0;
};

class MorvelScreenTest : public MorvelTest {
 protected:
  void SetUp() override {
    MorvelTest::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "no xdotool";
    morvel_ = SuiteProgram("morvel/morvel");
    if (morvel_.empty() || !std::filesystem::exists(morvel_)) GTEST_SKIP() << "morvel is not built";
  }
  void TearDown() override {
    programs_.EndAll(HasFailure());
    MorvelTest::TearDown();
  }

  // The centre of a screen rectangle from the inside corner of the window (as the X server
  // has it).
  static Point From(unsigned long window, const RECT& screen) {
    const plat::test::ServerWindow s = plat::test::SettledOnTheServer(window);
    return {(int)(screen.left + screen.right) / 2 - ((int)s.outside.left + s.left),
            (int)(screen.top + screen.bottom) / 2 - ((int)s.outside.top + s.top)};
  }
  // Where [-d-] of the drive list, OLD of the folder list D: shows, 了解 and 取消 lie in the
  // dialog, and its title: measured on the converter's own dialog opened here, on this screen
  // under this window manager.
  void Measure() {
    bool measured = false;
    plat::test::DialogDriver driver;
    driver.On(IDD_MORVEL_DIALOG, [&](CDialog& d) {
      plat::PumpMessages(50);
      plat::test::SyncWithWindowManager();
      plat::PumpMessages(50);
      const unsigned long id = plat::test::NativeWindowId(d.m_hWnd);
      CString title;
      d.GetWindowText(title);
      title_ = title.c_str();
      RECT r{};
      auto* drives = static_cast<CListBox*>(d.GetDlgItem(IDC_MV_DRIVES));
      const int drive = drives->FindStringExact(-1, "[-d-]");
      if (drive < 0 || drives->GetItemRect(drive, &r) < 0) return plat::test::PressButton(d, IDCANCEL);
      drives->ClientToScreen(&r);
      drive_ = From(id, r);
      plat::test::SelectItem(d, IDC_MV_DRIVES, drive);
      auto* folders = static_cast<CListBox*>(d.GetDlgItem(IDC_MV_FOLDERS));
      const int old = folders->FindStringExact(-1, "OLD");
      if (old < 0 || folders->GetItemRect(old, &r) < 0) return plat::test::PressButton(d, IDCANCEL);
      folders->ClientToScreen(&r);
      folder_ = From(id, r);
      ::GetWindowRect(::GetDlgItem(d.m_hWnd, IDOK), &r);
      ok_ = From(id, r);
      ::GetWindowRect(::GetDlgItem(d.m_hWnd, IDCANCEL), &r);
      cancel_ = From(id, r);
      measured = true;
      plat::test::PressButton(d, IDCANCEL);
    });
    CMorvelDlg dlg;
    dlg.DoModal();
    ASSERT_TRUE(measured) << "the dialog was not measured";
  }
  // The installed converter started in C:\NEW with its boxes recorded to boxes (a host path),
  // the old installation D:\OLD picked with clicks on the lists and 了解 clicked; its process
  // id and the dialog's X id.
  void StartConversion(const std::string& boxes, int* pid, unsigned long* dialog) {
    *pid = programs_.Start({morvel_}, {"ULDRA_CWD=C:\\NEW", "ULDRA_BOX_RECORD=" + boxes});
    ASSERT_GT(*pid, 0);
    *dialog = xdo_.WaitShown(title_);
    ASSERT_NE(*dialog, 0u) << "the converter did not come up";
    ASSERT_TRUE(xdo_.Run({"windowactivate", "--sync", std::to_string(*dialog)}));
    ASSERT_TRUE(xdo_.ClickWhenIdle(*dialog, drive_.x, drive_.y, "[-d-] of the drive list"));
    ASSERT_TRUE(xdo_.ClickWhenIdle(*dialog, folder_.x, folder_.y, "OLD of the folder list"));
    ASSERT_TRUE(xdo_.ClickWhenIdle(*dialog, ok_.x, ok_.y, "了解 of the dialog"));
  }

  std::string morvel_, title_;
  Point drive_, folder_, ok_, cancel_;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

}  // namespace morveltest
