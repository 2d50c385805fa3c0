// Labour price sets "労務費1" and "労務費2".
#include <cstring>
#include <string>

#include "settings_fixture.h"

namespace {

// Writes and reads the two labour price sets, each a section with choice, name, unit and a comma
// list of prices and switches. Read gathers the many outputs of GetRoumuTankaIni into one Out, so
// that a test can check a set as a whole. Set 1 has its own section, and other set numbers use the
// second.
class LabourTest : public SettingsTest {
 protected:
  // The -9 start values are not results expected here, so an output that the getter leaves alone
  // fails the comparison.
  struct Out {
    int ret = -9, choice = -9, allItems = -9, rounding = -9, flag = -9;
    double est = -9, cost = -9;
    std::string name, unit;
  };
  // The 'X' filling has no terminator, so name and unit must be terminated by the getter.
  Out Read(int set) {
    Out o;
    char name[32], unit[32];
    memset(name, 'X', sizeof name);
    memset(unit, 'X', sizeof unit);
    o.ret = GetRoumuTankaIni(set, &o.choice, name, unit, &o.est, &o.cost, &o.allItems, &o.rounding, &o.flag);
    o.name = name;
    o.unit = unit;
    return o;
  }
};

TEST_F(LabourTest, EmptyFile) {
  for (int set : {1, 2, 0}) {
    Out o = Read(set);
    EXPECT_EQ(o.ret, 1);
    EXPECT_EQ(o.choice, 1);
    EXPECT_EQ(o.name, "");
    EXPECT_EQ(o.unit, "式");
    EXPECT_EQ(o.est, 0.0);
    EXPECT_EQ(o.cost, 0.0);
    EXPECT_EQ(o.allItems, 1);
    EXPECT_EQ(o.rounding, 0);
    EXPECT_EQ(o.flag, 0);
  }
}

TEST_F(LabourTest, StoredValues) {
  struct Case {
    const char* prices;
    double est, cost;
    int allItems, rounding, flag;
  };
  // The empty second field ends the list, so allItems becomes 0 and not its default 1. The third
  // case reads 1.5e3 as 1500 and 3x as 3, and its flag 2 counts as 0. The last text has 33
  // characters, of which 31 are kept, up to the 4 and without its final ",1".
  const Case cases[] = {
      {"12000,9000,1,2,1", 12000, 9000, 1, 2, 1},
      {"12000,,1,2,1", 12000, 0, 0, 0, 0},
      {"1.5e3,abc,1.0,3x,2", 1500, 0, 1, 3, 0},
      {"5", 5, 0, 0, 0, 0},
      // Buffer 32: the last field is cut away.
      {"1234567890123,1234567890123,1,4,1", 1234567890123.0, 1234567890123.0, 1, 4, 0},
  };
  for (const auto& c : cases) {
    PutIni(std::string("[労務費2]\r\n選択=4\r\n名称=電工費特別料金設定値テスト\r\n単位=人工\r\n単価=") + c.prices + "\r\n");
    Out o = Read(2);
    EXPECT_EQ(o.ret, 4) << c.prices;
    EXPECT_EQ(o.name, "電工費特別料金設定値テスト") << c.prices;  // 26 bytes fit
    EXPECT_EQ(o.unit, "人工");
    EXPECT_EQ(o.est, c.est) << c.prices;
    EXPECT_EQ(o.cost, c.cost) << c.prices;
    EXPECT_EQ(o.allItems, c.allItems) << c.prices;
    EXPECT_EQ(o.rounding, c.rounding) << c.prices;
    EXPECT_EQ(o.flag, c.flag) << c.prices;
  }
  // Name and unit are cut to 31 bytes, never in the middle of a character.
  PutIni("[労務費1]\r\n名称=" + std::string(16, 'a') + "漢字漢字漢字漢字漢字" + "\r\n単位=" + std::string(40, 'u') + "\r\n");
  Out o = Read(1);
  // 16 letters and seven characters of two bytes make 30. An eighth would need 32, so byte 31
  // stays unused.
  EXPECT_EQ(o.name, std::string(16, 'a') + "漢字漢字漢字漢");
  EXPECT_EQ(o.unit, std::string(31, 'u'));
  EXPECT_EQ(o.choice, 1);
}

TEST_F(LabourTest, WriteThenReadBack) {
  // The prices are rounded in the file, so 2.5 and 1234.5 come back as 3 and 1235 below.
  SetRoumuTankaIni(1, 2, "配管", "人", 2.5, 1234.5, 7, 3, 1);
  // "%.0lf" rounds an exact half away from zero; switches other than 1 are written 0.
  EXPECT_EQ(Ini(), "[労務費1]\r\n選択=2\r\n名称=配管\r\n単価=3,1235,0,3,1\r\n単位=人\r\n");
  Out o = Read(1);
  EXPECT_EQ(o.choice, 2);
  EXPECT_EQ(o.name, "配管");
  EXPECT_EQ(o.unit, "人");
  EXPECT_EQ(o.est, 3.0);
  EXPECT_EQ(o.cost, 1235.0);
  EXPECT_EQ(o.allItems, 0);
  EXPECT_EQ(o.rounding, 3);
  EXPECT_EQ(o.flag, 1);
  // Any set other than 1 is set 2.
  RemoveIni();
  SetRoumuTankaIni(5, 1, "", "", -0.5, 0, 1, 0, 0);
  EXPECT_EQ(Ini(), "[労務費2]\r\n選択=1\r\n名称=\r\n単価=-1,0,1,0,0\r\n単位=\r\n");
  o = Read(2);
  // The unit was stored as an empty text, which reads as the default just like a missing key.
  EXPECT_EQ(o.unit, "式");
}

}  // namespace
