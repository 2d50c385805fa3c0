// The version-6 conversion from the real converter's dialog under a window manager
// (scripts/with-wm; skipped offscreen), when another local user who may write the old data
// folder has put links and a FIFO in it: the old installation is picked with clicks on the
// drive and folder lists and 了解, and the conversion ends without waiting on the FIFO,
// says that files were left unconverted, names each in its log, and copies nothing through
// a link. The boxes are read from what the converter showed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

class Ver6ScreenTest : public MorvelTest {
 protected:
  void SetUp() override {
    MorvelTest::SetUp();
    if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
    if (!xdo_.available()) GTEST_SKIP() << "no xdotool";
    morvel_ = morveltest::SuiteProgram("morvel/morvel");
    if (morvel_.empty() || !fs::exists(morvel_)) GTEST_SKIP() << "morvel is not built";
    if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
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
  // and its title: measured on the converter's own dialog opened here, on this screen under
  // this window manager.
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
      measured = true;
      plat::test::PressButton(d, IDCANCEL);
    });
    CMorvelDlg dlg;
    dlg.DoModal();
    ASSERT_TRUE(measured) << "the dialog was not measured";
  }
  bool WaitKeyboard(unsigned long window) {
    return plat::test::WaitUntil([&] { return xdo_.Focused() == window; }, 60000) &&
           xdo_.Run({"sleep", plat::test::XdoTool::kReactionPause});
  }

  std::string morvel_, title_;
  Point drive_, folder_, ok_;
  plat::test::ProgramOwner programs_;
  plat::test::XdoTool xdo_{programs_};
};

TEST_F(Ver6ScreenTest, LinksAndAFifoInTheOldDataAreNamedNeverFollowedNorWaitedOn) {
  MakeOld(R"("estimates": [{"holder": "見積", "stem": "a001", "children": 1}],
             "holder_files": [{"holder": "見積", "name": "a001.wvz"}])");
  ASSERT_NO_FATAL_FAILURE(OtherUsersLinksInTheOldData());
  const std::string data = Host("D:\\OLD\\DATA");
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

  // Every box answered with Return, up to the end's; a conversion that waits on the FIFO
  // never gets there.
  std::string said;
  size_t seen = 0;
  bool waited = false;
  while (said.empty()) {
    std::vector<plat::test::RecordedBox> shown;
    if (!plat::test::WaitUntil([&] { return (shown = plat::test::RecordedBoxes(boxes)).size() > seen; }, 120000)) {
      ASSERT_FALSE(waited) << "the converter said nothing";
      // Let a conversion waiting on the FIFO go, so that the test can end.
      waited = true;
      ADD_FAILURE() << "the conversion waited on the FIFO";
      plat::test::WaitUntil([&] {
        const int w = open((data + "/fifo.dat").c_str(), O_WRONLY | O_NONBLOCK);
        if (w >= 0) close(w);
        return plat::test::RecordedBoxes(boxes).size() > seen;
      }, 120000);
      continue;
    }
    const plat::test::RecordedBox box = shown[seen++];
    const unsigned long w = xdo_.WaitShown(box.caption);
    ASSERT_NE(w, 0u) << plat::SjisToUtf8(box.text);
    ASSERT_TRUE(WaitKeyboard(w)) << plat::SjisToUtf8(box.text);
    ASSERT_TRUE(xdo_.Key("Return"));
    if (box.text.rfind("変換が終了しました", 0) == 0) said = box.text;
  }
  EXPECT_EQ(said, "変換が終了しましたが、変換できなかったファイルがあります。(4件)") << plat::SjisToUtf8(said);
  EXPECT_GE(programs_.WaitForExit(pid, 60000), 0) << "the converter did not end";
  const std::string log = Get("C:\\NEW\\morvel.log");
  for (const char* named : {"drawings (リンクのため変換しません)", "mail.dat (リンクのため変換しません)",
                            "loop (リンクのため変換しません)", "fifo.dat (通常のファイルではありません)"})
    EXPECT_NE(log.find(named), std::string::npos) << plat::SjisToUtf8(named) << "\n" << plat::SjisToUtf8(log);
  EXPECT_EQ(OtherUsersLinksTaken(), std::vector<std::string>{});
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\a001.wvz"));
}

}  // namespace
