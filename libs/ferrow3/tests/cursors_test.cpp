// The cursor library: slots, mode codes and the window layer's current cursor.
#include <gtest/gtest.h>

#include "ferrow3/ferrow3.h"
#include "plat/resources.h"

namespace {

const char* const kRows[] = {"X..", ".X.", "..X"};
const plat::CursorArt kArt = {0, 0, kRows, 3};
// Four ids share one picture, so the tests tell cursors apart by handle, not by image.
const plat::CursorRes kCursors[] = {{101, nullptr, &kArt}, {102, nullptr, &kArt}, {103, nullptr, &kArt},
                                    {104, nullptr, &kArt}};
plat::ResourceSet MakeSet() {
  plat::ResourceSet s;
  s.cursors = kCursors;
  s.cursorCount = 4;
  return s;
}
const plat::ResourceSet kSet = MakeSet();

HINSTANCE Module() { return reinterpret_cast<HINSTANCE>(1); }

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::RegisterResources(&kSet); }
  void TearDown() override {
    // Cursors are destroyed while the set is still registered, so none loaded by one test reaches
    // the next.
    DestroyAllCursor();
    plat::UnregisterResources(&kSet);
  }
};

TEST_F(CursorTest, ModeCodesSelectTheirSlots) {
  HCURSOR move2 = LoadMove2Cursor(Module(), 101);
  HCURSOR del = LoadDelCursor(Module(), 102);
  HCURSOR arrow = LoadArrowCursor(0);
  ASSERT_NE(move2, nullptr);
  ASSERT_NE(del, nullptr);
  ASSERT_NE(arrow, nullptr);
  for (int mode : {5, 8, 32, 81}) {
    MyCursorSet(mode);
    EXPECT_EQ(GetCursor(), move2) << mode;
  }
  MyCursorSet(1);
  EXPECT_EQ(GetCursor(), del);
  // These codes pick the arrow itself, -1 included; a code whose slot is empty sets null instead,
  // as mode 40 does after DestroyAllCursor.
  for (int mode : {0, 26, 27, 34, 41, 80, 83, -1}) {
    MyCursorSet(mode);
    EXPECT_EQ(GetCursor(), arrow) << mode;
  }
  HCURSOR prev = MyCursorSet(1);
  EXPECT_EQ(prev, arrow);
}

TEST_F(CursorTest, AfterDestroyTheArrowStays) {
  LoadZairyouGenkaChgCursor(Module(), 103);
  HCURSOR arrow = LoadArrowCursor(0);
  // The arrow handle taken before this call is still what mode 0 sets after it.
  EXPECT_EQ(DestroyAllCursor(), 0);
  MyCursorSet(40);
  EXPECT_EQ(GetCursor(), nullptr);
  MyCursorSet(0);
  EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(CursorTest, ResourceIdsModulo65536AndMissingOnes) {
  // Only the low 16 bits of the id count: 65536 + 104 = 65640 finds resource 104.
  HCURSOR c = LoadTaxCursor(Module(), 65536 + 104);
  EXPECT_NE(c, nullptr);
  MyCursorSet(17);
  EXPECT_EQ(GetCursor(), c);
  EXPECT_EQ(LoadGoukeiCursor(Module(), 999), nullptr);
  // After the failed load mode 35 sets null rather than leaving c current.
  MyCursorSet(35);
  EXPECT_EQ(GetCursor(), nullptr);
}

}  // namespace
