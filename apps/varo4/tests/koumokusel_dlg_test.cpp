// Dialogs 131 and 11043 driven as a user drives them, on an estimate written by the sheet
// library, with screenshots of both.
#include <filesystem>

#include "dlg_koumokusel.h"
#include "docfixture.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/paint.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "shotdir.h"
#include "tirnel3/settings_calc.h"
#include "tirnel3/smallmst.h"

using plat::test::PressButton;
using plat::test::SelectItem;
using plat::test::SetCheck;

namespace {
// The cast is unchecked and the result of GetDlgItem is used directly, so id must name a list box
// that the dialog has.
int Count(CDialog& dlg, int id) { return static_cast<CListBox*>(dlg.GetDlgItem(id))->GetCount(); }
std::string Text(CDialog& dlg, int id, int i) {
  CString t;
  static_cast<CListBox*>(dlg.GetDlgItem(id))->GetText(i, t);
  // The pointer leads into t, and the std::string built from it is a copy made before t goes away.
  return (const char*)t;
}

// Gives each test a freshly written estimate tree and two masters to create items from, with a
// driver that acts on the dialogs as they open.
class KoumokuSelTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    RegisterVaro4AidsResources();
    WriteTree();
    plat::MakeDirs((const char*)GetMstDrv(1, -1));
    // The counts and the order matter: the tests expect 3 entries in list 1003 and 2 in list 1004,
    // and pick 空調設備工事 and 照明設備 by index 1.
    char names[3][KOUJI_SLOT] = {"電気設備工事", "空調設備工事", "給排水工事"};
    UpdateKoujiMst(1, names, 3, 1);
    char works[2][KOUJI_SLOT] = {"幹線設備", "照明設備"};
    UpdateKoujiMst(2, works, 2, 1);
  }
  plat::test::DialogDriver driver;
  // The three-level dialog receives the address of this value, so it is kept in the fixture, which
  // outlives the dialog objects.
  int trade = 1;
};

TEST_F(KoumokuSelTest, OpensOnTheCurrentWorkItemAndChoosesIt) {
  CKoumokuSelDlg dlg(nullptr, &trade);
  dlg.m_baseName = "A0001";
  dlg.m_level = 3;
  dlg.m_block = 1;
  dlg.m_parentBlock = 0;
  // GetCurSel also answers -1 when nothing is selected, so a missing selection fails against the 0
  // and 1 expected below, as does a handler that did not run.
  int kaisou = -1, kouji = -1, roumuEnabled = -1;
  // Registered before DoModal, which does not return until the dialog has closed; the checks
  // inside therefore run while the window exists.
  driver.On(IDD_KOUMOKUSEL, [&](CDialog& d) {
    kaisou = static_cast<CListBox*>(d.GetDlgItem(11001))->GetCurSel();
    kouji = static_cast<CListBox*>(d.GetDlgItem(11002))->GetCurSel();
    roumuEnabled = d.GetDlgItem(1113)->IsWindowEnabled();
    EXPECT_EQ(3, Count(d, 1003));
    EXPECT_EQ(2, Count(d, 1004));
    std::filesystem::create_directories(ShotDir());
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, ShotDir() + "/dlg131.png"));
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(0, kaisou);
  EXPECT_EQ(1, kouji);
  EXPECT_TRUE(roumuEnabled);
  // OK without a new choice gives back the position passed in, level 3, block 1 under parent 0,
  // and fills in the titles of the parent and of the item itself.
  EXPECT_EQ(3, dlg.m_level);
  EXPECT_EQ(0, dlg.m_parentBlock);
  EXPECT_EQ(1, dlg.m_block);
  EXPECT_EQ("工事A", dlg.m_title1);
  EXPECT_EQ("項目2", dlg.m_title2);
}

TEST_F(KoumokuSelTest, CreatesItemsFromTheMastersAndSetsRoumu) {
  CKoumokuSelDlg dlg(nullptr, &trade);
  dlg.m_baseName = "A0001";
  dlg.m_level = 1;
  const int fresh = Blank()->header.laborSetting;  // new sheets take the setting
  driver.On(IDD_KOUMOKUSEL, [&](CDialog& d) {
    EXPECT_FALSE(d.GetDlgItem(1113)->IsWindowEnabled());
    // At level 1 no parent is selected yet, so the pick from list 1004 has nowhere to go and is
    // answered with the message alone.
    SelectItem(d, 1004, 0);  // no hierarchical item chosen
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("中項目が選択されていません。", boxes.boxes()[0].text);
    // The tree already has two items, so the picked one becomes the third, at index 2. It is also
    // selected, which is why the next pick from 1004 lands under it and list 11002 has a single
    // entry.
    SelectItem(d, 1003, 1);
    ASSERT_EQ(3, Count(d, 11001));
    EXPECT_EQ("空調設備工事", Text(d, 11001, 2));
    SelectItem(d, 1004, 1);
    ASSERT_EQ(1, Count(d, 11002));
    EXPECT_EQ("照明設備", Text(d, 11002, 0));
    EXPECT_EQ((UINT)fresh, d.IsDlgButtonChecked(1113));
    // The opposite of the initial value, so that the sheet read back below shows whether the click
    // was stored.
    SetCheck(d, 1113, !fresh);
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(3, dlg.m_level);
  EXPECT_EQ(2, dlg.m_parentBlock);
  EXPECT_EQ(2, dlg.m_block);
  EXPECT_EQ(!fresh, Read(3, 2)->header.laborSetting);
  // The parent created a moment earlier keeps the initial value: the click belonged to the level 3
  // sheet selected at that time.
  EXPECT_EQ(fresh, Read(2, 2)->header.laborSetting);
  EXPECT_EQ(21, Read(1)->rows[2].kind);
}

// A new item of either level shows the 労務費無 of its new sheet, which takes 初期労務費;
// a click on the box right after the creation changes that new sheet.
TEST_F(KoumokuSelTest, NewItemsOfBothLevelsShowTheInitialLabourSetting) {
  // Both values are run, so a box that showed a fixed state would fail in one of the passes.
  for (int initial : {1, 0}) {
    SCOPED_TRACE(initial);
    SetInitRoumuhiIni(initial);
    // Written again in each pass, after the setting: the items created in the first pass are gone
    // and the new sheets get slot 2 again.
    WriteTree();
    CKoumokuSelDlg dlg(nullptr, &trade);
    dlg.m_baseName = "A0001";
    dlg.m_level = 1;
    int kaisouBox = -1, koujiBox = -1, kaisouChosen = -1;
    driver.On(IDD_KOUMOKUSEL, [&](CDialog& d) {
      SetCheck(d, 1011, 1);   // 全項目 ticked before: the new item is what the box shows
      SelectItem(d, 1003, 0);
      kaisouChosen = static_cast<CListBox*>(d.GetDlgItem(11001))->GetCurSel();
      kaisouBox = (int)d.IsDlgButtonChecked(1113);
      SetCheck(d, 1113, !initial);   // the new 階層項目's own sheet
      // The parent's box was just set to the opposite value. The new item must show its own
      // sheet's initial value, not what the box was left with.
      SelectItem(d, 1004, 0);
      koujiBox = (int)d.IsDlgButtonChecked(1113);
      PressButton(d, IDOK);
    });
    // EXPECT rather than ASSERT, so a failure here does not skip the line after the loop that puts
    // the setting back to 1.
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(2, kaisouChosen);
    EXPECT_EQ(initial, kaisouBox) << "new 階層項目";
    EXPECT_EQ(initial, koujiBox) << "new 工事項目";
    EXPECT_EQ(!initial, Read(2, 2)->header.laborSetting);
    EXPECT_EQ(initial, Read(3, 2)->header.laborSetting);
    EXPECT_EQ(Blank()->header.laborSetting, initial);
  }
  SetInitRoumuhiIni(1);
}

TEST_F(KoumokuSelTest, EscapeGoesToAllItemsAndNothingChosenStaysOpen) {
  CKoumokuSelDlg dlg(nullptr, &trade);
  dlg.m_baseName = "A0001";
  dlg.m_level = 2;
  dlg.m_block = 0;
  driver.On(IDD_KOUMOKUSEL, [&](CDialog& d) {
    SetCheck(d, 1011, 1);
    PressButton(d, 1011);  // 全項目: both lists lose their selection
    // With nothing selected OK leaves the dialog open, so there is still a window for the IDCANCEL
    // that follows.
    PressButton(d, IDOK);
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("編集項目を選択して下さい。", boxes.boxes()[0].text);
    PressButton(d, IDCANCEL);
  });
  // Cancelling also ends with IDOK here: it counts as choosing level 1, and the caller reads the
  // level and titles as after any choice.
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(1, dlg.m_level);
  EXPECT_EQ("", dlg.m_title1);
  EXPECT_EQ("全項目", dlg.m_title2);
}

TEST_F(KoumokuSelTest, DeletesAfterTwoYes) {
  CKoumokuSelDlg dlg(nullptr, &trade);
  dlg.m_baseName = "A0001";
  dlg.m_level = 1;
  // Answers are used in order, two for each deletion. Yes then No leaves both items; Yes then Yes
  // removes one. The second press works without a new selection because the refused one left the
  // item selected.
  boxes.Answer(IDYES);
  boxes.Answer(IDNO);
  boxes.Answer(IDYES);
  boxes.Answer(IDYES);
  driver.On(IDD_KOUMOKUSEL, [&](CDialog& d) {
    SelectItem(d, 11001, 1);
    PressButton(d, 4);
    EXPECT_EQ(2, Count(d, 11001));
    PressButton(d, 4);
    EXPECT_EQ(1, Count(d, 11001));
    PressButton(d, 1075);
  });
  // Button 1075 closes the dialog with its own id as the result, which the caller can tell from
  // IDOK.
  EXPECT_EQ(1075, dlg.DoModal());
  EXPECT_EQ(4u, boxes.boxes().size());
  // The deleted item's row on the level 1 sheet is emptied where it stands, so its kind reads 0.
  EXPECT_EQ(0, Read(1)->rows[1].kind);
}

TEST_F(KoumokuSelTest, TwoLevelDialog) {
  CKoumokuSel2Dlg dlg(nullptr, 1);
  dlg.m_baseName = "A0001";
  dlg.m_level = 2;
  dlg.m_block = 1;
  int sel = -1;
  // Taken from the existing sheet of block 1, since this dialog opens on that item and the box
  // changes its sheet, not a new one.
  const int fresh = Read(2, 1)->header.laborSetting;
  driver.On(IDD_KOUMOKUSEL2, [&](CDialog& d) {
    sel = static_cast<CListBox*>(d.GetDlgItem(11001))->GetCurSel();
    EXPECT_EQ(2, Count(d, 1003));  // kouji2.mst
    SetCheck(d, 1113, !fresh);
    std::filesystem::create_directories(ShotDir());
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, ShotDir() + "/dlg11043.png"));
    PressButton(d, IDOK);
  });
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(1, sel);
  EXPECT_EQ(2, dlg.m_level);
  EXPECT_EQ(1, dlg.m_block);
  EXPECT_EQ("工事B", dlg.m_title2);
  EXPECT_EQ(!fresh, Read(2, 1)->header.laborSetting);
}
TEST_F(KoumokuSelTest, DebugDialogListsSlotsAndItems) {
  CDialog* ref = nullptr;
  // Modeless and on the heap. The address of ref is handed over so that the dialog can set it to
  // null on closing, which the last check waits for.
  auto* dlg = new CKoumokuDebugDlg(&ref);
  ASSERT_TRUE(dlg->Create(IDD_KOUMOKUDEBUG, nullptr));
  ref = dlg;
  // Both names are set before command 10000 is sent, because the lists are checked right after
  // that command.
  dlg->m_baseName = "A0001";
  dlg->m_levelFile = "dt2";
  ::SendMessage(dlg->m_hWnd, WM_COMMAND, 10000, 0);
  EXPECT_EQ(2, Count(*dlg, 1013));
  EXPECT_EQ(2, Count(*dlg, 1015));
  ASSERT_EQ(2, Count(*dlg, 1005));
  EXPECT_EQ("工事A     -0", Text(*dlg, 1005, 0));
  ASSERT_EQ(2, Count(*dlg, 1014));
  // The numbers after the name are the slots: a first-level item shows its own, this one its
  // parent's 0 and then its own 1.
  EXPECT_EQ("項目2     -0-1", Text(*dlg, 1014, 1));
  char t[32] = {};
  dlg->GetDlgItemText(1017, t, sizeof t);
  EXPECT_STREQ("dt2", t);
  std::filesystem::create_directories(ShotDir());
  EXPECT_TRUE(plat::test::SaveWindowPng(dlg->m_hWnd, ShotDir() + "/dlg3436.png"));
  PressButton(*dlg, IDOK);
  // Lets the closing finish before ref is looked at; dlg is not used again after OK.
  plat::PumpMessages(20);
  EXPECT_EQ(nullptr, ref);
}
}  // namespace
