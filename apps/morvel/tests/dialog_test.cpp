// Dialog 135 driven headless over a drive table of several letters: its texts from
// morvel.ini, the radios, the drive and folder lists, OK and its refusals, the versions
// that have no converter yet, and the end message with the log of what was not converted.
#include <gtest/gtest.h>

#include "convver345.h"
#include "morvelfixture.h"
#include "morvelids.h"
#include "morvelwin.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/faultinject.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"

using morveltest::MorvelTest;

namespace {

class DialogTest : public MorvelTest {
 protected:
  void SetUp() override {
    MorvelTest::SetUp();
    plat::MakeDirs("D:\\");
    // E: a further drive with a folder in it.
    const std::string e = suite_->root() + "/E";
    mkdir(e.c_str(), 0755);
    plat::SetDrive('E', e);
    plat::MakeDirs("E:\\WORK\\");
  }
  plat::test::DialogDriver driver;

  static std::string Text(CDialog& d, int id) {
    CString t;
    d.GetDlgItem(id)->GetWindowText(t);
    return t.c_str();
  }
  static CListBox* List(CDialog& d, int id) { return static_cast<CListBox*>(d.GetDlgItem(id)); }
  static void PickDrive(CDialog& d, char letter) {
    const std::string entry = std::string("[-") + letter + "-]";
    const int i = List(d, IDC_MV_DRIVES)->FindStringExact(-1, entry.c_str());
    ASSERT_GE(i, 0) << entry;
    plat::test::SelectItem(d, IDC_MV_DRIVES, i);
  }
  static void PickFolder(CDialog& d, const char* name) {
    const int i = List(d, IDC_MV_FOLDERS)->FindStringExact(-1, name);
    ASSERT_GE(i, 0) << name;
    plat::test::SelectItem(d, IDC_MV_FOLDERS, i);
  }
  static std::string Cwd() {
    char buf[1024] = {};
    _getcwd(buf, sizeof buf);
    return buf;
  }
};

TEST_F(DialogTest, TextsFromMorvelIniOrTheirDefaults) {
  struct Case {
    const char* ini;
    const char* from;
    const char* to1;
    const char* to6;
  } cases[] = {
      {nullptr, "積算V8", "積算V2", "積算V7"},
      {"[OTHER]\r\nFROM=x\r\n", "積算V8", "積算V2", "積算V7"},
      {"[SYSTEM]\r\nFROM=新版\r\nTO1=旧1\r\nTO6=旧6\r\n", "新版", "旧1", "旧6"},
  };
  for (const Case& c : cases) {
    if (c.ini) Put("C:\\NEW\\morvel.ini", c.ini);
    driver.On(IDD_MORVEL_DIALOG, [&](CDialog& d) {
      CString title;
      d.GetWindowText(title);
      EXPECT_EQ(std::string(title.c_str()), std::string(c.from) + "データコンバート");
      EXPECT_EQ(Text(d, IDC_MV_OPENING), std::string(c.from) +
                                             "へデータを変換します。\n変換元のインストール先を指定して下さい。\n尚、現在の" +
                                             c.from + "のデータは無くなります。");
      EXPECT_EQ(Text(d, IDC_MV_VER1), c.to1);
      EXPECT_EQ(Text(d, IDC_MV_VER6), c.to6);
      // Version 1 stays hidden; version 6 is the choice at start.
      EXPECT_FALSE(d.GetDlgItem(IDC_MV_VER1)->IsWindowVisible());
      EXPECT_TRUE(d.GetDlgItem(IDC_MV_VER2)->IsWindowVisible());
      EXPECT_EQ(d.GetCheckedRadioButton(IDC_MV_VER1, IDC_MV_VER6), IDC_MV_VER6);
      EXPECT_EQ(Text(d, IDC_MV_DRIVE), "");
      EXPECT_EQ(Text(d, IDC_MV_FOLDER), "");
      plat::test::PressButton(d, IDCANCEL);
    });
    CMorvelDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Cwd(), "C:\\NEW");
  }
}

TEST_F(DialogTest, DrivesFoldersAndDoubleClicks) {
  driver.On(IDD_MORVEL_DIALOG, [&](CDialog& d) {
    PickFolder(d, "NEW");
    EXPECT_EQ(Text(d, IDC_MV_FOLDER), "NEW");
    // A drive change empties the folder edit and lists the drive's folders.
    PickDrive(d, 'e');
    EXPECT_EQ(Text(d, IDC_MV_DRIVE), "e:");
    EXPECT_EQ(Text(d, IDC_MV_FOLDER), "");
    EXPECT_EQ(Cwd(), "E:\\");
    PickFolder(d, "WORK");
    // A double click enters the folder and leaves no selection: OK asks again, even with
    // a name still in the folder edit.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MV_FOLDERS, LBN_DBLCLK), 0);
    EXPECT_EQ(Cwd(), "E:\\WORK");
    EXPECT_EQ(List(d, IDC_MV_FOLDERS)->GetCurSel(), -1);
    EXPECT_EQ(Text(d, IDC_MV_FOLDER), "WORK");
    plat::test::PressButton(d, IDOK);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "フォルダを指定して下さい。");
    EXPECT_EQ(boxes.boxes()[0].caption, "確認");
    plat::test::PressButton(d, IDCANCEL);
  });
  CMorvelDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(Cwd(), "C:\\NEW");
}

TEST_F(DialogTest, RefusalKeepsTheDialogOpenAtTheStartFolderThenDotDotAtARootConverts) {
  MakeOld(R"("estimates": [{"holder": "見積", "stem": "a001", "children": 1}])", 6, "D:\\");
  Put("C:\\NEW\\DATA\\見積\\zz.atr", "old");
  Put("C:\\NEW\\morvel.log", "an earlier run\n");
  CMorvelDlg dlg;
  driver.On(IDD_MORVEL_DIALOG, [&](CDialog& d) {
    // E:\WORK holds no installation: refused, nothing changed, the dialog stays.
    PickDrive(d, 'e');
    PickFolder(d, "WORK");
    plat::test::PressButton(d, IDOK);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "変換元もpirsel1.iniファイルがありません。");
    EXPECT_TRUE(IsWindow(d.m_hWnd));
    EXPECT_EQ(Cwd(), "C:\\NEW");
    EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\zz.atr"));
    EXPECT_EQ(Get("C:\\NEW\\morvel.log"), "an earlier run\n");
    // Version 2 looks for its own settings file.
    boxes.Clear();
    d.CheckRadioButton(IDC_MV_VER1, IDC_MV_VER6, IDC_MV_VER2);
    PickFolder(d, "DATA");
    plat::test::PressButton(d, IDOK);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "ombrik1.iniファイルがありません。");
    EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\zz.atr"));
    // ".." at the root of D: is the root itself, which holds the version-6 installation.
    boxes.Clear();
    d.CheckRadioButton(IDC_MV_VER1, IDC_MV_VER6, IDC_MV_VER6);
    PickDrive(d, 'd');
    PickFolder(d, "..");
    plat::test::PressButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.sourceFolder(), "D:\\");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "変換が終了しました。");
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\見積\\zz.atr"));
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\a001.dt2"));
  EXPECT_FALSE(Has("C:\\NEW\\morvel.log")) << "a run with nothing to note leaves no earlier run's log behind";
  EXPECT_EQ(Cwd(), "C:\\NEW");
}

// A folder picked without a drive chosen first shows the drive it is on; when the run has
// ended, the status line says so instead of telling of the run's last step.
TEST_F(DialogTest, TheDriveBoxAndTheStatusLineSayWhereAndHowFar) {
  MakeOld(R"("estimates": [{"holder": "見積", "stem": "a001"}])", 6, "C:\\OLD\\");
  std::string drive, status;
  driver.On(IDD_MORVEL_DIALOG, [&](CDialog& d) {
    EXPECT_EQ(Text(d, IDC_MV_DRIVE), "");
    PickFolder(d, "OLD");
    drive = Text(d, IDC_MV_DRIVE);
    plat::test::PressButton(d, IDOK);
    status = Text(d, IDC_MV_STATUS);
  });
  CMorvelDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.sourceFolder(), "C:\\OLD\\");
  EXPECT_EQ(drive, "c:");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "変換が終了しました。");
  EXPECT_EQ(status, "変換が終了しました。");
}

TEST_F(DialogTest, FilesThatCouldNotBeConvertedAreCountedAndLogged) {
  MakeOld(R"("estimates": [{"holder": "見積", "stem": "a001", "children": 1}])", 6, "D:\\OLD\\");
  plat::MakeDirs("D:\\OLD\\varo3.ini\\");  // exists, cannot be read
  driver.On(IDD_MORVEL_DIALOG, [&](CDialog& d) {
    PickDrive(d, 'd');
    PickFolder(d, "OLD");
    plat::test::PressButton(d, IDOK);
  });
  CMorvelDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "変換が終了しましたが、変換できなかったファイルがあります。(1件)");
  EXPECT_EQ(boxes.boxes()[0].caption, "確認");
  const std::string log = Get("C:\\NEW\\morvel.log");
  EXPECT_NE(log.find("D:\\OLD\\varo3.ini"), std::string::npos) << log;
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\a001.dt2"));
}

TEST_F(DialogTest, RadiosOfVersions3To5RunTheirConvertersAndCountTheMissingAttributeFile) {
  struct Case {
    int version, radio;
    const char* converted;
  } const cases[] = {{3, IDC_MV_VER3, "C:\\NEW\\DATA\\見積\\970101011.dt1"},
                     {4, IDC_MV_VER4, "C:\\NEW\\DATA\\見積\\970101011.dt1"},
                     {5, IDC_MV_VER5, "C:\\NEW\\DATA\\見積\\970101011.dt1"}};
  // Each run after the first converts into a data folder that already holds the files it
  // writes (97.grp, 9701.tan): they are replaced, not refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string old = "D:\\OLD" + std::to_string(c.version) + "\\";
    MakeOld(R"("cabinet": [{"year": 1997, "groups": [{"name": "本社", "customers": [{"name": "客",
                 "estimates": [{"kouji": "工事"}, {"kouji": "属性なし", "atr": false}]}]}]}],
               "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 1})",
            c.version, old);
    boxes.Clear();
    driver.On(IDD_MORVEL_DIALOG, [&](CDialog& d) {
      d.CheckRadioButton(IDC_MV_VER1, IDC_MV_VER6, c.radio);
      PickDrive(d, 'd');
      PickFolder(d, ("OLD" + std::to_string(c.version)).c_str());
      plat::test::PressButton(d, IDOK);
    });
    CMorvelDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "attr");
    EXPECT_EQ(boxes.boxes()[1].text, "変換が終了しましたが、変換できなかったファイルがあります。(1件)");
    EXPECT_EQ(Get(c.converted).size(), 200727u);
    EXPECT_NE(Get("C:\\NEW\\morvel.log").find("atr"), std::string::npos);
    _chdir("C:\\NEW");
  }
}

TEST_F(DialogTest, AnUnreadableVersion4DocumentIsCountedAndLogged) {
  MakeOld(R"("cabinet": [{"year": 1998, "groups": [{"name": "本社", "customers": [{"name": "客",
                 "estimates": [{"kouji": "工事"}]}]}]}],
             "holder_files": [{"holder": "見積", "name": "b0101001.DOC", "text": "PRASKOVELD conditions"},
                              {"holder": "請求", "name": "b02.DOC", "text": "PRASKOVELD readable"}],
             "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 1})",
          4);
  const morveltest::Tree source = Snapshot(kSource);
  plat::test::UnreadableFile unreadable(Host("D:\\OLD\\DATA\\見積\\b0101001.DOC"));
  driver.On(IDD_MORVEL_DIALOG, [&](CDialog& d) {
    d.CheckRadioButton(IDC_MV_VER1, IDC_MV_VER6, IDC_MV_VER4);
    PickDrive(d, 'd');
    PickFolder(d, "OLD");
    plat::test::PressButton(d, IDOK);
  });
  CMorvelDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_GT(unreadable.Refused(), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "変換が終了しましたが、変換できなかったファイルがあります。(1件)");
  const std::string log = Get("C:\\NEW\\morvel.log");
  EXPECT_NE(log.find("b0101001.DOC"), std::string::npos) << log;
  // Taken for a word-processor document that could not be copied: under neither name.
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\見積\\980101001.wvz"));
  EXPECT_FALSE(Has("C:\\NEW\\DATA\\見積\\980101001.DOC"));
  EXPECT_EQ(Get("C:\\NEW\\DATA\\請求\\9802.wvz"), "PRASKOVELD readable");
  EXPECT_TRUE(Has("C:\\NEW\\DATA\\見積\\980101001.dt1"));
  EXPECT_TRUE(Snapshot(kSource) == source);
}

TEST_F(DialogTest, ARunStoppedByAFailedWriteSaysWhyInTheLogAndKeepsTheData) {
  MakeOld(R"("cabinet": [{"year": 1997, "groups": [{"name": "本社", "customers": [{"name": "客",
                 "estimates": [{"kouji": "工事", "children": 1}, {"kouji": "二件目"}]}]}]}],
             "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 1})",
          5);
  // A first run leaves a log of what it passed over; the stopped run replaces it.
  Put("C:\\NEW\\morvel.log", "an earlier run\n");
  ASSERT_EQ(ConvertVer5(nullptr, nullptr, kTarget, kSource), 1);
  int writes = 0;
  {
    plat::test::FileFault count;
    ASSERT_EQ(ConvertVer5(nullptr, nullptr, kTarget, kSource), 1);
    writes = count.Count(plat::test::FileStep::Write);
  }
  ASSERT_GT(writes, 4);
  morveltest::Tree before = Snapshot(kTarget);
  bool fired = false;
  driver.On(IDD_MORVEL_DIALOG, [&](CDialog& d) {
    d.CheckRadioButton(IDC_MV_VER1, IDC_MV_VER6, IDC_MV_VER5);
    PickDrive(d, 'd');
    PickFolder(d, "OLD");
    {
      plat::test::FileFault fault(plat::test::FileStep::Write, writes / 2);
      plat::test::PressButton(d, IDOK);
      fired = fault.Fired();
    }
    EXPECT_TRUE(IsWindow(d.m_hWnd));
    // Back at the start folder: the drive box says so, the status line tells of no run.
    EXPECT_EQ(Text(d, IDC_MV_DRIVE), "c:");
    EXPECT_EQ(List(d, IDC_MV_DRIVES)->GetCurSel(), List(d, IDC_MV_DRIVES)->FindStringExact(-1, "[-c-]"));
    EXPECT_GE(List(d, IDC_MV_FOLDERS)->FindStringExact(-1, "DATA"), 0);
    EXPECT_EQ(Text(d, IDC_MV_STATUS), "");
    plat::test::PressButton(d, IDCANCEL);
  });
  CMorvelDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(fired);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "エラー");
  const std::string log = Get("C:\\NEW\\morvel.log");
  EXPECT_EQ(log.rfind("変換できませんでした。[", 0), 0u) << log;
  EXPECT_NE(log.find("を書けません。"), std::string::npos) << log;
  // Everything but the log as it was.
  morveltest::Tree after = Snapshot(kTarget);
  after.erase("morvel.log");
  before.erase("morvel.log");
  EXPECT_TRUE(after == before);
}

TEST_F(DialogTest, ASwapThatFailsSaysSoInJapaneseAndTheLogKeepsTheSystemsAccount) {
  MakeOld(R"("cabinet": [{"year": 1997, "groups": [{"name": "本社", "customers": [{"name": "客",
                 "estimates": [{"kouji": "工事"}]}]}]}],
             "masters": {"trades": [1], "subs": [1], "groups": 1, "lines": 1})",
          5);
  // The last rename of a run is one of its swap's; counted on a run into a target that
  // was converted once already, as the one in the dialog is.
  ASSERT_EQ(ConvertVer5(nullptr, nullptr, kTarget, kSource), 1);
  int renames = 0;
  {
    plat::test::FileFault count;
    ASSERT_EQ(ConvertVer5(nullptr, nullptr, kTarget, kSource), 1);
    renames = count.Count(plat::test::FileStep::Rename);
  }
  ASSERT_GT(renames, 0);
  const morveltest::Tree before = Snapshot("C:\\NEW\\DATA\\");
  bool fired = false;
  driver.On(IDD_MORVEL_DIALOG, [&](CDialog& d) {
    d.CheckRadioButton(IDC_MV_VER1, IDC_MV_VER6, IDC_MV_VER5);
    PickDrive(d, 'd');
    PickFolder(d, "OLD");
    {
      plat::test::FileFault fault(plat::test::FileStep::Rename, renames);
      plat::test::PressButton(d, IDOK);
      fired = fault.Fired();
    }
    EXPECT_EQ(Text(d, IDC_MV_STATUS), "");
    EXPECT_EQ(Text(d, IDC_MV_DRIVE), "c:");
    plat::test::PressButton(d, IDCANCEL);
  });
  CMorvelDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_TRUE(fired);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  const std::string text = boxes.boxes()[0].text;
  EXPECT_NE(text.find("を置き換えられません。"), std::string::npos) << text;
  EXPECT_FALSE(morveltest::LatinOutsidePaths(text)) << text;
  const std::string log = Get("C:\\NEW\\morvel.log");
  EXPECT_NE(log.find("を置き換えられません。"), std::string::npos) << log;
  EXPECT_NE(log.find("a step of the swap failed"), std::string::npos) << log;
  EXPECT_TRUE(Snapshot("C:\\NEW\\DATA\\") == before);
}

}  // namespace
