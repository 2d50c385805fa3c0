// The cabinet's windows as the user meets them: the geometry of boxes, shelves, hint and
// preview rows; the frame's pressed buttons; the view's routing; the shelf screen's
// pending operations and the small dialogs, driven headless.
#include <cstring>
#include <map>

#include "boxdraw.h"
#include "tirnel3/settings.h"
#include "tirnel3/history.h"
#include "wembly3/wembly3.h"
#include "varo3winfixture.h"
#include "customerdlgs.h"
#include "cabinettree.h"
#include "screenstate.h"
#include "cabinetfixture.h"
#include "hintwnd.h"
#include "mainfrm.h"
#include "mitupreview.h"
#include "mituentry.h"
#include "plat/dc.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "tanadlgs.h"
#include "tanaframe.h"
#include "tirnel3/ime.h"
#include "tirnel3/param.h"
#include "varo3app.h"
#include "varo3ids.h"
#include "varo3ini.h"
#include "varo3start.h"
#include "varo3view.h"

// Pure functions are tested by comparing rectangles, flags or recorded drawing calls. The window
// tests build a cabinet with MakeCabinet, store any special records or settings, and only then
// call Open, after which commands, clicks and hovers drive the screen. Handlers for dialogs and
// answers for message boxes are registered before the command that needs them, because the dialog
// runs inside that command. Results are read from S(), the toolbar, the recorded boxes and
// tana_->m_pending, where -1 is nothing pending, 1 a delete armed, 3 a copy with its source
// chosen, 4 a move armed and 5 a move with its source chosen.
CVaro3App theApp;

namespace {

// ---- geometry ----------------------------------------------------------------------------

TEST(Varo3Geometry, ThousandthBoxesTruncate) {
  const RECT r1000{0, 0, 1000, 1000};
  // The four numbers are left, top, width and height in thousandths of the rectangle, so the right
  // edge is 50 + 380 = 430 and the bottom 40 + 180 = 220.
  RECT b = ThousandthBox(r1000, 50, 40, 380, 180);
  EXPECT_EQ(b.left, 50);
  EXPECT_EQ(b.top, 40);
  EXPECT_EQ(b.right, 430);
  EXPECT_EQ(b.bottom, 220);
  const RECT r999{0, 0, 999, 999};
  // 50 * 999 / 1000 is 49.95, and the division drops the fraction instead of rounding to 50.
  EXPECT_EQ(ThousandthBox(r999, 50, 0, 10, 10).left, 49);
  const RECT tall{10, 0, 210, 200};
  // 180 thousandths of a side of 200 is 36. The left edge of 10 has no part in the size, which
  // comes from the width or height and not from a coordinate.
  RECT sq = ThousandthSquare(tall, 0, 0, 180);
  EXPECT_EQ(sq.right - sq.left, 36);
  EXPECT_EQ(sq.bottom - sq.top, 36);
}

// The expected values are spelled out as arithmetic so that each truncating division can be
// followed. For W = 2740 with the pane, c is 2410, p is 723 and 1687 is left for the shelf. The
// gap e is then 28, and 4 * 28 = 112 comes off the width before it is shared by 11 columns, 5 * 28
// = 140 off the height before it is shared by two rows.
TEST(Varo3Geometry, ShelfLayoutForTwoSizesWithAndWithoutPreview) {
  struct Case { int W, H; bool preview; int L, R, e, cw, ch; };
  // c = W*2410/2740; with the pane p = c*30/100 is taken off and moves the shelf right.
  const Case cases[] = {
      {2740, 1580, false, 120, 120 + 2410, 40, (2410 - 160) / 11, (1580 - 200) / 2},
      {2740, 1580, true, 723 + 120, 723 + 120 + 1687, 28, (1687 - 112) / 11, (1580 - 140) / 2},
      {1370, 700, false, 60, 60 + 1205, 20, (1205 - 80) / 11, (700 - 100) / 2},
      {1370, 700, true, 361 + 60, 361 + 60 + 844, 14, (844 - 56) / 11, (700 - 70) / 2},
  };
  for (const Case& c : cases) {
    ShelfLayout s = ComputeShelfLayout(c.W, c.H, c.preview);
    EXPECT_EQ(s.shelf.left, c.L) << c.W << c.preview;
    EXPECT_EQ(s.shelf.right, c.R) << c.W << c.preview;
    EXPECT_EQ(s.e, c.e) << c.W << c.preview;
    EXPECT_EQ(s.cw, c.cw) << c.W << c.preview;
    EXPECT_EQ(s.ch, c.ch) << c.W << c.preview;
    // Slots 0 to 10 form the upper row, starting two gaps inside the shelf and one column width
    // apart. In the first case slot 10 begins at 120 + 80 + 10 * 204 = 2240.
    EXPECT_EQ(s.tans[0].left, c.L + 2 * c.e);
    EXPECT_EQ(s.tans[10].left, c.L + 2 * c.e + 10 * c.cw);
    // Slots 11 to 20 form the lower row. It has only ten customers, so the eleventh column is left
    // for the help book, which begins where slot 20 ends.
    EXPECT_EQ(s.tans[11].top, c.ch + 4 * c.e);
    EXPECT_EQ(s.tans[20].bottom, 2 * c.ch + 4 * c.e);
    EXPECT_EQ(s.helpBook.left, s.tans[20].right);
    // The height is divided by five before it is multiplied, so all year rows are equally high;
    // 1580 gives rows of 316 and the last begins at 1264.
    EXPECT_EQ(s.years[4].top, 4 * (c.H / 5));
    EXPECT_EQ(s.groups[0].right, c.W - c.W * 70 / 2740);
    if (c.preview) {
      EXPECT_EQ(s.preview.left, c.W * 120 / 2740);
      EXPECT_EQ(s.preview.right, c.L);
    } else {
      // Without the preview its rectangle stays zero, so a right edge of 0 tells that there is no
      // pane.
      EXPECT_EQ(s.preview.right, 0);
    }
  }
}

// Covers four small helpers whose limits are easy to shift by one pixel or one slot: the grab
// mark, the parts of the hint, the side on which a hint opens and the row under the pointer.
TEST(Varo3Geometry, GrabHintAndPreviewRows) {
  // The box starts a third of the way in, at 100 / 3 = 33 and 300 / 3 = 100, and is 50 pixels on
  // each side.
  RECT g = GrabBox(100, 300);
  EXPECT_EQ(g.left, 33);
  EXPECT_EQ(g.right, 83);
  EXPECT_EQ(g.bottom, 150);
  EXPECT_EQ(g.top, 100);
  // Shadow and label are the same rectangle cut by 2 pixels at opposite corners, so the shadow
  // shows only at the right and bottom. The font height of 16 is the height of 20 less 4.
  HintGeometry h = HintGeometryOf(RECT{0, 0, 80, 20});
  EXPECT_EQ(h.shadow.left, 2);
  EXPECT_EQ(h.shadow.top, 2);
  EXPECT_EQ(h.label.right, 78);
  EXPECT_EQ(h.label.bottom, 18);
  EXPECT_EQ(h.fontHeight, 16);
  // The arguments are slot, x, y and text width. The hint is the text plus 2 pixels wide, 20 high
  // and starts 30 below y: 10 + 42 = 52 on the right and 20 + 30 = 50 at the top.
  RECT right = HintRectFor(5, 10, 20, 40);
  EXPECT_EQ(right.left, 10);
  EXPECT_EQ(right.right, 52);
  EXPECT_EQ(right.top, 50);
  EXPECT_EQ(right.bottom, 70);
  // From the seventh column on, the hint ends at x instead of starting there, so that it opens to
  // the left: 100 - 42 = 58.
  RECT left = HintRectFor(6, 100, 20, 40);
  EXPECT_EQ(left.right, 100);
  EXPECT_EQ(left.left, 58);
  // The lower row begins at slot 11, so slot 16 is its sixth column and still opens to the right,
  // while 17 is the seventh and opens to the left, as 5 and 6 do in the upper row.
  EXPECT_EQ(HintRectFor(17, 100, 0, 10).right, 100);
  EXPECT_EQ(HintRectFor(16, 100, 0, 10).left, 100);
  // Rows of a 600-high pane are 100 high; their boundaries hit nothing.
  EXPECT_EQ(HitRow(600, 50), 0);
  EXPECT_EQ(HitRow(600, 100), -1);
  EXPECT_EQ(HitRow(600, 101), 1);
  // The pane's top edge counts as a boundary too, so y = 0 gives -1 and not row 0.
  EXPECT_EQ(HitRow(600, 0), -1);
  EXPECT_EQ(HitRow(600, 599), 5);
}

// The entry's creation date is drawn whole on one line inside its cell, never split into
// two half-height lines ("2026/12/1" over "5"), on wide entry panes and squarer ones.
TEST(Varo3Geometry, EntryDatesAreDrawnWholeOnOneLine) {
  cabinet::HikRecord rec{};
  rec.flag = 1;
  cabinet::PutText(rec.mituNo, "M-1");
  cabinet::PutText(rec.date, "2026/12/15");
  rec.kingaku = 1234;   // amounts that are no piece of the date
  rec.roumu1 = 5678;
  rec.roumu2 = 9999;
  // The sizes run from wide to taller than wide, because the room for the date depends on the
  // shape of the pane.
  for (const SIZE size : {SIZE{420, 150}, SIZE{250, 110}, SIZE{200, 200}, SIZE{120, 140}}) {
    SCOPED_TRACE(size.cx);
    // The recording context keeps the drawing calls with their arguments, so text and rectangles
    // can be checked without reading pixels.
    HDC dc = plat::CreateRecordingDC((int)size.cx, (int)size.cy);
    DrawMituEntry(dc, RECT{0, 0, size.cx, size.cy}, rec, MituEntryMarks{});
    std::vector<std::string> dates;
    for (const plat::GdiCall& c : plat::RecordedCalls(dc, "DrawText")) {
      // The date or a piece of it (the labels' "1" and "2" are no date).
      if (std::string("2026/12/15").find(c.text) == std::string::npos || c.text.find_first_of("/0") == std::string::npos)
        continue;
      // A date split in two would leave a piece such as "2026/12/1" here, and the comparison with
      // the single whole date after the loop would fail.
      dates.push_back(c.text);
      // The first four arguments of a recorded DrawText are the rectangle, so args[2] - args[0] is
      // the width the text has to fit.
      EXPECT_LE(plat::RecordedTextWidth(dc, c), c.args[2] - c.args[0]) << c.ToString();
    }
    EXPECT_EQ(dates, (std::vector<std::string>{"2026/12/15"}));
    DeleteDC(dc);
  }
}

// The order of the two fills matters: the label has to come second, since it covers the shadow
// except for the 2-pixel strip at the right and bottom.
TEST(Varo3Geometry, HintPaintsShadowLabelAndFont) {
  HDC dc = plat::CreateRecordingDC(100, 40);
  PaintHint(dc, RECT{0, 0, 80, 20}, "工事部", "ＭＳ ゴシック");
  auto fills = plat::RecordedCalls(dc, "FillRect");
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(std::vector<long>(fills[0].args.begin(), fills[0].args.begin() + 4), (std::vector<long>{2, 2, 80, 20}));
  // Colours are COLORREF values, with blue in the high byte. The shadow is a mid grey, and the
  // label's 0xD5FFFF is full red and green with less blue, a pale yellow.
  EXPECT_EQ(fills[0].args[4], 0x6A6A6A);
  EXPECT_EQ(std::vector<long>(fills[1].args.begin(), fills[1].args.begin() + 4), (std::vector<long>{0, 0, 78, 18}));
  EXPECT_EQ(fills[1].args[4], 0xD5FFFF);
  auto texts = plat::RecordedCalls(dc, "DrawText");
  ASSERT_FALSE(texts.empty());
  // In a LOGFONT a negative height means character height and a positive one cell height; either
  // is accepted here as long as the size is 16.
  EXPECT_EQ(std::abs(texts[0].font.lfHeight), 16);
  DeleteDC(dc);
}

// ---- windows -----------------------------------------------------------------------------

TEST_F(Varo3WindowTest, ShelfOpensAtTheStoredYearAndGroup) {
  MakeCabinet();
  Open();
  EXPECT_EQ(S().yearIndex, 8);
  EXPECT_EQ(S().grpSlot, 0);
  // Year buttons count from firstYear, so year index 8 is the button at 8 - 6 = 2. The tests that
  // click m_years[2] or call SelectYear(3) rely on this.
  EXPECT_EQ(TheShelfScroll().firstYear, 6);
  EXPECT_EQ(S().tan.rec[3].flag, 1);
  char title[128] = {};
  ::GetWindowText(frameHwnd_, title, sizeof title);
  EXPECT_STREQ(title, "見積書作成「取引先選択」");
  EXPECT_EQ(frame_->ToolBar().CommandToIndex(ID_V3_PREVIEW), 16);
}

// A shelf's name is drawn inside the frame of its picture: with the gothic faces a
// character's ink reaches the top of its cell, and a label drawn from the window's top
// edge lies on the frame and reads as cut.
TEST_F(Varo3WindowTest, ShelfLabelStaysInsideThePictureFrame) {
  const char* const names[] = {"本社", "（株）本社"};
  OpenYear(8);
  for (const char* name : names) AddGroup(name);
  WriteLastYearV3(8);
  WriteLastGroupV3(0);
  ResetCabinet();
  Open();
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(names[row]);
    const HWND label = tana_->m_groups[row].m_hWnd;
    RECT r;
    ::GetClientRect(label, &r);
    ASSERT_GT(r.right, 20);
    // The label is taller than wide, so the name's first character meets the top edge, where the
    // frame is.
    ASSERT_GT(r.bottom, r.right);
    // grp_title*.bmp: a frame 4 pixels deep on a picture 140 wide, scaled to the window;
    // one clear row more inside it.
    const int frame = (4 * r.right + 139) / 140 + 1;
    // A row has ink if one of its pixels is nearly black in all three channels; lighter pixels,
    // such as pale edges of the letters, do not count.
    auto ink = [&](int y) {
      for (int x = 0; x < r.right; ++x) {
        const COLORREF c = plat::test::WindowPixel(label, x, y);
        if (GetRValue(c) < 40 && GetGValue(c) < 40 && GetBValue(c) < 40) return true;
      }
      return false;
    };
    // Stays -1 if no row has ink. The assertion then stops the test, since the check of the bottom
    // rows would pass on a label with no text at all.
    int first = -1;
    for (int y = 0; y < r.bottom && first < 0; ++y)
      if (ink(y)) first = y;
    ASSERT_GE(first, 0) << "the name is drawn";
    EXPECT_GE(first, frame);
    for (int y = r.bottom - frame; y < r.bottom; ++y) EXPECT_FALSE(ink(y)) << y;
  }
}

// Commands go straight to the frame here, without the view. The second argument tells which screen
// sent the command: 0 for the shelf, 1 for the ledger.
TEST_F(Varo3WindowTest, FrameButtonsFollowPendingOperations) {
  MakeCabinet();
  Open();
  frame_->OnCommandMsg(ID_TANA_DEL, 0);
  EXPECT_TRUE(Pressed(ID_TANA_DEL));
  frame_->OnCommandMsg(ID_TANA_MOVE, 0);
  // The delete is still pending, so the move does not get its button pressed; only after a cancel
  // can it be armed.
  EXPECT_FALSE(Pressed(ID_TANA_MOVE));
  frame_->OnCommandMsg(ID_TANA_CANCEL, 0);
  EXPECT_FALSE(Pressed(ID_TANA_DEL));
  frame_->OnCommandMsg(ID_TANA_MOVE, 0);
  EXPECT_TRUE(Pressed(ID_TANA_MOVE));
  frame_->OnCommandMsg(ID_TANA_CANCEL, 0);
  // The ledger's toolbar: the in-drawer moves press 移動.
  frame_->OnScreenMsg(3);
  frame_->OnCommandMsg(ID_DAI_INMOVE2, 1);
  EXPECT_TRUE(Pressed(ID_DAI_MOVE));
  frame_->OnCommandMsg(ID_DAI_DEL, 1);
  EXPECT_FALSE(Pressed(ID_DAI_DEL));
  frame_->OnCommandMsg(ID_DAI_CANCEL, 1);
  EXPECT_FALSE(Pressed(ID_DAI_MOVE));
}

// Sends the commands through the view, so the refusal has to hold in two places at once: the
// shelf's m_pending and the frame's buttons must still agree after it.
TEST_F(Varo3WindowTest, DeleteThenMoveIsRefusedAndTheDeleteStays) {
  MakeCabinet();
  Open();
  Command(ID_TANA2_DEL);   // the invoice-menu delete is routed as 32782 to the frame
  EXPECT_EQ(tana_->m_pending, 1);
  EXPECT_TRUE(Pressed(ID_TANA_DEL));
  Command(ID_TANA_MOVE);
  EXPECT_EQ(LastText(), "削除中です。(取消を選択)");
  EXPECT_EQ(boxes_->boxes().back().caption, "確認");
  EXPECT_EQ(tana_->m_pending, 1);
  EXPECT_FALSE(Pressed(ID_TANA_MOVE));
  Command(ID_TANA_CANCEL);
  EXPECT_EQ(tana_->m_pending, -1);
  EXPECT_FALSE(Pressed(ID_TANA_DEL));
}

// A copy takes two clicks, source and then target. A used target neither shows a message nor ends
// the operation, so the user can go on and click a free slot.
TEST_F(Varo3WindowTest, CustomerCopiedOntoAnEmptySlotButNotOntoAUsedOne) {
  MakeCabinet();
  Open();
  Command(ID_TANA_COPY);
  ClickTan(3);
  EXPECT_EQ(tana_->m_pending, 3);
  ClickTan(8);   // used: nothing, the copy stays pending
  EXPECT_EQ(tana_->m_pending, 3);
  EXPECT_EQ(S().tan.rec[7].flag, 0);
  ClickTan(7);
  EXPECT_EQ(tana_->m_pending, -1);
  EXPECT_EQ(S().tan.rec[7].flag, 1);
  EXPECT_EQ(std::string(S().tan.rec[7].name), "山田設備");
  // The copy brings the ledger along: year 8, group 0, slot 7 now has records of kind 1.
  EXPECT_EQ(HasHikRecords(8, 0, 7, 1), 1);
}

// Both refusals leave m_pending at 5, so the chosen source is kept and another target can still be
// clicked.
TEST_F(Varo3WindowTest, GroupMovesOntoAUsedSlotOrIntoAnotherYearAreRefused) {
  MakeCabinet();
  Open();
  Command(ID_TANA_MOVE);
  ClickGroup(0);
  EXPECT_EQ(tana_->m_pending, 5);
  ClickGroup(1);
  EXPECT_EQ(LastText(), "ｸﾞﾙｰﾌﾟの登録されている所への移動はできません。");
  EXPECT_EQ(tana_->m_pending, 5);
  // Another year: its group table is empty, so slot 0 is free there.
  tana_->SelectYear(3);   // year index 9
  ClickGroup(0);
  EXPECT_EQ(LastText(), "違う年度への移動はできません。");
  EXPECT_EQ(tana_->m_pending, 5);
  Command(ID_TANA_CANCEL);
}

// The pending value stays 4 and does not become 5: the move is still armed, but an unused group is
// not taken as its source.
TEST_F(Varo3WindowTest, MoveOfAnUnusedGroupShowsResourceFive) {
  MakeCabinet();
  Open();
  Command(ID_TANA_MOVE);
  ClickGroup(2);
  EXPECT_EQ(LastText(), "この棚には、取り引き先が登録されていません。");
  EXPECT_EQ(boxes_->boxes().back().caption, "エラー");
  EXPECT_EQ(tana_->m_pending, 4);
}

TEST_F(Varo3WindowTest, AddressPrintingOpensItsDialogAndChangesNothing) {
  MakeCabinet();
  Open();
  Command(ID_TANA_ADDRPRN);
  EXPECT_TRUE(boxes_->boxes().empty());
  // Asserted and not merely expected, because the next line reads element 0.
  ASSERT_EQ(1u, driver_->opened().size());
  EXPECT_EQ(4455, driver_->opened()[0]);
  EXPECT_EQ(tana_->m_pending, -1);
}

// A refused name leaves the dialog open, so one handler can press OK three times: too long, empty,
// then accepted. The box for the length comes first, which is why the empty name's message is at
// index 1.
TEST_F(Varo3WindowTest, NewGroupNameIsCheckedForLengthAndEmptiness) {
  MakeCabinet();
  Open();
  driver_->On(IDD_TANANEW, [](CDialog& d) {
    plat::test::SetControlText(d, IDC_GRPNAME, "12345678901234567");  // 17 bytes
    plat::test::PressButton(d, IDOK);
    plat::test::SetControlText(d, IDC_GRPNAME, "");
    plat::test::PressButton(d, IDOK);
    plat::test::SetControlText(d, IDC_GRPNAME, "新棚");
    plat::test::PressButton(d, IDOK);
  });
  Command(ID_TANA_NEW);
  ASSERT_GE(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[1].text, "グループ名が指定されていません。");
  // Groups 0 and 1 are used in the test cabinet, so the new group goes into slot 2, which also
  // becomes the selected one.
  EXPECT_EQ(S().grpSlot, 2);
  EXPECT_EQ(std::string(S().grp.rec[2].name), "新棚");
}

TEST_F(Varo3WindowTest, CustomerDeleteDialogDisablesAndAsks) {
  MakeCabinet();
  Open();
  // Both start as true, so a handler that never ran would show up as a failure of the IDC_TD_SEIK
  // check.
  bool mituEnabled = true, seikEnabled = true;
  driver_->On(IDD_TORIHIKIDEL, [&](CDialog& d) {
    mituEnabled = d.GetDlgItem(IDC_TD_MITU)->IsWindowEnabled();
    seikEnabled = d.GetDlgItem(IDC_TD_SEIK)->IsWindowEnabled();
    plat::test::PressButton(d, IDC_TD_TANA);   // answered No: stays open
    plat::test::PressButton(d, IDC_TD_TANA);   // answered Yes
  });
  // The answers are used up in the order given, so the first press of the button meets No and the
  // second Yes.
  boxes_->Answer(IDNO);
  boxes_->Answer(IDYES);
  Command(ID_TANA_DEL);
  ClickTan(3);
  EXPECT_TRUE(mituEnabled);
  EXPECT_FALSE(seikEnabled);
  ASSERT_EQ(boxes_->boxes().size(), 2u);
  EXPECT_EQ(boxes_->boxes()[0].text, "本当によろしいですか。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "棚削除");
  EXPECT_EQ(S().tan.rec[3].flag, 0);
  EXPECT_EQ(tana_->m_pending, -1);
}

// With nothing pending, a click on an empty slot opens the dialog for a new customer. The handler
// notes the starting values before it changes the fields.
TEST_F(Varo3WindowTest, NewCustomerOnAnEmptySlotWithRatesAndReflect) {
  MakeCabinet();
  Open();
  std::string rate1, rate2;
  int reflect = -1;
  driver_->On(IDD_TORIHIKINEW, [&](CDialog& d) {
    char buf[16] = {};
    d.GetDlgItemText(IDC_TK_BUKAKE1, buf, sizeof buf);
    rate1 = buf;
    d.GetDlgItemText(IDC_TK_BUKAKE2, buf, sizeof buf);
    rate2 = buf;
    reflect = (int)d.IsDlgButtonChecked(IDC_TK_REFLECT);
    // The arrows stop at 200 and at 0.
    d.SetDlgItemText(IDC_TK_BUKAKE1, "200");
    ::SendMessage(d.m_hWnd, WM_VSCROLL, SB_LINEUP, (LPARAM)::GetDlgItem(d.m_hWnd, IDC_TK_BAR1));
    d.SetDlgItemText(IDC_TK_BUKAKE2, "0");
    ::SendMessage(d.m_hWnd, WM_VSCROLL, SB_LINEDOWN, (LPARAM)::GetDlgItem(d.m_hWnd, IDC_TK_BAR2));
    plat::test::SetControlText(d, IDC_TK_NAME, "新規商会");
    plat::test::SetControlText(d, IDC_TK_CHOU, "本町");
    plat::test::PressButton(d, IDOK);
  });
  ClickTan(5);
  EXPECT_EQ(rate1, "100");
  EXPECT_EQ(rate2, "100");
  EXPECT_EQ(reflect, 1);
  const cabinet::TanRecord& r = S().tan.rec[5];
  EXPECT_EQ(r.flag, 1);
  EXPECT_EQ(std::string(r.name), "新規商会");
  EXPECT_EQ(r.bukake1, 200);
  EXPECT_EQ(r.bukake2, 0);
  EXPECT_EQ(r.reflect, 1);
}

// Files under the stem the next customer number makes (an older shelf file restored after
// a customer of that number was made): a new customer keeps them byte for byte and takes
// the next number whose stem no file uses.
TEST_F(Varo3WindowTest, ANewCustomerTakesAStemNoFileUses) {
  MakeCabinet();
  Open();
  // Numbers 1 (slot 3) and 2 (slot 8) are taken; 3 is the next.
  const std::string first = cabinet::FieldText(S().tan.rec[3].hikStem);
  ASSERT_EQ(first.size(), 6u);
  // The last two characters of the stem are the customer number, so replacing them gives the stems
  // of numbers 3 and 4.
  const std::string taken = first.substr(0, 4) + "03", free = first.substr(0, 4) + "04";
  // The contents differ from file to file, so an overwritten or exchanged file is noticed as well
  // as a deleted one. The first block is all zero bytes: a ledger file without a used record still
  // makes its stem taken.
  const std::map<std::string, std::string> older = {
      {DataFolder(1) + taken + ".hik", std::string(sizeof(cabinet::HikBlock), '\0')},
      {DataFolder(1) + taken + "011.atr", "older attributes"},
      {DataFolder(1) + taken + "011.dt1", "older sheet"},
      {DataFolder(1) + taken + "011-1.rzf", "older drawing"},
      {DataFolder(2) + taken + ".hik", std::string(sizeof(cabinet::HikBlock), '\1')},
      {DataFolder(2) + taken + "011.dt1", "older invoice"}};
  for (const auto& [path, bytes] : older) Put(path, bytes);
  driver_->On(IDD_TORIHIKINEW, [&](CDialog& d) {
    plat::test::SetControlText(d, IDC_TK_NAME, "新規商会");
    plat::test::PressButton(d, IDOK);
  });
  ClickTan(5);
  const cabinet::TanRecord& r = S().tan.rec[5];
  ASSERT_EQ(r.flag, 1);
  // The number moves on together with the stem; slot 5 has no influence on either.
  EXPECT_EQ(r.tanNo, 4);
  EXPECT_EQ(cabinet::FieldText(r.hikStem), free);
  for (const auto& [path, bytes] : older)
    EXPECT_TRUE(Has(path) && Get(path) == bytes) << path << (Has(path) ? " changed" : " gone");
  for (int kind : {1, 2}) EXPECT_TRUE(Has(DataFolder(kind) + free + ".hik")) << kind;
}

// The fax case runs first and its value has to survive the second edit of the same customer, which
// the last two checks confirm.
TEST_F(Varo3WindowTest, ChangedTownShowsTheNoticeButAChangedFaxDoesNot) {
  MakeCabinet();
  LoadGrpTable(8);
  LoadTanTable(8, 0);
  S().tan.rec[3].reflect = 1;
  SaveTanRecord(8, 0, 3);
  ResetCabinet();
  Open();
  struct Case { int field; const char* text; bool notice; };
  const Case cases[] = {{IDC_TK_FAX, "03-0000", false}, {IDC_TK_CHOU, "新町", true}};
  for (const Case& c : cases) {
    // The list of boxes grows over the whole test, so it is emptied before each case to count only
    // the boxes of that edit.
    boxes_->Clear();
    std::string caption;
    driver_->On(IDD_TORIHIKICHG, [&](CDialog& d) {
      CString t;
      d.GetWindowText(t);
      caption = (const char*)t;
      plat::test::SetControlText(d, c.field, c.text);
      plat::test::PressButton(d, IDOK);
    });
    Command(ID_TANA_CHG);
    ClickTan(3);
    EXPECT_EQ(caption, "取引先を修正する(" + cabinet::FieldText(S().tan.rec[3].hikStem) + ")");
    EXPECT_EQ(boxes_->boxes().size(), c.notice ? 1u : 0u) << c.text;
    EXPECT_EQ(tana_->m_pending, -1);
  }
  EXPECT_EQ(cabinet::FieldText(S().tan.rec[3].chou), "新町");
  EXPECT_EQ(std::string(S().tan.rec[3].fax), "03-0000");
}

// The button ids 11, 24 and 12 give the digit 1, the hyphen and the digit 2, each in full width
// because the half-width choice is switched off and the full-width one on.
TEST_F(Varo3WindowTest, KeypadAppendsFullWidthPiecesAndChecksItsLength) {
  MakeCabinet();
  Open();
  std::string result;
  driver_->On(IDD_HOJOINPUT, [&](CDialog& d) {
    plat::test::PressButton(d, IDC_HJ_CE);
    plat::test::SetCheck(d, IDC_HJ_HAN, 0);
    plat::test::SetCheck(d, IDC_HJ_ZEN, 1);
    plat::test::PressButton(d, 11);
    plat::test::PressButton(d, 24);
    plat::test::PressButton(d, 12);
    char buf[64] = {};
    d.GetDlgItemText(IDC_HJ_EDIT, buf, sizeof buf);
    result = buf;
    // 15 bytes against the m_max of 14 set below. OK is refused with a message and the dialog
    // stays open, which is why the cancel after it decides what DoModal returns.
    plat::test::SetControlText(d, IDC_HJ_EDIT, "012345678901234");   // 15 bytes
    plat::test::PressButton(d, IDOK);
    plat::test::PressButton(d, IDCANCEL);
  });
  CHojoInputDlg pad(view_);
  pad.m_max = 14;
  pad.m_caption = "TELの入力";
  EXPECT_EQ(pad.DoModal(), IDCANCEL);
  EXPECT_EQ(result, "１－２");
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "設定文字が長すぎます。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "ｴﾗｰ");
}

// The arguments are the system menu and the debug setting. 0x10000000 is WS_VISIBLE, and with the
// menu come WS_SYSMENU, WS_THICKFRAME and WS_MINIMIZEBOX, 0x000E0000 together. Debug 0 adds
// WS_MAXIMIZEBOX (0x00010000) to these, while without the menu debug 2 adds only the sizing
// border.
TEST(Varo3Frame, WindowStyleFromSystemMenuAndDebug) {
  EXPECT_EQ(Varo3FrameStyle(1, 2), 0x100E0000u);
  EXPECT_EQ(Varo3FrameStyle(1, 0), 0x100F0000u);
  EXPECT_EQ(Varo3FrameStyle(0, 2), 0x10040000u);
  EXPECT_EQ(Varo3FrameStyle(0, 0), 0x10000000u);
}

// Records the sounds handed to the sound player.
class SoundRecorder : public CWnd {
 public:
  std::vector<int> sounds;
  // The sound number arrives in the WPARAM. TRUE marks the message as handled; everything else has
  // to reach CWnd, which the window needs for its ordinary messages.
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
    if (msg == WEMBLY3_WM_PLAY) {
      sounds.push_back((int)w);
      *r = 0;
      return TRUE;
    }
    return CWnd::OnMessage(msg, w, l, r);
  }
};

TEST_F(Varo3WindowTest, RoutedCommandsPlayTheirSoundAndPressTheirButton) {
  MakeCabinet();
  Open();
  SoundRecorder player;
  player.CreateEx(0, nullptr, "KORVIN-SOUND-TEST", WS_POPUP, RECT{0, 0, 1, 1}, nullptr, 0);
  // The player's handle has to be in place and sound switched on before the first command, or the
  // recorder would receive nothing.
  Varo3Program().soundHelper = player.m_hWnd;
  MyPlaySoundSet(1);
  Command(ID_TANA2_MOVE);   // sound 5, then 32786 to the frame, then the shelf arms 移動
  EXPECT_EQ(player.sounds, (std::vector<int>{5}));
  EXPECT_TRUE(Pressed(ID_TANA_MOVE));
  EXPECT_EQ(tana_->m_pending, 4);
  Command(ID_TANA2_CANCEL);  // sound 2; 999 releases the buttons
  EXPECT_EQ(player.sounds, (std::vector<int>{5, 2}));
  EXPECT_FALSE(Pressed(ID_TANA_MOVE));
  EXPECT_EQ(tana_->m_pending, -1);
  // A ledger command waits for the ledger.
  Command(ID_DAI_DEL);
  EXPECT_EQ(view_->m_daichou->m_pending, -1);
  MyPlaySoundSet(0);
  // The handle is program-wide, so it is cleared before the window it names is destroyed.
  Varo3Program().soundHelper = nullptr;
  player.DestroyWindow();
}

// Follows one hover through its timers: the hint is filled at once but hidden, then shown, then
// the preview is loaded, then the hint goes away by itself.
TEST_F(Varo3WindowTest, HintShowsAfterItsDelayHidesAndAsksForThePreview) {
  MakeCabinet();
  LoadGrpTable(8);
  LoadTanTable(8, 0);
  cabinet::PutText(S().tan.rec[3].busho, "設備工事部");
  SaveTanRecord(8, 0, 3);
  ResetCabinet();
  Open();
  tana_->m_preview = 1;
  CHintWnd& hint = *tana_->m_hint;
  tana_->HoverTan(3, CPoint(10, 10));
  RECT r;
  hint.GetWindowRect(&r);
  EXPECT_EQ(r.bottom - r.top, 20);
  EXPECT_EQ(std::string((const char*)hint.m_text), "設備工事部");
  EXPECT_FALSE(hint.IsWindowVisible()) << "not before 500 ms";
  // Pumps messages in steps of 10 until the condition holds, at most 1000 times, so the timers can
  // fire without a fixed wait. The condition is asked once more at the end to give the result.
  auto poll = [](auto cond) {
    for (int i = 0; i < 1000 && !cond(); ++i) plat::PumpMessages(10);
    return cond();
  };
  EXPECT_TRUE(poll([&] { return hint.IsWindowVisible() != FALSE; }));
  EXPECT_TRUE(poll([&] { return tana_->m_pane->loads == 1; })) << "timer 3 asked for the drawer";
  EXPECT_EQ(tana_->m_pane->m_shownSlot, 3);
  EXPECT_TRUE(poll([&] { return hint.IsWindowVisible() == FALSE; })) << "hidden 2 s after it showed";
  // An empty slot stops the hint and asks for no preview.
  tana_->HoverTan(4, CPoint(10, 10));
  plat::PumpMessages(50);
  EXPECT_FALSE(hint.IsWindowVisible());
}

// The hint goes with its screen: a customer hovered just before the ledger opens shows no
// hint over the ledger and asks for no preview, and a hint that is up goes at once.
TEST_F(Varo3WindowTest, TheHintGoesWithItsScreen) {
  MakeCabinet();
  LoadGrpTable(8);
  LoadTanTable(8, 0);
  cabinet::PutText(S().tan.rec[3].busho, "工事部");
  SaveTanRecord(8, 0, 3);
  ResetCabinet();
  Open();
  tana_->m_preview = 1;
  CHintWnd& hint = *tana_->m_hint;
  // Messages have to be pumped between looks, as the hint's timers are delivered through the
  // message queue.
  auto shownOrAsked = [&] {
    plat::PumpMessages(10);
    return hint.IsWindowVisible() != FALSE || tana_->m_pane->loads != 0;
  };
  // Hovered, then the ledger opens before the hint's delay is over.
  tana_->HoverTan(3, CPoint(10, 10));
  ASSERT_FALSE(hint.IsWindowVisible());
  view_->OpenCustomerLedger(3);
  EXPECT_FALSE(plat::test::WaitUntil(shownOrAsked, 3000)) << "a hint or preview of the shelf came later";

  // Back on the shelf, a hint that is up leaves with the screen.
  view_->ShowShelfScreen();
  plat::PumpMessages(20);
  // The pointer passes over slot 8 first, so customer 3 is entered from another customer, as in a
  // real movement.
  tana_->HoverTan(8, CPoint(10, 10));
  tana_->HoverTan(3, CPoint(12, 12));
  ASSERT_TRUE(plat::test::WaitUntil([&] {
    plat::PumpMessages(10);
    return hint.IsWindowVisible() != FALSE;
  }, 20000));
  view_->OpenCustomerLedger(3);
  EXPECT_FALSE(hint.IsWindowVisible());
  // Only the hint is watched this time: it was up before the ledger opened, so it may already have
  // asked for the preview.
  EXPECT_FALSE(plat::test::WaitUntil([&] {
    plat::PumpMessages(10);
    return hint.IsWindowVisible() != FALSE;
  }, 3000));
}

// The right-click menu stays while it is open: a hint on its delay, or one already up,
// goes before the menu opens, since a window appearing or leaving meanwhile closes it.
TEST_F(Varo3WindowTest, RightClickMenuOfTheShelfIsNotTakenAwayByTheHint) {
  MakeCabinet();
  LoadGrpTable(8);
  LoadTanTable(8, 0);
  cabinet::PutText(S().tan.rec[3].busho, "工事部");
  SaveTanRecord(8, 0, 3);
  ResetCabinet();
  Open();
  CHintWnd& hint = *tana_->m_hint;
  bool visibleAtOpen = false, appeared = false;
  int menus = 0;
  plat::SetPopupMenuAnswerer([&](HMENU, int, int) -> UINT {
    ++menus;
    // Read before any message is pumped, so it tells whether the hint was already gone when the
    // menu opened, while the wait after it catches a hint that comes later. 3000 ms is well past
    // the hint's delay of 500 ms.
    visibleAtOpen = hint.IsWindowVisible() != FALSE;
    // The menu's own loop: the user reads it for a while.
    appeared = plat::test::WaitUntil([&] {
      plat::PumpMessages(10);
      return hint.IsWindowVisible() != FALSE;
    }, 3000);
    // 0 stands for a menu closed without a choice, so no command follows.
    return 0;
  });
  struct Case {
    const char* what;
    bool hintUp;   // the hint has appeared before the click
    HWND (*window)(CTanaFrame*);
  };
  const Case cases[] = {
      {"customer, hint on its delay", false, [](CTanaFrame* t) { return t->m_tans[3].m_hWnd; }},
      {"customer, hint up", true, [](CTanaFrame* t) { return t->m_tans[3].m_hWnd; }},
      {"group, hint on its delay", false, [](CTanaFrame* t) { return t->m_groups[0].m_hWnd; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tana_->HoverTan(8, CPoint(10, 10));
    tana_->HoverTan(3, CPoint(12, 12));
    if (c.hintUp) {
      ASSERT_TRUE(plat::test::WaitUntil([&] {
        plat::PumpMessages(10);
        return hint.IsWindowVisible() != FALSE;
      }, 20000));
    }
    const int before = menus;
    ::SendMessage(c.window(tana_), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    plat::PumpMessages(20);
    // Without this count the two checks below would pass on values left from the previous case if
    // no menu had opened.
    ASSERT_EQ(menus, before + 1);
    EXPECT_FALSE(visibleAtOpen);
    EXPECT_FALSE(appeared);
  }
  // The answerer refers to local variables of this test, so it must not outlive them.
  plat::SetPopupMenuAnswerer(nullptr);
}

// The first line of param.txt selects the invoice side, and both it and the help setting are read
// while opening, so they are set before Open.
TEST_F(Varo3WindowTest, InvoiceSideWithoutHelpHasNoHelpButtonAndTheInvoiceListPicture) {
  MakeCabinet();
  Varo3Program().help = 0;
  Put(std::string(GetWorkDrv().c_str()) + "param.txt", "2\r\n");
  Open();
  EXPECT_EQ(S().screenKind, 2);
  CToolBarCtrl& bar = frame_->ToolBar().GetToolBarCtrl();
  // A negative index means that the toolbar has no button for the command.
  EXPECT_LT(bar.CommandToIndex(ID_V3_HELP), 0);
  const int at = bar.CommandToIndex(ID_V3_PREVIEW);
  ASSERT_GE(at, 0);
  TBBUTTON b{};
  bar.GetButton(at, &b);
  EXPECT_EQ(b.iBitmap, 13) << "the added picture follows the strip's 13 images";
  char title[64] = {};
  ::GetWindowText(frameHwnd_, title, sizeof title);
  EXPECT_STREQ(title, "請求書作成「取引先選択」");
  // Back from the ledger the picture is put again.
  ClickTan(3);
  Command(ID_DAI_TANA);
  plat::PumpMessages(50);
  bar.GetButton(bar.CommandToIndex(ID_V3_PREVIEW), &b);
  // Only a lower limit, because putting the picture in again may give it a later index than 13.
  EXPECT_GE(b.iBitmap, 13);
}

// The focus notice is sent by hand for each field, as its edit control would send it. Item 0 of
// the same list then gives two different texts, which shows that the list is refilled for the
// field last entered.
TEST_F(Varo3WindowTest, HistoryListFillsTheFieldThatHadTheFocus) {
  MakeCabinet();
  ASSERT_EQ(UpdateHist(61, "履歴商会"), 1);
  ASSERT_EQ(UpdateHist(65, "営業部"), 1);
  Open();
  std::string name, busho;
  driver_->On(IDD_TORIHIKINEW, [&](CDialog& d) {
    HWND edit = ::GetDlgItem(d.m_hWnd, IDC_TK_NAME);
    ::SendMessage(d.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_TK_NAME, EN_SETFOCUS), (LPARAM)edit);
    plat::test::SelectItem(d, IDC_TK_HIST, 0);
    edit = ::GetDlgItem(d.m_hWnd, IDC_TK_BUSHO);
    ::SendMessage(d.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_TK_BUSHO, EN_SETFOCUS), (LPARAM)edit);
    plat::test::SelectItem(d, IDC_TK_HIST, 0);
    char buf[64] = {};
    d.GetDlgItemText(IDC_TK_NAME, buf, sizeof buf);
    name = buf;
    d.GetDlgItemText(IDC_TK_BUSHO, buf, sizeof buf);
    busho = buf;
    plat::test::PressButton(d, IDCANCEL);
  });
  ClickTan(5);
  EXPECT_EQ(name, "履歴商会");
  EXPECT_EQ(busho, "営業部");
  EXPECT_EQ(S().tan.rec[5].flag, 0) << "cancelled";
}

// A copied group is a new one and gets the next number, 3, after the cabinet's 1 and 2. A move
// only changes the slot.
TEST_F(Varo3WindowTest, GroupCopiedAndMovedWithinTheYear) {
  MakeCabinet();
  Open();
  Command(ID_TANA_COPY);
  ClickGroup(0);
  EXPECT_EQ(tana_->m_pending, 3);
  ClickGroup(2);
  EXPECT_EQ(tana_->m_pending, -1);
  EXPECT_EQ(S().grp.rec[2].flag, 1);
  EXPECT_EQ(S().grp.rec[2].grpNo, 3);
  Command(ID_TANA_MOVE);
  ClickGroup(1);
  ClickGroup(4);
  EXPECT_EQ(tana_->m_pending, -1);
  EXPECT_EQ(S().grp.rec[1].flag, 0);
  EXPECT_EQ(S().grp.rec[4].grpNo, 2) << "a moved group keeps its number";
  EXPECT_EQ(std::string(S().grp.rec[4].name), "西");
}

// The copy dialog proposes the year on screen as its target, so pressing OK without a change is
// already the refused case.
TEST_F(Varo3WindowTest, YearCopyOntoItselfAndAYearDeleteAnsweredNo) {
  MakeCabinet();
  Open();
  driver_->On(IDD_YEARCOPY, [](CDialog& d) {
    char buf[16] = {};
    d.GetDlgItemText(IDC_YC_TARGET, buf, sizeof buf);
    EXPECT_STREQ(buf, "2005");
    plat::test::PressButton(d, IDOK);
  });
  Command(ID_TANA_YEARCOPY);
  EXPECT_EQ(LastText(), "複写元と複写先が同じです。");
  // The stem is noted before the delete, since the record it comes from is gone afterwards. The
  // assertion makes sure there are files, so that the empty list at the end means something.
  const std::string drawer = cabinet::FieldText(S().tan.rec[3].hikStem);
  ASSERT_FALSE(ListCustomerFiles(DataFolder(1), drawer).empty());
  // 削除 on a year: the first question answered No leaves everything and ends the delete.
  boxes_->Answer(IDNO);
  Command(ID_TANA_DEL);
  ::SendMessage(tana_->m_years[2].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  plat::PumpMessages(20);
  EXPECT_EQ(LastText(), "この年度の全ての見積/請求書を削除します。");
  EXPECT_EQ(tana_->m_pending, -1);
  // The table is loaded again, so the check sees what is stored and not only what was left in
  // memory.
  LoadGrpTable(8);
  EXPECT_EQ(S().grp.rec[0].flag, 1);
  // Both answered Yes: the year's files go.
  boxes_->Answer(IDYES);
  boxes_->Answer(IDYES);
  Command(ID_TANA_DEL);
  ::SendMessage(tana_->m_years[2].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  plat::PumpMessages(20);
  EXPECT_EQ(boxes_->boxes().back().caption, "年削除");
  EXPECT_EQ(S().grp.rec[0].flag, 0);
  EXPECT_FALSE(Has(TanFilePathOfStem("0501")));
  EXPECT_TRUE(ListCustomerFiles(DataFolder(1), drawer).empty());
}

// The 21 in the first line of param.txt leads straight to the ledger, without a click on the
// shelf. The customer comes from the slot remembered by WriteLastTanV3, the address from the later
// line of the file.
TEST_F(Varo3WindowTest, BackFromVaro4ToTheLedgerOfTheRememberedCustomer) {
  MakeCabinet();
  WriteLastTanV3(3);
  Put(std::string(GetWorkDrv().c_str()) + "param.txt", "21\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n100-0001\r\n");
  Open();
  EXPECT_EQ(view_->m_active, 2);
  CDaichouWnd* d = view_->m_daichou.get();
  EXPECT_EQ(d->m_name, "山田設備");
  EXPECT_EQ(d->m_address[0], "100-0001");
  int used = 0;
  for (const auto& r : S().hik.rec) used += r.flag != 0;
  // Counts the used records only; the table has a fixed number of places and the rest have flag 0.
  EXPECT_EQ(used, 2);
  EXPECT_EQ(frame_->LoadedToolbar(), 3);
}

// Face and place are read back after WM_CLOSE, when the frame has stored them. The place is kept
// with debug at 2, which therefore has to be set before Open.
TEST_F(Varo3WindowTest, FaceIsKeptAtTheEndAndDebugTwoStoresThePlace) {
  MakeCabinet();
  Varo3Program().debug = 2;
  Open();
  Command(ID_V3_MINCHO);
  EXPECT_EQ(ScreenFace(), "ＭＳ 明朝");
  ::MoveWindow(frameHwnd_, 10, 20, 700, 500, TRUE);
  plat::PumpMessages(20);
  ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
  plat::PumpMessages(20);
  char face[64] = {};
  EXPECT_STREQ(GetFontV3(face), "ＭＳ 明朝");
  RECT r{};
  ASSERT_EQ(GetWindowIni(&r, 3), 1);
  // The window was made 700 wide, and up to 20 pixels more are allowed for what the borders add.
  EXPECT_GE(r.right - r.left, 700) << "the outer rectangle, borders included";
  EXPECT_LE(r.right - r.left, 720);
  // The face is shared by the whole program, so it is put back for the tests that follow.
  ScreenFace() = "ＭＳ ゴシック";
}

}  // namespace
