// Pictures of the master editors for a look (run under Xvfb to see them as a user does):
// the construction materials of ﾕｰｻﾞ with a copy selection pending and of 標準, the remarks
// with a red row, and the dialogs 101, 169 and 11037.
#include <filesystem>

#include "listeditwnd.h"
#include "plat/files.h"
#include "plat/dialogdriver.h"
#include "msteditdriver.h"
#include "quenzfixture.h"
#include "tirnel3/master.h"
#include "zaimst1wnd.h"

// Fills the masters of one trade, brings the editors into chosen states and takes a picture of
// each, then does the same for three dialogs. The states are reached with the commands and mouse
// messages a user would cause, so the order matters: a pending copy must be cancelled before its
// editor can be left. The assertions cover only the seeding and the opening of editors. How the
// pictures look is for a person to judge.
CQuenzApp theApp;

namespace {

class MstEditorShots : public MstEditorShotWindow {
 protected:
  // The row counts from the top of the visible page. Unlike a click, each call sends a single
  // message, so a drag can be stopped halfway.
  void Mouse(CWnd* ed, UINT msg, int row) {
    RECT r{};
    ed->GetClientRect(&r);
    const ListGrid g = ListGridOf(r.right, r.bottom);
    ::SendMessage(ed->m_hWnd, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                  MAKELPARAM(g.x1 + 5, g.top + g.h * row + g.h / 2));
    plat::PumpMessages(10);
  }
};

TEST_F(MstEditorShots, EditorsAndDialogs) {
  Settings("[SYSTEM]\r\nKAISOU=3\r\n");
  const char* names[] = {"電線・ケーブル", "電線管", "ボックス類", "配線器具", "照明器具", "分電盤", "接地材料",
                         "弱電機器", "防災機器", "雑材料"};
  for (int set : {0, 1}) {
    plat::MakeDirs(GetMstDrv(1, set).c_str());
    std::vector<ZaiGroupRec> g(10);
    for (int i = 0; i < 10; ++i) {
      g[(size_t)i].groupCode = i + 1;
      g[(size_t)i].fileNo = (int16_t)(i + 1);
      // Only the names of set 0 carry 当社, and it gets 8 records against 10, so the two lists can
      // be told apart in the pictures.
      std::snprintf(g[(size_t)i].name, 61, "%s%s", set ? "" : "当社 ", names[i]);
    }
    ASSERT_EQ(UpdateZaiMst1(g.data(), set ? 10 : 8, 1, set), 1);
  }
  plat::MakeDirs(GetMstDrv(1, -1).c_str());
  // The number after the tab is the remark's attribute. Using 1, 2 and 0 shows the different row
  // styles in one picture.
  Put(std::string(GetMstDrv(1, -1).c_str()) + "bikou.mst", "支給品\t1\r\n別途工事\t2\r\n既設利用\t0\r\n撤去共\t0\r\n");
  Put(std::string(GetMstDrv(1, -1).c_str()) + "tanni.mst", "m\r\n本\r\n個\r\n台\r\n式\r\nｍ２\r\n");
  Open();
  // The size is set before any editor opens, because the grid is laid out from the client area.
  frame_->MoveWindow(0, 0, 1024, 700);
  plat::PumpMessages(50);
  Cmd(ID_ZAI1_1);
  CWnd* ed = QuenzOpenEditor();
  ASSERT_NE(ed, nullptr);
  Cmd(40059);
  Mouse(ed, WM_LBUTTONDOWN, 2);
  Mouse(ed, WM_MOUSEMOVE, 4);
  Mouse(ed, WM_LBUTTONUP, 4);
  // This move comes after the button was released. Rows 2 to 4 are already selected, and the
  // pointer now stands at row 6 as a possible destination.
  Mouse(ed, WM_MOUSEMOVE, 6);
  Shot(frameHwnd_, "quenz-zaimst1-copy.png");
  // Ends the pending copy. Leaving the editor would be refused while it lasted.
  Cmd(572);
  Cmd(40053);
  Shot(frameHwnd_, "quenz-zaimst1-std.png");
  Cmd(ID_ZAI1_LEAVE);
  Cmd(ID_BIKOU1);
  Shot(frameHwnd_, "quenz-remarks.png");
  ed = QuenzOpenEditor();
  ASSERT_NE(ed, nullptr);
  RECT r{};
  ed->GetClientRect(&r);
  const ListGrid g = ListGridOf(r.right, r.bottom);
  driver_->On(169, [&](CDialog& d) {
    Shot(::GetTopLevelWindow(d.m_hWnd) ? ::GetTopLevelWindow(d.m_hWnd) : d.m_hWnd, "quenz-169.png");
    plat::test::PressButton(d, IDCANCEL);
  });
  ::SendMessage(ed->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(g.x0 + 3, g.top + g.h / 2));
  plat::PumpMessages(20);
  Cmd(ID_LIST_LEAVE);
  DialogShot(11037, ID_KOUJI1, "quenz-11037.png");
  DialogShot(101, ID_TANNI1, "quenz-101.png");
}

}  // namespace
