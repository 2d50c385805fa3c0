// The preview window driven headless in a running host dialog: labels under a point of a
// 12- and a 14-label sheet, the hovered label frozen once one is selected, an armed click
// on the window's edge, enlarging at a point, a drag that Shift ends, and the right button
// toggling 拡大.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "addressprint/previewwnd.h"
#include "demohost.h"
#include "plat/dialog.h"
#include "plat/keys.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "tirnel3/colors.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/testing/installation.h"
#include "plat/testprinters.h"

namespace ap = addressprint;

namespace {

class PreviewTest : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(InstallationTest::SetUp());
    GetUserColorMst(nullptr);
    driver = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    driver.reset();
    InstallationTest::TearDown();
  }
  void Run(const std::function<void(ap::CAdressHostDlg&, ap::CAdressPreviewWnd&)>& action) {
    bool ran = false;
    driver->On(ap::IDD_HOST_VARO3, [&](CDialog& d) {
      auto& dlg = static_cast<ap::CAdressHostDlg&>(d);
      plat::PumpMessages();
      ASSERT_NE(nullptr, dlg.m_Preview);
      // The page of a 1,200 x 1,000 window: 708 wide at x 246 (hand-computed geometry).
      dlg.m_Preview->m_PageRect = RECT{100, 0, 808, 1000};
      action(dlg, *dlg.m_Preview);
      ran = true;
      plat::test::PressButton(dlg, IDOK);
    });
    ap::CAdressHostDlg dlg(ap::Varo3Variant());
    dlg.DoModal();
    EXPECT_TRUE(ran);
  }
  std::unique_ptr<plat::test::DialogDriver> driver;
};

TEST_F(PreviewTest, LabelUnderAPoint) {
  // Page 708 x 1000 at x 100. 12 labels (840, 420, 200, 1060, 230): 283 x 141, columns at
  // 67 and 357, top 77. 14 labels (830, 360, 210, 1060, 250): 279 x 121, columns at 70 and
  // 357, top 84.
  struct Case {
    int sheet, x, y, hit;
  };
  const Case cases[] = {
      {2, 200, 100, 0}, {2, 500, 300, 3}, {2, 200, 925, -1}, {2, 166, 100, -1}, {2, 167, 100, 0},
      {2, 449, 100, 0}, {2, 450, 100, -1}, {2, 600, 850, 11}, {1, 200, 925, 12}, {1, 600, 925, 13},
      {1, 200, 80, -1},
  };
  Run([&](ap::CAdressHostDlg&, ap::CAdressPreviewWnd& p) {
    for (const Case& c : cases) {
      SetAdressSheetIni(c.sheet);
      EXPECT_EQ(c.hit, p.HitTestLabel(c.x, c.y)) << c.sheet << " " << c.x << "," << c.y;
    }
  });
}

TEST_F(PreviewTest, HoverFrozenOnceAPositionIsSelected) {
  SetAdressSheetIni(2);
  Run([&](ap::CAdressHostDlg& d, ap::CAdressPreviewWnd& p) {
    d.m_SheetType = 2;
    d.m_Kind = ap::kKindSeal;
    p.OnMouseMove(0, CPoint(500, 300));
    EXPECT_EQ(3, d.m_Hovered);
    p.OnLButtonDown(MK_LBUTTON, CPoint(200, 100));
    EXPECT_EQ(0, d.m_Selected);
    p.OnMouseMove(0, CPoint(600, 850));
    EXPECT_EQ(3, d.m_Hovered);
    // Filling the selected position resets both.
    d.FillLabel(d.m_Selected, ap::CAdressHostDlg::FixtureAddress(0));
    d.m_Selected = d.m_Hovered = -1;
    p.OnMouseMove(0, CPoint(600, 850));
    EXPECT_EQ(11, d.m_Hovered);
    // Not on an envelope.
    d.m_Kind = ap::kKindFuutou;
    d.m_Hovered = -1;
    p.OnMouseMove(0, CPoint(200, 100));
    EXPECT_EQ(-1, d.m_Hovered);
  });
}

TEST_F(PreviewTest, EnlargeDragAndRightButton) {
  Run([&](ap::CAdressHostDlg& d, ap::CAdressPreviewWnd& p) {
    // An armed click on the window's edge does not enlarge but disarms.
    p.m_Armed = 1;
    p.OnLButtonDown(MK_LBUTTON, CPoint(0, 50));
    EXPECT_EQ(1, p.m_Zoom);
    EXPECT_EQ(0, p.m_Armed);
    EXPECT_EQ(162, p.m_CursorId);
    // 拡大 arms, the next click enlarges around its page point.
    plat::test::PressButton(d, ap::IDC_ADRESS_ZOOM);
    EXPECT_EQ(1, p.m_Armed);
    p.OnLButtonDown(MK_LBUTTON, CPoint(300, 200));
    EXPECT_EQ(2, p.m_Zoom);
    EXPECT_EQ(200, p.m_ScrollX);
    EXPECT_EQ(200, p.m_ScrollY);
    EXPECT_EQ(2, p.m_Drag);
    // A drag moves the page; Shift held ends it.
    p.OnLButtonDown(MK_LBUTTON, CPoint(400, 400));
    EXPECT_EQ(1, p.m_Drag);
    EXPECT_EQ(163, p.m_CursorId);
    p.OnMouseMove(MK_LBUTTON, CPoint(390, 380));
    EXPECT_EQ(210, p.m_ScrollX);
    EXPECT_EQ(220, p.m_ScrollY);
    p.OnMouseMove(MK_LBUTTON | MK_SHIFT, CPoint(300, 300));
    EXPECT_EQ(2, p.m_Drag);
    EXPECT_EQ(210, p.m_ScrollX);
    p.OnMouseMove(MK_LBUTTON, CPoint(300, 300));
    EXPECT_EQ(210, p.m_ScrollX);
    // The right button at zoom 2 toggles 拡大 and returns to zoom 1.
    const UINT before = d.IsDlgButtonChecked(ap::IDC_ADRESS_ZOOM);
    p.OnRButtonDown(0, CPoint(10, 10));
    EXPECT_NE(before, d.IsDlgButtonChecked(ap::IDC_ADRESS_ZOOM));
    EXPECT_EQ(1, p.m_Zoom);
    EXPECT_EQ(0, p.m_ScrollX);
    EXPECT_EQ(0, p.m_ScrollY);
    EXPECT_EQ(0, p.m_Drag);
    // At zoom 1 it arms and disarms.
    p.OnRButtonDown(0, CPoint(10, 10));
    EXPECT_EQ(1, p.m_Armed);
    p.OnRButtonDown(0, CPoint(10, 10));
    EXPECT_EQ(0, p.m_Armed);
  });
}

TEST_F(PreviewTest, PrintingRestoresTheZoom) {
  plat::test::TestPrinterSpec spec;
  plat::test::RemoveTestPrinters();
  plat::test::AddTestPrinter(spec);
  SetPrnDrvIni(1, "TESTPRN,winspool,TEST:");
  plat::test::ClearTestPrintJobs();
  Run([&](ap::CAdressHostDlg& d, ap::CAdressPreviewWnd& p) {
    p.m_Zoom = 2;
    p.m_ScrollX = 40;
    p.m_ScrollY = 50;
    plat::test::PressButton(d, 148);
    EXPECT_EQ(2, p.m_Zoom);
    EXPECT_EQ(40, p.m_ScrollX);
    EXPECT_EQ(50, p.m_ScrollY);
  });
  ASSERT_EQ(1u, plat::test::TestPrintJobs().size());
  plat::test::RemoveTestPrinters();
}

}  // namespace
