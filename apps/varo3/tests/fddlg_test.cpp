// The save and restore dialogs driven as a user drives them, and the shelf screen's six
// operations through them.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "cabinetfixture.h"
#include "fddlg.h"
#include "fdops.h"
#include "nolvik3/nolvik3.h"
#include "plat/dialog.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"

using namespace cabinet;
using plat::test::PressButton;
using plat::test::SelectItem;
using plat::test::SetCheck;
using plat::test::SetControlText;

namespace {

// The zeroed buffer makes a control that yields no text read as "". Text longer than 255 bytes is
// cut, since one byte is kept for the terminator.
std::string Text(CWnd& dlg, int id) {
  char buf[256] = {};
  dlg.GetDlgItemText(id, buf, sizeof buf);
  return buf;
}

// Each test starts from a cabinet with one customer, 客, holding three estimates, and with drive A:
// mapped to an empty host folder. A new estimate goes to the front of the drawer, so slots 0, 1
// and 2 hold "three", "two" and "one".
class FdDialogTest : public CabinetFixture {
 protected:
  void SetUp() override {
    CabinetFixture::SetUp();
    std::filesystem::create_directories(suite().root() + "/floppy");
    plat::SetDrive('A', suite().root() + "/floppy", true);
    driver_ = std::make_unique<plat::test::DialogDriver>();
    OpenYear(6);
    AddGroup("G");
    AddCustomer(0, 0, "客");
    OpenCustomer(0, 0);
    // The second argument gives "one" a page file ending in -1.rzf. The other two are added
    // without it, so a test that looks for a restored page has to look at "one".
    AddEstimate("one", 1);
    AddEstimate("two");
    AddEstimate("three");
  }
  void TearDown() override {
    // The driver is created after the base fixture, so it is released before the base is torn
    // down.
    driver_.reset();
    CabinetFixture::TearDown();
  }
  // An index on A: of the given version with n customer sets and one group set.
  void WriteIndex(const char* version, int n) {
    // The index is a version line followed by one tab-separated line a set. Each set line starts
    // with its kind and level: "1,3" for a customer and "1,2" for a group.
    std::string text = std::string(version) + "\r\n";
    // 406 hex digits spell 203 bytes, the length of the info block that fdsave_test.cpp hands to
    // FdSaveFile.
    const std::string hex(406, '0');
    for (int i = 0; i < n; ++i)
      text += "1,3\tset" + std::to_string(i) + "\t2003/01/01 10:00\tnote\t030101\t1\t" + hex + "\r\n";
    // The group set is written whatever n is. A customer-level dialog that lists n entries has
    // therefore filtered by level, as one that ignored the level would list n + 1.
    text += "1,2\tgroupset\t2003/01/01 10:00\t\t0301\t1\t" + hex + "\r\n";
    Put("A:\\FDSAVE.IDX", text);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (const plat::MessageBoxRecord& b : boxes_.boxes()) t.push_back(b.text);
    return t;
  }
  std::unique_ptr<plat::test::DialogDriver> driver_;
};

TEST_F(FdDialogTest, SaveDialogListsTheSetsOfItsLevelAndShowsTheChosenOne) {
  WriteIndex("Ver6.0", 2);
  int listed = -1;
  std::string drive, name, comment, volumes;
  // DoModal does not return until the dialog ends, so the handler that works the controls has to
  // be registered before it. What it reads goes into captured locals and is compared afterwards.
  driver_->On(IDD_FDSAVE, [&](CDialog& d) {
    auto& dlg = static_cast<CFdSaveDlg&>(d);
    drive = Text(dlg, IDC_FD_DRIVE);
    listed = static_cast<CListBox*>(dlg.GetDlgItem(IDC_FD_SETS))->GetCount();
    // Choosing row 1 is what fills the name, comment and volume fields from the index entry
    // "set1".
    SelectItem(dlg, IDC_FD_SETS, 1);
    name = Text(dlg, IDC_FD_NAME);
    comment = Text(dlg, IDC_FD_COMMENT);
    volumes = Text(dlg, IDC_FD_VOLUMES);
    PressButton(dlg, IDCANCEL);
  });
  CFdSaveDlg dlg;
  dlg.m_level = kFdLevelTan;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(drive, "[-a-]");
  EXPECT_EQ(listed, 2);
  EXPECT_EQ(name, "set1");
  EXPECT_EQ(comment, "note");
  EXPECT_EQ(volumes, "1");
  // The stem is taken over when a row is chosen, not on OK: it is still in the dialog object after
  // a cancel.
  EXPECT_EQ(std::string(dlg.m_stem.c_str()), "030101");
}

TEST_F(FdDialogTest, AForeignIndexListsNothingAnd420SetsRefuseAnother) {
  struct Case {
    const char* version;
    int sets, listed;
    bool refused;
  } cases[] = {{"Ver5.0", 3, 0, false}, {"Ver6.0", 420, 420, true}};
  // The first case has three sets under another version: none is listed and OK goes through. The
  // second has 420 sets under the accepted version: they are listed, but a new name is turned
  // down.
  for (const Case& k : cases) {
    WriteIndex(k.version, k.sets);
    boxes_.Clear();
    int listed = -1;
    driver_->On(IDD_FDSAVE, [&](CDialog& dlg) {
      listed = static_cast<CListBox*>(dlg.GetDlgItem(IDC_FD_SETS))->GetCount();
      PressButton(dlg, IDOK);
    });
    CFdSaveDlg dlg;
    dlg.m_name = "new";
    int r = dlg.DoModal();
    EXPECT_EQ(listed, k.listed) << k.version;
    // In the refused case DoModal gives IDCANCEL although the handler presses nothing but OK, so a
    // caller cannot go on to write the set.
    EXPECT_EQ(r, k.refused ? IDCANCEL : IDOK) << k.version;
    EXPECT_EQ(Texts(), k.refused ? std::vector<std::string>{"これ以上保管できません。"} : std::vector<std::string>{});
  }
}

TEST_F(FdDialogTest, OverwritingASetIsAskedAndTheOldSetStaysUntilTheNewOneIsWritten) {
  // The typed name "A/B" becomes "A_B" in the file name, so the clash has to be found under the
  // converted name with its -1.lzh ending.
  Put("A:\\A_B-1.lzh", "old");
  // The answers are used up in order: No for the first OK, Yes for the second.
  boxes_.Answer(IDNO);
  boxes_.Answer(IDYES);
  driver_->On(IDD_FDSAVE, [&](CDialog& dlg) {
    SetControlText(dlg, IDC_FD_NAME, "A/B");
    PressButton(dlg, IDOK);  // No: stays open
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    PressButton(dlg, IDOK);  // Yes
  });
  CFdSaveDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"上書きしてもいいですか。", "上書きしてもいいですか。"}));
  // The dialog obtains the consent but does not write. The old archive has to be intact after OK,
  // because replacing it belongs to the save that follows.
  EXPECT_EQ(Get("A:\\A_B-1.lzh"), "old");
  EXPECT_EQ(std::string(dlg.m_drive.c_str()), "A:\\");
}

TEST_F(FdDialogTest, RestoreDialogSwapsAReversedPeriodAndHidesConditionsAboveCustomers) {
  driver_->On(IDD_FDRESTORE, [&](CDialog& dlg) {
    SetControlText(dlg, IDC_FD_NAME, "x");
    SetCheck(dlg, IDC_FD_ALL, 0);
    SetCheck(dlg, IDC_FD_PERIOD, 1);
    PressButton(dlg, IDC_FD_PERIOD);
    // The date fields have to be enabled by the press of the period button before the test fills
    // them in.
    EXPECT_TRUE(dlg.GetDlgItem(IDC_FD_FROM_Y)->IsWindowEnabled());
    SetControlText(dlg, IDC_FD_FROM_Y, "2004");
    SetControlText(dlg, IDC_FD_FROM_M, "3");
    SetControlText(dlg, IDC_FD_FROM_D, "1");
    SetControlText(dlg, IDC_FD_TO_Y, "2003");
    SetControlText(dlg, IDC_FD_TO_M, "12");
    SetControlText(dlg, IDC_FD_TO_D, "31");
    // Keeping the numbers is the reverse of the dialog's result field: a checked box yields
    // m_newNumbers 0.
    SetCheck(dlg, IDC_FD_KEEPNO, 1);
    PressButton(dlg, IDOK);
  });
  CFdRestoreDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_choiceKind, kFdRestorePeriod);
  // Dates are packed as year * 10000 + month * 100 + day. The typed range 2004-3-1 to 2003-12-31
  // becomes 20040301 and 20031231, and the dialog swaps the two so that from is not after to.
  EXPECT_EQ(dlg.m_from, 20031231);
  EXPECT_EQ(dlg.m_to, 20040301);
  EXPECT_EQ(dlg.m_newNumbers, 0);

  // Starting at true makes the test fail if the handler does not run. The two controls are joined
  // with "or", so a single visible one is enough to fail it.
  bool shown = true;
  driver_->On(IDD_FDRESTORE, [&](CDialog& dlg) {
    shown = dlg.GetDlgItem(IDC_FD_CONDITIONS)->IsWindowVisible() || dlg.GetDlgItem(IDC_FD_TO_D)->IsWindowVisible();
    PressButton(dlg, IDCANCEL);
  });
  CFdRestoreDlg grp;
  grp.m_level = kFdLevelGrp;
  EXPECT_EQ(grp.DoModal(), IDCANCEL);
  EXPECT_FALSE(shown);
}

// A customer saved with two of its estimates chosen, then restored into an empty slot of
// the shelf, through the shelf screen's operations.
TEST_F(FdDialogTest, ChosenEstimatesSavedAndRestoredIntoANewCustomer) {
  // The address is written to the table before the save, because the new customer in slot 4 is
  // expected to get 銀座 back from the set.
  S().tan.rec[0].reflect = 0;
  PutField(S().tan.rec[0].chou, "銀座");
  ASSERT_EQ(SaveTanRecord(6, 0, 0), 1);
  int rows = -1;
  driver_->On(IDD_FDSAVE, [&](CDialog& dlg) {
    EXPECT_EQ(Text(dlg, IDC_FD_NAME), "客");
    SetCheck(dlg, IDC_FD_ALL, 0);
    SetCheck(dlg, IDC_FD_CHOSEN, 1);
    PressButton(dlg, IDOK);
  });
  driver_->On(IDD_FDSAVESEL, [&](CDialog& dlg) {
    auto* list = static_cast<CListBox*>(dlg.GetDlgItem(IDC_FD_LIST));
    rows = list->GetCount();
    // The first OK comes with no row selected. The list pointer is used again right after it,
    // which relies on the dialog staying open.
    PressButton(dlg, IDOK);  // nothing chosen: told, stays open
    // Row 2 ("one") is selected before row 0 ("three"). The restored drawer still has "three"
    // first, so the drawer order decides and not the order of the clicks.
    list->SetSel(2);
    list->SetSel(0);
    PressButton(dlg, IDOK);
  });
  FdSaveTan(nullptr, 6, 0, 0);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(Texts(), std::vector<std::string>{"復元する見積/請求書が選択されていません。"});
  ASSERT_TRUE(Has("A:\\客-1.lzh"));

  boxes_.Clear();
  int listed = -1;
  driver_->On(IDD_FDRESTORE, [&](CDialog& dlg) {
    SelectItem(dlg, IDC_FD_SETS, 0);
    SetCheck(dlg, IDC_FD_ALL, 0);
    SetCheck(dlg, IDC_FD_CHOSEN, 1);
    PressButton(dlg, IDOK);
  });
  driver_->On(IDD_FDRESTORESEL, [&](CDialog& dlg) {
    listed = static_cast<CListBox*>(dlg.GetDlgItem(IDC_FD_LIST))->GetCount();
    PressButton(dlg, IDC_FD_SELALL);
    PressButton(dlg, IDOK);
  });
  // Slot 4 holds no customer, so the restore has to create one there from the information stored
  // with the set.
  FdRestoreTan(nullptr, 6, 0, 4);
  EXPECT_EQ(listed, 2);
  // The streamed Texts()[0] is evaluated only when the expectation fails, which means that a box
  // exists to be read.
  EXPECT_TRUE(boxes_.boxes().empty()) << Texts()[0];
  // The shelf is loaded again so that the checks see what the restore wrote to disk and not a
  // record left in memory.
  LoadTanTable(6, 0);
  const TanRecord& c = S().tan.rec[4];
  EXPECT_EQ(FieldText(c.name), "客");
  EXPECT_EQ(FieldText(c.chou), "銀座");
  EXPECT_EQ(FieldText(c.ken), "東京都");
  auto d = ReadDrawer(FieldText(c.hikStem), 1);
  EXPECT_EQ(FieldText(d->rec[0].kouji), "three");
  EXPECT_EQ(FieldText(d->rec[1].kouji), "one");
  EXPECT_EQ(d->rec[2].flag, 0);
  EXPECT_TRUE(Has(kMitu + FieldText(d->rec[1].stem) + "-1.rzf"));
  // The staging folder itself remains after the operations; its contents have to be gone.
  EXPECT_TRUE(suite().Exists(FdStagingFolder()) && plat::ListFiles(FdStagingFolder() + "*").empty());
}

TEST_F(FdDialogTest, GroupAndYearOperationsSaveAndRestoreThroughTheirDialogs) {
  driver_->On(IDD_FDSAVE, [](CDialog& dlg) {
    EXPECT_EQ(Text(dlg, IDC_FD_NAME), "G");
    // Saving a whole group does not offer the cost option, so its control has to be hidden at this
    // level.
    EXPECT_FALSE(dlg.GetDlgItem(IDC_FD_COST)->IsWindowVisible());
    PressButton(dlg, IDOK);
  });
  FdSaveGrp(nullptr, 6, 0);
  driver_->On(IDD_FDSAVE, [](CDialog& dlg) {
    EXPECT_EQ(Text(dlg, IDC_FD_NAME), "2003年");
    PressButton(dlg, IDOK);
  });
  FdSaveYear(nullptr, 6);
  ASSERT_TRUE(Has("A:\\G-1.lzh"));
  ASSERT_TRUE(Has("A:\\2003年-1.lzh"));

  driver_->On(IDD_FDRESTORE, [](CDialog& dlg) {
    // The disk holds a group set and a year set by now, yet the dialog shows one, because it lists
    // the sets of its own level.
    EXPECT_EQ(static_cast<CListBox*>(dlg.GetDlgItem(IDC_FD_SETS))->GetCount(), 1);
    SelectItem(dlg, IDC_FD_SETS, 0);
    PressButton(dlg, IDOK);
  });
  FdRestoreGrp(nullptr, 6, 3);
  EXPECT_EQ(FieldText(S().grp.rec[3].name), "G");
  driver_->On(IDD_FDRESTORE, [](CDialog& dlg) {
    SelectItem(dlg, IDC_FD_SETS, 0);
    PressButton(dlg, IDOK);
  });
  // Year index 6 is 2003 with stem 03, so index 8 has stem 05. The restored group becomes 0501 and
  // its first customer 050101.
  OpenCabinetAt(8, -1, -1);
  FdRestoreYear(nullptr, 8);
  EXPECT_EQ(FieldText(S().grp.rec[0].tanStem), "0501");
  // "one" was added first, so it sits in the last used slot, 2, and keeps that place through the
  // save and the restore.
  EXPECT_EQ(FieldText(ReadDrawer("050101", 1)->rec[2].kouji), "one");
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(FdDialogTest, DeletingASetRemovesItsFileAndIndexEntry) {
  driver_->On(IDD_FDSAVE, [](CDialog& dlg) { PressButton(dlg, IDOK); });
  FdSaveTan(nullptr, 6, 0, 0);
  ASSERT_TRUE(Has("A:\\客-1.lzh"));
  boxes_.Answer(IDYES);
  int after = -1;
  driver_->On(IDD_FDRESTORE, [&](CDialog& dlg) {
    SelectItem(dlg, IDC_FD_SETS, 0);
    PressButton(dlg, IDC_FD_DELETE);
    // The count is read while the dialog is still open, so the list has to be refreshed by the
    // deletion itself and not by opening the dialog again.
    after = static_cast<CListBox*>(dlg.GetDlgItem(IDC_FD_SETS))->GetCount();
    PressButton(dlg, IDCANCEL);
  });
  CFdRestoreDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(Has("A:\\客-1.lzh"));
  EXPECT_EQ(Texts(), std::vector<std::string>{"削除してもいいですか？"});
}

TEST_F(FdDialogTest, ADamagedSetClosesTheChoiceAndKeepsTheRestoreDialogOpen) {
  WriteIndex("Ver6.0", 1);
  // The index entry is valid but the archive is 500 bytes of filler. The failure therefore comes
  // when the set is opened for the choice of estimates, not when the sets are listed.
  Put("A:\\set0-1.lzh", std::string(500, 'x'));
  bool open = false;
  driver_->On(IDD_FDRESTORE, [&](CDialog& dlg) {
    SelectItem(dlg, IDC_FD_SETS, 0);
    SetCheck(dlg, IDC_FD_ALL, 0);
    SetCheck(dlg, IDC_FD_CHOSEN, 1);
    PressButton(dlg, IDOK);
    // The restore dialog has to be a live modal window after the failed OK, so that the user can
    // pick another set or cancel.
    open = ::IsWindow(dlg.m_hWnd) && dlg.IsModal();
    PressButton(dlg, IDCANCEL);
  });
  // The handler leaves the choice dialog alone: it has to end by itself when the set cannot be
  // read.
  driver_->On(IDD_FDRESTORESEL, [](CDialog&) {});
  CFdRestoreDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(open);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "復元");
  // The copy of the archive brought into the work folder is removed on failure too.
  EXPECT_FALSE(Has(std::string(GetWorkDrv().c_str()) + "set0-1.lzh"));
}

TEST_F(FdDialogTest, DrivesComeFromTheDriveTableAndAnotherDriveListsItsOwnSets) {
  WriteIndex("Ver6.0", 2);
  std::filesystem::create_directories(suite().root() + "/usb");
  plat::SetDrive('E', suite().root() + "/usb", true);
  // The set on E: has a name of its own, so a list still showing the sets of A: can be told apart
  // by count and by text.
  Put("E:\\FDSAVE.IDX", "Ver6.0\r\n1,3\tusbset\t2003/01/01 10:00\t\t030101\t1\t" + std::string(406, '0') + "\r\n");
  std::vector<std::string> drives;
  int onA = -1, onE = -1;
  std::string field, first;
  driver_->On(IDD_FDRESTORE, [&](CDialog& dlg) {
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_FD_DRIVES));
    for (int i = 0; i < combo->GetCount(); ++i) {
      CString t;
      combo->GetLBText(i, t);
      drives.push_back(t.c_str());
    }
    auto* sets = static_cast<CListBox*>(dlg.GetDlgItem(IDC_FD_SETS));
    onA = sets->GetCount();
    // A start index of -1 makes FindStringExact search the whole list from its first entry.
    SelectItem(dlg, IDC_FD_DRIVES, combo->FindStringExact(-1, "[-e-]"));
    field = Text(dlg, IDC_FD_DRIVE);
    // The same list box is read again: changing the drive refills it in place, from two sets to
    // one.
    onE = sets->GetCount();
    CString t;
    sets->GetText(0, t);
    first = t.c_str();
    SelectItem(dlg, IDC_FD_SETS, 0);
    PressButton(dlg, IDOK);
  });
  CFdRestoreDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_NE(std::find(drives.begin(), drives.end(), "[-a-]"), drives.end());
  EXPECT_NE(std::find(drives.begin(), drives.end(), "[-c-]"), drives.end());
  EXPECT_EQ(onA, 2);
  EXPECT_EQ(field, "[-e-]");
  EXPECT_EQ(onE, 1);
  EXPECT_EQ(first, "usbset");
  // The field shows the drive as "[-e-]", while the result handed to the caller is the root path.
  EXPECT_EQ(std::string(dlg.m_drive.c_str()), "E:\\");
  EXPECT_EQ(std::string(dlg.m_name.c_str()), "usbset");
}

TEST_F(FdDialogTest, ASetOfSeveralDisksIsDeletedWithItsDiskPrompts) {
  setenv("ULDRA_MEDIUM_CAPACITY", "1024", 1);   // the least the save takes on one disk
  driver_->On(IDD_FDSAVE, [](CDialog& dlg) { PressButton(dlg, IDOK); });
  FdSaveTan(nullptr, 6, 0, 0);
  unsetenv("ULDRA_MEDIUM_CAPACITY");
  // The presence of .lz3 shows that the set takes several volumes, so the deletion has to ask for
  // further disks.
  ASSERT_TRUE(Has("A:\\客-1.lz1"));
  ASSERT_TRUE(Has("A:\\客-1.lz3"));
  boxes_.Clear();
  boxes_.Answer(IDYES);
  driver_->On(IDD_FDSAVE, [](CDialog& dlg) {
    SelectItem(dlg, IDC_FD_SETS, 0);
    PressButton(dlg, IDC_FD_DELETE);
    // After the deletion both the row and the name field are cleared, so that the next OK cannot
    // reuse the name of a set that is gone.
    EXPECT_EQ(static_cast<CListBox*>(dlg.GetDlgItem(IDC_FD_SETS))->GetCount(), 0);
    EXPECT_EQ(Text(dlg, IDC_FD_NAME), "");
    PressButton(dlg, IDCANCEL);
  });
  CFdSaveDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  std::vector<std::string> t = Texts();
  // The least sequence is four boxes: the question, prompts for at least two further disks, and
  // the request to put the first disk back.
  ASSERT_GE(t.size(), 4u);
  EXPECT_EQ(t.front(), "削除してもいいですか？");
  EXPECT_EQ(t[1], "[2]枚目のFDをｾｯﾄして下さい。");
  EXPECT_EQ(t.back(), "1枚目のFDをｾｯﾄして下さい。");
  EXPECT_EQ(boxes_.boxes().back().caption, "削除");
  EXPECT_TRUE(plat::ListFiles("A:\\客-1.*").empty());
}

}  // namespace
