// Dialog 177 driven headless: options in and out, the title-outside rule, the depth of the
// work-item numbering, single-sheet mode, text limits and 取消.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/profile.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "prndetaildlg.h"
#include "prnids.h"
#include "prnres.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_io.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

using plat::test::PressButton;
using plat::test::SetCheck;
using plat::test::SetControlText;

namespace {

// Each test sets members on a dialog object and registers a handler for IDD_PRNDETAIL before
// DoModal. The handler works the controls and ends the dialog with a button press, after which the
// test checks the members, the recorded message boxes or the ini file.
class PrnDetail : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCwd();
    SetSystemDrv("C:\\");
    SetIniFolder();
    RegisterVaro4PrintResources();
    boxes = std::make_unique<plat::MessageBoxScript>();
    driver = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    // Released in reverse order of creation, while the suite member still exists until the fixture
    // itself is destroyed.
    driver.reset();
    boxes.reset();
  }
  // Reads the own-company choice back from the ini file. The default "(missing)" tells a key that
  // was never written from a stored value.
  std::string Jisha() {
    char buf[16];
    GetPrivateProfileString("HISTORY", "自社名", "(missing)", buf, sizeof buf, "C:\\varo4.ini");
    return buf;
  }
  plat::test::TempSuite suite;
  std::unique_ptr<plat::MessageBoxScript> boxes;
  std::unique_ptr<plat::test::DialogDriver> driver;
};

TEST_F(PrnDetail, OptionsInAndOut) {
  CPrnDetailDlg dlg;
  dlg.m_NoSymbol = 1;
  dlg.m_PrnType[0] = 3;
  dlg.m_PrnType[1] = 2;
  dlg.m_KoumokuNo[0] = 2;
  dlg.m_KoumokuNo[1] = 4;
  dlg.m_DecimalDigits = 2;
  dlg.m_JishaName = 1;
  dlg.m_KingakuSuffix = "-";
  int seen[6] = {};
  driver->On(IDD_PRNDETAIL, [&](CDialog& d) {
    seen[0] = d.IsDlgButtonChecked(1040);
    seen[1] = d.IsDlgButtonChecked(1306);
    seen[2] = d.IsDlgButtonChecked(1058);
    seen[3] = d.IsDlgButtonChecked(8106);
    seen[4] = d.IsDlgButtonChecked(8112);
    seen[5] = d.IsDlgButtonChecked(1202);
    // The old radio button is cleared before its replacement is set, so OK finds one checked. For
    // example, 1306 stood for 3 in m_PrnType[0] and 1308 yields 5. Button 1058 gets no
    // replacement, and m_PrnType[1] comes back as 1 instead of 2.
    SetCheck(d, 1040, 0);
    SetCheck(d, 1625, 1);
    SetCheck(d, 1306, 0);
    SetCheck(d, 1308, 1);
    SetCheck(d, 1058, 0);
    SetCheck(d, 5110, 0);
    SetCheck(d, 5113, 1);
    SetCheck(d, 1202, 0);
    SetCheck(d, 1203, 1);
    SetControlText(d, 1154, "也");
    SetControlText(d, 181, "設計室");
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  for (int v : seen) EXPECT_EQ(1, v);
  EXPECT_EQ(0, dlg.m_NoSymbol);
  EXPECT_EQ(1, dlg.m_NoChuuKoumokuName);
  EXPECT_EQ(5, dlg.m_PrnType[0]);
  EXPECT_EQ(1, dlg.m_PrnType[1]);
  EXPECT_EQ(4, dlg.m_JishaName);
  // OK also stores this choice in the ini file, as text.
  EXPECT_EQ("4", Jisha());
  EXPECT_EQ(3, dlg.m_DecimalDigits);
  EXPECT_EQ("也", dlg.m_KingakuSuffix);
  EXPECT_EQ("設計室", dlg.m_GenkaTexts[2]);
}

TEST_F(PrnDetail, TitleOutsideTurnsTheBreakdownRunOff) {
  CPrnDetailDlg dlg;
  driver->On(IDD_PRNDETAIL, [&](CDialog& d) {
    // Both conflicting options are on when OK is pressed. The dialog reports it once, still closes
    // with IDOK, and keeps the outside title while clearing the run.
    SetCheck(d, 1617, 1);
    SetCheck(d, 1621, 1);
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  ASSERT_EQ(1u, boxes->boxes().size());
  EXPECT_EQ("確認", boxes->boxes()[0].caption);
  EXPECT_EQ("内訳タイトル表外表示がONの際には、内訳連続は使用出来ません。\n内訳連続をOFFにします。", boxes->boxes()[0].text);
  EXPECT_EQ(1, dlg.m_UchiwakeTitleOut);
  EXPECT_EQ(0, dlg.m_UchiwakeRenzoku);
}

TEST_F(PrnDetail, DepthTwoHidesTheWorkItemNumbering) {
  // Written before the dialog is constructed, so the depth is in place whenever the dialog reads
  // it.
  WritePrivateProfileString("SYSTEM", "KAISOU", "2", tirnel3::ini::SuiteFile().c_str());
  CPrnDetailDlg dlg;
  dlg.m_KoumokuNo[1] = 3;
  // Starting at -1 tells a handler that never ran from a control reported as hidden (0).
  int visible = -1;
  driver->On(IDD_PRNDETAIL, [&](CDialog& d) {
    visible = d.GetDlgItem(8109)->IsWindowVisible();
    // Checked although hidden: OK must ignore it and leave the 3 set above.
    SetCheck(d, 8109, 1);
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(0, visible);
  EXPECT_EQ(3, dlg.m_KoumokuNo[1]);
}

TEST_F(PrnDetail, SingleSheetKeepsTheLayoutForm) {
  CPrnDetailDlg dlg;
  dlg.m_SingleSheet = 1;
  dlg.m_PrnType[0] = 4;
  int visible = -1, enabled = -1;
  driver->On(IDD_PRNDETAIL, [&](CDialog& d) {
    visible = d.GetDlgItem(1304)->IsWindowVisible();
    enabled = d.GetDlgItem(180)->IsWindowEnabled();
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(0, visible);
  EXPECT_EQ(0, enabled);
  // The form survives OK even though its button 1304 was hidden.
  EXPECT_EQ(4, dlg.m_PrnType[0]);
}

TEST_F(PrnDetail, TooLongTextsAndCancelChangeNothing) {
  CPrnDetailDlg dlg;
  dlg.m_JishaName = 1;
  const std::string remarks999(999, 'r');
  driver->On(IDD_PRNDETAIL, [&](CDialog& d) {
    SetCheck(d, 5110, 0);
    SetCheck(d, 5113, 1);
    SetControlText(d, 185, (remarks999 + "r").c_str());
    // 1000 characters are one too many, so the dialog stays open and the handler can go on.
    PressButton(d, IDOK);  // refused
    SetControlText(d, 185, remarks999.c_str());
    PressButton(d, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  // The one box comes from the refused OK; cancelling adds none.
  EXPECT_EQ(1u, boxes->boxes().size());
  EXPECT_EQ(1, dlg.m_JishaName);
  // Neither the refused OK nor the cancel may write the key.
  EXPECT_EQ("(missing)", Jisha());
  EXPECT_EQ("", dlg.m_GenkaRemarks);

  // A second dialog accepts 999 characters with OK, which pins the limit from both sides.
  CPrnDetailDlg ok;
  driver->On(IDD_PRNDETAIL, [&](CDialog& d) {
    SetControlText(d, 185, remarks999.c_str());
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, ok.DoModal());
  EXPECT_EQ(remarks999, ok.m_GenkaRemarks);
}

}  // namespace
