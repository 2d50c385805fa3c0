// Pictures of dialog 135 for a look (run under Xvfb to see them as a user does): before a
// run, and during one with the status line showing the master step.
#include <gtest/gtest.h>

#include <cstdlib>

#include "morvelfixture.h"
#include "morvelids.h"
#include "morvelwin.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"

using morveltest::MorvelTest;

namespace {

std::string ShotDir() {
  if (const char* dir = std::getenv("ULDRA_SHOT_DIR"); dir && *dir) return dir;
  return plat::test::RunOutputFolder("morvel-shots");
}

void Shot(HWND w, const std::string& name) {
  ::ShowWindow(w, SW_SHOW);
  ::InvalidateRect(w, nullptr, TRUE);
  ::UpdateWindow(w);
  plat::PumpMessages(50);
  EXPECT_TRUE(plat::test::SaveWindowPng(w, ShotDir() + "/" + name)) << name;
}

// Pictures itself once when the master step shows on the status line.
class ShotDlg : public CMorvelDlg {
 public:
  void ShowStatus(const std::string& text) override {
    CMorvelDlg::ShowStatus(text);
    if (text != "材料ファイルの変換中...") return;
    CString shown;
    GetDlgItem(IDC_MV_STATUS)->GetWindowText(shown);
    statusSeen = shown.c_str();
    Shot(m_hWnd, "morvel-135-running.png");
  }
  std::string statusSeen;
};

class MorvelShots : public MorvelTest {};

TEST_F(MorvelShots, DialogBeforeAndDuringARun) {
  MakeOld(R"("estimates": [{"holder": "見積", "stem": "a001", "children": 1}],
             "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 2})");
  plat::test::DialogDriver driver;
  ShotDlg dlg;
  driver.On(IDD_MORVEL_DIALOG, [&](CDialog& d) {
    Shot(d.m_hWnd, "morvel-135.png");
    auto* drives = static_cast<CListBox*>(d.GetDlgItem(IDC_MV_DRIVES));
    plat::test::SelectItem(d, IDC_MV_DRIVES, drives->FindStringExact(-1, "[-d-]"));
    auto* folders = static_cast<CListBox*>(d.GetDlgItem(IDC_MV_FOLDERS));
    plat::test::SelectItem(d, IDC_MV_FOLDERS, folders->FindStringExact(-1, "OLD"));
    plat::test::PressButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.statusSeen, "材料ファイルの変換中...");
}

}  // namespace
