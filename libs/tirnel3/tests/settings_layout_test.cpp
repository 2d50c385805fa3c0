// Layout groups in layout.ini of the system folder's layout folder.
#include <cstring>
#include <string>

#include "settings_fixture.h"

namespace {

// Moves the ten layout group names between an array of 64-byte slots and the numbered keys of
// layout.ini, where slot 0 is key 1. That file follows the system folder, while the initial group
// is kept in pirsel1.ini.
class LayoutTest : public SettingsTest {};

TEST_F(LayoutTest, EmptyAndStoredNames) {
  char names[10][64];
  memset(names, 'X', sizeof names);
  GetLayoutIni(names);
  for (int i = 0; i < 10; ++i) {
    EXPECT_STREQ(names[i], "") << i;
    // Looks at all 64 bytes, because the getter clears the whole slot and does not just set a
    // terminator.
    for (int j = 0; j < 64; ++j) EXPECT_EQ(names[i][j], 0) << i;  // each slot cleared
  }
  // Keys out of order and with gaps show that names are placed by key, not by position.
  Put(kLayout, "[ｸﾞﾙｰﾌﾟ]\r\n1=見積書\r\n10=請求書\r\n3=" + std::string(70, 'g') + "\r\n4=" +
                   std::string(62, 'h') + "漢字\r\n");
  GetLayoutIni(names);
  EXPECT_STREQ(names[0], "見積書");
  EXPECT_STREQ(names[9], "請求書");
  EXPECT_EQ(std::string(names[2]), std::string(63, 'g'));
  // Byte 63 would be the first half of the next character, so 62 bytes remain.
  EXPECT_EQ(std::string(names[3]), std::string(62, 'h'));  // no half character
  EXPECT_STREQ(names[1], "");
  EXPECT_FALSE(Has(kIni));
}

TEST_F(LayoutTest, WriteThenReadBack) {
  char names[10][64] = {};
  strcpy(names[0], "標準");
  strcpy(names[4], "封筒");
  memset(names[9], 'z', 64);  // no terminator in its slot: taken up to the slot's end
  SetLayoutIni(names);
  std::string want = "[ｸﾞﾙｰﾌﾟ]\r\n1=標準\r\n2=\r\n3=\r\n4=\r\n5=封筒\r\n6=\r\n7=\r\n8=\r\n9=\r\n10=" +
                     std::string(64, 'z') + "\r\n";
  EXPECT_EQ(Get(kLayout), want);
  char back[10][64];
  GetLayoutIni(back);
  EXPECT_STREQ(back[0], "標準");
  EXPECT_STREQ(back[4], "封筒");
  // 64 bytes were written, but reading keeps one for the terminator, so a completely full slot
  // loses its last byte.
  EXPECT_EQ(std::string(back[9]), std::string(63, 'z'));
}

TEST_F(LayoutTest, FollowsTheSystemFolder) {
  // Made in lower case and looked up as LAYOUT below.
  plat::MakeDirs("D:\\SYS\\layout");
  SetSystemDrv("D:\\SYS\\");
  char names[10][64] = {};
  strcpy(names[1], "B");
  SetLayoutIni(names);
  EXPECT_TRUE(Has("D:\\SYS\\LAYOUT\\layout.ini"));
  EXPECT_FALSE(Has(kLayout));
}

TEST_F(LayoutTest, InitialGroupAndOptions) {
  int a = -9, b = -9;
  // The result is the number of fields, 2 for the defaults as well.
  EXPECT_EQ(GetInitLayoutGroupIni(&a, &b), 2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_NE(SetInitLayoutGroupIni(5, 6), 0);
  EXPECT_EQ(Ini(), OneKey("SYSTEM", "初期ｸﾞﾙｰﾌﾟ", "5,6"));
  EXPECT_EQ(GetInitLayoutGroupIni(&a, &b), 2);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
}

}  // namespace
