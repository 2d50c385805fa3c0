// Saving and restoring ledgers as the user does it: 保管 or 復元 from the toolbar or the
// menu, a click on a book, and the dialogs 111, 21002, 206, 1129 and 143 driven headless.
#include <cstdlib>
#include <filesystem>

#include "nolvik3/nolvik3.h"
#include "plat/controls.h"
#include "plat/paint.h"
#include "plat/paths.h"
#include "plat/dialogdriver.h"
#include "plat/windowpictures.h"
#include "uldratest/testsupport.h"
#include "tanpfddlg.h"
#include "varo5start.h"
#include "varo5winfixture.h"

// Each test plays the user against the real ledger screen: a toolbar or menu command arms a mode,
// a click on a book starts the work, and the dialogs that open are answered by handlers registered
// with the driver. A handler must be registered before the command or click that opens its dialog,
// because it runs while that call is still in progress. Results are then read from the screen, the
// message boxes, the data folder and a folder standing in for drive A. The tests rely on the one
// ledger of three entries that the fixture writes.
CVaro5App theApp;

namespace {

class FdDialogTest : public Varo5WindowTest {
 protected:
  void SetUp() override {
    Varo5WindowTest::SetUp();
    std::filesystem::create_directories(suite().root() + "/floppy");
    plat::SetDrive('A', suite().root() + "/floppy", true);
    // The slash in the name is deliberate: a set is named after its ledger, so saving has to turn
    // it into something a file name can hold, here 本社_工事.
    std::vector<TanpLedgerRecord> l(TANP_LEDGERS);
    l[0] = Ledger(1, 2, "本社/工事");
    WriteLedgers(l);
    std::vector<TanpEntryRecord> a(TANP_ENTRIES);
    for (int i = 0; i < 3; ++i) a[(size_t)i] = Entry(1, i + 1, 2, i == 0 ? "一" : i == 1 ? "二" : "三");
    // The second entry alone gets a date in 2021, which lets a restore by period pick exactly one
    // of the three.
    PutText(a[1].date, "2021/ 6/ 1");
    WriteEntryFile(1, a);
    SetDaichouV5(0);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a capacity left set here would also split
    // the sets of later tests.
    unsetenv("ULDRA_MEDIUM_CAPACITY");
    Varo5WindowTest::TearDown();
  }
  static std::string Text(CDialog& d, int id) {
    // The buffer starts zeroed and bounds the copy, so a text of 256 bytes or more comes back cut
    // short.
    char buf[256] = {};
    d.GetDlgItemText(id, buf, sizeof buf);
    return buf;
  }
  // Adds the given lines to the selection of a multiple-selection list, so their order makes no
  // difference. A missing list ends only this helper, and the calling handler goes on to its next
  // step.
  static void Choose(CDialog& d, int list, std::initializer_list<int> lines) {
    auto* box = dynamic_cast<CListBox*>(d.GetDlgItem(list));
    ASSERT_NE(box, nullptr);
    for (int i : lines) box->SetSel(i, TRUE);
  }
  static int Lines(CDialog& d, int list) {
    auto* box = dynamic_cast<CListBox*>(d.GetDlgItem(list));
    // A missing control gives -1, which keeps it apart from a list that is there but empty and
    // gives 0.
    return box ? box->GetCount() : -1;
  }
  // The set's line in list 138.
  static void PickSet(CDialog& d, const char* name) {
    auto* box = dynamic_cast<CListBox*>(d.GetDlgItem(IDC_FD_SETS));
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < box->GetCount(); ++i) {
      CString t;
      box->GetText(i, t);
      if (t == name) {
        plat::test::SelectItem(d, IDC_FD_SETS, i);
        return;
      }
    }
    // Reached when no line has that name. The failure is recorded, but the handler continues with
    // whatever set was selected before.
    ADD_FAILURE() << name;
  }
  void SaveAll(const char* name) {
    // The choice between all and chosen entries is not touched, so this relies on the dialog
    // opening with all entries selected.
    driver_->On(IDD_TANPFDSAVE, [&](CDialog& d) {
      plat::test::SetControlText(d, IDC_FD_NAME, name);
      plat::test::PressButton(d, IDOK);
    });
    Tool(ID_V5_SAVE);
    ClickBook(0);
  }
};

TEST_F(FdDialogTest, SavingChosenEntriesFromTheDialogs) {
  Open();
  Tool(ID_V5_SAVE);
  // The toolbar button saves nothing by itself. The mode also outlives the refused click on empty
  // place 4, since the later click on book 0 opens the dialog without the button being pressed
  // again.
  EXPECT_EQ(screen_->m_mode, 14);
  ClickBook(4);
  EXPECT_EQ(LastText(), "台帳は空です。");
  EXPECT_EQ(LastCaption(), "保管");

  std::string name, drive;
  int rows = -1;
  // The texts are copied into locals because the dialog is gone once ClickBook returns, which is
  // where they are checked.
  driver_->On(IDD_TANPFDSAVE, [&](CDialog& d) {
    name = Text(d, IDC_FD_NAME);
    drive = Text(d, IDC_FD_DRIVE);
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_V5FD_ALL));
    plat::test::PressButton(d, IDC_V5FD_CHOSEN);
    plat::test::SetControlText(d, IDC_FD_COMMENT, "二件");
    plat::test::PressButton(d, IDOK);
  });
  driver_->On(IDD_TANPFDSAVESEL, [&](CDialog& d) {
    rows = Lines(d, IDC_V5FD_LIST);
    // OK with nothing selected must only complain and leave the dialog open, otherwise the
    // selection and second OK below would have no dialog to act on.
    plat::test::PressButton(d, IDOK);
    EXPECT_EQ(LastText(), "復元する見積/請求書が選択されていません。");
    Choose(d, IDC_V5FD_LIST, {2, 0});
    plat::test::PressButton(d, IDOK);
  });
  ClickBook(0);
  EXPECT_EQ(name, "本社_工事") << "the ledger's name made file-safe";
  EXPECT_EQ(drive, "[-a-]");
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(screen_->m_mode, 0);
  EXPECT_FALSE(Pressed(ID_V5_SAVE));
  ASSERT_TRUE(Has("A:\\本社_工事-2.lzh"));

  // The name again: asked; No keeps the dialog with the place it was opened in.
  const std::string volume = Get("A:\\本社_工事-2.lzh");
  char before[512] = {};
  _getcwd(before, sizeof before);
  bool stayed = false;
  driver_->On(IDD_TANPFDSAVE, [&](CDialog& d) {
    // The answer has to be queued first, because the question comes up inside the press of OK.
    boxes_->Answer(IDNO);
    plat::test::PressButton(d, IDOK);
    EXPECT_EQ(LastText(), "上書きしてもいいですか。");
    stayed = ::IsWindow(d.m_hWnd) && ::IsWindowVisible(d.m_hWnd);
    plat::test::PressButton(d, IDCANCEL);
  });
  Menu(ID_V5_SAVE);
  ClickBook(0);
  EXPECT_TRUE(stayed);
  char after[512] = {};
  _getcwd(after, sizeof after);
  EXPECT_STREQ(after, before);
  EXPECT_EQ(Get("A:\\本社_工事-2.lzh"), volume);

  // A disk of another index version is not written to.
  Put("A:\\FDSAVE.IDX", "Ver5.0\r\n");
  boxes_->Clear();
  driver_->On(IDD_TANPFDSAVE, [&](CDialog& d) {
    // The volume saved earlier is still on the disk, but with a foreign index version its set is
    // not listed.
    EXPECT_EQ(Lines(d, IDC_FD_SETS), 0);
    plat::test::SetControlText(d, IDC_FD_NAME, "別");
    plat::test::PressButton(d, IDOK);
    EXPECT_EQ(LastText(), "保管用FDのﾊﾞｰｼﾞｮﾝが違うため保管できません。");
    plat::test::PressButton(d, IDCANCEL);
  });
  Menu(ID_V5_SAVE);
  ClickBook(0);
  EXPECT_FALSE(Has("A:\\別-2.lzh"));
}

TEST_F(FdDialogTest, ASplitSetIsRestoredOntoAnEmptyPlaceAndDeleted) {
  Open();
  SaveAll("一枚");
  ASSERT_TRUE(Has("A:\\一枚-2.lzh"));
  // The capacity is derived from a whole set saved without a limit, so the second save cannot fit
  // on one medium however well the files pack. A set of 4,000 bytes, for example, would give a
  // limit of 2,100.
  const size_t size = Get("A:\\一枚-2.lzh").size();
  setenv("ULDRA_MEDIUM_CAPACITY", std::to_string(size / 2 + 100).c_str(), 1);
  boxes_->Clear();
  SaveAll("分割");
  ASSERT_TRUE(Has("A:\\分割-2.lz3"));
  EXPECT_FALSE(Has("A:\\分割-2.lz4"));
  EXPECT_TRUE(Said("[2]枚目のFDをｾｯﾄして下さい。"));

  // Onto an empty place: asked for the kind once the set is in.
  std::string stem, volumes;
  driver_->On(IDD_TANPFDRESTORE, [&](CDialog& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_V5FD_R_ALL));
    // The period fields are open to input only while the period choice is selected; the next test
    // checks the other side.
    EXPECT_FALSE(d.GetDlgItem(IDC_V5FD_FROM_Y)->IsWindowEnabled());
    PickSet(d, "分割");
    volumes = Text(d, IDC_FD_VOLUMES);
    plat::test::PressButton(d, IDOK);
  });
  // Registered together with the restore handler, because this dialog follows within the same
  // click on the book. Choosing invoices is what turns the saved estimates into kind 1.
  driver_->On(IDD_TANPRESTOREKIND, [](CDialog& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_V5FD_ESTIMATES));
    plat::test::PressButton(d, IDC_V5FD_INVOICES);
    plat::test::PressButton(d, IDOK);
  });
  Tool(ID_V5_RESTORE);
  EXPECT_EQ(screen_->m_mode, 15);
  ClickBook(3);
  EXPECT_EQ(volumes, "3");
  EXPECT_EQ(driver_->opened().back(), IDD_TANPRESTOREKIND);
  const TanpLedgerRecord made = LedgerAt(3);
  EXPECT_EQ(made.kind, 1);
  EXPECT_EQ(FieldText(made.name), "分割");
  EXPECT_EQ(made.id, 2);
  EXPECT_EQ(Varo5().currentLedger, 3);
  EXPECT_EQ(EntryAt(0).kind, 1);
  // The stem is built from the new ledger id 2 and the entry id 3, three digits each, so the
  // copies cannot collide with the files of ledger 1.
  EXPECT_EQ(FieldText(EntryAt(2).stem), "ta002003");
  EXPECT_TRUE(HasEntryFiles("ta002003"));
  EXPECT_EQ(screen_->m_mode, 0);

  // Deleted from the restore dialog: disks 2 and 3 asked for, then disk 1.
  boxes_->Clear();
  driver_->On(IDD_TANPFDRESTORE, [&](CDialog& d) {
    PickSet(d, "分割");
    plat::test::PressButton(d, IDC_V5FD_DELETE);
    // The list is refreshed while the dialog is still open: of the two sets only 一枚 is left.
    EXPECT_EQ(Lines(d, IDC_FD_SETS), 1);
    plat::test::PressButton(d, IDCANCEL);
  });
  Menu(ID_V5_RESTORE);
  ClickBook(0);
  std::vector<std::string> asked;
  for (const auto& b : boxes_->boxes()) asked.push_back(b.text);
  EXPECT_EQ(asked, (std::vector<std::string>{"削除してもいいですか？", "[2]枚目のFDをｾｯﾄして下さい。",
                                             "[3]枚目のFDをｾｯﾄして下さい。", "1枚目のFDをｾｯﾄして下さい。"}));
  for (const char* v : {"A:\\分割-2.lz1", "A:\\分割-2.lz2", "A:\\分割-2.lz3"}) EXPECT_FALSE(Has(v)) << v;
  EXPECT_TRUE(Has("A:\\一枚-2.lzh"));
}

TEST_F(FdDialogTest, ChosenEntriesAndAPeriodGivenBackwards) {
  Open();
  SaveAll("元");
  int rows = -1;
  driver_->On(IDD_TANPFDRESTORE, [&](CDialog& d) {
    PickSet(d, "元");
    plat::test::PressButton(d, IDC_V5FD_R_CHOSEN);
    plat::test::SetCheck(d, IDC_V5FD_KEEPNO, 1);
    plat::test::PressButton(d, IDOK);
  });
  driver_->On(IDD_TANPFDRESTORESEL, [&](CDialog& d) {
    rows = Lines(d, IDC_V5FD_LIST);
    Choose(d, IDC_V5FD_LIST, {1});
    plat::test::PressButton(d, IDOK);
  });
  Tool(ID_V5_RESTORE);
  ClickBook(0);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(FieldText(EntryAt(0).kouji), "二");
  EXPECT_EQ(FieldText(EntryAt(0).number), "M-2");
  // Ids 1 to 3 are in use in this ledger, so the restored copy gets 4. It goes in at place 0 and
  // the older entries move down by one.
  EXPECT_EQ(FieldText(EntryAt(0).stem), "ta001004");
  EXPECT_EQ(FieldText(EntryAt(1).kouji), "一");

  driver_->On(IDD_TANPFDRESTORE, [&](CDialog& d) {
    PickSet(d, "元");
    plat::test::PressButton(d, IDC_V5FD_R_PERIOD);
    EXPECT_TRUE(d.GetDlgItem(IDC_V5FD_FROM_Y)->IsWindowEnabled());
    // The start, 2021/12/31, lies after the end, 2021/1/1. The limits have to be exchanged for
    // 2021/6/1 to fall between them; taken as typed, no date would match.
    plat::test::SetControlText(d, IDC_V5FD_FROM_Y, "2021");
    plat::test::SetControlText(d, IDC_V5FD_FROM_M, "12");
    plat::test::SetControlText(d, IDC_V5FD_FROM_D, "31");
    plat::test::SetControlText(d, IDC_V5FD_TO_Y, "2021");
    plat::test::SetControlText(d, IDC_V5FD_TO_M, "1");
    plat::test::SetControlText(d, IDC_V5FD_TO_D, "1");
    plat::test::PressButton(d, IDOK);
  });
  Menu(ID_V5_RESTORE);
  ClickBook(0);
  EXPECT_EQ(FieldText(EntryAt(0).kouji), "二") << "the only entry of 2021";
  EXPECT_EQ(FieldText(EntryAt(0).stem), "ta001005");
  EXPECT_EQ(FieldText(EntryAt(1).stem), "ta001004");
  // Three original entries and one from each restore fill places 0 to 4, so place 5 shows that
  // nothing else came in.
  EXPECT_EQ(EntryAt(4).kind, 2);
  EXPECT_EQ(EntryAt(5).kind, 0);
}

// Pictures of the six dialogs as the user meets them, left in the run's output folder
// ("varo5-shots", or $ULDRA_SHOT_DIR).
TEST_F(FdDialogTest, PicturesOfTheDialogs) {
  Open();
  SaveAll("写真");
  auto shot = [](CDialog& d, const char* name) {
    // Waiting messages are handled first so that the controls have painted themselves before the
    // picture is taken.
    plat::PumpMessages(20);
    EXPECT_TRUE(plat::test::SaveWindowPng(d.m_hWnd, Varo5ShotDir() + "/" + name + ".png")) << name;
  };
  driver_->On(IDD_TANPSEARCH, [&](CDialog& d) {
    plat::test::SetControlText(d, IDC_TS_TEXT, "二");
    plat::test::PressButton(d, 262);
    plat::test::PressButton(d, IDC_TS_FIND);
    shot(d, "dialog4447");
    plat::test::PressButton(d, IDCANCEL);
  });
  Tool(ID_V5_FIND);
  driver_->On(IDD_TANPFDSAVE, [&](CDialog& d) {
    PickSet(d, "写真");
    shot(d, "dialog111");
    plat::test::PressButton(d, IDC_V5FD_CHOSEN);
    plat::test::SetControlText(d, IDC_FD_NAME, "選択分");
    plat::test::PressButton(d, IDOK);
  });
  driver_->On(IDD_TANPFDSAVESEL, [&](CDialog& d) {
    Choose(d, IDC_V5FD_LIST, {0, 2});
    shot(d, "dialog21002");
    plat::test::PressButton(d, IDCANCEL);
  });
  Tool(ID_V5_SAVE);
  ClickBook(0);
  driver_->On(IDD_TANPFDRESTORE, [&](CDialog& d) {
    PickSet(d, "写真");
    plat::test::PressButton(d, IDC_V5FD_R_PERIOD);
    shot(d, "dialog206");
    plat::test::PressButton(d, IDC_V5FD_R_CHOSEN);
    plat::test::PressButton(d, IDOK);
    // The entry list that OK leads to is cancelled by its own handler, so nothing is restored and
    // this dialog has to be closed separately.
    plat::test::PressButton(d, IDCANCEL);
  });
  driver_->On(IDD_TANPFDRESTORESEL, [&](CDialog& d) {
    Choose(d, IDC_V5FD_LIST, {1});
    shot(d, "dialog1129");
    plat::test::PressButton(d, IDCANCEL);
  });
  Tool(ID_V5_RESTORE);
  ClickBook(0);
  driver_->On(IDD_TANPFDRESTORE, [&](CDialog& d) {
    PickSet(d, "写真");
    plat::test::PressButton(d, IDOK);
  });
  driver_->On(IDD_TANPRESTOREKIND, [&](CDialog& d) {
    shot(d, "dialog143");
    plat::test::PressButton(d, IDCANCEL);
  });
  Tool(ID_V5_RESTORE);
  ClickBook(6);
  EXPECT_EQ(LedgerAt(6).kind, 0) << "the kind was not given";
  EXPECT_TRUE(driver_->unanswered().empty());
}

}  // namespace
