// The print command of the estimate window opens the print dialog on the estimate's print
// copy, which is removed again when the dialog closes.
#include <string>

#include "estwindow.h"
#include "mituprndlg.h"
#include "plat/dialog.h"
#include "plat/window.h"
#include "printcopy.h"
#include "seams.h"
#include "varo4ids.h"
#include "view_print.h"

CVaro4App theApp;

namespace {

class Varo4Print : public EstWindow {
 protected:
  void TearDown() override {
    CloseWindow();
    SetPrintHook(nullptr);
    ViewEnv::TearDown();
  }
  void Open() { OpenWindow(); }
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
