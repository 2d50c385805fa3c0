// A fixture cabinet and varo3's windows opened on it headless: every message box and
// dialog answered by the test.
#pragma once
#include <memory>
#include <string>

#include "cabinetfixture.h"
#include "daichouwnd.h"
#include "mainfrm.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "screenstate.h"
#include "tanaframe.h"
#include "tirnel3/startup.h"
#include "varo3app.h"
#include "varo3ids.h"
#include "varo3ini.h"
#include "varo3start.h"
#include "varo3view.h"

// Runs the program's main window inside the test process. SetUp starts from default settings and
// installs the objects that answer message boxes and dialogs; a test then writes a cabinet, opens
// the window and sends it commands and clicks. Open fills the pointers that the command, click and
// toolbar helpers dereference unchecked, so it has to succeed before any of them is called.
extern CVaro3App theApp;

class Varo3WindowTest : public CabinetFixture {
 protected:
  void SetUp() override {
    CabinetFixture::SetUp();
    SetVaro3IniFolder(kStart);
    Varo3Program() = Varo3Values();
    Varo3Program().help = 1;
    Put(std::string(GetWorkDrv().c_str()) + "param.txt", "1\r\n");
    boxes_ = std::make_unique<plat::MessageBoxScript>();
    driver_ = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    // The saved handle can be tested with IsWindow without touching frame_, whose object may be
    // gone if the test already closed the window.
    if (frameHwnd_ && IsWindow(frameHwnd_)) ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    plat::PumpMessages();
    MSG m;
    // Empties the queue, WM_QUIT included, so that no leftover message reaches the next test's
    // window.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    driver_.reset();
    boxes_.reset();
    CabinetFixture::TearDown();
  }
  // Year 2005 (index 8): group 0 "東" with customers 3 (two estimates, one printed) and
  // 8; group 1 "西" empty. The shelf screen reopens at group 0.
  void MakeCabinet() {
    OpenYear(8);
    AddGroup("東");
    AddGroup("西");
    AddCustomer(0, 3, "山田設備");
    AddCustomer(0, 8, "鈴木工業");
    OpenCustomer(0, 3);
    AddEstimate("一");
    AddEstimate("二");
    S().hik.rec[0].printed = 1;
    WriteHikTable(8, 0, 3);
    WriteLastYearV3(8);
    WriteLastGroupV3(0);
    ResetCabinet();
  }
  void Open() {
    // A failed ASSERT leaves only Open, not the test that called it; the pointers not yet set then
    // stay null.
    ASSERT_TRUE(theApp.OpenCabinetWindow());
    frame_ = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    frameHwnd_ = frame_->m_hWnd;
    view_ = dynamic_cast<CVaro3View*>(frame_->GetActiveView());
    ASSERT_NE(view_, nullptr);
    plat::PumpMessages(100);
    // A borrowed pointer: the view keeps ownership, so tana_ is valid only while the view holds
    // this frame.
    tana_ = view_->m_tana.get();
  }
  void Command(UINT id) {
    ::SendMessage(view_->m_hWnd, WM_COMMAND, id, 0);
    plat::PumpMessages(20);
  }
  void ClickTan(int k) {
    ::SendMessage(tana_->m_tans[k].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    plat::PumpMessages(20);
  }
  void ClickGroup(int row) {
    ::SendMessage(tana_->m_groups[row].m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    plat::PumpMessages(20);
  }
  bool Pressed(UINT id) { return frame_->ToolBar().GetToolBarCtrl().IsButtonPressed((int)id) != FALSE; }
  std::string LastText() { return boxes_->boxes().empty() ? "" : boxes_->boxes().back().text; }

  std::unique_ptr<plat::MessageBoxScript> boxes_;
  std::unique_ptr<plat::test::DialogDriver> driver_;
  CMainFrame* frame_ = nullptr;
  HWND frameHwnd_ = nullptr;
  CVaro3View* view_ = nullptr;
  CTanaFrame* tana_ = nullptr;
};

