// Every command of the estimate window's menus, toolbar and pop-ups sent through the frame,
// as the program runs it (the print command opens the print dialog): none answers that it
// is not there, except what later work brings (laterwork.h).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "estwindow.h"
#include "laterwork.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "uldratest/uitest.h"
#include "seams.h"
#include "tirnel3/fileops.h"
#include "view_print.h"

CVaro4App theApp;

namespace {

constexpr const char* kNotAvailable = "この機能は使用できません。";

class Varo4CommandSweep : public EstWindow {
 protected:
  void TearDown() override {
    CloseWindow();
    SetPrintHook(nullptr);
    unsetenv("ULDRA_CHILD_RECORD");
    ViewEnv::TearDown();
  }
};

TEST_F(Varo4CommandSweep, EveryCommandOfTheResourcesIsWired) {
  SetPrintHook(&RunMituPrnDialog);
  // Programs the leaving commands start are the recording stand-in.
  InstallSiblingPrograms({"varo3", "start", "varo5", "rekto"});
  auto s = Blank();
  s->rows[0] = VRow(3, "材料", 2, 100);
  WriteLevel1(s.get());
  plat::test::DialogDriver driver;
  const std::string work = std::string((const char*)GetWorkDrv()) + "param.txt";
  std::vector<UINT> ids, unwired, later;
  for (size_t i = 0;; ++i) {
    // The window, opened again when a command closed it (the leaving commands).
    if (!view_ || !IsWindow(frameHwnd_)) {
      CloseWindow();
      view_ = nullptr;
      suite.Write(work, "1\r\n");
      OpenWindow(driver);
      ASSERT_NE(view_, nullptr) << i;
      if (ids.empty()) ids = plat::test::ResourceCommandIds();
      ASSERT_GT(ids.size(), 40u);
    }
    if (i >= ids.size()) break;
    const UINT id = ids[i];
    view_->m_editMode = 0;
    view_->m_busy = 0;
    boxes.Clear();
    ::SendMessage(frameHwnd_, WM_COMMAND, id, 0);
    plat::PumpMessages(20);
    for (const plat::MessageBoxRecord& b : boxes.boxes()) {
      if (b.text != kNotAvailable) continue;
      std::vector<UINT>& into = Varo4LaterWork(id) ? later : unwired;
      if (std::find(into.begin(), into.end(), id) == into.end()) into.push_back(id);
    }
    if (IsWindow(frameHwnd_)) {
      view_->m_editMode = 0;
      view_->m_busy = 0;
    } else {
      plat::PumpMessages(20);
    }
  }
  std::string list;
  for (UINT id : unwired) list += " " + std::to_string(id);
  EXPECT_TRUE(unwired.empty()) << "answer \"not available\":" << list;
  for (UINT id : kVaro4LaterWork) {
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
      EXPECT_NE(std::find(later.begin(), later.end(), id), later.end()) << id << " is wired now";
    }
  }
}

}  // namespace
