// The personal-layout dialog from its key: contents written to a file and read back,
// files that cannot be read or written, and the personal layout printed with its
// numbers on a test printer.
#include "formaterfixture.h"
#include "printjobs.h"
#include "mykeishikidlg.h"
#include "plat/crt.h"
#include "plat/faultinject.h"
#include "plat/dialogdriver.h"
#include "printids.h"
#include "tirnel3/settings_print.h"
#include "plat/testprinters.h"

// Opens the personal-layout dialog by its command and presses one of its buttons through a handler
// set beforehand. Contents go from the model to a file and back, and the model is then checked for
// what the file carries and what it must leave alone. File steps are made to fail one after
// another to show that a file is never left half written. Printing goes to a test printer that
// records its jobs, so the printed texts can be compared with the numbers the dialog drew.
CFormaterApp theApp;

namespace {

using plat::test::PressButton;
using plat::test::SetCheck;
using plat::test::SetControlText;

constexpr const char* kFile = "C:\\ULDRA\\my.lyt";

// Font, colour and option get set values besides the text and place, so a field lost by the writer
// or the reader shows when the contents are compared.
LytContent Content(const char* key, const char* text, double x, double y) {
  LytContent c;
  c.key = key;
  c.text = text;
  c.x = x;
  c.y = y;
  c.width = 20;
  c.height = 4;
  c.fontName = "ＭＳ 明朝";
  c.colour = 0x0000FF;
  c.option = 5;
  return c;
}

class MyKeishikiTest : public FormaterWindowTest {
 protected:
  void SetUp() override {
    FormaterWindowTest::SetUp();
    Open();
    T().orientCmd = ID_ORIENT_TATE;
    T().pageCmd = ID_PAGE_HYOUSHI;
    // Cleared before the printer is added, so that printers and jobs of an earlier test cannot be
    // counted here.
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    plat::test::AddTestPrinter(plat::test::TestPrinterSpec());
    // The form is the one Windows uses for a device: printer, driver and port, parted by commas.
    SetPrnDrvIni(1, "TESTPRN,winspool,TEST:");
    SetStdPrnIni(1, 1);
  }
  void TearDown() override {
    plat::test::RemoveTestPrinters();
    plat::test::ClearTestPrintJobs();
    FormaterWindowTest::TearDown();
  }
  void Layout(int count) {
    Model().count = count;
    // Each content can be told from the others: i = 2 gives the text "t2" at x 2, y 4.
    for (int i = 0; i < count; ++i) Model().contents[i] = Content("STATIC", crt_format("t%d", i).c_str(), i, 2 * i);
    Model().sheet.rows = 5;
  }
  // The key Ctrl+Alt+M with the dialog's button pressed and the file dialog answered.
  void Exchange(int button, const std::string& file) {
    // Both handlers have to be set before the command is sent, since the dialog opens and closes
    // while it is handled. The values are captured by copy because the handlers stay registered
    // after this call.
    driver_->On(IDD_MY_KEISHIKI, [button](CDialog& d) { PressButton(d, button); });
    driver_->OnFileDialog([file](CFileDialog&) { return file; });
    // Afterwards the list holds only the boxes of this one exchange.
    boxes_->Clear();
    ::SendMessage(frameHwnd_, WM_COMMAND, ID_PERSONAL, 0);
    plat::PumpMessages(20);
  }
  void WritePersonal(const std::vector<LytContent>& list) {
    // Written directly and not through the dialog, so the print tests do not depend on the write
    // button.
    FILE* f = plat::fopen((std::string(kLayouts) + "私のﾚｲｱｳﾄ.lyt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(WriteLayoutFileContents(f, (int)list.size(), list.data()), 1);
    fclose(f);
  }
};

TEST_F(MyKeishikiTest, ContentsWrittenAndReadBackLeaveTableAndTarget) {
  Layout(3);
  Exchange(IDC_MY_WRITE, kFile);
  EXPECT_TRUE(boxes_->boxes().empty());
  ASSERT_TRUE(Has(kFile));
  // Another layout on the screen, then the file read back.
  Layout(1);
  // Differs from the 5 rows present when the file was written, so a table block read from the file
  // would show.
  Model().sheet.rows = 9;
  // Gives the model an undo step and the modified mark; without them the checks that reading
  // clears both would prove nothing.
  Model().TakeSnapshot();
  const EditTarget before = T();
  Exchange(IDC_MY_READ, kFile);
  EXPECT_TRUE(boxes_->boxes().empty());
  ASSERT_EQ(Model().count, 3);
  for (int i = 0; i < 3; ++i) {
    const LytContent want = Content("STATIC", crt_format("t%d", i).c_str(), i, 2 * i);
    const LytContent& got = Model().contents[i];
    EXPECT_EQ(got.key, want.key);
    EXPECT_EQ(got.text, want.text);
    EXPECT_DOUBLE_EQ(got.x, want.x);
    EXPECT_DOUBLE_EQ(got.y, want.y);
    EXPECT_EQ(got.fontName, want.fontName);
    EXPECT_EQ(got.colour, want.colour);
    EXPECT_EQ(got.option, want.option);
  }
  EXPECT_EQ(Model().sheet.rows, 9) << "the table block is no part of the file";
  EXPECT_EQ(T().pageCmd, before.pageCmd);
  EXPECT_EQ(Model().modified, 0);
  EXPECT_EQ(Model().SlotCount(0), -1) << "the undo ring is cleared";
  EXPECT_EQ(Model().current, -1);

  // OK does nothing.
  Exchange(IDOK, kFile);
  EXPECT_EQ(Model().count, 3);
  EXPECT_TRUE(boxes_->boxes().empty());
}

TEST_F(MyKeishikiTest, UnreadableFilesChangeNothingAndFailedWritesKeepTheOldFile) {
  Layout(2);
  Put("C:\\ULDRA\\bad.lyt", "not contents\r\n");
  // The first file does not exist, the second exists but holds no contents. Both have to end in
  // the same message.
  for (const char* file : {"C:\\ULDRA\\none.lyt", "C:\\ULDRA\\bad.lyt"}) {
    Model().TakeSnapshot();
    Exchange(IDC_MY_READ, file);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"ファイルを読めません。"}) << file;
    EXPECT_EQ(boxes_->boxes()[0].caption, "私の形式ﾌｧｲﾙ");
    EXPECT_EQ(Model().count, 2);
    EXPECT_EQ(Model().modified, 1) << "the edits and their undo stay";
  }

  // Every file step of a write failed in turn: the old file whole, or the new one.
  Put(kFile, "old");
  // One write on a working disk lists the file steps it takes. The loop below repeats the write
  // once for each of them, with that step failing.
  const auto steps = plat::test::FileStepsOf([&] { Exchange(IDC_MY_WRITE, "C:\\ULDRA\\count.lyt"); });
  ASSERT_FALSE(steps.empty());
  const std::string written = Get("C:\\ULDRA\\count.lyt");
  int failures = 0;
  for (const auto& [step, n] : steps) {
    // Put back in each round, since a round that succeeds replaces the file.
    Put(kFile, "old");
    {
      plat::test::FileFault fault(step, n);
      Exchange(IDC_MY_WRITE, kFile);
    }
    // Without a message the new file must be complete; with one the old file must be untouched. A
    // half-written file fails in either branch.
    if (boxes_->boxes().empty()) {
      EXPECT_EQ(Get(kFile), written) << plat::test::FileStepName(step) << n;
    } else {
      ++failures;
      EXPECT_EQ(BoxTexts(), std::vector<std::string>{"ファイルを書けません。"});
      EXPECT_EQ(Get(kFile), "old") << plat::test::FileStepName(step) << n;
    }
  }
  // If no failing step led to a message, the loop would never have tested that the old file is
  // kept.
  EXPECT_GT(failures, 0);
}

TEST_F(MyKeishikiTest, PersonalLayoutPrintsSignAndNumbers) {
  WritePersonal({Content("STATIC", "O", 5, 5), Content("STATIC", "V1-5", 5, 15), Content("STATIC", "V2-5", 5, 25),
                 Content("STATIC", "V1-150", 5, 35), Content("STATIC", "固定", 5, 45), Content("@DATE", "", 5, 55),
                 Content("LINE1", "", 5, 65)});
  // The start value -1 fails the range check below if the handler never runs.
  int upper5 = -1, lower5 = -1;
  driver_->On(IDD_MY_KEISHIKI, [&](CDialog& d) {
    // Two digits for each side, which is where the upper bound of 99 below comes from.
    SetControlText(d, IDC_MY_UPPER, "2");
    SetControlText(d, IDC_MY_LOWER, "2");
    SetCheck(d, IDC_MY_MINUS, 1);
    SetCheck(d, IDC_MY_B5, 1);
    PressButton(d, IDC_MY_PRINT);
    auto& dlg = dynamic_cast<CMyKeishikiDlg&>(d);
    // Read inside the handler, while the dialog still exists. Index 5 is the one named by the
    // placeholders V1-5 and V2-5.
    upper5 = dlg.upperNums[5];
    lower5 = dlg.lowerNums[5];
    EXPECT_EQ(dlg.resultCode, 3);
  });
  ::SendMessage(frameHwnd_, WM_COMMAND, ID_PERSONAL, 0);
  EXPECT_TRUE(boxes_->boxes().empty());
  const auto jobs = plat::test::TestPrintJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].devmode.dmPaperSize, 13);
  EXPECT_EQ(jobs[0].devmode.dmOrientation, 1);
  // Three of the seven contents print text: "O" becomes the sign and the two placeholders become
  // their numbers. V1-150 lies outside the numbers and prints nothing, and neither the fixed text
  // nor the date appears.
  EXPECT_EQ(PrintedTexts(jobs[0]), (std::vector<std::string>{"-", crt_format("%d", upper5), crt_format("%d", lower5)}));
  // With the minus sign the first number of a pair may not be the smaller one.
  EXPECT_GE(upper5, lower5);
  for (int v : {upper5, lower5}) {
    EXPECT_TRUE(v >= 2 && v <= 99) << v;
    EXPECT_EQ(crt_format("%d", v).find_first_of("01"), std::string::npos) << v;
  }
  bool line = false;
  // A line leaves no printed text, so it is looked for among the recorded drawing calls.
  for (const auto& c : jobs[0].calls) line = line || c.name == "LineTo";
  EXPECT_TRUE(line);

  // Without the file: an empty page. A failed start of the job: its message only.
  plat::RemoveTree(std::string(kLayouts) + "私のﾚｲｱｳﾄ.lyt");
  plat::test::ClearTestPrintJobs();
  driver_->On(IDD_MY_KEISHIKI, [](CDialog& d) { PressButton(d, IDC_MY_PRINT); });
  ::SendMessage(frameHwnd_, WM_COMMAND, ID_PERSONAL, 0);
  ASSERT_EQ(plat::test::TestPrintJobs().size(), 1u);
  EXPECT_EQ(plat::test::TestPrintJobs()[0].pages, 1);
  EXPECT_TRUE(PrintedTexts(plat::test::TestPrintJobs()[0]).empty());

  // The working printer goes first, so that only the failing one is there to print on.
  plat::test::RemoveTestPrinters();
  plat::test::TestPrinterSpec failing;
  failing.failStartDoc = true;
  plat::test::AddTestPrinter(failing);
  plat::test::ClearTestPrintJobs();
  driver_->On(IDD_MY_KEISHIKI, [](CDialog& d) { PressButton(d, IDC_MY_PRINT); });
  ::SendMessage(frameHwnd_, WM_COMMAND, ID_PERSONAL, 0);
  // The boxes were not cleared during this test, so this also shows that printing the empty page
  // gave no message.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"StartDoc ERR"});
}

}  // namespace
