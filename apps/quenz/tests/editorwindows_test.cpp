// The master editors' windows as the user sees them, headless and once more on a private X
// server under a window manager (real focus changes): a committed cell shows what was
// stored without a scroll, and the click that completes an operation or a jump is taken
// as the click it is, with no "busy" box from the cell editor's own focus notices.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "listeditwnd.h"
#include "listmodel.h"
#include "msteditdriver.h"
#include "plat/files.h"
#include "plat/paint.h"
#include "uldratest/testsupport.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/uiseams.h"
#include "plat/windowpictures.h"
#include "uldratest/xdotest.h"
#include "quenzfixture.h"
#include "tirnel3/master.h"
#include "zaimst1wnd.h"
#include "zaimst3wnd.h"

CQuenzApp theApp;

namespace {

class EditorWindows : public MstEditorDriver {
 protected:
  void SetUp() override {
    MstEditorDriver::SetUp();
    SetQuenzEditorMaker({});
    Settings("[SYSTEM]\r\nKAISOU=2\r\n");
    for (int set = -1; set < 4; ++set) plat::MakeDirs(GetMstDrv(1, set).c_str());
    // Trade 1, ﾕｰｻﾞ: six construction materials, the first with one type of three names.
    std::vector<ZaiGroupRec> g(6);
    for (int i = 0; i < 6; ++i) {
      g[(size_t)i].groupCode = i + 1;
      g[(size_t)i].fileNo = (int16_t)(i + 1);
      std::snprintf(g[(size_t)i].name, sizeof g[(size_t)i].name, "g%d", i);
      ZaiKindRec k{};
      k.kindCode = 1;
      std::snprintf(k.name, sizeof k.name, "k%d", i);
      ASSERT_EQ(UpdateZaiMst2_1(&k, i + 1, 1, 1, 0), 1);
    }
    ASSERT_EQ(UpdateZaiMst1(g.data(), 6, 1, 0), 1);
    static ZaiItemRec items[3];
    std::memset(items, 0, sizeof items);
    for (int i = 0; i < 3; ++i) {
      items[i].itemNo = i + 1;
      std::snprintf(items[i].name, sizeof items[i].name, "r%d", i + 1);
    }
    ASSERT_EQ(UpdateZaiMst3(items, 1, 1, 1, 3, 1, 0), 1);
    Put(ListMasterPath(1, 2), "a\r\nb\r\nc\r\n");
  }
  void Cmd(UINT id) {
    ::SendMessage(frameHwnd_, WM_COMMAND, id, 0);
    Settle();
  }
  void Mouse(UINT msg, POINT p) {
    ::SendMessage(Ed()->m_hWnd, msg, msg == WM_LBUTTONDOWN ? (WPARAM)MK_LBUTTON : (WPARAM)0, MAKELPARAM(p.x, p.y));
    Settle();
  }
  void Click(POINT p) {
    Mouse(WM_LBUTTONDOWN, p);
    Mouse(WM_LBUTTONUP, p);
  }
  // What the cell editor tells its editor when the window system moves the keyboard focus
  // off it and back, and when its text is set.
  void EditNotices() {
    for (UINT code : {EN_KILLFOCUS, EN_SETFOCUS, EN_CHANGE, EN_UPDATE})
      ::SendMessage(Ed()->m_hWnd, WM_COMMAND, MAKEWPARAM(Ed()->m_edit->GetDlgCtrlID(), code), (LPARAM)Ed()->m_edit->m_hWnd);
    Settle();
  }
  // A click of the mouse itself: the window system moves the keyboard focus as it does.
  void UserClick(POINT p) {
    static unsigned long clock = 1000;
    plat::test::SendMouseButton(Ed()->m_hWnd, 0, p.x, p.y, clock += 1000);
    Settle();
    plat::test::SendMouseButton(Ed()->m_hWnd, 2, p.x, p.y, clock += 10);
    Settle();
  }
  RECT Client() {
    RECT r{};
    Ed()->GetClientRect(&r);
    return r;
  }
  // The text cell of page row `row` in a one-column list editor.
  RECT ListCell(int row) {
    const RECT c = Client();
    const ListGrid g = ListGridOf(c.right, c.bottom);
    return RECT{g.x1 + 1, g.top + g.h * row + 1, g.x2 - 1, g.top + g.h * (row + 1)};
  }
  // Cell (col, row) of page 0 of the material-names editor.
  RECT NamesCell(int col, int row) {
    const RECT c = Client();
    const ZaiMst3Geometry g = ZaiMst3GeometryOf(c.right, c.bottom);
    const int* e = g.edges[0];
    return RECT{e[col + 1] + 1, g.top + g.r * row + 1, e[col + 2] - 1, g.top + g.r * (row + 1) - 1};
  }
  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // What the editor's window shows in a rectangle.
  std::vector<COLORREF> Shown(const RECT& r) {
    std::vector<COLORREF> v;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) v.push_back(plat::test::WindowPixel(Ed()->m_hWnd, x, y));
    return v;
  }
  static int Ink(const std::vector<COLORREF>& v) {
    int n = 0;
    for (COLORREF c : v) n += GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
    return n;
  }
  // What the window shows in r now, and what it shows once painted afresh as a scroll
  // would: the same when nothing stale is left.
  std::pair<std::vector<COLORREF>, std::vector<COLORREF>> NowAndFresh(const RECT& r) {
    std::vector<COLORREF> now = Shown(r);
    Ed()->Invalidate();
    Ed()->UpdateWindow();
    return {now, Shown(r)};
  }
};

TEST_F(EditorWindows, ACommittedCellShowsWhatWasStoredWithoutAScroll) {
  struct Case {
    const char* name;
    UINT open;
    std::function<RECT()> cell;   // the cell typed into
    const char* text;
    int key;                      // the key that leaves it
  } cases[] = {
      {"construction materials, Enter", ID_ZAI1_1, [this] { return ListCell(4); }, "Abc", VK_RETURN},
      {"construction materials, Up", ID_ZAI1_1, [this] { return ListCell(4); }, "Abc", VK_UP},
      {"names, a price and Enter", ID_ZAI3_1, [this] { return NamesCell(3, 1); }, "1234", VK_RETURN},
      {"names, a name and Down", ID_ZAI3_1, [this] { return NamesCell(0, 4); }, "Abc", VK_DOWN},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cmd(c.open);
    ASSERT_NE(QuenzOpenEditor(), nullptr);
    const RECT cell = c.cell();
    Click(Centre(cell));
    Ed()->UpdateWindow();
    TypeAndKey(c.text, c.key);
    const auto [now, fresh] = NowAndFresh(cell);
    EXPECT_GT(Ink(fresh), 0) << "the stored text is painted";
    EXPECT_EQ(Ink(now), Ink(fresh));
    EXPECT_TRUE(now == fresh) << "the cell shows what a fresh painting shows";
    Cmd(c.open == ID_ZAI1_1 ? ID_ZAI1_LEAVE : ID_NAMES_LEAVE);
    ASSERT_EQ(QuenzOpenEditor(), nullptr);
  }
}

TEST_F(EditorWindows, TheClickThatCompletesAnOperationShowsNoBusyBox) {
  Open();
  // 工事項目: 挿 then a click inserts an empty row there.
  Cmd(ID_KOUJI1);
  ASSERT_NE(dynamic_cast<CListEditWnd*>(QuenzEditor(QE_LIST)), nullptr);
  UserClick(Centre(ListCell(1)));
  Cmd(463);
  EXPECT_EQ(Ed()->m_mode, MST_INSERT);
  EditNotices();
  EXPECT_EQ(Ed()->m_mode, MST_INSERT);
  UserClick(Centre(ListCell(1)));
  EXPECT_EQ(Ed()->m_mode, MST_NONE);
  EXPECT_TRUE(boxes_->boxes().empty()) << LastBox();
  Cmd(ID_LIST_LEAVE);
  EXPECT_EQ(Get(ListMasterPath(1, 2)), "a\r\n\r\nb\r\nc\r\n");

  // 工事材料: ｼｰﾄｼﾞｬﾝﾌﾟ then a click on a material opens its types.
  Cmd(ID_ZAI1_1);
  UserClick(Centre(ListCell(2)));
  Cmd(3423);
  EXPECT_EQ(Ed()->m_mode, MST_JUMP);
  EditNotices();
  EXPECT_EQ(Ed()->m_mode, MST_JUMP);
  UserClick(Centre(ListCell(0)));
  ASSERT_NE(QuenzEditor(QE_TYPES), nullptr) << "the jump opened the types editor";
  EXPECT_TRUE(boxes_->boxes().empty()) << LastBox();
}

// 画面ｻｲｽﾞ shrinks the maximised program window; used again, or left by leaving the editor,
// it gives the window back as it was: maximised, its inside where and as large as before.
TEST_F(EditorWindows, ScreenSizeTwiceGivesTheWindowBackAsItWas) {
  if (std::string(plat::test::WindowPlatform()) != "xcb") GTEST_SKIP() << "needs a window manager (scripts/with-wm)";
  Open();
  RECT outer{}, inner{};
  // The window's outside and its inside on the screen, once the window manager has stopped
  // changing them.
  auto settled = [&] {
    EXPECT_TRUE(plat::test::SyncWithWindowManager());
    RECT o{}, i{};
    int same = 0;
    plat::test::WaitUntil([&] {
      Settle();
      ::GetWindowRect(frameHwnd_, &outer);
      ::GetClientRect(frameHwnd_, &inner);
      POINT tl{0, 0};
      ::ClientToScreen(frameHwnd_, &tl);
      ::OffsetRect(&inner, tl.x, tl.y);
      same = std::memcmp(&o, &outer, sizeof o) == 0 && std::memcmp(&i, &inner, sizeof i) == 0 ? same + 1 : 0;
      o = outer;
      i = inner;
      return same >= 5;
    }, 10000);
    // The outside as the X server has it: the toolkit's own record of the frame can lag
    // behind a change of the window manager's frame.
    outer = plat::test::SettledOnTheServer(plat::test::NativeWindowId(frameHwnd_)).outside;
  };
  ASSERT_TRUE(plat::test::WaitUntil([&] { Settle(); return ::IsZoomed(frameHwnd_) != FALSE; }, 20000));
  settled();
  const RECT outer0 = outer, inner0 = inner;
  const int screenH = ::GetSystemMetrics(SM_CYSCREEN);
  Cmd(ID_ZAI3_1);
  ASSERT_NE(QuenzOpenEditor(), nullptr);
  for (const char* second : {"画面ｻｲｽﾞ again", "leaving the editor"}) {
    SCOPED_TRACE(second);
    if (!QuenzOpenEditor()) Cmd(ID_ZAI3_1);
    Cmd(ID_NAMES_SCREENSIZE);
    settled();
    EXPECT_LE(std::abs((int)(outer.bottom - outer.top) - screenH * 3 / 4), 8) << "shrunk to three quarters";
    Cmd(std::strcmp(second, "leaving the editor") == 0 ? ID_NAMES_LEAVE : ID_NAMES_SCREENSIZE);
    settled();
    EXPECT_TRUE(::IsZoomed(frameHwnd_));
    EXPECT_EQ(outer.right - outer.left, outer0.right - outer0.left);
    EXPECT_EQ(outer.bottom - outer.top, outer0.bottom - outer0.top);
    EXPECT_EQ(inner.left, inner0.left);
    EXPECT_EQ(inner.top, inner0.top);
    EXPECT_EQ(inner.right, inner0.right);
    EXPECT_EQ(inner.bottom, inner0.bottom);
  }
}

}  // namespace
