// The menu and toolbar set of each combination of settings.
#include <gtest/gtest.h>

#include "startids.h"
#include "startmenus.h"

// Checks the choice of a menu set number from three settings, and the button list that belongs to
// a set number.
TEST(MenuSetTest, EveryCombination) {
  struct Case {
    int layout, cad, edition, want;
  } cases[] = {{1, 1, 518, 135}, {1, 1, 0, 137}, {1, 0, 518, 131}, {1, 0, 0, 129},
               {0, 1, 518, 139}, {0, 1, 0, 136}, {0, 0, 518, 138}, {0, 0, 0, 130},
               {2, 1, 517, 136}};
  for (const Case& c : cases)
    EXPECT_EQ(ChooseMenuSet(c.layout, c.cad, c.edition), c.want) << c.layout << c.cad << c.edition;
}

TEST(MenuSetTest, ButtonsOfASet) {
  const std::vector<unsigned> s139 = {ID_TANPYOU, ID_ZUMEN, ID_KIHON, ID_CLOCK, ID_HELP_MANUAL, ID_LEAVE};
  EXPECT_EQ(MenuSetButtons(139), s139);
  const std::vector<unsigned> s137 = {ID_MITSUMORI, ID_SEIKYUU, ID_TANPYOU, ID_PRINT_MITSU,
                                      ID_PRINT_SEIKYUU, ID_ZUMEN, ID_KEISIKI, ID_KIHON,
                                      ID_CLOCK, ID_HELP_MANUAL, ID_LEAVE};
  EXPECT_EQ(MenuSetButtons(137), s137);
  EXPECT_EQ(MenuSetButtons(130).size(), 9u);
  // A number without a set gives an empty list.
  EXPECT_TRUE(MenuSetButtons(128).empty());
}
