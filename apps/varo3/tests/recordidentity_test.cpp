// An estimate is the record it is, not its number: a window that showed an estimate which
// another cabinet has since deleted and made anew under the same number, with the same
// 見積No, 工事名, 件名 and date, acts on nothing; and every copy is a record of its own, so
// that no copy is ever taken for its original once that is gone.
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "cabinet/identity.h"
#include "cabinet/testing/markdraws.h"
#include "cabinetfixture.h"
#include "cabinetgrpcopy.h"
#include "cabinettree.h"
#include "gavrin3/estimate.h"
#include "treefiles_int.h"
#include "yeardelete.h"
#include "uldratest/stagedkill.h"

using namespace cabinet;

namespace {
std::deque<uint16_t>& g_draws = cabinet::testing::QueuedMarkDraws();
}  // namespace

namespace {

class RecordIdentityTest : public CabinetFixture {
 protected:
  // Year 3: group "一" with customer 0 (estimate "a", and "b" under it) and customer 1
  // (empty); group "二" with customer 0 (empty). The drawer of customer 0 is open.
  void SetUp() override {
    CabinetFixture::SetUp();
    OpenYear(3);
    g1 = AddGroup("一");
    g2 = AddGroup("二");
    AddCustomer(g1, 0, "東電設");
    AddCustomer(g1, 1, "西電設");
    AddCustomer(g2, 0, "南電設");
    OpenCustomer(g1, 0);
    AddEstimate("b");
    stemA = AddEstimate("a");
    drawer = DrawerPath(FieldText(S().tan.rec[0].hikStem), 1);
  }

  std::string DrawerBytes() { return Get(drawer); }
  int SlotOf(const std::string& stem) {
    auto b = ReadDrawer(FieldText(S().tan.rec[0].hikStem), 1);
    for (int i = 0; i < kHikSlots; ++i)
      if (b->rec[i].flag != 0 && FieldText(b->rec[i].stem) == stem) return i;
    return -1;
  }

  int g1 = -1, g2 = -1;
  std::string stemA, drawer;
};

// The other cabinet deletes estimate "a" and makes it anew: the newcomer takes the freed
// number with every field the window showed alike. Each command of the stale window (and
// each write of an estimate program that opened "a") leaves the newcomer and its files as
// they are and says so.
TEST_F(RecordIdentityTest, ANewcomerOnlyTheMarkTellsApartIsNeverTakenForTheEstimateShown) {
  const auto stale = std::make_unique<CabinetState>(S());
  const int slot = SlotOf(stemA);
  ASSERT_EQ(slot, 0);
  const HikRecord seen = stale->hik.rec[slot];
  ASSERT_EQ(DeleteHikRecord(3, g1, 0, slot), 1);
  ASSERT_EQ(AddEstimate("a"), stemA) << "the newcomer did not take the freed number";
  const HikRecord newcomer = ReadDrawer(FieldText(S().tan.rec[0].hikStem), 1)->rec[0];
  {
    HikRecord alike = newcomer;
    SetHikMark(alike, HikMark(seen));
    ASSERT_EQ(std::memcmp(&alike, &seen, sizeof alike), 0) << "the newcomer differs in more than its mark";
  }
  const std::string atr = DataFolder(1) + stemA + ".atr";
  const std::string drawerNow = DrawerBytes(), atrNow = Get(atr);

  const struct Road {
    const char* name;
    std::function<bool()> acts;  // true when the command did something
  } roads[] = {
      {"削除", [&] { return DeleteHikRecord(3, g1, 0, slot) != 0; }},
      {"変更",
       [&] {
         S().hik.rec[slot].kouji[0] = 'X';
         return !SaveHikRecord(0, slot, seen).empty();
       }},
      {"ﾌﾗｸﾞ", [&] { return SetHikFlag(0, slot, 3) != 0; }},
      {"並べ替え", [&] { return MoveHikInDrawer(FieldText(S().tan.rec[0].hikStem).c_str(), 5, slot) != 0; }},
      {"請求へ複写", [&] { return CopyHikToOtherKind(nullptr, 2, 3, g1, 0, slot) != 0; }},
      {"移動",
       [&] {
         ChosenEstimate chosen{{S().grp.rec[g1], S().tan.rec[0]}, seen};
         return MoveHikRecord(3, g1, 1, 3, g1, 0, slot, &chosen) != 0;
       }},
      {"金額", [&] { return UpdateSheetAttrPrinted(drawer.c_str(), (DataFolder(1) + stemA).c_str(), 2026, 1, 2, &seen) > 0; }},
      {"開く", [&] {
         HikRecord now{};
         return OpenEstimateRecord(drawer.c_str(), (DataFolder(1) + stemA).c_str(), &seen, &now) > 0;
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    S() = *stale;
    boxes_.Clear();
    EXPECT_FALSE(road.acts());
    EXPECT_EQ(DrawerBytes(), drawerNow);
    EXPECT_EQ(Get(atr), atrNow);
    if (std::string(road.name) != "金額" && std::string(road.name) != "開く") {
      EXPECT_FALSE(boxes_.boxes().empty()) << "the refusal was not said";
    }
  }
  // The record as it stands now is found: the newcomer is an estimate like any other.
  S() = *stale;
  OpenCustomer(g1, 0);
  EXPECT_EQ(DeleteHikRecord(3, g1, 0, 0), 1);
}

// Every road that copies an estimate gives the copy a mark of its own; a move keeps it.
TEST_F(RecordIdentityTest, EveryCopyTakesAMarkOfItsOwn) {
  HikRecord opened{};
  ASSERT_EQ(OpenEstimateRecord(drawer.c_str(), (DataFolder(1) + stemA).c_str(), nullptr, &opened), 1);
  const uint16_t original = HikMark(opened);
  ASSERT_NE(original, 0);
  // The marks of the year's records of both kinds, but for the original's own.
  auto marks = [&](int year) {
    std::multiset<uint16_t> out;
    auto grp = std::make_unique<GrpBlock>();
    auto tan = std::make_unique<TanBlock>();
    auto hik = std::make_unique<HikBlock>();
    if (ReadGrpBlock(GrpFilePath(year).c_str(), grp.get()) != kRead) return out;
    for (const GrpRecord& g : grp->rec) {
      if (g.flag == 0 || ReadTanBlock(TanFilePathOfStem(FieldText(g.tanStem)).c_str(), tan.get()) != kRead) continue;
      for (const TanRecord& t : tan->rec)
        for (int kind : {1, 2})
          if (t.flag != 0 && ReadHikBlock(HikFilePathOfStem(FieldText(t.hikStem), kind).c_str(), hik.get()) == kRead)
            for (const HikRecord& r : hik->rec)
              if (r.flag != 0) out.insert(HikMark(r));
    }
    return out;
  };
  const struct Road {
    const char* name;
    std::function<int()> copy;
  } roads[] = {
      {"見積複写", [&] { return CopyHikRecord(3, g1, 1, 3, g1, 0, SlotOf(stemA), 0); }},
      {"同じ取引先へ", [&] { return CopyHikRecord(3, g1, 0, 3, g1, 0, SlotOf(stemA), 0); }},
      {"請求へ複写", [&] { return CopyHikToOtherKind(nullptr, 2, 3, g1, 0, SlotOf(stemA)); }},
      {"取引先複写", [&] { return CopyTanRecord(3, g1, 0, 3, g2, 5); }},
      {"ｸﾞﾙｰﾌﾟ複写", [&] { return CopyGrpInYear(3, g1, 3, 10); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const std::multiset<uint16_t> before = marks(3);
    ASSERT_EQ(road.copy(), 1);
    OpenYear(3);
    OpenCustomer(g1, 0);
    const std::multiset<uint16_t> after = marks(3);
    EXPECT_EQ(after.count(original), 1u) << "a copy carries the original's mark";
    EXPECT_EQ(after.count(0), 0u) << "a copy carries no mark";
    EXPECT_GT(after.size(), before.size());
  }
  // A move stays the one record.
  ChosenEstimate chosen{{S().grp.rec[g1], S().tan.rec[0]}, S().hik.rec[SlotOf(stemA)]};
  ASSERT_EQ(MoveHikRecord(3, g2, 0, 3, g1, 0, SlotOf(stemA), &chosen), 1);
  EXPECT_EQ(marks(3).count(original), 1u);
}

// Copy "a", delete "a", copy the copy: the second copy takes the freed number. An estimate
// program that opened "a" before writes nothing into it.
TEST_F(RecordIdentityTest, ACopyOfACopyInTheFreedNumberIsNotTheOriginal) {
  HikRecord seen{};
  const std::string base = DataFolder(1) + stemA;
  ASSERT_EQ(OpenEstimateRecord(drawer.c_str(), base.c_str(), nullptr, &seen), 1);
  OpenCustomer(g1, 0);
  ASSERT_EQ(CopyHikRecord(3, g1, 0, 3, g1, 0, SlotOf(stemA), 0), 1);
  OpenCustomer(g1, 0);
  ASSERT_EQ(DeleteHikRecord(3, g1, 0, SlotOf(stemA)), 1);
  OpenCustomer(g1, 0);
  ASSERT_EQ(CopyHikRecord(3, g1, 0, 3, g1, 0, 0, 0), 1);
  ASSERT_GE(SlotOf(stemA), 0) << "the copy of the copy did not take the freed number";
  const std::string before = DrawerBytes();
  EXPECT_EQ(UpdateSheetAttrPrinted(drawer.c_str(), base.c_str(), 2026, 1, 2, &seen), -2);
  EXPECT_EQ(DrawerBytes(), before);
}

// Copies an earlier version made kept their original's mark: "b" beside "a" in one drawer,
// "x" in another customer's. An estimate program opened "a"; the other cabinet deletes "a"
// and moves "x" into the drawer, where it takes the freed number. "x" is not "a": it takes
// a mark that no record of its new drawer carries, and the program's write lands nowhere.
TEST_F(RecordIdentityTest, AMovedRecordTakesNoMarkItsNewDrawerCarries) {
  const std::string drawerStem = FieldText(S().tan.rec[0].hikStem);
  HikRecord seen{};
  const std::string base = DataFolder(1) + stemA;
  ASSERT_EQ(OpenEstimateRecord(drawer.c_str(), base.c_str(), nullptr, &seen), 1);
  const uint16_t mark = HikMark(seen);
  auto same = ReadDrawer(drawerStem, 1);
  for (HikRecord& r : same->rec)
    if (r.flag != 0 && FieldText(r.stem) != stemA) SetHikMark(r, mark);   // "b"
  ASSERT_EQ(WriteHikBlock(drawer.c_str(), *same), 1);
  OpenCustomer(g1, 1);
  const std::string stemX = AddEstimate("x");
  const std::string otherStem = FieldText(S().tan.rec[1].hikStem);
  auto other = ReadDrawer(otherStem, 1);
  SetHikMark(other->rec[0], mark);
  ASSERT_EQ(WriteHikBlock(DrawerPath(otherStem, 1).c_str(), *other), 1);

  OpenCustomer(g1, 0);
  ASSERT_EQ(DeleteHikRecord(3, g1, 0, SlotOf(stemA)), 1);
  OpenCustomer(g1, 1);
  ChosenEstimate chosen{{S().grp.rec[g1], S().tan.rec[1]}, S().hik.rec[0]};
  ASSERT_EQ(MoveHikRecord(3, g1, 0, 3, g1, 1, 0, &chosen), 1);
  ASSERT_GE(SlotOf(stemA), 0) << "the moved estimate did not take the freed number";
  auto now = ReadDrawer(drawerStem, 1);
  std::set<uint16_t> marks;
  int used = 0;
  for (const HikRecord& r : now->rec)
    if (r.flag != 0) {
      ++used;
      marks.insert(HikMark(r));
    }
  EXPECT_EQ((int)marks.size(), used) << "two records of the drawer share a mark";
  EXPECT_NE(HikMark(now->rec[SlotOf(stemA)]), mark);
  const std::string before = DrawerBytes();
  EXPECT_EQ(UpdateSheetAttrPrinted(drawer.c_str(), base.c_str(), 2026, 1, 2, &seen), -2);
  EXPECT_EQ(DrawerBytes(), before);
}

// An estimate program holds an estimate while another cabinet moves it to another customer
// and back to its number ("a"), or moves its customer to another group and back ("x", alone
// in its drawer): it is the same record, and the program's write reaches it.
TEST_F(RecordIdentityTest, ARecordMovedAwayAndBackIsStillTheOneHeld) {
  OpenCustomer(g1, 1);
  const std::string stemX = AddEstimate("x");
  const struct Road {
    const char* name;
    int customer;  // the held estimate's, in group g1
    std::string stem;
    std::function<bool()> movesAndBack;  // in the other cabinet
  } roads[] = {
      {"移動して戻す", 0, stemA,
       [&] {
         OpenCustomer(g1, 0);
         const int at = SlotOf(stemA);
         ChosenEstimate there{{S().grp.rec[g1], S().tan.rec[0]}, S().hik.rec[at]};
         if (MoveHikRecord(3, g1, 1, 3, g1, 0, at, &there) != 1) return false;
         OpenCustomer(g1, 1);
         ChosenEstimate back{{S().grp.rec[g1], S().tan.rec[1]}, S().hik.rec[0]};
         return MoveHikRecord(3, g1, 0, 3, g1, 1, 0, &back) == 1;
       }},
      {"取引先移動して戻す", 1, stemX,
       [&] {
         OpenCustomer(g1, 1);
         if (MoveTanRecord(3, g1, 1, 3, g2, 1) != 1) return false;
         LoadTanTable(3, g2);
         return MoveTanRecord(3, g2, 1, 3, g1, 1) == 1;
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    OpenCustomer(g1, road.customer);
    const std::string drawerStem = FieldText(S().tan.rec[road.customer].hikStem);
    const std::string heldDrawer = DrawerPath(drawerStem, 1), base = DataFolder(1) + road.stem;
    // The drawer written once more, as any command does: its list knows the estimate's mark.
    ASSERT_EQ(WriteHikBlock(heldDrawer.c_str(), *ReadDrawer(drawerStem, 1)), 1);
    HikRecord held{};
    ASSERT_EQ(OpenEstimateRecord(heldDrawer.c_str(), base.c_str(), nullptr, &held), 1);
    std::string killedAt;
    ASSERT_EQ(plat::test::RunInChild([&] { return road.movesAndBack(); }, &killedAt), 0);
    OpenCustomer(g1, road.customer);
    ASSERT_EQ(FieldText(S().tan.rec[road.customer].hikStem), drawerStem);
    auto now = ReadDrawer(drawerStem, 1);
    int at = -1;
    for (int i = 0; i < kHikSlots; ++i)
      if (now->rec[i].flag != 0 && FieldText(now->rec[i].stem) == road.stem) at = i;
    ASSERT_GE(at, 0) << "the estimate did not come back to its number";
    EXPECT_EQ(HikMark(now->rec[at]), HikMark(held));
    EXPECT_EQ(UpdateSheetAttrPrinted(heldDrawer.c_str(), base.c_str(), 2026, 1, 2, &held), 1)
        << "the program's write does not reach the record it holds";
  }
}

// An estimate program holds estimate "a" while another cabinet takes it away and puts a
// record at its number by each road that gives a freed number. Every draw of that record's
// mark is made to meet the mark of "a": it takes another, and the program's write lands
// nowhere.
TEST_F(RecordIdentityTest, ARecordAtAFreedNumberNeverTakesTheMarkOfTheOneThatLeftIt) {
  const std::string base = DataFolder(1) + stemA;
  OpenCustomer(g1, 1);
  const std::string stemX = AddEstimate("x");
  const std::string otherDrawer = DrawerPath(FieldText(S().tan.rec[1].hikStem), 1);
  auto meet = [](uint16_t mark) { g_draws.assign(16, mark); };
  // 東電設 made anew in slot 0 of "一" with "b", then "a" drawing the held mark first.
  auto remakeCustomer = [&](uint16_t mark) {
    AddCustomer(g1, 0, "東電設");
    OpenCustomer(g1, 0);
    if (AddEstimate("b").empty()) return false;
    meet(mark);
    return AddEstimate("a") == stemA;
  };
  auto deleteA = [&] {
    OpenCustomer(g1, 0);
    return DeleteHikRecord(3, g1, 0, SlotOf(stemA)) == 1;
  };
  const struct Road {
    const char* name;
    std::function<bool(uint16_t mark)> takesTheNumber;  // in the other cabinet
  } roads[] = {
      {"新規", [&](uint16_t mark) { return deleteA() && (meet(mark), AddEstimate("a")) == stemA; }},
      {"見積複写",
       [&](uint16_t mark) {
         if (!deleteA()) return false;
         OpenCustomer(g1, 1);
         meet(mark);
         return CopyHikRecord(3, g1, 0, 3, g1, 1, 0, 0) == 1;
       }},
      {"取引先を削除して新規",
       [&](uint16_t mark) {
         OpenCustomer(g1, 0);
         return DeleteTanRecord(3, g1, 0) == 1 && remakeCustomer(mark);
       }},
      {"以前の版が作った見積を開く",
       [&](uint16_t mark) {
         if (!deleteA() || AddEstimate("a") != stemA) return false;
         std::string bytes = Get(drawer);  // the newcomer as an earlier version leaves it: unmarked
         const size_t at = SlotOf(stemA) * sizeof(HikRecord) + offsetof(HikRecord, reserved558);
         bytes[at] = bytes[at + 1] = 0;
         Put(drawer, bytes);
         meet(mark);
         HikRecord opened{};
         return OpenEstimateRecord(drawer.c_str(), base.c_str(), nullptr, &opened) == 1;
       }},
      {"移動",
       [&](uint16_t) {
         if (!deleteA()) return false;
         OpenCustomer(g1, 1);
         ChosenEstimate chosen{{S().grp.rec[g1], S().tan.rec[1]}, S().hik.rec[0]};
         return MoveHikRecord(3, g1, 0, 3, g1, 1, 0, &chosen) == 1;
       }},
      // The customer moves to another group with "a"; one made in its old place takes its
      // number, and with it the stems of its drawer.
      {"取引先移動して新規",
       [&](uint16_t mark) {
         OpenCustomer(g1, 0);
         return MoveTanRecord(3, g1, 0, 3, g2, 1) == 1 && remakeCustomer(mark);
       }},
      // The year goes and is made again as it was.
      {"年削除して作り直す",
       [&](uint16_t mark) {
         if (DeleteYearFiles(3) != 1) return false;
         ResetCabinet();
         OpenYear(3);
         return AddGroup("一") == g1 && AddGroup("二") == g2 && remakeCustomer(mark);
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    OpenCustomer(g1, 0);
    HikRecord held{};
    ASSERT_EQ(OpenEstimateRecord(drawer.c_str(), base.c_str(), nullptr, &held), 1);
    const uint16_t mark = HikMark(held);
    // "x" carries the same mark in its own drawer, as a copy an earlier version made may.
    auto other = ReadDrawer(FieldText(S().tan.rec[1].hikStem), 1);
    SetHikMark(other->rec[0], mark);
    ASSERT_EQ(WriteHikBlock(otherDrawer.c_str(), *other), 1);

    std::string killedAt;
    ASSERT_EQ(plat::test::RunInChild([&] { return road.takesTheNumber(mark); }, &killedAt), 0);
    ASSERT_GE(SlotOf(stemA), 0) << "no record took the freed number";
    EXPECT_NE(HikMark(ReadDrawer(FieldText(S().tan.rec[0].hikStem), 1)->rec[SlotOf(stemA)]), mark);
    const std::string before = DrawerBytes();
    EXPECT_EQ(UpdateSheetAttrPrinted(drawer.c_str(), base.c_str(), 2026, 1, 2, &held), -2);
    EXPECT_TRUE(DrawerBytes() == before) << "the program wrote into the newcomer";
  }
}

}  // namespace
