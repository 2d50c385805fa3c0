// The small dialogs reached from the host's buttons: envelope position (146) with its
// pictures, spins, 410 and the manual offset; the envelope notice (3424); the printer
// choice (21003); the memo texts; in both programs' ids.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "addressprint/dialogs.h"
#include "demohost.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "rovena3/rovena3.h"
#include "tirnel3/colors.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/testing/installation.h"

namespace ap = addressprint;
using plat::test::PressButton;
using plat::test::SetCheck;
using plat::test::SetControlText;

namespace {

// Reads at most 511 bytes, enough for the 200-byte memo that must come back whole.
std::string Text(CWnd& dlg, int id) {
  char buf[512] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

// Handlers are registered with the driver before the dialog opens. Where a test registers two for
// one template, they serve its openings in that order, one each.
class DialogsTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base SetUp only returns from that function; the macro ends this one
    // too, so no driver is made on a half-built installation.
    ASSERT_NO_FATAL_FAILURE(InstallationTest::SetUp());
    GetUserColorMst(nullptr);
    driver = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    driver.reset();
    InstallationTest::TearDown();
  }
  // Runs the host of a program; action presses its buttons.
  void Host(const ap::AdressVariant& v, const std::function<void(ap::CAdressHostDlg&)>& action) {
    // The image id 1272 tells VARO5 from varo3 and so picks the host template. The handler runs
    // inside DoModal below, hence it is registered first.
    driver->On(v.idImage == 1272 ? ap::IDD_HOST_VARO5 : ap::IDD_HOST_VARO3, [&](CDialog& d) {
      auto& dlg = static_cast<ap::CAdressHostDlg&>(d);
      // Messages posted while the dialog opened are handled before the action touches it.
      plat::PumpMessages();
      action(dlg);
      // Ends the modal loop, so an action must leave the host open.
      PressButton(dlg, IDOK);
    });
    ap::CAdressHostDlg dlg(v);
    dlg.DoModal();
  }
  std::unique_ptr<plat::test::DialogDriver> driver;
  // Collects the boxes of the whole test, so a count at the end covers both programs' passes.
  plat::MessageBoxScript boxes;
};

TEST_F(DialogsTest, PositionDialogOf146InBothPrograms) {
  for (const ap::AdressVariant* v : {&ap::Varo3Variant(), &ap::Varo5Variant()}) {
    const int front = GetFuutouLayut(3, 1);
    // Tenths of a millimetre, 100 to the centimetre: -1234 shows as -12 cm and 3 mm, the last 4
    // being dropped, and 50 as 0 cm and 5 mm.
    const int xy[2] = {-1234, 50};
    SetFuutouMergenIni(0, front, xy);
    SetFuutouMergenTypeIni(0, front, 0);
    SetFuutouMergenPrnPosIni(1, 10, 0);
    std::string caption;
    driver->On(ap::IDD_FUUTOUPOS, [&](CDialog& d) {
      char buf[128] = {};
      d.GetWindowText(buf, sizeof buf);
      caption = buf;
      // The stored manual offset as centimetres and millimetres, manual fields enabled.
      EXPECT_EQ("-12", Text(d, v->idPosXcm));
      EXPECT_EQ("3", Text(d, ap::IDC_FP_XMM));
      EXPECT_EQ("0", Text(d, ap::IDC_FP_YCM));
      EXPECT_EQ("5", Text(d, ap::IDC_FP_YMM));
      EXPECT_TRUE(d.GetDlgItem(v->idPosXcm)->IsWindowEnabled());
      EXPECT_EQ("全ての横印刷をこの設定にする", Text(d, ap::IDC_FP_ALL));
      int lo = 0, hi = 0;
      static_cast<CSpinButtonCtrl*>(d.GetDlgItem(v->idPosXcmSpin))->GetRange(lo, hi);
      EXPECT_EQ(-99, lo);
      EXPECT_EQ(99, hi);
      // Millimetres run from 0 to 9 because the sign sits in the centimetre field and ten of them
      // make a centimetre.
      static_cast<CSpinButtonCtrl*>(d.GetDlgItem(v->idPosYmmSpin))->GetRange(lo, hi);
      EXPECT_EQ(0, lo);
      EXPECT_EQ(9, hi);
      // 410 writes the positions of all fourteen 横 fronts and stays.
      SetCheck(d, v->idPosPrint1, 0);
      // The button's distance from the first one is the value stored: 3 here, and 2 for the
      // insertion below.
      SetCheck(d, v->idPosPrint1 + 3, 1);
      SetCheck(d, v->idPosInsert1, 0);
      SetCheck(d, v->idPosInsert1 + 2, 1);
      PressButton(d, ap::IDC_FP_ALL);
      // The manual offset typed, then cancelled.
      SetControlText(d, v->idPosXcm, "-5");
      PressButton(d, IDCANCEL);
    });
    // Serves the second opening, which is confirmed and so stores its fields.
    driver->On(ap::IDD_FUUTOUPOS, [&](CDialog& d) {
      SetControlText(d, v->idPosXcm, "-12");
      SetControlText(d, ap::IDC_FP_XMM, "3");
      SetControlText(d, ap::IDC_FP_YCM, "0");
      SetControlText(d, ap::IDC_FP_YMM, "5");
      SetCheck(d, ap::IDC_FP_B4, 1);
      SetCheck(d, ap::IDC_FP_A4, 0);
      SetCheck(d, ap::IDC_FP_INSERT, 1);
      PressButton(d, IDOK);
    });
    Host(*v, [&](ap::CAdressHostDlg& h) {
      h.m_Kind = ap::kKindFuutou;
      h.m_FuutouKind = 3;
      h.m_Writing = 2;
      // The first press meets the handler that cancels, the second the one that confirms with B4
      // ticked, which gives paper 1.
      PressButton(h, 233);
      PressButton(h, 233);
      EXPECT_EQ(1, h.m_FuutouPaper);
    });
    SCOPED_TRACE(v->program);
    EXPECT_EQ("長形3号(横型)", caption);
    // Even pages from 10 to 36 are the fourteen fronts. The positions under first index 0 are
    // written, those under index 1 stay 0.
    for (int page = 10; page <= 36; page += 2) {
      EXPECT_EQ(3, GetFuutouMergenPrnPosIni(0, page)) << page;
      EXPECT_EQ(2, GetFuutouMergenInsPosIni(0, page)) << page;
      EXPECT_EQ(0, GetFuutouMergenPrnPosIni(1, page)) << page;
      EXPECT_EQ(0, GetFuutouMergenInsPosIni(1, page)) << page;
    }
    int stored[2] = {0, 0};
    GetFuutouMergenIni(0, front, stored);
    // Put together from the fields, -(12 x 100 + 3 x 10), so the 4 tenths of the starting value
    // are gone.
    EXPECT_EQ(-1230, stored[0]);
    EXPECT_EQ(50, stored[1]);
    EXPECT_EQ(1, GetFuutouPaperSizeIni());
    EXPECT_EQ(1, ap::VariantYoushiSounyuu(*v));
    // Both go back to 0, so the next program's pass cannot find what this one stored.
    ap::VariantSetYoushiSounyuu(*v, 0);
    SetFuutouPaperSizeIni(0);
  }
  // Without an envelope kind the dialog does not open.
  Host(ap::Varo3Variant(), [&](ap::CAdressHostDlg& h) {
    // No handler is registered for this press, as a message box should come up in place of the
    // dialog.
    h.m_FuutouKind = -1;
    PressButton(h, 233);
  });
  // One box in total also shows that the two passes above raised none.
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("封筒種別を選択して下さい。", boxes.boxes()[0].text);
}

TEST_F(DialogsTest, NoticeShownOnceAndSwitchedOff) {
  // Esc keeps the show flag; the notice shows at most once per opening.
  driver->On(ap::IDD_FUUTOUCHUUI, [&](CDialog& d) { PressButton(d, IDCANCEL); });
  // Both calls go to the same host object, which remembers that the notice was shown; the later
  // Host call makes a new one and sees it again.
  Host(ap::Varo5Variant(), [&](ap::CAdressHostDlg& h) {
    h.ShowFuutouNotice();
    h.ShowFuutouNotice();
  });
  EXPECT_EQ(0, ap::VariantFuutouChuui(ap::Varo5Variant()));
  int opened = 0;
  // The driver lists the host's template as well, so only the notice's id is counted.
  for (int id : driver->opened()) opened += id == ap::IDD_FUUTOUCHUUI;
  EXPECT_EQ(1, opened);
  // Ticked: the program's switch becomes 1 (VARO5's file, not varo3's).
  driver->On(ap::IDD_FUUTOUCHUUI, [&](CDialog& d) {
    SetCheck(d, ap::IDC_FC_NOMORE, 1);
    PressButton(d, IDOK);
  });
  Host(ap::Varo5Variant(), [&](ap::CAdressHostDlg& h) { h.ShowFuutouNotice(); });
  EXPECT_EQ(1, ap::VariantFuutouChuui(ap::Varo5Variant()));
  EXPECT_EQ(0, ap::VariantFuutouChuui(ap::Varo3Variant()));
}

// ﾌﾟﾘﾝﾀ (263) of each program opens the chooser on the library's template with the
// program's list: 了解 gives the host the slot of the line chosen, 取消 keeps its slot.
TEST_F(DialogsTest, PrinterChoice) {
  SetPrnDrvIni(1, "PDF,winspool,PDF:");
  SetPrnDrvIni(2, "TESTPRN,winspool,TEST:");
  SetPrnDrvIni(4, "OTHER,winspool,TEST:");
  for (const ap::AdressVariant* v : {&ap::Varo3Variant(), &ap::Varo5Variant()}) {
    driver->On(ap::IDD_PRNSEL, [&](CDialog& d) {
      auto* list = static_cast<CListBox*>(d.GetDlgItem(v->idPrnList));
      ASSERT_NE(nullptr, list);
      EXPECT_EQ(3, list->GetCount());  // slot 3 is unset
      EXPECT_EQ("TESTPRN", Text(d, ap::IDC_PS_NAME));
      plat::test::SelectItem(d, v->idPrnList, 2);
      PressButton(d, IDOK);
    });
    driver->On(ap::IDD_PRNSEL, [&](CDialog& d) {
      plat::test::SelectItem(d, v->idPrnList, 0);
      PressButton(d, IDCANCEL);
    });
    Host(*v, [&](ap::CAdressHostDlg& h) {
      h.m_PrinterSlot = 2;
      PressButton(h, 263);
      EXPECT_EQ(4, h.m_PrinterSlot) << v->program;
      PressButton(h, 263);
      EXPECT_EQ(4, h.m_PrinterSlot) << v->program;
    });
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(DialogsTest, MemoTexts) {
  // The two sides of the limit: 199 bytes is the longest memo accepted, 200 the shortest refused.
  const std::string t199(199, 'a'), t200(200, 'b');
  for (const ap::AdressVariant* v : {&ap::Varo3Variant(), &ap::Varo5Variant()}) {
    // 199 bytes go along to the next memo; 200 refuse the switch and 了解.
    driver->On(v->memoTemplate, [&](CDialog& d) {
      EXPECT_EQ("one", Text(d, v->idMemoEdit));
      SetControlText(d, v->idMemoEdit, t199.c_str());
      PressButton(d, ap::IDC_MEMO1 + 1);
      EXPECT_EQ("", Text(d, v->idMemoEdit));
      SetControlText(d, v->idMemoEdit, t200.c_str());
      // The refused switch leaves the long text in the edit and the second memo's button checked.
      PressButton(d, ap::IDC_MEMO1 + 2);
      EXPECT_EQ(t200, Text(d, v->idMemoEdit));
      EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(ap::IDC_MEMO1 + 1));
      // Refused as well, so the dialog is still open and the second memo can be shortened before
      // the next press.
      PressButton(d, IDOK);
      SetControlText(d, v->idMemoEdit, "two");
      PressButton(d, IDOK);
    });
    // 取消 after edits keeps the caller's texts.
    driver->On(v->memoTemplate, [&](CDialog& d) {
      SetControlText(d, v->idMemoEdit, "changed");
      // The switch succeeds and carries "changed" into the dialog's own copy, which the cancel
      // then discards.
      PressButton(d, ap::IDC_MEMO1 + 2);
      PressButton(d, IDCANCEL);
    });
    Host(*v, [&](ap::CAdressHostDlg& h) {
      h.m_Memo[0] = "one";
      h.m_Memo[3] = "four";
      PressButton(h, 105);
      EXPECT_EQ(t199, h.m_Memo[0]);
      EXPECT_EQ("two", h.m_Memo[1]);
      // Never opened in the dialog, the fourth memo must still come back as it went in.
      EXPECT_EQ("four", h.m_Memo[3]);
      PressButton(h, 105);
      EXPECT_EQ(t199, h.m_Memo[0]);
      EXPECT_EQ("two", h.m_Memo[1]);
      EXPECT_EQ("", h.m_Memo[2]);
    });
  }
  // Two refusals, the switch and the confirmation, in each of two programs; the cancelled openings
  // add none.
  ASSERT_EQ(4u, boxes.boxes().size());
  for (const plat::MessageBoxRecord& b : boxes.boxes()) {
    EXPECT_EQ("ﾒﾓのｻｲｽﾞが長すぎます。", b.text);
    EXPECT_EQ("ｴﾗｰ", b.caption);
  }
}

}  // namespace
