// The group dialogs driven as the user does, from the commands ｸﾞﾙｰﾌﾟの設定, 保管 and
// 復元, in a temporary layout folder and a removable drive A:.
#include <map>

#include "formaterfixture.h"
#include "groupdlgs.h"
#include "layoutgroups.h"
#include "plat/crt.h"
#include "plat/faultinject.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "printids.h"
#include "tirnel3/settings_general.h"
#include "tirnel3/settings_print.h"

// Runs the copy, delete, save and restore dialogs through the menu commands and checks the files,
// group names and message boxes they leave. A test first registers a handler for each dialog it
// expects, then calls Menu, which opens the dialog and so runs the handler. Answers to questions
// are queued before the button that raises them, and the results are checked after Menu returns.
// List positions count from zero, so item 2 is group 3. SetUp names groups 1, 3 and 5 and leaves
// 2, 4 and 6 without a name.
CFormaterApp theApp;

namespace {

using plat::test::PressButton;
using plat::test::SelectItem;
using plat::test::SetCheck;
using plat::test::SetControlText;

std::string Text(CDialog& d, int id) {
  CString t;
  d.GetDlgItemText(id, t);
  return t.c_str();
}

class GroupDlgTest : public FormaterWindowTest {
 protected:
  void SetUp() override {
    FormaterWindowTest::SetUp();
    Put(std::string(kLayouts) + "layout.ini", "[ｸﾞﾙｰﾌﾟ]\r\n1=基本\r\n3=標準\r\n5=旧\r\n");
    Layout("鏡横見積A.lyt3", "k3");
    Layout("表紙横.lyt3", "h3");
    Layout("鏡横見積A.lyt5", "old5");
    Layout("条件書.lyt5", "j5");
    Layout("鏡横見積A.lyt1", "k1");
    // Shares its stem with a file of group 3, but without a digit after .lyt it is a common
    // layout. A save has to keep the two apart.
    Layout("表紙横.lyt", "common-h");
    Layout("封筒長3表.lyt2", "g2");
    Open();
    // The program reads the drive table when it starts.
    plat::MakeDirs(plat::SuitePath(suite().root() + "/floppy"));
    plat::SetDrive('A', suite().root() + "/floppy", true);
  }
  void TearDown() override {
    FormaterWindowTest::TearDown();
    plat::SetDrive('A', "");
  }
  void Layout(const std::string& name, const std::string& bytes) { Put(std::string(kLayouts) + name, bytes); }
  // The keys are stems without the .lyt number, so the maps of two groups are equal when one is a
  // full copy of the other.
  std::map<std::string, std::string> Group(const std::string& folder, int k) {
    std::map<std::string, std::string> m;
    const std::string ext = k ? crt_format(".lyt%d", k) : ".lyt";
    for (const std::string& n : k ? ListGroupFiles(folder, k) : std::vector<std::string>{})
      m[StemOf(n)] = Get(folder + n);
    (void)ext;
    return m;
  }
  // The folder must end with a backslash, because the pattern is appended as it is. Keys keep
  // their extension here, unlike those of Group, and the subfolder common has to be read by a call
  // of its own.
  std::map<std::string, std::string> SaveFiles(const std::string& folder) {
    std::map<std::string, std::string> m;
    for (const auto& f : plat::ListFiles(folder + "*.lyt"))
      if (!f.isDir) m[f.name] = Get(folder + f.name);
    return m;
  }
  // Takes the name from the stored settings and not from a dialog, so it shows what was really
  // written. k runs from 1 to 10.
  std::string Name(int k) {
    char names[10][64] = {};
    GetLayoutIni(names);
    return names[k - 1];
  }
  std::vector<std::string> Texts() { return BoxTexts(); }
};

TEST_F(GroupDlgTest, CopyOverANamedGroupIntoAnUnnamedOneAndNotIntoGroupOne) {
  std::string shownName5;
  driver_->On(IDD_GROUP_SETTEI, [&](CDialog& d) {
    // The copy dialog opens inside this press and its handler runs to the end before the next
    // line, so the name read there is the one after all three copies.
    PressButton(d, IDC_GROUP_COPY);
    shownName5 = Text(d, IDC_GROUP_NAME1 + 4);
    PressButton(d, IDCANCEL);
  });
  driver_->On(IDD_GROUP_FUKUSHA, [&](CDialog& d) {
    SelectItem(d, IDC_COPY_SRC, 2);
    SelectItem(d, IDC_COPY_DST, 4);
    boxes_->Answer(IDYES);
    PressButton(d, IDOK);  // 3 over 5: asked, copied
    SelectItem(d, IDC_COPY_DST, 5);
    PressButton(d, IDOK);  // into unnamed 6: nothing asked
    SelectItem(d, IDC_COPY_DST, 0);
    PressButton(d, IDOK);  // into 1: refused
    PressButton(d, IDCANCEL);
  });
  Menu(ID_GROUP_SET);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"複写先ｸﾞﾙｰﾌﾟに上書きしますか。", "ｸﾞﾙｰﾌﾟ１には複写できません。"}));
  EXPECT_EQ(boxes_->boxes()[0].caption, "確認");
  EXPECT_EQ(boxes_->boxes()[1].caption, "複写ｴﾗｰ");
  // Read after the copies, so the two files also show that the source group kept its own. Equality
  // with group 5 means that 条件書, which only group 5 had, is gone.
  const auto g3 = Group(kLayouts, 3);
  EXPECT_EQ(g3.size(), 2u);
  EXPECT_EQ(Group(kLayouts, 5), g3);
  EXPECT_EQ(Group(kLayouts, 6), g3);
  EXPECT_EQ(Group(kLayouts, 1).size(), 1u);
  EXPECT_EQ(Name(5), "標準～ｺﾋﾟｰ");
  EXPECT_EQ(Name(6), "標準～ｺﾋﾟｰ");
  EXPECT_EQ(shownName5, "標準～ｺﾋﾟｰ") << "the names are read again after the copy";
  EXPECT_EQ(T().group, 1) << "Cancel of the group dialog changes nothing";
}

TEST_F(GroupDlgTest, CopyWithoutChoicesIsRefused) {
  driver_->On(IDD_GROUP_SETTEI, [&](CDialog& d) {
    PressButton(d, IDC_GROUP_COPY);
    PressButton(d, IDCANCEL);
  });
  driver_->On(IDD_GROUP_FUKUSHA, [&](CDialog& d) {
    // Nothing is selected yet. The source is checked first, so this press reports the source
    // alone; the second, with a source chosen, gets as far as the destination.
    PressButton(d, IDOK);
    SelectItem(d, IDC_COPY_SRC, 1);
    PressButton(d, IDOK);
    PressButton(d, IDCANCEL);
  });
  Menu(ID_GROUP_SET);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"複写元のｸﾞﾙｰﾌﾟが設定されていません。", "複写先のｸﾞﾙｰﾌﾟが設定されていません。"}));
}

TEST_F(GroupDlgTest, DeleteWithNoRadioTakesGroupOneAndOkNeedsAName) {
  driver_->On(IDD_GROUP_SETTEI, [&](CDialog& d) {
    EXPECT_EQ(Text(d, IDC_GROUP_NAME1 + 2), "標準");
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_GROUP_RADIO1));
    // With the current group's radio cleared no group is marked, and the delete below still has to
    // settle on group 1.
    SetCheck(d, IDC_GROUP_RADIO1, 0);
    boxes_->Answer(IDYES);
    PressButton(d, IDC_GROUP_DELETE);
    EXPECT_EQ(Text(d, IDC_GROUP_NAME1), "");
    // Group 1 has no name now: OK is refused; group 3 is taken.
    PressButton(d, IDOK);
    SetCheck(d, IDC_GROUP_RADIO1 + 2, 1);
    PressButton(d, IDOK);
  });
  Menu(ID_GROUP_SET);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"削除してもよろしいか", "ｸﾞﾙｰﾌﾟ名が設定されていません。"}));
  EXPECT_EQ(boxes_->boxes()[1].caption, "編集ｸﾞﾙｰﾌﾟの設定");
  EXPECT_TRUE(Group(kLayouts, 1).empty());
  EXPECT_EQ(Group(kLayouts, 3).size(), 2u);
  EXPECT_EQ(Name(1), "");
  EXPECT_EQ(T().group, 3);
  // The window title follows the group just taken, so it has to contain the name of group 3.
  EXPECT_NE(Title().find("標準"), std::string::npos) << Title();
}

TEST_F(GroupDlgTest, SaveToTheRemovableDriveAsksBeforeOverwriting) {
  const std::string save = "A:\\layout3";
  // Runs one whole save of group 3. An answer of 0 queues nothing, for the run where no question
  // is expected. OK leaves the dialog open, so Cancel has to end it.
  auto saveGroup3 = [&](int answer) {
    driver_->On(IDD_HOKAN, [&, answer](CDialog& d) {
      EXPECT_EQ(Text(d, IDC_DRIVE_TEXT), "A:");
      SelectItem(d, IDC_COPY_SRC, 2);
      if (answer) boxes_->Answer(answer);
      PressButton(d, IDOK);
      PressButton(d, IDCANCEL);
    });
    // Drops the boxes of the run before, so that Texts holds this run's boxes only.
    boxes_->Clear();
    Menu(ID_GROUP_BACKUP);
  };
  saveGroup3(0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"ｸﾞﾙｰﾌﾟ非共通部の保管を行います。\n(各鏡)",
                                              "ｸﾞﾙｰﾌﾟ共通部の保管を行います。\n(表,項目/内訳明細,封筒,住所)"}));
  EXPECT_EQ(Get(save + "\\group.txt"), "標準");
  EXPECT_EQ(SaveFiles(save + "\\"), (std::map<std::string, std::string>{{"鏡横見積A.lyt", "k3"}, {"表紙横.lyt", "h3"}}));
  EXPECT_EQ(SaveFiles(save + "\\common\\"), (std::map<std::string, std::string>{{"表紙横.lyt", "common-h"}}))
      << "the 封筒 file of group 2 is no common layout";

  // Again: the question names the saved group; No keeps the save.
  Layout("鏡横見積A.lyt3", "k3-new");
  saveGroup3(IDNO);
  EXPECT_EQ(Texts(), std::vector<std::string>{"標準ｸﾞﾙｰﾌﾟに上書きしてもいいですか。"});
  EXPECT_EQ(boxes_->boxes()[0].caption, "保管確認");
  EXPECT_EQ(Get(save + "\\鏡横見積A.lyt"), "k3");
  // Without group.txt the group is unknown.
  plat::RemoveTree(save + "\\group.txt");
  saveGroup3(IDYES);
  // Stops here when no box came up, since the next line reads the first element.
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts()[0], "不明のｸﾞﾙｰﾌﾟに上書きしてもいいですか。");
  EXPECT_EQ(Get(save + "\\鏡横見積A.lyt"), "k3-new");

  // A failed copy keeps the old save.
  Layout("鏡横見積A.lyt3", "k3-third");
  {
    // The second write of the save fails. The inner block ends the fault before the files are read
    // back.
    plat::test::FileFault fault(plat::test::FileStep::Write, 2);
    saveGroup3(IDYES);
  }
  // It names what could not be written.
  EXPECT_EQ(Texts().back().rfind("保管に失敗しました。\n(", 0), 0u) << Texts().back();
  EXPECT_EQ(Get(save + "\\鏡横見積A.lyt"), "k3-new");
  // The file was removed above, so this name was written by the successful save that answered Yes,
  // and the failed one left it in place.
  EXPECT_EQ(Get(save + "\\group.txt"), "標準");
}

TEST_F(GroupDlgTest, RestoreIntoAGroupAndTheCommonLayouts) {
  plat::MakeDirs("A:\\layout2\\common");
  Put("A:\\layout2\\group.txt", "持出");
  Put("A:\\layout2\\鏡横見積A.lyt", "disk-k");
  Put("A:\\layout2\\common\\表紙横.lyt", "disk-common");
  plat::MakeDirs("A:\\layoutX");  // no group.txt: not offered
  struct Case {
    int exOption;
    const char* question;
  } cases[] = {{0, "共通部(表紙、項目明細、内訳明細、封筒、住所ｼｰﾙ)も、この保管FDを復元しますか。"},
               {1, "共通部(封筒、住所ｼｰﾙ)も、この保管FDを復元しますか。"}};
  for (const Case& c : cases) {
    SetExOptionIni(1, c.exOption);
    // The first round overwrites this file with disk-common. Without putting it back, the second
    // round could not show that No leaves the common layout alone.
    Layout("表紙横.lyt", "common-h");
    // Stays -1 if the handler never runs, which the check for one source would then report.
    int sources = -1;
    driver_->On(IDD_FUKUGEN, [&](CDialog& d) {
      sources = (int)d.SendDlgItemMessage(IDC_RESTORE_SRC, LB_GETCOUNT);
      SelectItem(d, IDC_RESTORE_SRC, 0);
      SelectItem(d, IDC_RESTORE_DST, 0);
      PressButton(d, IDOK);  // group 1: refused
      SelectItem(d, IDC_RESTORE_DST, 4);
      boxes_->Answer(IDYES);  // overwrite 旧
      boxes_->Answer(IDYES);  // the common part
      // Round 0 says Yes and takes the common layouts from the drive; round 1 says No here and
      // must keep common-h, although group 5 is restored in both.
      boxes_->Answer(c.exOption ? IDNO : IDYES);  // really
      PressButton(d, IDOK);
      PressButton(d, IDCANCEL);
    });
    boxes_->Clear();
    // The restore renames group 5 to 持出. The old names are written again so that the question in
    // the next round asks about 旧 once more.
    Put(std::string(kLayouts) + "layout.ini", "[ｸﾞﾙｰﾌﾟ]\r\n1=基本\r\n3=標準\r\n5=旧\r\n");
    Menu(ID_GROUP_RESTORE);
    EXPECT_EQ(sources, 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"ｸﾞﾙｰﾌﾟ１には、復元できません。", "旧ｸﾞﾙｰﾌﾟに上書きしてもいいですか。",
                                                c.question, "本当によろしいですか"}));
    EXPECT_EQ(boxes_->boxes()[0].caption, "復元ｴﾗｰ");
    EXPECT_EQ(Group(kLayouts, 5), (std::map<std::string, std::string>{{"鏡横見積A", "disk-k"}}));
    EXPECT_EQ(Name(5), "持出");
    EXPECT_EQ(Get(std::string(kLayouts) + "表紙横.lyt"), c.exOption ? "common-h" : "disk-common");
  }
}

TEST_F(GroupDlgTest, RestoreSkipsNamesThatAreNoPlainFileNames) {
  plat::MakeDirs("A:\\layout2");
  Put("A:\\layout2\\group.txt", "持出");
  Put("A:\\layout2\\鏡.lyt", "k");
  {
    // Opened by its host path, where the backslash is an ordinary character, so the file lies in
    // layout2 under the literal name ..\x.lyt.
    FILE* f = std::fopen((Host("A:\\layout2") + "/..\\x.lyt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  driver_->On(IDD_FUKUGEN, [&](CDialog& d) {
    SelectItem(d, IDC_RESTORE_SRC, 0);
    SelectItem(d, IDC_RESTORE_DST, 5);  // unnamed 6: no question
    // Answers are used in order. The first box is the notice about the skipped name, so it needs
    // an answer of its own for the No to reach the second box.
    boxes_->Answer(IDOK);
    boxes_->Answer(IDNO);
    PressButton(d, IDOK);
    PressButton(d, IDCANCEL);
  });
  Menu(ID_GROUP_RESTORE);
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_NE(Texts()[0].find("..\\x.lyt"), std::string::npos);
  EXPECT_EQ(Group(kLayouts, 6), (std::map<std::string, std::string>{{"鏡", "k"}}));
  // Joined to the layout folder, ..\x.lyt6 would lead one level up, from C:\ULDRA\LAYOUT to this
  // path.
  EXPECT_FALSE(Has("C:\\ULDRA\\x.lyt6"));
}

}  // namespace
