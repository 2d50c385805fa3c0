// A private installation with the settings program's window opened as the program opens
// it, over a frame that records the protocol messages it receives, and editor doubles
// made in place of the master editors.
#pragma once
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editorhost.h"
#include "mainfrm.h"
#include "plat/dialog.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/paint.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "quenzapp.h"
#include "quenzids.h"
#include "quenzview.h"
#include "seams.h"
#include "tirnel3/startup.h"
#include "tirnel3/testing/installation.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "unlha32/unlha32.h"

extern CQuenzApp theApp;

// One line per event of the frame and the editors, in the order they happened.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// The frame that records 0x401, 0x406 and the title command before handling them.
class SpyFrame : public CMainFrame {
 public:
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override {
    if (msg == WM_QUENZ_TOOLBAR) Events().push_back("toolbar " + std::to_string((int)w));
    if (msg == WM_QUENZ_RUNNING) Events().push_back("running " + std::to_string((int)w) + "," + std::to_string((int)l));
    if (msg == WM_COMMAND && LOWORD(w) == IDC_QUENZ_TITLE) Events().push_back("title");
    return CMainFrame::OnMessage(msg, w, l, result);
  }
};

// An editor in place of a master editor: it records what reaches it and answers as the
// test sets it up.
struct DoubleSetup {
  std::string busy;          // GetBusyMessage's text; empty: not busy
  int aux[3] = {1, 1, 1};    // display flags of 468/467, 440, 40071
  int comma = 1;
};
inline DoubleSetup& Double() {
  static DoubleSetup s;
  return s;
}

class EditorDouble : public CQuenzEditorWnd {
 public:
  using CQuenzEditorWnd::CQuenzEditorWnd;
  int GetBusyMessage(UINT cmd, CString* msg) override {
    if (Double().busy.empty()) return 0;
    *msg = Double().busy.c_str();
    return 1;
  }
  void RestoreFrameSize() override { Events().push_back("restore frame size"); }
  int* AuxFlag(UINT cmd) override {
    switch (cmd) {
      case 468: return Kind() == QE_TYPES ? &Double().aux[0] : nullptr;
      case 467: return Kind() == QE_NAMES ? &Double().aux[0] : nullptr;
      case 440: return Kind() == QE_NAMES ? &Double().aux[1] : nullptr;
      case 40071: return Kind() == QE_NAMES ? &Double().aux[2] : nullptr;
      default: return nullptr;
    }
  }
  int CommaMode() override { return Kind() == QE_NAMES ? Double().comma : 0; }
  BOOL OnCommand(UINT id, UINT code) override {
    Events().push_back("editor " + std::to_string(Kind()) + " command " + std::to_string(id));
    return TRUE;
  }
  BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* result) override {
    if (msg == WM_CLOSE) Events().push_back("editor " + std::to_string(Kind()) + " close");
    return CQuenzEditorWnd::OnMessage(msg, w, l, result);
  }
};

struct MadeEditor {
  QuenzEditorKind kind;
  QuenzEditorStart start;
};

class QuenzWindow : public tirnel3::test::InstallationTest {
 protected:
  void SetUp() override {
    InstallationTest::SetUp();
    boxes_ = std::make_unique<plat::MessageBoxScript>();
    driver_ = std::make_unique<plat::test::DialogDriver>();
    Events().clear();
    Double() = DoubleSetup();
    g_nZaiKind = g_nJumpGroup = g_nJumpType = g_nEditKind = 0;
    g_nPictureFlag = 1;
    made_.clear();
    SetQuenzEditorMaker([this](QuenzEditorKind kind, const QuenzEditorStart& start) -> CQuenzEditorWnd* {
      made_.push_back({kind, start});
      Events().push_back("made " + std::to_string(kind));
      return new EditorDouble(kind);
    });
  }
  void TearDown() override {
    CloseFrame();
    SetQuenzEditorMaker({});
    driver_.reset();
    boxes_.reset();
    InstallationTest::TearDown();
  }
  // pirsel1.ini naming the system folder, with further lines.
  void Settings(const std::string& more) { Put(kIni, std::string(kNamesSystem) + more); }
  void Open() {
    theApp.StartUp();
    ASSERT_TRUE(theApp.OpenQuenzWindow([] { return new SpyFrame; }));
    frame_ = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame_, nullptr);
    frameHwnd_ = frame_->m_hWnd;
    view_ = dynamic_cast<CQuenzView*>(frame_->GetActiveView());
    ASSERT_NE(view_, nullptr);
    plat::PumpMessages(50);
  }
  void CloseFrame() {
    if (frameHwnd_ && IsWindow(frameHwnd_)) ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    plat::PumpMessages();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    if (CDocTemplate* t = theApp.GetDocTemplate()) t->DeleteDocument();
    frame_ = nullptr;
    view_ = nullptr;
    frameHwnd_ = nullptr;
  }
  bool FrameAlive() const { return frameHwnd_ && IsWindow(frameHwnd_); }
  // A command as the menu sends it: to the frame, then the posted work done.
  void Cmd(UINT id) {
    ::SendMessage(frameHwnd_, WM_COMMAND, id, 0);
    plat::PumpMessages(30);
  }
  void Shift(bool down) {
    ::SendMessage(view_->m_hWnd, down ? WM_KEYDOWN : WM_KEYUP, VK_SHIFT, 0);
  }
  std::vector<unsigned> ToolbarIds() {
    std::vector<unsigned> ids;
    for (int i = 0; i < frame_->ToolBar().GetCount(); ++i) ids.push_back(frame_->ToolBar().GetItemID(i));
    return ids;
  }
  bool HasButton(unsigned id) { return frame_->ToolBar().CommandToIndex(id) >= 0; }
  bool Pressed(unsigned id) { return frame_->ToolBar().GetToolBarCtrl().IsButtonPressed((int)id) != FALSE; }
  bool Checked(unsigned id) { return frame_->ToolBar().GetToolBarCtrl().IsButtonChecked((int)id) != FALSE; }
  // Whether the menu (and its pop-ups) holds command id.
  static bool MenuHas(CMenu* menu, UINT id) {
    if (!menu) return false;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
      if (menu->GetMenuItemID((int)i) == id) return true;
      if (MenuHas(menu->GetSubMenu((int)i), id)) return true;
    }
    return false;
  }
  std::string LastBox() const { return boxes_->boxes().empty() ? "" : boxes_->boxes().back().text; }

  std::unique_ptr<plat::MessageBoxScript> boxes_;
  std::unique_ptr<plat::test::DialogDriver> driver_;
  std::vector<MadeEditor> made_;
  CMainFrame* frame_ = nullptr;
  CQuenzView* view_ = nullptr;
  HWND frameHwnd_ = nullptr;
};

// An archive at a suite path of the given files, made by the suite's archiver; "" when made,
// else the archiver's text.
inline std::string MakeTestArchive(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& files) {
  const std::string work = "C:\\mkarc\\";
  plat::RemoveTree(work);
  plat::MakeDirs(work);
  plat::MakeDirs(archive.substr(0, archive.rfind('\\')));
  for (const auto& f : files) plat::WriteWholeFile(work + f.first, f.second);
  char cwd[1024] = {};
  _getcwd(cwd, sizeof cwd);
  _chdir(work.c_str());
  char out[256] = {};
  const int r = ArcCommand(nullptr, ("a \"" + archive + "\" *.*").c_str(), out, sizeof out);
  _chdir(cwd);
  plat::RemoveTree(work);
  return r == 0 ? std::string() : std::string(out[0] ? out : "archiver failed");
}

// Maps drive Q: to the installation medium the build writes (suite/medium beside the test
// programs' folder), as ./run does.
inline void MapBuildMediumAsQ() {
  char host[PATH_MAX] = {};
  ASSERT_NE(realpath("/proc/self/exe", host), nullptr);
  std::string exe = host;
  exe = exe.substr(0, exe.rfind('/'));
  ASSERT_NE(realpath((exe + "/../suite/medium").c_str(), host), nullptr) << exe;
  plat::SetDrive('Q', host);
}

// Where the tests leave their pictures: $ULDRA_SHOT_DIR, else "quenz-shots" of the run.
inline std::string QuenzShotDir() {
  if (const char* dir = std::getenv("ULDRA_SHOT_DIR"); dir && *dir) return dir;
  return plat::test::RunOutputFolder("quenz-shots");
}

// A window shown, painted and saved as QuenzShotDir()/name.
inline void QuenzShot(HWND w, const std::string& name) {
  ::ShowWindow(w, SW_SHOW);
  ::InvalidateRect(w, nullptr, TRUE);
  ::UpdateWindow(w);
  plat::PumpMessages(50);
  EXPECT_TRUE(plat::test::SaveWindowPng(w, QuenzShotDir() + "/" + name)) << name;
}

// The fixture that pictures windows and dialogs for a look.
class QuenzShotWindow : public QuenzWindow {
 protected:
  void Shot(HWND w, const std::string& name) { QuenzShot(w, name); }
  // The dialog of id, opened by command cmd, pictured and cancelled.
  void DialogShot(int id, UINT cmd, const std::string& name, std::function<void(CDialog&)> before = {}) {
    driver_->On(id, [&, before](CDialog& d) {
      if (before) before(d);
      HWND top = ::GetTopLevelWindow(d.m_hWnd);
      Shot(top ? top : d.m_hWnd, name);
      plat::test::PressButton(d, IDCANCEL);
    });
    Cmd(cmd);
  }
};
