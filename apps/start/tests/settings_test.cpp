// What the launcher reads when it starts: its number, the digitizer flag and its own
// start.ini.
#include "startfixture.h"
#include "startsettings.h"
#include "tirnel3/settings.h"

// The number is the run of digits at the front, after blanks: "12 x" gives 12 and "1abc" gives 1.
// A letter or a minus sign in front, an empty line and a null pointer all give 0.
TEST(StartNumberTest, LeadingDigitsOfTheCommandLine) {
  struct Case {
    const char* line;
    int want;
  } cases[] = {{"", 0}, {"1", 1}, {" 1", 1}, {"12 x", 12}, {"abc", 0}, {"-3", 0},
               {"1abc", 1}, {nullptr, 0}};
  // The null row needs its own label, because a null pointer must not be streamed as text.
  for (const Case& c : cases) EXPECT_EQ(ParseStartNumber(c.line), c.want) << (c.line ? c.line : "null");
}

class StartSettingsTest : public StartFixture {};

// The second read shows the defaults: without these lines, edition and cadFlag are 0, but helpFlag
// and powerOffFlag are 1.
TEST_F(StartSettingsTest, SettingsReadOnce) {
  WriteSettings("[SYSTEM]\r\nPRODACT=518\r\nDESIGNER=1\r\nHELP_FILE=0\r\n電源断=0\r\n");
  StartSettings s = ReadStartSettings("1");
  EXPECT_EQ(s.startNumber, 1);
  EXPECT_EQ(s.edition, 518);
  EXPECT_EQ(s.cadFlag, 1);
  EXPECT_EQ(s.helpFlag, 0);
  EXPECT_EQ(s.powerOffFlag, 0);
  WriteSettings("");
  s = ReadStartSettings("");
  EXPECT_EQ(s.edition, 0);
  EXPECT_EQ(s.cadFlag, 0);
  EXPECT_EQ(s.helpFlag, 1);
  EXPECT_EQ(s.powerOffFlag, 1);
}

// The flag is not simply "not zero": 2 gives 0, while 1 and 629 give 1.
TEST_F(StartSettingsTest, DigitizerFlagByModel) {
  struct Case {
    const char* model;
    int want;
  } cases[] = {{"0", 0}, {"1", 1}, {"2", 0}, {"629", 1}};
  for (const Case& c : cases) {
    WriteSettings(std::string("[SYSTEM]\r\nﾃﾞｼﾞﾀｲｻﾞ=") + c.model + "\r\n");
    EXPECT_EQ(DigitizerFlag(), c.want) << c.model;
  }
}

TEST_F(StartSettingsTest, ResolutionNoticeUntilSwitchedOff) {
  EXPECT_EQ(StartIniPath(), "C:\\ULDRA\\start\\start.ini");
  EXPECT_TRUE(ResolutionNoticeDue(800));
  EXPECT_FALSE(ResolutionNoticeDue(1024));
  // A stored 0 outweighs the width: 800 was due before it and is not afterwards.
  SetKaizoudoIni(0);
  EXPECT_EQ(GetKaizoudoIni(), 0);
  EXPECT_FALSE(ResolutionNoticeDue(800));
  EXPECT_NE(suite_->Read("C:\\ULDRA\\start\\start.ini").find("[HISTORY]\r\n解像度表示=0\r\n"),
            std::string::npos);
}
