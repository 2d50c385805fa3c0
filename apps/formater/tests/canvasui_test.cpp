// The canvas driven as the user drives it: synthetic mouse events for creation with the
// tools, the Ctrl click cycle, rubber bands, tracking and zoom; the arrangement, copy and
// paste commands from the menu and the palettes; the writes into the sister layouts.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "canvasdlgs.h"
#include "canvasedit.h"
#include "formaterfixture.h"
#include "plat/cursor.h"
#include "plat/faultinject.h"
#include "plat/keys.h"
#include "plat/messages.h"
#include "plat/dialogdriver.h"
#include "propids.h"

// Plays a user's mouse, key, menu and palette input into the open canvas and checks what it leaves
// behind in the layout model, the dialogs, the message boxes and the files on disk. The fixture
// saves a small layout, opens it through the target commands and then queues whole gestures, which
// take effect only when the messages are pumped. Expected places are worked out from rectangles
// read before a gesture and compared with the model afterwards. The sister tests add layouts
// stored under several keys and read the files back after a command has run.
CFormaterApp theApp;

namespace {

// Compared as a whole with the box text, so the half-width kana must match exactly.
constexpr const char* kNoTarget = "ﾚｲｱｳﾄするｺﾝﾃﾝﾂを、ﾄﾞﾗｯｸﾞして指定して下さい。";

// Whole-number division drops a half pixel, one reason why moves made from such points are checked
// with a tolerance of 1.
POINT Mid(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Three measures meet here: contents are given in percent of the paper, screenRect holds unzoomed
// pixels as doubles, and Shown gives whole pixels as they appear under the current zoom. Mouse
// points must come from Shown, while moves and sizes are best measured in screenRect.
class CanvasUiTest : public FormaterWindowTest {
 protected:
  void SetUp() override {
    FormaterWindowTest::SetUp();
    Open();
  }
  void TearDown() override {
    // A failed ASSERT leaves a test before its own Shift(false), so the key is released here. It
    // has to happen before the base class takes the window down, and only if the test got as far
    // as having one.
    if (view_ && IsWindow(view_->m_hWnd)) ::SendMessage(view_->m_hWnd, WM_KEYUP, VK_SHIFT, 0);
    FormaterWindowTest::TearDown();
  }
  // 表紙 portrait with contents given as percent rectangles (x, y, width, height).
  void Cover(const std::vector<std::vector<double>>& rects, const char* key = "RECT") {
    // This key must name the same layout as the two Target commands below, or the saved file would
    // not be the one that opens. A failed ASSERT in this helper ends only the helper; the calling
    // test runs on.
    EditTarget t;
    t.orientCmd = ID_ORIENT_TATE;
    t.pageCmd = ID_PAGE_HYOUSHI;
    auto m = std::make_unique<LayoutModel>();
    m->count = (int)rects.size();
    for (size_t i = 0; i < rects.size(); ++i) {
      LytContent& c = m->contents[i];
      c.key = key;
      c.x = rects[i][0];
      c.y = rects[i][1];
      c.width = rects[i][2];
      c.height = rects[i][3];
      // The text is the starting index, which lets a test recognise a content after the order has
      // changed.
      c.text = std::to_string(i).c_str();
    }
    ASSERT_EQ(m->Save(kLayouts, ToLayoutKey(t), 0), 1);
    Target(ID_ORIENT_TATE);
    Target(ID_PAGE_HYOUSHI);
    ASSERT_EQ(Model().count, (int)rects.size());
    // With the selection tool a click selects; any other tool left pressed would create a content
    // instead.
    Click(frame_->ToolBar(), ID_TOOL_SELECT);
    // Boxes raised while opening the target are dropped, so a test counts only those it causes
    // itself.
    boxes_->Clear();
  }
  // Only queues the message; nothing has happened to the view until the caller pumps. The point is
  // packed into two 16-bit halves.
  void Post(UINT msg, POINT p, UINT flags = 0) {
    ::PostMessage(view_->m_hWnd, msg, flags, MAKELPARAM(p.x, p.y));
  }
  void ClickAt(POINT p, UINT flags = 0) {
    // The press carries MK_LBUTTON and the release does not, since the flags of a button message
    // describe the state after it.
    Post(WM_LBUTTONDOWN, p, flags | MK_LBUTTON);
    Post(WM_LBUTTONUP, p, flags);
    plat::PumpMessages(30);
  }
  void Drag(POINT from, POINT to, UINT flags = 0) {
    // The moves and the release are queued before any pumping, so a message loop started by the
    // press finds the rest of the gesture waiting and can end. Pumping after the press alone could
    // leave such a loop without its release.
    Post(WM_LBUTTONDOWN, from, flags | MK_LBUTTON);
    Post(WM_MOUSEMOVE, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, flags | MK_LBUTTON);
    Post(WM_MOUSEMOVE, to, flags | MK_LBUTTON);
    Post(WM_LBUTTONUP, to, flags);
    plat::PumpMessages(30);
  }
  // Sent, not posted, so the view knows of the key before the next queued gesture. This is the key
  // message itself; the rubber band test passes MK_SHIFT in the mouse flags instead.
  void Shift(bool down) { ::SendMessage(view_->m_hWnd, down ? WM_KEYDOWN : WM_KEYUP, VK_SHIFT, 0); }
  RECT Shown(int i) { return view_->ShownRect(i); }
  double W(int i) { return Model().screenRect[i][SCR_RIGHT] - Model().screenRect[i][SCR_LEFT]; }
  double H(int i) { return Model().screenRect[i][SCR_BOTTOM] - Model().screenRect[i][SCR_TOP]; }
  // Adds up the flags, which works because a mark is 0 or 1. Entries past count are not looked at.
  int Marked() {
    int n = 0;
    for (int i = 0; i < Model().count; ++i) n += Model().marked[i];
    return n;
  }
  // Gives the handle of the rectangle the tracker holds at this moment, so a content must have
  // been selected first, and the point must be read again after each resize.
  POINT Handle(int hit) {
    RECT r;
    view_->Tracker().GetHandleRect(hit, &r);
    return Mid(r);
  }
};

TEST_F(CanvasUiTest, CtrlClicksCycleThroughStackedContents) {
  Cover({{10, 10, 30, 20}, {15, 15, 30, 20}, {20, 20, 30, 20}, {70, 70, 5, 5}});
  // The middle of the overlap of 0 and 2: in percent, 0 spans 10 to 40 across and 2 spans 20 to
  // 50, giving 30; down the page 10 to 30 and 20 to 40 give 25. Content 1, at 15 to 45 by 15 to
  // 35, holds that point as well.
  const POINT p{(Shown(2).left + Shown(0).right) / 2, (Shown(2).top + Shown(0).bottom) / 2};  // in all three
  ClickAt(p);
  EXPECT_EQ(Model().current, 0);
  // Each Ctrl click goes one content further up the stack and stays at the last one that holds the
  // point; it does not return to 0, nor reach content 3, which lies elsewhere.
  const int expect[] = {1, 2, 2, 2};
  for (int want : expect) {
    ClickAt(p, MK_CONTROL);
    EXPECT_EQ(Model().current, want);
  }
  // A plain click keeps the current content when it holds the point.
  ClickAt(p);
  EXPECT_EQ(Model().current, 2);
  EXPECT_EQ(view_->ClickCount(), 0);
  EXPECT_EQ(Model().modified, 0) << "clicks without a drag change nothing";
}

TEST_F(CanvasUiTest, RubberBandMarksInsideOrTouchingWithShift) {
  // 0 lies inside the band, 1 is cut by it, 2 is far away.
  Cover({{20, 20, 10, 10}, {35, 20, 20, 10}, {70, 70, 5, 5}});
  const RECT a = Shown(0), b = Shown(1);
  // Contents 0 and 1 share their top and height, so the band holds both vertically. Its right
  // edge, halfway across 1, is what makes the difference between inside and touching.
  const POINT from{a.left - 5, a.top - 5}, to{(b.left + b.right) / 2, a.bottom + 5};
  Drag(from, to);
  EXPECT_EQ(Model().marked[0], 1);
  EXPECT_EQ(Model().marked[1], 0);
  EXPECT_EQ(Model().current, 0);
  Drag(POINT{from.x, from.y + 400}, POINT{from.x + 2, from.y + 402});  // empty paper: marks go
  EXPECT_EQ(Marked(), 0);
  EXPECT_EQ(Model().current, -1);
  // The same band again, now with Shift in the mouse flags: being cut is enough for 1 to be
  // marked.
  Drag(from, to, MK_SHIFT);
  EXPECT_EQ(Model().marked[0] + Model().marked[1], 2);
  EXPECT_EQ(Model().marked[2], 0);
  EXPECT_EQ(Model().current, 0);
}

TEST_F(CanvasUiTest, TrackingMovesMarkedContentsTogetherOrOneAlone) {
  Cover({{20, 20, 10, 10}, {40, 20, 10, 10}, {70, 70, 5, 5}});
  const RECT a = Shown(0), b = Shown(1);
  Drag(POINT{a.left - 5, a.top - 5}, POINT{b.right + 5, b.bottom + 5});
  ASSERT_EQ(Marked(), 2);
  // Taken once, before either drag, so later differences show the sum of all moves.
  const double ax = Model().screenRect[0][SCR_LEFT], bx = Model().screenRect[1][SCR_LEFT];
  const double cy = Model().screenRect[2][SCR_TOP];
  // Press on the marked one that is not current and drag: both move.
  Drag(Mid(b), POINT{Mid(b).x + 30, Mid(b).y + 20});
  EXPECT_EQ(Model().current, 1);
  EXPECT_NEAR(Model().screenRect[0][SCR_LEFT] - ax, 30, 1);
  EXPECT_NEAR(Model().screenRect[1][SCR_LEFT] - bx, 30, 1);
  EXPECT_EQ(Model().UndoPosition(), 1) << "one snapshot for the move";
  // Press on an unmarked one: the marks go, only it moves.
  Drag(Mid(Shown(2)), POINT{Mid(Shown(2)).x, Mid(Shown(2)).y + 15});
  EXPECT_EQ(Marked(), 0);
  EXPECT_EQ(Model().current, 2);
  EXPECT_NEAR(Model().screenRect[2][SCR_TOP] - cy, 15, 1);
  // Still 30 from its first place: the second drag did not take the formerly marked content along.
  EXPECT_NEAR(Model().screenRect[0][SCR_LEFT] - ax, 30, 1);
  EXPECT_EQ(Model().UndoPosition(), 2);
}

TEST_F(CanvasUiTest, ShiftOnACornerKeepsTheProportionButNotOnASide) {
  Cover({{20, 20, 20, 10}});
  ClickAt(Mid(Shown(0)));
  ASSERT_EQ(Model().current, 0);
  const double w0 = W(0), h0 = H(0);
  Shift(true);
  POINT corner = Handle(CRectTracker::hitBottomRight);
  // The 3 pixels downwards must have no effect, because with Shift the height comes from the
  // width. A content of 100 by 50 widened by 40 would become 140 by 70, as floor(140 * 50 / 100 +
  // 0.4) = 70, and not 53 high.
  Drag(corner, POINT{corner.x + 40, corner.y + 3});
  EXPECT_NEAR(W(0), w0 + 40, 1);
  // The height follows the width: bottom = top + width * old height / old width + 0.4.
  EXPECT_NEAR(H(0), std::floor(W(0) * h0 / w0 + 0.4), 1.0);
  EXPECT_NEAR(W(0) / H(0), w0 / h0, 0.05);
  const double h1 = H(0);
  POINT side = Handle(CRectTracker::hitRight);
  Drag(side, POINT{side.x + 30, side.y + 20});
  EXPECT_NEAR(H(0), h1, 1) << "a side handle keeps the height";
  Shift(false);
  // The earlier drags have moved the corner, so it is read again. If the proportion were still
  // kept, the unchanged width would hold the height at h1 and the 25 pixels would be lost.
  corner = Handle(CRectTracker::hitBottomRight);
  const double w2 = W(0);
  Drag(corner, POINT{corner.x, corner.y + 25});
  EXPECT_NEAR(W(0), w2, 1);
  EXPECT_NEAR(H(0), h1 + 25, 1);
}

TEST_F(CanvasUiTest, ClickOnEmptyPaperWhereOldHandlesWereStartsABand) {
  Cover({{20, 20, 20, 10}, {60, 60, 5, 5}});
  ClickAt(Mid(Shown(0)));
  // Read while the tracker still surrounds content 0. Clearing current directly in the model below
  // does not go through the view, so the press lands where a handle was last placed.
  const POINT corner = Handle(CRectTracker::hitBottomRight);
  const RECT before = Shown(0);
  Model().current = -1;  // as after an undo
  // From the lower right corner of 0 to just past 1, the band holds only 1 completely.
  Drag(corner, POINT{Shown(1).right + 5, Shown(1).bottom + 5});
  EXPECT_EQ(Shown(0).right, before.right) << "nothing was resized";
  EXPECT_EQ(Model().marked[1], 1);
  EXPECT_EQ(Model().current, 1);
  EXPECT_EQ(Model().modified, 0);
}

TEST_F(CanvasUiTest, RightClickZoomsAroundThePointAndBack) {
  Cover({{20, 20, 20, 10}});
  // Zooming around the paper's corner keeps the sums simple: the zoom offset is 0 and each
  // distance from the corner doubles.
  const POINT corner{(int)Model().paperLeft, (int)Model().paperTop};
  const RECT before = Shown(0);
  Post(WM_RBUTTONDOWN, corner);
  plat::PumpMessages(20);
  EXPECT_EQ(view_->m_zoom, 2);
  EXPECT_EQ(view_->m_zoomX, 0);
  const RECT z = Shown(0);
  // A content 100 pixels right of the corner should appear 200 pixels right of it. The tolerance
  // is 2 because doubling also doubles a rounding of up to one pixel.
  EXPECT_NEAR(z.left - corner.x, 2 * (before.left - corner.x), 2);
  EXPECT_NEAR(z.right - z.left, 2 * (before.right - before.left), 2);
  // Clicks are brought back from the zoom: a drag of 20 zoomed pixels moves 10.
  const double x0 = Model().screenRect[0][SCR_LEFT];
  Drag(Mid(z), POINT{Mid(z).x + 20, Mid(z).y});
  EXPECT_NEAR(Model().screenRect[0][SCR_LEFT] - x0, 10, 1);
  Post(WM_RBUTTONDOWN, corner);
  // The click before has brought the zoom back to 1; if this one counted, it would be 2 again.
  Post(WM_RBUTTONDOWN, POINT{0, 40});  // on the edge: ignored
  plat::PumpMessages(20);
  EXPECT_EQ(view_->m_zoom, 1);
}

TEST_F(CanvasUiTest, CursorIsTheCrossForAToolAndSizesOverTheHandles) {
  Cover({{20, 20, 20, 10}});
  auto cursorAt = [&](POINT p) {
    // WM_SETCURSOR carries a hit code but no position, so a mouse move is posted and pumped first
    // to tell the view where the pointer is.
    Post(WM_MOUSEMOVE, p);
    plat::PumpMessages(10);
    ::SendMessage(view_->m_hWnd, WM_SETCURSOR, (WPARAM)view_->m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return ::GetCursor();
  };
  const POINT inside = Mid(Shown(0));
  EXPECT_EQ(cursorAt(inside), ::LoadCursor(nullptr, IDC_ARROW));
  ClickAt(inside);
  EXPECT_EQ(cursorAt(Handle(CRectTracker::hitBottomRight)), ::LoadCursor(nullptr, IDC_SIZENWSE));
  EXPECT_EQ(cursorAt(Handle(CRectTracker::hitTop)), ::LoadCursor(nullptr, IDC_SIZENS));
  EXPECT_EQ(cursorAt(POINT{inside.x, inside.y + 200}), ::LoadCursor(nullptr, IDC_ARROW));
  Click(frame_->ToolBar(), ID_TOOL_22813);
  // The chosen tool wins over the content under the pointer, even though that content is still
  // selected.
  EXPECT_EQ(cursorAt(inside), ::LoadCursor(nullptr, IDC_CROSS));
}

TEST_F(CanvasUiTest, DoubleClickOpensThePropertyEditorOfTheCurrentContent) {
  Cover({{20, 20, 20, 10}});
  // Only the double-click message is posted, without the single press that comes before it in real
  // use, so nothing has selected the content.
  Post(WM_LBUTTONDBLCLK, Mid(Shown(0)));
  plat::PumpMessages(30);
  EXPECT_TRUE(driver_->opened().empty()) << "no content is current";
  Model().current = 0;
  // The answer must be registered before the message is pumped, because the dialog runs inside
  // that pump and has to be closed from there.
  driver_->On(IDD_PROP_LINE, [](CDialog& d) { plat::test::PressButton(d, IDCANCEL); });
  Post(WM_LBUTTONDBLCLK, Mid(Shown(0)));
  plat::PumpMessages(30);
  EXPECT_EQ(driver_->opened(), std::vector<int>{IDD_PROP_LINE});
  EXPECT_TRUE(boxes_->boxes().empty());
}

TEST_F(CanvasUiTest, ToolsCreateContentsWithTheirLimits) {
  Cover({});
  const POINT corner{(int)Model().paperLeft, (int)Model().paperTop};
  // No tool chosen yet in this run: only the warning dialog.
  std::string caption, text, button;
  driver_->On(IDD_KEIKOKU, [&](CDialog& d) {
    CString s;
    d.GetWindowText(s);
    caption = s.c_str();
    d.GetDlgItemText(IDOK, s);
    button = s.c_str();
    d.GetDlgItemText(IDC_KEIKOKU_TEXT, s);
    text = s.c_str();
    plat::test::PressButton(d, IDOK);
  });
  // Set directly because Cover has already pressed the selection tool.
  T().toolCmd = -1;
  ClickAt(corner);
  EXPECT_EQ(caption, "警告");
  EXPECT_EQ(text, "← 指示ﾎﾞｯｸｽを選択して下さい。");
  EXPECT_EQ(button, "了解");
  EXPECT_EQ(driver_->opened(), std::vector<int>{IDD_KEIKOKU});
  EXPECT_TRUE(boxes_->boxes().empty());
  EXPECT_EQ(Model().count, 0);

  Click(frame_->ToolBar(), ID_TOOL_22810);
  ClickAt(corner);
  ASSERT_EQ(Model().count, 1);
  EXPECT_EQ(Model().contents[0].key, "STATIC");
  EXPECT_DOUBLE_EQ(Model().contents[0].x, 0);
  EXPECT_DOUBLE_EQ(Model().contents[0].y, 0);
  // The expected width is a twentieth of the paper's pixel width, stored as percent: a paper 500
  // pixels wide gives 25.
  EXPECT_DOUBLE_EQ(Model().contents[0].width, Round2((Model().paperRight - Model().paperLeft) / 20));
  EXPECT_EQ(Model().current, 0);
  EXPECT_EQ(Model().UndoPosition(), 1);
  EXPECT_EQ(T().toolCmd, ID_TOOL_SELECT) << "the selection tool is current again";
  EXPECT_TRUE(frame_->ToolBar().GetToolBarCtrl().IsButtonPressed(ID_TOOL_SELECT));

  // The table once; a second one is refused and the warning follows.
  Click(frame_->KeywordBar(), ID_TOOL_22823);
  ClickAt(POINT{corner.x + 50, corner.y + 300});
  ASSERT_EQ(Model().count, 2);
  EXPECT_EQ(Model().sheet.rows, 11);
  EXPECT_EQ(Model().sheet.caption[0], "行番");
  // The tool is pressed a second time because creating the table has put the selection tool back.
  Click(frame_->KeywordBar(), ID_TOOL_22823);
  ClickAt(POINT{corner.x + 50, corner.y + 100});
  EXPECT_EQ(Model().count, 2);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "表は１つしか設定できません。");
  EXPECT_EQ(T().toolCmd, ID_TOOL_SELECT);
  EXPECT_EQ(driver_->opened().size(), 2u);
  // One snapshot for the text and one for the table; the refused table took none.
  EXPECT_EQ(Model().UndoPosition(), 2);

  // The 201st content.
  boxes_->Clear();
  // Only the number is raised, without filling the entries, since the limit is judged by count.
  // The next content would be the 201st.
  Model().count = 200;
  Click(frame_->ToolBar(), ID_TOOL_22812);
  ClickAt(corner);
  EXPECT_EQ(Model().count, 200);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "これ以上設定できません。");
  EXPECT_EQ(driver_->opened().size(), 3u);
}

TEST_F(CanvasUiTest, ArrangementFromTheMenuAndThePalettes) {
  Cover({{20, 20, 10, 10}, {40, 30, 10, 5}, {60, 60, 5, 5}});
  // Alignment with only the current content: the message.
  ClickAt(Mid(Shown(0)));
  Menu(ID_ALIGN_RIGHT);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, kNoTarget);
  EXPECT_EQ(boxes_->boxes()[0].caption, "ﾚｲｱｳﾄ");
  // A band over 0 and 1 (begun clear of the current content's handles): 0 is the reference.
  Drag(POINT{Shown(0).left - 15, Shown(0).top - 15}, POINT{Shown(1).right + 5, Shown(1).bottom + 5});
  ASSERT_EQ(Marked(), 2);
  Menu(ID_ALIGN_TOP);
  EXPECT_NEAR(Model().screenRect[1][SCR_TOP], Model().screenRect[0][SCR_TOP], 1e-6);
  Menu(ID_SAME_BOTH);
  EXPECT_NEAR(W(1), W(0), 1e-6);
  EXPECT_NEAR(H(1), H(0), 1e-6);

  // The move palette's step set to 25 by typing (the spin stops at 10), then ↓.
  CCanvasPalette* move = view_->MovePalette();
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(move->IsWindowVisible());
  driver_->On(IDD_SIZE_STEP, [](CDialog& d) {
    plat::test::SetControlText(d, IDC_STEP_EDIT, "25");
    plat::test::PressButton(d, IDOK);
  });
  plat::test::PressButton(*move, IDC_STEP_SET);
  EXPECT_EQ(move->m_step, 25);
  const double top0 = Model().screenRect[0][SCR_TOP], top2 = Model().screenRect[2][SCR_TOP];
  plat::test::PressButton(*move, ID_MOVE_DOWN);
  plat::PumpMessages(10);
  EXPECT_NEAR(Model().screenRect[0][SCR_TOP] - top0, 25, 1e-6);
  // top0 serves for content 1 too, because the two tops were aligned above.
  EXPECT_NEAR(Model().screenRect[1][SCR_TOP] - top0, 25, 1e-6);
  EXPECT_NEAR(Model().screenRect[2][SCR_TOP], top2, 1e-6) << "unmarked";
  // 取消 keeps the step.
  driver_->On(IDD_SIZE_STEP, [](CDialog& d) {
    plat::test::SetControlText(d, IDC_STEP_EDIT, "3");
    plat::test::PressButton(d, IDCANCEL);
  });
  plat::test::PressButton(*move, IDC_STEP_SET);
  EXPECT_EQ(move->m_step, 25);

  // The size palette's 小 (top) at its step of 1, six times on 2 marked contents.
  CCanvasPalette* size = view_->SizePalette();
  // The size palette has a step of its own: six presses take off 6 pixels, although the move
  // palette now stands at 25.
  const double h1 = H(1);
  for (int n = 0; n < 6; ++n) plat::test::PressButton(*size, IDC_SIZE_TOP);
  EXPECT_NEAR(H(1), h1 - 6, 1e-6);
  plat::test::PressButton(*size, IDC_SIZE_RIGHT);
  // Only equality is checked: the widths were made the same above, and both marked contents must
  // get the same change.
  EXPECT_NEAR(W(0), W(1), 1e-6);

  // Whole move: 1001 is refused and the dialog stays; 0 and -12 moves everything.
  const double l2 = Model().screenRect[2][SCR_LEFT];
  // Emptied so that the count inside the dialog handler sees the range message alone.
  boxes_->Clear();
  driver_->On(IDD_ZENTAI_IDOU, [&](CDialog& d) {
    plat::test::SetControlText(d, IDC_ZENTAI_TATE, "1001");
    plat::test::PressButton(d, IDOK);
    EXPECT_EQ(boxes_->boxes().size(), 1u) << "the range message";
    EXPECT_TRUE(IsWindow(d.m_hWnd));
    plat::test::SetControlText(d, IDC_ZENTAI_TATE, "0");
    plat::test::SetControlText(d, IDC_ZENTAI_YOKO, "-12");
    plat::test::PressButton(d, IDOK);
  });
  const int pos = Model().UndoPosition();
  Menu(ID_MOVE_ALL);
  EXPECT_NEAR(Model().screenRect[2][SCR_LEFT], l2 - 12, 1e-6);
  EXPECT_EQ(Marked(), 3);
  // The undo position runs from 0 to 9 and wraps, (9 + 1) % 10 = 0. Ten changing commands have
  // been given by now, so a plain pos + 1 could miss the wrap.
  EXPECT_EQ(Model().UndoPosition(), (pos + 1) % 10);

  // Bring to top and delete from the menu.
  Model().ClearMarks();
  // The whole move left all three marked, so the marks are cleared to let the next command act on
  // the current content alone.
  Model().current = 0;
  Menu(ID_TO_TOP);
  EXPECT_EQ(Model().contents[2].text, "0");
  EXPECT_EQ(Model().current, 2);
  Model().marked[0] = 1;
  // The order is now 1, 2, 0. The marked index 0 (text 1) and the current index 2 (text 0) both
  // go, which leaves the content with text 2.
  Menu(ID_DELETE);
  ASSERT_EQ(Model().count, 1);
  EXPECT_EQ(Model().contents[0].text, "2");
}

TEST_F(CanvasUiTest, CopyAndPasteFromTheMenu) {
  Cover({{3, 10, 10, 5}});
  Drag(POINT{Shown(0).left - 5, Shown(0).top - 5}, POINT{Shown(0).right + 5, Shown(0).bottom + 5});
  ASSERT_EQ(Model().marked[0], 1);
  // Asks through the frame's command routing, as a menu does before it opens, so the answer
  // includes the view's own update handlers.
  auto enabled = [&](UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    frame_->OnUpdateCmdMsg(&ui);
    return ui.enabled != 0;
  };
  EXPECT_FALSE(enabled(ID_PASTE));
  Menu(ID_COPY);
  EXPECT_TRUE(enabled(ID_PASTE));
  Menu(ID_PASTE);
  ASSERT_EQ(Model().count, 2);
  // A copy is placed 5 percent to the left: 3 - 5 = -2. It may start outside the paper and is not
  // held at 0.
  EXPECT_NEAR(Model().contents[1].x, -2, 1e-6);
  EXPECT_EQ(Model().marked[1], 1);
  EXPECT_EQ(Model().marked[0], 0);
  EXPECT_FALSE(enabled(ID_PASTE)) << "a copy is pasted once";
  // With only a current content and no marks copy is disabled.
  Model().ClearMarks();
  Model().current = 0;
  EXPECT_FALSE(enabled(ID_COPY));
}

// ---- Sister layouts ------------------------------------------------------------------------

class SisterTest : public CanvasUiTest {
 protected:
  // 鏡 portrait of group 1, type A or B, 見積 with detail 1.
  void Kagami(bool typeB) {
    // Registered before the target is chosen, since choosing it brings up this dialog. Type B
    // clears one radio button and sets the other explicitly, then has a second dialog to confirm.
    driver_->On(IDD_EDIT_SELECT, [typeB](CDialog& d) {
      if (typeB) {
        plat::test::SetCheck(d, IDC_RADIO_1105, 0);
        plat::test::SetCheck(d, IDC_RADIO_1106, 1);
      }
      plat::test::PressButton(d, IDOK);
    });
    if (typeB) driver_->On(IDD_DETAIL_TYPE, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
    Target(ID_ORIENT_TATE);
    Target(ID_PAGE_KAGAMI);
    ASSERT_TRUE(theApp.IsTargetComplete());
  }
  // Orientation 2 is portrait, and type is 1 for A and 2 for B. Covers are stored with document
  // kind -1, as they do not vary by document.
  LayoutKey Key(int page, int doc, int detail, int type = 1) {
    LayoutKey k;
    k.group = 1;
    k.orientation = 2;
    k.page = page;
    k.docKind = doc;
    k.type = type;
    k.detail = detail;
    return k;
  }
  std::string File(const LayoutKey& k) {
    CString name;
    // The name is appended to the folder as it is, with no separator added in between.
    GetLayoutFile(0, &name, k.group, k.orientation, k.page, k.docKind, k.type, k.detail, 1, 0);
    return std::string(kLayouts) + name.c_str();
  }
  // Positions are left at their defaults, so the contents lie on top of each other; these tests
  // look only at keys, texts and their order.
  void StoreAt(const LayoutKey& k, std::vector<std::pair<const char*, const char*>> contents) {
    auto m = std::make_unique<LayoutModel>();
    m->count = (int)contents.size();
    for (size_t i = 0; i < contents.size(); ++i) {
      m->contents[i].key = contents[i].first;
      m->contents[i].text = contents[i].second;
      m->contents[i].width = 10;
      m->contents[i].height = 5;
    }
    ASSERT_EQ(m->Save(kLayouts, k, 0), 1);
  }
  std::vector<std::string> Read(const LayoutKey& k) {
    // A fresh model loaded from disk shows what was really written, independent of the layout open
    // in the view.
    auto m = std::make_unique<LayoutModel>();
    EXPECT_EQ(m->Load(kLayouts, k, 0), 1);
    std::vector<std::string> v;
    for (int i = 0; i < m->count; ++i) v.push_back(std::string(m->contents[i].key.c_str()) + ":" + m->contents[i].text.c_str());
    return v;
  }
};

TEST_F(SisterTest, CopyToTheSameTypeWritesAllSixKeys) {
  // Only this one of the six keys has a file beforehand, so the command must also create the other
  // five.
  StoreAt(Key(PAGE_KAGAMI, 1, 1), {{"STATIC", "原本"}, {"@DATE", "9999/99/99"}});
  Kagami(false);
  ASSERT_EQ(Model().count, 2);
  boxes_->Clear();
  boxes_->Answer(IDYES);
  Menu(ID_COPY_SISTERS);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "すべての同ﾀｲﾌﾟを、差し替えてもいいですか？");
  EXPECT_EQ(boxes_->boxes()[0].caption, "複写");
  for (int doc = 1; doc <= 3; ++doc)
    for (int detail = 1; detail <= 2; ++detail)
      EXPECT_EQ(Read(Key(PAGE_KAGAMI, doc, detail)),
                (std::vector<std::string>{"STATIC:原本", "@DATE:9999/99/99"}))
          << doc << " " << detail;
  EXPECT_EQ(Model().count, 2);
  // No: nothing happens; outside 鏡 only the message.
  boxes_->Clear();
  boxes_->Answer(IDNO);
  Menu(ID_COPY_SISTERS);
  // Just the question: after No there is no second box.
  EXPECT_EQ(boxes_->boxes().size(), 1u);
}

TEST_F(SisterTest, OwnCompanyPasteReplacesThePartOfEverySister) {
  StoreAt(Key(PAGE_KAGAMI, 1, 1),
          {{"@ADD2", "新住所"}, {"PICT", "LOGO.BMP"}, {"STATIC", "x"}, {"PICT", "logo.bmp"}});
  // The old address and picture of this sister must be replaced, while its own title stays.
  StoreAt(Key(PAGE_KAGAMI, 2, 1), {{"@ADD2", "旧"}, {"STATIC", "請求の題"}, {"PICT", "logo.bmp"}});
  StoreAt(Key(PAGE_HYOUSHI, -1, 1), {{"STATIC", "表紙"}});
  // A damaged sister stays byte for byte.
  Put(File(Key(PAGE_KAGAMI, 3, 1)), "damaged\r\n");
  Kagami(false);
  boxes_->Clear();
  Menu(ID_PASTE_JISHA);
  // The two pictures differ only in upper and lower case, so they count as one and are written
  // once, in lower case.
  const std::vector<std::string> part = {"@ADD2:新住所", "PICT:logo.bmp"};
  // A sister keeps its remaining contents in front and gets the part appended at the end, in this
  // order.
  auto with = [&](std::vector<std::string> v) {
    v.insert(v.end(), part.begin(), part.end());
    return v;
  };
  EXPECT_EQ(Read(Key(PAGE_KAGAMI, 2, 1)), with({"STATIC:請求の題"}));
  EXPECT_EQ(Read(Key(PAGE_KAGAMI, 1, 2)), part) << "a sister without a layout gets the part";
  EXPECT_EQ(Read(Key(PAGE_HYOUSHI, -1, 1)), with({"STATIC:表紙"})) << "type A: the cover too";
  EXPECT_EQ(Get(File(Key(PAGE_KAGAMI, 3, 1))), "damaged\r\n");
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_NE(boxes_->boxes()[0].text.find("壊れているため変更しませんでした。"), std::string::npos);
  EXPECT_EQ(boxes_->boxes()[0].caption, "ﾚｲｱｳﾄ");
  // The present layout is read back: its pictures in lower case, its own part once.
  EXPECT_EQ(Model().count, 3);
  EXPECT_EQ(Model().modified, 0);
}

TEST_F(SisterTest, OwnCompanyPasteOfTypeBLeavesTheCoverAndReportsAFailedWrite) {
  StoreAt(Key(PAGE_KAGAMI, 1, 1, 2), {{"@ADD2", "住所"}});
  StoreAt(Key(PAGE_HYOUSHI, -1, 1, 2), {{"STATIC", "表紙"}});
  // Kept as raw bytes, so that even rewriting the cover with equal contents in another form would
  // show.
  const std::string cover = Get(File(Key(PAGE_HYOUSHI, -1, 1, 2)));
  Kagami(true);
  boxes_->Clear();
  {
    // The present layout is written first, then each sister: the third write fails.
    plat::test::FileFault fault(plat::test::FileStep::Rename, 3, EIO);
    Menu(ID_PASTE_JISHA);
    // Makes sure the third rename was reached; otherwise the checks below would say nothing about
    // a failure. The block ends the fault's life before the files are read.
    EXPECT_TRUE(fault.Fired());
  }
  EXPECT_EQ(Get(File(Key(PAGE_HYOUSHI, -1, 1, 2))), cover);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_NE(boxes_->boxes()[0].text.find("のレイアウトを保存できませんでした。"), std::string::npos);
  // The sisters after the failed one were written all the same.
  EXPECT_EQ(Read(Key(PAGE_KAGAMI, 3, 2, 2)), std::vector<std::string>{"@ADD2:住所"});
  // Outside 鏡: only the message.
  boxes_->Clear();
  Target(ID_PAGE_MEISAI);
  Menu(ID_PASTE_JISHA);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "鏡編集においてしか、自社部を貼り付け選択はできません。");
}

}  // namespace
