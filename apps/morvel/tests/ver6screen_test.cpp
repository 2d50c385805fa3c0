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

#include "morvelscreen.h"

namespace {

class Ver6ScreenTest : public morveltest::MorvelScreenTest {
 protected:
  void SetUp() override {
    MorvelScreenTest::SetUp();
    if (IsSkipped()) return;
    if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
  }
  bool WaitKeyboard(unsigned long window) {
    return plat::test::WaitUntil([&] { return xdo_.Focused() == window; }, 60000) &&
           xdo_.Run({"sleep", plat::test::XdoTool::kReactionPause});
  }
};

TEST_F(Ver6ScreenTest, LinksAndAFifoInTheOldDataAreNamedNeverFollowedNorWaitedOn) {
  MakeOld(R"("estimates": [{"holder": "見積", "stem": "a001", "children": 1}],
             "holder_files": [{"holder": "見積", "name": "a001.wvz"}])");
  ASSERT_NO_FATAL_FAILURE(OtherUsersLinksInTheOldData());
  const std::string data = Host("D:\\OLD\\DATA");
  ASSERT_NO_FATAL_FAILURE(Measure());

  const std::string boxes = Host("C:\\boxes.txt");
  int pid = 0;
  unsigned long dialog = 0;
  ASSERT_NO_FATAL_FAILURE(StartConversion(boxes, &pid, &dialog));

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
