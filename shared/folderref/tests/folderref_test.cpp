// The folder choice dialog driven headless: the input method closed on opening or left as
// the program had it, and a folder with an expected file chosen, refused and put back.
#include <gtest/gtest.h>

#include <string>

#include "folderref/folderrefdlg.h"
#include "plat/controls.h"
#include "plat/paths.h"
#include "plat/dialog.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/dialogdriver.h"
#include "tirnel3/ime.h"
#include "tirnel3/testing/installation.h"

namespace {

// Opens the input method before the dialog's own opening runs, as a program whose
// input mode is on would have it.
class ImeOnFolderDlg : public CFolderRefDlg {
 public:
  BOOL OnInitDialog() override {
    IMEopen(m_hWnd, 1);
    return CFolderRefDlg::OnInitDialog();
  }
};

class FolderRefTest : public tirnel3::test::InstallationTest {
 protected:
  plat::test::DialogDriver driver;
  plat::MessageBoxScript boxes;
};

TEST_F(FolderRefTest, InputMethodClosedOnOpeningUnlessTheProgramKeepsIt) {
  struct Case {
    bool imeOff;
    int stateSeen;
  } cases[] = {{true, 0}, {false, 1}};
  for (const Case& c : cases) {
    ImeOnFolderDlg dlg;
    dlg.m_strFolder = "C:\\ULDRA";
    dlg.m_bImeOff = c.imeOff;
    int seen = -1;
    driver.On(IDD_FOLDERREF, [&](CDialog& d) {
      seen = IMEstate(d.m_hWnd);
      plat::test::PressButton(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(seen, c.stateSeen) << c.imeOff;
    EXPECT_EQ(dlg.m_strFolder, "C:\\ULDRA");
  }
}

// The dialog with the input method left alone still checks, answers and puts back the
// current folder exactly as the default one.
TEST_F(FolderRefTest, ChosenFolderWithExpectedFileAndCurrentFolderPutBack) {
  plat::MakeDirs("C:\\ULDRA\\CAD\\bin\\");
  Put("C:\\ULDRA\\CAD\\bin\\main.exe", "x");
  plat::MakeDirs("C:\\ULDRA\\CAD\\doc\\");
  char before[260] = {};
  _getcwd(before, sizeof before);
  auto choose = [&](const char* pick) {
    CFolderRefDlg dlg;
    dlg.m_bImeOff = false;
    dlg.m_strFolder = "C:\\ULDRA\\CAD";
    dlg.m_strCheckFile = "\\main.exe";
    dlg.m_strCheckMsg = "図面ｼｽﾃﾑのﾎﾙﾀﾞでないと思われます。";
    driver.On(IDD_FOLDERREF, [&](CDialog& d) {
      auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_FR_FOLDERS));
      plat::test::SelectItem(d, IDC_FR_FOLDERS, list->FindStringExact(-1, pick));
      plat::test::PressButton(d, IDOK);
      if (IsWindow(d.m_hWnd)) plat::test::PressButton(d, IDCANCEL);
    });
    return dlg.DoModal() == IDOK ? dlg.m_strFolder : std::string("cancelled");
  };
  EXPECT_EQ(choose("bin"), "C:\\ULDRA\\CAD\\bin\\");
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(choose("doc"), "cancelled");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "図面ｼｽﾃﾑのﾎﾙﾀﾞでないと思われます。");
  EXPECT_EQ(boxes.boxes()[0].caption, "設定ｴﾗｰ");
  char after[260] = {};
  _getcwd(after, sizeof after);
  EXPECT_STREQ(after, before);
}

}  // namespace
