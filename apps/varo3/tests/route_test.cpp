// Routing of the view's commands to the shelf and ledger screens.
#include <gtest/gtest.h>

#include "varo3route.h"

TEST(Varo3Route, CommandsReachTheirScreenWithSoundAndFrameNumber) {
  struct Case {
    unsigned cmd;
    bool ledger;
    bool routed;
    int sound, posted, lParam, target;
  } cases[] = {
      {32811, false, true, 4, 32782, 0, kVaro3Shelf},  // 削除: sound 4, the frame told 32782
      {32782, false, true, 0, 32782, 0, kVaro3Shelf},
      {32780, false, true, 0, 0, 0, kVaro3Shelf},      // ｽﾀｰﾄ画面: nothing posted
      {32814, true, true, 2, 999, 0, kVaro3Shelf},
      {32776, false, false, 0, 0, 0, 0},               // a ledger command waits for the ledger
      {32776, true, true, 0, 32776, 1, kVaro3Ledger},
      {842, true, true, 0, 0, 1, kVaro3Ledger},
      {22804, false, true, 3, 123, 1, kVaro3Ledger},
      {32808, false, true, 5, 32777, 1, kVaro3Ledger},
      {32824, false, true, 0, 256, 1, kVaro3Ledger},
      {32854, true, false, 0, 0, 0, 0},                // the view's own command
  };
  for (const Case& c : cases) {
    Varo3Route r;
    ASSERT_EQ(RouteVaro3Command(c.cmd, c.ledger, &r), c.routed) << c.cmd;
    if (!c.routed) continue;
    EXPECT_EQ(r.sound, c.sound) << c.cmd;
    EXPECT_EQ(r.posted, c.posted) << c.cmd;
    EXPECT_EQ(r.lParam, c.lParam) << c.cmd;
    EXPECT_EQ(r.target, c.target) << c.cmd;
  }
}

TEST(Varo3Route, WheelScrollsTheColumnUnderThePointer) {
  // w = 2740: the preview pane begins at 120, the group column at 1370.
  EXPECT_EQ(ShelfWheelTarget(100, 2740, true), kWheelYears);
  EXPECT_EQ(ShelfWheelTarget(120, 2740, true), kWheelPreview);
  EXPECT_EQ(ShelfWheelTarget(120, 2740, false), kWheelYears);
  EXPECT_EQ(ShelfWheelTarget(1369, 2740, true), kWheelPreview);
  EXPECT_EQ(ShelfWheelTarget(1370, 2740, true), kWheelGroups);
}

TEST(Varo3Route, LedgerTabsStartNearTheCustomer) {
  struct Case {
    int slot, first, second;
  } cases[] = {{0, 0, 0}, {4, 4, 0}, {10, 6, 0}, {11, 0, 0}, {15, 0, 4}, {20, 0, 5}};
  for (const Case& c : cases) {
    int a = -1, b = -1;
    LedgerTabScroll(c.slot, &a, &b);
    EXPECT_EQ(a, c.first) << c.slot;
    EXPECT_EQ(b, c.second) << c.slot;
  }
}
