// Pictures of the settings program for a look (run under Xvfb to see them as a user does):
// the main window with its background picture and toolbar 187, the window with an editor
// open and toolbar 171, and the dialogs 112, 151, 137, 2351, 141, 162 and 167.
#include <filesystem>

#include "dlg_symgroup.h"
#include "quenzdlgids.h"
#include "quenzfixture.h"
#include "tirnel3/history.h"
#include "plat/dialogdriver.h"

CQuenzApp theApp;

namespace {

class QuenzShots : public QuenzShotWindow {
 protected:
  void SetUp() override {
    QuenzShotWindow::SetUp();
    namespace fs = std::filesystem;
    fs::create_directories(Host(std::string(kSys) + "BMP"));
    fs::copy_file(fs::path(ULDRA_SOURCE_DIR) / "data/install/BMP/quenz.bmp", Host(std::string(kSys) + "BMP\\quenz.bmp"));
  }
};

TEST_F(QuenzShots, MainWindowEditorAndDialogs) {
  ASSERT_EQ(UpdateHist(64, "電気設備工事"), 1);
  Settings("[SYSTEM]\r\nﾃﾞｼﾞﾀｲｻﾞ=1\r\n[USERCOLOR]\r\nSWITCH=1\r\n");
  Open();
  frame_->MoveWindow(0, 0, 1024, 700);
  plat::PumpMessages(50);
  Shot(frameHwnd_, "quenz-main.png");
  Cmd(ID_ZAI3_1);
  Shot(frameHwnd_, "quenz-editor-171.png");
  Cmd(ID_NAMES_LEAVE);
  DialogShot(IDD_COLOR_SHEET, ID_COLOR, "quenz-112.png");
  DialogShot(IDD_EXOPTION, ID_EXOPTION, "quenz-151.png");
  DialogShot(IDD_HISTDEL, ID_HISTEDIT, "quenz-137.png",
             [](CDialog& d) { plat::test::SelectItem(d, IDC_HD_LISTS, 4); });
  DialogShot(IDD_EXLAYOUTOPT, ID_EXLAYOUT, "quenz-141.png");
  DialogShot(IDD_ZAICATEGORY, ID_ZAICATEGORY, "quenz-162.png");
  Cmd(ID_TRADE_SETUBI);
  DialogShot(IDD_ZAIEDITSEL, ID_ZAI_EDIT_SEL, "quenz-167.png");
  CSymGroupDlg groups(view_);
  const char* names[] = {"照明", "コンセント", "スイッチ", "弱電", "防災", "空調", "衛生", "ガス", "消火", "盤", "配管", "その他"};
  for (int i = 0; i < 12; ++i) groups.m_names[i] = names[i];
  groups.m_nIndex = 7;
  driver_->On(IDD_SYMGROUP, [&](CDialog& d) {
    Shot(d.m_hWnd, "quenz-2351.png");
    plat::test::PressButton(d, IDCANCEL);
  });
  groups.DoModal();
}

}  // namespace
