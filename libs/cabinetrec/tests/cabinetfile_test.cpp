// The cabinet file readers take whole sound blocks and refuse everything else; writers
// replace whole files or write one record in place into an existing file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "cabinet/cabinetfile.h"
#include "plat/faultinject.h"
#include "tirnel3/testing/installation.h"

using namespace cabinet;

class CabinetFileTest : public tirnel3::test::InstallationTest {};

TEST_F(CabinetFileTest, WholeDrawerRoundTripsAndTenByteStemReadsWithItsWidth) {
  auto b = std::make_unique<HikBlock>();
  std::memset(b.get(), 0, sizeof *b);
  HikRecord& r = b->rec[3];
  r.flag = 1;
  r.mituIdx = 150;
  PutField(r.stem, "0310012961");  // group 100: the stem fills its field
  PutField(r.cust.yubin, "1234567890");
  PutText(r.mituNo, std::string(30, 'N'));
  r.kingaku = 1234.5;
  ASSERT_EQ(WriteHikBlock("C:\\d\\x.hik", *b), 0) << "no folder: nothing written";
  ASSERT_EQ(WriteHikBlock("C:\\ULDRA\\x.hik", *b), 1);
  EXPECT_EQ(Get("C:\\ULDRA\\x.hik").size(), 85800u);
  EXPECT_EQ(Get("C:\\ULDRA\\x.hik").substr(3 * 572 + 562, 10), "0310012961");

  auto back = std::make_unique<HikBlock>();
  ASSERT_EQ(ReadHikBlock("C:\\ULDRA\\x.hik", back.get()), kRead);
  EXPECT_EQ(FieldText(back->rec[3].stem), "0310012961");
  EXPECT_EQ(FieldText(back->rec[3].cust.yubin), "1234567890");
  EXPECT_EQ(FieldText(back->rec[3].mituNo), std::string(19, 'N'));
  EXPECT_EQ(back->rec[3].kingaku, 1234.5);
  EXPECT_EQ(ReadHikBlock("C:\\ULDRA\\none.hik", back.get()), kMissing);
}

TEST_F(CabinetFileTest, UnsoundFilesAreRefusedAndLeaveZeros) {
  struct Case {
    const char* what;
    size_t size;
    size_t offset;  // byte to change, or npos
    char value;
  } cases[] = {
      {"short", 6299, std::string::npos, 0},
      {"long", 6301, std::string::npos, 0},
      {"flag 2", 6300, 63 * 5, 2},
      {"group number 101", 6300, 63 * 5 + 51, 101},
      {"stem with a dot", 6300, 63 * 5 + 53, '.'},
      {"stem with a backslash", 6300, 63 * 5 + 53, '\\'},
  };
  for (const Case& c : cases) {
    std::string bytes(c.size, '\0');
    if (c.offset != std::string::npos) bytes[c.offset] = c.value;
    Put("C:\\ULDRA\\bad.grp", bytes);
    auto b = std::make_unique<GrpBlock>();
    std::memset(b.get(), 0x55, sizeof *b);
    std::string why;
    EXPECT_EQ(ReadGrpBlock("C:\\ULDRA\\bad.grp", b.get(), &why), kRefused) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_EQ(b->rec[5].flag, 0) << c.what;
    GrpRecord one;
    if (c.size == 6300) {
      EXPECT_EQ(ReadGrpSlot("C:\\ULDRA\\bad.grp", 5, &one), kRefused) << c.what;
    }
  }
  // The three record kinds have their own bounds.
  std::string tan(6657, '\0');
  tan[317 + 305] = 22;
  auto t = std::make_unique<TanBlock>();
  EXPECT_EQ(ParseTanBlock(tan.data(), tan.size(), t.get(), "t", nullptr), kRefused);
  tan[317 + 305] = 21;
  EXPECT_EQ(ParseTanBlock(tan.data(), tan.size(), t.get(), "t", nullptr), kRead);
  std::string hik(85800, '\0');
  hik[0] = 3;
  auto h = std::make_unique<HikBlock>();
  EXPECT_EQ(ParseHikBlock(hik.data(), hik.size(), h.get(), "h", nullptr), kRead);
  hik[0] = 4;
  EXPECT_EQ(ParseHikBlock(hik.data(), hik.size(), h.get(), "h", nullptr), kRefused);
}

TEST_F(CabinetFileTest, SingleRecordsGoIntoAnExistingFileOnly) {
  GrpRecord g{};
  g.flag = 1;
  g.grpNo = 7;
  PutText(g.name, "電気工事");
  PutField(g.tanStem, "0307");
  EXPECT_EQ(WriteGrpSlot("C:\\ULDRA\\03.grp", 2, g), 0);
  EXPECT_FALSE(Has("C:\\ULDRA\\03.grp"));
  Put("C:\\ULDRA\\03.grp", std::string(6300, '\0'));
  EXPECT_EQ(WriteGrpSlot("C:\\ULDRA\\03.grp", 100, g), -1);
  ASSERT_EQ(WriteGrpSlot("C:\\ULDRA\\03.grp", 2, g), 1);
  std::string bytes = Get("C:\\ULDRA\\03.grp");
  ASSERT_EQ(bytes.size(), 6300u);
  EXPECT_EQ(bytes[126], 1);
  EXPECT_EQ(bytes[126 + 51], 7);
  EXPECT_EQ(bytes.substr(126 + 53, 5), std::string("0307\0", 5));
  GrpRecord back;
  ASSERT_EQ(ReadGrpSlot("C:\\ULDRA\\03.grp", 2, &back), kRead);
  EXPECT_EQ(FieldText(back.name), "電気工事");
  EXPECT_EQ(ReadGrpSlot("C:\\ULDRA\\03.grp", 100, &back), kMissing);
}

// A drawer write first notes, beside the drawer, the mark each number of the file as it
// stands carried; a write that fails leaves the list as it was.
TEST_F(CabinetFileTest, DrawerWritesNoteTheMarksTheyReplace) {
  const char* drawer = "C:\\ULDRA\\030101.hik";
  const std::string list = "C:\\ULDRA\\030101.hkm";
  EXPECT_EQ(FormerHikMarksPath(drawer), list);
  auto with = [](uint16_t number, uint16_t mark) {
    auto b = std::make_unique<HikBlock>();
    std::memset(b.get(), 0, sizeof *b);
    b->rec[0].flag = 1;
    b->rec[0].mituIdx = number;
    std::memcpy(b->rec[0].reserved558, &mark, sizeof mark);
    return b;
  };
  auto empty = std::make_unique<HikBlock>();
  std::memset(empty.get(), 0, sizeof *empty);

  ASSERT_EQ(WriteHikBlock(drawer, *with(5, 0x1234)), 1);
  EXPECT_FALSE(Has(list)) << "a new drawer replaces no record";
  ASSERT_EQ(WriteHikBlock(drawer, *empty), 1);
  EXPECT_EQ(Get(list).size(), 300u);
  EXPECT_EQ(ReadFormerHikMarks(drawer).At(5), 0x1234);

  ASSERT_EQ(WriteHikBlock(drawer, *with(7, 0x4321)), 1);
  ASSERT_EQ(WriteHikSlot(drawer, 0, empty->rec[0]), 1);
  EXPECT_EQ(ReadFormerHikMarks(drawer).At(7), 0x4321) << "a single record written over";
  EXPECT_EQ(ReadFormerHikMarks(drawer).At(5), 0x1234);

  ASSERT_EQ(WriteHikBlock(drawer, *with(9, 0x5555)), 1);
  const std::string drawerBefore = Get(drawer), listBefore = Get(list);
  {
    plat::test::FileFault fault(plat::test::FileStep::Rename, 2);  // the list's goes, the drawer's fails
    EXPECT_EQ(WriteHikBlock(drawer, *empty), 0);
    EXPECT_TRUE(fault.Fired());
  }
  EXPECT_EQ(Get(drawer), drawerBefore);
  EXPECT_EQ(Get(list), listBefore);
  EXPECT_EQ(ReadFormerHikMarks(drawer).At(9), 0);

  Put(list, "not a list");
  EXPECT_EQ(ReadFormerHikMarks(drawer).At(5), 0);
  ASSERT_EQ(WriteHikBlock(drawer, *empty), 1);
  EXPECT_EQ(ReadFormerHikMarks(drawer).At(9), 0x5555) << "a damaged list is written anew";
}

TEST(CabinetFields, CutsNeverSplitACharacter) {
  char f[5];
  PutField(f, std::string("ab漢字"));  // 2 + 4 bytes: the second kanji does not fit
  EXPECT_EQ(FieldText(f), "ab漢");
  char t[5];
  PutText(t, std::string("abc漢"));  // 3 + 2 > 4
  EXPECT_EQ(FieldText(t), "abc");
  EXPECT_EQ(t[3], 0);
}
