// Two cabinets on one installation, as in the command tables: the file actions of the
// ledger window and the search list's hit act on the estimate the window or the list showed,
// as the files hold it now, or refuse with a message naming it.
#include "staletables.h"
#include "plat/dialogdriver.h"

CVaro3App theApp;

namespace {

// The ledger window shows 山田設備's drawer with Ｙ on top and both its documents; the other
// cabinet changes the drawer; the user then deletes a document of the Ｙ shown. Only Ｙ's
// own document goes; an estimate made since under Ｙ's stem keeps its documents, and the
// user is told that Ｙ went.
TEST_F(StaleTablesTest, ADocumentDeletedFromTheLedgerIsTheEstimateShown) {
  const std::pair<UINT, const char*> roads[] = {{IDC_DAI_DEL_WVZ, ".WVZ"}, {IDC_DAI_DEL_DOC, ".DOC"}};
  for (const char* peer : {"hik-renew", "hik-move-renew", "hik-total"}) {
    for (const auto& [button, ext] : roads) {
      SCOPED_TRACE(std::string(peer) + " " + ext);
      TearDown();
      SetUp();
      ASSERT_NO_FATAL_FAILURE(Build());
      const std::string y = DataFolder(1) + stemY_;
      Put(y + ".WVZ", "Ｙ");
      Put(y + ".DOC", "Ｙ");
      CDaichouWnd* d = nullptr;
      ASSERT_NO_FATAL_FAILURE(OpenLedgerOfYamada(&d));
      ASSERT_EQ(FieldText(S().hik.rec[0].kouji), "Ｙ");
      ASSERT_NO_FATAL_FAILURE(Peer(peer));
      const bool renewed = std::string(peer) != "hik-total";
      const Files before = FilesOf("");
      boxes_->Clear();
      ::SendMessage(d->m_hWnd, WM_COMMAND, button, 0);
      ::SendMessage(d->m_panes[0].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      plat::PumpMessages(20);
      const std::string changed = Changed(before, FilesOf(""));
      if (renewed) {
        EXPECT_EQ(changed, "");
        EXPECT_EQ(Get(y + ext), "後") << "the new estimate's document";
        EXPECT_TRUE(Said("「Ｙ」"));
        EXPECT_EQ(FieldText(S().hik.rec[0].kouji), "後の見積") << "the ledger shows the drawer file";
      } else {
        EXPECT_EQ(changed, stemY_ + ext + " gone, ");
        EXPECT_TRUE(boxes_->boxes().empty());
      }
    }
  }
}

// The ledger window shows 山田設備's drawer; the user takes Ｘ's drawing for a move through
// the CAD link; the other cabinet then changes the drawer; the user clicks Ｙ as the
// target. The drawing goes only into Ｙ itself: an estimate made since under Ｙ's stem gets
// nothing, Ｘ keeps its drawing and the user is told.
TEST_F(StaleTablesTest, DrawingsMovedFromTheLedgerGoOnlyIntoTheEstimateShown) {
  for (const char* peer : {"hik-renew", "hik-total"}) {
    SCOPED_TRACE(peer);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Build());
    Varo3Program().cad = 1;
    Varo3Program().cadNo = 1;
    SetVeskoIni("C:\\CAD\\", 1);
    const std::string x = HikStemPath(1), y = DataFolder(1) + stemY_;
    Put(x + "-2.rzf", "Ｘの図面");
    CDaichouWnd* d = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenLedgerOfYamada(&d));
    ::SendMessage(d->m_hWnd, WM_COMMAND, IDC_DAI_OPEN_CAD, 0);
    driver_->On(IDD_ZUMENFILE, [&](CDialog& dd) {
      static_cast<CZumenFileDlg&>(dd).OnSlotButton(1, false);
      plat::test::PressButton(dd, IDC_ZF_MOVE);
    });
    ::SendMessage(d->m_panes[1].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    plat::PumpMessages(20);
    ASSERT_EQ(d->m_pending, 23);
    ASSERT_NO_FATAL_FAILURE(Peer(peer));
    const bool renewed = std::string(peer) == "hik-renew";
    boxes_->Clear();
    driver_->On(IDD_ZUMENMOVE, [](CDialog& dd) {
      plat::test::SetCheck(dd, IDC_ZM_SLOT1 + 3, 1);
      plat::test::PressButton(dd, IDOK);
    });
    ::SendMessage(d->m_panes[0].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    plat::PumpMessages(20);
    EXPECT_EQ(Has(y + "-4.rzf"), !renewed) << "a drawing in the estimate under Ｙ's stem";
    EXPECT_EQ(Has(x + "-2.rzf"), renewed);
    EXPECT_EQ(Said("「Ｙ」"), renewed) << LastText();
  }
}

// The user searched the cabinet for Ｙ and chose the hit in the result list after the other
// cabinet changed the cabinet: the hit opens Ｙ wherever its group, customer and drawer
// hold it now, or is refused with a message naming what went; another estimate never opens.
TEST_F(StaleTablesTest, ASearchHitOpensTheEstimateFoundAsTheFilesHoldItNow) {
  const struct {
    const char* peer;
    bool found;
    const char* named;   // what the refusal names
  } rows[] = {
      {"grp-del-A", true, ""},        {"grp-move-B", true, ""},           {"hik-new", true, ""},
      {"hik-sort", true, ""},         {"hik-total", true, ""},            {"hik-renew", false, "「Ｙ」"},
      {"hik-move-renew", false, "「Ｙ」"}, {"tan-renew", false, "山田設備"}, {"grp-del-B", false, "グループ「Ｂ」"},
      // A customer moved takes a new number and drawer: the one the search found went.
      {"tan-move", false, "山田設備"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.peer);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Build());
    const std::string record = Host("C:\\record.txt");
    setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
    plat::test::InstallChildProgram(Host("C:\\ULDRA\\varo4\\varo4"));
    WriteLastYearV3(8);
    WriteLastGroupV3(1);
    ResetCabinet();
    Open();
    driver_->On(IDD_KENSAKU, [](CDialog& d) {
      plat::test::SetControlText(d, IDC_KS_TEXT, "Ｙ");
      plat::test::PressButton(d, 1117);
      plat::test::PressButton(d, IDC_KS_SEARCH);
    });
    int hits = 0;
    driver_->On(IDD_KENSAKUKEKKA, [&](CDialog& d) {
      plat::test::SelectItem(d, IDC_KK_YEARS, 0);
      plat::test::SelectItem(d, IDC_KK_GROUPS, 0);
      hits = (int)d.SendDlgItemMessage(IDC_KK_HITS, LB_GETCOUNT, 0, 0);
      plat::test::SelectItem(d, IDC_KK_HITS, 0);
      Peer(row.peer);
      boxes_->Clear();
      plat::test::PressButton(d, IDC_KK_EDIT);
    });
    Command(ID_TANA_FIND);
    ASSERT_EQ(hits, 1);
    if (row.found) {
      EXPECT_TRUE(boxes_->boxes().empty()) << LastText();
      auto rec = plat::test::WaitForChildRecord(record);
      EXPECT_EQ(rec["argc"], "0") << "varo4 started";
      ASSERT_GE(S().tanSlot, 0);
      ASSERT_GE(S().hikSlot, 0);
      EXPECT_EQ(FieldText(S().tan.rec[S().tanSlot].name), "山田設備");
      EXPECT_EQ(FieldText(S().hik.rec[S().hikSlot].stem), stemY_);
      EXPECT_EQ(FieldText(S().hik.rec[S().hikSlot].kouji), "Ｙ");
    } else {
      EXPECT_TRUE(Said(row.named)) << LastText();
      EXPECT_TRUE(IsWindow(frameHwnd_)) << "the cabinet handed another estimate over";
    }
    unsetenv("ULDRA_CHILD_RECORD");
  }
}

}  // namespace
