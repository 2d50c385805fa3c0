// The designer's window in a private installation: system folder C:\ULDRA\, its layout
// folder, the start folder C:\ULDRA\start; message boxes recorded and answered, dialogs
// driven by the test.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "edittarget.h"
#include "formaterapp.h"
#include "formaterids.h"
#include "formaterview.h"
#include "formini.h"
#include "mainfrm.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"

extern CFormaterApp theApp;

class FormaterWindowTest : public tirnel3::test::InstallationTest {
 protected:
  static constexpr const char* kLayouts = "C:\\ULDRA\\LAYOUT\\";
  void SetUp() override {
    InstallationTest::SetUp();
    plat::MakeDirs(kLayouts);
    boxes_ = std::make_unique<plat::MessageBoxScript>();
    driver_ = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    if (frame_ && IsWindow(frameHwnd_)) frame_->DestroyWindow();
    plat::PumpMessages();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    driver_.reset();
    boxes_.reset();
    InstallationTest::TearDown();
  }
  // pirsel1.ini with the system folder and further lines.
  void Settings(const std::string& more) {
    Put(kIni, std::string(kNamesSystem) + more);
    char buf[256] = {};
    SetSystemDrv(GetPathIni(buf));
  }
  // Opens the designer as its start-up does and lets the posted start-up commands run.
  void Open() {
    theApp.m_target = EditTarget();
    SaveStartDir();
    ASSERT_TRUE(theApp.OpenDesigner());
    frame_ = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    frameHwnd_ = frame_->m_hWnd;
    view_ = frame_->View();
    ASSERT_NE(view_, nullptr);
    plat::PumpMessages(50);
    startBoxes_ = boxes_->boxes();
    boxes_->Clear();
    // The group dialog of the start-up was cancelled; the test's own dialogs are
    // recorded from here on.
    startDialogs_ = driver_->opened();
    driver_.reset();
    driver_ = std::make_unique<plat::test::DialogDriver>();
  }
  // A button of a bar pressed as the user does; what it posts is handled.
  void Click(CToolBar& bar, UINT id) {
    ASSERT_TRUE(plat::test::ClickToolbarButton(bar, id)) << id;
    plat::PumpMessages(30);
  }
  void Target(UINT id) { Click(frame_->TargetBar(), id); }
  // A menu command: it must stand in the frame's menu, and goes to the frame as a click
  // on the item sends it.
  void Menu(UINT id) {
    ASSERT_TRUE(InMenu(frame_->GetMenu(), id)) << id << " is not in the menu";
    ::SendMessage(frameHwnd_, WM_COMMAND, id, 0);
    plat::PumpMessages(30);
  }
  static bool InMenu(CMenu* menu, UINT id) {
    if (!menu) return false;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
      if (menu->GetMenuItemID((int)i) == id) return true;
      if (InMenu(menu->GetSubMenu((int)i), id)) return true;
    }
    return false;
  }
  std::string Title() {
    CString t;
    frame_->GetWindowText(t);
    return t.c_str();
  }
  LayoutModel& Model() { return view_->Model(); }
  EditTarget& T() { return theApp.m_target; }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> v;
    for (const auto& b : boxes_->boxes()) v.push_back(b.text);
    return v;
  }
  // Stores a layout of count contents under the key of the target t, the first content's
  // text given.
  void Store(const EditTarget& t, int count, const char* text, int ex = 0) {
    auto m = std::make_unique<LayoutModel>();
    m->count = count;
    for (int i = 0; i < count; ++i) {
      m->contents[i].key = "STATIC";
      m->contents[i].x = i;
      m->contents[i].y = 2 * i;
      m->contents[i].width = 10;
      m->contents[i].height = 5;
      m->contents[i].text = i == 0 ? text : "x";
    }
    ASSERT_EQ(m->Save(kLayouts, ToLayoutKey(t), ex), 1);
  }
  std::string FileOf(const EditTarget& t, int ex = 0) {
    const LayoutKey k = ToLayoutKey(t);
    CString name;
    GetLayoutFile(0, &name, k.group, k.orientation, k.page, k.docKind, k.type, k.detail, 1, ex);
    return std::string(kLayouts) + name.c_str();
  }

  std::unique_ptr<plat::MessageBoxScript> boxes_;
  std::unique_ptr<plat::test::DialogDriver> driver_;
  std::vector<plat::MessageBoxRecord> startBoxes_;
  std::vector<int> startDialogs_;
  CMainFrame* frame_ = nullptr;
  HWND frameHwnd_ = nullptr;
  CFormaterView* view_ = nullptr;
};
