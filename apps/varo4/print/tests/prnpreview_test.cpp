// The print dialog's preview pane driven by its mouse handlers: magnifying at a point, a
// drag that Shift ends, the right click, free frames chosen and resized, refused past ten,
// and the double click that opens a frame's details. Pictures of a magnified page and of
// free frames in edit mode go to the run's output folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>

#include "installlayouts.h"
#include "mituprndlg.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "prndata_fixture.h"
#include "prnids.h"
#include "prnres.h"
#include "tirnel3/settings_print.h"

using plat::test::PressButton;
using plat::test::SetCheck;

namespace {

class PrnPreviewTest : public PrnDataTest {
 protected:
  void SetUp() override {
    PrnDataTest::SetUp();
    RegisterVaro4PrintResources();
    Varo4StartParam.runMode = 1;
    mymkdir((const char*)GetDataDrv(1));
    SetInitLayoutGroupIni(1, 1);
    CopyInstallLayouts();
    driver = std::make_unique<plat::test::DialogDriver>();
    NewEstimate("E1");
    auto l1 = Blank();
    l1->rows[0] = PItem(21, "空調設備工事", 0, 1, "一式");
    l1->rows[0].amount = 500000;
    Write(1, 0, l1.get(), "E1");
    MarkSlots({}, {}, "E1");
  }
  void TearDown() override {
    driver.reset();
    PrnDataTest::TearDown();
  }
  void Run(const std::function<void(CMituPrnDlg&, CPrnPreviewWnd&)>& action) {
    driver->On(IDD_MITUPRN, [&](CDialog& d) {
      auto& dlg = static_cast<CMituPrnDlg&>(d);
      dlg.MoveWindow(0, 0, 1400, 1000);
      plat::PumpMessages();
      action(dlg, *dlg.m_Preview);
      PressButton(dlg, IDOK);
    });
    MituPrnInput in;
    in.copyFolder = copies;
    MituPrnEntry e;
    e.stem = "E1";
    in.entries.push_back(e);
    CMituPrnDlg dlg;
    dlg.SetInput(in);
    dlg.DoModal();
  }
  std::unique_ptr<plat::test::DialogDriver> driver;
};

TEST_F(PrnPreviewTest, ZoomAtAPointDragAndRightClick) {
  Run([&](CMituPrnDlg& d, CPrnPreviewWnd& p) {
    // A click on the pane's edge with the tool armed does not magnify but disarms it.
    p.m_ZoomRequest = 1;
    p.OnLButtonDown(MK_LBUTTON, CPoint(0, 50));
    EXPECT_EQ(1, p.m_ViewMode);
    EXPECT_EQ(0, p.m_ZoomRequest);
    EXPECT_EQ(2, p.m_CursorKind);
    // Magnified around the clicked point of the page.
    p.m_ZoomRequest = 1;
    const RECT page = p.m_PageRect;
    p.OnLButtonDown(MK_LBUTTON, CPoint(150, 200));
    EXPECT_EQ(2, p.m_ViewMode);
    const int ax = 150 - page.left, ay = 200 - page.top;
    EXPECT_EQ(ax, p.m_ScrollX);
    EXPECT_EQ(ay, p.m_ScrollY);
    // A drag moves the anchor against the mouse; Shift ends it.
    p.OnLButtonDown(MK_LBUTTON, CPoint(300, 300));
    EXPECT_EQ(1, p.m_Drag);
    p.OnMouseMove(MK_LBUTTON, CPoint(290, 295));
    EXPECT_EQ(ax + 10, p.m_ScrollX);
    EXPECT_EQ(ay + 5, p.m_ScrollY);
    p.OnMouseMove(MK_LBUTTON | MK_SHIFT, CPoint(280, 290));
    EXPECT_EQ(2, p.m_Drag);
    EXPECT_EQ(ax + 10, p.m_ScrollX);
    plat::PumpMessages(50);
    plat::test::SaveWindowPng(p.m_hWnd, plat::test::RunOutputFolder("varo4print") + "/preview-zoomed.png");
    // The right click goes back to the whole page.
    p.OnRButtonDown(MK_RBUTTON, CPoint(50, 50));
    EXPECT_EQ(1, p.m_ViewMode);
    EXPECT_EQ(0, p.m_ScrollX);
    EXPECT_EQ(0, p.m_ScrollY);
    (void)d;
  });
}

// The pane as it shows, as the bytes of its picture.
std::string PaneShot(CPrnPreviewWnd& p, const char* name) {
  plat::PumpMessages(50);
  const std::string path = plat::test::RunOutputFolder("varo4print") + "/" + name + ".png";
  EXPECT_TRUE(plat::test::SaveWindowPng(p.m_hWnd, path));
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Leaving the magnified page, by the 拡大 button or by the right click, shows the whole page
// again at once, not only the places of the free frames.
TEST_F(PrnPreviewTest, LeavingTheMagnifiedPageShowsTheWholePage) {
  const struct {
    const char* name;
    std::function<void(CMituPrnDlg&, CPrnPreviewWnd&)> leave;
  } ways[] = {
      {"button", [](CMituPrnDlg& d, CPrnPreviewWnd&) { PressButton(d, IDC_MP_ZOOM); }},
      {"rightclick", [](CMituPrnDlg&, CPrnPreviewWnd& p) { p.OnRButtonDown(MK_RBUTTON, CPoint(50, 50)); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Run([&](CMituPrnDlg& d, CPrnPreviewWnd& p) {
      const std::string whole = PaneShot(p, "preview-whole");
      ASSERT_FALSE(whole.empty());
      p.m_ZoomRequest = 1;
      p.OnLButtonDown(MK_LBUTTON, CPoint(150, 200));
      ASSERT_EQ(2, p.m_ViewMode);
      EXPECT_FALSE(whole == PaneShot(p, "preview-magnified")) << "the pane shows the magnified page";
      way.leave(d, p);
      EXPECT_EQ(1, p.m_ViewMode);
      EXPECT_TRUE(whole == PaneShot(p, "preview-whole-again")) << "the pane shows the whole page again";
    });
  }
}

TEST_F(PrnPreviewTest, FreeFramesChosenRefusedPastTenAndOpenedByDoubleClick) {
  Run([&](CMituPrnDlg& d, CPrnPreviewWnd& p) {
    SetCheck(d, IDC_MP_FREE_EDIT, true);
    const RECT page = p.m_PageRect;
    const int l = std::max<int>(page.left, 0) + 10, t = page.top + 10;   // on the visible part of the page
    ASSERT_EQ(1, d.AddFreeFrame(RECT{l + 20, t + 20, l + 120, t + 80}));
    ASSERT_EQ(1, d.AddFreeFrame(RECT{l + 60, t + 40, l + 160, t + 100}));
    // The overlap belongs to the later frame; the first frame's own corner to the first.
    EXPECT_EQ(1, p.FrameAtPoint(l + 80, t + 60));
    EXPECT_EQ(0, p.FrameAtPoint(l + 30, t + 30));
    EXPECT_EQ(-1, p.FrameAtPoint(l + 300, t + 300));
    // A click chooses the first frame; its bottom-right handle resizes it.
    p.OnLButtonDown(MK_LBUTTON, CPoint(l + 30, t + 30));
    p.OnLButtonUp(0, CPoint(l + 30, t + 30));
    ASSERT_EQ(0, p.m_SelFrame);
    RECT before;
    d.GetFreeFrameRect(0, &before);
    EXPECT_EQ(2, p.HitTest(POINT{before.right - 2, before.bottom - 2}));
    EXPECT_EQ(8, p.HitTest(POINT{before.left + 30, before.top + 20}));
    p.OnLButtonDown(MK_LBUTTON, CPoint(before.right - 2, before.bottom - 2));
    p.OnMouseMove(MK_LBUTTON, CPoint(before.right + 38, before.bottom + 28));
    p.OnLButtonUp(0, CPoint(before.right + 38, before.bottom + 28));
    RECT after;
    d.GetFreeFrameRect(0, &after);
    EXPECT_NEAR(before.left, after.left, 2);
    EXPECT_NEAR(before.top, after.top, 2);
    EXPECT_NEAR(before.right + 40, after.right, 2);
    EXPECT_NEAR(before.bottom + 30, after.bottom, 2);
    for (int i = 2; i < 10; ++i) d.AddFreeFrame(RECT{l + 20, t + 120 + 25 * i, l + 100, t + 140 + 25 * i});
    ASSERT_EQ(10, d.freeFrameCount);
    boxes->Clear();
    const RECT selBefore = p.m_SelRect;
    p.OnLButtonDown(MK_LBUTTON, CPoint(l + 200, t + 20));
    p.OnMouseMove(MK_LBUTTON, CPoint(l + 300, t + 90));
    p.OnLButtonUp(0, CPoint(l + 300, t + 90));
    EXPECT_EQ(10, d.freeFrameCount);
    ASSERT_EQ(1u, boxes->boxes().size());
    EXPECT_EQ("これ以上自由枠をつくれません", boxes->boxes()[0].text);
    EXPECT_EQ(selBefore.left, p.m_SelRect.left);
    plat::PumpMessages(50);
    plat::test::SaveWindowPng(p.m_hWnd, plat::test::RunOutputFolder("varo4print") + "/preview-frames.png");
    // The frames on the magnified page.
    p.m_ZoomRequest = 1;
    p.OnLButtonDown(MK_LBUTTON, CPoint(l + 60, t + 60));
    EXPECT_EQ(2, p.m_ViewMode);
    plat::PumpMessages(50);
    plat::test::SaveWindowPng(p.m_hWnd, plat::test::RunOutputFolder("varo4print") + "/preview-frames-zoomed.png");
    p.OnRButtonDown(MK_RBUTTON, CPoint(50, 50));
    EXPECT_EQ(1, p.m_ViewMode);
    SetCheck(d, IDC_MP_FREE_EDIT, true);
    // A double click on the first frame chooses it and opens its details.
    p.OnLButtonDblClk(MK_LBUTTON, CPoint(l + 30, t + 30));
    EXPECT_EQ(0, p.m_SelFrame);
    plat::PumpMessages(50);
  });
  bool detail = false;
  for (int id : driver->opened()) detail |= id == 169;
  EXPECT_TRUE(detail);
}

}  // namespace
