// The ledger and entry dialogs driven headless: length and range checks, invoice
// captions, the input histories and the remembered trade.
#include "daichoudlgs.h"
#include "uldratest/testsupport.h"
#include "tirnel3/history.h"
#include "varo5fixture.h"
#include "varo5ids.h"
#include "plat/dialogdriver.h"

namespace {

class DialogsTest : public Varo5Fixture {
 protected:
  void SetUp() override {
    Varo5Fixture::SetUp();
    driver_ = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    // The driver goes before the base fixture is torn down, the reverse of SetUp.
    driver_.reset();
    Varo5Fixture::TearDown();
  }
  static std::string Text(CDialog& d, int id) {
    // A control text longer than 255 bytes comes back cut, which would make a comparison with the
    // whole text fail.
    char buf[256] = {};
    d.GetDlgItemText(id, buf, sizeof buf);
    return buf;
  }
  std::unique_ptr<plat::test::DialogDriver> driver_;
};

// The limit shows in bytes: eight full-width digits take 16 and pass, while one ASCII digit more
// makes 17 and is refused.
TEST_F(DialogsTest, NewLedgerTitleLengths) {
  struct Case {
    const char* title;
    int result;
    const char* message;
  } cases[] = {{"", IDCANCEL, "台帳タイトルが指定されていません。"},
               {"１２３４５６７８9", IDCANCEL, "台帳タイトルが長すぎます。"},
               {"１２３４５６７８", IDOK, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Cleared for each case, so that the last box checked below cannot be one left by the case
    // before.
    boxes_->Clear();
    // The handler must be registered before DoModal, which runs it. It presses only OK, so an
    // expected IDCANCEL means that OK did not accept the title.
    driver_->On(IDD_DAICHOUNEW, [&](CDialog& d) {
      plat::test::SetControlText(d, 102, c.title);
      plat::test::PressButton(d, 3020);
      plat::test::PressButton(d, IDOK);
    });
    CDaichouNewDlg dlg;
    EXPECT_EQ(dlg.DoModal(), c.result);
    if (c.message) {
      ASSERT_FALSE(boxes_->boxes().empty());
      EXPECT_EQ(boxes_->boxes().back().text, c.message);
      EXPECT_EQ(boxes_->boxes().back().caption, "ｴﾗｰ");
    } else {
      EXPECT_EQ(std::string((const char*)dlg.m_title), c.title);
      EXPECT_EQ(dlg.m_kindButton, 3020);
      EXPECT_EQ(dlg.m_nameAsCustomer, 0);
    }
  }
  // The accepted title heads history 60, which the next dialog lists.
  std::string first;
  // This depends on the accepted title being the last case of the loop: item 0 of list 258 is the
  // newest history text, and picking it fills field 102.
  driver_->On(IDD_DAICHOUNEW, [&](CDialog& d) {
    plat::test::SelectItem(d, 258, 0);
    first = Text(d, 102);
    plat::test::PressButton(d, IDCANCEL);
  });
  CDaichouNewDlg again;
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(first, "１２３４５６７８");
}

TEST_F(DialogsTest, NewEntryForAnInvoiceLedgerWithHistories) {
  // 工務部 is stored last and so becomes item 0, which leaves 営業部 as item 1, the one picked in the
  // handler.
  UpdateHist(65, "営業部");
  UpdateHist(65, "工務部");
  UpdateHist(61, "得意先");
  // The radio ids follow the trade number: a stored 4 checks button 204, and pressing 202 below
  // stores 2.
  SetKoujiShubetuV5(4);
  std::string caption, label, department, customer;
  bool building = false;
  driver_->On(IDD_TANPMITUNEW, [&](CDialog& d) {
    char buf[64];
    d.GetWindowText(buf, sizeof buf);
    caption = buf;
    label = Text(d, 125);
    building = d.IsDlgButtonChecked(204) == BST_CHECKED;
    ::SendMessage(d.m_hWnd, WM_COMMAND, MAKEWPARAM(105, EN_SETFOCUS), (LPARAM)d.GetDlgItem(105)->m_hWnd);
    // List 164 serves the field that last took the focus. The EN_SETFOCUS sent for 105 makes this
    // pick change the department and leave customer 104 alone.
    plat::test::SelectItem(d, 164, 1);
    department = Text(d, 105);
    customer = Text(d, 104);
    plat::test::SetControlText(d, 117, "13");
    plat::test::PressButton(d, 202);
    plat::test::PressButton(d, IDOK);
  });
  CTanpMituNewDlg dlg;
  dlg.m_invoice = 1;
  dlg.m_year = 2026;
  dlg.m_month = 12;
  dlg.m_day = 14;
  dlg.m_customer = "台帳名";
  EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "a month of 13 keeps the dialog open";
  EXPECT_EQ(caption, "新しく請求書を作成する");
  EXPECT_EQ(label, "請求No");
  EXPECT_TRUE(building) << "the trade of varo5.ini";
  EXPECT_EQ(department, "営業部") << "the department history, newest first";
  EXPECT_EQ(customer, "台帳名") << "the other fields keep their texts";
  EXPECT_EQ(GetKoujiShubetuV5(), 2) << "the trade is stored on OK before the checks";
  static char slots[HIST_ENTRIES][HIST_SLOT];
  // 得意先 was already in history 61, so 台帳名 in slot 0 proves that OK recorded the customer although
  // the month was refused.
  ASSERT_GE(ReadHist(61, slots), 1);
  EXPECT_STREQ(slots[0], "台帳名");
}

// Odd kinds (1 and 3) take the invoice wording and even kinds (2 and 4) the estimate wording.
TEST_F(DialogsTest, ChangeEntryCaptionsByKind) {
  struct Case {
    int kind;
    const char* caption;
    const char* label;
  } cases[] = {{1, "請求書内容を変更する", "請求No"}, {3, "請求書内容を変更する", "請求No"},
               {2, "見積書内容を変更する", "見積No"}, {4, "見積書内容を変更する", "見積No"}};
  for (const Case& c : cases) {
    std::string caption, label;
    // The caption and label are copied out here because the dialog's window exists only while
    // DoModal runs.
    driver_->On(IDD_TANPMITUCHG, [&](CDialog& d) {
      char buf[64];
      d.GetWindowText(buf, sizeof buf);
      caption = buf;
      label = Text(d, 122);
      plat::test::PressButton(d, IDOK);
    });
    CTanpMituChgDlg dlg;
    dlg.m_kind = c.kind;
    dlg.m_year = 2020;
    dlg.m_month = 2;
    dlg.m_day = 3;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(caption, c.caption) << c.kind;
    EXPECT_EQ(label, c.label) << c.kind;
  }
}

}  // namespace
