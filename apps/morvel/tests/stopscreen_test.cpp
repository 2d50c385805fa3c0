// The conversion of a big old installation in the real converter under a window manager
// (scripts/with-wm; skipped offscreen): started with clicks on the drive and folder lists and
// 了解, its progress box is on the screen, drawn, within a second of the click on 了解, and one
// click on its 中止 stops it: 中止しますか？ comes once the data locks are let go, はい ends
// the run with the message that it was stopped, and the target is byte for byte as it was,
// with nothing of the run's staging left once the converter has ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "morvelscreen.h"

namespace {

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

class StopScreenTest : public morveltest::MorvelScreenTest {
 protected:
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
  // はい to 中止しますか？: the run ends with the message that it was stopped; the dialog stays
  // for another run and 取消 ends the converter, the target as it was and nothing of the
  // run's staging left.
  void StoppedAndClosed(const std::string& boxes, int pid, unsigned long dialog, const morveltest::Tree& before) {
    ASSERT_TRUE(Answer("警告"));
    std::vector<plat::test::RecordedBox> shown;
    ASSERT_TRUE(plat::test::WaitUntil([&] { return (shown = plat::test::RecordedBoxes(boxes)).size() > 1; }, 120000));
    EXPECT_EQ(shown[1].text, "変換を中止しました。変換先のデータは変換前のままです。") << plat::SjisToUtf8(shown[1].text);
    ASSERT_TRUE(Answer(shown[1].caption));
    ASSERT_TRUE(plat::test::WaitUntil([&] { return xdo_.ShownOf(pid) == std::vector<unsigned long>{dialog}; }, 60000))
        << "the dialog did not stay";
    ASSERT_TRUE(xdo_.Activate(title_) && xdo_.Key("Escape"));
    EXPECT_GE(programs_.WaitForExit(pid, 120000), 0) << "the converter did not end";
    EXPECT_EQ(Snapshot(kTarget), before) << "the target changed";
    EXPECT_FALSE(Has(Staging())) << "the run's staging was left";
  }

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
  int pid = 0;
  unsigned long dialog = 0;
  const plat::test::AloneStretch alone;
  ASSERT_NO_FATAL_FAILURE(StartConversion(boxes, &pid, &dialog));
  const DWORD clicked = GetTickCount();

  const unsigned long box = DrawnProgressBox(pid, dialog, boxes, 120000);
  const long ms = (long)(GetTickCount() - clicked);
  std::printf("[ latency ] from the click on the OK button to the progress box drawn %ld ms\n", ms);
  std::fflush(stdout);
  RecordProperty("click_to_progress_box_ms", (int)ms);
  // Beside other tests or other work of the machine it is only told; with the machine to
  // itself the box is there within the first second.
  if (alone.Held()) EXPECT_LT(ms, 1000) << "the progress box came late";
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
  const std::vector<plat::test::RecordedBox> shown = plat::test::RecordedBoxes(boxes);
  ASSERT_EQ(shown[0].text, "中止しますか？") << plat::SjisToUtf8(shown[0].text);
  EXPECT_TRUE(TargetLocksFree()) << "中止しますか？ came while the conversion held the data locks";
  ASSERT_NO_FATAL_FAILURE(StoppedAndClosed(boxes, pid, dialog, before));
  EXPECT_TRUE(TargetLocksFree());
}

// The conversion started as the user starts it while another program holds the target's stem
// lock: its box is drawn while it waits, and one click on 中止 there is taken before the lock's
// box: 中止しますか？ comes within a second (the machine the test's alone) with no lock of the
// target held, はい ends the run with the message that it was stopped, nothing of the new data
// written, and once the other program lets go both locks are free.
TEST_F(StopScreenTest, OneClickOnStopWhileTheConversionWaitsForTheTargetsLockEndsIt) {
  MakeOld(R"("estimates": [{"holder": "見積", "stem": "a001", "children": 1}])");
  Put("C:\\NEW\\DATA\\見積\\zz.atr", "old estimate");
  const std::vector<std::string> locks = DataLockFilesOf(kTarget);
  Put(locks[0], "");
  const morveltest::Tree before = Snapshot(kTarget);
  ASSERT_NO_FATAL_FAILURE(Measure());
  plat::test::LockHeldElsewhere other(plat::HostPath(locks[0]));
  ASSERT_TRUE(other.held());

  const std::string boxes = Host("C:\\boxes.txt");
  int pid = 0;
  unsigned long dialog = 0;
  ASSERT_NO_FATAL_FAILURE(StartConversion(boxes, &pid, &dialog));
  const unsigned long box = DrawnProgressBox(pid, dialog, boxes, 120000);
  ASSERT_TRUE(plat::test::RecordedBoxes(boxes).empty()) << "a box came before 中止 was clicked: "
                                                         << plat::SjisToUtf8(plat::test::RecordedBoxes(boxes)[0].text);
  ASSERT_NE(box, 0u) << "no progress box drawn while the conversion waits";

  const plat::test::AloneStretch alone;
  ASSERT_TRUE(PressStop(box));
  const DWORD released = GetTickCount();
  ASSERT_TRUE(plat::test::WaitUntil([&] { return !plat::test::RecordedBoxes(boxes).empty(); }, 120000))
      << "the click on 中止 was not taken";
  const long ms = (long)(GetTickCount() - released);
  std::printf("[ latency ] from the click on the stop button in the lock wait to its question %ld ms\n", ms);
  std::fflush(stdout);
  RecordProperty("click_in_the_wait_to_question_ms", (int)ms);
  if (alone.Held()) EXPECT_LT(ms, 1000) << "the question came late";
  const std::vector<plat::test::RecordedBox> shown = plat::test::RecordedBoxes(boxes);
  ASSERT_EQ(shown[0].text, "中止しますか？") << plat::SjisToUtf8(shown[0].text);
  {
    plat::test::LockHeldElsewhere probe(plat::HostPath(locks[1]));
    EXPECT_TRUE(probe.held()) << "中止しますか？ came while the conversion held the ledgers' lock";
  }
  ASSERT_NO_FATAL_FAILURE(StoppedAndClosed(boxes, pid, dialog, before));
  other.Release();
  EXPECT_TRUE(TargetLocksFree());
}

}  // namespace
