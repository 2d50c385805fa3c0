// The print command of the estimate window opens the print dialog on the estimate's print
// copy, which is removed again when the dialog closes.
#include <string>

#include "mainfrm.h"
#include "mituprndlg.h"
#include "plat/dialog.h"
#include "plat/window.h"
#include "printcopy.h"
#include "seams.h"
#include "varo4app.h"
#include "varo4ids.h"
#include "view_print.h"
#include "viewfixture.h"

CVaro4App theApp;

namespace {

class Varo4Print : public ViewEnv {
 protected:
  void TearDown() override {
    if (frameHwnd_ && IsWindow(frameHwnd_)) ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
    plat::PumpMessages();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    if (CDocTemplate* t = theApp.GetDocTemplate()) t->DeleteDocument();
    SetPrintHook(nullptr);
    ViewEnv::TearDown();
  }
  void Open() {
    plat::test::DialogDriver driver;
    driver.On(131, [](CDialog& d) { plat::test::PressButton(d, 2); });
    driver.On(11043, [](CDialog& d) { plat::test::PressButton(d, 2); });
    ASSERT_TRUE(theApp.OpenEstimateWindow());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    frameHwnd_ = frame->m_hWnd;
    view_ = dynamic_cast<CVaro4View*>(frame->GetActiveView());
    ASSERT_NE(view_, nullptr);
    plat::test::WaitUntil([&] {
      plat::PumpMessages(20);
      return view_->GetDocument()->m_level != -1;
    }, 10000);
  }
  HWND frameHwnd_ = nullptr;
  CVaro4View* view_ = nullptr;
};

TEST_F(Varo4Print, PrintCommandOpensThePrintDialogOnTheCopy) {
  Open();
  SetPrintHook(&RunMituPrnDialog);
  std::string stem, folder;
  bool copied = false;
  plat::test::DialogDriver driver;
  driver.On(129, [&](CDialog& d) {
    auto& dlg = static_cast<CMituPrnDlg&>(d);
    plat::PumpMessages();
    stem = dlg.m_MituStem[0];
    folder = dlg.m_CopyFolder;
    copied = suite.Exists(PrintCopyFolder() + "A0001.dt1");
    plat::test::PressButton(dlg, IDOK);
  });
  ::SendMessage(view_->m_hWnd, WM_COMMAND, ID_CMD_PRINT, 0);
  plat::PumpMessages(20);
  EXPECT_EQ("A0001", stem);
  EXPECT_EQ(PrintCopyFolder(), folder);
  EXPECT_TRUE(copied);
  EXPECT_FALSE(suite.Exists(PrintCopyFolder() + "A0001.dt1"));
}

}  // namespace
