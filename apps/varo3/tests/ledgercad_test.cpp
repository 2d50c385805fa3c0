// The ledger's CAD link: a click with the CAD open kind runs the drawing session on the
// entry; a move request from it is finished by a click on the target entry.
#include "cabinetops.h"
#include "uldratest/testsupport.h"
#include "tirnel3/settings_general.h"
#include "varo3winfixture.h"
#include "zumendlgs.h"

// Runs the cabinet's windows in process and drives the ledger with window messages, while handlers
// registered by dialog id play the user's part in the dialogs. A test makes the cabinet and the
// CAD settings first, opens the ledger, and only then clicks entries. Handlers have to be
// registered before the click or message that brings up their dialog. Results are read from three
// places: the files behind an entry's stem path, the pending command held by ledger and shelf, and
// the text of the last message box.
CVaro3App theApp;

namespace {
class LedgerCadTest : public Varo3WindowTest {
 protected:
  // The ASSERT ends only this helper, not the calling test, so a failed opening is reported here
  // while the test runs on with whatever d_ holds.
  void OpenLedger() {
    Open();
    ClickTan(3);
    plat::PumpMessages(20);
    d_ = view_->m_daichou.get();
    ASSERT_EQ(view_->m_active, 2);
  }
  // The click goes straight to the pane's window at client position 0,0, so neither focus nor the
  // real mouse matters. Pumping afterwards lets posted messages run before the test looks at
  // results.
  void ClickEntry(int k) {
    ::SendMessage(d_->m_panes[k].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    plat::PumpMessages(20);
  }
  // Borrowed from the view, which keeps ownership; null until OpenLedger has run.
  CDaichouWnd* d_ = nullptr;
};

TEST_F(LedgerCadTest, DrawingsMoveFromOneEntryToAnother) {
  MakeCabinet();
  Varo3Program().cad = 1;
  Varo3Program().cadNo = 1;
  SetVeskoIni("C:\\CAD\\", 1);
  OpenLedger();
  const std::string from = HikStemPath(0), to = HikStemPath(1);
  Put(from + "-2.rzf", "drawing two");
  ::SendMessage(d_->m_hWnd, WM_COMMAND, IDC_DAI_OPEN_CAD, 0);
  // From here on a click on an entry starts the drawing session.
  ASSERT_EQ(d_->GetOpenKind(), 1);

  std::string title;
  driver_->On(IDD_ZUMENFILE, [&](CDialog& dd) {
    auto& d = static_cast<CZumenFileDlg&>(dd);
    title = d.m_title;
    // Slot buttons count from 0 but file names from 1: button 1 stands for "-2.rzf" and the title
    // "二".
    d.OnSlotButton(1, false);
    plat::test::PressButton(d, IDC_ZF_MOVE);
  });
  ClickEntry(0);
  EXPECT_EQ(title, "二");
  // The session has ended but the move has not: 23 stays pending in both windows, and the request
  // keeps the source path at the same index 1 as the slot.
  EXPECT_EQ(d_->m_pending, 23);
  EXPECT_EQ(tana_->m_pending, 23);
  EXPECT_EQ(TheZumenRequest().paths[1], from + "-2.rzf");

  driver_->On(IDD_ZUMENMOVE, [](CDialog& d) {
    // The slot boxes have consecutive ids, so +3 is the fourth one and the drawing arrives as
    // "-4.rzf". The number may change on the way.
    plat::test::SetCheck(d, IDC_ZM_SLOT1 + 3, 1);
    plat::test::PressButton(d, 1);
  });
  ClickEntry(1);
  EXPECT_EQ(Get(to + "-4.rzf"), "drawing two");
  EXPECT_FALSE(plat::FileExists(from + "-2.rzf"));
  // Both windows must drop the command, or a later click would still be taken as a target.
  EXPECT_EQ(d_->m_pending, -1);
  EXPECT_EQ(tana_->m_pending, -1);
}

TEST_F(LedgerCadTest, SessionResultsAreTold) {
  MakeCabinet();
  Varo3Program().cad = 1;
  Varo3Program().cadNo = 0;
  SetVeskoIni("C:\\CAD\\", 1);
  OpenLedger();
  ::SendMessage(d_->m_hWnd, WM_COMMAND, IDC_DAI_OPEN_CAD, 0);
  // Shared by both sessions below, which differ only in what the CAD folder holds.
  auto edit = [](CDialog& dd) {
    static_cast<CZumenFileDlg&>(dd).OnSlotButton(0, false);
    plat::test::PressButton(dd, 1);   // drawing 1 exists: edited as it is
  };
  Put(HikStemPath(0) + "-1.rzf", "drawing");
  driver_->On(IDD_ZUMENFILE, edit);
  ClickEntry(0);   // no CmdPanel.def in the CAD folder
  EXPECT_EQ(LastText(), "図面ｼｽﾃﾑがﾏｯﾁしていません。");
  // With these four files in place the session gets past the first message and fails at the next
  // check, the missing program.
  Put("C:\\CAD\\CmdPanel.def", "panel\r\n");
  Put("C:\\CAD\\CadWindow.mnu", "menu\r\n");
  Put(std::string(kStart) + "\\zb2CadWindow.mnu", "ours\r\n");
  Put(std::string(kStart) + "\\zb2CmdPanel.def", "ours\r\n");
  driver_->On(IDD_ZUMENFILE, edit);
  ClickEntry(0);   // no CAD program
  EXPECT_EQ(LastText(), "図面ｼｽﾃﾑがありません。");
  EXPECT_EQ(boxes_->boxes().back().caption, "図面編集");
  // The failed start leaves the CAD folder with its own panel, not the "ours" text from the start
  // folder.
  EXPECT_EQ(Get("C:\\CAD\\CmdPanel.def"), "panel\r\n");
}
}  // namespace

namespace {
TEST_F(LedgerCadTest, CopyToAnotherCustomerGoesThroughTheShelf) {
  MakeCabinet();
  Varo3Program().cad = 1;
  Varo3Program().cadNo = 1;
  SetVeskoIni("C:\\CAD\\", 1);
  // Customer 8 gets an estimate of its own.
  OpenYear(8);
  OpenCustomer(0, 8);
  AddEstimate("三");
  // Year 8, group slot 0, customer slot 8, record 0: the place the estimate was just added to.
  const std::string target = HikStemPathOf(8, 0, 8, 0);
  ResetCabinet();
  OpenLedger();
  const std::string from = HikStemPath(0);
  Put(from + "-1.rzf", "drawing one");
  ::SendMessage(d_->m_hWnd, WM_COMMAND, IDC_DAI_OPEN_CAD, 0);
  driver_->On(IDD_ZUMENFILE, [](CDialog& dd) {
    static_cast<CZumenFileDlg&>(dd).OnSlotButton(0, false);
    // This box makes the copy leave the ledger: the shelf becomes active with 24 pending, where
    // the move above stayed among the entries.
    plat::test::SetCheck(dd, IDC_ZF_OTHER, 1);
    plat::test::PressButton(dd, IDC_ZF_COPY);
  });
  ClickEntry(0);
  EXPECT_EQ(view_->m_active, 1) << "the shelf, to pick the customer";
  EXPECT_EQ(tana_->m_pending, 24);
  ClickTan(8);
  ASSERT_EQ(view_->m_active, 2);
  EXPECT_EQ(d_->m_pending, 24) << "still pending in the target's ledger";
  driver_->On(IDD_ZUMENMOVE, [](CDialog& d) {
    char caption[100] = {};
    d.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "図面ﾌｧｲﾙの複写先指定");
    plat::test::SetCheck(d, IDC_ZM_SLOT1, 1);
    plat::test::PressButton(d, 1);
  });
  ClickEntry(0);
  EXPECT_EQ(Get(target + "-1.rzf"), "drawing one");
  // Unlike the move, the copy leaves the source drawing where it was.
  EXPECT_TRUE(plat::FileExists(from + "-1.rzf"));
  EXPECT_EQ(d_->m_pending, -1);
}

TEST_F(LedgerCadTest, DrawingsChangedRunsTheTotals) {
  MakeCabinet();
  SetVeskoIni("C:\\CAD\\", 1);
  OpenLedger();
  ClickEntry(0);
  // Emptied so that the text checked below can only come from the message sent next.
  boxes_->Clear();
  ::SendMessage(d_->m_panes[0].m_hWnd, 1124, 0, 0);
  EXPECT_EQ(LastText(), "集計する材料はありません。");
}
}  // namespace

#include "gavrin3/calk.h"
#include "plat/paint.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "cadmaster.h"
#include "inserthouhoudlg.h"
#include "shuukeidlg.h"
#include "tirnel3/master.h"
#include "tirnel3/zairec.h"
#include "trazel3/trazel3.h"

namespace {
// After the drawings changed, the totals are shown (126), placed (127) into the level-1
// sheet, and the ledger shows the estimate's new amount: 3 m at 1,000 and 2 pieces at 250.
TEST_F(LedgerCadTest, TotalsGoIntoTheEstimateAndTheLedgerShowsTheAmount) {
  MakeCabinet();
  SetVeskoIni("C:\\CAD\\", 1);
  ASSERT_TRUE(plat::MakeDirs("C:\\CAD\\SETTEI"));
  ASSERT_NO_FATAL_FAILURE(MakeCadPricedMaster());
  // The first two codes have prices, giving 3 x 1,000 = 3,000 and 2 x 250 = 500. The third has
  // none, yet it still counts among the dialog's three rows and enters the sheet as a row of kind
  // 3.
  ASSERT_EQ(1, WriteShuukeiFile("C:\\CAD\\", 3,
                                {{"001230000045", "ｹｰﾌﾞﾙ", "", "m", 3}, {"001230000046", "ﾎﾞｯｸｽ", "", "個", 2},
                                 {"009990000001", "不明", "", "個", 1}}));
  OpenLedger();
  ClickEntry(0);
  const std::string base = HikStemPath(0);
  boxes_->Clear();
  driver_->On(126, [&](CDialog& dd) {
    auto& d = static_cast<CShuukeiInsertDlg&>(dd);
    EXPECT_EQ(d.m_count, 3);
    EXPECT_TRUE(d.GetDlgItem(238)->IsWindowEnabled());
    d.ShowWindow(SW_SHOW);
    // Gives the dialog time to paint before its picture is saved.
    plat::PumpMessages(30);
    plat::test::SaveWindowPng(d.m_hWnd, plat::test::RunOutputFolder("varo3-dialogs") + "/126-shuukei.png");
    plat::test::PressButton(d, 1);
  });
  driver_->On(IDD_INSERTHOUHOU, [&](CDialog& d) {
    plat::test::SetCheck(d, 260, 1);
    plat::test::PressButton(d, 260);
    d.CheckRadioButton(1211, 1212, 1211);
    plat::test::SetCheck(d, 212, 1);
    plat::test::PressButton(d, 1);
  });
  ::SendMessage(d_->m_panes[0].m_hWnd, 1124, 0, 0);
  plat::PumpMessages(20);
  auto sheet = std::make_unique<SheetBlock>();
  // Read back from disk, so this checks what was saved and not what a window shows.
  ASSERT_EQ(1, ReadSheet1(nullptr, base.c_str(), sheet.get()));
  EXPECT_DOUBLE_EQ(sheet->rows[0].amount, 3000);
  EXPECT_DOUBLE_EQ(sheet->rows[1].amount, 500);
  EXPECT_EQ(sheet->rows[2].kind, 3) << "the unmatched material";
  double total = 0;
  GetGoukei(sheet.get(), 0, kSheetRows, &total, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
  // Only a lower bound, 3,000 + 500, as the sheet's total may hold more than these two rows. The
  // exact figure is compared with the ledger's record next.
  EXPECT_GE(total, 3500);
  EXPECT_DOUBLE_EQ(S().hik.rec[0].kingaku, total) << "the ledger's drawer was read again";
}
}  // namespace
