// The shared reading rules: leading digits and fields of a comma list, and
// where the three settings files are.
#include <string>
#include <vector>

#include "settings_fixture.h"
#include "tirnel3/settings_io.h"

namespace {

using namespace tirnel3::ini;

// Pins down the reading rules that the settings share: ParseInt takes leading digits, SplitList
// cuts a comma list into fields, and FieldInt and FieldText pick one field from the result. The
// fixture tests then check that the three settings files are found from the start folder and the
// system folder.
TEST(SettingsIo, ParseInt) {
  struct Case {
    const char* text;
    int want;
  };
  // Leading blanks and one sign are accepted, and reading stops at the first other character. "-
  // 3" gives 0 because no digit follows the sign. Numbers too large for an int stop at its limits.
  const Case cases[] = {{"0", 0},      {"12", 12},     {"  34", 34},  {"-5", -5},    {"+6", 6},
                        {"7x8", 7},    {"x", 0},       {"", 0},       {"- 3", 0},    {"00012", 12},
                        {"1,2", 1},    {"\t9", 9},     {"2147483647", 2147483647},
                        {"99999999999", 2147483647},   {"-99999999999", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.want) << c.text;
  EXPECT_EQ(ParseInt((const char*)nullptr), 0);
}

TEST(SettingsIo, SplitList) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    size_t max;
    V want;
  };
  // The first empty field ends the list, so "1,,3" yields one field and ",2" none. The maximum
  // drops the rest of "1,2,3,4" after two.
  const Case cases[] = {
      {"1,2,3", 3, {"1", "2", "3"}}, {"1,,3", 3, {"1"}},       {",2", 3, {}},
      {"", 3, {}},                   {"1,2,", 3, {"1", "2"}},   {"1,2,3,4", 2, {"1", "2"}},
      {"a b,c", 3, {"a b", "c"}},    {"表,ソ", 3, {"表", "ソ"}},  // 0x5C trail bytes are no trouble
  };
  for (const auto& c : cases) EXPECT_EQ(SplitList(c.text, c.max), c.want) << c.text;
  V f = {"4", "x"};
  EXPECT_EQ(FieldInt(f, 0), 4);
  EXPECT_EQ(FieldInt(f, 1), 0);
  // Index 2 is past the end of the list and reads 0, so getters can ask for a field without
  // checking the size.
  EXPECT_EQ(FieldInt(f, 2), 0);
  EXPECT_EQ(FieldText(f, 2), "");
}

class SettingsFilesTest : public SettingsTest {};

TEST_F(SettingsFilesTest, WhereTheFilesAre) {
  EXPECT_EQ(SuiteFile(), "C:\\ULDRA\\start\\pirsel1.ini");
  EXPECT_EQ(FuutouFile(), "C:\\ULDRA\\start\\fuutou.ini");
  EXPECT_EQ(LayoutFile(), "C:\\ULDRA\\LAYOUT\\layout.ini");
}

TEST_F(SettingsFilesTest, LongStartFolderIsNotCut) {
  // Longer than the 51 characters the Windows build allowed.
  const std::string deep = "C:\\ULDRA\\" + std::string(60, 'd') + "\\start";
  plat::MakeDirs(deep);
  ASSERT_EQ(_chdir(deep.c_str()), 0);
  // The start folder is recorded by this call, so it has to follow _chdir; otherwise the settings
  // would still go to the old folder.
  SetCwd();
  SetSoundIni(1);
  EXPECT_EQ(Get((deep + "\\pirsel1.ini").c_str()), OneKey("SYSTEM", "SOUND", "1"));
  EXPECT_EQ(GetSoundIni(), 1);
  SetFuutouPaperSizeIni(2);
  EXPECT_TRUE(Has((deep + "\\fuutou.ini").c_str()));
}

}  // namespace
