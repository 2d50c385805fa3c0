// The wizard driven as the user drives it: 開始, the destination from the uninstall entry,
// the drive and folder lists, 戻る, 更新 and 取消.
#include <cstdlib>

#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "plat/registry.h"
#include "uldratest/uitest.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "updatedest.h"
#include "updatefixture.h"
#include "updateids.h"
#include "updatewin.h"

// Each wizard test lays out a fixture installation and an update, queues one handler for every
// dialog it expects, then opens the updater's main window and pumps messages. The dialogs come up
// during that pump, where the handlers read controls into locals of the test and press buttons,
// selecting list items or typing keys in some tests. Handlers must be queued before the window is
// opened, since opening already pumps. Afterwards the tests check the order of the dialogs and,
// depending on the test, the message boxes, files or colours. The application object is shared, so
// teardown closes whatever window a test left.
CUpDateApp theApp;

namespace {

class UpdateWizardTest : public UpdateFixture {
 protected:
  // The base goes first because it maps drive E:, where the update folder lies. The wizard is then
  // pointed at that folder by assigning through the returned reference.
  void SetUp() override {
    UpdateFixture::SetUp();
    driver_ = std::make_unique<plat::test::DialogDriver>();
    UpdateSourceFolder() = kSrc;
  }
  // The window is closed while the driver, the message box script and the fixture drives still
  // exist. IsWindow is needed because a finished or cancelled wizard has already destroyed the
  // frame.
  void TearDown() override {
    if (frame_ && IsWindow(frame_)) ::SendMessage(frame_, WM_CLOSE, 0, 0);
    MSG m;
    // Messages are removed without being dispatched, so nothing left over from this window reaches
    // the next test's pump.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
    driver_.reset();
    UpdateFixture::TearDown();
  }
  // A failed assertion here leaves only this function; the calling test goes on with frame_ still
  // null.
  void Open() {
    ASSERT_TRUE(theApp.OpenUpdateWindow());
    // The handle is taken before pumping, as the wizard may run to its end inside the pump and
    // destroy the window.
    frame_ = theApp.m_pMainWnd->m_hWnd;
    plat::PumpMessages(300);
  }
  bool FrameAlive() { return IsWindow(frame_) != FALSE; }
  // Writes the uninstall entry from which the destination dialog takes its first proposal. Call it
  // before Open.
  void Register(const char* product, const char* command) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, UninstallKey(product).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &k, nullptr),
              0);
    // The size of a REG_SZ value counts the terminating null, hence the added one.
    RegSetValueEx(k, "UninstallString", 0, REG_SZ, (const BYTE*)command, (DWORD)strlen(command) + 1);
    RegCloseKey(k);
  }
  static std::string Text(CDialog& dlg, int id) {
    CString t;
    dlg.GetDlgItemText(id, t);
    return t.c_str();
  }
  // The id must belong to a list box: the cast is unchecked.
  static std::vector<std::string> Items(CDialog& dlg, int id) {
    std::vector<std::string> out;
    auto* list = static_cast<CListBox*>(dlg.GetDlgItem(id));
    for (int i = 0; i < list->GetCount(); ++i) {
      CString t;
      list->GetText(i, t);
      out.push_back(t.c_str());
    }
    return out;
  }
  std::unique_ptr<plat::test::DialogDriver> driver_;
  HWND frame_ = nullptr;
};

TEST_F(UpdateWizardTest, ThroughTheThreeDialogsWithABackStep) {
  Install();
  StandardUpdate({{1, "OTHER"}, {2, "ULDRA"}, {16, "C:\\DEFAULT"}, {18, "0"}, {26, "注意\t_二行目"}});
  Register("ULDRA", "C:\\ULDRA\\uninst -fC:\\ULDRA\\start\\pirsel1.ini -u");
  std::string caption, notes, firstDest, secondDest, confirmDest;
  driver_->On(IDD_UPDATE_START, [&](CDialog& dlg) {
    char buf[64] = {};
    dlg.GetWindowText(buf, sizeof buf);
    caption = buf;
    notes = Text(dlg, IDC_UPD_NOTES);
    plat::test::PressButton(dlg, IDOK);
  });
  driver_->On(IDD_UPDATE_DEST, [&](CDialog& dlg) {
    firstDest = Text(dlg, IDC_UPD_DEST);
    plat::test::PressButton(dlg, IDOK);
  });
  // The confirmation shows the destination in a control with the same id as the start dialog's
  // notes.
  driver_->On(IDD_UPDATE_CONFIRM, [&](CDialog& dlg) {
    confirmDest = Text(dlg, IDC_UPD_NOTES);
    plat::test::PressButton(dlg, IDCANCEL);  // 戻る
  });
  // A second handler for the same dialog answers its second appearance; handlers of one id are
  // used in the order queued.
  driver_->On(IDD_UPDATE_DEST, [&](CDialog& dlg) {
    secondDest = Text(dlg, IDC_UPD_DEST);
    plat::test::PressButton(dlg, IDOK);
  });
  driver_->On(IDD_UPDATE_CONFIRM, [&](CDialog& dlg) { plat::test::PressButton(dlg, IDOK); });
  Open();
  plat::PumpMessages(500);
  // 132 is the start dialog, 130 the destination and 133 the confirmation; the second 130, 133
  // pair is the step back and forward again.
  EXPECT_EQ(driver_->opened(), (std::vector<int>{132, 130, 133, 130, 133}));
  EXPECT_EQ(caption, "アップデート") << "line 18 is 0";
  EXPECT_EQ(notes, "注意\r\n二行目");
  EXPECT_EQ(firstDest, "C:\\ULDRA\\start") << "the folder of the uninstall entry's -f file";
  EXPECT_EQ(confirmDest, "C:\\ULDRA\\start");
  EXPECT_EQ(secondDest, "C:\\ULDRA\\start") << "back from 133 with the folder kept";
  EXPECT_EQ(Texts(), std::vector<std::string>{"システムは正常に更新されました。"});
  EXPECT_EQ(Get("C:\\ULDRA\\start\\start"), "new start START1");
  EXPECT_FALSE(FrameAlive()) << "the updater ends after the run";
}

// The keys the user reaches for: Enter answers the button drawn as the default one of each
// dialog (開始, 次へ, 更新) and Esc in the confirmation goes back a step.
TEST_F(UpdateWizardTest, EnterAndEscapeAnswerAsTheButtonsShow) {
  Install();
  StandardUpdate({{16, kDest}, {18, "0"}});
  const auto type = [](int key) {
    // The key is captured by value because the handler runs long after this lambda has returned.
    return [key](CDialog& dlg) {
      // The key goes where the window system puts the keyboard: into the dialog once it is up.
      EXPECT_TRUE(plat::test::WaitUntil([&] {
        // Activation needs messages to be handled, so the wait has to pump or the dialog would not
        // become active.
        plat::PumpMessages(10);
        return GetActiveWindow() == dlg.m_hWnd;
      }, 20000));
      EXPECT_NE(plat::test::TypeKey(key), nullptr) << "a control of the dialog has the focus";
    };
  };
  driver_->On(IDD_UPDATE_START, type(VK_RETURN));
  driver_->On(IDD_UPDATE_DEST, type(VK_RETURN));
  driver_->On(IDD_UPDATE_CONFIRM, type(VK_ESCAPE));
  driver_->On(IDD_UPDATE_DEST, type(VK_RETURN));
  driver_->On(IDD_UPDATE_CONFIRM, type(VK_RETURN));
  Open();
  plat::PumpMessages(500);
  EXPECT_EQ(driver_->opened(), (std::vector<int>{132, 130, 133, 130, 133}));
  EXPECT_EQ(Texts(), std::vector<std::string>{"システムは正常に更新されました。"});
  EXPECT_EQ(Get("C:\\ULDRA\\start\\start"), "new start START1");
  EXPECT_FALSE(FrameAlive()) << "the updater ends after the run";
}

TEST_F(UpdateWizardTest, CancelInTheStartDialogEnds) {
  StandardUpdate({{18, "1"}});
  std::string caption;
  driver_->On(IDD_UPDATE_START, [&](CDialog& dlg) {
    char buf[64] = {};
    dlg.GetWindowText(buf, sizeof buf);
    caption = buf;
    plat::test::PressButton(dlg, IDCANCEL);
  });
  Open();
  plat::PumpMessages(200);
  EXPECT_EQ(caption, "マスタ調整機能付");
  EXPECT_FALSE(FrameAlive());
}

TEST_F(UpdateWizardTest, DrivesFoldersAndTheDefaultDestination) {
  Install();
  plat::MakeDirs("C:\\ULDRA\\sub");
  // C:\DEFAULT is not created by the test, yet the dialog must propose it as written.
  StandardUpdate({{1, "NONE"}, {16, "C:\\DEFAULT"}});
  std::vector<std::string> drives, rootFolders, uldraFolders;
  std::string typed, afterDrive, afterFolder;
  driver_->On(IDD_UPDATE_START, [&](CDialog& dlg) { plat::test::PressButton(dlg, IDOK); });
  driver_->On(IDD_UPDATE_DEST, [&](CDialog& dlg) {
    typed = Text(dlg, IDC_UPD_DEST);
    drives = Items(dlg, IDC_UPD_DRIVES);
    const auto it = std::find(drives.begin(), drives.end(), "[-c-]");
    ASSERT_NE(it, drives.end());
    // The selection makes the dialog rewrite the destination and refill the folder list, so both
    // are read again only after it.
    plat::test::SelectItem(dlg, IDC_UPD_DRIVES, (int)(it - drives.begin()));
    afterDrive = Text(dlg, IDC_UPD_DEST);
    rootFolders = Items(dlg, IDC_UPD_FOLDERS);
    const auto u = std::find(rootFolders.begin(), rootFolders.end(), "[ULDRA]");
    ASSERT_NE(u, rootFolders.end());
    plat::test::SelectItem(dlg, IDC_UPD_FOLDERS, (int)(u - rootFolders.begin()));
    afterFolder = Text(dlg, IDC_UPD_DEST);
    uldraFolders = Items(dlg, IDC_UPD_FOLDERS);
    plat::test::PressButton(dlg, IDC_UPD_BACK);
  });
  driver_->On(IDD_UPDATE_START, [&](CDialog& dlg) { plat::test::PressButton(dlg, IDCANCEL); });
  Open();
  plat::PumpMessages(300);
  EXPECT_EQ(typed, "C:\\DEFAULT") << "no uninstall entry: line 16";
  EXPECT_EQ(afterDrive, "C:\\");
  EXPECT_EQ(rootFolders.front(), "..");
  EXPECT_EQ(afterFolder, "C:\\ULDRA");
  EXPECT_EQ(uldraFolders, (std::vector<std::string>{"..", "[BMP]", "[start]", "[sub]"}));
  // The back button returns to the start dialog, where the second handler cancels.
  EXPECT_EQ(driver_->opened(), (std::vector<int>{132, 130, 132}));
}

TEST_F(UpdateWizardTest, StartedOutsideTheSuitesDrivesTheDestinationDialogBrowsesTheSuites) {
  Install();
  StandardUpdate({{1, "NONE"}, {16, "C:\\ULDRA\\start"}});
  // The update folder lies outside every drive of the suite: the current drive is the
  // drive table's name for the host's root.
  ASSERT_EQ(_chdir("Z:\\"), 0);
  // _getdrive counts from 1 for A:, so Z: is 26.
  ASSERT_EQ(_getdrive(), 26);
  std::vector<std::string> drives, folders;
  driver_->On(IDD_UPDATE_START, [&](CDialog& dlg) { plat::test::PressButton(dlg, IDOK); });
  driver_->On(IDD_UPDATE_DEST, [&](CDialog& dlg) {
    drives = Items(dlg, IDC_UPD_DRIVES);
    folders = Items(dlg, IDC_UPD_FOLDERS);
    plat::test::PressButton(dlg, IDC_UPD_BACK);
  });
  driver_->On(IDD_UPDATE_START, [&](CDialog& dlg) { plat::test::PressButton(dlg, IDCANCEL); });
  Open();
  plat::PumpMessages(300);
  EXPECT_EQ(drives, (std::vector<std::string>{"[-c-]", "[-d-]", "[-e-]"}));
  // The root of C:, the destination's drive, and nothing of the host's root.
  auto listed = [&](const char* f) { return std::find(folders.begin(), folders.end(), f) != folders.end(); };
  EXPECT_TRUE(listed("[ULDRA]"));
  EXPECT_FALSE(listed("[usr]"));
  EXPECT_FALSE(listed("[proc]"));
  EXPECT_EQ(_getdrive(), 26) << "the drive current before the dialog is current again";
  // The current directory belongs to the whole process, so it is moved off Z: for the tests that
  // follow.
  _chdir("C:\\");
}

// The dialogs with the sample update's pictures, saved for a look (update-shots/ of the
// test run) and checked at a corner of each picture frame.
TEST_F(UpdateWizardTest, DialogsShowTheirPictures) {
  Install();
  const std::string sample = std::string(ULDRA_SOURCE_DIR) + "/data/update-sample/";
  // No archives are copied, because this test never confirms the update.
  for (const char* f : {"info.txt", "MAIN.BMP", "START.BMP", "DEST.BMP", "CONF.BMP"}) {
    std::string bytes;
    ASSERT_TRUE(plat::ReadWholeFile(plat::SuitePath(sample + f), bytes)) << f;
    Put(std::string(kSrc) + f, bytes);
  }
  const std::string shots = plat::test::RunOutputFolder("update-shots");
  std::map<int, COLORREF> corner;
  auto shoot = [&](CDialog& dlg, int id) {
    // Lets the dialog paint before its pixels are read.
    plat::PumpMessages(50);
    // This is the picture control inside the dialog, not the updater's main window.
    HWND frame = dlg.GetDlgItem(IDC_UPD_PICTURE)->m_hWnd;
    corner[id] = plat::test::WindowPixel(frame, 2, 2);
    EXPECT_TRUE(plat::test::SaveWindowPng(dlg.m_hWnd, shots + "/dlg" + std::to_string(id) + ".png"));
  };
  driver_->On(IDD_UPDATE_START, [&](CDialog& dlg) {
    shoot(dlg, 132);
    plat::test::PressButton(dlg, IDOK);
  });
  driver_->On(IDD_UPDATE_DEST, [&](CDialog& dlg) {
    shoot(dlg, 130);
    plat::test::PressButton(dlg, IDOK);
  });
  driver_->On(IDD_UPDATE_CONFIRM, [&](CDialog& dlg) {
    shoot(dlg, 133);
    plat::test::PressButton(dlg, IDCANCEL);
  });
  // 2 is the value of IDCANCEL.
  driver_->On(IDD_UPDATE_DEST, [&](CDialog& dlg) { plat::test::PressButton(dlg, 2); });
  Open();
  plat::PumpMessages(300);
  // The top rows of the sample pictures are their second colours.
  auto near = [](COLORREF c, int r, int g, int b) {
    // The tolerance absorbs the gradient. In the 150 rows of START.BMP, the third row from the top
    // has t = 255 * 147 / 149 = 251, which gives red (30 * 4 + 200 * 251) / 255 = 197 against the
    // 200 expected.
    return std::abs(GetRValue(c) - r) < 12 && std::abs(GetGValue(c) - g) < 12 && std::abs(GetBValue(c) - b) < 12;
  };
  EXPECT_TRUE(near(corner[132], 200, 240, 200)) << std::hex << corner[132];
  EXPECT_TRUE(near(corner[130], 250, 220, 160)) << std::hex << corner[130];
  EXPECT_TRUE(near(corner[133], 220, 200, 250)) << std::hex << corner[133];
}

TEST(UninstallStringTest, FolderOfTheSettingsFile) {
  EXPECT_EQ(FolderOfUninstallString("C:\\ULDRA\\uninst -fC:\\ULDRA\\start\\pirsel1.ini -u"), "C:\\ULDRA\\start");
  // A settings file in a drive's root gives the drive without a backslash; without an -f switch
  // the result is empty.
  EXPECT_EQ(FolderOfUninstallString("uninst -fD:\\pirsel1.ini"), "D:");
  EXPECT_EQ(FolderOfUninstallString("uninst -u"), "");
}

}  // namespace
