// Drawing totals priced from the user master of their trade.
#include <gtest/gtest.h>

#include <memory>

#include "plat/files.h"
#include "plat/paths.h"
#include "tirnel3/cadtable.h"
#include "tirnel3/testing/installation.h"
#include "trazel3/trazel3.h"

namespace {

// Gives each test its own copy of the 電気 master under C:\ULDRA and a CAD folder, C:\CAD, for the
// totals file.
class TotalsTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    // The shipped 電気 user master, with CAD codes on its lighting materials.
    plat::SetDrive('S', std::string(ULDRA_SOURCE_DIR) + "/data/install/MASTER");
    for (const plat::FileInfo& f : plat::ListFiles("S:\\電気\\1\\*")) {
      std::string bytes;
      ASSERT_TRUE(plat::ReadWholeFile("S:\\電気\\1\\" + f.name, bytes));
      Put("C:\\ULDRA\\MASTER\\電気\\1\\" + f.name, bytes);
    }
    ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\SETTEI"));
  }
};

TEST_F(TotalsTest, TradeCodesGiveTradeAndSecondKind) {
  struct Case {
    int code, trade, kind, known;
  };
  // Code 9 stands for the unknown ones: the answer is 0, yet trade and kind still get their
  // defaults 1 and 0.
  for (Case c : {Case{3, 1, 0, 1}, Case{4, 2, 1, 1}, Case{5, 2, 2, 1}, Case{6, 2, 3, 1}, Case{7, 3, 0, 1}, Case{9, 1, 0, 0}}) {
    ASSERT_EQ(WriteShuukeiFile("C:\\CAD\\", c.code, {}), 1);
    // Starting from -1 shows that both outputs are written, even for the unknown code.
    int trade = -1, kind = -1;
    EXPECT_EQ(GetShuukeiShubetu("C:\\CAD\\", &trade, &kind), c.known) << c.code;
    EXPECT_EQ(trade, c.trade) << c.code;
    EXPECT_EQ(kind, c.kind) << c.code;
  }
}

TEST_F(TotalsTest, MaterialsMatchTheUserMasterOrKeepTheirTexts) {
  // RzfShuukei finds a material only through the CAD-code table, so the table has to list the
  // first code below before the lookup.
  ASSERT_EQ(UpdateCadtable(1, 0), 1);
  ASSERT_EQ(WriteShuukeiFile("C:\\CAD\\", 3,
                             {{"001010000001", "照明", "", "台", 4},
                              {"999999999999", "未登録の器具", "40W,2灯", "台", 2.5}}),
            1);
  auto recs = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
  ASSERT_EQ(RzfShuukei(recs.get(), "C:\\CAD\\", 1, 0), 2);
  EXPECT_EQ(recs[0].masterKind, 1);
  EXPECT_STREQ(recs[0].cadCode, "001010000001");
  EXPECT_EQ(recs[0].quantity, 4.0);
  // The 12 digits split 5 and 7: "00101" is 101 and "0000001" is 1.
  EXPECT_EQ(recs[0].item.cadCode1, 101);
  EXPECT_EQ(recs[0].item.cadCode2, 1);
  EXPECT_EQ(recs[0].group.fileNo, 3);
  // The drawing's name has given way to the master's, so the record and its material agree.
  EXPECT_STREQ(recs[0].name, recs[0].item.name);
  EXPECT_EQ(recs[1].masterKind, 0);
  EXPECT_STREQ(recs[1].name, "未登録の器具");
  EXPECT_STREQ(recs[1].spec, "40W，2灯");  // the comma of the text came back full-width
  EXPECT_EQ(recs[1].quantity, 2.5);
  // No group was matched, so the cleared record still shows 0.
  EXPECT_EQ(recs[1].group.fileNo, 0);
  EXPECT_STREQ(recs[1].item.name, "未登録の器具") << "a row made from it is named as in the drawing";
  EXPECT_STREQ(recs[1].item.unit, "台");
  // Nothing counted, or no file: -1.
  ASSERT_EQ(WriteShuukeiFile("C:\\CAD\\", 3, {}), 1);
  EXPECT_EQ(RzfShuukei(recs.get(), "C:\\CAD\\", 1, 0), -1);
  EXPECT_EQ(RzfShuukei(recs.get(), "C:\\NONE\\", 1, 0), -1);
}

TEST_F(TotalsTest, AtMostAThousandRecords) {
  // Passes two limits at once: 1200 lines against 1000 records, and 80-byte names against a
  // 50-byte field.
  std::vector<ShuukeiLine> lines(1200, ShuukeiLine{"999999999999", std::string(80, 'x'), "", "m", 1});
  ASSERT_EQ(WriteShuukeiFile("C:\\CAD\\", 3, lines), 1);
  auto recs = std::make_unique<RzfShuukeiRec[]>(kShuukeiMax);
  EXPECT_EQ(RzfShuukei(recs.get(), "C:\\CAD\\", 1, 0), kShuukeiMax);
  // Index 999 is the last record, and 49 characters plus the terminator fill its name field.
  EXPECT_EQ(std::string(recs[999].name).size(), 49u);
}

}  // namespace
