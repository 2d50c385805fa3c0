// The cabinet file readers take whole sound blocks and refuse everything else; writers
// replace whole files or write one record in place into an existing file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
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

namespace {
std::unique_ptr<HikBlock> DrawerWith(uint16_t number, const char* stem, uint16_t mark) {
  auto b = std::make_unique<HikBlock>();
  std::memset(b.get(), 0, sizeof *b);
  if (mark == 0) return b;
  b->rec[0].flag = 1;
  b->rec[0].mituIdx = number;
  PutField(b->rec[0].stem, stem);
  std::memcpy(b->rec[0].reserved558, &mark, sizeof mark);
  return b;
}
FormerHikMarks ListOf(const char* drawer) {
  FormerHikMarks f;
  EXPECT_EQ(ReadFormerHikMarks(drawer, &f), kRead);
  return f;
}
}  // namespace

// A drawer write first notes, beside the drawer, the mark each record of the file as it
// stands carried at its number and stem; a write that fails leaves the list as it was. The
// list says its format, and one place may hold several marks.
TEST_F(CabinetFileTest, DrawerWritesNoteTheMarksTheyReplace) {
  const char* drawer = "C:\\ULDRA\\030101.hik";
  const std::string list = "C:\\ULDRA\\030101.hkm";
  EXPECT_EQ(FormerHikMarksPath(drawer), list);
  const auto empty = DrawerWith(0, "", 0);

  ASSERT_EQ(WriteHikBlock(drawer, *DrawerWith(5, "0301010051", 0x1234)), 1);
  EXPECT_FALSE(Has(list)) << "a new drawer replaces no record";
  ASSERT_EQ(WriteHikBlock(drawer, *empty), 1);
  EXPECT_EQ(Get(list).substr(0, 8), "VARO-HKM");
  EXPECT_TRUE(ListOf(drawer).Holds(5, "0301010051", 0x1234));
  EXPECT_TRUE(ListOf(drawer).Holds(0, "0301010051", 0x1234)) << "by its stem alone";
  EXPECT_TRUE(ListOf(drawer).Holds(5, "", 0x1234)) << "by its number alone";
  EXPECT_FALSE(ListOf(drawer).Holds(5, "0301010051", 0x1235));

  ASSERT_EQ(WriteHikBlock(drawer, *DrawerWith(5, "0301010051", 0x4321)), 1);
  ASSERT_EQ(WriteHikSlot(drawer, 0, empty->rec[0]), 1);
  EXPECT_TRUE(ListOf(drawer).Holds(5, "0301010051", 0x4321)) << "a single record written over";
  EXPECT_TRUE(ListOf(drawer).Holds(5, "0301010051", 0x1234)) << "the place's earlier mark stays";

  ASSERT_EQ(WriteHikBlock(drawer, *DrawerWith(9, "0301010091", 0x5555)), 1);
  const std::string drawerBefore = Get(drawer), listBefore = Get(list);
  {
    plat::test::FileFault fault(plat::test::FileStep::Rename, 2);  // the list's goes, the drawer's fails
    EXPECT_EQ(WriteHikBlock(drawer, *empty), 0);
    EXPECT_TRUE(fault.Fired());
  }
  EXPECT_EQ(Get(drawer), drawerBefore);
  EXPECT_EQ(Get(list), listBefore);
  EXPECT_FALSE(ListOf(drawer).Holds(9, "0301010091", 0x5555));

  // An earlier build's list (a mark a number, no header) reads as marks of their numbers and
  // is written anew in the format of today with what it knew.
  std::string earlier(300, '\0');
  earlier[2 * (3 - 1)] = 0x21;
  earlier[2 * (3 - 1) + 1] = 0x43;
  Put(list, earlier);
  EXPECT_TRUE(ListOf(drawer).Holds(3, "0301010031", 0x4321));
  ASSERT_EQ(WriteHikBlock(drawer, *empty), 1);
  EXPECT_EQ(Get(list).substr(0, 8), "VARO-HKM");
  EXPECT_TRUE(ListOf(drawer).Holds(3, "", 0x4321));
  EXPECT_TRUE(ListOf(drawer).Holds(9, "0301010091", 0x5555));
}

// A list that cannot be read is said, with its name and the reason, and the drawer write
// that needs it does not happen: nothing is guessed, and whatever is at the list's name stays
// as it was. It is read only as a regular file reached without a link.
TEST_F(CabinetFileTest, AListThatCannotBeReadStopsTheDrawerWriteAndIsNamed) {
  const char* drawer = "C:\\ULDRA\\030101.hik";
  const std::string list = "C:\\ULDRA\\030101.hkm";
  const std::string host = Host(list);
  FormerHikMarks sound;
  sound.Note(5, "0301010051", 0x1234);
  const std::string bytes = FormerHikMarksBytes(sound);
  Put("C:\\ULDRA\\private.dat", std::string(300, 'p'));
  ::chmod(Host("C:\\ULDRA\\private.dat").c_str(), 0600);
  const struct {
    const char* name;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"a byte more", [&] { Put(list, bytes + "x"); }, "余分"},
      {"cut short", [&] { Put(list, bytes.substr(0, bytes.size() - 1)); }, "切れて"},
      {"only its header, cut", [&] { Put(list, bytes.substr(0, 10)); }, "切れて"},
      {"another version", [&] { std::string b = bytes; b[8] = 3; Put(list, b); }, "形式"},
      {"a damaged entry", [&] { std::string b = bytes; b[16 + 2] = b[16 + 3] = 0; Put(list, b); }, "項目"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(host.c_str(), 0600), 0); }, "普通のファイル"},
      {"a dangling link", [&] { ASSERT_EQ(::symlink("nowhere.hkm", host.c_str()), 0); }, "リンク"},
      {"a link to a private file of the user's",
       [&] { ASSERT_EQ(::symlink(Host("C:\\ULDRA\\private.dat").c_str(), host.c_str()), 0); }, "リンク"},
      {"a folder", [&] { ASSERT_EQ(::mkdir(host.c_str(), 0700), 0); }, "フォルダ"},
      {"a link to a folder", [&] { ASSERT_EQ(::symlink(Host("C:\\ULDRA").c_str(), host.c_str()), 0); }, "リンク"},
      {"mode 000", [&] { Put(list, bytes); ::chmod(host.c_str(), 0); }, "権限"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "mode 000" && ::geteuid() == 0) continue;  // root reads it all the same
    ASSERT_EQ(WriteHikBlock(drawer, *DrawerWith(5, "0301010051", 0x1234)), 1);
    std::filesystem::remove_all(host);
    c.make();
    struct stat before{};
    ::lstat(host.c_str(), &before);
    const std::string drawerBefore = Get(drawer);

    FormerHikMarks f;
    std::string why;
    EXPECT_EQ(ReadFormerHikMarks(drawer, &f, &why), kRefused);
    EXPECT_NE(why.find(list), std::string::npos) << why;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_TRUE(f.entries.empty());

    EXPECT_EQ(WriteHikBlock(drawer, *DrawerWith(0, "", 0)), 0);
    EXPECT_EQ(WriteHikSlot(drawer, 0, DrawerWith(0, "", 0)->rec[0]), -1);
    EXPECT_EQ(HikListFailure(drawer), why) << "the list is named, not the drawer";
    EXPECT_EQ(HikListFailure("C:\\ULDRA\\other.hik"), "");
    EXPECT_EQ(Get(drawer), drawerBefore);
    std::string sayWhy;
    EXPECT_FALSE(RememberHikMarks(drawer, &sayWhy));
    EXPECT_EQ(sayWhy, why);
    struct stat after{};
    ::lstat(host.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "what is at the list's name was replaced";
    EXPECT_EQ(after.st_mode, before.st_mode);
    ::chmod(host.c_str(), 0600);
    std::filesystem::remove_all(host);
  }
  EXPECT_EQ(Get("C:\\ULDRA\\private.dat"), std::string(300, 'p'));
}

// A restore that brings back an older list of a drawer, or replaces the drawer without one:
// what the list in place knew, and the marks of the drawer it replaces, stay known.
TEST_F(CabinetFileTest, ARestoreForgetsNoMarkTheListKnew) {
  const char* drawer = "C:\\ULDRA\\030101.hik";
  ASSERT_EQ(WriteHikBlock(drawer, *DrawerWith(5, "0301010051", 0x1111)), 1);
  ASSERT_EQ(WriteHikBlock(drawer, *DrawerWith(6, "0301010061", 0x6666)), 1);  // 0x1111 noted
  FormerHikMarks older;
  older.Note(3, "0301010031", 0x3333);
  const std::string staged = "C:\\ULDRA\\stage\\030101.hkm";
  Put(staged, FormerHikMarksBytes(older));

  std::string why;
  ASSERT_TRUE(KeepFormerHikMarks(drawer, staged, &why)) << why;
  FormerHikMarks f;
  ASSERT_EQ(ParseFormerHikMarks(Get(staged).data(), Get(staged).size(), &f, "staged", &why), kRead);
  EXPECT_TRUE(f.Holds(5, "0301010051", 0x1111)) << "what the list in place knew";
  EXPECT_TRUE(f.Holds(6, "0301010061", 0x6666)) << "the record the restore replaces";
  EXPECT_TRUE(f.Holds(3, "0301010031", 0x3333)) << "what the restored list knew";

  ASSERT_TRUE(KeepFormerHikMarks(drawer, "", &why)) << why;
  EXPECT_TRUE(ListOf(drawer).Holds(6, "0301010061", 0x6666)) << "a list the restore leaves in place";

  Put(staged, "no list");
  EXPECT_FALSE(KeepFormerHikMarks(drawer, staged, &why));
  EXPECT_NE(why.find(staged), std::string::npos) << why;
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
