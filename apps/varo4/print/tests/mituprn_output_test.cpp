// The print dialog's file choice, its spreadsheet hand-off and its envelope, postcard and
// address-label exchanges, on an estimate of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installlayouts.h"
#include "fuutouids.h"
#include "gavrin3/sheetfile.h"
#include "gavrin3/sheetrec.h"
#include "mituprndlg.h"
#include "output.h"
#include "plat/dialog.h"
#include "plat/faultinject.h"
#include "plat/files.h"
#include "plat/msgbox.h"
#include "plat/paths.h"
#include "uldratest/testsupport.h"
#include "plat/window.h"
#include "plat/dialogdriver.h"
#include "prnids.h"
#include "prnres.h"
#include "startparam.h"
#include "statementsource.h"
#include "tirnel3/fileops.h"
#include "tirnel3/settings_print.h"
#include "tirnel3/startup.h"
#include "varo4ini.h"

using plat::test::PressButton;
using plat::test::SelectItem;
using plat::test::SetCheck;
using plat::test::SetControlText;

namespace {

class MituPrnOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCwd();
    SetSystemDrv("C:\\");
    SetIniFolder();
    RegisterVaro4PrintResources();
    // The start parameters are global to the process. They are reset here and again in TearDown,
    // so that one test's values do not reach the next.
    Varo4StartParam = Varo4StartParamRec();
    Varo4StartParam.mituKind = 1;
    Varo4StartParam.runMode = 1;
    mymkdir((const char*)GetDataDrv(1));
    mymkdir("C:\\WORK\\");
    copies = "C:\\WORK\\PRNCOPY\\";
    mymkdir(copies.c_str());
    // The layouts of a new installation: the dialog reads the page's layout as it opens.
    CopyInstallLayouts();
    // The estimate's item file is made first, then its first sheet with a single row. The stem
    // A0001 must match the entry that Run hands to the dialog.
    MakeNewBigKoumoku(nullptr, (copies + "A0001").c_str(), nullptr, 4);
    auto s = std::make_unique<SheetBlock>();
    SheetInitial(s.get());
    s->rows[0].kind = 3;
    std::strcpy(s->rows[0].name, "配管");
    WriteSheet1(nullptr, (copies + "A0001").c_str(), s.get());
    boxes = std::make_unique<plat::MessageBoxScript>();
    driver = std::make_unique<plat::test::DialogDriver>();
  }
  void TearDown() override {
    driver.reset();
    boxes.reset();
    Varo4StartParam = Varo4StartParamRec();
  }
  // Batch runs disable the envelope, postcard and label kinds.
  int Run(const std::function<void(CMituPrnDlg&)>& action, int batch = 1) {
    // Messages are pumped first, so that whatever the opening posted is done before the test acts.
    // The action must leave the dialog open, because OK is pressed here afterwards.
    driver->On(IDD_MITUPRN, [&](CDialog& d) {
      auto& dlg = static_cast<CMituPrnDlg&>(d);
      plat::PumpMessages();
      action(dlg);
      PressButton(dlg, IDOK);
    });
    MituPrnInput in;
    in.copyFolder = copies;
    in.batch = batch;
    MituPrnEntry e;
    e.stem = "A0001";
    e.torihikisaki = "取引先";
    e.koujimei = "本社改修";
    e.kenmei = "電気";
    e.makeDate = "2024/06/15";
    e.mituNo = "M-101";
    in.entries.push_back(e);
    // The dialog lives only until Run returns, so an action copies out whatever the test checks
    // later.
    CMituPrnDlg dlg;
    dlg.SetInput(in);
    return (int)dlg.DoModal();
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> t;
    for (const plat::MessageBoxRecord& b : boxes->boxes()) t.push_back(b.caption + "|" + b.text);
    return t;
  }
  std::string copies;
  plat::test::TempSuite suite;
  std::unique_ptr<plat::MessageBoxScript> boxes;
  std::unique_ptr<plat::test::DialogDriver> driver;
};

TEST_F(MituPrnOutputTest, FileChoice) {
  suite.Write("C:\\OUT\\a.csv", "x");
  int printing = 0, first = 0, second = 0, cancelled = 0;
  std::string p1, p2, p3;
  DWORD flags = 0;
  std::string filter;
  // Three file dialogs are queued for four calls of ChooseOutputFile: the first call prints, and
  // so asks for no file.
  driver->OnFileDialog([&](CFileDialog& f) {
    flags = f.m_ofn.Flags;
    filter = f.Filter().str();
    return std::string("C:\\OUT\\a.csv");
  });
  driver->OnFileDialog([&](CFileDialog&) { return std::string("C:\\OUT\\a.csv"); });
  driver->OnFileDialog([&](CFileDialog&) { return std::string(); });
  Run([&](CMituPrnDlg& d) {
    printing = d.ChooseOutputFile(&p3);
    SetCheck(d, IDC_MP_TOFILE, BST_CHECKED);
    first = d.ChooseOutputFile(&p1);
    // Creating the first chosen file makes その1 taken as well. The same answer, a.csv, must then
    // lead to その2.
    suite.Write(p1, "x");
    second = d.ChooseOutputFile(&p2);
    // Cleared so that the empty text checked below speaks for the cancelled call alone.
    p3.clear();
    cancelled = d.ChooseOutputFile(&p3);
  });
  // The results are 1 for printing, 2 for a chosen file and 3 for a cancelled choice.
  EXPECT_EQ(1, printing);
  EXPECT_EQ(2, first);
  EXPECT_EQ("C:\\OUT\\a～その1.csv", p1);
  EXPECT_EQ(2, second);
  EXPECT_EQ("C:\\OUT\\a～その2.csv", p2);
  EXPECT_EQ(3, cancelled);
  EXPECT_EQ("", p3);
  // Two boxes for four calls: printing and cancelling announce no file name.
  EXPECT_EQ((std::vector<std::string>{"印刷|ﾌｧｲﾙ名はC:\\OUT\\a～その1.csvとします。",
                                      "印刷|ﾌｧｲﾙ名はC:\\OUT\\a～その2.csvとします。"}),
            Boxes());
  // The file may be new, but its folder has to exist.
  EXPECT_EQ(0u, flags & OFN_FILEMUSTEXIST);
  EXPECT_NE(0u, flags & OFN_PATHMUSTEXIST);
  EXPECT_EQ(".csv|*.csv|.txt|*.txt|", filter);
}

// Print data of a test's own: pages 1 to 3, page 2 without a table.
class FakeSource : public StatementFileSource {
 public:
  // This value comes back as the third line of s.csv.
  double GrandTotal() override { return 1234567; }
  bool Static3Text(std::string* packed) override {
    *packed = "04見積04請求04納品";
    return true;
  }
  int FirstPage() override { return 1; }
  int LastPage() override { return 3; }
  // The page is remembered for WritePageRows. Returning false for page 2 must make the writer skip
  // its rows and go on to page 3.
  bool LoadPage(int page) override {
    page_ = page;
    return page != 2;
  }
  void WritePageRows(CStdioFile* file, const char*) override {
    file->WriteString(("row of page " + std::to_string(page_) + "\n").c_str());
  }
  // Counts the calls, so that the test can compare them with the statements written.
  void Finish() override { ++finished; }
  bool ReadCostLines(std::vector<CostLine>* lines) override {
    // A failed read adds no line, and the writer is expected to create no file from it.
    if (!readable) return false;
    CostLine l;
    l.page = 2;
    l.texts[0] = "配管";
    lines->push_back(l);
    return true;
  }
  bool ReadTotalsLines(std::vector<TotalsLine>* lines) override {
    if (!readable) return false;
    lines->push_back({1, {"配管", "20A", "10", "m", "1000", "800", "80"}});
    // This line, numbered 4, must not appear in the totals file, which holds just the one numbered
    // 1.
    lines->push_back({4, {"外", "", "", "", "", "", ""}});
    return true;
  }
  std::string TempPath() override { return "C:\\WORK\\temp.txt"; }
  bool readable = true;
  int finished = 0;
  int page_ = 0;
};

TEST_F(MituPrnOutputTest, StatementCostAndTotalsFiles) {
  // Declared outside Run because the dialog keeps a plain pointer to it. The pointer is set back
  // to null before the action ends.
  FakeSource src;
  // Writing this file creates the OUT folder. NOFOLDER is never made, which is what lets the two
  // writes into it fail.
  suite.Write("C:\\OUT\\keep.txt", "");
  std::string whole, cut;
  Run([&](CMituPrnDlg& d) {
    d.m_StatementSource = &src;
    SetCheck(d, IDC_MP_DATE, BST_UNCHECKED);
    SetCheck(d, 1111, BST_UNCHECKED);
    SetCheck(d, 1113, BST_CHECKED);
    SetCheck(d, 1114, BST_UNCHECKED);
    SetCheck(d, IDC_MP_NOKINGAKU, BST_UNCHECKED);
    d.m_IsEstimate = 0;
    d.CheckRadioButton(5005, 5013, 5005);
    EXPECT_EQ(1, d.WriteStatementFile("C:\\OUT\\s.csv"));
    EXPECT_EQ(1, d.WriteCostStatementFile("C:\\OUT\\c.txt"));
    // The ending decides the separator whatever its case: m.CsV gets commas like a .csv, while
    // c.txt gets tabs.
    EXPECT_EQ(1, d.WriteMaterialTotalsFile("C:\\OUT\\m.CsV"));
    // From here the reads fail, so each writer returns 0 and names the temp file in its message.
    src.readable = false;
    EXPECT_EQ(0, d.WriteCostStatementFile("C:\\OUT\\c2.txt"));
    EXPECT_EQ(0, d.WriteMaterialTotalsFile("C:\\OUT\\m2.txt"));
    src.readable = true;
    EXPECT_EQ(0, d.WriteCostStatementFile("C:\\NOFOLDER\\c.txt"));
    EXPECT_EQ(0, d.WriteStatementFile("C:\\NOFOLDER\\s.txt"));
    // With 日付 the date comes first: whole, or cut into year, month and day.
    SetCheck(d, IDC_MP_DATE, BST_CHECKED);
    EXPECT_EQ(1, d.WriteStatementFile("C:\\OUT\\d1.txt"));
    SetCheck(d, IDC_MP_DATECUT, BST_CHECKED);
    EXPECT_EQ(1, d.WriteStatementFile("C:\\OUT\\d2.txt"));
    whole = d.GetDateText(0);
    // Part 3 is skipped, and the parts are joined with commas even though d2.txt ends in .txt.
    cut = d.GetDateText(1) + "," + d.GetDateText(2) + "," + d.GetDateText(4);
    d.m_StatementSource = nullptr;
  });
  ASSERT_FALSE(whole.empty());
  // The 9 bytes added are the line end, the five characters of M-101 and its line end: 2 + 5 + 2.
  EXPECT_EQ(whole + "\r\nM-101\r\n", suite.Read("C:\\OUT\\d1.txt").substr(0, whole.size() + 9));
  EXPECT_EQ(cut + "\r\nM-101\r\n", suite.Read("C:\\OUT\\d2.txt").substr(0, cut.size() + 9));
  EXPECT_EQ("M-101\r\n本社改修\r\n1234567\r\n請求\r\nrow of page 1\r\nrow of page 3\r\n",
            suite.Read("C:\\OUT\\s.csv"));
  // Matches the three statements that succeeded, s.csv, d1.txt and d2.txt. The one for the absent
  // folder does not count.
  EXPECT_EQ(3, src.finished);
  // The columns without a text keep their tabs, so a reader still finds each column in its place.
  EXPECT_EQ("配管\t\t\t\t\t\t\t\t\t\t\r\n", suite.Read("C:\\OUT\\c.txt"));
  EXPECT_EQ("配管,20A,10,m,1000,800,80\r\n", suite.Read("C:\\OUT\\m.CsV"));
  EXPECT_FALSE(suite.Exists("C:\\OUT\\c2.txt"));
  EXPECT_FALSE(suite.Exists("C:\\OUT\\m2.txt"));
  // In order: the two failed reads, numbered 2 and 3, then the two files that could not be opened,
  // numbered 1.
  EXPECT_EQ((std::vector<std::string>{"印刷|C:\\WORK\\temp.txtﾌｧｲﾙ出力ｴﾗｰ2", "印刷|C:\\WORK\\temp.txtﾌｧｲﾙ出力ｴﾗｰ3",
                                      "印刷|ﾌｧｲﾙ出力ｴﾗｰ1", "印刷|ﾌｧｲﾙ出力ｴﾗｰ1"}),
            Boxes());
}

// A hand-off file that cannot be written whole is reported and leaves the one before it.
TEST_F(MituPrnOutputTest, HandoffFilesReplacedOnlyWhenComplete) {
  const std::string folder = HandoffFolder();
  ASSERT_FALSE(folder.empty());
  // Print data that read no file, so that every fault falls on the hand-off file itself.
  FakeSource src;
  Run([&](CMituPrnDlg& d) {
    d.m_StatementSource = &src;
    for (const char* name : {"qv_sonota.csv", "qvdata.csv"}) {
      const std::string file = folder + name;
      auto write = [&] {
        std::string path;
        // The third character tells the two names apart: it is an underscore in qv_sonota.csv and
        // a d in qvdata.csv.
        if (name[2] == '_') d.WriteQvSonota(&path);
        else d.WriteQvData(&path);
      };
      write();
      // The undisturbed result is the measure for the faulty runs, so writing twice must give the
      // same bytes.
      const std::string complete = suite.Read(file);
      ASSERT_FALSE(complete.empty());
      // Collects the file steps of one write. The loop below then lets each of them fail in its
      // own run.
      const auto steps = plat::test::FileStepsOf(write);
      EXPECT_GE(steps.size(), 3u);  // at least the open, the write and the rename
      for (const auto& [step, n] : steps) {
        // Every round starts from a known old file and an empty message list, so it is judged by
        // itself.
        suite.Write(file, "old");
        boxes->Clear();
        bool fired = false;
        {
          // The fault lasts to the end of this block, so the read that follows is undisturbed.
          // Whether it fired has to be asked before it is gone.
          plat::test::FileFault fault(step, n, ENOSPC);
          write();
          fired = fault.Fired();
        }
        const std::string now = suite.Read(file);
        SCOPED_TRACE(std::string(name) + " " + plat::test::FileStepName(step) + " " + std::to_string(n));
        // The old content or the complete new one is acceptable; an empty or partial file is not.
        EXPECT_TRUE(now == "old" || now == complete) << now;
        // A fault that kept the old file must be reported exactly once. If the new file is
        // complete, the user must see no message.
        if (fired && now == "old") {
          EXPECT_EQ((std::vector<std::string>{"印刷|ﾌｧｲﾙ出力ｴﾗｰ1"}), Boxes());
        }
        if (now == complete) {
          EXPECT_TRUE(Boxes().empty());
        }
      }
    }
    d.m_StatementSource = nullptr;
  });
}

class MituPrnExcelTest : public MituPrnOutputTest {
 protected:
  void SetUp() override {
    MituPrnOutputTest::SetUp();
    const char* path = std::getenv("PATH");
    // Copied into a string because setenv below may invalidate the pointer from getenv. An unset
    // PATH is kept as empty.
    savedPath = path ? path : "";
    record = suite.root() + "/record.txt";
    setenv("ULDRA_CHILD_RECORD", record.c_str(), 1);
    const std::string bin = suite.root() + "/bin";
    plat::test::InstallChildProgram(bin + "/xdg-open");
    // The test's folder comes first, so its xdg-open is found before an installed one, and the
    // other programs stay reachable.
    setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process and would otherwise reach later tests.
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("ULDRA_CHILD_RECORD");
    MituPrnOutputTest::TearDown();
  }
  std::string savedPath, record;
};

TEST_F(MituPrnExcelTest, DeliveryFormOfTheGroupIsOpened) {
  // The group list counts from zero and the folders from one: item 1, selected below, leads to
  // folder 2.
  suite.Write("C:\\形式\\2\\横B-B5.XLS", "form");
  const std::string folder = HandoffFolder();
  ASSERT_FALSE(folder.empty());
  int allPages = 0, from = 0, to = 0;
  Run([&](CMituPrnDlg& d) {
    d.m_HasExcelFormB = 1;
    SelectItem(d, IDC_MP_GROUP, 1);
    d.CheckRadioButton(5005, 5013, 5006);
    d.CheckRadioButton(5234, 5237, 5237);
    d.CheckRadioButton(IDC_MP_A4, IDC_MP_RENZOKU, IDC_MP_RENZOKU);
    d.m_AllPages = 0;
    d.m_PageCount = 5;
    // A range of 2 to 3 is set so that its replacement shows: the hand-off must turn it into all
    // pages, 1 to 5.
    d.m_PageFrom = 2;
    d.m_PageTo = 3;
    d.RunExcelOutput();
    allPages = d.m_AllPages;
    from = d.m_PageFrom;
    to = d.m_PageTo;
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_MP_DATECUT));
  });
  const auto rec = plat::test::WaitForChildRecord(record);
  EXPECT_EQ(suite.host("C:\\形式\\2\\横B-B5.XLS"), rec.count("argv1") ? rec.at("argv1") : "");
  EXPECT_EQ(1, allPages);
  EXPECT_EQ(1, from);
  EXPECT_EQ(5, to);
  EXPECT_EQ(0, _access((folder + "qvdata.csv").c_str(), 0));
  EXPECT_EQ(0, _access((folder + "qv_sonota.csv").c_str(), 0));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MituPrnExcelTest, CostStatementAndMissingForm) {
  const std::string folder = HandoffFolder();
  Run([&](CMituPrnDlg& d) {
    d.CheckRadioButton(5005, 5013, 5008);
    d.RunExcelOutput();
    // _access returns 0 for a file that exists: both hand-off files are there although the cost
    // statement is refused with a message.
    EXPECT_EQ(0, _access((folder + "qvdata.csv").c_str(), 0));
    EXPECT_EQ(0, _access((folder + "qv_sonota.csv").c_str(), 0));
    d.CheckRadioButton(5005, 5013, 5005);
    d.m_HasExcelFormB = 0;
    d.RunExcelOutput();  // no 形式 folder at all
  });
  const std::vector<std::string> b = Boxes();
  ASSERT_EQ(2u, b.size());
  EXPECT_EQ("確認|原価計算書はエクセルに変換出来ません。", b[0]);
  // The search starts at the bar, so the text is checked but not the caption before it.
  EXPECT_NE(std::string::npos, b[1].find("|エクセルがインストールされていないか、\n形式ファイルが存在しません。"));
}

TEST_F(MituPrnOutputTest, EnvelopeNoticeOnceAndTheKindTakenBack) {
  // 0 means that the notice has not been dismissed yet. Ticking IDC_FN_NOMORE must turn it into 1,
  // and the second press then goes straight to the kinds.
  SetAddPrnFuutouChuui(0);
  driver->On(IDD_FUUTOUNOTICE, [&](CDialog& d) {
    SetCheck(d, IDC_FN_NOMORE, BST_CHECKED);
    PressButton(d, IDOK);
  });
  driver->On(IDD_FUUTOUSHUBETU, [&](CDialog& d) {
    // Offset 5 is kind 6. The second opening is cancelled and must leave that kind in the print
    // dialog.
    SetCheck(d, IDC_FS_KIND1 + 5, BST_CHECKED);
    PressButton(d, IDOK);
  });
  driver->On(IDD_FUUTOUSHUBETU, [&](CDialog& d) { PressButton(d, IDCANCEL); });
  int kind = 0, notice = -1, kindAfterCancel = 0;
  Run([&](CMituPrnDlg& d) {
    PressButton(d, 5011);
    kind = d.m_FuutouKind;
    notice = d.m_FuutouNotice;
    PressButton(d, 5011);
    kindAfterCancel = d.m_FuutouKind;
  }, 0);
  EXPECT_EQ((std::vector<int>{IDD_MITUPRN, IDD_FUUTOUNOTICE, IDD_FUUTOUSHUBETU, IDD_FUUTOUSHUBETU}),
            driver->opened());
  EXPECT_EQ(6, kind);
  EXPECT_EQ(0, notice);
  EXPECT_EQ(6, kindAfterCancel);
  EXPECT_EQ(1, GetAddPrnFuutouChuui());
}

TEST_F(MituPrnOutputTest, PostcardSideAndAddressLabels) {
  driver->On(IDD_HAGAKI, [&](CDialog& d) {
    SetCheck(d, IDC_HG_URA, BST_CHECKED);
    PressButton(d, IDOK);
  });
  driver->On(IDD_HAGAKI, [&](CDialog& d) { PressButton(d, IDCANCEL); });
  driver->On(IDD_ADRESSSEAL12, [&](CDialog& d) {
    SetControlText(d, IDC_AT_TORIHIKI, "新しい取引先");
    PressButton(d, IDC_AS_LEFTALL);
    PressButton(d, IDOK);
  });
  // The sides start at -1 because the expected value is 0, which would otherwise pass without any
  // copy.
  int side = -1, sideAfterCancel = -1, portrait = 0;
  std::string customer;
  int flags[14] = {};
  Run([&](CMituPrnDlg& d) {
    PressButton(d, 5012);
    side = d.m_HagakiSide;
    PressButton(d, 5012);
    sideAfterCancel = d.m_HagakiSide;
    // With 0 here the label button opens the dialog of twelve, the one queued above.
    d.m_AdressSheet = 0;
    // Place 12 lies beyond the twelve labels, so its 5 must survive the exchange.
    d.m_AtenaValues[12] = 5;
    PressButton(d, 5010);
    // Accepting the labels must also leave button 5234 ticked and hand the edited customer back to
    // the print dialog.
    portrait = d.IsDlgButtonChecked(5234);
    customer = d.m_Torihikisaki[0];
    for (int i = 0; i < 14; ++i) flags[i] = d.m_AtenaValues[i];
  }, 0);
  EXPECT_EQ(0, side);
  EXPECT_EQ(0, sideAfterCancel);
  EXPECT_EQ(1, portrait);
  EXPECT_EQ("新しい取引先", customer);
  // With twelve labels the left column is the first six, not seven as on the sheet of fourteen.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(i < 6 ? 1 : 0, flags[i]) << i;
  EXPECT_EQ(5, flags[12]);
}

}  // namespace
