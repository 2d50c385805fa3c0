// The conversion of a big old installation in the real converter under a window manager
// (scripts/with-wm; skipped offscreen): started with clicks on the drive and folder lists and
// 了解, its progress box is on the screen, drawn, within a second of the click on 了解, and one
// click on its 中止 stops it: 中止しますか？ comes once the data locks are let go, はい ends
// the run with the message that it was stopped, and the target is byte for byte as it was,
// with nothing of the run's staging left once the converter has ended.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "morvelfixture.h"
#include "morvelids.h"
#include "morvelwin.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"

using morveltest::MorvelTest;
namespace fs = std::filesystem;

namespace {

struct Point {
  int x = 0, y = 0;
};

// The old installation: enough estimates and filed documents that the conversion runs for
// seconds however fast the machine is (tens of thousands of files), few enough that it is
// written in seconds.
std::string BigInstallation() {
  std::string estimates, files;
  for (int i = 0; i < 60; ++i) {
    char e[120];
    std::snprintf(e, sizeof e, R"(%s{"holder": "%s", "stem": "e%03d", "children": 4})", i ? ", " : "",
                  i % 2 ? "請求" : "見積", i);
    estimates += e;
  }
  for (int i = 0; i < 40000; ++i) {
    char f[120];
    std::snprintf(f, sizeof f, R"(%s{"holder": "%s", "name": "d%05d.doc", "text": "document %d"})", i ? ", " : "",
                  i % 2 ? "請求" : "見積", i, i);
    files += f;
  }
  return R"("data_files": ["cabinet.dat", "shelf.dat"], "estimates": [)" + estimates + R"(], "holder_files": [)" +
         files + R"(], "masters": {"trades": [1], "subs": [1], "groups": 2, "lines": 3})";
}

class StopScreenTest : public MorvelTest {
 protected:
  void SetUp() override {
    MorvelTest::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "no xdotool";
    morvel_ = morveltest::SuiteProgram("morvel/morvel");
    if (morvel_.empty() || !fs::exists(morvel_)) GTEST_SKIP() << "morvel is not built";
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
  // Where [-d-] of the drive list, OLD of the folder list D: shows and 了解 lie in the dialog,
  // and its title: measured on the converter's own dialog opened here, on this screen.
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
  // The converter's progress box once it is on the screen with its text drawn (a dark point
  // along the middle of its text line, 8, 6, 171 x 9 of the box's 187 x 52): the converter's
  // window other than its dialog; 0 when none came within ms.
  unsigned long DrawnProgressBox(int pid, unsigned long dialog, const std::string& boxes, int ms) {
    unsigned long box = 0;
    plat::test::WaitUntil([&] {
      // A message box (the end's, say) is not the progress box.
      if (!plat::test::RecordedBoxes(boxes).empty()) return true;
      for (unsigned long id : xdo_.ShownOf(pid)) {
        int w = 0, h = 0;
        if (id == dialog || !xdo_.SizeOf(id, &w, &h)) continue;
        for (unsigned rgb : plat::test::ScreenRow(id, w * 8 / 187, h * 21 / 104, w * 171 / 187))
          if ((rgb & 0xFF) < 0x80 && ((rgb >> 8) & 0xFF) < 0x80 && ((rgb >> 16) & 0xFF) < 0x80) box = id;
      }
      return box != 0;
    }, ms);
    if (!box) {
      for (unsigned long id : xdo_.ShownOf(pid)) {
        int w = 0, h = 0;
        xdo_.SizeOf(id, &w, &h);
        std::printf("window %lu '%s' %d x %d\n", id, plat::SjisToUtf8(xdo_.NameOf(id)).c_str(), w, h);
      }
      xdo_.Look(plat::test::RunOutputFolder("morvel-shots"), "no-progress-box");
    }
    return box;
  }
  // One click on 中止 (68, 35, 50 x 13 of the box's 187 x 52), held as a user holds it.
  bool PressStop(unsigned long box) {
    int w = 0, h = 0;
    if (!xdo_.SizeOf(box, &w, &h)) return false;
    return xdo_.Run({"mousemove", "--window", std::to_string(box), std::to_string(w * 93 / 187),
                     std::to_string(h * 83 / 104), "mousedown", "1", "sleep", "0.15", "mouseup", "1"});
  }
  // The box of this caption answered with Return once the user could have seen it.
  bool Answer(const std::string& caption) {
    const unsigned long w = xdo_.WaitShown(caption);
    return w != 0 && xdo_.Activate(caption) && xdo_.Key("Return");
  }

  std::string morvel_, title_;
  Point drive_, folder_, ok_, cancel_;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

TEST_F(StopScreenTest, TheBoxComesWithinASecondAndOneClickOnStopLeavesTheTargetAsItWas) {
  const DWORD making = GetTickCount();
  MakeOld(BigInstallation());
  std::printf("the old installation written in %lu ms\n", (unsigned long)(GetTickCount() - making));
  Put("C:\\NEW\\DATA\\見積\\zz.atr", "old estimate");
  Put("C:\\NEW\\DATA\\old.dat", "old");
  Put("C:\\NEW\\LAYOUT\\A古い.lyt", "old layout");
  const morveltest::Tree before = Snapshot(kTarget);
  ASSERT_NO_FATAL_FAILURE(Measure());

  const std::string boxes = Host("C:\\boxes.txt");
  const int pid = programs_.Start({morvel_}, {"ULDRA_CWD=C:\\NEW", "ULDRA_BOX_RECORD=" + boxes});
  ASSERT_GT(pid, 0);
  const unsigned long dialog = xdo_.WaitShown(title_);
  ASSERT_NE(dialog, 0u) << "the converter did not come up";
  ASSERT_TRUE(xdo_.Run({"windowactivate", "--sync", std::to_string(dialog)}));
  ASSERT_TRUE(xdo_.ClickWhenIdle(dialog, drive_.x, drive_.y, "[-d-] of the drive list"));
  ASSERT_TRUE(xdo_.ClickWhenIdle(dialog, folder_.x, folder_.y, "OLD of the folder list"));
  ASSERT_TRUE(xdo_.ClickWhenIdle(dialog, ok_.x, ok_.y, "了解 of the dialog"));
  const DWORD clicked = GetTickCount();

  const unsigned long box = DrawnProgressBox(pid, dialog, boxes, 120000);
  const long ms = (long)(GetTickCount() - clicked);
  std::printf("[ latency ] from the click on the OK button to the progress box drawn %ld ms\n", ms);
  std::fflush(stdout);
  RecordProperty("click_to_progress_box_ms", (int)ms);
  // Beside other tests it is only told; with the machine to itself the box is there within
  // the first second.
  if (plat::test::RunsAlone()) EXPECT_LT(ms, 1000) << "the progress box came late";
  ASSERT_TRUE(plat::test::RecordedBoxes(boxes).empty()) << "a box came before 中止 was clicked";
  ASSERT_NE(box, 0u) << "no progress box drawn";

  // Only the box takes input: 取消 of the dialog clicked meanwhile neither ends the converter
  // nor reaches the dialog after the run.
  ASSERT_TRUE(xdo_.ClickAt(dialog, cancel_.x, cancel_.y));
  EXPECT_TRUE(plat::test::WaitUntil(
      [&] { return plat::test::StackedAt(box) > plat::test::StackedAt(dialog); }, 30000))
      << "the progress box stayed below the dialog";

  ASSERT_TRUE(PressStop(box));
  ASSERT_TRUE(plat::test::WaitUntil([&] { return !plat::test::RecordedBoxes(boxes).empty(); }, 120000))
      << "the click on 中止 was not taken";
  std::vector<plat::test::RecordedBox> shown = plat::test::RecordedBoxes(boxes);
  ASSERT_EQ(shown[0].text, "中止しますか？") << plat::SjisToUtf8(shown[0].text);
  EXPECT_TRUE(TargetLocksFree()) << "中止しますか？ came while the conversion held the data locks";
  ASSERT_TRUE(Answer("警告"));
  ASSERT_TRUE(plat::test::WaitUntil([&] { return (shown = plat::test::RecordedBoxes(boxes)).size() > 1; }, 120000));
  EXPECT_EQ(shown[1].text, "変換を中止しました。変換先のデータは変換前のままです。") << plat::SjisToUtf8(shown[1].text);
  ASSERT_TRUE(Answer(shown[1].caption));

  // The dialog stays for another run; 取消 ends the converter.
  ASSERT_TRUE(plat::test::WaitUntil([&] { return xdo_.ShownOf(pid) == std::vector<unsigned long>{dialog}; }, 60000))
      << "the dialog did not stay";
  ASSERT_TRUE(xdo_.Activate(title_) && xdo_.Key("Escape"));
  EXPECT_GE(programs_.WaitForExit(pid, 120000), 0) << "the converter did not end";
  EXPECT_EQ(Snapshot(kTarget), before) << "the target changed";
  EXPECT_FALSE(Has(Staging())) << "the run's staging was left";
  EXPECT_TRUE(TargetLocksFree());
}

}  // namespace
