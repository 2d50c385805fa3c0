// The drawing templates: every paper of both series, both orientations and both
// extensions, with paper code and size in the header.
#include <gtest/gtest.h>

#include <memory>

#include "cadlink/cadtemplates.h"
#include "halvoapidb/qorvdb.h"
#include "halvoapidb/qorvfiles.h"
#include "uldratest/testsupport.h"

// Four samples out of the 56 files cover both series, both orientations and both extensions, and
// each is read back from disk. B縦3 for instance expects 0x20 + 3 + 0x8000 = 0x8023 with the short
// side, 364, as its width.
TEST(CadTemplates, AllPapersWithTheirCodesAndSizes) {
  plat::test::TempSuite suite;
  ASSERT_EQ(56, WriteCadTemplates("C:\\ULDRA\\start\\template"));
  struct Case {
    const char* name;
    int code;
    double w, h;
  } cases[] = {{"A横0.rzf", 0x10, 1189, 841}, {"A縦4.tcf", 0x8014, 210, 297}, {"B縦3.rzf", 0x8023, 364, 515},
               {"B横6.tcf", 0x26, 182, 128}};
  for (const Case& c : cases) {
    auto h = std::make_unique<QorvDbHandle>();
    ASSERT_TRUE(QorvCreateDB(h.get()));
    int32_t status = 0;
    const std::string path = std::string("C:\\ULDRA\\start\\template\\") + c.name;
    ASSERT_EQ(1, QorvLoadInfoOfRZX(path.c_str(), h.get(), &status)) << c.name;
    auto info = std::make_unique<QorvDbInfo>();
    ASSERT_TRUE(QorvGetDBInfo(info.get(), h.get()));
    // The field is signed: without the cast 0x8014 would read as -32748 and never equal the
    // expected 32788.
    EXPECT_EQ((uint16_t)info->paperCode, c.code) << c.name;
    EXPECT_EQ(info->paperWidth, c.w) << c.name;
    EXPECT_EQ(info->paperHeight, c.h) << c.name;
    QorvDeleteDB(h.get());
  }
}
