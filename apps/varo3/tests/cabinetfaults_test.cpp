// Moves and deletes of estimates, customers and groups with every file step failed in
// turn (open, read, write, sync, rename, remove): afterwards the cabinet's files are byte
// for byte as before or as the finished operation leaves them, a failure answers 0 and
// leaves the program's tables as they were. A remove that fails after the records were
// written may leave files no record names; it is reported. What a move left behind is
// gone once the cabinet starts again.
#include "cabinetfaultfixture.h"
#include "treefiles_int.h"

using namespace cabinet;

namespace {

TEST_F(CabinetFaultTest, EstimateMovedToAnotherCustomer) {
  FaultLoop([&] { return MoveHikRecord(3, g2, 0, 3, g1, 0, 0); }, true);
}

// 見積複写: the copy and its place on top of the drawer are one write; a copy is made whole
// or not at all, and 1 only when it was made.
TEST_F(CabinetFaultTest, EstimateCopiedToAnotherCustomer) {
  FaultLoop([&] { return CopyHikRecord(3, g2, 0, 3, g1, 0, 0, 0); });
}

TEST_F(CabinetFaultTest, EstimateMovedWithinItsDrawer) {
  FaultLoop([&] { return MoveHikRecord(3, g1, 0, 3, g1, 0, 1); }, true);
}

TEST_F(CabinetFaultTest, CustomerMovedToAnotherGroup) {
  FaultLoop([&] { return MoveTanRecord(3, g1, 0, 3, g2, 1); }, true);
}

TEST_F(CabinetFaultTest, EstimateDeleted) {
  said_ = true;
  FaultLoop([&] { return DeleteHikRecord(3, g1, 0, 1); });
}

TEST_F(CabinetFaultTest, EstimateMovedByHandWithinItsDrawer) {
  said_ = true;
  const std::string drawer = FieldText(S().tan.rec[0].hikStem);
  FaultLoop([&] { return MoveHikInDrawer(drawer.c_str(), 1, 0); });
}

TEST_F(CabinetFaultTest, EstimatesCleared) {
  said_ = true;
  FaultLoop([&] { return ClearHikDrawer(3, g1, 0, 1); });
}

TEST_F(CabinetFaultTest, FlagAndHeaderChanged) {
  said_ = true;
  FaultLoop([&] { return SetHikFlag(0, 1, 3); });
  FaultLoop([&] {
    const cabinet::HikRecord shown = S().hik.rec[0];
    cabinet::PutText(S().hik.rec[0].kouji, "b改");
    return SaveHikRecord(0, 0, shown).empty() ? 0 : 1;
  });
}

TEST_F(CabinetFaultTest, CustomerChanged) {
  said_ = true;
  FaultLoop([&] {
    const TanRecord shown = S().tan.rec[0];
    cabinet::PutText(S().tan.rec[0].busho, "工務部");
    return SaveTanRecord(3, g1, 0, &shown);
  });
}

TEST_F(CabinetFaultTest, GroupMadeAndRenamed) {
  said_ = true;
  FaultLoop([&] { return NewGrpRecord(3, "三") == 2 ? 1 : 0; });
  FaultLoop([&] { return RenameGrpRecord(3, g2, "二改"); });
}

TEST_F(CabinetFaultTest, CustomerDeleted) {
  said_ = true;
  FaultLoop([&] { return DeleteTanRecord(3, g1, 0); });
}

TEST_F(CabinetFaultTest, GroupDeleted) {
  said_ = true;
  FaultLoop([&] { return DeleteGrpRecord(3, g1); });
}

TEST_F(CabinetFaultTest, CustomerMadeInAnEmptySlot) {
  FaultLoop([&] {
    std::memset(&S().tan.rec[4], 0, sizeof S().tan.rec[4]);
    cabinet::PutText(S().tan.rec[4].name, "北電設");
    return SaveTanRecord(3, g1, 4);
  });
}

TEST_F(CabinetFaultTest, EstimateMadeOnTop) {
  FaultLoop([&] {
    cabinet::HikRecord rec{};
    cabinet::PutText(rec.kouji, "new");
    return CreateHikRecordOnTop(nullptr, rec, 1).empty() ? 0 : 1;
  });
}

}  // namespace

namespace {

// The leftovers list is read at every start: what it may name is a stem of letters and
// digits in a data folder, nothing else.
TEST(LeftoverList, TakesStemsAndRefusesAnythingElse) {
  std::vector<LeftoverEntry> got;
  std::string why;
  ASSERT_TRUE(ParseLeftoverList("E1 0301A0011\r\nC 0301A0\nE2 0301A0011\r\n\r\n", &got, &why)) << why;
  const std::vector<LeftoverEntry> want = {{1, "0301A0011"}, {0, "0301A0"}, {2, "0301A0011"}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(FormatLeftoverList(want), "E1 0301A0011\r\nC 0301A0\r\nE2 0301A0011\r\n");
  std::string many;
  for (int i = 0; i < 1001; ++i) many += "C 01\r\n";
  const std::string refused[] = {
      "E3 0301A0011",        "E1 ..\\..\\x",        "E1 0301A0011.atr", "C C:\\ULDRA",
      "E1 a/b",              "E1  0301",            "E1",               "X 0301",
      std::string("C 03\0x", 6), "E1 0123456789012345678901", many, std::string(70000, 'C')};
  for (const std::string& text : refused) {
    SCOPED_TRACE(text.substr(0, 40));
    got = {{1, "x"}};
    why.clear();
    EXPECT_FALSE(ParseLeftoverList(text, &got, &why));
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace

// At the start, the files of a listed stem go unless a drawer names the stem again; a stem
// given to a new estimate leaves the list.
TEST_F(CabinetFaultTest, TheNextStartRemovesListedFilesOfStemsNoDrawerNames) {
  const std::string inUse = FieldText(S().hik.rec[0].stem);
  ASSERT_FALSE(inUse.empty());
  const std::string stray = inUse.substr(0, inUse.size() - 3) + "7F1";
  Put(DataFolder(1) + stray + ".atr", "old");
  Put(DataFolder(1) + stray + "-1.rzf", "old");
  ASSERT_TRUE(plat::WriteWholeFile(LeftoverListFile(), "E1 " + inUse + "\r\nE1 " + stray + "\r\n"));
  const Snapshot before = Snap();
  EXPECT_EQ(RemoveListedLeftovers(), 0);
  const Snapshot after = Snap();
  EXPECT_EQ(after.size(), before.size() - 2);
  for (const auto& [path, bytes] : after) EXPECT_EQ(path.find(stray), std::string::npos) << path;
  EXPECT_FALSE(plat::FileExists(LeftoverListFile()));

  // A refused list is reported and left; nothing is removed.
  Put(DataFolder(1) + stray + ".atr", "old");
  ASSERT_TRUE(plat::WriteWholeFile(LeftoverListFile(), "E1 ..\\" + stray + "\r\n"));
  boxes_.Clear();
  RemoveListedLeftovers();
  EXPECT_TRUE(plat::FileExists(DataFolder(1) + stray + ".atr"));
  EXPECT_EQ(boxes_.boxes().size(), 1u);

  // Given anew, the stem leaves the list.
  ASSERT_TRUE(plat::WriteWholeFile(LeftoverListFile(), "E1 " + stray + "\r\nC 99\r\n"));
  ForgetLeftovers(stray);
  std::string text, why, mark;
  std::vector<LeftoverEntry> left;
  ASSERT_TRUE(plat::ReadWholeFile(LeftoverListFile(), text));
  ASSERT_TRUE(ParseLeftoverList(text, &left, &why, &mark)) << why;
  EXPECT_EQ(left, (std::vector<LeftoverEntry>{{0, "99"}}));
}
