// The frame: menu from resources with update handlers, toolbar buttons pressed from
// code and added and deleted at run time, status bar panes and indicators, command
// routing view -> document -> frame -> application, pop-up menus, right-justified bar items.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include "plat/app.h"
#include "plat/menu.h"
#include "plat/resources.h"

namespace {

// These ids are split among the handlers below: view, document and frame each take one. The
// application's command is the bare number 40000, and ID_EXTRA has no resource and exists only as
// a button added at run time.
enum : UINT { ID_MODE_A = 32772, ID_MODE_B = 32787, ID_VIEW_CMD = 32800, ID_DOC_CMD = 32801,
              ID_FRAME_CMD = 32802, ID_EXTRA = 20000, ID_CHECKED = 32803 };

// The first number is the depth: 0 puts a pop-up on the bar, 1 puts an item in the pop-up before
// it. That gives two entries on the bar and four in the first pop-up, the separator counted.
const plat::MenuItemRes kMenu[] = {
    {0, "&File", 0, MF_POPUP},
    {1, "View command", ID_VIEW_CMD, 0},
    {1, "Doc command", ID_DOC_CMD, 0},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "Checked", ID_CHECKED, 0},
    {0, "&Edit", 0, MF_POPUP},
    {1, "Frame command", ID_FRAME_CMD, 0},
};
const plat::MenuTemplate kMenus[] = {{128, kMenu, plat::CountOf(kMenu)}};
// The separator counts as a button but takes no picture, so there are four buttons and pictures 0
// to 2. The AddBitmap check further down relies on this.
const UINT kButtons[] = {ID_MODE_A, ID_MODE_B, ID_SEPARATOR, ID_FRAME_CMD};
const plat::ToolbarTemplate kToolbars[] = {{128, 16, 15, kButtons, plat::CountOf(kButtons)}};
// The document template, menu, toolbar and first string share the number 128. The title check
// looks for that string's first part, the text before the first line break.
const plat::StringRes kStrings[] = {{128, "Frame test\n\nFrame"}, {ID_MODE_A, "Mode A\nMode A tip"}};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.menus = kMenus;
  s.menuCount = 1;
  s.toolbars = kToolbars;
  s.toolbarCount = 1;
  s.strings = kStrings;
  s.stringCount = plat::CountOf(kStrings);
  return s;
}
const plat::ResourceSet kSet = Set();
// Objects in one source file are built in the order they are written, so kSet must stay above the
// registrar that takes it, and both above theApp.
plat::ResourceRegistrar kRegistrar(kSet);

// Each handler that takes a command adds its name here. The test clears the log before a round and
// compares the whole of it, so a command handled twice, out of order or by the wrong object fails.
std::vector<std::string> g_log;

class Doc : public CDocument {
 public:
  // FALSE means "not mine" and lets the command go on to the next object in the route; TRUE ends
  // it here.
  BOOL OnCommand(UINT id, UINT) override {
    if (id == ID_DOC_CMD) { g_log.push_back("doc"); return TRUE; }
    return FALSE;
  }
};

class View : public CView {
 public:
  BOOL OnCommand(UINT id, UINT) override {
    if (id == ID_VIEW_CMD) { g_log.push_back("view"); return TRUE; }
    return FALSE;
  }
  // Sets the check mark and the grey state together, so that the pop-up part of the test can see
  // in one look that this ran before the menu was shown.
  BOOL OnUpdateCommand(CCmdUI* ui) override {
    if (ui->m_nID == ID_CHECKED) { ui->SetCheck(1); ui->Enable(FALSE); return TRUE; }
    return FALSE;
  }
};

class Frame : public CFrameWnd {
 public:
  CToolBar bar;
  CStatusBar status;
  // The base class goes first because both bars are created as children of the frame. A -1 from
  // any step makes the creation of the window fail.
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    if (!bar.Create(this) || !bar.LoadToolBar(128)) return -1;
    static const UINT ind[] = {ID_SEPARATOR, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!status.Create(this) || !status.SetIndicators(ind, 5)) return -1;
    return 0;
  }
  BOOL OnCommand(UINT id, UINT) override {
    if (id == ID_FRAME_CMD) { g_log.push_back("frame"); return TRUE; }
    return FALSE;
  }
  // The WPARAM carries the command id of the button, not its position. TRUE marks the message as
  // handled, with *r as the result for the sender.
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM, LRESULT* r) override {
    if (msg == 1025) {   // a private message: press a toolbar button
      bar.GetToolBarCtrl().PressButton((int)w, TRUE);
      *r = 0;
      return TRUE;
    }
    return FALSE;
  }
};

class App : public CWinApp {
 public:
  // Last stop of the route: 40000 gets here because view, document and frame all return FALSE for
  // it. Other ids go on to the base class.
  BOOL OnCommand(UINT id, UINT code) override {
    if (id == 40000) { g_log.push_back("app"); return TRUE; }
    return CWinApp::OnCommand(id, code);
  }
};
App theApp;

// The three lambdas are factories, so nothing but the template itself is created here; document,
// frame and view exist once OnFileNew has run.
CDocTemplate* MakeTemplate() {
  return new CSingleDocTemplate(128, [] { return new Doc; }, [] { return new Frame; }, [] { return new View; });
}

TEST(Frame, JapaneseTextUsesTheIpaGothicFace) {
  plat::InitWindowLayer();
  EXPECT_EQ(plat::ResolvedFontFamily(), "IPAGothic");
  EXPECT_EQ(plat::ResolvedFontFamily("\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E"), "IPAGothic");   // MS Gothic, full width
  // Differs from the name above only in the two bytes after the space, which is enough to choose
  // the proportional face instead of the fixed one.
  EXPECT_EQ(plat::ResolvedFontFamily("\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E"), "IPAPGothic");
  EXPECT_EQ(plat::ResolvedFontFamily("\x82\x6C\x82\x72 \x96\xBE\x92\xA9"), "IPAMincho");
}

TEST(Frame, StringResourcesReachCString) {
  plat::InitWindowLayer();
  CString s;
  EXPECT_TRUE(s.LoadString(ID_MODE_A));
  EXPECT_EQ(s, "Mode A\nMode A tip");
  EXPECT_FALSE(s.LoadString(4242));
  char buf[8];
  // The count leaves out the closing null: a buffer of 8 holds 7 characters, the six of "Mode A"
  // and the line break.
  EXPECT_EQ(LoadString(AfxGetInstanceHandle(), ID_MODE_A, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "Mode A\n");
}

TEST(Frame, CommandsRouteThroughViewDocumentFrameAndApplication) {
  theApp.AddDocTemplate(MakeTemplate());
  theApp.OnFileNew();
  auto* frame = dynamic_cast<Frame*>(theApp.m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetActiveView(), nullptr);
  EXPECT_NE(frame->GetActiveDocument(), nullptr);
  g_log.clear();
  // Posted messages only wait in the queue; the handlers run inside PumpMessages, so the log shows
  // the order of posting too. The casts give the list one element type.
  for (UINT id : {(UINT)ID_VIEW_CMD, (UINT)ID_DOC_CMD, (UINT)ID_FRAME_CMD, 40000u}) frame->PostMessage(WM_COMMAND, id, 0);
  plat::PumpMessages();
  EXPECT_EQ(g_log, (std::vector<std::string>{"view", "doc", "frame", "app"}));
  // Title: the document's title and the program's.
  CString title;
  frame->GetWindowText(title);
  EXPECT_NE(title.Find("Frame test"), -1);

  // The menu bar came from resource 128.
  CMenu* menu = frame->GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetMenuItemCount(), 2u);
  EXPECT_EQ(menu->GetSubMenu(0)->GetMenuItemCount(), 4u);
  // The item lies in the Edit pop-up, so this also checks that a search by command from the bar
  // goes down into the pop-ups.
  menu->CheckMenuItem(ID_FRAME_CMD, MF_CHECKED);
  EXPECT_EQ(menu->GetMenuState(ID_FRAME_CMD, MF_BYCOMMAND) & MF_CHECKED, (UINT)MF_CHECKED);

  // A right-justified item and the items after it stand at the right end of the bar, in
  // their order; the ones before stay at the left. Without it the bar fills from the left.
  {
    HMENU bar = menu->m_hMenu;
    HMENU tail = CreatePopupMenu();
    AppendMenu(tail, MF_STRING, ID_FRAME_CMD, "Tail command");
    ASSERT_TRUE(AppendMenu(bar, MF_STRING | MF_RIGHTJUSTIFY, 40000, "Quit"));
    // For a pop-up the id argument carries the menu handle. Tail has no right-justify flag of its
    // own; it stands at the right because it follows Quit.
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, (uintptr_t)tail, "Tail"));
    EXPECT_EQ(GetMenuState(bar, 2, MF_BYPOSITION) & MF_RIGHTJUSTIFY, (UINT)MF_RIGHTJUSTIFY);
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_RIGHTJUSTIFY, 0u);
    frame->DrawMenuBar();
    RECT win, file, edit, quit, last;
    frame->GetWindowRect(&win);
    ASSERT_TRUE(GetMenuItemRect(frame->m_hWnd, bar, 0, &file));
    ASSERT_TRUE(GetMenuItemRect(frame->m_hWnd, bar, 1, &edit));
    ASSERT_TRUE(GetMenuItemRect(frame->m_hWnd, bar, 2, &quit));
    ASSERT_TRUE(GetMenuItemRect(frame->m_hWnd, bar, 3, &last));
    // Position 4 is past the end. The failed call must leave the rectangle alone, since the checks
    // below still read Tail's place from it.
    EXPECT_FALSE(GetMenuItemRect(frame->m_hWnd, bar, 4, &last));
    EXPECT_LT(file.left - win.left, 20);
    EXPECT_LE(file.right, edit.left);
    EXPECT_GT(quit.left, edit.right + 50) << "a gap between the left and the right items";
    EXPECT_LE(quit.right, last.left);
    EXPECT_LT(win.right - last.right, 20);
    EXPECT_GE(win.right, last.right);
    EXPECT_EQ(quit.top, file.top);
    // Chosen on the bar, its command reaches the program.
    QMenuBar* right = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* mw = qobject_cast<QMainWindow*>(top); mw && mw->isVisible())
        right = qobject_cast<QMenuBar*>(mw->menuBar()->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(right, nullptr);
    ASSERT_FALSE(right->actions().isEmpty());
    g_log.clear();
    right->actions().front()->trigger();
    plat::PumpMessages();
    EXPECT_EQ(g_log, (std::vector<std::string>{"app"}));
    // Tail goes first, so Quit keeps position 2 for the next call. Modified without the
    // right-justify flag, Quit must then move back beside Edit.
    ASSERT_TRUE(DeleteMenu(bar, 3, MF_BYPOSITION));
    ASSERT_TRUE(ModifyMenu(bar, 2, MF_BYPOSITION | MF_STRING, 40000, "Quit"));
    frame->DrawMenuBar();
    ASSERT_TRUE(GetMenuItemRect(frame->m_hWnd, bar, 2, &quit));
    ASSERT_TRUE(GetMenuItemRect(frame->m_hWnd, bar, 1, &edit));
    EXPECT_LE(edit.right, quit.left);
    EXPECT_LT(quit.left - edit.right, 10);
    ASSERT_TRUE(DeleteMenu(bar, 2, MF_BYPOSITION));
    frame->DrawMenuBar();
  }

  // Toolbar: pressed state from a private message, buttons added and deleted.
  CToolBarCtrl& tb = frame->bar.GetToolBarCtrl();
  EXPECT_EQ(tb.GetButtonCount(), 4);
  ::SendMessage(frame->m_hWnd, 1025, ID_MODE_B, 0);
  EXPECT_TRUE(tb.IsButtonPressed(ID_MODE_B));
  EXPECT_FALSE(tb.IsButtonPressed(ID_MODE_A));
  tb.PressButton(ID_MODE_B, FALSE);
  EXPECT_FALSE(tb.IsButtonPressed(ID_MODE_B));
  // Returns the index of the first picture added: 0 to 2 are taken by the three real buttons, so
  // the new one is 3.
  int image = tb.AddBitmap(1, 165);
  EXPECT_EQ(image, 3);
  // The separator lands at index 4 and the button at 5, which makes six in all.
  TBBUTTON add[2] = {{0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, 0}, {image, (int)ID_EXTRA, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0}};
  EXPECT_TRUE(tb.AddButtons(2, add));
  EXPECT_EQ(tb.GetButtonCount(), 6);
  EXPECT_EQ(tb.CommandToIndex(ID_EXTRA), 5);
  EXPECT_TRUE(tb.DeleteButton(5));
  EXPECT_EQ(tb.CommandToIndex(ID_EXTRA), -1);
  EXPECT_TRUE(tb.HideButton(ID_FRAME_CMD));
  EXPECT_TRUE(tb.IsButtonHidden(ID_FRAME_CMD));
  RECT r;
  EXPECT_TRUE(tb.GetItemRect(0, &r));
  EXPECT_GT(r.right - r.left, 0);

  // Status bar: message pane and indicators.
  EXPECT_EQ(frame->status.GetCount(), 5);
  frame->SetMessageText("hello");
  EXPECT_EQ(frame->status.GetPaneText(0), "hello");
  EXPECT_EQ(frame->status.CommandToIndex(ID_INDICATOR_CAPS), 2);
  // The key's state at the start is not known, so the test checks that one press changes the
  // indicator, not that it turns it on.
  bool capsBefore = frame->status.IndicatorOn(2);
  ::SendMessage(frame->GetActiveView()->m_hWnd, WM_KEYDOWN, VK_CAPITAL, 1);
  ::SendMessage(frame->GetActiveView()->m_hWnd, WM_KEYUP, VK_CAPITAL, 1);
  EXPECT_NE(frame->status.IndicatorOn(2), capsBefore);

  // A pop-up menu at a point: the test answers for the user.
  UINT seen = 0;
  // The returned id is the user's choice. The lambda holds a reference to the local variable seen,
  // so it has to be taken out again before the test ends.
  plat::SetPopupMenuAnswerer([&](HMENU m, int, int) {
    seen = (UINT)GetMenuItemCount(m);
    // The view's update handler checked and disabled this item before it showed.
    EXPECT_EQ(GetMenuState(m, ID_CHECKED, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), (UINT)(MF_CHECKED | MF_GRAYED));
    return (UINT)ID_VIEW_CMD;
  });
  g_log.clear();
  CMenu popup;
  ASSERT_TRUE(popup.LoadMenu(128));
  popup.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN, 10, 10, frame);
  plat::PumpMessages();
  plat::SetPopupMenuAnswerer(nullptr);
  // Also proves that the answerer ran; otherwise the check inside it would be passed over
  // unnoticed.
  EXPECT_EQ(seen, 4u);
  EXPECT_EQ(g_log, (std::vector<std::string>{"view"}));

  // Closing the main frame ends the program's loop: WM_QUIT is posted.
  HWND h = frame->m_hWnd;
  ::SendMessage(h, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  MSG m;
  bool quit = false;
  // Empties the queue instead of stopping at WM_QUIT, so no message is left over for a later test
  // in the same process.
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message == WM_QUIT) quit = true;
  EXPECT_TRUE(quit);
}

}  // namespace
