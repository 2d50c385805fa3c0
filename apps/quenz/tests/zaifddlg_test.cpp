// The removable-disk dialogs of the material masters as the construction-materials editor
// runs them (commands 40081 保管 and 40082 復元), and the material-types pair as the types
// editor will: selections, drives, free space, refusals and the lists afterwards.
#include <cstring>

#include "auxfixture.h"
#include "dlg_zaifd.h"
#include "plat/files.h"
#include "plat/paths.h"
#include "tirnel3/master.h"
#include "tirnel3/startup.h"
#include "zaifd.h"
#include "zaimst1wnd.h"

// Runs the dialogs against a folder mounted as drive A:. Each test registers a callback under a
// dialog number, then issues the command or calls the Run function that opens that dialog; the
// callback works the controls while the dialog is up. Callbacks and message-box answers must
// therefore be in place before the dialog opens. Afterwards the tests compare the recorded box
// texts, in order, and read the master files back.
CQuenzApp theApp;

namespace {

using V = std::vector<std::string>;

class ZaiFdDialogs : public AidWindow {
 protected:
  void SetUp() override {
    AidWindow::SetUp();
    SetQuenzEditorMaker({});   // the real construction-materials editor
    // Writing a file creates the folder, and deleting it leaves the folder empty for use as drive
    // A:.
    Put("C:\\FD\\x", "");
    ::DeleteFile("C:\\FD\\x");
    plat::SetDrive('A', Host("C:\\FD"), true);
    for (int trade : {1, 2})
      for (int set = -1; set < 2; ++set) plat::MakeDirs(GetMstDrv(trade, set).c_str());
    Groups(1, {"電線", "配管", "照明"});
  }
  void TearDown() override {
    // The environment outlives a test, so a test that stops early would otherwise leave its small
    // capacity to the next one.
    unsetenv("ULDRA_MEDIUM_CAPACITY");
    AidWindow::TearDown();
    plat::SetDrive('A', "");
  }
  // Gives the i-th name code and file number i + 1 and a single type with code 1, so "配管" in
  // second place gets code 2 and the type "配管-k". A failed ASSERT leaves only this helper; the
  // calling test goes on.
  void Groups(int trade, const V& names) {
    std::vector<ZaiGroupRec> g(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      g[i].groupCode = (int)i + 1;
      g[i].fileNo = (int16_t)(i + 1);
      std::snprintf(g[i].name, sizeof g[i].name, "%s", names[i].c_str());
      ZaiKindRec k{};
      k.kindCode = 1;
      std::snprintf(k.name, sizeof k.name, "%s-k", names[i].c_str());
      ASSERT_EQ(UpdateZaiMst2_1(&k, (int)i + 1, 1, trade, 0), 1);
    }
    ASSERT_EQ(UpdateZaiMst1(g.data(), (int)g.size(), trade, 0), 1);
  }
  // Reads the master file, not the editor's lists. A count of zero or less gives an empty result.
  V FileGroups(int trade) {
    std::vector<ZaiGroupRec> g(kZaiGroupMax);
    const int n = GetZaiMst1(g.data(), trade, 0);
    V out;
    for (int i = 0; i < n; ++i) out.push_back(g[(size_t)i].name);
    return out;
  }
  static CListBox* List(CDialog& d, int id) { return static_cast<CListBox*>(d.GetDlgItem(id)); }
  // With a zero high word the notification code is BN_CLICKED, as from a real button. SendMessage
  // returns only after the dialog has handled it, so results can be checked on the next line.
  static void Press(CDialog& d, int id) { ::SendMessage(d.m_hWnd, WM_COMMAND, (WPARAM)id, 0); }
  // SetCurSel sends no LBN_SELCHANGE by itself, so the notification is sent by hand; without it
  // the dialog would not hear of the new drive.
  static void PickDrive(CDialog& d, int listId, const char* entry) {
    CListBox* l = List(d, listId);
    const int at = l->FindStringExact(-1, entry);
    ASSERT_GE(at, 0) << entry;
    l->SetCurSel(at);
    ::SendMessage(d.m_hWnd, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), (LPARAM)l->m_hWnd);
  }
  V Texts() {
    V out;
    for (const auto& b : boxes_->boxes()) out.push_back(b.text);
    return out;
  }
  void OpenZai() {
    Open();
    Cmd(ID_ZAI1_1);
    Settle();
    ASSERT_NE(dynamic_cast<CZaiMst1Wnd*>(QuenzEditor(QE_ZAI1)), nullptr);
  }
};

TEST_F(ZaiFdDialogs, SaveRefusesWithoutSelectionDriveOrRoomAndSavesAllInListOrder) {
  OpenZai();
  setenv("ULDRA_MEDIUM_CAPACITY", "1023999", 1);
  // One answer for each refusal, in the order they come up: OK for the missing selection, OK for
  // the missing drive, Cancel for the lack of room.
  for (int a : {IDOK, IDOK, IDCANCEL}) boxes_->Answer(a);
  int result = 0;
  driver_->On(164, [&](CDialog& d) {
    EXPECT_EQ(List(d, 251)->GetCount(), 3);
    Press(d, IDOK);                        // nothing selected
    List(d, 251)->SetSel(1, TRUE);
    Press(d, IDOK);                        // no drive
    PickDrive(d, 254, "[-a-]");
    Press(d, IDOK);                        // too small: Cancel stays
    EXPECT_FALSE(plat::FileExists("A:\\zairyou1.mst"));
    // Lifted while the dialog is still open, so the next OK must look at the free space again.
    unsetenv("ULDRA_MEDIUM_CAPACITY");
    Press(d, 157);                         // 全てを選択
    EXPECT_EQ(List(d, 251)->GetSelCount(), 3);
    Press(d, IDOK);
    // Set on the callback's last line, so the check after the command also proves that the dialog
    // opened and was worked through to the end.
    result = 1;
  });
  Cmd(40081);
  EXPECT_EQ(result, 1);
  // Exactly three texts: the save that succeeds shows no box.
  EXPECT_EQ(Texts(), (V{"保管元材料種類が設定されていません。", "保管先ドライブが設定されていません。",
                        "１Ｍ以上の空き領域のあるＦＤをセットしてください"}));
  EXPECT_EQ(boxes_->boxes()[2].caption, "ＦＤの保管");
  std::vector<ZaiGroupRec> fd(kZaiGroupMax);
  const int n = GetZaiMst1_1(fd.data(), "A:\\");
  ASSERT_EQ(n, 3);
  EXPECT_STREQ(fd[2].name, "照明");
}

TEST_F(ZaiFdDialogs, RestorePutsTheChosenOnTopAndTheEditorReadsThemBack) {
  // Names that trade 1 lacks, so that restored rows can be told from its own.
  Groups(2, {"外1", "外2", "外3"});
  std::vector<ZaiGroupRec> g(kZaiGroupMax);
  GetZaiMst1(g.data(), 2, 0);
  ASSERT_EQ(SaveZaiGroupsToFd("A:\\", g.data(), {0, 1, 2}, 2, 0), 0);
  OpenZai();
  V shown;                               // the drive field before and after each choice
  std::string chosen;
  driver_->On(165, [&](CDialog& d) {
    auto field = [&] {
      CString t;
      d.GetDlgItemText(1029, t);
      shown.push_back(t.c_str());
    };
    field();
    CString t;
    // Asks for the text only when an entry is chosen, since GetCurSel gives a negative value
    // otherwise; chosen then stays empty and the check below fails.
    if (List(d, 196)->GetCurSel() >= 0) List(d, 196)->GetText(List(d, 196)->GetCurSel(), t);
    chosen = t.c_str();
    ASSERT_EQ(List(d, 251)->GetCount(), 3);
    Press(d, IDOK);                       // nothing selected
    List(d, 251)->SetSel(0, TRUE);
    List(d, 251)->SetSel(2, TRUE);
    PickDrive(d, 196, "[-c-]");           // no files there: the list stays
    field();
    EXPECT_EQ(List(d, 251)->GetCount(), 3);
    Press(d, IDOK);                       // but OK looks on C:
    PickDrive(d, 196, "[-a-]");
    field();
    // Selected again, so that the outcome does not hang on whether the first selection survived
    // the changes of drive.
    List(d, 251)->SetSel(0, TRUE);
    List(d, 251)->SetSel(2, TRUE);
    Press(d, IDOK);
  });
  Cmd(40082);
  // The setting's drive is spelt as the drive list spells it and is chosen there.
  EXPECT_EQ(shown, (V{"[-a-]", "[-c-]", "[-a-]"}));
  EXPECT_EQ(chosen, "[-a-]");
  EXPECT_EQ(Texts(), (V{"復元元材料種類が指定されていません。", "復元用材料マスタがありません。",
                        "復元材料マスタがありません。"}));
  // The two chosen keep their disk order above the old rows, and the unselected 外2 is left out.
  EXPECT_EQ(FileGroups(1), (V{"外1", "外3", "電線", "配管", "照明"}));
  auto* zai = dynamic_cast<CZaiMst1Wnd*>(QuenzEditor(QE_ZAI1));
  ASSERT_NE(zai, nullptr);
  // Looks at the editor's own list, which must show the new top row without being reopened.
  EXPECT_STREQ(zai->Lists().Rec(0, 0).name, "外1");
}

TEST_F(ZaiFdDialogs, RestoreBeyondFiveHundredIsRefusedBeforeTheFirst) {
  V many;
  // 498 present and 3 from the disk make 501, one over the limit, though the first two alone would
  // fit.
  for (int i = 0; i < 498; ++i) many.push_back("m" + std::to_string(i));
  Groups(1, many);
  std::vector<ZaiGroupRec> g(kZaiGroupMax);
  GetZaiMst1(g.data(), 1, 0);
  ASSERT_EQ(SaveZaiGroupsToFd("A:\\", g.data(), {0, 1, 2}, 1, 0), 0);
  OpenZai();
  // Read once the editor is open, so the comparison covers only what the restore command does.
  const std::string before = Get(std::string(GetMstDrv(1, 0).c_str()) + "zairyou1.mst");
  driver_->On(165, [&](CDialog& d) {
    Press(d, 202);
    Press(d, IDOK);
    // The refusal leaves the dialog open, so it has to be closed here for the command to return.
    Press(d, IDCANCEL);
  });
  Cmd(40082);
  EXPECT_EQ(Texts(), V{"工事材料が500を超えるため、\n選択された全ての工事材料を、復元することはできません。"});
  // The same bytes as before: not even the two that had room were added.
  EXPECT_EQ(Get(std::string(GetMstDrv(1, 0).c_str()) + "zairyou1.mst"), before);
}

TEST_F(ZaiFdDialogs, TypesAreSavedAndRestoredIntoTheChosenConstructionMaterial) {
  Open();
  std::vector<ZaiKindRec> kinds(2);
  for (int i = 0; i < 2; ++i) {
    kinds[(size_t)i].kindCode = i + 1;
    std::snprintf(kinds[(size_t)i].name, sizeof kinds[0].name, "t%d", i + 1);
  }
  ASSERT_EQ(UpdateZaiMst2_1(kinds.data(), 2, 2, 1, 0), 1);
  driver_->On(114, [&](CDialog& d) {
    EXPECT_EQ(List(d, 251)->GetCount(), 2);
    Press(d, 157);
    PickDrive(d, 254, "[-a-]");
    Press(d, IDOK);
  });
  EXPECT_EQ(RunZaiMst2SaveDialog(view_, kinds.data(), 2, 1, 0, 2, 2), IDOK);
  // Saving types leaves out the list of construction materials, so the disk has no zairyou1.mst.
  EXPECT_FALSE(plat::FileExists("A:\\zairyou1.mst"));
  // Starts at a value that cannot pass the later check, in case the callback never runs.
  int dest = -1;
  driver_->On(1024, [&](CDialog& d) {
    dest = List(d, 252)->GetCurSel();
    EXPECT_EQ(List(d, 251)->GetCount(), 2);
    // Clears the preset destination, index 2 as passed to the Run function, to provoke the
    // refusal.
    List(d, 252)->SetCurSel(-1);
    Press(d, 202);
    Press(d, IDOK);                        // no destination
    List(d, 252)->SetCurSel(0);
    Press(d, IDOK);
  });
  EXPECT_EQ(RunZaiMst2RestoreDialog(view_, 1, 0, 2), IDOK);
  EXPECT_EQ(dest, 2);
  EXPECT_EQ(Texts(), V{"復元先工事材料が指定されていません。"});
  std::vector<ZaiKindRec> k(kZaiKindMax);
  const int n = GetZaiMst2_1(k.data(), 1, nullptr, 1, 0);
  // Construction material 1 already has a type with code 1. The two restored ones, codes 1 and 2
  // on the disk, go in below it as 2 and 3.
  ASSERT_EQ(n, 3);
  EXPECT_STREQ(k[1].name, "t1");
  EXPECT_EQ(k[1].kindCode, 2);
  EXPECT_EQ(k[2].kindCode, 3);
}

TEST_F(ZaiFdDialogs, Pictures) {
  Open();
  std::vector<ZaiGroupRec> g(kZaiGroupMax);
  GetZaiMst1(g.data(), 1, 0);
  // The restore dialogs further down list what is on A:, so the disk is filled first.
  ASSERT_EQ(SaveZaiGroupsToFd("A:\\", g.data(), {0, 1, 2}, 1, 0), 0);
  // Ends the dialog with Cancel right after the picture, so nothing is saved; the other three
  // callbacks do the same.
  driver_->On(164, [](CDialog& d) { QuenzShot(d.m_hWnd, "164-zai1save.png"); d.EndDialog(IDCANCEL); });
  RunZaiMst1SaveDialog(view_, g.data(), 3, 1, 0);
  std::vector<ZaiKindRec> k(kZaiKindMax);
  const int n = GetZaiMst2_1(k.data(), -1, nullptr, 1, 0);
  driver_->On(114, [](CDialog& d) { QuenzShot(d.m_hWnd, "114-zai2save.png"); d.EndDialog(IDCANCEL); });
  RunZaiMst2SaveDialog(view_, k.data(), n, 1, 0, 1, 1);
  driver_->On(165, [](CDialog& d) { QuenzShot(d.m_hWnd, "165-zai1restore.png"); d.EndDialog(IDCANCEL); });
  RunZaiMst1RestoreDialog(view_, 1, 0);
  driver_->On(1024, [](CDialog& d) { QuenzShot(d.m_hWnd, "1024-zai2restore.png"); d.EndDialog(IDCANCEL); });
  RunZaiMst2RestoreDialog(view_, 1, 0, 1);
}

}  // namespace
