// Input method per window, the launcher's status file and pop-up menus from resources.
#include <cstring>
#include <gtest/gtest.h>
#include "plat/menu.h"
#include "plat/resources.h"
#include "uldratest/testsupport.h"
#include "plat/imm.h"
#include "plat/uiseams.h"
#include "tirnel3/ime.h"
#include "tirnel3/startup.h"

namespace {

// Each write replaces the file with one line of key, colon, value, colon and CR LF. After END is
// written TITLE can no longer be found, and a failed lookup empties the value.
TEST(OmbrikLog, TheFileHoldsOnlyTheLastLine) {
  plat::test::TempSuite suite;
  char value[250];
  EXPECT_FALSE(GetOmbrikLog("TITLE", value));   // no file yet
  EXPECT_STREQ(value, "");
  ASSERT_TRUE(OmbrikLog("TITLE", "見積書作成"));
  std::string path = std::string(GetWorkDrv().c_str()) + "log.txt";
  EXPECT_EQ(suite.Read(path), "TITLE:見積書作成:\r\n");
  EXPECT_TRUE(GetOmbrikLog("TITLE", value));
  EXPECT_STREQ(value, "見積書作成");
  ASSERT_TRUE(OmbrikLog("END", "NOTHING"));
  EXPECT_EQ(suite.Read(path), "END:NOTHING:\r\n");
  EXPECT_FALSE(GetOmbrikLog("TITLE", value));
  EXPECT_STREQ(value, "");
  EXPECT_TRUE(GetOmbrikLog("END", value));
  EXPECT_STREQ(value, "NOTHING");
}

// The value ends at the first colon after the key's own, so "varo4:estimate" comes back as
// "varo4". A line without a colon has no key, even if its text equals the one asked for.
TEST(OmbrikLog, ATitleWithAColonIsCutThere) {
  plat::test::TempSuite suite;
  ASSERT_TRUE(OmbrikLog("TITLE", "varo4:estimate"));
  char value[250];
  EXPECT_TRUE(GetOmbrikLog("TITLE", value));
  EXPECT_STREQ(value, "varo4");
  suite.Write(std::string(GetWorkDrv().c_str()) + "log.txt", "no colon here\r\n");
  EXPECT_FALSE(GetOmbrikLog("no colon here", value));
  suite.Write(std::string(GetWorkDrv().c_str()) + "log.txt", "no colon");
  EXPECT_FALSE(GetOmbrikLog("no colon", value));
  // A key written with an empty value is found, its value empty.
  ASSERT_TRUE(OmbrikLog("TITLE", ""));
  // The old text shows that an empty value is really written to the buffer.
  strcpy(value, "old");
  EXPECT_TRUE(GetOmbrikLog("TITLE", value));
  EXPECT_STREQ(value, "");
}

class Plain : public CWnd {};

TEST(Ime, OpenStateIsKeptPerWindow) {
  Plain a, b;
  ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_OVERLAPPED, RECT{0, 0, 50, 50}, nullptr, 0));
  ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_OVERLAPPED, RECT{0, 0, 50, 50}, nullptr, 0));
  EXPECT_EQ(IMEstate(a.m_hWnd), 0);
  EXPECT_NE(IMEopen(a.m_hWnd, 1), 0);
  EXPECT_NE(IMEstate(a.m_hWnd), 0);
  EXPECT_EQ(IMEstate(b.m_hWnd), 0);
  IMEopen(a.m_hWnd, 0);
  EXPECT_EQ(IMEstate(a.m_hWnd), 0);
  char buf[16];
  memset(buf, 'z', sizeof buf);
  plat::test::SetComposition(a.m_hWnd, "けんちく");
  EXPECT_EQ(IMEgetstring(a.m_hWnd, buf, 4), buf);
  // The text is 8 bytes long and the limit cuts it to two double-byte characters. The fifth byte
  // is still the z from the fill, so a caller must terminate the text itself.
  EXPECT_EQ(std::string(buf, 5), std::string("けん") + "z");   // 4 bytes, no terminator
}

// The first number is the depth: entries at 1 belong to the pop-up at 0 above them. The second
// pop-up is there to show that its items are not offered.
const plat::MenuItemRes kPopup[] = {
    {0, "popup", 0, MF_POPUP},
    {1, "行挿入", 32801, 0},
    {1, "行削除", 32802, 0},
    {1, "複写", 32803, 0},
    {0, "second", 0, MF_POPUP},
    {1, "other", 32900, 0},
};
const plat::MenuTemplate kMenus[] = {{140, kPopup, plat::CountOf(kPopup)}};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.menus = kMenus;
  s.menuCount = 1;
  return s;
}

// Keeps the id of the last command it received, for the test to compare.
class Owner : public CWnd {
 public:
  UINT got = 0;
  BOOL OnCommand(UINT id, UINT) override { got = id; return TRUE; }
};

TEST(PopUpMenu, ShowsTheFirstSubMenuAndSendsTheCommandToTheOwner) {
  static const plat::ResourceSet set = Set();
  plat::ResourceRegistrar reg(set);
  Owner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED, RECT{0, 0, 50, 50}, nullptr, 0));
  std::vector<std::string> items;
  // Plays the user: checks the position, notes the items on offer and picks 32802.
  plat::SetPopupMenuAnswerer([&](HMENU m, int x, int y) {
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 120);
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
      char buf[64];
      GetMenuString(m, (UINT)i, buf, sizeof buf, MF_BYPOSITION);
      items.push_back(buf);
    }
    return 32802u;
  });
  // Menu 140 is found although a higher bit is set in the id passed.
  PopUpMenu(100, 120, &owner, 0x10000 | 140);
  // The answerer refers to local variables of this test, so it must be removed before they go.
  plat::SetPopupMenuAnswerer(nullptr);
  // Pumping lets a command waiting in the message queue reach the owner before the check.
  plat::PumpMessages();
  EXPECT_EQ(items, (std::vector<std::string>{"行挿入", "行削除", "複写"}));
  EXPECT_EQ(owner.got, 32802u);
}

}  // namespace
