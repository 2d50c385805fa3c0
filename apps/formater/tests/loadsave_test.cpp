// Loading and saving through the designer's commands: the save question before a change
// of target, Ctrl+S, the detail-type question, a damaged file, a failed write, undo from
// the menu, and leaving the program.
#include <sys/stat.h>

#include "formaterfixture.h"
#include "plat/faultinject.h"
#include "plat/process.h"
#include "plat/dialogdriver.h"
#include "uldratest/testsupport.h"
#include "tirnel3/ime.h"

// Drives the designer window through its commands and checks three things against each other: the
// model in the window, the layout files on disk and the message boxes shown. A test usually opens
// the landscape detail page over stored layouts, makes a change, and sends the command under test.
// Answers to boxes, dialog handlers and file faults have to be in place before the command that
// meets them. Disk contents are read back apart from the window's model, so a change that exists
// in memory alone is not taken for a saved one.
CFormaterApp theApp;

namespace {

constexpr const char* kQuestion = "内容が変更されています\n保存しますか";

class LoadSaveTest : public FormaterWindowTest {
 protected:
  void SetUp() override {
    FormaterWindowTest::SetUp();
    meisai_.orientCmd = ID_ORIENT_YOKO;
    meisai_.pageCmd = ID_PAGE_MEISAI;
    // Detail pages are stored per document kind and type, as the printing programs read
    // them: the target keeps those of the last 鏡.
    meisai_.docRadio = IDC_DOC_MITSU;
    meisai_.typeRadio = IDC_RADIO_1105;
    // Copied only after orientation, document and type are set, so the two targets differ in the
    // page alone. A field set on meisai_ later would not reach jouken_.
    jouken_ = meisai_;
    jouken_.pageCmd = ID_PAGE_JOUKEN;
  }
  // Opens on the landscape 明細 page with its stored layout.
  void OpenOnMeisai() {
    // Both layouts go to disk before the target commands, because those commands load from the
    // files.
    Store(meisai_, 3, "明細の題");
    Store(jouken_, 1, "条件");
    Open();
    // The radios are set directly, before the commands, since they are part of the key under which
    // the page is looked up.
    T().docRadio = IDC_DOC_MITSU;
    T().typeRadio = IDC_RADIO_1105;
    Target(ID_ORIENT_YOKO);
    Target(ID_PAGE_MEISAI);
    // A failed ASSERT leaves only this helper. The test that called it runs on, so its later
    // failures may just follow from this one.
    ASSERT_EQ(Model().contents[0].text, "明細の題");
  }
  // A change as the editing commands make it.
  void Edit(const char* text) {
    // The snapshot comes before the new text, so that undo has the old text to go back to. It is
    // also what marks the model as modified; the assignment below is a plain field write.
    Model().TakeSnapshot();
    Model().contents[0].text = text;
  }
  long long MTimeNs(const std::string& suitePath) {
    struct stat st {};
    if (stat(Host(suitePath).c_str(), &st) != 0) return -1;
    // Seconds and nanoseconds go into one number, so a rewrite within the same second still shows.
    // 2 s and 5 ns give 2000000005.
    return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  }
  std::string StoredText(const EditTarget& t) {
    // A model of its own reads the file, so the layout in the window and its undo steps are left
    // alone.
    auto m = std::make_unique<LayoutModel>();
    m->Load(kLayouts, ToLayoutKey(t), 0);
    // An empty layout has no first content to read and gives "". The returned string is built
    // before m is destroyed, so the pointer does not outlive its owner.
    return m->count ? m->contents[0].text.c_str() : "";
  }
  EditTarget meisai_, jouken_;
};

TEST_F(LoadSaveTest, LoadSetsTheScreenRectanglesAndClearsTheRing) {
  OpenOnMeisai();
  EXPECT_EQ(Model().count, 3);
  EXPECT_EQ(Model().modified, 0);
  EXPECT_EQ(Model().current, -1);
  // Slot 0 reports -1 when it holds no undo step.
  EXPECT_EQ(Model().SlotCount(0), -1);
  RECT client{};
  view_->GetClientRect(&client);
  // With a client area of no width the rectangles compared below could all collapse to zero and
  // agree by accident.
  ASSERT_GT(client.right, 0);
  // Content 1 lies at x 1 percent, width 10 percent of the paper.
  EXPECT_DOUBLE_EQ(Model().screenRect[1][SCR_LEFT], Model().paperLeft + (Model().paperRight - Model().paperLeft) / 100);
  // The width is taken as a difference, so it is checked apart from the left edge. On paper 500
  // units wide the left edge lies 5 units in and the width is 50.
  EXPECT_DOUBLE_EQ(Model().screenRect[1][SCR_RIGHT] - Model().screenRect[1][SCR_LEFT],
                   (Model().paperRight - Model().paperLeft) / 10);
}

TEST_F(LoadSaveTest, SaveWithoutChangesWritesNothing) {
  OpenOnMeisai();
  const std::string file = FileOf(meisai_);
  // Time and bytes are both kept: a rewrite with the same contents would show in the time alone.
  const long long before = MTimeNs(file);
  const std::string bytes = Get(file);
  Menu(ID_SAVE);
  EXPECT_EQ(MTimeNs(file), before);
  EXPECT_EQ(Get(file), bytes);
  EXPECT_TRUE(boxes_->boxes().empty());
}

TEST_F(LoadSaveTest, SaveWritesTheChangeAndClearsTheRing) {
  OpenOnMeisai();
  Edit("変えた");
  Menu(ID_SAVE);
  EXPECT_EQ(StoredText(meisai_), "変えた");
  EXPECT_EQ(Model().modified, 0);
  EXPECT_EQ(Model().SlotCount(0), -1) << "a saved state cannot be undone";
  EXPECT_TRUE(boxes_->boxes().empty());
}

TEST_F(LoadSaveTest, NoToTheQuestionDiscardsTheChanges) {
  OpenOnMeisai();
  Edit("捨てる");
  // Queued before the target changes, because the question comes up while that command is handled.
  boxes_->Answer(IDNO);
  Target(ID_PAGE_JOUKEN);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, kQuestion);
  EXPECT_EQ(boxes_->boxes()[0].caption, "保存");
  EXPECT_EQ(boxes_->boxes()[0].type, (UINT)(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(Model().contents[0].text, "条件");
  EXPECT_EQ(StoredText(meisai_), "明細の題");
  // Going back loads the page from its file again, so the discarded text would show here if it had
  // been written after all.
  Target(ID_PAGE_MEISAI);
  EXPECT_EQ(Model().contents[0].text, "明細の題");
  EXPECT_EQ(boxes_->boxes().size(), 1u) << "no question without a change";
}

TEST_F(LoadSaveTest, YesToTheQuestionSavesUnderThePreviousTarget) {
  OpenOnMeisai();
  Edit("残す");
  boxes_->Answer(IDYES);
  Target(ID_PAGE_JOUKEN);
  // The save has to use the key of the page being left. With the key of the new page, "残す" would
  // land in the file of the other layout, which the next check would catch.
  EXPECT_EQ(StoredText(meisai_), "残す");
  EXPECT_EQ(StoredText(jouken_), "条件");
  EXPECT_EQ(Model().contents[0].text, "条件");
  EXPECT_EQ(Model().modified, 0);
}

TEST_F(LoadSaveTest, FailedWriteOrRenameKeepsTheFileAndTheChanges) {
  OpenOnMeisai();
  const std::string file = FileOf(meisai_);
  const std::string before = Get(file);
  for (plat::test::FileStep step : {plat::test::FileStep::Write, plat::test::FileStep::Rename}) {
    boxes_->Clear();
    Edit("書けない");
    {
      // The first step of this kind fails, and only inside this block. The reads and saves after
      // it work on a healthy disk.
      plat::test::FileFault fault(step, 1, ENOSPC);
      Menu(ID_SAVE);
      // Shows that the save really came to the failing step and did not stop earlier for another
      // reason.
      EXPECT_TRUE(fault.Fired()) << plat::test::FileStepName(step);
    }
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    EXPECT_EQ(boxes_->boxes()[0].text, "レイアウトを保存できませんでした。");
    EXPECT_EQ(boxes_->boxes()[0].caption, "保存");
    // The old file must survive both a failed write and a failed rename, so the new contents may
    // not be written straight over it.
    EXPECT_EQ(Get(file), before);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_NE(Model().SlotCount(0), -1) << "the undo steps are kept";
    EXPECT_EQ(Model().contents[0].text, "書けない");
  }
  // A failed save at the question keeps the target and the layout on the screen.
  boxes_->Clear();
  boxes_->Answer(IDYES);
  {
    plat::test::FileFault fault(plat::test::FileStep::Rename, 1, EIO);
    Target(ID_PAGE_JOUKEN);
  }
  // The order matters: first the question, answered with yes, then the report that the save
  // failed. The change of page is given up after that, as the checks below show.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kQuestion, "レイアウトを保存できませんでした。"}));
  EXPECT_EQ(T().pageCmd, ID_PAGE_MEISAI);
  EXPECT_EQ(Model().contents[0].text, "書けない");
  EXPECT_EQ(Model().modified, 1);
  EXPECT_EQ(Get(file), before);
  // Saved once the disk takes it.
  boxes_->Clear();
  // This works without another edit because the failed saves left the model marked as modified; an
  // unmodified layout would not be written.
  Menu(ID_SAVE);
  EXPECT_EQ(StoredText(meisai_), "書けない");
}

TEST_F(LoadSaveTest, DamagedFileIsReportedAndThePreviousLayoutStays) {
  OpenOnMeisai();
  // The content line breaks off after two numbers. The load has to refuse the file without leaving
  // half-read contents in the model.
  Put(FileOf(jouken_), "LYT\t1\r\nC\tSTATIC\t1\t2\r\n");
  Target(ID_PAGE_JOUKEN);
  ASSERT_EQ(boxes_->boxes().size(), 1u);
  EXPECT_EQ(boxes_->boxes()[0].text, "レイアウトファイルが壊れています。");
  EXPECT_EQ(boxes_->boxes()[0].caption, "形式編集");
  EXPECT_EQ(Model().contents[0].text, "明細の題");
  EXPECT_EQ(Model().count, 3);
  EXPECT_EQ(Model().modified, 0);
  // Nothing is written over the damaged file unasked.
  const std::string damaged = Get(FileOf(jouken_));
  // The model counts as unmodified after the refused load, so the save command has nothing to
  // write.
  Menu(ID_SAVE);
  EXPECT_EQ(Get(FileOf(jouken_)), damaged);
}

TEST_F(LoadSaveTest, ItemPageAsksTheDetailTypeEveryTimeAndTypeANever) {
  Open();
  T().docRadio = IDC_DOC_MITSU;
  T().typeRadio = IDC_RADIO_1105;
  Target(ID_ORIENT_TATE);
  int asked = 0;
  auto choose = [&](int radio) {
    // The handler runs later, when the dialog opens, so radio is captured by value. The counter is
    // captured by reference and has to outlive the handlers, which is why it belongs to the test.
    driver_->On(IDD_DETAIL_TYPE, [&asked, radio](CDialog& d) {
      ++asked;
      // Both buttons are set, so exactly one is checked whatever the dialog came up with.
      plat::test::SetCheck(d, IDC_RADIO_1105, radio == IDC_RADIO_1105);
      plat::test::SetCheck(d, IDC_RADIO_1106, radio == IDC_RADIO_1106);
      plat::test::PressButton(d, IDOK);
    });
  };
  EditTarget item;
  item.orientCmd = ID_ORIENT_TATE;
  item.pageCmd = ID_PAGE_KOUMOKU;
  item.docRadio = IDC_DOC_MITSU;
  item.typeRadio = IDC_RADIO_1105;
  // The value 2 belongs to the choice IDC_RADIO_1106, and 1 to IDC_RADIO_1105, as the checks of
  // detailType below show.
  item.detailType = 2;
  Store(item, 2, "材料入力");
  choose(IDC_RADIO_1106);
  Target(ID_PAGE_KOUMOKU);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(T().detailType, 2);
  EXPECT_EQ(Model().contents[0].text, "材料入力");
  choose(IDC_RADIO_1105);
  // The page is already the current one; choosing it again still has to ask.
  Target(ID_PAGE_KOUMOKU);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(T().detailType, 1);
  // No layout is stored for detail type 1, so the page must come up empty and not keep the
  // contents of type 2.
  EXPECT_EQ(Model().count, 0);
  // 鏡 of type A keeps the last detail type in its key without asking.
  driver_->On(IDD_EDIT_SELECT, [](CDialog& d) { plat::test::PressButton(d, IDOK); });
  Target(ID_PAGE_KAGAMI);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(view_->ToLayoutKey().detail, 1);
  // Type B asks.
  driver_->On(IDD_EDIT_SELECT, [](CDialog& d) {
    plat::test::SetCheck(d, IDC_RADIO_1105, 0);
    plat::test::SetCheck(d, IDC_RADIO_1106, 1);
    plat::test::PressButton(d, IDOK);
  });
  choose(IDC_RADIO_1106);
  Target(ID_PAGE_KAGAMI);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(view_->ToLayoutKey(), (LayoutKey{1, 2, 2, 1, 2, 2}));
  // No dialog opened for which the test had set no handler.
  EXPECT_TRUE(driver_->unanswered().empty());
}

TEST_F(LoadSaveTest, UndoFromTheMenu) {
  OpenOnMeisai();
  Menu(ID_UNDO);
  EXPECT_EQ(Model().contents[0].text, "明細の題") << "right after a load nothing changes";
  EXPECT_TRUE(boxes_->boxes().empty());
  // Empties the ring, so the two edits below are its only steps.
  Model().ClearUndo();
  Edit("一");
  Edit("二");
  // The two edits stored "明細の題" and then "一". The steps come back newest first, so the first undo
  // gives "一" and the second the loaded text.
  Menu(ID_UNDO);
  EXPECT_EQ(Model().contents[0].text, "一");
  Menu(ID_UNDO);
  EXPECT_EQ(Model().contents[0].text, "明細の題");
}

TEST_F(LoadSaveTest, ExitOffersToSaveLogsAndStartsTheLauncher) {
  OpenOnMeisai();
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\start\\start"));
  const std::string record = Host("C:\\record.txt");
  // Set before the exit, because a child process takes over the environment as it is when it
  // starts.
  setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
  Edit("終わる前に");
  boxes_->Answer(IDYES);
  Menu(ID_EXIT);
  // Lets the messages of the closing window run before its result is looked at.
  plat::PumpMessages(50);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kQuestion});
  EXPECT_EQ(StoredText(meisai_), "終わる前に");
  char value[64] = {};
  EXPECT_TRUE(GetOmbrikLog("END", value));
  EXPECT_STREQ(value, "NOTHING");
  const auto rec = plat::test::WaitForChildRecord(record);
  // The count is asked first because at() throws on a missing key; this way a missing entry is an
  // ordinary failed comparison.
  EXPECT_EQ(rec.count("argc") ? rec.at("argc") : "", "1");
  EXPECT_EQ(rec.count("argv1") ? rec.at("argv1") : "", "1");
  EXPECT_FALSE(IsWindow(frameHwnd_)) << "the designer closed";
  // The environment belongs to the whole process and would otherwise reach the tests that follow.
  unsetenv("ULDRA_CHILD_RECORD");
}

TEST_F(LoadSaveTest, CloseRequestOfTheDesktopLeavesAsExitDoes) {
  OpenOnMeisai();
  plat::test::InstallChildProgram(Host("C:\\ULDRA\\start\\start"));
  const std::string record = Host("C:\\record.txt");
  setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
  Edit("閉じる前に");
  // No discards the change but does not stop the program from leaving: the launcher still starts
  // and the window is gone.
  boxes_->Answer(IDNO);
  ::SendMessage(frameHwnd_, WM_CLOSE, 0, 0);
  plat::PumpMessages(50);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kQuestion});
  EXPECT_EQ(StoredText(meisai_), "明細の題");
  EXPECT_FALSE(plat::test::WaitForChildRecord(record).empty()) << "the launcher was started";
  EXPECT_FALSE(IsWindow(frameHwnd_));
  unsetenv("ULDRA_CHILD_RECORD");
}

}  // namespace
