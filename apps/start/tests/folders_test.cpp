// The folders the launcher makes, and the message of the first that cannot be made.
#include "startfixture.h"
#include "startfolders.h"

// The tests run CreateStartFolders on the fixture's suite tree, once unobstructed and once per
// blocked folder, and check both the return code (0 or -1) and the message.
class StartFoldersTest : public StartFixture {};

TEST_F(StartFoldersTest, MakesEveryFolder) {
  std::string message;
  ASSERT_EQ(CreateStartFolders(&message), 0);
  EXPECT_EQ(message, "");
  for (const char* f : {"C:\\ULDRA\\DATA\\見積", "C:\\ULDRA\\DATA\\請求", "C:\\ULDRA\\DATA\\単票",
                        "C:\\ULDRA\\BMP", "C:\\ULDRA\\WAV", "C:\\ULDRA\\LAYOUT", "C:\\ULDRA\\LOGO",
                        "C:\\ULDRA\\MAIL", "C:\\ULDRA\\MASTER\\電気\\1", "C:\\ULDRA\\MASTER\\建築\\4"})
    EXPECT_TRUE(plat::IsDirectory(f)) << f;
}

// A dangling link where a folder belongs makes that folder fail.
TEST_F(StartFoldersTest, FirstFailureNamesItsFolderAndStops) {
  struct Case {
    const char* blocker;
    const char* message;
  } cases[] = {
      {"C:\\ULDRA\\BMP", "作業用データドライブの作成ができませんでした"},
      {"C:\\ULDRA\\DATA", "見積マスタードライブの作成ができませんでした"},
      {"C:\\ULDRA\\MASTER\\水道", "ﾕｰｻﾞ水道ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした"},
      {"C:\\ULDRA\\MASTER\\電気\\2", "標準電気ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした"},
      {"C:\\ULDRA\\MASTER\\設備\\3", "外部1設備ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした"},
      {"C:\\ULDRA\\MASTER\\建築\\4", "外部2建築ﾏｽﾀﾄﾞﾗｲﾌﾞの作成ができませんでした"},
  };
  for (const Case& c : cases) {
    // Each case starts without these trees: ln -s given an existing directory would put the link
    // inside it and block nothing, and a LAYOUT left over would fail the check below.
    plat::RemoveTree("C:\\ULDRA\\DATA");
    plat::RemoveTree("C:\\ULDRA\\BMP");
    plat::RemoveTree("C:\\ULDRA\\MASTER");
    plat::RemoveTree("C:\\ULDRA\\LAYOUT");
    std::string folder = c.blocker;
    // Only the parent is made, since ln creates none: for MASTER\電気\2 that is MASTER\電気, leaving
    // the name 2 free for the link.
    plat::MakeDirs(folder.substr(0, folder.rfind('\\')));
    const std::string host = suite_->host(c.blocker);
    ASSERT_EQ(0, system(("ln -s '" + suite_->root() + "/nowhere' '" + host + "'").c_str()));
    std::string message;
    EXPECT_EQ(CreateStartFolders(&message), -1) << c.blocker;
    EXPECT_EQ(message, c.message) << c.blocker;
    // LAYOUT was removed above, so it exists here only if the call went on past the failure.
    EXPECT_FALSE(plat::IsDirectory("C:\\ULDRA\\LAYOUT")) << "later folders are not made";
    ASSERT_EQ(0, system(("rm -f '" + host + "'").c_str()));
  }
}
