// The ledger screen: its layout on the design grid, scrolling of the list and the book
// tabs, and what a click on an entry does for each pending command and open kind.
#include <cstdlib>
#include <filesystem>
#include <map>

#include "cabinettree.h"
#include "mitupreview.h"
#include "plat/cp932.h"
#include "plat/paint.h"
#include "uldratest/testsupport.h"
#include "hintwnd.h"
#include "tirnel3/settings_general.h"
#include "gavrin3/sheetfile.h"
#include "ledgerdlgs.h"
#include "ledgerops.h"
#include "mitusheets.h"
#include "sougoumitu.h"
#include "tirnel3/settings_calc.h"
#include "folderref/folderrefdlg.h"
#include "folderref/testing/cases.h"
#include "plat/paths.h"
#include "plat/profile.h"
#include "plat/dialogdriver.h"
#include "plat/uiseams.h"
#include "plat/windowpictures.h"
#include "searchdlgs.h"
#include "yuubinref.h"
#include "tanadlgs.h"
#include "tirnel3/param.h"
#include "varo3winfixture.h"

// Checks varo3's ledger by sending window messages to a real frame and reading back the cabinet
// state, the files on disk and the parameters left for a child program. A test makes a cabinet,
// opens the ledger through the shelf, arms a command and clicks an entry, in that order, because a
// click's meaning depends on the pending code. Modal dialogs are answered by handlers registered
// before the command that opens them, and message boxes are recorded for later checks. The layout
// tests need no window and call the geometry functions directly. Tests that start a program
// replace it with a small child and wait for what it writes.
CVaro3App theApp;

namespace {

// Entries fill two columns row by row: index 7 is the right column of the fourth row, so its top
// is 250 + 3 * 330 = 1240. With the book display a column keeps three quarters of its width, 1320
// * 3 / 4 = 990, and starts after the 660 left for the books.
TEST(Varo3LedgerLayout, PanesWithAndWithoutTheBookDisplay) {
  RECT p[8];
  LayoutPanesOf(2740, 1580, false, p);
  EXPECT_EQ(p[0].left, 0);
  EXPECT_EQ(p[1].left, 1320);
  EXPECT_EQ(p[1].right, 2640);
  EXPECT_EQ(p[0].top, 250);
  EXPECT_EQ(p[7].top, 250 + 3 * 330);
  EXPECT_EQ(p[7].bottom, 250 + 4 * 330);
  LayoutPanesOf(2740, 1580, true, p);
  EXPECT_EQ(p[0].left, 660);              // half a column
  EXPECT_EQ(p[0].right, 660 + 990);       // a quarter narrower
  EXPECT_EQ(p[1].left, 660 + 990);
  // A client of another size truncates each term apart.
  LayoutPanesOf(1000, 700, false, p);
  // Integer division comes after the multiplication: 1000 * 1320 / 2740 is 481, not 482. The
  // second row starts at 110 + 146 = 256, the header height and the row height scaled one by one.
  EXPECT_EQ(p[1].left, 1000 * 1320 / 2740);
  EXPECT_EQ(p[2].top, 700 * 250 / 1580 + 700 * 330 / 1580);
}

// Worked through at design size: each list is h = (1330 - 33) / 2 = 648 high, the 33 being three
// gaps of g = 11. The upper list runs from 261 to 909 and the lower one starts at 920. A tab is s
// = (648 - 11) / 5 = 127 high, so the fifth tab's top is 909 - 635 = 274.
TEST(Varo3LedgerLayout, TabsRiseFromTheBottomOfEachList) {
  const TabLayout t = LayoutTabsOf(2740, 1580);
  EXPECT_EQ(t.bookWidth, 660);
  EXPECT_EQ(t.g, 11);
  const int h = ((1580 - 250) - 33) / 2;
  EXPECT_EQ(t.upper.top, 261);
  EXPECT_EQ(t.upper.bottom, 261 + h);
  EXPECT_EQ(t.lower.top, 261 + h + 11);
  EXPECT_EQ(t.s, (h - 11) / 5);
  // Tab 0 sits at the bottom and higher indexes go up, so tab order is the reverse of the screen's
  // top-down order.
  EXPECT_EQ(t.tabs[0][0].bottom, t.upper.bottom);
  EXPECT_EQ(t.tabs[0][4].top, t.upper.bottom - 5 * t.s);
  EXPECT_EQ(t.tabs[1][0].right, 660 - 11 - 44 - 1);
  EXPECT_EQ(t.bars[1].left, 660 - 11 - 11 - 44);
  EXPECT_EQ(t.bars[1].top, t.lower.bottom - 5 * t.s);
}

// Kinds 1 and 2 have the fourth button and the radio buttons; kinds 3, 4, 8 and 9 have neither.
// The second button moves and changes width with the kind and, between kinds 1 and 2 here, with
// the CAD button, so both are in the table.
TEST(Varo3LedgerLayout, ButtonsByScreenKindAndCadButton) {
  struct Case { int kind; bool cad; bool b4; int b2x, b2w; int radios; int lastRadioX; };
  const Case cases[] = {
      {1, true, true, 1800, 450, 6, 2550}, {2, false, true, 1800, 375, 5, 2400},
      {3, false, false, 1500, 550, 0, 0},  {4, true, false, 1500, 550, 0, 0},
      {8, false, false, 2175, 375, 0, 0},  {9, true, false, 2175, 375, 0, 0},
  };
  for (const Case& c : cases) {
    ButtonLayout l = LayoutButtonsOf(2740, 1580, c.kind, c.cad);
    EXPECT_TRUE(l.place2) << c.kind;
    EXPECT_EQ(l.place4, c.b4) << c.kind;
    EXPECT_EQ(l.b2.left, c.b2x) << c.kind;
    EXPECT_EQ(l.b2.right - l.b2.left, c.b2w) << c.kind;
    // Unplaced radio buttons are skipped, so last ends as the left edge of the rightmost placed
    // one. Without the CAD button five remain and the last stands at 2400 instead of 2550: the row
    // closes up by one step of 150.
    int n = 0, last = 0;
    for (int i = 0; i < 6; ++i)
      if (l.radioPlaced[i]) { ++n; last = l.radios[i].left; }
    EXPECT_EQ(n, c.radios) << c.kind;
    if (n) EXPECT_EQ(last, c.lastRadioX) << c.kind;
  }
  // The CAD button is radio index 1. The indexes after it keep their numbers when it is missing;
  // only their positions change.
  EXPECT_FALSE(LayoutButtonsOf(2740, 1580, 2, false).radioPlaced[1]) << "no CAD button";
  const RECT g = MituGrabRect(300, 100);
  EXPECT_EQ(g.top, 45);
  EXPECT_EQ(g.bottom, 95);
  EXPECT_EQ(g.left, 83);
}

// Stands for the Shift key. The ledger asks LedgerShiftProbe() instead of the keyboard, so a test
// holds or releases Shift by setting this flag.
bool g_shift = false;
bool TestShift() { return g_shift; }

// Adds to the window fixture the steps the ledger tests share: opening a customer, clicking an
// entry, pressing a button and counting the records in use. MakeCabinet must run before
// OpenLedger, since the customer clicked there comes from that cabinet.
class Varo3LedgerTest : public Varo3WindowTest {
 protected:
  // The base set-up runs first. The flag is cleared for each test because it is a global, and a
  // test may end with Shift still held.
  void SetUp() override {
    Varo3WindowTest::SetUp();
    LedgerShiftProbe() = TestShift;
    g_shift = false;
  }
  // The variable belongs to the process, so it is removed here; otherwise child programs started
  // by later tests would inherit the record path of this one.
  void TearDown() override {
    Varo3WindowTest::TearDown();
    unsetenv("ULDRA_CHILD_RECORD");
  }
  // The shelf screen's customer 3 opened as a user does.
  void OpenLedger() {
    // Goes through the shelf, so S().tanSlot, the loaded drawer and the active view are set by the
    // program's own path. Active view 1 is the shelf and 2 the ledger. A failed ASSERT here leaves
    // only this helper, not the calling test.
    Open();
    ClickTan(3);
    plat::PumpMessages(20);
    d_ = view_->m_daichou.get();
    ASSERT_EQ(view_->m_active, 2);
  }
  // k is the pane on screen, 0 to 7, not the record slot. The two agree only while the list stands
  // at position 0; after scrolling, the slot is the list position plus k. The message goes
  // straight to the pane's window, and the pump then lets posted work finish.
  void ClickEntry(int k) {
    ::SendMessage(d_->m_panes[k].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    plat::PumpMessages(20);
  }
  // A push or radio button of the ledger.
  void Button(UINT id) {
    ::SendMessage(d_->m_hWnd, WM_COMMAND, id, 0);
    plat::PumpMessages(20);
  }
  // Counts records whose flag is not zero in the drawer now loaded in S().hik, so combined
  // estimates (flag 2) and the ones gathered into them (flag 3) count too. After a change of
  // customer or screen kind the number is that of the other drawer.
  int Used() {
    int n = 0;
    for (const auto& r : S().hik.rec) n += r.flag != 0;
    return n;
  }
  // An estimate of customer 3 copied or moved to customer 8 while the list shows 8.
  void PreviewFollows(UINT command);
  // Borrowed from the view, which owns the ledger window. It is set by OpenLedger, or by a test
  // that opens the ledger itself, and must be fetched again once the frame has been closed.
  CDaichouWnd* d_ = nullptr;
};

TEST_F(Varo3LedgerTest, OpensTheCustomerWithItsTitleAndTabs) {
  MakeCabinet();
  OpenLedger();
  // The ledger must hold the stem of the drawer of the customer clicked on the shelf. MakeCabinet
  // gives that customer two estimates, the count many later checks start from.
  EXPECT_EQ(d_->m_stem, cabinet::FieldText(S().tan.rec[3].hikStem));
  EXPECT_EQ(Used(), 2);
  char title[64] = {};
  ::GetWindowText(frameHwnd_, title, sizeof title);
  EXPECT_STREQ(title, "見積一覧");
  EXPECT_EQ(frame_->LoadedToolbar(), 3);
  // The upper list starts at 3, so three of the five line-downs reach 6 and the other two must
  // change nothing. IDs 200 and 201 name the upper and the lower scroll bar.
  EXPECT_EQ(d_->m_tabFirst[0], 3);
  // The upper list scrolls to 6 at most: its tabs then show slots 6..10 bottom up.
  for (int i = 0; i < 5; ++i) d_->ScrollTabs(SB_LINEDOWN, 0, 200);
  EXPECT_EQ(d_->m_tabFirst[0], 6);
  EXPECT_EQ(d_->m_tabs[0][0].CustomerSlot(), 6);
  EXPECT_EQ(d_->m_tabs[0][4].CustomerSlot(), 10);
  // The lower list carries on after the upper one's slots 0 to 10: start 5, tab 4 and the offset
  // of 11 give slot 20.
  d_->ScrollTabs(SB_THUMBPOSITION, 5, 201);
  EXPECT_EQ(d_->m_tabs[1][4].CustomerSlot(), 20);
  // The list: thumb 71 is position 142, the last; line down changes nothing there.
  d_->ScrollList(SB_THUMBPOSITION, 71);
  EXPECT_EQ(ListPosition(), 142);
  d_->ScrollList(SB_LINEDOWN);
  EXPECT_EQ(ListPosition(), 142);
  d_->ScrollList(SB_LINEUP);
  EXPECT_EQ(ListPosition(), 140);
  // Back to the shelf.
  Command(ID_DAI_CUSTOMER);
  EXPECT_EQ(view_->m_active, 1);
}

TEST_F(Varo3LedgerTest, DeleteEndsAfterOneRecordUnlessShiftIsHeld) {
  MakeCabinet();
  OpenLedger();
  // The handler confirms the dialog in which the delete is approved. Both it and the answer to the
  // message box must be in place before the click, since the click does not return until they are
  // dealt with.
  driver_->On(IDD_EDITKAKUNIN, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
  boxes_->Answer(IDYES);
  Command(ID_DAI_DEL);
  // Code 1 is the armed delete and -1 means nothing is pending. Choosing the command removes
  // nothing; the record goes when an entry is clicked.
  EXPECT_EQ(d_->m_pending, 1);
  g_shift = true;
  ClickEntry(0);
  EXPECT_EQ(Used(), 1);
  EXPECT_EQ(d_->m_pending, 1) << "Shift keeps the delete armed";
  ClickEntry(2);   // unused: message 13, still armed
  EXPECT_EQ(LastText(), "この欄には、見積もりがありません。");
  EXPECT_EQ(d_->m_pending, 1);
  g_shift = false;
  // Takes the place of the earlier handler for the same dialog. Cancelling keeps the record but
  // still ends the pending delete, as Shift is no longer held.
  driver_->On(IDD_EDITKAKUNIN, [](CDialog& d) { plat::test::PressButton(d, IDCANCEL); });
  ClickEntry(0);
  EXPECT_EQ(Used(), 1) << "cancelled";
  EXPECT_EQ(d_->m_pending, -1);
}

// A move inside one drawer takes two clicks: code 8 waits for the record to move and 81 for its
// destination. A click that cannot be used leaves the code as it was, so the user can simply click
// again. Only the accepted destination sets it back to -1.
TEST_F(Varo3LedgerTest, MoveWithinTheDrawerRefusesAnEmptySlot) {
  MakeCabinet();
  OpenLedger();
  // Read before the move, because slot 1 holds something else afterwards. Finding this text in
  // slot 0 proves that the record itself moved.
  const std::string second = cabinet::FieldText(S().hik.rec[1].kouji);
  Command(ID_DAI_INMOVE);
  ClickEntry(5);
  EXPECT_EQ(d_->m_pending, 8) << "the first click needs a used record";
  ClickEntry(1);
  EXPECT_EQ(d_->m_pending, 81);
  ClickEntry(4);
  EXPECT_EQ(LastText(), "指定される所に移動できません。");
  EXPECT_EQ(d_->m_pending, 81);
  ClickEntry(0);
  EXPECT_EQ(d_->m_pending, -1);
  EXPECT_EQ(cabinet::FieldText(S().hik.rec[0].kouji), second);
}

// In kind 3 the list shows estimates and a click copies one into the customer's invoices, then
// switches to kind 2. Kind 4 is the reverse and ends in kind 1. The count after each click is that
// of the drawer switched to, not of the one clicked in.
TEST_F(Varo3LedgerTest, KindsThreeAndFourCopyIntoTheOtherKindAndSwitchBack) {
  MakeCabinet();
  OpenLedger();
  d_->ShowWindow(SW_HIDE);
  S().screenKind = 3;
  d_->ShowWindow(SW_SHOW);
  d_->Reopen();
  plat::PumpMessages(20);
  EXPECT_EQ(frame_->LoadedToolbar(), 4);
  ClickEntry(0);
  EXPECT_EQ(S().screenKind, 2);
  EXPECT_EQ(S().dataKind, 2);
  EXPECT_EQ(Used(), 1) << "the invoice drawer has the copy";
  // Kind 4 on an empty slot only switches back.
  d_->ShowWindow(SW_HIDE);
  S().screenKind = 4;
  d_->Reopen();
  // Pane 6 is empty, so nothing is copied: the estimate drawer now shown still has its two
  // records.
  ClickEntry(6);
  EXPECT_EQ(S().screenKind, 1);
  EXPECT_EQ(Used(), 2);
}

// In these kinds a click marks an entry for printing and a second click takes the mark away again.
// No command is armed, and a mark is set only on a slot with a record.
TEST_F(Varo3LedgerTest, PrintChoiceFlipsInKindsEightAndNine) {
  MakeCabinet();
  for (int kind : {8, 9}) {
    OpenLedger();
    S().screenKind = kind;
    d_->Reopen();
    if (kind == 9) {
      // The cabinet has no invoices for this customer, so kind 9 shows an empty drawer and the
      // loop ends here.
      ASSERT_EQ(Used(), 0);
      break;   // no invoices: nothing to choose
    }
    ClickEntry(1);
    EXPECT_EQ(d_->m_printChoice[1], 1);
    ClickEntry(1);
    EXPECT_EQ(d_->m_printChoice[1], 0);
    ClickEntry(3);
    EXPECT_EQ(d_->m_printChoice[3], 0) << "an empty slot is not chosen";
    ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    // The frame is closed and the cabinet reset so that the next kind starts from a fresh window.
    // After this d_ points at a destroyed ledger until OpenLedger sets it again.
    plat::PumpMessages(20);
    ResetCabinet();
  }
}

TEST_F(Varo3LedgerTest, AClickOpensTheEstimateInVaro4) {
  MakeCabinet();
  const std::string record = Host("C:\\record.txt");
  // The child inherits this variable and writes its arguments to the file named there. It has to
  // be set before the click starts the program.
  setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\varo4\\varo4"));
  Put(std::string(GetWorkDrv().c_str()) + "param.txt", "1\r\n");
  OpenLedger();
  ClickEntry(1);
  // Waits for the child's record first, so the parameter file is read after the program has really
  // been started.
  auto rec = plat::test::WaitForChildRecord(record);
  EXPECT_EQ(rec["argc"], "0");
  EXPECT_EQ(Varo3Program().quitSound, 0);
  char block[PARAM_LINES][PARAM_SLOT];
  ParamFileRead(block);
  EXPECT_EQ(std::string(block[2]).substr(0, 2), "1,");
  EXPECT_EQ(std::string(block[7]), cabinet::FieldText(S().hik.rec[1].kouji));
}

// Free disk space in bytes as the ledger sees it through LedgerFreeSpaceProbe(). The start value
// is large enough that no warning appears unless a test lowers it.
double g_free = 1e9;
double TestFree() { return g_free; }

// Runs through the guards in front of the ledger's commands: another operation pending, low disk
// space, Shift, an unused customer and screen kind 3. The state carries over from step to step, so
// each part puts back what it changed before the next begins.
TEST_F(Varo3LedgerTest, CommandsRefuseWhileBusyAndInKindThree) {
  MakeCabinet();
  OpenLedger();
  LedgerFreeSpaceProbe() = TestFree;
  Command(ID_DAI_DEL);
  ASSERT_EQ(d_->m_pending, 1);
  // Commands of both sets and a button must all give way to the armed delete. The boxes are
  // cleared each round so that the text checked is this command's own, and the pending code must
  // still be 1 afterwards.
  for (UINT id : std::initializer_list<UINT>{ID_DAI_COPY, ID_DAI_SORT, ID_DAI2_MOVE, ID_DAI_CUSTOMER, IDC_DAI_OPEN_WVZ}) {
    boxes_->Clear();
    if (id == IDC_DAI_OPEN_WVZ) Button(id);
    else Command(id);
    EXPECT_EQ(LastText(), "削除中です。(取消を選択)") << id;
    EXPECT_EQ(d_->m_pending, 1) << id;
  }
  // The delete was armed from the first command set and is cancelled from the second; both work on
  // the same pending code.
  Command(ID_DAI2_CANCEL);
  EXPECT_EQ(d_->m_pending, -1);
  // Free space of exactly 1,024,000 bytes warns and still arms the copy.
  g_free = 1024000;
  boxes_->Clear();
  Command(ID_DAI_COPY);
  EXPECT_EQ(LastText(), "ディスク容量が足りません。");
  EXPECT_EQ(d_->m_pending, 2);
  Command(ID_DAI_CANCEL);
  g_free = 1e9;
  // Shift flips the shelf's confirmation switches and arms nothing.
  g_shift = true;
  const int copyConfirm = tana_->m_copyConfirm, moveConfirm = tana_->m_moveConfirm;
  Command(ID_DAI_COPY);
  // The switch is flipped first and the message tells the new state: if copying asked for
  // confirmation before, the text now says it will not.
  EXPECT_EQ(tana_->m_copyConfirm, !copyConfirm);
  EXPECT_EQ(LastText(), copyConfirm ? "複写時確認しません。" : "複写時確認します。");
  Command(ID_DAI_MOVE);
  EXPECT_EQ(tana_->m_moveConfirm, !moveConfirm);
  EXPECT_EQ(LastText(), moveConfirm ? "移動時確認しません。" : "移動時確認します。");
  EXPECT_EQ(d_->m_pending, -1);
  // Shift with 変更: every record takes the shelf's customer after Yes.
  cabinet::PutField(S().tan.rec[3].shi, "港区芝公園");
  boxes_->Answer(IDYES);
  Command(ID_DAI_CHG);
  EXPECT_EQ(d_->m_pending, -1);
  EXPECT_EQ(cabinet::FieldText(S().hik.rec[0].cust.shi), "港区芝公園");
  EXPECT_EQ(cabinet::FieldText(S().hik.rec[1].cust.shi), "港区芝公園");
  g_shift = false;
  // An unused customer: the first set only releases, the second set arms all the same.
  S().tan.rec[3].flag = 0;
  Command(ID_DAI_DEL);
  EXPECT_EQ(d_->m_pending, -1);
  Command(ID_DAI2_DEL);
  EXPECT_EQ(d_->m_pending, 1);
  Command(ID_DAI2_CANCEL);
  // The customer is in use again, so the refusals that follow come from the screen kind and not
  // from an empty customer.
  S().tan.rec[3].flag = 1;
  // Screen kind 3: only 検索 of the first set, and 取引先へ is refused too.
  S().screenKind = 3;
  for (UINT id : std::initializer_list<UINT>{ID_DAI_DEL, ID_DAI_CUSTOMER}) {
    boxes_->Clear();
    Command(id);
    EXPECT_EQ(LastText(), "見積書を請求書にするではこのﾒﾆｭは使えません。") << id;
    EXPECT_EQ(d_->m_pending, -1);
  }
  driver_->On(IDD_MITUKENSAKU, [](CDialog& d) { plat::test::PressButton(d, IDCANCEL); });
  // The find dialog has to open and not merely be allowed, so the last dialog the driver saw is
  // checked.
  Command(ID_DAI_FIND);
  EXPECT_EQ(driver_->opened().back(), (int)IDD_MITUKENSAKU);
  S().screenKind = 1;
  // 棚一覧 flips the book display.
  const int book = d_->IsBookMode();
  Command(ID_DAI_TANA);
  EXPECT_NE(d_->IsBookMode(), book);
}

// In kind 8 the 新規 button starts the printing of the marked entries. With none marked it only asks
// for a choice. Otherwise it writes prnfile.txt, the count first and then a line for each record
// with its slot and stem, and starts varo4 without arguments.
TEST_F(Varo3LedgerTest, BatchPrintingWritesThePrintListAndStartsVaro4) {
  MakeCabinet();
  const std::string record = Host("C:\\record.txt");
  setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\varo4\\varo4"));
  OpenLedger();
  S().screenKind = 8;
  d_->Reopen();
  Button(IDC_DAI_NEW);
  EXPECT_EQ(LastText(), "印刷項目を選択して下さい。");
  ClickEntry(0);
  ClickEntry(1);
  Button(IDC_DAI_NEW);
  auto rec = plat::test::WaitForChildRecord(record);
  EXPECT_EQ(rec["argc"], "0");
  const std::string list = Get(std::string(GetWorkDrv().c_str()) + "prnfile.txt");
  EXPECT_EQ(list.substr(0, 3), "2\r\n");
  // The leading line break ties the match to the start of a line, so a 1 inside another field
  // cannot satisfy it. The line must pair slot 1 with that record's own stem.
  EXPECT_NE(list.find("\r\n1," + cabinet::FieldText(S().hik.rec[1].stem) + ","), std::string::npos);
  EXPECT_EQ(Varo3Program().quitSound, 0);
}

TEST_F(Varo3LedgerTest, SortAndFindDialogsWorkOnTheDrawer) {
  MakeCabinet();
  OpenLedger();
  // 降順 by number as text: the smallest first.
  driver_->On(IDD_MITUNARABE, [](CDialog& d) {
    plat::test::PressButton(d, IDC_MN_DESC);
    plat::test::PressButton(d, IDC_MN_TEXT);
    plat::test::PressButton(d, IDOK);
  });
  const std::string first = cabinet::FieldText(S().hik.rec[0].mituNo);
  // The record in slot 0 has the greater number, so putting the smallest first moves it to slot 1.
  Command(ID_DAI_SORT);
  EXPECT_EQ(cabinet::FieldText(S().hik.rec[1].mituNo), first);
  int a = -1, b = -1, c = -1;
  // The dialog's choices are stored for the next time: 1 for 降順, 0 for the number key left
  // untouched and 1 for comparing as text.
  GetMituNarabeV3(&a, &b, &c);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
  // Find: matches in slots 5, 20, 41 and back again.
  for (int s : {5, 20, 41}) {
    S().hik.rec[s].flag = 1;
    cabinet::PutText(S().hik.rec[s].kenmei, "空調更新");
  }
  std::vector<int> positions;
  // Tries next before any search and a search without text, which give the first two messages, and
  // then walks the matches. One step past the last match, and one before the first, gives a
  // message and keeps the present match. The references to locals hold because the dialog runs
  // inside Command.
  driver_->On(IDD_MITUKENSAKU, [&](CDialog& d) {
    plat::test::PressButton(d, IDC_MK_NEXT);
    plat::test::PressButton(d, IDC_MK_SEARCH);
    plat::test::SetControlText(d, IDC_MK_TEXT, "空調");
    plat::test::PressButton(d, IDC_MK_KENMEI);
    plat::test::PressButton(d, IDC_MK_SEARCH);
    positions.push_back(ListPosition());
    plat::test::PressButton(d, IDC_MK_NEXT);
    positions.push_back(ListPosition());
    plat::test::PressButton(d, IDC_MK_NEXT);
    positions.push_back(ListPosition());
    plat::test::PressButton(d, IDC_MK_NEXT);
    plat::test::PressButton(d, IDC_MK_PREV);
    positions.push_back(Cabinet().hikSlot);
    plat::test::PressButton(d, IDC_MK_PREV);
    positions.push_back(Cabinet().hikSlot);
    plat::test::PressButton(d, IDC_MK_PREV);
    plat::test::PressButton(d, IDCANCEL);
  });
  boxes_->Clear();
  Command(ID_DAI_FIND);
  // The first three values are list positions, slots 5, 20 and 41 rounded down to 4, 20 and 40.
  // The last two are the slots chosen on the way back.
  EXPECT_EQ(positions, (std::vector<int>{4, 20, 40, 20, 5}));
  std::vector<std::string> texts;
  for (const auto& box : boxes_->boxes()) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"最初に検索して下さい。", "検索文字列が設定されていません。",
                                             "該当する項目はありませんでした。", "これ以上戻れません。"}));
  // Closing the dialog also ends its selection: no record stays chosen and no outline stays on an
  // entry.
  EXPECT_EQ(S().hikSlot, -1);
  EXPECT_EQ(d_->m_findOutline, 0);
}

// 並替 from the frame's toolbar on a drawer with gaps: 昇順 by number puts the greatest
// first, 降順 by amount the smallest; the gaps stay where they are and the file follows.
TEST_F(Varo3LedgerTest, SortFromTheToolbarOrdersADrawerWithGaps) {
  MakeCabinet();
  OpenLedger();
  cabinet::HikBlock& h = S().hik;
  // Clears the whole drawer so that only the four slots below are in use. The gaps are then plain
  // unused records with flag 0.
  std::memset(&h, 0, sizeof h);
  const struct { int slot; const char* no; double amount; } records[] = {
      {0, "1", 500}, {2, "12", 90}, {5, "7", 1200}, {6, "3", 0}};
  for (const auto& r : records) {
    h.rec[r.slot].flag = 1;
    cabinet::PutText(h.rec[r.slot].mituNo, r.no);
    h.rec[r.slot].kingaku = r.amount;
  }
  // The file must match memory before the first sort, since the test later compares what is shown
  // with what is stored.
  ASSERT_EQ(WriteHikTable(S().yearIndex, S().grpSlot, S().tanSlot), 1);
  const struct {
    UINT order, key;
    std::vector<std::string> numbers;   // slots 0, 2, 5, 6
  } cases[] = {
      {IDC_MN_ASC, IDC_MN_NO, {"12", "7", "3", "1"}},
      {IDC_MN_DESC, IDC_MN_KINGAKU, {"3", "12", "1", "7"}},
      {IDC_MN_DESC, IDC_MN_NO, {"1", "3", "7", "12"}},
  };
  const std::string drawer = cabinet::FieldText(S().tan.rec[3].hikStem);
  for (const auto& c : cases) {
    driver_->On(IDD_MITUNARABE, [&](CDialog& d) {
      plat::test::PressButton(d, c.order);
      plat::test::PressButton(d, c.key);
      plat::test::PressButton(d, IDC_MN_NUMERIC);
      plat::test::PressButton(d, IDOK);
    });
    ::SendMessage(frameHwnd_, WM_COMMAND, ID_DAI_SORT, 0);
    plat::PumpMessages(20);
    // The drawer is read again from its file, so a sort that changed only the table in memory
    // would fail here.
    auto file = ReadDrawer(drawer, 1);
    std::vector<std::string> shown, stored;
    for (int slot : {0, 2, 5, 6}) {
      shown.push_back(cabinet::FieldText(S().hik.rec[slot].mituNo));
      stored.push_back(cabinet::FieldText(file->rec[slot].mituNo));
    }
    EXPECT_EQ(shown, c.numbers) << c.key;
    EXPECT_EQ(stored, c.numbers) << c.key;
    for (int slot : {1, 3, 4, 7}) EXPECT_EQ(S().hik.rec[slot].flag, 0) << slot;
  }
}

// Copying to another customer passes from one window to the other. The confirmed click on an entry
// brings the shelf back with its own code 9, waiting for a customer, and the click on customer 8
// carries out the copy and clears the code.
TEST_F(Varo3LedgerTest, CopyToAnotherCustomerGoesThroughTheShelf) {
  MakeCabinet();
  OpenLedger();
  driver_->On(IDD_EDITKAKUNIN, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
  Command(ID_DAI_COPY);
  ClickEntry(0);
  EXPECT_EQ(view_->m_active, 1);
  EXPECT_EQ(tana_->m_pending, 9);
  ClickTan(8);
  EXPECT_EQ(tana_->m_pending, -1);
  EXPECT_EQ(HasHikRecords(8, 0, 8, 1), 1);
}

TEST_F(Varo3LedgerTest, PreviewClickUnderAPendingOperationDoesNothing) {
  MakeCabinet();
  Open();
  tana_->m_preview = 1;
  CMituPreviewWnd& pane = *tana_->m_pane;
  // Request names the drawer and the message does the loading. Sending it twice must read the
  // drawer once, since the second time its stem is already shown.
  pane.Request(3, cabinet::FieldText(S().tan.rec[3].hikStem));
  ::SendMessage(pane.m_hWnd, WM_V3_PANEDRAWER, 0, 0);
  ::SendMessage(pane.m_hWnd, WM_V3_PANEDRAWER, 0, 0);
  EXPECT_EQ(pane.loads, 1) << "the same drawer is loaded once";
  // A known size fixes the rows at 100 each, six in view: y 50 is the middle of the first row and
  // y 100 the line between two rows.
  pane.MoveWindow(0, 0, 300, 600);
  Command(ID_TANA_COPY);
  ::SendMessage(pane.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 50));
  // While the shelf waits for the target of a copy, a click in the list must not choose an
  // estimate. The same click counts after the cancel.
  EXPECT_EQ(pane.m_chosen, -1);
  Command(ID_TANA_CANCEL);
  ::SendMessage(pane.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 50));
  EXPECT_EQ(pane.m_chosen, 0);
  ::SendMessage(pane.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 100));
  EXPECT_EQ(pane.m_chosen, 0) << "a row boundary hits nothing";
  // More steps than there are positions, to reach the end. Six rows from 144 end at record 149,
  // the same last record as the ledger's eight entries from 142.
  for (int i = 0; i < 200; ++i) pane.Scroll(SB_LINEDOWN);
  EXPECT_EQ(pane.m_first, 144);
}

// The list beside the shelf shows the drawer it names as the files hold it after an
// estimate was copied or moved into it through the shelf.
void Varo3LedgerTest::PreviewFollows(UINT command) {
  MakeCabinet();
  Open();
  tana_->m_preview = 1;
  CMituPreviewWnd& pane = *tana_->m_pane;
  const std::string target = cabinet::FieldText(S().tan.rec[8].hikStem);
  // The list is pointed at customer 8's drawer before anything is put into it, so it has loaded
  // the empty drawer and must load it again afterwards. The ledger is therefore opened by hand
  // below instead of through OpenLedger.
  pane.Request(8, target);
  ::SendMessage(pane.m_hWnd, WM_V3_PANEDRAWER, 0, 0);
  ClickTan(3);
  d_ = view_->m_daichou.get();
  // Kept now because the loaded table is replaced by customer 8's drawer at the end, and a move
  // also takes the record out of this one.
  const std::string moved = cabinet::FieldText(S().hik.rec[0].kouji);
  driver_->On(IDD_EDITKAKUNIN, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
  Command(command);
  ClickEntry(0);
  ASSERT_EQ(view_->m_active, 1);
  ClickTan(8);
  EXPECT_EQ(tana_->m_pending, -1);
  EXPECT_EQ(pane.m_shownStem, target);
  EXPECT_EQ(S().hik.rec[0].flag, 1);
  EXPECT_EQ(cabinet::FieldText(S().hik.rec[0].kouji), moved);
  // Customer 8 had no estimates, so exactly the one record may be there. A second would mean the
  // operation ran twice.
  EXPECT_EQ(S().hik.rec[1].flag, 0);
}

TEST_F(Varo3LedgerTest, ThePreviewListFollowsACopyIntoItsDrawer) { PreviewFollows(ID_DAI_COPY); }
TEST_F(Varo3LedgerTest, ThePreviewListFollowsAMoveIntoItsDrawer) { PreviewFollows(ID_DAI_MOVE); }

// A double click on a customer's book opens that customer's ledger and nothing more: the
// second press lands on the ledger that the first one brought up, and is no click there.
TEST_F(Varo3LedgerTest, ADoubleClickOnABookOpensItsLedgerOnly) {
  MakeCabinet();
  Open();
  CWnd& book = tana_->m_tans[3];
  POINT at{5, 5};
  ::ClientToScreen(book.m_hWnd, &at);
  // Times are given by hand so that the result does not depend on the speed of the machine. The
  // second press comes 150 after the first and belongs to the double click; the one at t + 5000
  // stands alone.
  const unsigned long t = 100000;
  plat::test::SendMouseButton(book.m_hWnd, 0, 5, 5, t);
  plat::test::SendMouseButton(book.m_hWnd, 2, 5, 5, t + 60);
  plat::PumpMessages(20);
  ASSERT_EQ(view_->m_active, 2);
  d_ = view_->m_daichou.get();
  HWND entry = d_->m_panes[0].m_hWnd;
  POINT local = at;
  ::ScreenToClient(entry, &local);
  plat::test::SendMouseButton(entry, 0, local.x, local.y, t + 150);
  plat::test::SendMouseButton(entry, 1, local.x, local.y, t + 150);
  plat::test::SendMouseButton(entry, 2, local.x, local.y, t + 200);
  plat::PumpMessages(20);
  EXPECT_EQ(view_->m_active, 2);
  EXPECT_EQ(S().tanSlot, 3);
  EXPECT_TRUE(IsWindow(frameHwnd_));
  char block[PARAM_LINES][PARAM_SLOT];
  ParamFileRead(block);
  EXPECT_STREQ(block[2], "") << "nothing was handed to varo4";
  EXPECT_TRUE(boxes_->boxes().empty());
  // A click of its own afterwards is a click.
  plat::test::SendMouseButton(entry, 0, local.x, local.y, t + 5000);
  plat::test::SendMouseButton(entry, 2, local.x, local.y, t + 5050);
  plat::PumpMessages(20);
  ParamFileRead(block);
  EXPECT_EQ(std::string(block[2]).substr(0, 2), "0,");
}

TEST_F(Varo3LedgerTest, ABookTabOpensThatCustomersDrawer) {
  MakeCabinet();
  OpenLedger();
  // Slot 8 is the upper list's fifth tab from the bottom when the list starts at 4.
  d_->ScrollTabs(SB_THUMBPOSITION, 4, 200);
  // Scrolls the list away from the top first, so that position 0 after the tab click proves the
  // new drawer starts at its beginning.
  d_->ScrollList(SB_LINEDOWN);
  CBookTabWnd& tab = d_->m_tabs[0][4];
  ASSERT_EQ(tab.CustomerSlot(), 8);
  ::SendMessage(tab.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  plat::PumpMessages(20);
  EXPECT_EQ(S().tanSlot, 8);
  // The customer chosen by a tab is also stored as the last one used. This customer has no
  // estimates, so the count drops from 2 to 0.
  EXPECT_EQ(ReadLastTanV3(), 8);
  EXPECT_EQ(d_->m_name, "鈴木工業");
  EXPECT_EQ(ListPosition(), 0);
  EXPECT_EQ(Used(), 0);
}

// The right-click menu of an entry or of the screen stays open: the hint of a book tab
// hovered just before, or already up, goes before the menu opens.
TEST_F(Varo3LedgerTest, RightClickMenuIsNotTakenAwayByABookTabsHint) {
  MakeCabinet();
  OpenLedger();
  CHintWnd& hint = *d_->m_hint;
  bool visibleAtOpen = false, appeared = false;
  int menus = 0;
  // Takes the place of the menu and answers 0, no choice. While it runs it keeps pumping messages,
  // as an open menu would, so that a hint timer still running could fire. When all is well each
  // case waits the full 3000.
  plat::SetPopupMenuAnswerer([&](HMENU, int, int) -> UINT {
    ++menus;
    visibleAtOpen = hint.IsWindowVisible() != FALSE;
    appeared = plat::test::WaitUntil([&] {
      plat::PumpMessages(10);
      return hint.IsWindowVisible() != FALSE;
    }, 3000);
    return 0;
  });
  d_->ScrollTabs(SB_THUMBPOSITION, 0, 200);
  // With the list at 0 the fourth tab from the bottom is slot 3, a customer whose hint can be
  // shown.
  CBookTabWnd& tab = d_->m_tabs[0][3];
  ASSERT_EQ(tab.CustomerSlot(), 3);
  struct Case {
    const char* what;
    bool hintUp;
    bool onEntry;
  };
  const Case cases[] = {
      {"entry, hint on its delay", false, true},
      {"entry, hint up", true, true},
      {"screen, hint on its delay", false, false},
  };
  int move = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++move;   // a new place, so the hint starts again
    ::SendMessage(tab.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5 + move, 5));
    if (c.hintUp) {
      // The hint comes up after a delay, so the case with a visible hint waits for it. In the
      // other two the right click follows at once, while the delay is still running.
      ASSERT_TRUE(plat::test::WaitUntil([&] {
        plat::PumpMessages(10);
        return hint.IsWindowVisible() != FALSE;
      }, 20000));
    }
    const int before = menus;
    ::SendMessage(c.onEntry ? d_->m_panes[1].m_hWnd : d_->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    plat::PumpMessages(20);
    // Makes sure the menu really opened in this round; otherwise the two flags checked next would
    // be left over from the round before.
    ASSERT_EQ(menus, before + 1);
    EXPECT_FALSE(visibleAtOpen);
    EXPECT_FALSE(appeared);
  }
  // The answerer refers to locals of this test and must not outlive them.
  plat::SetPopupMenuAnswerer(nullptr);
}

// The WVZ button only selects what a click opens, open kind 2; the program starts with the click
// on the entry. An argument count of 1 shows that the path arrived whole and with nothing added.
TEST_F(Varo3LedgerTest, TheConditionsDocumentEditorGetsThePathAsOneArgument) {
  MakeCabinet();
  const std::string record = Host("C:\\record.txt");
  setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\praskoveld\\praskoveld"));
  OpenLedger();
  ::SendMessage(d_->m_hWnd, WM_COMMAND, IDC_DAI_OPEN_WVZ, 0);
  EXPECT_EQ(d_->GetOpenKind(), 2);
  ClickEntry(0);
  auto rec = plat::test::WaitForChildRecord(record);
  EXPECT_EQ(rec["argc"], "1");
  EXPECT_EQ(rec["argv1"], plat::SjisToUtf8("3/" + HikStemPath(0) + ".WVZ")) << "the child records UTF-8";
}

// Documents not made yet: ﾜｰﾄﾞﾊﾟｯﾄﾞ hands the new document to the word processor, which
// makes it; 資料 with nothing installed to open a document says so.
TEST_F(Varo3LedgerTest, NewDocumentsAndAnEditorThatCannotOpenThem) {
  namespace fs = std::filesystem;
  MakeCabinet();
  // Plays both programs. With DOC_FAIL set it exits with an error and makes nothing. Otherwise it
  // writes to a second name and renames it, so the test, which polls for the document, cannot find
  // a half-written one.
  const std::string script =
      "#!/bin/sh\n[ -n \"$DOC_FAIL\" ] && exit 3\nprintf doc > \"$DOC_HOST.new\" && mv \"$DOC_HOST.new\" \"$DOC_HOST\"\n";
  for (const char* program : {"C:\\ULDRA\\wp\\wordproc", "C:\\ULDRA\\praskoveld\\praskoveld"}) {
    Put(program, script);
    // Put writes an ordinary file; without the execute permission the script could not be started.
    fs::permissions(Host(program), fs::perms::owner_all, fs::perm_options::add);
  }
  ASSERT_EQ(SetDocpathIni("C:\\ULDRA\\wp\\"), 1);
  OpenLedger();
  const std::string doc = HikStemPath(0) + ".DOC";
  fs::remove(Host(doc));
  // The script cannot use a path that starts with C:, so it is told the host's path of the
  // document through the environment.
  setenv("DOC_HOST", Host(doc).c_str(), 1);
  ::SendMessage(d_->m_hWnd, WM_COMMAND, IDC_DAI_OPEN_DOC, 0);
  ClickEntry(0);
  // The program runs on its own, so the test pumps messages until the document is there or the
  // rounds run out. The content check then fails by itself if it never came.
  for (int i = 0; i < 3000 && !Has(doc); ++i) plat::PumpMessages(20);
  EXPECT_EQ(Get(doc), "doc");
  EXPECT_TRUE(boxes_->boxes().empty());

  fs::remove(Host(HikStemPath(0) + ".WVZ"));
  setenv("DOC_FAIL", "1", 1);
  ::SendMessage(d_->m_hWnd, WM_COMMAND, IDC_DAI_OPEN_WVZ, 0);
  ClickEntry(0);
  for (int i = 0; i < 3000 && boxes_->boxes().empty(); ++i) plat::PumpMessages(20);
  // Cleared ahead of the ASSERT, which would leave the test at once and let the setting reach
  // later programs.
  unsetenv("DOC_FAIL");
  unsetenv("DOC_HOST");
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "資料を開けませんでした。\nﾜｰﾌﾟﾛか文書を開くﾌﾟﾛｸﾞﾗﾑをｲﾝｽﾄｰﾙして下さい。");
  EXPECT_FALSE(Has(HikStemPath(0) + ".WVZ"));

  // ﾜｰﾄﾞ whose word processor cannot make the document says so, as VARO5 does.
  fs::remove(Host(doc));
  boxes_->Clear();
  setenv("DOC_FAIL", "1", 1);
  ::SendMessage(d_->m_hWnd, WM_COMMAND, IDC_DAI_OPEN_DOC, 0);
  ClickEntry(0);
  for (int i = 0; i < 3000 && boxes_->boxes().empty(); ++i) plat::PumpMessages(20);
  unsetenv("DOC_FAIL");
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "WORDPADが起動できませんでした。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "ｴﾗｰ");
  EXPECT_FALSE(Has(doc));

  // No word processor where the settings say: its folder is asked for, and when none is
  // there either, the same message.
  fs::remove(Host("C:\\ULDRA\\wp\\wordproc"));
  boxes_->Clear();
  // Picks the folder ULDRA, which does not hold the word processor directly, so the program is
  // still not found and the second message follows. The open kind chosen for the document still
  // holds, which is why the entry is clicked without a button.
  driver_->On(IDD_FOLDERREF, [](CDialog& d) {
    auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_FR_FOLDERS));
    plat::test::SelectItem(d, IDC_FR_FOLDERS, list->FindStringExact(-1, "ULDRA"));
    plat::test::PressButton(d, IDOK);
  });
  ClickEntry(0);
  std::vector<std::string> texts;
  for (const auto& b : boxes_->boxes()) texts.push_back(b.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"WORDPADのパスを設定して下さい。", "WORDPADが起動できませんでした。"}));
  EXPECT_EQ(driver_->opened().back(), (int)IDD_FOLDERREF);
}

TEST_F(Varo3LedgerTest, TheWheelScrollsWhatThePointerIsOver) {
  MakeCabinet();
  Open();
  RECT c;
  view_->GetClientRect(&c);
  // OnMouseWheel expects screen coordinates, so the client point is converted first. A delta of
  // -120 is one notch towards the user.
  auto wheel = [&](int x, int y, short delta) {
    CPoint p(x, y);
    view_->ClientToScreen(&p);
    view_->OnMouseWheel(0, delta, p);
  };
  const int years = TheShelfScroll().firstYear, groups = TheShelfScroll().firstGroup;
  ASSERT_EQ(tana_->m_preview, 1);
  // The x values are parts of the client width, 60 of 2740 for the year column, so the test holds
  // for whatever size the window has. After each notch only the part under the pointer may have
  // moved.
  wheel(c.right * 60 / 2740, 10, -120);   // over the year column
  EXPECT_EQ(TheShelfScroll().firstYear, years + 1);
  wheel(c.right / 4, 10, -120);           // over the preview pane
  EXPECT_EQ(TheShelfScroll().firstYear, years + 1);
  EXPECT_EQ(tana_->m_pane->m_first, 1);
  wheel(c.right * 3 / 4, 10, -120);
  EXPECT_EQ(TheShelfScroll().firstGroup, groups + 1);
  ClickTan(3);
  d_ = view_->m_daichou.get();
  ASSERT_TRUE(d_->IsBookMode());
  const RECT up = d_->m_tabRects[0];
  const int first = d_->m_tabFirst[0];
  // A point just inside the upper tab area scrolls the tabs by one and leaves the list alone. A
  // point near the lower right corner moves the list by one row, that is two records.
  wheel(up.left + 2, up.top + 2, -120);
  EXPECT_EQ(d_->m_tabFirst[0], first + 1);
  EXPECT_EQ(ListPosition(), 0);
  wheel(c.right - 200, c.bottom - 20, -120);
  EXPECT_EQ(ListPosition(), 2);
}

}  // namespace

namespace {
// The driver hands over the page as a CDialog, while OK, Cancel and the other pages belong to the
// sheet around it. The cast is valid only for dialogs that are property pages.
CPropertySheet& SheetOf(CDialog& page) { return *static_cast<CPropertyPage&>(page).GetSheet(); }
std::string TextIn(CWnd& w, int id) {
  char buf[256] = {};
  w.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}
}  // namespace

// The number is made of a stored prefix and the last number used: "A" and 41 give A42. The stored
// number advances only when the sheet is confirmed, so the cancelled attempt leaves 41 in place.
TEST_F(Varo3LedgerTest, NewEstimateTakesTheNextNumberAndGoesFirst) {
  MakeCabinet();
  SetMituNoIni("A", 1, 1);
  SetMituNoIni("41", 1, 2);
  OpenLedger();
  // Cancelled: nothing changes.
  driver_->On(IDD_NEWMITU1, [](CDialog& d) { SheetOf(d).PressCancel(); });
  Button(IDC_DAI_NEW);
  EXPECT_EQ(Used(), 2);
  char buf[32] = {};
  EXPECT_STREQ(GetMituNoIni(buf, 1, 2), "41");
  std::string proposed;
  driver_->On(IDD_NEWMITU1, [&](CDialog& d) {
    proposed = TextIn(d, IDC_NM_NO);
    plat::test::SetControlText(d, IDC_NM_KOUJI, "新館空調工事");
    CPropertySheet& sheet = SheetOf(d);
    // A property page gets its window when it is first shown, so the second page must be selected
    // before its controls can be filled.
    plat::test::SelectSheetPage(sheet, 1);
    plat::test::SetControlText(*sheet.GetPage(1), 198, "０１２３４５６７８９０１２３４");   // 30 bytes
    plat::test::PressSheetOK(sheet);
  });
  Button(IDC_DAI_NEW);
  EXPECT_EQ(proposed, "A42");
  EXPECT_STREQ(GetMituNoIni(buf, 1, 2), "42");
  EXPECT_EQ(Used(), 3);
  const cabinet::HikRecord& r = S().hik.rec[0];
  EXPECT_EQ(cabinet::FieldText(r.mituNo), "A42");
  EXPECT_EQ(cabinet::FieldText(r.kouji), "新館空調工事");
  // The field holds 20 bytes, so ten of the fifteen two-byte digits remain and no character is cut
  // in half.
  EXPECT_EQ(cabinet::FieldText(r.cust.shi), "０１２３４５６７８９");
  EXPECT_EQ(cabinet::FieldText(r.date), TodayDateText());
  EXPECT_EQ(r.flag, 1);
  EXPECT_TRUE(Has(DataFolder(1) + cabinet::FieldText(r.stem) + ".dt1"));
}

// Files under the stem the next estimate number makes (an older drawer file restored after
// that estimate was made): a new estimate keeps them byte for byte and takes the next
// number whose stem no file uses.
TEST_F(Varo3LedgerTest, ANewEstimateTakesAStemNoFileUses) {
  // A stem is the drawer's six characters, the estimate number as two hexadecimal digits and a
  // final 1. Number 3 gives "031" and number 4 gives "041".
  MakeCabinet();
  OpenLedger();
  // Estimates 1 and 2 are taken; 3 is the next.
  const std::string drawer = cabinet::FieldText(S().tan.rec[3].hikStem);
  ASSERT_EQ(drawer.size(), 6u);
  const std::string taken = drawer + "031", free = drawer + "041";
  // One file for each of several endings, because an occupied stem must be noticed and its files
  // left alone whatever they are.
  const std::map<std::string, std::string> older = {{DataFolder(1) + taken + ".atr", "older attributes"},
                                                    {DataFolder(1) + taken + ".dt1", "older sheet"},
                                                    {DataFolder(1) + taken + ".loc1", "older slots"},
                                                    {DataFolder(1) + taken + "-1.rzf", "older drawing"},
                                                    {DataFolder(1) + taken + ".DOC", "older document"}};
  for (const auto& [path, bytes] : older) Put(path, bytes);
  driver_->On(IDD_NEWMITU1, [&](CDialog& d) {
    plat::test::SetControlText(d, IDC_NM_KOUJI, "新館空調工事");
    plat::test::PressSheetOK(SheetOf(d));
  });
  Button(IDC_DAI_NEW);
  ASSERT_EQ(Used(), 3);
  const cabinet::HikRecord& r = S().hik.rec[0];
  EXPECT_EQ(cabinet::FieldText(r.kouji), "新館空調工事");
  // Number 3 is passed over because its files exist, although no record in the drawer uses it.
  EXPECT_EQ(r.mituIdx, 4);
  EXPECT_EQ(cabinet::FieldText(r.stem), free);
  for (const auto& [path, bytes] : older)
    EXPECT_TRUE(Has(path) && Get(path) == bytes) << path << (Has(path) ? " changed" : " gone");
  EXPECT_TRUE(Has(DataFolder(1) + free + ".dt1"));
}

TEST_F(Varo3LedgerTest, CombinedEstimateGathersTheChosenOnesOrGoesAgain) {
  MakeCabinet();
  OpenLedger();
  S().hik.rec[0].kingaku = 1000;
  S().hik.rec[1].kingaku = 250;
  // Writes the amounts to the drawer's file too, so that file and memory agree when the combined
  // estimate is built.
  WriteHikTable(S().yearIndex, S().grpSlot, S().tanSlot);
  const int first = S().hik.rec[0].mituIdx, second = S().hik.rec[1].mituIdx;
  const std::string top = cabinet::FieldText(S().hik.rec[0].kouji);
  auto combined = [](CDialog& d) {
    plat::test::PressButton(d, IDC_NM_SOUGOU);
    plat::test::PressSheetOK(SheetOf(d));
  };
  // No choice offered: the new record and its files go again.
  LedgerSougouBuilder().chooser = nullptr;
  driver_->On(IDD_NEWMITU1, combined);
  Button(IDC_DAI_NEW);
  EXPECT_EQ(Used(), 2);
  EXPECT_EQ(cabinet::FieldText(S().hik.rec[0].kouji), top);
  EXPECT_EQ(ListEstimateFiles(DataFolder(1), cabinet::FieldText(S().hik.rec[0].stem).substr(0, 6) + "031").size(), 0u);
  // Two chosen: one row each at its amount, the level-1 sheets copied below.
  LedgerSougouBuilder().chooser = [&](std::vector<int>& idx) {
    idx = {first, second};
    return 2;
  };
  driver_->On(IDD_NEWMITU1, combined);
  Button(IDC_DAI_NEW);
  LedgerSougouBuilder().chooser = nullptr;
  ASSERT_EQ(Used(), 3);
  const cabinet::HikRecord& r = S().hik.rec[0];
  // Flag 2 marks the combined estimate and 3 the ones gathered in it. They now stand in slots 1
  // and 2, since the new record went in front. The amount is the sum, 1000 + 250.
  EXPECT_EQ(r.flag, 2);
  EXPECT_EQ(r.kingaku, 1250);
  EXPECT_EQ(S().hik.rec[1].flag, 3);
  EXPECT_EQ(S().hik.rec[2].flag, 3);
  EXPECT_EQ(cabinet::FieldText(r.kouji), top) << "an empty 工事名 takes the first chosen one's";
  auto sheet = std::make_unique<SheetBlock>();
  const std::string stem = DataFolder(1) + cabinet::FieldText(r.stem);
  ASSERT_EQ(ReadSheet1(nullptr, stem.c_str(), sheet.get()), 1);
  // Rows follow the order of the choice, one for each estimate with its amount. Kind 21 marks a
  // row with a sheet below it, and kind 0 in the third row shows that nothing more was added.
  EXPECT_EQ(sheet->rows[0].kind, 21);
  EXPECT_EQ(sheet->rows[0].amount, 1000);
  EXPECT_EQ(std::string(sheet->rows[0].unit), "式");
  EXPECT_EQ(sheet->rows[1].amount, 250);
  EXPECT_EQ(sheet->rows[2].kind, 0);
}

TEST_F(Varo3LedgerTest, HeaderChangeChecksTheDatesAndWritesTheRecord) {
  MakeCabinet();
  OpenLedger();
  // The stored date has a fixed width, with month and day padded by a blank. The dialog must split
  // it into plain numbers, so the month reads "1".
  cabinet::PutText(S().hik.rec[0].date, "2008/ 1/ 9");
  WriteHikTable(S().yearIndex, S().grpSlot, S().tanSlot);
  std::string year, month, printYear;
  driver_->On(IDD_CHGMITU1, [&](CDialog& d) {
    year = TextIn(d, IDC_CM_YEAR);
    month = TextIn(d, IDC_CM_MONTH);
    printYear = TextIn(d, IDC_CM_PYEAR);
    plat::test::SetControlText(d, IDC_CM_MONTH, "13");
    // Month 13 must bring the message and keep the sheet open; the same handler then corrects the
    // month and confirms again. The old date surviving at the end shows that the refused value was
    // not written.
    plat::test::PressSheetOK(SheetOf(d));   // refused: the sheet stays open
    plat::test::SetControlText(d, IDC_CM_MONTH, "1");
    plat::test::SetControlText(d, IDC_NM_KENMEI, "改修");
    plat::test::PressSheetOK(SheetOf(d));
  });
  Command(ID_DAI_CHG);
  ClickEntry(0);
  EXPECT_EQ(year, "2008");
  EXPECT_EQ(month, "1");
  EXPECT_EQ(printYear, "0");
  bool dateMessage = false;
  for (const auto& b : boxes_->boxes()) dateMessage |= b.text == "日付が正しくありません。" && b.caption == "ｴﾗｰ";
  EXPECT_TRUE(dateMessage);
  EXPECT_EQ(cabinet::FieldText(S().hik.rec[0].date), "2008/ 1/ 9");
  EXPECT_EQ(cabinet::FieldText(S().hik.rec[0].kenmei), "改修");
  EXPECT_EQ(S().hik.rec[0].prnYear, 0);
  EXPECT_EQ(d_->m_pending, -1);
}

TEST_F(Varo3LedgerTest, PostalLookupFindsCodesAndRemembersThePrefecture) {
  // Each prefecture has its own list, with the code in the first column and city and town in the
  // last two. A code such as 600000 has lost its leading zero and must come back with seven
  // digits, as 060-0000.
  MakeCabinet();
  Put("C:\\ULDRA\\MAIL\\北海道.csv",
      "600000,a,b,札幌市中央区,以下に掲載がない場合\r\n600001,a,b,札幌市中央区,北一条西\r\n"
      "640941,a,b,札幌市中央区,旭ケ丘\r\n");
  Put("C:\\ULDRA\\MAIL\\東京都.csv",
      "1000001,x,y,千代田区,千代田\r\n1050011,x,y,港区,芝公園\r\n1050000,x,y,港区,以下に掲載がない場合\r\n");
  struct Case { const char* ken; const char* shi; const char* townKey; const char* code; const char* town; };
  const Case cases[] = {
      {"東京都港区", "港区芝", "", "105-0011", "芝公園"},       // prefix rules on opening
      {"北海道", "札幌市中央区北", "以下", "060-0000", ""},       // the general code, town emptied
      {"北海道", "札幌市中央区", "", "", ""},                      // no town chosen: no code
  };
  for (const Case& c : cases) {
    CYuubinRefDlg dlg(2);
    dlg.m_ken = c.ken;
    dlg.m_shi = c.shi;
    dlg.m_chou = "芝公園";
    driver_->On(125, [&](CDialog& d) {
      // Only the second case searches for a town. In the third the caller's 芝公園 is not a town of
      // the city, so none is selected, and both code and town come back empty.
      if (*c.townKey) {
        plat::test::SetControlText(d, postal::IDC_YB_CHOUKEY, c.townKey);
        plat::test::PressButton(d, postal::IDC_YB_CHOUSEARCH);
      }
      plat::test::PressButton(d, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK) << c.ken;
    EXPECT_EQ(dlg.m_yubin, c.code) << c.ken;
    EXPECT_EQ(dlg.m_chou, c.town) << c.ken;
  }
  // Mode 1 takes the remembered prefecture whatever the caller's field holds, and stores it.
  SetYubinKenV3("北海道");
  CYuubinRefDlg dlg(1);
  dlg.m_ken = "東京都";
  std::string shown;
  driver_->On(125, [&](CDialog& d) {
    shown = TextIn(d, postal::IDC_YB_KEN);
    plat::test::SelectItem(d, postal::IDC_YB_KENLIST, 12);   // 東京都
    // The prefecture has just been changed and no city is selected, so the first OK gives the
    // message and the dialog stays open for the search below.
    plat::test::PressButton(d, IDOK);   // no city: refused
    plat::test::SetControlText(d, postal::IDC_YB_SHIKEY, "港");
    plat::test::PressButton(d, postal::IDC_YB_SHISEARCH);
    plat::test::PressButton(d, IDOK);
  });
  boxes_->Clear();
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(shown, "北海道");
  EXPECT_EQ(LastText(), "住所が指定されていません。");
  EXPECT_EQ(dlg.m_shi, "港区");
  char ken[64] = {};
  EXPECT_STREQ(GetYubinKenV3(ken), "東京都");
}

TEST_F(Varo3LedgerTest, ShelfSearchOpensTheChosenHitInVaro4) {
  MakeCabinet();
  const std::string record = Host("C:\\record.txt");
  setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\varo4\\varo4"));
  Open();
  // The first search has no text and only gives the message; the dialog stays open and the same
  // handler then searches for 一. The hits appear in a second dialog, whose handler is registered
  // before the command too.
  driver_->On(IDD_KENSAKU, [](CDialog& d) {
    plat::test::PressButton(d, IDC_KS_SEARCH);   // no text
    plat::test::SetControlText(d, IDC_KS_TEXT, "一");
    plat::test::PressButton(d, 1117);
    plat::test::PressButton(d, IDC_KS_SEARCH);
  });
  int groups = -1, hits = -1;
  driver_->On(IDD_KENSAKUKEKKA, [&](CDialog& d) {
    // The lists depend on one another: a year fills the groups and a group fills the hits, so they
    // must be selected in this order.
    plat::test::SelectItem(d, IDC_KK_YEARS, 0);
    groups = (int)d.SendDlgItemMessage(IDC_KK_GROUPS, LB_GETCOUNT, 0, 0);
    plat::test::SelectItem(d, IDC_KK_GROUPS, 0);
    hits = (int)d.SendDlgItemMessage(IDC_KK_HITS, LB_GETCOUNT, 0, 0);
    plat::test::PressButton(d, IDC_KK_EDIT);   // nothing chosen: nothing happens
    plat::test::SelectItem(d, IDC_KK_HITS, 0);
    plat::test::PressButton(d, IDC_KK_EDIT);
  });
  Command(ID_TANA_FIND);
  EXPECT_EQ(boxes_->boxes().front().text, "検索文字列が設定されていません。");
  EXPECT_EQ(groups, 1);
  EXPECT_EQ(hits, 1);
  auto rec = plat::test::WaitForChildRecord(record);
  EXPECT_EQ(rec["argc"], "0");
  // Opening a hit also moves the cabinet to it, so the customer and the record slot are those of
  // the estimate found.
  EXPECT_EQ(S().tanSlot, 3);
  EXPECT_EQ(cabinet::FieldText(S().hik.rec[S().hikSlot].kouji), "一");
}

// Pictures of the ledger's dialogs as a user sees them, written to $ULDRA_SHOT_DIR, else
// "varo3-shots" beside the test program.
TEST_F(Varo3LedgerTest, ScreenshotsOfTheLedgerDialogs) {
  namespace fs = std::filesystem;
  std::string dir;
  // A variable that is set but empty counts as not set, and the temporary folder is the last
  // resort.
  if (const char* d = std::getenv("ULDRA_SHOT_DIR"); d && *d) dir = d;
  else if (const char* bin = std::getenv("ULDRA_TEST_BIN"); bin && *bin) dir = (fs::path(bin).parent_path() / "varo3-shots").string();
  else dir = (fs::temp_directory_path() / "varo3-shots").string();
  fs::create_directories(dir);
  MakeCabinet();
  Put("C:\\ULDRA\\MAIL\\東京都.csv", "1000001,x,y,千代田区,千代田\r\n1050011,x,y,港区,芝公園\r\n1050000,x,y,港区,以下に掲載がない場合\r\n");
  OpenLedger();
  // Pumps messages first so that the window has painted itself. The test checks only that each
  // picture could be written, not what it shows.
  auto shoot = [&](CWnd& w, const char* name) {
    plat::PumpMessages(20);
    EXPECT_TRUE(plat::test::SaveWindowPng(w.m_hWnd, dir + "/" + name + ".png")) << name;
  };
  driver_->On(IDD_MITUNARABE, [&](CDialog& d) { shoot(d, "147-narabe"); plat::test::PressButton(d, IDCANCEL); });
  Command(ID_DAI_SORT);
  driver_->On(IDD_MITUKENSAKU, [&](CDialog& d) { shoot(d, "4447-kensaku"); plat::test::PressButton(d, IDCANCEL); });
  Command(ID_DAI_FIND);
  driver_->On(IDD_NEWMITU1, [&](CDialog& d) {
    CPropertySheet& sheet = SheetOf(d);
    shoot(sheet, "4449-newmitu1");
    plat::test::SelectSheetPage(sheet, 1);
    shoot(sheet, "4448-newmitu2");
    sheet.PressCancel();
  });
  Button(IDC_DAI_NEW);
  driver_->On(IDD_CHGMITU1, [&](CDialog& d) {
    CPropertySheet& sheet = SheetOf(d);
    shoot(sheet, "4450-chgmitu1");
    plat::test::SelectSheetPage(sheet, 1);
    shoot(sheet, "4451-chgmitu2");
    sheet.PressCancel();
  });
  Command(ID_DAI_CHG);
  ClickEntry(0);
  CYuubinRefDlg yuubin(2);
  yuubin.m_ken = "東京都";
  yuubin.m_shi = "港区";
  yuubin.m_chou = "芝公園";
  driver_->On(125, [&](CDialog& d) { shoot(d, "125-yuubin"); plat::test::PressButton(d, IDCANCEL); });
  yuubin.DoModal();
  // Back to the shelf, since the search over the whole cabinet is one of its commands.
  Command(ID_DAI_CUSTOMER);
  driver_->On(IDD_KENSAKU, [&](CDialog& d) {
    shoot(d, "21004-kensaku");
    plat::test::SetControlText(d, IDC_KS_TEXT, "M-");
    plat::test::PressButton(d, IDC_KS_SEARCH);
  });
  driver_->On(IDD_KENSAKUKEKKA, [&](CDialog& d) {
    plat::test::SelectItem(d, IDC_KK_YEARS, 0);
    plat::test::SelectItem(d, IDC_KK_GROUPS, 0);
    plat::test::SelectItem(d, IDC_KK_HITS, 0);
    shoot(d, "21005-kekka");
    plat::test::PressButton(d, IDCANCEL);
  });
  Command(ID_TANA_FIND);
  CFolderRefDlg folder;
  folder.m_strFolder = "C:\\ULDRA";
  driver_->On(IDD_FOLDERREF, [&](CDialog& d) { shoot(d, "135-folderref"); plat::test::PressButton(d, IDCANCEL); });
  folder.DoModal();
}

TEST_F(Varo3LedgerTest, FolderDialogEdgeCases) { folderref_testing::RunFolderRefEdgeCases(*driver_, *boxes_); }

TEST_F(Varo3LedgerTest, FolderChoiceReturnsTheChosenFolderAndPutsTheCurrentOneBack) {
  plat::MakeDirs("C:\\ULDRA\\Program Files\\WORD\\");
  Put("C:\\ULDRA\\Program Files\\WORD\\wordpad.exe", "x");
  ASSERT_EQ(_chdir("C:\\ULDRA\\data"), 0);
  char before[260] = {};
  _getcwd(before, sizeof before);
  // Opens the dialog once and returns the folder or "cancelled". The first OK comes with nothing
  // selected and must be refused. If the check file is missing, the second OK leaves the dialog
  // open, and the cancel is what closes it.
  auto choose = [&](const char* initial, const char* pick, const char* check) {
    CFolderRefDlg dlg;
    dlg.m_strFolder = initial;
    dlg.m_strCheckFile = check;
    dlg.m_strCheckMsg = "ありません。";
    driver_->On(IDD_FOLDERREF, [&](CDialog& d) {
      plat::test::PressButton(d, IDOK);   // nothing chosen yet
      CListBox* list = static_cast<CListBox*>(d.GetDlgItem(IDC_FR_FOLDERS));
      const int i = list->FindStringExact(-1, pick);
      plat::test::SelectItem(d, IDC_FR_FOLDERS, i);
      plat::test::PressButton(d, IDOK);
      if (IsWindow(d.m_hWnd)) plat::test::PressButton(d, IDCANCEL);
    });
    const INT_PTR r = dlg.DoModal();
    return r == IDOK ? dlg.m_strFolder : std::string("cancelled");
  };
  boxes_->Clear();
  EXPECT_EQ(choose("C:\\ULDRA\\Program Files", "WORD", ""), "C:\\ULDRA\\Program Files\\WORD\\");
  EXPECT_EQ(boxes_->boxes().front().text, "ﾎﾙﾀﾞを指定して下さい。");
  // Choosing ".." returns the folder being listed, not its parent. The result ends with a
  // backslash, whichever entry was chosen.
  EXPECT_EQ(choose("C:\\ULDRA\\Program Files", "..", ""), "C:\\ULDRA\\Program Files\\");
  EXPECT_EQ(choose("C:\\ULDRA\\Program Files", "WORD", "\\wordpad.exe"), "C:\\ULDRA\\Program Files\\WORD\\");
  EXPECT_EQ(choose("C:\\ULDRA\\Program Files", "WORD", "\\word.exe"), "cancelled");
  EXPECT_EQ(LastText(), "ありません。");
  char after[260] = {};
  _getcwd(after, sizeof after);
  // The current directory belongs to the whole process, so it must be the same after four dialogs,
  // one of them cancelled, as it was before them.
  EXPECT_STREQ(after, before);
}

// Gathering an estimate pushes its sheets down one level: its first sheet becomes a second-level
// one and its second sheet a third-level one. With the depth set to 2 there is no place for the
// latter, so the row that led to it turns from kind 21 into the plain kind 3.
TEST_F(Varo3LedgerTest, CombinedEstimateTakesTheThirdLevelOnlyAtDepthThree) {
  MakeCabinet();
  OpenCabinetAt(8, 0, 3);
  // The source gets a first sheet whose only row leads to second-level sheet 0, and that sheet's
  // row claims a third level. These are the two links whose fate is checked below.
  const std::string src = DataFolder(1) + cabinet::FieldText(S().hik.rec[0].stem);
  auto sheet = std::make_unique<SheetBlock>();
  SheetInitial(sheet.get());
  sheet->rows[0].kind = 21;
  sheet->rows[0].childSlot = 0;
  ASSERT_EQ(WriteSheet1(nullptr, src.c_str(), sheet.get()), 1);
  SheetInitial(sheet.get());
  sheet->rows[0].kind = 31;
  ASSERT_EQ(WriteSheet2(nullptr, src.c_str(), sheet.get(), 0), 1);
  const int idx = S().hik.rec[0].mituIdx;
  for (int depth : {3, 2}) {
    WritePrivateProfileString("SYSTEM", "KAISOU", depth == 3 ? "3" : "2", "C:\\ULDRA\\start\\pirsel1.ini");
    SougouMituBuilder b;
    b.chooser = [&](std::vector<int>& chosen) {
      chosen = {idx};
      return 1;
    };
    char tail[8];
    // Numbers 0x43 and 0x42 give the endings "431" and "421", so the two passes write to different
    // stems and neither meets the source's files.
    std::snprintf(tail, sizeof tail, "%02x1", 0x40 + depth);
    const std::string target = DataFolder(1) + cabinet::FieldText(S().hik.rec[0].stem).substr(0, 6) + tail;
    ASSERT_GE(b.Make(target), 0);
    ASSERT_EQ(ReadSheet2(nullptr, target.c_str(), sheet.get(), 0), 1);
    EXPECT_EQ(sheet->rows[0].kind, depth == 3 ? 31 : 3) << depth;
    if (depth == 3) {
      // The slot of the lower sheet is taken from the row before the call overwrites the same
      // buffer with that sheet.
      ASSERT_EQ(ReadSheet3(nullptr, target.c_str(), sheet.get(), sheet->rows[0].childSlot), 1);
      EXPECT_EQ(sheet->rows[0].kind, 3) << "the source's third level is not taken over";
    }
  }
}

// In kind 2 the dialogs are the same as for estimates, but their labels speak of invoices. The
// count of 1 belongs to the invoice drawer, which was empty before, while the customer's two
// estimates are kept in another.
TEST_F(Varo3LedgerTest, InvoiceSheetsNameTheirNumberAndLeaveTheKindByte) {
  MakeCabinet();
  OpenLedger();
  d_->ShowWindow(SW_HIDE);
  S().screenKind = 2;
  d_->ShowWindow(SW_SHOW);
  d_->Reopen();
  plat::PumpMessages(20);
  std::string label, group;
  driver_->On(IDD_NEWMITU1, [&](CDialog& d) {
    label = TextIn(d, IDC_NM_NOLABEL);
    group = TextIn(d, IDC_NM_GROUP);
    plat::test::PressSheetOK(SheetOf(d));
  });
  Button(IDC_DAI_NEW);
  EXPECT_EQ(label, "請求No");
  EXPECT_EQ(group, "工事名と請求書No");
  ASSERT_EQ(Used(), 1);
  // A new invoice is told apart by the drawer it lies in; the record's kind byte stays 0.
  EXPECT_EQ(S().hik.rec[0].kind, 0);
  driver_->On(IDD_CHGMITU1, [&](CDialog& d) {
    label = TextIn(d, IDC_CM_NOLABEL);
    SheetOf(d).PressCancel();
  });
  Command(ID_DAI_CHG);
  ClickEntry(0);
  EXPECT_EQ(label, "請求No");
}
