// Totals of a whole estimate: tax over three levels, labour amounts, the drawer record.
#include <filesystem>
#include <string>

#include "plat/faultinject.h"
#include "plat/filelock.h"
#include "tirnel3/stemlock.h"

#include "gavrin_fixture.h"

namespace {

class Estimate : public GavrinTest {
 protected:
  static constexpr const char* kDrawer = "C:\\ULDRA\\data\\hik.dat";

  void SetUp() override {
    GavrinTest::SetUp();
    ASSERT_EQ(MakeNewBigKoumoku(nullptr, kStem, nullptr, 4), 1);
  }
  static SheetRow& Units(SheetBlock& s, int i, float n) {
    SheetRow& r = Put(s, i, 23, kRowVertical);
    r.estimateQty = n;
    return r;
  }
  static SheetRow& Item(SheetBlock& s, int i, int kind, int slot, float qty) {
    SheetRow& r = Put(s, i, kind, kRowVertical);
    r.childSlot = (uint8_t)slot;
    r.estimateQty = qty;
    return r;
  }
  // Makes record i of a drawer's bytes a used one named by stem.
  static void NameRecord(std::string& drawer, int i, const char* stem) {
    drawer[i * 572] = 1;
    char field[10] = {};
    std::strncpy(field, stem, sizeof field);
    drawer.replace(i * 572 + 562, 10, field, 10);
  }
  void Slots(const char* ext, std::initializer_list<int> used) {
    std::string t(100, '\0');
    for (int b : used) t[b] = 1;
    suite().Write(std::string(kStem) + ext, t);
  }
  // An estimate of one level-1 sheet, two level-2 sheets and one level-3 sheet.
  std::unique_ptr<SheetBlock> Build() {
    auto s1 = NewSheet();
    Item(*s1, 0, 21, 0, 2);
    Item(*s1, 1, 21, 1, 1);
    Units(*s1, 2, 3);
    Put(*s1, 3, 25, kRowVertical, 100, 10);
    SheetRow& l1 = Put(*s1, 4, 17, kRowVertical, 70);
    (void)l1;
    WriteSheet1(nullptr, kStem, s1.get());

    auto s2 = NewSheet();
    Item(*s2, 0, 31, 5, 4);
    Put(*s2, 1, 25, kRowVertical, 1000, 100);
    Put(*s2, 2, 17, kRowVertical, 111);
    Put(*s2, 3, 17, kRowVertical, 222);  // the lower of two labour rows counts
    Put(*s2, 4, 33, kRowVertical, 5);
    WriteSheet2(nullptr, kStem, s2.get(), 0);
    s2 = NewSheet();
    Units(*s2, 0, 2);
    Put(*s2, 1, 96, kRowVertical, 50);
    WriteSheet2(nullptr, kStem, s2.get(), 1);

    auto s3 = NewSheet();
    Put(*s3, 0, 25, kRowVertical, 7);
    Put(*s3, 1, 33, kRowVertical, 40);
    WriteSheet3(nullptr, kStem, s3.get(), 5);
    Slots(".loc1", {0, 1});
    Slots(".loc2", {5});
    return s1;
  }
};

TEST_F(Estimate, TaxOfAllLevels) {
  auto s1 = Build();
  double tax = -1, cost = -1;
  EXPECT_EQ(GetAllSheetTax(nullptr, s1.get(), kStem, &tax, &cost, 0), 1);
  // level 1: 3 x 100; block 0: 2 x 1 x 3 x 1,000; its child: 3 x 1 x 1 x 4 x 2 x 7;
  // block 1: 1 x 2 x 3 x 50.
  EXPECT_EQ(tax, 300 + 6000 + 168 + 300);
  EXPECT_EQ(cost, 30 + 600);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Estimate, LabourOfAllSheets) {
  Build();
  double l1 = -1, l2 = -1;
  EXPECT_EQ(GetAllSheetRoumu(nullptr, kStem, &l1, &l2), 1);
  EXPECT_EQ(l1, 70 + 222);
  EXPECT_EQ(l2, 5 + 40);
}

TEST_F(Estimate, DrawerRecordGetsOnlyItsThreeAmounts) {
  auto s1 = Build();
  std::string drawer;
  for (int i = 0; i < 3 * 572; ++i) drawer += (char)(i * 13 + 1);
  NameRecord(drawer, 1, "A0001");
  suite().Write(kDrawer, drawer);

  EXPECT_EQ(UpdateSheetAttrKingaku(nullptr, kDrawer, kStem), 1);
  std::string after = suite().Read(kDrawer);
  ASSERT_EQ(after.size(), drawer.size());
  double total, l1, l2;
  std::memcpy(&total, after.data() + 572 + 236, 8);
  std::memcpy(&l1, after.data() + 572 + 244, 8);
  std::memcpy(&l2, after.data() + 572 + 252, 8);
  double want = 0;
  GetGoukei(s1.get(), 0, 300, &want, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  EXPECT_EQ(total, want);
  EXPECT_EQ(l1, 292);
  EXPECT_EQ(l2, 45);
  after.replace(572 + 236, 24, drawer, 572 + 236, 24);
  EXPECT_EQ(after, drawer);  // nothing else changed
}

// The cabinet moves records while the estimate is open: one put on top shifts it down, a
// delete above shifts it up, and a deleted estimate names nothing. Its amounts and its
// print mark follow its stem; no other record is touched.
TEST_F(Estimate, DrawerRecordIsFoundByItsStemWhereverItLiesNow) {
  Build();
  struct Case {
    const char* what;
    int at;  // the estimate's record now, -1 gone
  } const cases[] = {{"another estimate put on top", 2}, {"the one above deleted", 0},
                     {"deleted", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string drawer(4 * 572, '\0');
    NameRecord(drawer, 1, "A0002");
    NameRecord(drawer, 3, "A00011");  // a longer stem is another estimate
    if (c.at >= 0) NameRecord(drawer, c.at, "A0001");
    suite().Write(kDrawer, drawer);

    EXPECT_EQ(UpdateSheetAttrKingaku(nullptr, kDrawer, kStem), c.at >= 0 ? 1 : -1);
    EXPECT_EQ(UpdateSheetAttrPrinted(kDrawer, kStem, 2024, 6, 15), c.at >= 0 ? 1 : -1);
    std::string after = suite().Read(kDrawer);
    ASSERT_EQ(after.size(), drawer.size());
    if (c.at >= 0) {
      const char* rec = after.data() + c.at * 572;
      double total = 0, l1 = 0;
      std::memcpy(&total, rec + 236, 8);
      std::memcpy(&l1, rec + 244, 8);
      EXPECT_NE(total, 0);
      EXPECT_EQ(l1, 292);
      EXPECT_EQ(rec[23], 1);                                  // printed
      EXPECT_EQ((uint8_t)rec[550] | (uint8_t)rec[551] << 8, 2024);
      EXPECT_EQ(rec[552], 6);
      EXPECT_EQ(rec[553], 15);
      after.replace(c.at * 572, 572, drawer, c.at * 572, 572);
    }
    EXPECT_EQ(after, drawer);
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Estimate, DrawerThatCannotBeReadOrLockedIsLeftAlone) {
  Build();
  std::string drawer(2 * 572, 'd');
  NameRecord(drawer, 0, "A0002");
  // A part record at the end names nothing.
  std::string part = drawer + std::string(572, '\0');
  NameRecord(part, 2, "A0001");
  part.resize(2 * 572 + 570);
  suite().Write(kDrawer, part);
  EXPECT_EQ(UpdateSheetAttrKingaku(nullptr, kDrawer, kStem), -1);
  EXPECT_EQ(suite().Read(kDrawer), part);
  EXPECT_EQ(UpdateSheetAttrKingaku(nullptr, "C:\\ULDRA\\data\\none.dat", kStem), 0);
  EXPECT_FALSE(suite().Exists("C:\\ULDRA\\data\\none.dat"));
  EXPECT_EQ(UpdateSheetAttrKingaku(nullptr, nullptr, kStem), 0);
  EXPECT_TRUE(boxes().empty());

  // The cabinets' lock that cannot be opened is never passed by.
  NameRecord(drawer, 1, "A0001");
  suite().Write(kDrawer, drawer);
  const std::string lock = plat::HostPath(StemLockFile());
  std::filesystem::remove(lock);
  std::filesystem::create_symlink(lock + ".elsewhere", lock);
  EXPECT_EQ(UpdateSheetAttrKingaku(nullptr, kDrawer, kStem), 0);
  EXPECT_EQ(UpdateSheetAttrPrinted(kDrawer, kStem, 2024, 6, 15), 0);
  EXPECT_EQ(suite().Read(kDrawer), drawer);
  std::filesystem::remove(lock);
  EXPECT_EQ(UpdateSheetAttrPrinted(kDrawer, kStem, 2024, 6, 15), 1);
}

// A cabinet that holds the lock is waited for, not for ever: after a few quiet seconds a box
// names the lock, and the user who leaves the wait gets nothing written.
TEST_F(Estimate, AWaitForTheCabinetsLockNamesItAndCanBeLeft) {
  Build();
  std::string drawer(2 * 572, '\0');
  NameRecord(drawer, 1, "A0001");
  suite().Write(kDrawer, drawer);
  plat::FileLock other(StemLockFile(), plat::FileLock::Among::Users);
  ASSERT_TRUE(other.TryLock());
  AnswerBox(IDCANCEL);
  EXPECT_EQ(UpdateSheetAttrKingaku(nullptr, kDrawer, kStem), 0);
  EXPECT_EQ(suite().Read(kDrawer), drawer);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].text.find("stems.lck"), std::string::npos) << boxes()[0].text;
  EXPECT_EQ(boxes()[0].type & MB_TYPEMASK, (UINT)MB_RETRYCANCEL);
  other.Unlock();
  EXPECT_EQ(UpdateSheetAttrKingaku(nullptr, kDrawer, kStem), 1);
}

// Each file step of the drawer's update failing in turn: 0, and the drawer as it was.
TEST_F(Estimate, FailedDrawerStepLeavesTheDrawerAsItWas) {
  Build();
  std::string drawer(3 * 572, '\0');
  NameRecord(drawer, 2, "A0001");
  suite().Write(kDrawer, drawer);
  int result = 0;
  const auto steps = plat::test::FileStepsOf([&] { result = UpdateSheetAttrPrinted(kDrawer, kStem, 2024, 6, 15); });
  ASSERT_EQ(result, 1);
  const std::string done = suite().Read(kDrawer);
  ASSERT_NE(done, drawer);
  for (auto [step, n] : steps) {
    SCOPED_TRACE(std::string(plat::test::FileStepName(step)) + " " + std::to_string(n));
    suite().Write(kDrawer, drawer);
    {
      plat::test::FileFault fault(step, n);
      result = UpdateSheetAttrPrinted(kDrawer, kStem, 2024, 6, 15);
    }
    const std::string after = suite().Read(kDrawer);
    if (result == 1) {
      EXPECT_EQ(after, done);  // a read the stream took again
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(after, drawer);
    }
  }
}

TEST_F(Estimate, UnreadableSheetsAreNotStoredAsTotals) {
  Build();
  std::string drawer(572, 'd');
  suite().Write(kDrawer, drawer);
  DeleteFile((std::string(kStem) + ".dt3").c_str());  // the level-3 sheet is gone
  NameRecord(drawer, 0, "A0001");
  suite().Write(kDrawer, drawer);
  EXPECT_EQ(UpdateSheetAttrKingaku(nullptr, kDrawer, kStem), 0);
  EXPECT_EQ(suite().Read(kDrawer), drawer);
  ASSERT_FALSE(boxes().empty());
  EXPECT_EQ(boxes()[0].text, std::string(kStem) + " Open Err");

  // The tax total skips what it cannot read instead of counting a stale buffer twice.
  auto s1 = NewSheet();
  ReadSheet1(nullptr, kStem, s1.get());
  double tax = 0, cost = 0;
  EXPECT_EQ(GetAllSheetTax(nullptr, s1.get(), kStem, &tax, &cost, 0), 0);
  EXPECT_EQ(tax, 300 + 6000 + 300);
}

TEST_F(Estimate, UnitCountOfASheetWithoutDwellingUnitsIsOne) {
  auto s1 = NewSheet();
  Item(*s1, 0, 21, 2, 5);
  auto s2 = NewSheet();
  Put(*s2, 0, 25, kRowVertical, 10);
  WriteSheet2(nullptr, kStem, s2.get(), 2);
  double tax = 0, cost = 0;
  EXPECT_EQ(GetAllSheetTax(nullptr, s1.get(), kStem, &tax, &cost, 0), 1);
  EXPECT_EQ(tax, 50);
}

}  // namespace

namespace {

// varo4's write-back: a stem lock the system refuses (a share without locks: ENOLCK; EBADF)
// is said once, naming the lock, in a box of the caller's window, and nothing is written;
// a write-back inside a command of this program that holds the lock already goes on under
// that hold instead of waiting for itself.
TEST_F(Estimate, ARefusedLockIsSaidOnceAndAHeldOneIsShared) {
  Build();
  std::string drawer(2 * 572, '\0');
  NameRecord(drawer, 1, "A0001");
  suite().Write(kDrawer, drawer);
  const HWND window = reinterpret_cast<HWND>(0x1234);
  for (int err : {ENOLCK, EBADF}) {
    SCOPED_TRACE(strerror(err));
    ClearBoxes();
    {
      plat::test::LockFault fault(err);
      EXPECT_EQ(UpdateSheetAttrKingaku(window, kDrawer, kStem), 0);
    }
    EXPECT_EQ(suite().Read(kDrawer), drawer);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("stems.lck"), std::string::npos) << boxes()[0].text;
    EXPECT_NE(boxes()[0].text.find(strerror(err)), std::string::npos) << boxes()[0].text;
    EXPECT_EQ(boxes()[0].owner, window);
  }
  ClearBoxes();
  {
    StemDataLock command(nullptr);
    ASSERT_TRUE(command);
    EXPECT_EQ(UpdateSheetAttrPrinted(kDrawer, kStem, 2024, 6, 15), 1);
  }
  EXPECT_TRUE(boxes().empty());
  EXPECT_NE(suite().Read(kDrawer), drawer);
}

}  // namespace
