// form.ini in the start folder: the paint program's command with its default, and a start
// folder longer than the old 99-character limit.
#include <cstring>
#include <string>
#include <vector>

#include "formini.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "tirnel3/testing/installation.h"

namespace {

// Reads and writes LOGOEDIT in section [HISTORY] of form.ini, in the folder that SaveStartDir
// remembers. SaveStartDir records the directory that is current when it is called, so it runs
// after the base set-up and again once a test has changed directory. The paths and the command
// checked here follow from that remembered folder.
class FormIniTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    SaveStartDir();
  }
};

TEST_F(FormIniTest, MissingFileOrKeyGivesThePaintProgram) {
  char buf[100] = {};
  EXPECT_STREQ(GetStartDir(), "C:\\ULDRA\\start\\");
  EXPECT_STREQ(GetLogoEditIni(buf), "Pbrush.exe");
  Put("C:\\ULDRA\\start\\form.ini", "[HISTORY]\r\nOTHER=1\r\n");
  EXPECT_STREQ(GetLogoEditIni(buf), "Pbrush.exe");
}

TEST_F(FormIniTest, WrittenCommandReadsBack) {
  ASSERT_TRUE(SetLogoEditIni("C:\\TOOLS\\お絵かき.exe"));
  char buf[100] = {};
  EXPECT_STREQ(GetLogoEditIni(buf), "C:\\TOOLS\\お絵かき.exe");
  EXPECT_EQ(Get("C:\\ULDRA\\start\\form.ini"), "[HISTORY]\r\nLOGOEDIT=C:\\TOOLS\\お絵かき.exe\r\n");
}

TEST_F(FormIniTest, LongCommandIsCutOnACharacterWithinTheBuffer) {
  // Two bytes and double-byte characters: the 99th byte is a lead byte.
  std::string command = "xy";
  // The command comes to 2 + 120 = 122 bytes. Its 49th double-byte character would take bytes 99
  // and 100 and leave no room for the terminating zero.
  for (int i = 0; i < 60; ++i) command += "絵";
  ASSERT_TRUE(SetLogoEditIni(command.c_str()));
  char buf[110];
  std::memset(buf, '#', sizeof buf);
  GetLogoEditIni(buf);
  EXPECT_EQ(std::strlen(buf), 98u) << "2 + 48 characters: half of the 49th is not kept";
  EXPECT_EQ(buf[100], '#') << "nothing written past 100 bytes";
}

TEST_F(FormIniTest, StartFolderIsNeverCut) {
  // The 8 bytes grow by 15 a level, so ten levels end the loop at 158.
  std::string folder = "C:\\ULDRA";
  while (folder.size() < 150) folder += "\\長いフォルダ名";
  ASSERT_TRUE(plat::MakeDirs(folder));
  ASSERT_EQ(_chdir(folder.c_str()), 0);
  SaveStartDir();
  EXPECT_EQ(std::string(GetStartDir()), folder + "\\");
  std::vector<char> path((size_t)GetFormIniFileLength() + 1);
  EXPECT_EQ(std::string(GetFormIniFile(path.data())), folder + "\\form.ini");
  ASSERT_TRUE(SetLogoEditIni("mspaint"));
  EXPECT_TRUE(Has(folder + "\\form.ini"));
  char buf[100] = {};
  EXPECT_STREQ(GetLogoEditIni(buf), "mspaint");
  // Windows does not remove a folder that is a process's current directory, so the test steps out
  // of the deep one before the tear-down.
  ASSERT_EQ(_chdir(kStart), 0);
}

}  // namespace
