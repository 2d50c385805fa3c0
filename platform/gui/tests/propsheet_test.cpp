// Property sheets: pages are made when first shown, a page that fails its check stays
// current, and OK runs OnOK of the pages that were shown only.
#include <gtest/gtest.h>
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/propsheet.h"
#include "plat/resources.h"

namespace {

enum { IDD_P1 = 201, IDD_P2 = 202, IDD_P3 = 203, IDC_V = 1100 };
const plat::DlgItem kPageItems[] = {
    {plat::CTL_STATIC, -1, "Value", 7, 7, 40, 10, 0},
    {plat::CTL_EDIT, IDC_V, "", 50, 7, 40, 12, WS_TABSTOP | WS_BORDER},
};
const plat::DialogTemplate kPages[] = {
    {IDD_P1, "One", nullptr, 9, 160, 80, WS_CHILD, kPageItems, 2},
    {IDD_P2, "Two", nullptr, 9, 160, 80, WS_CHILD, kPageItems, 2},
    {IDD_P3, "Three", nullptr, 9, 160, 80, WS_CHILD, kPageItems, 2},
};
plat::ResourceSet Set() {
  plat::ResourceSet s;
  s.dialogs = kPages;
  s.dialogCount = 3;
  return s;
}
const plat::ResourceSet kSet = Set();
plat::ResourceRegistrar kRegistrar(kSet);

class Page : public CPropertyPage {
 public:
  explicit Page(UINT id) : CPropertyPage(id) {}
  int value = 1;
  int oks = 0, inits = 0;
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_V, value);
    DDV_MinMaxInt(dx, value, 0, 9);
  }
  BOOL OnInitDialog() override { ++inits; return CPropertyPage::OnInitDialog(); }
  void OnOK() override { ++oks; }
};

TEST(PropertySheet, OkRunsOnlyForShownPagesAndAFailingPageStaysCurrent) {
  plat::MessageBoxScript boxes;
  plat::test::DialogDriver driver;
  Page p1(IDD_P1), p2(IDD_P2), p3(IDD_P3);
  CPropertySheet sheet("Settings");
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  sheet.AddPage(&p3);
  driver.On(IDD_P1, [&](CDialog& first) {
    EXPECT_EQ(&first, &p1);
    EXPECT_TRUE(p1.WasShown());
    EXPECT_FALSE(p2.WasShown());
    // Page two gets a value it refuses: moving on and OK both keep it current.
    EXPECT_TRUE(plat::test::SelectSheetPage(sheet, 1));
    plat::test::SetControlText(p2, IDC_V, "12");
    EXPECT_FALSE(plat::test::SelectSheetPage(sheet, 0));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    plat::test::PressSheetOK(sheet);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
  });
  driver.On(IDD_P1, [&](CDialog&) {
    plat::test::SetControlText(p2, IDC_V, "4");
    plat::test::PressSheetOK(sheet);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(p1.oks, 1);
  EXPECT_EQ(p2.oks, 1);
  EXPECT_EQ(p3.oks, 0);
  EXPECT_EQ(p3.inits, 0);
  EXPECT_EQ(p2.value, 4);
  EXPECT_TRUE(driver.unanswered().empty());
}

TEST(PropertySheet, CancelRunsNoOk) {
  plat::test::DialogDriver driver;
  Page p1(IDD_P1), p2(IDD_P2);
  CPropertySheet sheet("Settings", nullptr, 1);
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  driver.On(IDD_P1, [&](CDialog& d) {
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(&d, &p2);
    ::SendMessage(sheet.m_hWnd, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(p1.oks + p2.oks, 0);
  EXPECT_EQ(p1.inits, 0);
}

}  // namespace
