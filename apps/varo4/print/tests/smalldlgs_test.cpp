// The print dialog's small dialogs driven as a user drives them: the remark texts with
// their history lists and byte limit, and the page range checks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "prndlgs.h"
#include "prnids.h"
#include "prnres.h"
#include "tirnel3/history.h"
#include "tirnel3/startup.h"

using plat::test::PressButton;
using plat::test::SelectItem;
using plat::test::SetCheck;
using plat::test::SetControlText;

namespace {

// Runs CBikouSetDlg and CPrintPageDlg modally with a script in the user's place. A test first
// registers a handler for the dialog's template id, then calls DoModal, during which the handler
// reads or fills controls and presses a button. What the handler sees goes into locals captured by
// reference, and these are checked once DoModal has returned. Message boxes are recorded by the
// fixture and compared through Boxes(), while remark histories are read back from their numbered
// lists.
std::string Text(CWnd& dlg, int id) {
  char buf[256] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

class SmallDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCwd();
    SetSystemDrv("C:\\");
    RegisterVaro4PrintResources();
    boxes_ = std::make_unique<plat::MessageBoxScript>();
    driver_ = std::make_unique<plat::test::DialogDriver>();
  }
  // The driver goes before the message box recorder, the reverse of the order in which SetUp made
  // them.
  void TearDown() override {
    driver_.reset();
    boxes_.reset();
  }
  // Caption and text are joined with "|" so that one string comparison checks both, as in "印刷|..."
  // below.
  std::vector<std::string> Boxes() {
    std::vector<std::string> t;
    for (const plat::MessageBoxRecord& b : boxes_->boxes()) t.push_back(b.caption + std::string("|") + b.text);
    return t;
  }
  plat::test::TempSuite suite;
  std::unique_ptr<plat::MessageBoxScript> boxes_;
  std::unique_ptr<plat::test::DialogDriver> driver_;
};

TEST_F(SmallDialogs, RemarkHistoryListsOfEachDocumentKind) {
  // Lists of remark 1 item 1: 2 estimates, 16 invoices, 31 delivery notes; remark 7 item 2:
  // 15, 29, 44.
  const int kinds[][3] = {{1, 2, 15}, {2, 16, 29}, {3, 31, 44}};
  // Item 13 is the second item of remark 7, since 13 / 2 + 1 = 7 and 13 % 2 + 1 = 2.
  for (auto& k : kinds) {
    EXPECT_EQ(k[1], CBikouSetDlg::HistListOf(k[0], 0));
    EXPECT_EQ(k[2], CBikouSetDlg::HistListOf(k[0], 13));
  }
  // Two entries go to the invoice list and one to the estimate list. The dialog opens with
  // document kind 2, so the estimate entry must not show up in its list box.
  UpdateHist(16, "請求の一");
  UpdateHist(16, "請求の二");
  UpdateHist(2, "見積の一");
  std::vector<std::string> listed;
  std::string edit;
  driver_->On(IDD_BIKOUSET, [&](CDialog& d) {
    auto* list = static_cast<CListBox*>(d.GetDlgItem(1065));
    for (int i = 0; i < list->GetCount(); ++i) {
      CString t;
      list->GetText(i, t);
      listed.push_back((const char*)t);
    }
    // The newest entry is listed first, so index 1 is the older "請求の一". Choosing it must copy it
    // into the edit field of item 0.
    SelectItem(d, 1065, 1);
    edit = Text(d, 1073);
    SetControlText(d, 190, "最後");
    PressButton(d, IDOK);
  });
  CBikouSetDlg dlg;
  dlg.m_DocKind = 2;
  dlg.m_Texts[3] = "既存";
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ((std::vector<std::string>{"請求の二", "請求の一"}), listed);
  EXPECT_EQ("請求の一", edit);
  EXPECT_EQ("請求の一", dlg.m_Texts[0]);
  EXPECT_EQ("既存", dlg.m_Texts[3]);
  EXPECT_EQ("最後", dlg.m_Texts[13]);
  char slots[HIST_ENTRIES][HIST_SLOT];
  // Still two entries: storing a text the list already holds moves it to the front instead of
  // adding a duplicate.
  ASSERT_EQ(2, ReadHist(16, slots));
  EXPECT_STREQ("請求の一", slots[0]);
  ASSERT_GE(ReadHist(29, slots), 1);
  EXPECT_STREQ("最後", slots[0]);
  // Item 3 is remark 2, item 2, which for invoices is list 14 + 4 + 2 - 1 = 19. The text was only
  // passed in, not typed, yet OK records it as well.
  ASSERT_GE(ReadHist(19, slots), 1);
  EXPECT_STREQ("既存", slots[0]);
  EXPECT_EQ(0, ReadHist(15, slots));  // the estimate lists are left alone
}

TEST_F(SmallDialogs, RemarkOf49BytesAcceptedAnd50Refused) {
  // 24 two-byte characters make 48 bytes; one more letter gives the longest accepted text and two
  // give the shortest refused one.
  std::string wide49, wide50;
  for (int i = 0; i < 24; ++i) wide49 += "あ";
  wide50 = wide49 + "ab";
  wide49 += "a";
  ASSERT_EQ(49u, wide49.size());
  ASSERT_EQ(50u, wide50.size());
  driver_->On(IDD_BIKOUSET, [&](CDialog& d) {
    SetControlText(d, 184, wide50.c_str());  // remark 3, item 2
    // A refusal leaves the dialog open, so the same handler can correct the text and press OK
    // again.
    PressButton(d, IDOK);                    // refused
    SetControlText(d, 184, wide49.c_str());
    PressButton(d, IDOK);
  });
  CBikouSetDlg dlg;
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(std::vector<std::string>{"備考設定|備考３の第２項目が長すぎます。"}, Boxes());
  EXPECT_EQ(wide49, dlg.m_Texts[5]);
}

TEST_F(SmallDialogs, RemarkCancelStoresNothing) {
  driver_->On(IDD_BIKOUSET, [&](CDialog& d) {
    SetControlText(d, 1073, "取消される");
    PressButton(d, IDCANCEL);
  });
  CBikouSetDlg dlg;
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  char slots[HIST_ENTRIES][HIST_SLOT];
  EXPECT_EQ(0, ReadHist(2, slots));
  EXPECT_EQ("", dlg.m_Texts[0]);
}

TEST_F(SmallDialogs, PageRangeChecks) {
  struct Case {
    int range;
    const char *from, *to;
    const char* box;  // nullptr: accepted
  };
  // The document has 5 pages. A start behind the end and an end past the last page are refused;
  // the same 1 to 9 passes when the range is not ticked, and an end equal to the page count is
  // still valid.
  const Case cases[] = {
      {1, " 3", " 2", "印刷|印刷開始ﾍﾟｰｼﾞが正しくありません。"},
      {1, "1", "9", "印刷|印刷終了ﾍﾟｰｼﾞが正しくありません。"},
      {0, "1", "9", nullptr},
      {1, "2", "5", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + "-" + c.to);
    boxes_->Clear();
    driver_->On(IDD_PRINTPAGE, [&](CDialog& d) {
      SetControlText(d, IDC_PAGE_FROM, c.from);
      SetControlText(d, IDC_PAGE_TO, c.to);
      // Ticked after the texts are set, because typing a page number ticks the range by itself.
      // Set earlier, the case with range 0 would run with the range on.
      SetCheck(d, IDC_PAGE_RANGE, c.range);
      SetControlText(d, IDC_PAGE_COPIES, "3");
      SetControlText(d, IDC_PAGE_OFFSET, "-100");
      PressButton(d, IDOK);
    });
    CPrintPageDlg dlg;
    dlg.m_PageCount = 5;
    int r = (int)dlg.DoModal();
    if (c.box) {
      // Unlike the remark dialog, a refused range closes the dialog, with IDCANCEL as its result.
      EXPECT_EQ(IDCANCEL, r);
      EXPECT_EQ(std::vector<std::string>{c.box}, Boxes());
    } else {
      EXPECT_EQ(IDOK, r);
      EXPECT_TRUE(Boxes().empty());
      EXPECT_EQ(c.range ? 0 : 1, dlg.m_AllPages);
      EXPECT_EQ(3, dlg.m_Copies);
      EXPECT_EQ(-100, dlg.m_PageNoOffset);
    }
  }
}

TEST_F(SmallDialogs, PageDialogShowsTheSettingsAndTypingTicksTheRange) {
  // -1 tells a handler that did not run from a box that was not ticked, which reads 0.
  int tickedAtOpen = -1, tickedAfterTyping = -1;
  std::string from, offset;
  driver_->On(IDD_PRINTPAGE, [&](CDialog& d) {
    tickedAtOpen = (int)d.IsDlgButtonChecked(IDC_PAGE_RANGE);
    from = Text(d, IDC_PAGE_FROM);
    offset = Text(d, IDC_PAGE_OFFSET);
    SetControlText(d, IDC_PAGE_TO, "4");
    tickedAfterTyping = (int)d.IsDlgButtonChecked(IDC_PAGE_RANGE);
    PressButton(d, IDCANCEL);
  });
  CPrintPageDlg dlg;
  dlg.m_PageFrom = 2;
  dlg.m_PageTo = 3;
  dlg.m_PageNoOffset = 10;
  dlg.m_PageCount = 7;
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(0, tickedAtOpen);
  EXPECT_EQ("2", from);
  EXPECT_EQ("10", offset);
  EXPECT_EQ(1, tickedAfterTyping);
  // Cancel keeps the settings the dialog was given.
  EXPECT_EQ(3, dlg.m_PageTo);
  // Typing ticked the range inside the dialog, but only OK may carry that over to m_AllPages.
  EXPECT_EQ(1, dlg.m_AllPages);
}

}  // namespace
