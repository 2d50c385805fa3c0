// The year's periodic backup of the real launcher, under a window manager (scripts/with-wm;
// skipped offscreen), when another local user has put a link to a private folder of the
// user's at the name of a kind's folder (見積, 請求, 単票) of a data folder shared with
// others: 積算終了 clicked, the question answered with Return as the user gives it, the box
// that comes says the backup failed and names the link, and no archive is written, let
// alone one that holds the private file. The boxes are read from what the launcher showed.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "plat/cp932.h"
#include "plat/window.h"
#include "startfixture.h"
#include "uldratest/uitest.h"
#include "uldratest/xdotest.h"
#include "uldratest/xservertest.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTitle = "年別保管試験";

class BackupLinkTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    NeedTheScreen(x_.available() && xdo_.available(), "needs xdotool and the X test extension");
    if (IsSkipped()) return;
    if (const std::string no = plat::test::OtherUserWhyNot(); !no.empty()) GTEST_SKIP() << no;
    boxes_ = suite_->host("C:\\boxes.txt");
  }
  void TearDown() override {
    programs_.EndAll(HasFailure());
    StartFixture::TearDown();
  }
  // The first box the launcher showed after the first `after` whose text holds `part`; {}
  // when none came within a minute.
  plat::test::RecordedBox WaitBox(const std::string& part, size_t after = 0) {
    plat::test::RecordedBox found;
    plat::test::WaitUntil([&] {
      const auto shown = plat::test::RecordedBoxes(boxes_);
      for (size_t i = after; i < shown.size(); ++i)
        if (shown[i].text.find(part) != std::string::npos) {
          found = shown[i];
          return true;
        }
      return false;
    }, 120000);
    return found;
  }
  // Return on the box of this caption, once it is on the screen with the keyboard and the
  // user has seen it.
  bool AnswerWithReturn(const std::string& caption) {
    const unsigned long box = xdo_.WaitShown(caption);
    return box && plat::test::WaitUntil([&] { return xdo_.Focused() == box; }, 60000) &&
           xdo_.Run({"sleep", plat::test::XdoTool::kReactionPause}) && xdo_.Key("Return") &&
           plat::test::WaitUntil([&] { return xdo_.Shown(caption).empty() || xdo_.Shown(caption).front() != box; },
                                 60000);
  }

  std::string boxes_;
  plat::test::XServer x_;
  plat::test::XdoTool xdo_{programs_};
};

TEST_F(BackupLinkTest, AnotherUsersLinkAtAKindsFolderFailsTheYearsBackupFromItsMenu) {
  const std::string priv = suite_->root() + "/private";
  fs::create_directories(priv);
  std::ofstream(priv + "/25secret.dt1") << "the user's alone";
  ASSERT_EQ(chmod(priv.c_str(), 0700), 0);
  for (const char* f : {"data\\25001.dt1", "data\\見積\\25003.dt1", "data\\請求\\25004.dt1", "data\\単票\\25005.dt1"})
    Put(std::string(kSys) + f, "estimate 25");
  const std::string data = Host(std::string(kSys) + "data");
  for (fs::path up = fs::path(data).parent_path();; up = up.parent_path()) {
    ASSERT_EQ(chmod(up.c_str(), 0755), 0) << up;
    if (up == fs::path(suite_->root()) || up == up.root_path()) break;
  }
  ASSERT_EQ(chmod(data.c_str(), 0777), 0);
  const std::string backups = Host("D:\\");
  for (const char* kind : {"見積", "請求", "単票"}) {
    SCOPED_TRACE(plat::SjisToUtf8(kind));
    // The year 2025 backed up to D:, due since long ago; no power-off question after it.
    WriteSettings(std::string("[SYSTEM]\r\nTITLE=") + kTitle +
                  "\r\nﾊﾞｯｸｱｯﾌﾟINFO=[-d-],2025,0,14,0\r\nBKTIME=20200101\r\n電源断=0\r\nSOUND=0\r\n");
    Put("C:\\ULDRA\\start\\start.ini", "[HISTORY]\r\n解像度表示=0\r\n");
    const std::string folder = Host(std::string(kSys) + "data\\" + kind), aside = data + "/aside";
    fs::rename(folder, aside);
    ASSERT_EQ(plat::test::AsOtherUser([&] { return symlink(priv.c_str(), folder.c_str()) == 0 ? 0 : 1; }), 0);
    std::remove(boxes_.c_str());
    for (const auto& e : fs::directory_iterator(backups)) fs::remove_all(e.path());

    ASSERT_TRUE(plat::test::WaitUntil([&] { return !x_.WindowTitled(kTitle); }, 60000))
        << "the launcher before stayed on the screen";
    const int launcher = programs_.Start({suiteDir_ + "/start/start"},
                                         {"ULDRA_CWD=C:\\ULDRA\\start", "ULDRA_BOX_RECORD=" + boxes_});
    ASSERT_GT(launcher, 0);
    unsigned long frame = 0;
    ASSERT_TRUE(plat::test::WaitUntil([&] { return (frame = x_.WindowTitled(kTitle)) && x_.Viewable(frame); }, 60000))
        << "the launcher did not come up";
    // 積算終了 at the right end of the menu bar of the maximised launcher.
    plat::test::SettledOnTheServer(frame);
    int sx = 0, sy = 0;
    ASSERT_TRUE(x_.OnScreen(frame, 1250, 10, &sx, &sy));
    x_.MoveTo(sx, sy);
    ASSERT_TRUE(plat::test::WaitForArrow("積算終了 of the launcher's menu bar")) << "the launcher stayed busy";
    x_.Click(sx, sy);
    const plat::test::RecordedBox ask = WaitBox("定期バックアップを行いますか");
    ASSERT_FALSE(ask.caption.empty()) << "the backup was not asked for";
    ASSERT_TRUE(AnswerWithReturn(ask.caption)) << "Return did not answer the question";
    // The box after the question: the backup's failure, or the data lock's at the link. A
    // backup that took the link ends the launcher without a word.
    bool ended = false;
    ASSERT_TRUE(plat::test::WaitUntil([&] {
      return plat::test::RecordedBoxes(boxes_).size() >= 2 || (ended = programs_.WaitForExit(launcher, 200) >= 0);
    }, 120000)) << "the launcher neither said anything nor ended";
    const auto shown = plat::test::RecordedBoxes(boxes_);
    EXPECT_GE(shown.size(), 2u) << "the backup said nothing";
    if (shown.size() >= 2) {
      const plat::test::RecordedBox& said = shown[1];
      EXPECT_NE(said.text.find("リンク"), std::string::npos) << plat::SjisToUtf8(said.text);
      EXPECT_NE(said.text.find(kind), std::string::npos) << plat::SjisToUtf8(said.text);
      ASSERT_TRUE(AnswerWithReturn(said.caption)) << "Return did not close the box";
    }
    if (!ended) EXPECT_GE(programs_.WaitForExit(launcher, 120000), 0) << "the launcher did not end";

    // Nothing on the backup drive holds the private file.
    for (const auto& e : fs::recursive_directory_iterator(backups)) {
      if (!e.is_regular_file()) continue;
      EXPECT_EQ(e.path().filename().string().find("data2025"), std::string::npos) << e.path();
      std::ifstream in(e.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(bytes.find("secret"), std::string::npos) << e.path();
      EXPECT_EQ(bytes.find("the user's alone"), std::string::npos) << e.path();
    }
    fs::remove(folder);
    fs::rename(aside, folder);
  }
}

}  // namespace
