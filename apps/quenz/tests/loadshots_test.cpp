// Pictures of the master-loading dialogs for a look: 153 材料マスタの読込, 124 with the
// columns of a file's first line and two assignments, 126 with a construction material and
// its types, 136 材料変換.
#include "dlg_gaibufile.h"
#include "folderref/folderrefdlg.h"
#include "gaibuimport.h"
#include "loadids.h"
#include "plat/controls.h"
#include "plat/dialogdriver.h"
#include "quenzfixture.h"

// Opens the master-loading dialogs one after another with enough data to fill their lists and
// saves a picture of each. Files and import groups are prepared before the command that shows
// them, and handlers are registered before the dialog they answer can open.
CQuenzApp theApp;

namespace {

class LoadShots : public QuenzShotWindow {};

TEST_F(LoadShots, MasterLoadingDialogs) {
  Settings("");
  Open();
  DialogShot(IDD_STDMSTREAD, ID_STDMST, "quenz-153.png", [](CDialog& d) {
    plat::test::SetCheck(d, IDC_SM_ZAI, 1);
    plat::test::SetCheck(d, IDC_SM_LAYOUT, 1);
  });
  Put(std::string(kStart) + "\\kakaku.csv", "ケーブル,VVF2.0-3C,m,1200,1100,1000,800\r\n");
  Put(std::string(kStart) + "\\kakaku.txt", "ケーブル,VVF2.0-3C,m,1200,1100,1000,800\r\n");
  std::vector<ZaiGroupRec> groups;
  std::vector<ZaiKindRec> kinds;
  // The return value is the index of the new entry, hence 0 and then 1. Both types below belong to
  // groups[0], the group selected for the picture of 126.
  ASSERT_EQ(AddImportGroup(groups, "外部幹線", 1, 2), 0);
  ASSERT_EQ(AddImportGroup(groups, "外部配管", 1, 2), 1);
  ASSERT_EQ(AddImportKind(kinds, groups[0], "ケーブル", 1, 2), 0);
  ASSERT_EQ(AddImportKind(kinds, groups[0], "電線", 1, 2), 1);
  driver_->On(IDD_GAIBUFILESET, [&](CDialog& d) {
    plat::test::SelectItem(d, IDC_GF_FILES, 0);
    plat::test::SelectItem(d, IDC_GF_COLUMNS, 0);
    plat::test::SelectItem(d, IDC_GF_COLUMNS, 1);
    Shot(::GetTopLevelWindow(d.m_hWnd) ? ::GetTopLevelWindow(d.m_hWnd) : d.m_hWnd, "quenz-124.png");
    // Registered from inside the handler of 124, since OK there opens 126 on top of it. After 126
    // is cancelled, control returns to the Cancel below.
    driver_->On(IDD_GAIBUTORIKOMI, [&](CDialog& t) {
      plat::test::SelectItem(t, IDC_GT_GROUPS, 0);
      plat::test::SelectItem(t, IDC_GT_KINDS, 1);
      Shot(::GetTopLevelWindow(t.m_hWnd) ? ::GetTopLevelWindow(t.m_hWnd) : t.m_hWnd, "quenz-126.png");
      plat::test::PressButton(t, IDCANCEL);
    });
    plat::test::PressButton(d, IDOK);
    plat::test::PressButton(d, IDCANCEL);
  });
  Cmd(ID_GAIBU1);
  // The command for 136 asks for a folder first; the answer is set directly in the dialog's field.
  driver_->On(IDD_FOLDERREF, [](CDialog& d) {
    auto& f = dynamic_cast<CFolderRefDlg&>(d);
    f.m_strFolder = "C:\\";
    f.EndDialog(IDOK);
  });
  DialogShot(IDD_ZAIHENKAN, ID_OLDMST_TRADE, "quenz-136.png");
}

}  // namespace
